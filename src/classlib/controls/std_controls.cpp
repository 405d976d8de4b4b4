/*
 * Implements a label painted on its parent, plus button, check box, radio button, line edit, memo,
 * combo box and group box controls that wrap Qt widgets. The windowed controls keep their state in
 * fields. CreateWidget copies that state into the widget, and setters copy it again while a widget
 * exists. Widget signals copy the user's changes back. FSyncing is set around writes to a widget,
 * so the signal such a write raises is ignored instead of being reported as a user change. The
 * label caches its laid-out text and, with AutoSize, takes its size from it.
 */
#include "classlib/controls/std_controls.h"

#include "classlib/forms/form.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>

// ---------------------------------------------------------------- TLabel

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner)
{
    // Default size, used until AutoSize measures the text.
    FWidth = 65;
    FHeight = 17;
    // AutoSize starts on, so this measures the empty caption now, or marks the size as due, unless
    // the component is loading.
    LayoutChanged(true);
}

void TLabel::SetAutoSize(bool v)
{
    if (v == FAutoSize)
        return;
    // Switched off, the label keeps the size its text asked for until now.
    if (!v)
        SettleBounds();
    FAutoSize = v;
    LayoutChanged(true);
}

void TLabel::SetTransparent(bool v)
{
    // This records that Transparent was set explicitly, even to its current value, before the
    // early return.
    FTransparentSet = true;
    if (v == FTransparent)
        return;
    FTransparent = v;
    Invalidate();
}

void TLabel::SetAlignment(TAlignment a)
{
    FAlignment = a;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout l)
{
    FLayout = l;
    Invalidate();
}

void TLabel::SetWordWrap(bool v)
{
    FWordWrap = v;
    LayoutChanged(true);
    Invalidate();
}

void TLabel::SetShowAccelChar(bool v)
{
    FShowAccelChar = v;
    LayoutChanged(true);
    Invalidate();
}

void TLabel::SetPlainText(bool v)
{
    FPlainText = v;
    LayoutChanged(true);
    Invalidate();
}

// A "&" prefix is interpreted only when ShowAccelChar is on and PlainText is off.
bool TLabel::AccelChars() const { return FShowAccelChar && !FPlainText; }

unsigned TLabel::TextFlags() const
{
    // Example: word wrap, centered and plain text give DT_EXPANDTABS | DT_WORDBREAK | DT_CENTER |
    // DT_NOPREFIX.
    unsigned flags = DT_EXPANDTABS;
    if (FWordWrap)
        flags |= DT_WORDBREAK;
    if (FAlignment == taCenter)
        flags |= DT_CENTER;
    else if (FAlignment == taRightJustify)
        flags |= DT_RIGHT;
    if (!AccelChars())
        flags |= DT_NOPREFIX;
    return flags;
}

void TLabel::LayoutChanged(bool resize)
{
    // The cached layout is dropped on every call, even when no resize follows.
    FLaidOut.reset();
    if (!resize || !FAutoSize || (ComponentState() & csLoading))
        return;
    // On show, the label takes its size at once, so that the paint that
    // follows covers all of it; out of sight, it waits until it is looked at.
    if (Showing())
        AdjustBounds();
    else
        FBoundsUnsettled = true;
}

const TLaidOutText& TLabel::LaidOut(int wrapWidth)
{
    // Without word wrap the layout does not depend on width, so every width shares the key 0 and
    // resizing keeps the cache.
    if (!FWordWrap)
        wrapWidth = 0;
    if (!FLaidOut || FLaidOut->WrapWidth != wrapWidth) {
        TCanvas measure;
        measure.SetFont(&FFont);
        FLaidOut = std::make_unique<TLaidOutText>(measure.LayoutText(FText, wrapWidth, TextFlags()));
        FLaidOut->KeepGlyphs = true;
    }
    return *FLaidOut;
}

void TLabel::DoSettleBounds() { AdjustBounds(); }

