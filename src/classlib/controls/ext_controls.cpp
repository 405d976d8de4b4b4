/*
 * Implements the components declared in the header. Panels, shapes and bevels paint themselves
 * from their fields in Paint, mostly through Frame3D, which shrinks the rectangle after each frame
 * so that later frames and text nest inside it. The scroll box lives inside a Qt scroll area and
 * resizes its inner widget to the extent of its children. The list box draws its own rows and
 * keeps its top index in step with a child scroll bar. It moves the selection on mouse presses,
 * navigation keys and typed prefixes. The timer restarts its Qt timer whenever the enabled flag or
 * the interval changes.
 */
#include "classlib/controls/ext_controls.h"

#include "platform/scroll_info.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

// Each pass trims Right and Bottom first, so the bottom and right strokes land inside the old
// edge. It then paints the top row and left column, followed by the right column and bottom row,
// which win at the two shared corners. Example: r (0,0,10,10) with width 1 paints the rows and
// columns at 0 and 9 and leaves r at (1,1,9,9).
void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, int width)
{
    // The caller's brush style and colour are restored at the end, so callers keep the brush they
    // had.
    TBrush saved;
    saved.Assign(canvas->Brush());
    for (int i = 0; i < width; ++i) {
        r.Right -= 1;
        r.Bottom -= 1;
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(topColor);
        canvas->FillRect(TRect(r.Left, r.Top, r.Right, r.Top + 1));
        canvas->FillRect(TRect(r.Left, r.Top, r.Left + 1, r.Bottom));
        canvas->Brush()->SetColor(bottomColor);
        canvas->FillRect(TRect(r.Right, r.Top, r.Right + 1, r.Bottom + 1));
        canvas->FillRect(TRect(r.Left, r.Bottom, r.Right + 1, r.Bottom + 1));
        r.Left += 1;
        r.Top += 1;
    }
    canvas->Brush()->Assign(&saved);
}

// ---------------------------------------------------------------- TPanel

TPanel::TPanel(TComponent* owner) : TCustomControl(owner)
{
    FWidth = 185;
    FHeight = 41;
    FColor = clBtnFace;
    FParentColor = false;
}

void TPanel::SetBevelInner(TBevelCut b)
{
    FBevelInner = b;
    Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut b)
{
    FBevelOuter = b;
    Invalidate();
}

void TPanel::SetBevelWidth(int w)
{
    FBevelWidth = w;
    Invalidate();
}

void TPanel::SetBorderStyle(TBorderStyle s)
{
    FBorderStyle = s;
    Invalidate();
}

void TPanel::SetAlignment(TAlignment a)
{
    FAlignment = a;
    Invalidate();
}

void TPanel::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    // With a parent background nothing is filled, and whatever is already behind the panel shows
    // through.
    if (!FParentBackground) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(FColor);
        c->FillRect(r);
    }
    // A single border is a one-pixel frame inside the panel: the client area
    // keeps the panel's full size, so children place from its very corner.
    if (FBorderStyle == bsSingleBorder)
        Frame3D(c, r, clBtnShadow, clBtnShadow, 1);
    // The outer bevel and then the inner bevel each draw inside the rectangle left by the step
    // before. Any cut other than bvLowered puts the highlight on the top and left.
    if (FBevelOuter != bvNone)
        Frame3D(c, r, FBevelOuter == bvLowered ? clBtnShadow : clBtnHighlight,
                FBevelOuter == bvLowered ? clBtnHighlight : clBtnShadow, FBevelWidth);
    if (FBevelInner != bvNone)
        Frame3D(c, r, FBevelInner == bvLowered ? clBtnShadow : clBtnHighlight,
                FBevelInner == bvLowered ? clBtnHighlight : clBtnShadow, FBevelWidth);
    // The text is laid out in the rectangle left after all frames. Left alignment adds no
    // horizontal flag.
    if (!FText.isEmpty()) {
        c->Brush()->SetStyle(bsClear);
        c->SetFont(&FFont);
        unsigned flags = DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER;
        if (FAlignment == taCenter)
            flags |= DT_CENTER;
        else if (FAlignment == taRightJustify)
            flags |= DT_RIGHT;
        c->DrawText(FText, r, flags);
    }
}

