/*
 * Chooses a skinner object for each control of a form, or each child window of a dialog, and
 * attaches it so the control is drawn in the skin. SkinChildControls walks the form's components
 * and then its windowed controls in tab order, handing each to SkinControl. SkinControl skips
 * disabled-tagged, unparented, already served and self-skinning controls, then tries the skin
 * data's OnSkinControl handler, then the class-to-type table read by SkinTypeOf, then the built-in
 * ClassTests. Bare windows go through SkinChildWindows and SkinChildWindowByClass, which choose by
 * class name and style bits. Every skinner that attaches is counted in FAttached, and one that
 * fails to attach is deleted.
 */
#include "skin/controls/skin_chooser.h"

#include "classlib/controls/com_controls.h"
#include "classlib/controls/ext_controls.h"
#include "classlib/controls/file_ctrls.h"
#include "classlib/controls/list_view.h"
#include "classlib/controls/speed_button.h"
#include "classlib/controls/spin_edit.h"
#include "classlib/controls/std_controls.h"
#include "classlib/controls/string_grid.h"
#include "classlib/forms/form.h"
#include "classlib/pictures/picture.h"
#include "platform/window_info.h"
#include "skin/controls/skin_bars.h"
#include "skin/controls/skin_boxes.h"
#include "skin/controls/skin_buttons.h"
#include "skin/controls/skin_checks.h"
#include "skin/controls/skin_combo_edit.h"
#include "skin/controls/skin_datetime.h"
#include "skin/controls/skin_obj_image.h"
#include "skin/controls/skin_props.h"
#include "skin/controls/skin_scroll.h"
#include "skin/controls/skin_tabs.h"
#include "skin/controls/skin_toolbar.h"
#include "skin/form/skin_form.h"
#include "skin/form/skin_messages.h"
#include "skin/skin_data.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace {
// Compares the whole name, case-sensitively, so callers pass the class name already upper-cased
// and list upper-case names.
bool Is(const QString& upper, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return upper == QLatin1String(n); });
}

// A dynamic_cast test, so subclasses match too: IsA<TMemo> holds for any class derived from TMemo.
template <class T>
bool IsA(const TControl* c)
{
    return dynamic_cast<const T*>(c) != nullptr;
}

// Each factory returns its skinner as TSkinControl, so Choose and AttachToControl take every kind
// the same way; the control passed in becomes the skinner's owner.
TSkinControl* NewCheckBox(TComponent* owner) { return new TSkinCheckBox(owner); }
TSkinControl* NewRadioButton(TComponent* owner) { return new TSkinRadioButton(owner); }
TSkinControl* NewComBox(TComponent* owner) { return new TSkinComBox(owner); }
TSkinControl* NewEdit(TComponent* owner) { return new TSkinEdit(owner); }
TSkinControl* NewScrollbar(TComponent* owner) { return new TSkinScrollbar(owner); }
TSkinControl* NewListView(TComponent* owner) { return new TSkinListView(owner); }
TSkinControl* NewScControl(TComponent* owner)
{
    // Embedded is set before the skinner reaches InitControl.
    auto* s = new TSkinScControl(owner);
    s->Embedded = true;
    return s;
}
// Skinners for control families this program does not have.
TSkinControl* NewObjImage(TComponent* owner) { return new TSkinObjImage(owner); }
TSkinControl* NewDateTime(TComponent* owner) { return new TSkinDateTime(owner); }
// Returns null, so Choose gets null; AttachToControl then answers false, but Choose still reports
// the control as handled, and it stays unskinned.
TSkinControl* NewMediaPlayer(TComponent*) { return nullptr; }

// Windowed controls in tab order, each parent's children after it.
void CollectTabOrder(TWinControl* parent, std::vector<TWinControl*>& out)
{
    // Graphic controls fail the cast and are dropped. stable_sort keeps the existing order among
    // equal TabOrder values. Example: children A (TabOrder 1) and B (TabOrder 0), with B holding
    // C, give B, C, A.
    std::vector<TWinControl*> children;
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(parent->Controls(i)))
            children.push_back(w);
    std::stable_sort(children.begin(), children.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TWinControl* w : children) {
        out.push_back(w);
        CollectTabOrder(w, out);
    }
}