void TLabel::AdjustBounds()
{
    // The due flag is cleared on every call, including the early returns below.
    FBoundsUnsettled = false;
    // While a record is read the size waits for the last property.
    if (!FAutoSize || (ComponentState() & csLoading))
        return;
    // With word wrap the current width is the wrap width. Without it, a width of 0 means no
    // wrapping.
    TRect r(0, 0, FWordWrap ? FWidth : 0, 0);
    // An empty caption still measures one blank, as the platform does.
    if (FText.isEmpty() || (AccelChars() && FText == QLatin1String("&"))) {
        TCanvas measure;
        measure.SetFont(&FFont);
        measure.DrawText(FText + QLatin1Char(' '), r, TextFlags() | DT_CALCRECT);
    } else {
        const TLaidOutText& text = LaidOut(r.Right);
        r.Right = text.Width;
        r.Bottom = text.Height;
    }
    int x = FLeft;
    // Right-justified labels keep their right edge. Example: FLeft 10, FWidth 65 and text 40 wide
    // give x=35, and the right edge stays at 75.
    if (FAlignment == taRightJustify)
        x = FLeft + FWidth - r.Right;
    SetBounds(x, FTop, r.Right, r.Bottom);
}

void TLabel::TextChanged() { LayoutChanged(true); }

void TLabel::FontChanged()
{
    LayoutChanged(true);
    TControl::FontChanged();
}

void TLabel::Paint()
{
    TCanvas* c = Canvas();
    if (!FTransparent) {
        c->Brush()->SetColor(FColor);
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(ClientRect());
    }
    c->Brush()->SetStyle(bsClear);
    c->SetFont(&FFont);
    TRect r = ClientRect();
    // The layout is made at the client width. With word wrap, the cache is reused while that width
    // is unchanged.
    const TLaidOutText& text = LaidOut(r.Width());
    unsigned flags = TextFlags();
    if (FLayout != tlTop) {
        // tlBottom moves the text down by the spare height and tlCenter by half of it. With a
        // client 17 high and text 13 high, the offset is 4 or 2.
        const int offset = FLayout == tlBottom ? r.Height() - text.Height : (r.Height() - text.Height) / 2;
        r.Top += offset;
    }
    // A disabled label draws a highlight copy one pixel down and right, then draws the main text
    // below in the shadow colour, giving an embossed look.
    if (!FEnabled) {
        TRect shifted(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
        c->Font()->SetColor(clBtnHighlight);
        c->DrawLaidOutText(text, shifted, flags);
        c->Font()->SetColor(clBtnShadow);
    } else if (r == ClientRect()) {
        // The paint is clipped to the label already.
        flags |= DT_NOCLIP;
    }
    c->DrawLaidOutText(text, r, flags);
}

// ---------------------------------------------------------------- TButton

TButton::TButton(TComponent* owner) : TWinControl(owner)
{
    FWidth = 75;
    FHeight = 25;
    FTabStop = true;
    FClickEvents = false; // the push button reports its own clicks
}

QWidget* TButton::CreateWidget(QWidget* parent)
{
    auto* b = new QPushButton(FText, parent);
    // Without auto-default, focus does not make the button the default one; only SetDefault does.
    b->setAutoDefault(false);
    b->setDefault(FDefault);
    QObject::connect(b, &QPushButton::clicked, b, [this] { SafeCall([this] { Click(); }); });
    return b;
}

QPushButton* TButton::Button() { return static_cast<QPushButton*>(Handle()); }

void TButton::SetDefault(bool v)
{
    FDefault = v;
    if (FWidget)
        Button()->setDefault(v);
}

void TButton::TextChanged()
{
    if (FWidget)
        Button()->setText(FText);
}

void TButton::Click()
{
    // Inside a form, a ModalResult other than mrNone is handed to the form before the base Click
    // runs the click handling.
    if (TCustomForm* f = ParentForm(); f && FModalResult != mrNone)
        f->SetModalResult(FModalResult);
    TWinControl::Click();
}

// ---------------------------------------------------------------- TCheckBox

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner)
{
    FWidth = 97;
    FHeight = 17;
    FTabStop = true;
    // A check box takes its parent's colour; its records write no Color.
    FParentColor = true;
    FClickEvents = false;
}