// ---------------------------------------------------------------- TShape

const char* ShapeTypeName(TShapeType s)
{
    // Names follow the order of TShapeType, so s must be one of its six values.
    static const char* const names[] = {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"};
    return names[s];
}

TShape::TShape(TComponent* owner) : TGraphicControl(owner)
{
    FWidth = 65;
    FHeight = 65;
    // Changing Pen() or Brush() through the returned pointers repaints the shape.
    FPen.OnChange = [this](TGraphicsObject*) { Invalidate(); };
    FBrush.OnChange = [this](TGraphicsObject*) { Invalidate(); };
}

void TShape::SetShape(TShapeType s)
{
    if (s == FShape)
        return;
    FShape = s;
    Invalidate();
}

void TShape::Paint()
{
    TCanvas* c = Canvas();
    c->Pen()->Assign(&FPen);
    c->Brush()->Assign(&FBrush);
    // The outline is inset by half the pen width so that a wide stroke stays inside the control.
    // Example: a width 65 with pen 3 gives x 1 and w 63, so the figure is drawn from 1 to 64; with
    // pen 1 it spans 0 to 65.
    const int pw = FPen.Width();
    int x = pw / 2, y = x;
    int w = FWidth - pw + 1, h = FHeight - pw + 1;
    // A zero-width pen draws no stroke, so one more pixel is dropped from each extent.
    if (pw == 0) {
        --w;
        --h;
    }
    // The square, round-square and circle kinds are centred on the shorter side. Example: 65 by 40
    // gives s 40, and x moves in by 12. The corner radius of the round kinds is also s / 4.
    const int s = std::min(w, h);
    if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = s;
        h = s;
    }
    switch (FShape) {
    case stRectangle:
    case stSquare:
        c->Rectangle(x, y, x + w, y + h);
        break;
    case stRoundRect:
    case stRoundSquare:
        c->RoundRect(x, y, x + w, y + h, s / 4, s / 4);
        break;
    case stEllipse:
    case stCircle:
        c->Ellipse(x, y, x + w, y + h);
        break;
    }
}

// ---------------------------------------------------------------- TBevel

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner)
{
    FWidth = 50;
    FHeight = 50;
}

void TBevel::SetShape(TBevelShape s)
{
    FShape = s;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle s)
{
    FStyle = s;
    Invalidate();
}

void TBevel::Paint()
{
    TCanvas* c = Canvas();
    // c1 colours the top or left half of each pair and c2 the other half. Lowered puts the shadow
    // first, giving the sunken look.
    const TColor c1 = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor c2 = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    TRect r = ClientRect();
    // Fills a one-pixel line between two inclusive end points given in either order.
    auto line = [&](int x1, int y1, int x2, int y2, TColor col) {
        c->Brush()->SetColor(col);
        c->FillRect(TRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1));
    };
    switch (FShape) {
    case bsBox:
        Frame3D(c, r, c1, c2, 1);
        break;
    case bsFrame: {
        // Two frames offset by one pixel. The c2 frame is drawn first and the c1 frame over it,
        // which gives an etched groove or ridge.
        TRect a(r.Left, r.Top, r.Right - 1, r.Bottom - 1), b(r.Left + 1, r.Top + 1, r.Right, r.Bottom);
        Frame3D(c, b, c2, c2, 1);
        Frame3D(c, a, c1, c1, 1);
        break;
    }
    case bsTopLine:
        // Each line shape is two pixels thick along one edge of the full control size.
        line(0, 0, FWidth - 1, 0, c1);
        line(0, 1, FWidth - 1, 1, c2);
        break;
    case bsBottomLine:
        line(0, FHeight - 2, FWidth - 1, FHeight - 2, c1);
        line(0, FHeight - 1, FWidth - 1, FHeight - 1, c2);
        break;
    case bsLeftLine:
        line(0, 0, 0, FHeight - 1, c1);
        line(1, 0, 1, FHeight - 1, c2);
        break;
    case bsRightLine:
        line(FWidth - 2, 0, FWidth - 2, FHeight - 1, c1);
        line(FWidth - 1, 0, FWidth - 1, FHeight - 1, c2);
        break;
    case bsSpacer:
        break;
    }
}