bool AnswersSkinQuery(TControl* c)
{
    // A control answering WM_SKINQUERY with 1 draws its own skin. A windowed control without a
    // handle counts as not answering, so the query never creates a handle; graphic controls are
    // asked through Perform.
    if (auto* w = dynamic_cast<TWinControl*>(c))
        return w->HandleAllocated() && SendMessage(w->Handle(), WM_SKINQUERY) == 1;
    return c->Perform(WM_SKINQUERY) == 1;
}

// A scrolling control of the class tests: scroll-bar styles or one of the list kinds.
bool Scrolling(TControl* c)
{
    auto* w = dynamic_cast<TWinControl*>(c);
    if (!w)
        return false;
    // The list kinds count as scrolling even when no bar is shown; any other windowed control
    // needs WS_HSCROLL or WS_VSCROLL in its live style.
    if (IsA<TListBox>(c) || IsA<TMemo>(c) || IsA<TShellTreeView>(c) || IsA<TScrollBox>(c))
        return true;
    const auto style = static_cast<uint32_t>(GetWindowLong(w->Handle(), GWL_STYLE));
    return (style & (WS_HSCROLL | WS_VSCROLL)) != 0;
}

// Window rectangle and client rectangle differ in size: the control has a border.
bool HasBorder(TControl* c)
{
    auto* w = dynamic_cast<TWinControl*>(c);
    if (!w)
        return false;
    // Only sizes are compared, not positions. Example: a 100x24 window with a 96x20 client has a
    // border, so the result is true.
    TRect wr, cr;
    GetWindowRect(w->Handle(), wr);
    GetClientRect(w->Handle(), cr);
    return wr.Width() != cr.Width() || wr.Height() != cr.Height();
}

// Widgets whose children belong to them (a scroll area's viewport and bars,
// a combo box's edit): the chooser does not look inside.
bool OpaqueWindow(HWND w)
{
    // Any window type is passed through qobject_cast because a window is a QWidget pointer.
    return qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w);
}
} // namespace

QString SkinTypeOf(const TSkinData* data, const QString& className)
{
    // Matches Skin3rd lines of the form "class=type" without regard to case, and the first match
    // wins. Example: "TMyBtn" makes the key "tmybtn=" (7 characters), so the line "TMyBtn= BitBtn
    // " yields "bitbtn". The value is cut to 50 characters before trimming. With no matching line
    // the result is empty, which callers read as no table entry.
    const QString key = className.toLower() + QLatin1Char('=');
    for (const QString& line : data->Skin3rd())
        if (line.toLower().startsWith(key))
            return line.mid(key.size()).left(50).trimmed().toLower();
    return {};
}

TSkinChooser::TSkinChooser(TWinSkinForm* form, TSkinData* skinData) : FForm(form), FData(skinData) {}

bool TSkinChooser::Served(const TControl* control) const
{
    // Matches both the windowed and the graphic control of each skinner. The scan is linear over
    // the skinned form's list.
    for (TSkinControl* s : FForm->Controls())
        if (s->Control() == control || s->GraphicControl() == control)
            return true;
    return false;
}

bool TSkinChooser::ServedWindow(HWND window) const
{
    for (TSkinControl* s : FForm->Controls())
        if (s->Hwnd() == window)
            return true;
    return false;
}

bool TSkinChooser::AttachToControl(TSkinControl* s, bool setColor)
{
    if (!s)
        return false;
    // Speed buttons and scroll bars use their own initialisers; the scroll-bar one is given the
    // skinner's owner, which the factories set to the control itself.
    if (auto* sb = dynamic_cast<TSkinSpeedButton*>(s))
        sb->InitSpeedButton(FForm, FData, nullptr);
    else if (auto* sc = dynamic_cast<TSkinScrollbar*>(s))
        sc->InitScroll(dynamic_cast<TControl*>(s->Owner()), FData, FForm, nullptr);
    else
        s->InitControl(FForm, FData, nullptr, setColor);
    // A skinner that did not attach is deleted here, so after a false result the caller must not
    // touch s.
    if (!s->Attached()) {
        delete s;
        return false;
    }
    ++FAttached;
    return true;
}

bool TSkinChooser::Choose(TSkinControl* s)
{
    // Reports success even when attaching failed, so ClassTests and SkinControlByType stop at the
    // first family that matches.
    AttachToControl(s);
    return true;
}