QWidget* TCheckBox::CreateWidget(QWidget* parent)
{
    auto* b = new QCheckBox(FText, parent);
    b->setTristate(FAllowGrayed);
    b->setCheckState(FState == cbChecked ? Qt::Checked : FState == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    QObject::connect(b, &QCheckBox::stateChanged, b, [this](int st) {
        // SetState sets FSyncing and calls Click itself, so the echo from the widget is dropped
        // here.
        if (FSyncing)
            return;
        FState = st == Qt::Checked ? cbChecked : st == Qt::PartiallyChecked ? cbGrayed : cbUnchecked;
        SafeCall([this] { Click(); });
    });
    return b;
}

void TCheckBox::SetState(TCheckBoxState s)
{
    if (s == FState)
        return;
    FState = s;
    if (FWidget) {
        FSyncing = true;
        auto* b = static_cast<QCheckBox*>(FWidget.data());
        // Tristate is also enabled when code sets cbGrayed with AllowGrayed off, since the widget
        // could not show a partial check otherwise.
        b->setTristate(FAllowGrayed || s == cbGrayed);
        b->setCheckState(s == cbChecked ? Qt::Checked : s == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
        FSyncing = false;
    }
    // A change of state is a click, whoever made it.
    Click();
}

void TCheckBox::TextChanged()
{
    if (FWidget)
        static_cast<QCheckBox*>(FWidget.data())->setText(FText);
}

// ---------------------------------------------------------------- TRadioButton

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner)
{
    FWidth = 113;
    FHeight = 17;
    FTabStop = true;
    // A check box takes its parent's colour; its records write no Color.
    FParentColor = true;
    FClickEvents = false;
}

QWidget* TRadioButton::CreateWidget(QWidget* parent)
{
    auto* b = new QRadioButton(FText, parent);
    b->setChecked(FChecked);
    // toggled fires for the button being checked and for one being unchecked. Both update
    // FChecked, but only a check counts as a click.
    QObject::connect(b, &QRadioButton::toggled, b, [this](bool on) {
        if (FSyncing)
            return;
        FChecked = on;
        if (on)
            SafeCall([this] { Click(); });
    });
    return b;
}

void TRadioButton::SetChecked(bool v)
{
    if (v == FChecked)
        return;
    FChecked = v;
    if (FWidget) {
        FSyncing = true;
        static_cast<QRadioButton*>(FWidget.data())->setChecked(v);
        FSyncing = false;
    }
    // Siblings follow: one radio button of a parent is checked.
    if (v && FParent)
        for (int i = 0; i < FParent->ControlCount(); ++i)
            if (auto* r = dynamic_cast<TRadioButton*>(FParent->Controls(i)); r && r != this)
                r->FChecked = false;
    // Only checking fires Click. Unchecking is silent, and siblings cleared by the loop above fire
    // nothing.
    if (v)
        Click();
}

void TRadioButton::TextChanged()
{
    if (FWidget)
        static_cast<QRadioButton*>(FWidget.data())->setText(FText);
}

// ---------------------------------------------------------------- TEdit

TEdit::TEdit(TComponent* owner) : TWinControl(owner)
{
    FWidth = 121;
    FHeight = 21;
    FTabStop = true;
    FColor = clWindow;
}

QWidget* TEdit::CreateWidget(QWidget* parent)
{
    auto* e = new QLineEdit(FText, parent);
    e->setReadOnly(FReadOnly);
    // A MaxLength of 0 leaves QLineEdit's own limit in place. SetMaxLength maps values of 0 or
    // less to 32767.
    if (FMaxLength > 0)
        e->setMaxLength(FMaxLength);
    // textChanged also fires on setText from code, which is why SetCaption sets FSyncing.
    QObject::connect(e, &QLineEdit::textChanged, e, [this](const QString& t) {
        if (FSyncing)
            return;
        FText = t;
        if (OnChange)
            SafeCall([this] { OnChange(this); });
    });
    return e;
}

QString TEdit::Caption() const { return FText; }

void TEdit::SetCaption(const QString& text)
{
    // Equal text returns early, so OnChange fires only on a real change.
    if (text == FText)
        return;
    FText = text;
    if (FWidget) {
        FSyncing = true;
        static_cast<QLineEdit*>(FWidget.data())->setText(text);
        FSyncing = false;
    }
    // Here OnChange is called directly, not through SafeCall, so its exceptions reach the caller.
    if (OnChange)
        OnChange(this);
}

void TEdit::SetReadOnly(bool v)
{
    FReadOnly = v;
    if (FWidget)
        static_cast<QLineEdit*>(FWidget.data())->setReadOnly(v);
}

void TEdit::SetMaxLength(int n)
{
    FMaxLength = n;
    if (FWidget)
        static_cast<QLineEdit*>(FWidget.data())->setMaxLength(n > 0 ? n : 32767);
}

void TEdit::SelectAll()
{
    if (FWidget)
        static_cast<QLineEdit*>(FWidget.data())->selectAll();
}

// ---------------------------------------------------------------- TMemo

TMemo::TMemo(TComponent* owner) : TWinControl(owner)
{
    FWidth = 185;
    FHeight = 89;
    FTabStop = true;
    FColor = clWindow;
    // Code changed Lines, so FText is rebuilt from the list. The trailing CRLF is chopped, so the
    // lines a and b give "a\r\nb".
    FLines.OnChange = [this](TStrings*) {
        if (FSyncing)
            return;
        FText = FLines.Text();
        if (FText.endsWith(QLatin1String("\r\n")))
            FText.chop(2);
        if (FWidget) {
            FSyncing = true;
            Editor()->setPlainText(FText);
            FSyncing = false;
        }
        Change();
    };
}

TMemo::~TMemo() { FLines.OnChange = nullptr; }

QWidget* TMemo::CreateWidget(QWidget* parent)
{
    auto* e = new QPlainTextEdit(parent);
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [this] {
        if (FSyncing)
            return;
        QString t = Editor()->toPlainText();
        // The editor uses LF but the stored text uses CRLF, so "a\nb" becomes "a\r\nb".
        t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        FText = t;
        // FSyncing stops the SetText below from re-entering the Lines callback and writing back
        // into the editor.
        FSyncing = true;
        FLines.SetText(t);
        FSyncing = false;
        SafeCall([this] { Change(); });
    });
    return e;
}