// ---------------------------------------------------------------- TScrollBox

TScrollBox::TScrollBox(TComponent* owner) : TWinControl(owner)
{
    FWidth = 185;
    FHeight = 41;
    FColor = clBtnFace;
}

namespace {
// A scroll box shows nothing of having the focus: gaining or losing it (each
// time another window is shown over its own) paints nothing again.
class TScrollBoxArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
};
} // namespace

QWidget* TScrollBox::CreateWidget(QWidget* parent)
{
    // The scroll area is the outer widget that the parent places. The returned inner widget is the
    // one that children go into, and its size is set only by UpdateScrollRange, since it is not
    // widget-resizable.
    FArea = new TScrollBoxArea(parent);
    FArea->setWidgetResizable(false);
    FArea->setFrameShape(FBorderStyle == bsSingleBorder ? QFrame::StyledPanel : QFrame::NoFrame);
    auto* inner = new TControlWidget(this, nullptr);
    FArea->setWidget(inner);
    FOuterWidget = FArea;
    return inner;
}

void TScrollBox::InitWidget()
{
    // The range is computed once the widget exists, because UpdateScrollRange does nothing before
    // then.
    TWinControl::InitWidget();
    UpdateScrollRange();
}

int TScrollBox::ClientWidth() const
{
    if (FArea)
        return FArea->viewport()->width();
    // Before the area exists, a single border is taken to use two pixels on each side.
    return FBorderStyle == bsSingleBorder ? FWidth - 4 : FWidth;
}

int TScrollBox::ClientHeight() const
{
    if (FArea)
        return FArea->viewport()->height();
    return FBorderStyle == bsSingleBorder ? FHeight - 4 : FHeight;
}

