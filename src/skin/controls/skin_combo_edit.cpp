/*
 * Skins combo boxes and edit controls by painting over them after their own paint has run. A combo
 * box reads its style when attached, gets its edit-field and arrow rectangles from the widget's Qt
 * style through GetComboBoxInfo, and hands a list window to a scroll-bar skinner. It also hooks
 * its edit child and its popup so that pressed state follows the mouse there. AfterProc turns
 * mouse and command messages into hover, pressed and dropped state, and each change repaints.
 * DrawControl then picks a button frame from that state and records FButtonRect, which the next
 * mouse move is tested against. An edit draws a shadow-and-white border when it has one, and makes
 * an up-down skinner for a spin buddy the first time one is found.
 */
#include "skin/controls/skin_combo_edit.h"

#include "classlib/graphics/types.h"
#include "platform/system_metrics.h"
#include "platform/window_info.h"
#include "skin/controls/skin_bars.h"
#include "skin/controls/skin_scroll.h"
#include "skin/form/skin_primitives.h"
#include "skin/skin_data.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace {
// The class library's command notice and the combo box notifications in it.
constexpr unsigned CN_COMMAND = 0xBD11;
// Compared with the high word of WParam of CN_COMMAND in AfterProc to keep FDropped current.
enum : unsigned { CBN_DROPDOWN = 7, CBN_CLOSEUP = 8 };
// The edits' print request: the control paints itself into the given context.
constexpr unsigned kEditPrintRequest = 0xBC4A;
// Put in LParam, this marks a print request as one for this skinner, and the same value is
// returned in Result to acknowledge it.
constexpr LPARAM kSkinPrintMagic = 0x41A2;

// Frame (from 1) of a strip that was mirrored as a whole: its cells run backwards.
int MirroredFrame(int frame, int frames) { return std::max(1, frames) + 1 - frame; }

// Bottom and Right are exclusive, so the ring lies on the rectangle's inner edge: for (0,0,10,5)
// the rows are y=0 and y=4 and the columns are x=0 and x=9.
void FrameRect(QPainter& dc, const TRect& r, const QColor& c)
{
    if (r.IsEmpty())
        return;
    dc.fillRect(QRect(r.Left, r.Top, r.Width(), 1), c);
    dc.fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), c);
    dc.fillRect(QRect(r.Left, r.Top, 1, r.Height()), c);
    dc.fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), c);
}

// Moves every side inward by d, so (0,0,20,10) with d=2 becomes (2,2,18,8).
TRect Shrunk(const TRect& r, int d) { return TRect(r.Left + d, r.Top + d, r.Right - d, r.Bottom - d); }
} // namespace

// Returns false and leaves info untouched for anything that is not a QComboBox. The button counts
// as pressed exactly while the popup view is visible. hwndItem is the line edit, which Qt reports
// as null for a non-editable combo.
bool GetComboBoxInfo(HWND combo, COMBOBOXINFO& info)
{
    auto* cb = qobject_cast<QComboBox*>(combo);
    if (!cb)
        return false;
    QStyleOptionComboBox opt;
    opt.initFrom(cb);
    opt.editable = cb->isEditable();
    opt.frame = cb->hasFrame();
    opt.subControls = QStyle::SC_All;
    QStyle* style = cb->style();
    info.rcItem = TRect::From(style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb));
    info.rcButton = TRect::From(style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, cb));
    info.stateButton = cb->view() && cb->view()->isVisible() ? STATE_SYSTEM_PRESSED : 0u;
    info.hwndCombo = cb;
    info.hwndItem = cb->lineEdit();
    info.hwndList = cb->view();
    return true;
}

// ---------------------------------------------------------------- TSkinComBox

TSkinComBox::~TSkinComBox()
{
    // The edit and popup procedures capture this object, so they are given back before the list
    // skinners are deleted.
    UnsubclassEdit();
    UnhookPopup();
    delete FListScroll.Get();
    delete FDropDownScroll.Get();
}