void TMemo::InitWidget()
{
    TWinControl::InitWidget();
    auto* e = Editor();
    // The initial text is loaded with CRLF turned into LF, under FSyncing so the load is not
    // reported as a change.
    FSyncing = true;
    QString t = FText;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    e->setPlainText(t);
    FSyncing = false;
    e->setReadOnly(FReadOnly);
    e->setLineWrapMode(FWordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // Settings made before the widget existed are applied now, since the setters skip a missing
    // widget.
    SetScrollBars(FScrollBars);
    SetBorderStyle(FBorderStyle);
    ApplyAlignment();
}

QPlainTextEdit* TMemo::Editor() { return static_cast<QPlainTextEdit*>(Handle()); }

QString TMemo::Caption() const { return FText; }

void TMemo::SetCaption(const QString& text)
{
    // SetText fires Lines.OnChange, which sets FText without the trailing CRLF and calls Change.
    // FText is then set to exactly the text given.
    FLines.SetText(text);
    FText = text;
}

void TMemo::Change()
{
    if (OnChange)
        OnChange(this);
}

void TMemo::SetReadOnly(bool v)
{
    FReadOnly = v;
    if (FWidget)
        Editor()->setReadOnly(v);
}

void TMemo::SetWordWrap(bool v)
{
    FWordWrap = v;
    if (FWidget)
        Editor()->setLineWrapMode(v ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetScrollBars(TScrollStyle s)
{
    FScrollBars = s;
    if (!FWidget)
        return;
    // The policies are AlwaysOn or AlwaysOff, so ssNone shows no scroll bar even for text that
    // overflows.
    Editor()->setVerticalScrollBarPolicy(s == ssVertical || s == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    Editor()->setHorizontalScrollBarPolicy(s == ssHorizontal || s == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetAlignment(TAlignment a)
{
    FAlignment = a;
    ApplyAlignment();
}

void TMemo::ApplyAlignment()
{
    if (!FWidget)
        return;
    // Alignment goes through the document's default text option, so it applies to every paragraph.
    QTextOption opt = Editor()->document()->defaultTextOption();
    opt.setAlignment(FAlignment == taCenter ? Qt::AlignHCenter : FAlignment == taRightJustify ? Qt::AlignRight : Qt::AlignLeft);
    Editor()->document()->setDefaultTextOption(opt);
}

void TMemo::SetBorderStyle(TBorderStyle s)
{
    FBorderStyle = s;
    if (FWidget)
        Editor()->setFrameShape(s == bsSingleBorder ? QFrame::StyledPanel : QFrame::NoFrame);
}

// ---------------------------------------------------------------- TComboBox

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner)
{
    FWidth = 145;
    FHeight = 21;
    FTabStop = true;
    FColor = clWindow;
    FItems.OnChange = [this](TStrings*) { SyncItems(); };
}

TComboBox::~TComboBox() { FItems.OnChange = nullptr; }

QWidget* TComboBox::CreateWidget(QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setEditable(FStyle == csDropDown || FStyle == csSimple);
    c->setMaxVisibleItems(FDropDownCount);
    c->setInsertPolicy(QComboBox::NoInsert);
    // activated fires only when the user picks an entry, not on setCurrentIndex.
    QObject::connect(c, qOverload<int>(&QComboBox::activated), c, [this](int index) {
        if (FSyncing)
            return;
        FItemIndex = index;
        // An index outside the items gives empty text.
        FText = index >= 0 && index < FItems.Count() ? FItems[index] : QString();
        if (OnChange)
            SafeCall([this] { OnChange(this); });
    });
    QObject::connect(c, &QComboBox::editTextChanged, c, [this](const QString& t) {
        if (FSyncing)
            return;
        FText = t;
        // Typed text sets the index to whatever IndexOf finds for it.
        FItemIndex = FItems.IndexOf(t);
        if (OnChange)
            SafeCall([this] { OnChange(this); });
    });
    // Items, index and text are loaded under FSyncing, so setup raises no OnChange.
    FSyncing = true;
    c->addItems(FItems.ToQStringList());
    c->setCurrentIndex(FItemIndex);
    if (c->isEditable())
        c->setEditText(FText);
    FSyncing = false;
    return c;
}

QComboBox* TComboBox::Combo() { return static_cast<QComboBox*>(Handle()); }

void TComboBox::SyncItems()
{
    // If the items shrank past the index, the selection is reset to -1.
    if (FItemIndex >= FItems.Count())
        FItemIndex = -1;
    if (!FWidget)
        return;
    FSyncing = true;
    // The whole list is cleared and refilled on every item change.
    Combo()->clear();
    Combo()->addItems(FItems.ToQStringList());
    Combo()->setCurrentIndex(FItemIndex);
    FSyncing = false;
}

int TComboBox::ItemIndex() const { return FItemIndex; }

void TComboBox::SetItemIndex(int index)
{
    // Out-of-range values clear the selection. With 3 items, SetItemIndex(5) gives -1.
    if (index < -1 || index >= FItems.Count())
        index = -1;
    FItemIndex = index;
    // Clearing the selection empties the text only for csDropDownList; the editable styles keep
    // their typed text.
    FText = index >= 0 ? FItems[index] : (FStyle == csDropDownList ? QString() : FText);
    if (FWidget) {
        FSyncing = true;
        Combo()->setCurrentIndex(index);
        FSyncing = false;
    }
}

QString TComboBox::Caption() const { return FText; }

void TComboBox::SetCaption(const QString& text)
{
    FText = text;
    FItemIndex = FItems.IndexOf(text);
    if (FWidget) {
        FSyncing = true;
        if (Combo()->isEditable())
            Combo()->setEditText(text);
        Combo()->setCurrentIndex(FItemIndex);
        FSyncing = false;
    }
}

void TComboBox::SetStyle(TComboBoxStyle s)
{
    FStyle = s;
    if (FWidget)
        Combo()->setEditable(s == csDropDown || s == csSimple);
}

bool TComboBox::DroppedDown() const
{
    return FWidget && static_cast<QComboBox*>(FWidget.data())->view()->isVisible();
}

void TComboBox::SetDroppedDown(bool v)
{
    // Showing goes through Combo() and Handle(), so it creates the widget if needed. Hiding does
    // nothing without a widget.
    if (v)
        Combo()->showPopup();
    else if (FWidget)
        Combo()->hidePopup();
}

void TComboBox::SetDropDownCount(int n)
{
    FDropDownCount = n;
    if (FWidget)
        Combo()->setMaxVisibleItems(n);
}

// ---------------------------------------------------------------- TGroupBox

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner)
{
    FWidth = 185;
    FHeight = 105;
}

// The caption is set at creation, and TextChanged keeps the title current afterwards.
QWidget* TGroupBox::CreateWidget(QWidget* parent) { return new QGroupBox(FText, parent); }

void TGroupBox::TextChanged()
{
    if (FWidget)
        static_cast<QGroupBox*>(FWidget.data())->setTitle(FText);
}