bool TSkinChooser::AttachToWindow(TSkinControl* s, HWND window)
{
    if (!s)
        return false;
    // Same contract as AttachToControl, for skinners bound to a bare window handle.
    s->InitHwnd(window, FData, nullptr, FForm);
    if (!s->Attached()) {
        delete s;
        return false;
    }
    ++FAttached;
    return true;
}

void TSkinChooser::SkinChildControls(TCustomForm* form)
{
    if (!form || !FData)
        return;
    // Skinners already on their way out leave the list.
    const std::vector<TSkinControl*> skinners = FForm->Controls();
    for (TSkinControl* s : skinners)
        if (s->LifeState() == TSkinControl::lsDestroying)
            FForm->RemoveControl(s);
    // A control skinned here may create components; the list is taken first.
    std::vector<TControl*> controls;
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TControl*>(form->Components(i)))
            controls.push_back(c);
    for (TControl* c : controls)
        SkinControl(c);
    // Popup menus made since the form was skinned are drawn in the skin too.
    if (FData->SkinControls().Contains(xcPopupMenu))
        FForm->MakeMenusOwnerDraw(true);
    // A second pass, in tab order, reaches windowed controls that are parented inside the form but
    // are not among its components. Controls already served are dropped inside SkinControl by its
    // Served test.
    std::vector<TWinControl*> ordered;
    CollectTabOrder(form, ordered);
    for (TWinControl* w : ordered) {
        if (!w->HandleAllocated() || w->Tag() == FData->DisableTag() || AnswersSkinQuery(w))
            continue;
        SkinControl(w);
    }
}

void TSkinChooser::SkinChildren(TControl* control)
{
    auto* parent = dynamic_cast<TWinControl*>(control);
    if (!parent)
        return;
    // The children are copied first because skinning one may add or reorder controls.
    std::vector<TControl*> children;
    for (int i = 0; i < parent->ControlCount(); ++i)
        children.push_back(parent->Controls(i));
    for (TControl* c : children)
        SkinControl(c);
}

void TSkinChooser::SkinControl(TControl* control)
{
    if (!control || !FData)
        return;
    const QString className = control->ClassName();
    const QString lower = className.toLower();
    // A disable-tagged control is left plain. For radio and check groups the tag is also copied to
    // every child, so later passes skip those buttons too.
    if (control->Tag() == FData->DisableTag()) {
        // The buttons of a group kept plain stay plain too.
        if (lower.contains(QLatin1String("radiogroup")) || lower.contains(QLatin1String("checkgroup")))
            if (auto* group = dynamic_cast<TWinControl*>(control))
                for (int i = 0; i < group->ControlCount(); ++i)
                    group->Controls(i)->SetTag(FData->DisableTag());
        return;
    }
    // Controls without a parent, such as the form itself, are skipped, as are controls already
    // served or skinning themselves.
    if (!control->Parent() || Served(control) || AnswersSkinQuery(control))
        return;
    // Reading Handle creates the window if needed, so later style and rectangle reads see a real
    // window.
    if (auto* w = dynamic_cast<TWinControl*>(control))
        w->Handle();
    const QString upper = className.toUpper();
    // The handler takes over entirely: whatever it hands back, or if it hands back nothing, the
    // table and class tests are not tried for this control.
    if (FData->OnSkinControl) {
        TComponent* handed = nullptr;
        FData->OnSkinControl(FData, FData, FForm->Form(), control, upper, handed);
        auto* s = dynamic_cast<TSkinControl*>(handed);
        const std::vector<TSkinControl*>& list = FForm->Controls();
        // A skinner handed back is added and initialised only if it is not already in the list;
        // FAttached grows only when it actually attached.
        if (s && std::find(list.begin(), list.end(), s) == list.end()) {
            FForm->AddControl(s);
            if (auto* sb = dynamic_cast<TSkinSpeedButton*>(s))
                sb->InitSpeedButton(FForm, FData, nullptr);
            else if (auto* sc = dynamic_cast<TSkinScrollbar*>(s))
                sc->InitScroll(control, FData, FForm, nullptr);
            else
                s->InitControl(FForm, FData, nullptr, s->ColorSet());
            if (s->Attached())
                ++FAttached;
            if (IsA<TPanel>(control))
                SkinChildren(control);
        }
        return;
    }
    // The Skin3rd table wins over the built-in tests; these three class names are never skinned by
    // the class tests.
    if (SkinControlByType(className, control))
        return;
    if (Is(upper, {"TDBCOMBOBOXEH", "TFRDESIGNERPAGE", "TFRPBOX"}))
        return;
    ClassTests(control, upper);
}