void TSkinComBox::InitControl(TWinSkinForm* form, TSkinData* skinData, TCanvas* canvas, bool setColor)
{
    // The base class can return without attaching when the owner is not a control, hence the
    // second check.
    if (Attached())
        return;
    TSkinControl::InitControl(form, skinData, canvas, setColor);
    if (!Attached())
        return;
    FStyle = static_cast<uint32_t>(WindowLong(GWL_STYLE));
    FListScroll.Reset();
    // The low two style bits give the combo's kind. A simple combo's list gets a skinner only when
    // it is a child window, not a floating one.
    if ((FStyle & 3) == CBS_SIMPLE) {
        if (GetComboBoxInfo(FHwnd, FInfo)) {
            FListWindow = FInfo.hwndList;
            const auto listStyle = static_cast<uint32_t>(GetWindowLong(FInfo.hwndList, GWL_STYLE));
            if (FInfo.hwndList && !IsFloatingWindow(FInfo.hwndList) && (listStyle & WS_CHILD)) {
                FListScroll = new TSkinScrollbarH(FControl);
                FListScroll->InitHwnd(FInfo.hwndList, skinData, canvas, form);
            }
        }
    } else if ((FStyle & 2) && GetComboBoxInfo(FHwnd, FInfo) && FInfo.hwndList) {
        FDropDownScroll = new TComboxScrollBar(FControl);
        FDropDownScroll->InitHwnd(FInfo.hwndList, skinData, canvas, form);
    }
    if (!FUnicode)
        SubclassEdit();
    // A list window is reported only for simple combos, so a value from an earlier attach is
    // cleared here.
    if ((FStyle & 3) != CBS_SIMPLE)
        FListWindow = nullptr;
    Prepare();
}

// Unlike InitControl, this attach makes no list scroll-bar skinner, and it subclasses the edit
// only for non-simple combos. Prepare tolerates a window that failed to attach.
void TSkinComBox::InitHwnd(HWND window, TSkinData* skinData, TCanvas* canvas, TWinSkinForm* form)
{
    if (Attached())
        return;
    TSkinControl::InitHwnd(window, skinData, canvas, form);
    FStyle = static_cast<uint32_t>(WindowLong(GWL_STYLE));
    if ((FStyle & 3) == CBS_SIMPLE) {
        if (GetComboBoxInfo(FHwnd, FInfo))
            FListWindow = FInfo.hwndList;
    } else if (!FUnicode) {
        SubclassEdit();
    }
    Prepare();
}

// The saved tracking flag is put back by Restore. The popup hook runs the popup's old procedure
// first, then clears pressed when the popup is hidden, because the release that ends the press
// goes to the popup rather than to the combo.
void TSkinComBox::Prepare()
{
    if (!FHwnd)
        return;
    // Hover on the drop button needs moves without a button held.
    FSavedTracking = FHwnd->hasMouseTracking();
    FHwnd->setMouseTracking(true);
    // The drop-down list takes the release of the press that opened it.
    if (auto* cb = qobject_cast<QComboBox*>(FHwnd.data()); cb && cb->view() && cb->view()->parentWidget()) {
        FPopup = cb->view()->parentWidget();
        FPopupProc = [this](TMessage& m) {
            // Copied before the call, since the old procedure may unhook the popup and clear the
            // member.
            TWndProc old = FOldPopupProc;
            CallWindowProc(old, m);
            if (m.Msg == WM_SHOWWINDOW && m.WParam == 0 && (FMouseState & msPressed)) {
                SetMouseFlag(msPressed, false);
            }
        };
        FOldPopupProc = SetWindowProc(FPopup.data(), FPopupProc);
    }
}

// Only a popup that was hooked gets its procedure back. Clearing all three makes a second call do
// nothing.
void TSkinComBox::UnhookPopup()
{
    if (FPopup && FPopupProc)
        SetWindowProc(FPopup.data(), FOldPopupProc);
    FPopup = nullptr;
    FPopupProc = nullptr;
    FOldPopupProc = nullptr;
}

// During WM_NCDESTROY the windows are going, so only the edit hook, which must not outlive this
// object, is undone. The popup and the tracking flag are left alone.
void TSkinComBox::Restore()
{
    TSkinControl::Restore();
    UnsubclassEdit();
    if (FLifeState != lsDestroying) {
        UnhookPopup();
        if (FHwnd)
            FHwnd->setMouseTracking(FSavedTracking);
    }
    FreeListSkinners();
}

void TSkinComBox::FreeListSkinners()
{
    // Each is read after the other went: restoring one may free the other.
    auto free = [this](TSkinControl* s) {
        if (!s)
            return;
        if (FLifeState != lsDestroying)
            s->Restore();
        delete s;
    };
    free(FListScroll);
    free(FDropDownScroll);
}

void TSkinComBox::SubclassEdit()
{
    // The combo's first child window is taken as its edit. Without one, nothing is hooked and
    // FEditWindow stays null.
    HWND edit = GetTopWindow(FHwnd);
    if (!edit)
        return;
    FEditWindow = edit;
    FEditProc = [this](TMessage& m) { EditProc(m); };
    FOldEditProc = SetWindowProc(edit, FEditProc);
}