void TScrollBox::SetBorderStyle(TBorderStyle s)
{
    FBorderStyle = s;
    if (FArea)
        FArea->setFrameShape(s == bsSingleBorder ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TScrollBox::BoundsChanged()
{
    TWinControl::BoundsChanged();
    UpdateScrollRange();
}

// The scrolled area follows its contents: a child moved, sized, shown or
// hidden may need more room or leave some.
void TScrollBox::ControlBoundsChanged(TControl*) { UpdateScrollRange(); }

void TScrollBox::UpdateScrollRange()
{
    if (!FArea || !FWidget)
        return;
    int right = 0, bottom = 0;
    // Only visible, unaligned children set the extent. Aligned ones follow the viewport instead.
    for (TControl* c : FControls)
        if (c->Visible() && c->Align() == alNone) {
            right = std::max(right, c->Left() + c->Width());
            bottom = std::max(bottom, c->Top() + c->Height());
        }
    // Without scroll bars first, then with the room they take.
    const QSize view = FArea->maximumViewportSize();
    int w = std::max(view.width(), right), h = std::max(view.height(), bottom);
    if (right > view.width())
        h = std::max(view.height() - FArea->horizontalScrollBar()->sizeHint().height(), bottom);
    if (bottom > view.height())
        w = std::max(view.width() - FArea->verticalScrollBar()->sizeHint().width(), right);
    FWidget->resize(w, h);
}

// Both positions read 0, and both setters do nothing, until the scroll area has been created.
int TScrollBox::HorzPosition() const { return FArea ? FArea->horizontalScrollBar()->value() : 0; }
int TScrollBox::VertPosition() const { return FArea ? FArea->verticalScrollBar()->value() : 0; }

void TScrollBox::SetHorzPosition(int p)
{
    if (FArea)
        FArea->horizontalScrollBar()->setValue(p);
}

void TScrollBox::SetVertPosition(int p)
{
    if (FArea)
        FArea->verticalScrollBar()->setValue(p);
}

// ---------------------------------------------------------------- TListBox

TListBox::TListBox(TComponent* owner) : TCustomControl(owner)
{
    FWidth = 121;
    FHeight = 97;
    FColor = clWindow;
    FTabStop = true;
    FClickEvents = false; // a list box reports its click when a line is pressed
    // When lines are removed, a selection that now falls past the end is cleared to -1, and the
    // bar is resized for the new count.
    FItems.OnChange = [this](TStrings*) {
        if (FItemIndex >= FItems.Count())
            FItemIndex = -1;
        UpdateScrollBar();
        Invalidate();
    };
}

// Clears the handler so that nothing FItems reports while it is destroyed after this body reaches
// the lambda that uses this.
TListBox::~TListBox() { FItems.OnChange = nullptr; }

QWidget* TListBox::CreateWidget(QWidget* parent)
{
    QWidget* w = TCustomControl::CreateWidget(parent);
    w->setFocusPolicy(Qt::StrongFocus);
    // The bar is a child of the list's own widget and stays hidden until UpdateScrollBar finds
    // more lines than fit. Moving it sets the top line and repaints.
    FScroll = new QScrollBar(Qt::Vertical, w);
    FScroll->setProperty(kWindowScrollBarProperty, true);
    FScroll->hide();
    QObject::connect(FScroll, &QScrollBar::valueChanged, FScroll, [this](int v) {
        FTopIndex = v;
        Invalidate();
    });
    return w;
}

void TListBox::WndProc(TMessage& m)
{
    // The wheel over the lines scrolls them as over the bar.
    if (m.Msg == WM_MOUSEWHEEL && FScroll && FScroll->isVisible()) {
        // A Qt wheel event is re-sent to the bar with its position mapped into the bar's
        // coordinates, so the bar applies its own step.
        if (m.Event && m.Event->type() == QEvent::Wheel) {
            auto* e = static_cast<QWheelEvent*>(m.Event);
            const QPoint global = e->globalPosition().toPoint();
            QWheelEvent forwarded(QPointF(FScroll->mapFromGlobal(global)), QPointF(global), e->pixelDelta(),
                                  e->angleDelta(), e->buttons(), e->modifiers(), e->phase(), e->inverted());
            QCoreApplication::sendEvent(FScroll, &forwarded);
        } else {
            // Sent as a message: three lines a notch, as the platform scrolls.
            FScroll->setValue(FScroll->value() - HiWordSigned(static_cast<LPARAM>(m.WParam)) / 120 * 3);
        }
        // The message is handled here and not passed on. When the bar is hidden, the wheel falls
        // through to the base class.
        m.Result = 0;
        return;
    }
    TCustomControl::WndProc(m);
}

void TListBox::BoundsChanged()
{
    TCustomControl::BoundsChanged();
    UpdateScrollBar();
}

int TListBox::VisibleLines() const
{
    // Only whole lines count, and there is at least one. Example: a height of 97 with a border of
    // 2 and rows 13 high gives 93 / 13 = 7.
    return std::max(1, (FHeight - 2 * BorderWidth()) / std::max(1, FItemHeight));
}

void TListBox::UpdateScrollBar()
{
    if (!FScroll)
        return;
    // The range runs from 0 to the number of lines that do not fit, so the highest top index shows
    // the last line at the bottom. Example: 10 lines with 7 visible gives a range of 0 to 3.
    const int extra = FItems.Count() - VisibleLines();
    if (extra > 0) {
        const int b = BorderWidth();
        const int sw = FScroll->sizeHint().width();
        FScroll->setGeometry(FWidth - b - sw, b, sw, FHeight - 2 * b);
        FScroll->setRange(0, extra);
        FScroll->setPageStep(VisibleLines());
        FScroll->show();
    } else {
        FScroll->hide();
        FScroll->setRange(0, 0);
        // With everything in view, the list is scrolled back to its first line.
        FTopIndex = 0;
    }
}

void TListBox::SetItemIndex(int index)
{
    // Any index outside the list, rather than just -1, clears the selection.
    if (index < -1 || index >= FItems.Count())
        index = -1;
    FItemIndex = index;
    // Keep the selected line in view.
    if (index >= 0) {
        // Scrolls only as far as needed. Example: top 0 with 7 visible lines and index 9 moves the
        // top to 3.
        if (index < FTopIndex)
            SetTopIndex(index);
        else if (index >= FTopIndex + VisibleLines())
            SetTopIndex(index - VisibleLines() + 1);
    }
    Invalidate();
}

void TListBox::SetItemHeight(int h)
{
    FItemHeight = std::max(1, h);
    UpdateScrollBar();
    Invalidate();
}

void TListBox::SetStyle(TListBoxStyle s)
{
    FStyle = s;
    Invalidate();
}

void TListBox::SetTopIndex(int i)
{
    // Clamped so that the last page stays full. Setting the bar's value fires valueChanged, which
    // stores the same value again and repaints.
    FTopIndex = std::clamp(i, 0, std::max(0, FItems.Count() - VisibleLines()));
    if (FScroll)
        FScroll->setValue(FTopIndex);
    Invalidate();
}

void TListBox::SetBorderStyle(TBorderStyle s)
{
    FBorderStyle = s;
    UpdateScrollBar();
    Invalidate();
}

TRect TListBox::ItemRect(int index) const
{
    const int b = BorderWidth();
    // Rows stop short of the bar while it is shown. Rows above the top index get a negative top.
    const int right = FWidth - b - (FScroll && FScroll->isVisible() ? FScroll->width() : 0);
    const int top = b + (index - FTopIndex) * FItemHeight;
    return TRect(b, top, right, top + FItemHeight);
}

int TListBox::ItemAtPos(TPoint p, bool existing) const
{
    const int b = BorderWidth();
    // The x coordinate is not checked. Example: border 2, rows 13 high, top 3 and y 30 give 3 + 28
    // / 13 = 5.
    if (p.Y < b)
        return existing ? -1 : FTopIndex;
    const int i = FTopIndex + (p.Y - b) / std::max(1, FItemHeight);
    if (i >= FItems.Count())
        return existing ? -1 : FItems.Count();
    return i;
}

void TListBox::Paint()
{
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(FColor);
    c->FillRect(ClientRect());
    if (FBorderStyle == bsSingleBorder) {
        TRect r = ClientRect();
        // Two one-pixel frames make the sunken two-pixel edge that BorderWidth accounts for.
        Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
        Frame3D(c, r, cl3DDkShadow, cl3DLight, 1);
    }
    const int b = BorderWidth();
    // The clip keeps rows, including a partly visible last row, off the border.
    c->SetClipRect(TRect(b, b, FWidth - b, FHeight - b));
    for (int i = FTopIndex; i < FItems.Count(); ++i) {
        const TRect r = ItemRect(i);
        // Stops at the first row that starts below the interior, so only visible rows are drawn.
        if (r.Top >= FHeight - b)
            break;
        TOwnerDrawState state = 0;
        if (i == FItemIndex) {
            state |= odSelected;
            // The focused flag is only ever given to the selected row.
            if (Focused())
                state |= odFocused;
        }
        c->SetFont(&FFont);
        // In an owner-draw style with a handler set, the handler paints the whole row on the
        // canvas with the list's font set. Without a handler the row is drawn as standard.
        if (FStyle != lbStandard && OnDrawItem) {
            OnDrawItem(this, i, r, state);
            continue;
        }
        c->Brush()->SetColor((state & odSelected) ? clHighlight : FColor);
        c->FillRect(r);
        c->Font()->SetColor((state & odSelected) ? clHighlightText : FFont.Color());
        c->Brush()->SetStyle(bsClear);
        c->TextOut(r.Left + 2, r.Top, FItems[i]);
        c->Brush()->SetStyle(bsSolid);
    }
    c->ClearClip();
}

void TListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft) {
        // Pressing below the last line selects nothing. A hit sets the index directly, without
        // scrolling, and then reports the click.
        const int i = ItemAtPos(TPoint(x, y), true);
        if (i >= 0) {
            FItemIndex = i;
            Invalidate();
            Click();
        }
        // The list takes focus on any left press, even on empty space.
        if (FWidget)
            FWidget->setFocus(Qt::MouseFocusReason);
    }
    // The base handler runs after the selection has changed, so mouse-down handlers see the new
    // index.
    TCustomControl::MouseDown(button, shift, x, y);
}