bool TSkinChooser::ClassTests(TControl* c, const QString& upper)
{
    // Order decides the result, since the first match returns. Example: a TMemo meets the
    // scroll-bar test before the edit test, so it gets an edit skinner only when xcScrollbar is
    // off. Tabs need both the xcTab kind and a tab image.
    const TSkinControlTypes kinds = FData->SkinControls();
    const bool tabs = kinds.Contains(xcTab) && HasSkinImage(FData->Tabs.get());
    // 1: tab and page controls; a page control in button style gets button tabs.
    if (auto* pc = dynamic_cast<TPageControl*>(c); pc && tabs) {
        // The Style property is read as text. An empty value (no such property) or "tsTabs" gives
        // normal tabs; any other value gives button tabs.
        const QString style = GetPropValue(pc, QStringLiteral("Style"));
        if (!style.isEmpty() && style.compare(QLatin1String("tsTabs"), Qt::CaseInsensitive) != 0)
            return Choose(new TSkinTabBtn(c));
        return Choose(new TSkinTab(c));
    }
    // 2: tool buttons have no skinner; their drop-down menus come with the menu skinning.
    if (IsA<TToolButton>(c) && FForm->FrameSkinned())
        return true;
    // 3: cool bars: their bands take the face colour.
    if (upper == QLatin1String("TCOOLBAR") && kinds.Contains(xcToolbar)) {
        SkinChildren(c);
        return true;
    }
    if (upper == QLatin1String("TTABSET") && tabs)
        return Choose(new TSkinTab31(c));
    if (IsA<TTabSheet>(c) && tabs)
        return Choose(new TSkinTabSheet(c));
    if (upper == QLatin1String("TTABBEDNOTEBOOK") && tabs)
        return Choose(new TSkinTab(c));
    if (upper == QLatin1String("TMVCPANEL"))
        return true;
    if (IsA<TCheckBox>(c) && kinds.Contains(xcCheckBox))
        return Choose(NewCheckBox(c));
    if (Is(upper, {"TUPDOWN", "TSPINBUTTON"}) && kinds.Contains(xcSpin))
        return Choose(new TSkinUpDown(c));
    if (upper == QLatin1String("TMEDIAPLAYER") && kinds.Contains(xcButton))
        return Choose(NewMediaPlayer(c));
    // The navigator gets a box skinner, then each of its children is skinned on its own.
    if (upper == QLatin1String("TDBNAVIGATOR") && kinds.Contains(xcPanel)) {
        AttachToControl(new TSkinBox(c));
        SkinChildren(c);
        return true;
    }
    if (Is(upper, {"TRZDBCHECKBOX", "TRZCHECKBOX"}) && kinds.Contains(xcCheckBox))
        return Choose(NewObjImage(c));
    if (Is(upper, {"TRZRADIOBUTTON", "TRZDBRADIOBUTTON"}) && kinds.Contains(xcRadioButton))
        return Choose(NewObjImage(c));
    if (Is(upper, {"TCXDBCHECKBOX", "TCXCHECKBOX"}) && kinds.Contains(xcCheckBox))
        return Choose(NewObjImage(c));
    if (IsA<TGroupBox>(c) && kinds.Contains(xcPanel)) {
        // The group box's children are skinned before the box itself.
        SkinChildren(c);
        return Choose(new TSkinGroupBox(c));
    }
    if (IsA<TRadioButton>(c) && kinds.Contains(xcRadioButton))
        return Choose(NewRadioButton(c));
    if (auto* tb = dynamic_cast<TToolBar*>(c); tb && kinds.Contains(xcToolbar)) {
        // Flat is switched on before the tool bar skinner attaches.
        SetPropValue(tb, QStringLiteral("Flat"), QStringLiteral("True"));
        return Choose(new TSkinToolBar(c));
    }
    if (IsA<TStatusBar>(c) && kinds.Contains(xcStatusBar))
        return Choose(new TSkinStatusBar(c));
    if ((upper == QLatin1String("TTNTCOMBOBOX") || IsA<TComboBox>(c)) && kinds.Contains(xcCombo))
        return Choose(NewComBox(c));
    if (Is(upper, {"TRICHEDIT", "TWWDBRICHEDIT", "TDXDBMEMO"}) && kinds.Contains(xcScrollbar))
        return Choose(NewScrollbar(c));
    if (IsA<TSpeedButton>(c) && kinds.Contains(xcSpeedButton))
        return Choose(new TSkinSpeedButton(c));
    if (IsA<TPanel>(c) && kinds.Contains(xcPanel)) {
        SkinChildren(c);
        return Choose(new TSkinBox(c));
    }
    if (Is(upper, {"TDXTREELIST", "TDXDBTREELIST", "TDXDBGRID"}) && kinds.Contains(xcScrollbar))
        return Choose(NewScrollbar(c));
    if (IsA<TCustomListView>(c) && kinds.Contains(xcScrollbar))
        return Choose(NewListView(c));
    if ((IsA<TMemo>(c) || IsA<TCustomGrid>(c) || Scrolling(c)) && kinds.Contains(xcScrollbar))
        return Choose(NewScrollbar(c));
    if (IsA<TButton>(c) && kinds.Contains(xcButton))
        return Choose(new TSkinButton(c));
    // Memos and spin edits are edits too.
    if ((IsA<TEdit>(c) || IsA<TMemo>(c) || IsA<TSpinEdit>(c)) && kinds.Contains(xcEdit))
        return Choose(NewEdit(c));
    if (Is(upper, {"TDCEDIT", "TDCDBEDIT"})) {
        // NumButtons 1 gives a combo skinner and 0 an edit skinner. Any other count, or a missing
        // kind, falls through to the remaining test.
        const int64_t buttons = GetOrdProp(c, QStringLiteral("NumButtons"));
        if (buttons == 1 && kinds.Contains(xcCombo))
            return Choose(NewComBox(c));
        if (buttons == 0 && kinds.Contains(xcEdit))
            return Choose(NewEdit(c));
    }
    // A form embedded in a parent is treated like a panel: a box skinner for it, then its
    // children.
    if (auto* inner = dynamic_cast<TCustomForm*>(c); inner && inner->Parent()) {
        AttachToControl(new TSkinBox(c));
        SkinChildren(c);
        return true;
    }
    return false;
}