void TSkinComBox::UnsubclassEdit()
{
    if (FEditWindow && FEditProc)
        SetWindowProc(FEditWindow.data(), FOldEditProc);
    FEditWindow = nullptr;
    FEditProc = nullptr;
    FOldEditProc = nullptr;
}

// The edit paints its text first and the combo's skin goes on top. PaintWindow(nullptr) draws at
// once only inside a paint event; otherwise it asks for an update. A click in the edit presses the
// combo's button look.
void TSkinComBox::EditProc(TMessage& m)
{
    TWndProc old = FOldEditProc;
    CallWindowProc(old, m);
    switch (m.Msg) {
    case WM_PAINT:
        PaintWindow(nullptr);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetMouseFlag(msPressed, true);
        break;
    case WM_LBUTTONUP:
        SetMouseFlag(msPressed, false);
        break;
    default:
        break;
    }
}

// Frames: 1 normal, 2 pressed, 3 disabled, 4 focused or hover, where focus on the edit child
// counts too. When not flat, disabled is applied last, so disabled and hovered gives 3. When flat,
// disabled and hovered gives 4.
int TSkinComBox::ButtonFrame() const
{
    const TDataSkinBorder* cb = FSkinData ? FSkinData->ComboButton.get() : nullptr;
    const bool focused = FHwnd && (GetFocus() == FHwnd.data() || (GetFocus() && FHwnd->isAncestorOf(GetFocus())));
    const bool disabled = (static_cast<uint32_t>(WindowLong(GWL_STYLE)) & WS_DISABLED) != 0;
    int frame = 1;
    if (cb && cb->Style == 1) {
        // Flat: pressed and hover win over the disabled look.
        frame = focused ? 4 : !disabled ? 1 : 3;
        if (FMouseState & msPressed)
            frame = 2;
        else if (FMouseState & msHover)
            frame = 4;
        return frame;
    }
    if (focused)
        frame = 4;
    if (FMouseState & msPressed)
        frame = 2;
    else if (FMouseState & msHover)
        frame = 4;
    if (disabled)
        frame = 3;
    return frame;
}

// Nothing is drawn when the ComboButton element has no image. Styles are re-read on each paint.
// Style 1 draws flat, style 2 draws one nine-grid strip holding border and button, and any other
// style draws the sunk edge plus a stretched button. Each path records FButtonRect for hover.
void TSkinComBox::DrawControl(QPainter& dc, const TRect& r)
{
    const TDataSkinBorder* cb = FSkinData ? FSkinData->ComboButton.get() : nullptr;
    if (!HasSkinImage(cb))
        return;
    FStyle = static_cast<uint32_t>(WindowLong(GWL_STYLE));
    FExStyle = static_cast<uint32_t>(WindowLong(GWL_EXSTYLE));
    if (GetComboBoxInfo(FHwnd, FInfo) && (FInfo.stateButton & STATE_SYSTEM_INVISIBLE))
        return;
    const int frame = ButtonFrame();
    const bool left = (FExStyle & WS_EX_LEFTSCROLLBAR) != 0;
    const int frames = std::max(1, cb->Frame);
    const int bw = GetSystemMetrics(SM_CXHSCROLL);
    dc.save();
    if (cb->Style == 1) {
        DrawFlat(dc, r, left);
    } else if (cb->Style == 2) {
        // When the scroll bar is on the left, style 2 draws the SunkEdge strip instead of the
        // ComboButton one.
        const TDataSkinObject* e = left ? FSkinData->SunkEdge.get() : static_cast<const TDataSkinObject*>(cb);
        if (HasSkinImage(e)) {
            // The edit field of the combined strip is the magenta key.
            NineGridDraw(dc, r, e->Image, false, e->Tile != 0, true, std::max(1, e->Frame),
                         left ? MirroredFrame(frame, e->Frame) : frame,
                         TSkinMargins{e->LeftWidth, e->TopHeight, e->RightWidth, e->BottomHeight});
        }
        // The button is bw wide and 2 pixels in from the edge: with r 0..100, bw 17 and a
        // right-hand button, it spans x 81..98.
        FButtonRect = left ? TRect(r.Left + 2, r.Top, r.Left + bw + 2, r.Bottom)
                           : TRect(r.Right - bw - 2, r.Top, r.Right - 2, r.Bottom);
    } else {
        // The field is cut out of the clip so the sunk edge covers only the border and the button
        // strip. With r 0..100 and bw 17 on the right, text spans x 2..79 and y 2..Bottom-2.
        const TRect text = left ? TRect(r.Left + bw + 4, r.Top + 2, r.Right - 2, r.Bottom - 2)
                                : TRect(r.Left + 2, r.Top + 2, r.Right - bw - 4, r.Bottom - 2);
        dc.setClipRegion(QRegion(r.ToQRect()) - QRegion(text.ToQRect()), Qt::IntersectClip);
        DrawSkinPart(dc, r, FSkinData->SunkEdge.get(), frame);
        FButtonRect = left ? TRect(2, r.Top, bw + 2, r.Bottom) : TRect(r.Right - bw - 2, r.Top, r.Right - 2, r.Bottom);
        if (left)
            DrawFrameStretched(dc, FButtonRect, cb->Image2, true, frames, MirroredFrame(frame, frames));
        else
            DrawFrameStretched(dc, FButtonRect, cb->Image, true, frames, frame);
        // An extra glyph is centred on the button and uses the same state frame.
        if (const TDataSkinObject* extra = FSkinData->ExtraImages.get(); HasSkinImage(extra))
            DrawFrameCentered(dc, FButtonRect, extra->Image, true, std::max(1, extra->Frame), frame);
    }
    // Also drops the clip set for the sunk edge.
    dc.restore();
}