void TListBox::DblClick() { TCustomControl::DblClick(); }

void TListBox::KeyDown(int& key, TShiftState shift)
{
    // A handler that sets key to 0 stops the list from acting on it.
    TCustomControl::KeyDown(key, shift);
    if (key == 0 || FItems.Count() == 0)
        return;
    int i = FItemIndex;
    switch (key) {
    case VK_UP:
        // With no selection, up and down both go to the first line, since -1 plus or minus one is
        // clamped into range.
        i = std::max(0, i - 1);
        break;
    case VK_DOWN:
        i = std::min(FItems.Count() - 1, i + 1);
        break;
    case VK_HOME:
        i = 0;
        break;
    case VK_END:
        i = FItems.Count() - 1;
        break;
    case VK_PRIOR:
        i = std::max(0, i - VisibleLines());
        break;
    case VK_NEXT:
        i = std::min(FItems.Count() - 1, i + VisibleLines());
        break;
    default:
        return;
    }
    // A navigation key is consumed even when the selection cannot move. Click fires only on a real
    // change.
    key = 0;
    if (i != FItemIndex) {
        SetItemIndex(i);
        Click();
    }
}

void TListBox::KeyPress(QChar& key)
{
    TCustomControl::KeyPress(key);
    const int count = FItems.Count();
    if (key.isNull() || !key.isPrint() || count == 0)
        return;
    // A pause starts a new word, as in the platform's list boxes.
    if (!FLastTyped.isValid() || FLastTyped.elapsed() > QApplication::keyboardInputInterval())
        FTyped.clear();
    FLastTyped.restart();
    FTyped += key;
    // One letter, or the same letter again and again, steps to the next line
    // starting with it; a longer word may stay on the chosen line.
    const bool oneLetter = FTyped.count(FTyped.at(0)) == FTyped.size();
    const QString prefix = oneLetter ? FTyped.left(1) : FTyped;
    const int from = oneLetter ? FItemIndex + 1 : std::max(FItemIndex, 0);
    for (int k = 0; k < count; ++k) {
        const int i = (from + k) % count;
        if (FItems[i].startsWith(prefix, Qt::CaseInsensitive)) {
            // A matched key is consumed even when the match is the current line.
            key = QChar();
            if (i != FItemIndex) {
                SetItemIndex(i);
                Click();
            }
            return;
        }
    }
}

// ---------------------------------------------------------------- TTimer

TTimer::TTimer(TComponent* owner) : TComponent(owner), FTimer(std::make_unique<QTimer>())
{
    // The connection uses the QTimer as context, so it goes away when the timer is destroyed.
    QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] {
        if (OnTimer)
            SafeCall([this] { OnTimer(this); });
    });
    // The defaults are enabled with an interval of 1000 ms, so a new timer starts at once.
    Update();
}

TTimer::~TTimer()
{
    // Destroying runs before the QTimer is freed.
    Destroying();
    FTimer.reset();
}

void TTimer::SetEnabled(bool v)
{
    FEnabled = v;
    Update();
}

void TTimer::SetInterval(int ms)
{
    FInterval = ms;
    Update();
}

void TTimer::Update()
{
    // Stopping first means that any change of the flag or the interval restarts the countdown from
    // zero. An interval of zero or less leaves the timer stopped.
    FTimer->stop();
    if (FEnabled && FInterval > 0)
        FTimer->start(FInterval);
}