bool TSkinChooser::SkinControlByType(const QString& className, TControl* c)
{
    // The return value only says whether the table settled the control. An entry whose type or
    // kind does not match returns false, so ClassTests still runs.
    const QString type = SkinTypeOf(FData, className);
    if (type.isEmpty())
        return false;
    const TSkinControlTypes kinds = FData->SkinControls();
    // Button-like types need a windowed control, while "speedbutton" needs a graphic one.
    const bool windowed = !c->IsGraphic();
    // "nil" keeps the control plain on purpose.
    if (type == QLatin1String("nil"))
        return true;
    if (type == QLatin1String("combobox") && kinds.Contains(xcCombo))
        return Choose(NewComBox(c));
    if (type == QLatin1String("edit") && kinds.Contains(xcEdit)) {
        // Returns true even without a border, so a borderless edit stays plain and the class tests
        // are not tried.
        if (HasBorder(c))
            AttachToControl(NewEdit(c));
        return true;
    }
    if (type == QLatin1String("radiobutton") && kinds.Contains(xcRadioButton))
        return Choose(NewRadioButton(c));
    if (type == QLatin1String("panel") && kinds.Contains(xcPanel)) {
        SetPropValue(c, QStringLiteral("Transparent"), QStringLiteral("True"));
        return Choose(new TSkinBox(c));
    }
    if (type == QLatin1String("trackbar") && kinds.Contains(xcButton)) {
        SetPropValue(c, QStringLiteral("Transparent"), QStringLiteral("True"));
        return Choose(new TSkinTrackBar(c));
    }
    if (type == QLatin1String("button") && kinds.Contains(xcButton) && windowed)
        return Choose(new TSkinButton(c));
    if (type == QLatin1String("datetimepicker") && kinds.Contains(xcCombo))
        return Choose(NewDateTime(c));
    if (type == QLatin1String("mediaplayer") && kinds.Contains(xcButton))
        return Choose(NewMediaPlayer(c));
    if (type == QLatin1String("bitbtn") && kinds.Contains(xcButton) && windowed) {
        // Only tcxbutton with Kind cxbkDropDownButton gets the menu-button skinner; every other
        // bitbtn gets the bitmap-button skinner.
        const bool dropDown = className.toLower() == QLatin1String("tcxbutton") &&
                              GetPropValue(c, QStringLiteral("Kind")) == QLatin1String("cxbkDropDownButton");
        if (dropDown)
            return Choose(new TSkinMenuButton(c));
        return Choose(new TSkinBitButton(c));
    }
    if (type == QLatin1String("pngbitbtn") && kinds.Contains(xcButton) && windowed) {
        auto* s = new TSkinBitButton(c);
        s->PropertyName = QStringLiteral("PngImage");
        return Choose(s);
    }
    if (type == QLatin1String("menubtn") && kinds.Contains(xcButton) && windowed)
        return Choose(new TSkinMenuButton(c));
    if (type == QLatin1String("speedbutton") && kinds.Contains(xcSpeedButton) && !windowed)
        return Choose(new TSkinSpeedButton(c));
    if (type == QLatin1String("tab") && kinds.Contains(xcTab))
        return Choose(new TSkinTab(c));
    if (type == QLatin1String("progress") && kinds.Contains(xcProgress))
        return Choose(new TSkinProgress(c));
    if (type == QLatin1String("scrollbar") && kinds.Contains(xcScrollbar)) {
        // Unlike "singlescrollbar", the children are skinned as well.
        AttachToControl(NewScrollbar(c));
        SkinChildren(c);
        return true;
    }
    if (type == QLatin1String("singlescrollbar") && kinds.Contains(xcScrollbar))
        return Choose(NewScrollbar(c));
    if (type == QLatin1String("embedscrollbar") && kinds.Contains(xcScrollbar)) {
        // One control can get two skinners: the embedded one always, and a scroll-bar skinner too
        // when Scrolling holds.
        AttachToControl(NewScControl(c));
        if (Scrolling(c))
            AttachToControl(NewScrollbar(c));
        return true;
    }
    if (type == QLatin1String("container")) {
        SkinChildren(c);
        return true;
    }
    if (type == QLatin1String("groupbox") && kinds.Contains(xcGroupBox))
        return Choose(new TSkinGroupBox(c));
    if (type == QLatin1String("advpagecontrol") && kinds.Contains(xcTab))
        return Choose(new TSkinAdvPage(c));
    // Radio groups need xcGroupBox, while check groups need xcPanel. Their buttons are skinned
    // only when xcRadioButton is on, for both kinds. Children whose class starts with "TRZ" get
    // the object-image skinner. The frame is skinned for a radio group always, and for a check
    // group only with xcGroupBox.
    if ((type == QLatin1String("radiogroup") && kinds.Contains(xcGroupBox)) ||
        (type == QLatin1String("checkgroup") && kinds.Contains(xcPanel))) {
        const bool radio = type == QLatin1String("radiogroup");
        if (kinds.Contains(xcRadioButton))
            if (auto* group = dynamic_cast<TWinControl*>(c))
                for (int i = 0; i < group->ControlCount(); ++i) {
                    TControl* child = group->Controls(i);
                    if (Served(child))
                        continue;
                    if (child->ClassName().startsWith(QLatin1String("TRZ"), Qt::CaseInsensitive))
                        AttachToControl(NewObjImage(child));
                    else
                        AttachToControl(radio ? NewRadioButton(child) : NewCheckBox(child));
                }
        if (radio || kinds.Contains(xcGroupBox))
            AttachToControl(new TSkinGroupBox(c));
        return true;
    }
    if (type == QLatin1String("checkbox") && kinds.Contains(xcCheckBox))
        return Choose(NewCheckBox(c));
    return false;
}