// Called only from DrawControl after ComboButton's image was checked, so FSkinData is set. The
// field colour rings and fills the button area, the shadow colour outlines the whole control, and
// one image cell is placed at the button's outer side. Its height is capped at the image: an image
// 64x20 with 4 frames gives a 16x20 cell even in a 30-pixel button. FButtonRect becomes that cell,
// so hover covers only the image.
void TSkinComBox::DrawFlat(QPainter& dc, const TRect& r, bool left)
{
    const TDataSkinBorder* cb = FSkinData->ComboButton.get();
    const int frames = std::max(1, cb->Frame);
    const int frame = ButtonFrame();
    // The context's brush: the field's own colour.
    const QColor brush = FHwnd ? FHwnd->palette().color(QPalette::Base) : QColor(Qt::white);
    FrameRect(dc, Shrunk(r, 1), brush);
    const TRect inner = Shrunk(r, 2);
    const int bw = GetSystemMetrics(SM_CYVTHUMB);
    const TRect button = left ? TRect(inner.Left, inner.Top, inner.Left + bw, inner.Bottom)
                              : TRect(inner.Right - bw, inner.Top, inner.Right, inner.Bottom);
    dc.fillRect(button.ToQRect(), brush);
    FrameRect(dc, r, ToQColor(FSkinData->Colours.ButtonShadow));
    const int cw = cb->Image.width() / frames, ch = cb->Image.height();
    TRect image = left ? TRect(button.Left, button.Top, button.Left + cw, button.Bottom)
                       : TRect(button.Right - cw, button.Top, button.Right, button.Bottom);
    if (button.Height() > ch)
        image.Bottom = image.Top + ch;
    FButtonRect = image;
    if (left)
        DrawFrameStretched(dc, image, cb->Image2, true, frames, MirroredFrame(frame, frames));
    else
        DrawFrameStretched(dc, image, cb->Image, true, frames, frame);
}

// Runs after the combo's own procedure. Hover changes only on entering or leaving FButtonRect, and
// only while enabled, so a disabled control keeps its state. Each SetMouseFlag repaints.
void TSkinComBox::AfterProc(TMessage& m)
{
    const bool enabled = !(static_cast<uint32_t>(WindowLong(GWL_STYLE)) & WS_DISABLED);
    switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetMouseFlag(msPressed, true);
        break;
    case WM_LBUTTONUP:
        SetMouseFlag(msPressed, false);
        break;
    case WM_MOUSEMOVE: {
        const int x = LoWordSigned(m.LParam), y = HiWordSigned(m.LParam);
        const bool inside = FButtonRect.Contains(x, y);
        // Only state changes call SetMouseFlag, so moves within one state cause no repaint.
        if (!(FMouseState & msHover)) {
            if (inside && enabled) {
                SetMouseFlag(msHover, true);
            }
        } else if (!inside && enabled) {
            SetMouseFlag(msHover, false);
        }
        break;
    }
    case CM_MOUSELEAVE:
        if (FMouseState & msHover) {
            SetMouseFlag(msHover, false);
        }
        break;
    case CN_COMMAND:
        if (HiWord(m.WParam) == CBN_DROPDOWN)
            FDropped = true;
        else if (HiWord(m.WParam) == CBN_CLOSEUP)
            FDropped = false;
        break;
    // Caught here so the base class's repaint on focus change is skipped.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        break;
    case WM_DRAWITEM:
    case WM_NCPAINT:
        Repaint();
        break;
    default:
        TSkinControl::AfterProc(m);
        break;
    }
}