void TSkinChooser::SkinChildWindows(HWND window)
{
    if (!window || !FData)
        return;
    // Walks direct children top first and handles only windows whose live style has WS_CHILD.
    for (HWND child = GetTopWindow(window); child; child = GetWindow(child, GW_HWNDNEXT))
        if (static_cast<uint32_t>(GetWindowLong(child, GWL_STYLE)) & WS_CHILD)
            SkinChildWindowByClass(child);
}

void TSkinChooser::SkinChildWindowByClass(HWND w)
{
    if (!w || ServedWindow(w))
        return;
    const QString cls = GetClassName(w).toLower();
    const auto style = static_cast<uint32_t>(GetWindowLong(w, GWL_STYLE));
    // Window skinners are owned by the skinned form rather than by a control.
    TComponent* owner = FForm;
    // The face colour is set only when the window is the handle of a class-library control found
    // for it.
    auto face = [&] {
        if (TWinControl* control = FindControl(w); control && control->Handle() == w)
            control->SetColor(FData->Colours.ButtonFace);
    };
    if (cls == QLatin1String("button")) {
        // These masks match BS_OWNERDRAW, BS_GROUPBOX and BS_BITMAP from window_info.h. Such
        // buttons are not skinned; their child windows are walked instead.
        if ((style & 0xB) == 0xB || (style & 7) == 7 || (style & 0x80)) {
            // A group box holds its buttons as children here, where the
            // platform has them beside it.
            SkinChildWindows(w);
            return;
        }
        // Example: BS_AUTOCHECKBOX 0x3 gives (3 & 3) == 3, a check box. BS_AUTORADIOBUTTON 0x9
        // fails all three check-box tests (9 & 3 is 1, 9 & 2 is 0, 9 & 5 is 1) and passes (9 & 9)
        // == 9, a radio button. BS_DEFPUSHBUTTON 0x1 fails all five tests, a push button.
        if ((style & 3) == 3 || (style & 2) == 2 || (style & 5) == 5)
            AttachToWindow(NewCheckBox(owner), w);
        else if ((style & 9) == 9 || (style & 4) == 4)
            AttachToWindow(NewRadioButton(owner), w);
        else
            AttachToWindow(new TSkinButton(owner), w);
    } else if (cls == QLatin1String("combobox")) {
        // Combo boxes whose low two bits equal CBS_SIMPLE are left plain.
        if ((style & 3) != CBS_SIMPLE)
            AttachToWindow(NewComBox(owner), w);
    } else if (cls == QLatin1String("comboboxex32")) {
        // Skinned only when it already has a child window.
        if (GetTopWindow(w))
            AttachToWindow(NewComBox(owner), w);
    } else if (cls == QLatin1String("scrollbar")) {
        // Skinned only while style bit 0x10000 is clear.
        if (!(style & 0x10000))
            AttachToWindow(new TSkinSizer(owner), w);
    } else if (cls == QLatin1String("systreeview32") || cls == QLatin1String("toolbarwindow32")) {
        // Kept as they are.
    } else if (cls == QLatin1String("#32770")) {
        // The dialog's children are skinned before the dialog box itself, unless style bit 0x10000
        // is set, in which case the whole dialog is left alone.
        if (!(style & 0x10000)) {
            SkinChildWindows(w);
            AttachToWindow(new TSkinBoxH(owner), w);
        }
    } else if (cls == QLatin1String("tpanel") || cls == QLatin1String("ttntpanel.unicodeclass") ||
               cls == QLatin1String("ttntsilentpaintpanel.unicodeclass")) {
        SkinChildWindows(w);
        face();
    } else if (cls == QLatin1String("tcheckbox")) {
        AttachToWindow(NewCheckBox(owner), w);
    } else if (cls == QLatin1String("tcombobox")) {
        AttachToWindow(NewComBox(owner), w);
    } else if (cls == QLatin1String("tbutton")) {
        AttachToWindow(new TSkinButton(owner), w);
    } else if (cls == QLatin1String("tprogressbar")) {
        AttachToWindow(new TSkinProgress(owner), w);
    } else if (cls == QLatin1String("tsilentpaintpanel")) {
        face();
    } else if (cls == QLatin1String("systabcontrol32")) {
        // The tab skinner is skipped when style bit 0x2000 is set, but the pages are walked either
        // way.
        if (!(style & 0x2000))
            AttachToWindow(new TSkinTab(owner), w);
        // A tab widget holds its pages, which the platform has beside it; its
        // tab bar is part of it.
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (HWND child : ChildWindows(w))
                if (child != tabs->tabBar())
                    SkinChildWindowByClass(child);
    } else if (cls == QLatin1String("edit")) {
        AttachToWindow(NewEdit(owner), w);
    } else if (!OpaqueWindow(w)) {
        // The layout containers of a Qt dialog (frames, splitters, button
        // boxes) hold what the platform lays out as the dialog's own children.
        SkinChildWindows(w);
    }
}