// ---------------------------------------------------------------- TSkinEdit

bool TSkinEdit::HasBorder() const
{
    // A client rectangle smaller than the window in both directions means a non-client border.
    // Otherwise a spin box's own frame flag decides, and then the client-edge extended style.
    if (!FHwnd)
        return false;
    TRect wr, cr;
    GetWindowRect(FHwnd, wr);
    GetClientRect(FHwnd, cr);
    if (cr.Width() < wr.Width() && cr.Height() < wr.Height())
        return true;
    // Qt's line edits and spin boxes draw their border inside their client.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(FHwnd.data()))
        return spin->hasFrame();
    return (static_cast<uint32_t>(WindowLong(GWL_EXSTYLE)) & WS_EX_CLIENTEDGE) != 0;
}

void TSkinEdit::DrawControl(QPainter& dc, const TRect& r)
{
    if (!FHwnd)
        return;
    // The search runs on each paint until a skinner exists. The widget itself counts when it is a
    // spin box; otherwise its children are tried in order. The class name is matched
    // case-insensitively, and the first match is used.
    if (FSkinData && FSkinData->SkinControls().Contains(xcSpin) && !FUpDown) {
        std::vector<HWND> candidates;
        // A spin box holds its arrows itself.
        if (qobject_cast<QAbstractSpinBox*>(FHwnd.data()))
            candidates.push_back(FHwnd);
        for (HWND child = GetTopWindow(FHwnd); child; child = GetWindow(child, GW_HWNDNEXT))
            candidates.push_back(child);
        for (HWND w : candidates) {
            const QString cls = GetClassName(w).toLower();
            if (cls == QLatin1String("msctls_updown32") || cls.contains(QLatin1String("spin")) ||
                cls.contains(QLatin1String("updown"))) {
                // The skinner belongs to the control's owner when there is one, else to this
                // skinner's owner.
                TComponent* owner = FControl && FControl->Owner() ? FControl->Owner() : Owner();
                FUpDown = new TSkinUpDown(owner);
                FUpDown->Embedded = true;
                FUpDown->InitHwnd(w, FSkinData, FWorkCanvas, FSkinForm);
                break;
            }
        }
    }
    if (!HasBorder())
        return;
    // Three one-pixel rings: shadow outermost, then two white.
    FrameRect(dc, r, ToQColor(FSkinData ? FSkinData->Colours.ButtonShadow : clBtnShadow));
    FrameRect(dc, Shrunk(r, 1), Qt::white);
    FrameRect(dc, Shrunk(r, 2), Qt::white);
}

void TSkinEdit::AfterProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_PAINT:
        // WParam carries the painter when the message comes with one.
        PaintWindow(reinterpret_cast<QPainter*>(m.WParam));
        break;
    case WM_PRINT: {
        auto* dc = reinterpret_cast<QPainter*>(m.WParam);
        if (!dc || !FHwnd)
            break;
        TRect wr, cr;
        GetWindowRect(FHwnd, wr);
        GetClientRect(FHwnd, cr);
        // Drawn only when the window exceeds its client by at least 2 pixels each way, room for
        // the two rings: the field colour inside, the shadow outside.
        if (wr.Width() - cr.Width() >= 2 && wr.Height() - cr.Height() >= 2) {
            const TRect r(0, 0, wr.Width(), wr.Height());
            FrameRect(*dc, Shrunk(r, 1), FHwnd->palette().color(QPalette::Base));
            FrameRect(*dc, r, ToQColor(FSkinData ? FSkinData->Colours.ButtonShadow : clBtnShadow));
        }
        break;
    }
    // Without the marker the message is ignored. With it, the control's own procedure prints into
    // the given context, bypassing this skinner's WM_PRINT ring, and the marker is returned even
    // when no context came.
    case kEditPrintRequest:
        if (m.LParam == kSkinPrintMagic) {
            if (m.WParam) {
                TMessage paint;
                paint.Msg = WM_PRINT;
                paint.WParam = m.WParam;
                CallOldProc(paint);
            }
            m.Result = kSkinPrintMagic;
        }
        break;
    default:
        TSkinControl::AfterProc(m);
        break;
    }
}
