// Caption buttons of a skinned form: built from the skin's BUTTON sections,
// shown by their visibility codes, placed by Align, painted in the frame of
// their mouse state, and what each Action does when clicked.

#include "skin/form/skin_form.h"

#include "classlib/controls/ext_controls.h"
#include "platform/non_client.h"
#include "platform/window_info.h"
#include "platform/window_proc.h"
#include "skin/controls/skin_control.h"
#include "skin/form/skin_manager.h"
#include "skin/form/skin_menu_bar.h"
#include "skin/form/skin_messages.h"
#include "skin/form/skin_primitives.h"
#include "skin/skin_data.h"

#include <QPainter>
#include <algorithm>
#include <utility>

namespace {
using A = TSysButtonAction;
using V = TSysButtonVisibility;

// The two window-icon actions draw the window's icon, use one frame, and close the window on a
// double-click.
bool IsIconAction(TSysButtonAction action) { return action == A::WindowIcon || action == A::WindowIconToo; }

// One visibility code; second: the Visibility1 column.
bool CodeShows(TWinSkinForm& f, TSysButtonVisibility code, TSysButtonAction action, bool second)
{
    // Evaluates one code against the form's current border icons, placement and activity.
    // IsSysButtonVisible requires both the Visibility and Visibility1 columns to show, so either
    // one alone can hide a button.
    const unsigned icons = f.BorderIcons();
    const bool minBox = icons & TWinSkinForm::biMinBox;
    const bool maxBox = icons & TWinSkinForm::biMaxBox;
    const bool sysMenu = icons & TWinSkinForm::biSysMenu;
    const bool maximized = f.Placement() == TWinSkinForm::plMaximized;
    switch (code) {
    case V::Always:
        return true;
    case V::Maximized:
        return maximized;
    case V::NotMaximized:
        return !maximized;
    case V::Active:
        return f.FormActive() != 0;
    case V::Inactive:
        return f.FormActive() == 0;
    case V::WithBoxes:
    case V::WithBoxesToo:
        // In the Visibility column a min or max box must be there together with the system menu.
        // In Visibility1 a box alone is enough. For example, a min box with no system menu fails
        // the first column and passes the second.
        return second ? (minBox || maxBox) : ((minBox || maxBox) && sysMenu);
    case V::NoMaxBox:
        return !maxBox;
    case V::NoMinBox:
        return !minBox;
    case V::MDIChildMaximized: {
        // This shows only on an MDI parent that has a drawn menu bar, and only while the active
        // MDI child reported by the manager's client is zoomed. A missing manager, client or
        // active child hides it.
        if (f.WindowKind() != TWinSkinForm::wkMDIParent || !f.MenuBar())
            return false;
        TSkinManage* manager = SkinManager();
        HWND client = manager ? manager->MDIClient() : nullptr;
        HWND active = client ? HwndOf(static_cast<uintptr_t>(SendMessage(client, WM_MDIGETACTIVE, 0, 0))) : nullptr;
        return active && IsZoomed(active);
    }
    case V::OwnDialog:
        return f.FrameKind() == TWinSkinForm::fkDialog && !f.SystemDialog();
    default:
        break;
    }
    // Codes outside the named cases are judged by their number: anything between OwnDialog and
    // AskFirst shows, AskFirst to AskLast asks the window, and anything else hides.
    const int n = static_cast<int>(code);
    if (n > static_cast<int>(V::OwnDialog) && n < static_cast<int>(V::AskFirst))
        return true;
    if (n >= static_cast<int>(V::AskFirst) && n <= static_cast<int>(V::AskLast))
        return second || SendMessage(f.Handle(), WM_SKINBUTTONVISIBLE, static_cast<WPARAM>(n), static_cast<int>(action)) > 0;
    return false;
}
} // namespace

// The button keeps its own copy of the skin's data. A Frame of zero or less is treated as a single
// frame.
TWinSysButton::TWinSysButton(TWinSkinForm* form, TDataSkinSysButton* data)
    : TNCObject(form), FData(std::make_unique<TDataSkinSysButton>(*data)), Data(FData.get()), Image(data->Image),
      Frames(data->Frame > 0 ? data->Frame : 1)
{
}

void TWinSysButton::Paint()
{
    // A disabled button always draws its normal frame. A hovered MDIChildMaximized button draws
    // frame 4.
    int frame = Enabled ? State : stNormal;
    if (Data->Visibility == V::MDIChildMaximized && frame == stHover)
        frame = 4;
    Form->PaintSysButton(this, frame);
}

// Any old buttons are freed first, which also clears the hot, pressed and paint pointers that
// could point into them. One button is then built for each skin entry, in skin order. SysButtonAt
// depends on that order.
void TWinSkinForm::RebuildSysButtons()
{
    FreeSysButtons();
    if (!FSkinData)
        return;
    for (const auto& data : FSkinData->CaptionButtons) {
        auto button = std::make_unique<TWinSysButton>(this, data.get());
        // Icon buttons reload the window icon, take it when the skin gives no image, fill the
        // skin's default icon if it is empty, and draw a single frame.
        if (IsIconAction(data->Action)) {
            LoadIcon();
            if (button->Image.isNull())
                button->Image = FIconBitmap;
            if (FSkinData->DefaultIcon.isNull())
                FSkinData->DefaultIcon = FIconBitmap;
            button->Frames = 1;
        }
        FSysButtons.push_back(std::move(button));
    }
}

// Clears whichever of the hot and pressed slots holds the object, so later mouse messages no
// longer act on it.
void TWinSkinForm::ForgetObject(TNCObject* object)
{
    if (FHotObject == object)
        FHotObject = nullptr;
    if (FPressedObject == object)
        FPressedObject = nullptr;
}

void TWinSkinForm::FreeSysButtons()
{
    // These are cleared before the buttons are destroyed, because any of them may point at a
    // button.
    FHotObject = nullptr;
    FPressedObject = nullptr;
    FPaintObject = nullptr;
    FSysButtons.clear();
}

// Returns false for an index out of range. As side effects it stores the result in Visible and
// updates Enabled for Maximize and Minimize.
bool TWinSkinForm::IsSysButtonVisible(int i)
{
    if (i < 0 || i >= static_cast<int>(FSysButtons.size()))
        return false;
    TWinSysButton& b = *FSysButtons[static_cast<size_t>(i)];
    const TDataSkinSysButton& d = *b.Data;
    bool visible = CodeShows(*this, d.Visibility, d.Action, false) && CodeShows(*this, d.Visibility1, d.Action, true);
    const bool sysMenu = FBorderIcons & biSysMenu;
    switch (d.Action) {
    case A::Close:
        // Close is hidden without the system menu. Maximize and Minimize stay visible and are only
        // disabled when their box or the system menu is missing.
        visible = visible && sysMenu;
        break;
    case A::Maximize:
        b.Enabled = (FBorderIcons & biMaxBox) && sysMenu;
        break;
    case A::Minimize:
        b.Enabled = (FBorderIcons & biMinBox) && sysMenu;
        break;
    case A::WindowIcon:
    case A::WindowIconToo:
    case A::SystemMenu:
        // Icon and system-menu buttons never show on a dialog frame.
        visible = visible && FFrameKind != fkDialog;
        break;
    default:
        break;
    }
    b.Visible = visible;
    return visible;
}

void TWinSkinForm::LayoutSysButtons()
{
    int align1 = 0;
    const int w = FWindowWidth;
    for (int i = 0; i < static_cast<int>(FSysButtons.size()); ++i) {
        TWinSysButton& b = *FSysButtons[static_cast<size_t>(i)];
        // Hidden buttons, and buttons without an image, keep their previous rectangle.
        if (!IsSysButtonVisible(i) || b.Image.isNull())
            continue;
        const TDataSkinSysButton& d = *b.Data;
        const int bw = b.FrameWidth();
        const int bh = b.Image.height();
        int x = 0;
        int y = d.Ycoord;
        switch (d.Align) {
        case TSysButtonAlign::Left:
            x = d.Xcoord;
            break;
        case TSysButtonAlign::Right:
            // Right-aligned buttons count from the window's right edge. For example, a width of
            // 400 and an Xcoord of 30 give x 370. align1 keeps the largest such x.
            x = w - d.Xcoord;
            align1 = std::max(align1, x);
            break;
        case TSysButtonAlign::BeforeTitle:
        case TSysButtonAlign::BeforeTitleToo:
            // The button's right edge ends Xcoord pixels left of the title. For example, a title
            // left of 100, a width of 16 and an Xcoord of 4 give x 80, ending at 96.
            x = FTitleRect.Left - bw - d.Xcoord;
            break;
        case TSysButtonAlign::AfterTitle:
        case TSysButtonAlign::AfterTitleToo:
            x = FTitleRect.Right + d.Xcoord;
            break;
        case TSysButtonAlign::MenuBar: {
            const TDataSkinObject* bar = FSkinData ? FSkinData->MenuBar.get() : nullptr;
            const int barLeft = bar ? bar->LeftWidth : 0;
            // The button sits in the menu-bar strip, measured from the left border on
            // left-scrollbar windows and from the right border otherwise, past the bar's left cap.
            // It is centred vertically in the strip: a top of 30, a menu of 20 and a height of 14
            // give y 33.
            x = FLeftScrollBar ? FLeftWidth + d.Xcoord + barLeft : w - d.Xcoord - FRightWidth - barLeft;
            y = FTopHeight + (FMenuHeight - bh) / 2;
            break;
        }
        default:
            // An unknown alignment puts the button at the window's top-left corner.
            y = 0;
            break;
        }
        b.Rect = TRect(x, y, x + bw, y + bh);
    }
    // The title clip of the next paint uses it.
    if (align1 > 0)
        FAlign1Left = align1;
}

TWinSysButton* TWinSkinForm::SysButtonAt(const TPoint& p) const
{
    // The first visible button in skin order whose rectangle holds the point wins. Entries with a
    // negative action never catch the mouse.
    for (const auto& b : FSysButtons)
        if (b->Visible && static_cast<int>(b->Data->Action) >= 0 && b->Rect.Contains(p.X, p.Y))
            return b.get();
    return nullptr;
}

void TWinSkinForm::DrawWindowIcon(QPainter& dc, const TRect& r, const TWinSysButton& button) const
{
    // The window's icon is preferred, with its magenta fill from LoadIcon drawn as transparent.
    // The skin image's first frame is the fallback.
    if (!FIconBitmap.isNull())
        DrawTransparentBitmap(dc, r, FIconBitmap, clFuchsia);
    else if (!button.Image.isNull())
        DrawFrameStretched(dc, r, button.Image, true, button.Frames, 1);
}

void TWinSkinForm::DrawSysButton(QPainter& dc, const TWinSysButton& button, int frame) const
{
    if (IsIconAction(button.Data->Action))
        DrawWindowIcon(dc, button.Rect, button);
    else
        DrawFrameStretched(dc, button.Rect, button.Image, true, button.Frames, std::min(frame, button.Frames));
}

void TWinSkinForm::PaintSysButtons(QPainter& canvas)
{
    for (const auto& b : FSysButtons) {
        // MDIChildMaximized buttons are never drawn by this full-frame paint.
        if (!b->Visible || b->Image.isNull() || b->Data->Visibility == V::MDIChildMaximized)
            continue;
        // The frame is 1 while the form is active or when the strip has fewer than 4 frames.
        // Otherwise it is frame 4.
        int frame = FFormActive || b->Frames < 4 ? 1 : 4;
        // A state repaint draws its own object in its state.
        if (FPaintObject == b.get()) {
            frame = b->Enabled ? b->State : TNCObject::stNormal;
            if (b->Data->Visibility == V::MDIChildMaximized && frame == TNCObject::stHover)
                frame = 4;
        }
        DrawSysButton(canvas, *b, frame);
    }
}

void TWinSkinForm::PaintSysButton(TWinSysButton* button, int frame)
{
    if (!button || button->Image.isNull() || !FHandle)
        return;
    // When a window painter is available the button is drawn straight into it. Otherwise only its
    // rectangle is repainted, and PaintSysButtons draws it in its state through FPaintObject.
    if (QPainter* dc = GetWindowDC(FHandle)) {
        DrawSysButton(*dc, *button, frame);
        return;
    }
    RepaintNCObject(button);
}

void TWinSkinForm::RepaintNCObject(TNCObject* object)
{
    // A repaint that is already in progress blocks another one, because FPaintObject is set only
    // for the length of a synchronous repaint.
    if (!object || !FHandle || !FHandle->isVisible() || object->Rect.IsEmpty() || FPaintObject)
        return;
    FPaintObject = object;
    const QPointer<QWidget> guard(FHandle);
    FHandle->repaint(object->Rect.ToQRect());
    // FPaintObject is reset only if the window still exists after the repaint.
    if (guard)
        FPaintObject = nullptr;
}

void TWinSkinForm::SysButtonClick(int x, int y)
{
    // FHotObject is the button that EndPress has just released. Any hot object that is not a
    // caption button is ignored.
    auto* button = dynamic_cast<TWinSysButton*>(FHotObject);
    if (!button)
        return;
    const TSysButtonAction action = button->Data->Action;
    switch (action) {
    case A::Close:
        if (SysMenuHasClose()) {
            // Close acts only when the system menu has a Close item. The hover timer is stopped
            // before the close is posted.
            if (FTimer)
                FTimer->SetEnabled(false);
            PostMessage(FHandle, WM_SYSCOMMAND, SC_CLOSE);
        }
        break;
    case A::Maximize:
    case A::MaximizeToo:
        if (button->Enabled)
            ToggleMaximize();
        break;
    case A::Minimize:
    case A::MinimizeToo:
        if (button->Enabled)
            ToggleMinimize();
        break;
    case A::WindowIcon:
    case A::WindowIconToo:
    case A::SystemMenu:
        // The system menu opens one pixel below and to the right of the release point in screen
        // coordinates.
        ShowSysMenu(x + 1, y + 1);
        break;
    case A::MDIMinimize:
    case A::MDIMinimizeToo:
        MDIChildCommand(SC_MINIMIZE);
        break;
    case A::MDIRestore:
    case A::MDIRestoreToo:
        MDIChildCommand(SC_RESTORE);
        break;
    case A::MDIClose:
    case A::MDICloseToo:
        MDIChildCommand(SC_CLOSE);
        break;
    default:
        // Any other action is posted to the window as WM_SKINBUTTONACTION carrying the action
        // code, and the button does nothing itself.
        PostMessage(FHandle, WM_SKINBUTTONACTION, static_cast<WPARAM>(static_cast<int>(action)), 0);
        break;
    }
}

void TWinSkinForm::HoverTimer()
{
    // While FBusy is set, no leave is detected.
    if (FBusy)
        return;
    const TPoint cursor = GetCursorPos();
    if (FHotObject) {
        const TPoint c = ScreenToWindow(cursor.X, cursor.Y);
        // The hot object's rectangle is compared with the cursor in window coordinates. When the
        // cursor is outside it, the object is sent a leave.
        if (!FHotObject->Rect.Contains(c.X, c.Y)) {
            TNCObject* hot = FHotObject;
            hot->MouseLeave();
            // MouseLeave returns early for an invisible object, so the hot slot is cleared here in
            // that case.
            if (FHotObject == hot)
                FHotObject = nullptr;
        }
    }
    // Only windows without a form track a hot control here. It is cleared before its leave is
    // sent, once its window is gone or the cursor leaves its screen rectangle.
    if (TSkinControl* skinner = FHotControl; !FForm && skinner) {
        TRect r;
        if (!skinner->Hwnd() || !GetWindowRect(skinner->Hwnd(), r) || !r.Contains(cursor.X, cursor.Y)) {
            FHotControl.Reset();
            skinner->SendMouseLeave();
        }
    }
}

void TWinSkinForm::NCMouse(TMessage& m)
{
    const TPoint screen(LoWordSigned(m.LParam), HiWordSigned(m.LParam));
    // The message carries screen coordinates, and these are converted to the window coordinates
    // that the object rectangles use. Caption buttons take precedence over menu-bar items.
    const TPoint p = ScreenToWindow(screen.X, screen.Y);
    TNCObject* object = SysButtonAt(p);
    const bool isButton = object != nullptr;
    if (!object && FMenuBar)
        object = MenuButtonAt(p);
    switch (m.Msg) {
    case WM_NCMOUSEMOVE:
        // While a press is held, moves only switch the pressed object between its pressed and
        // normal look.
        if (FPressedObject) {
            PressedMove(object);
            m.Result = 0;
            return;
        }
        // An inactive form shows no hover, and the move stops here.
        if (!FFormActive) {
            m.Result = 0;
            return;
        }
        if (object) {
            object->Hover();
            m.Result = 0;
            return;
        }
        // A move over the frame away from every object unlights the hot one and then goes on to
        // the default handling.
        if (TNCObject* hot = FHotObject) {
            hot->MouseLeave();
            FHotObject = nullptr;
        }
        break;
    case WM_NCLBUTTONDOWN:
        FPressedObject = nullptr;
        if (object) {
            // A press on an inactive form first brings the window to the foreground.
            if (!FFormActive)
                SetForegroundWindow(FHandle);
            object->Press();
            // This cast holds because objects that are not buttons come only from MenuButtonAt.
            auto* menuButton = isButton ? nullptr : static_cast<TMenuBtn*>(object);
            // A real press on a bar item without submenu acts where it is
            // released, as a caption button does; opened by a key it acts at once.
            if (isButton || (!menuButton->SubMenu && m.WParam != HTCLIENT)) {
                FPressedObject = object;
            } else {
                FHotObject = object;
                TrackMenuButton(object);
            }
            m.Result = 0;
            return;
        }
        // A maximized window's caption does not drag it.
        if (Placement() == plMaximized && FFormActive && m.WParam == HTCAPTION)
            m.WParam = HTMENU;
        break;
    case WM_NCLBUTTONUP:
        // A held press always ends in EndPress, wherever the button comes up.
        if (FPressedObject) {
            EndPress(object, screen);
            m.Result = 0;
            return;
        }
        // A release without a press here (the end of a double click, a drag
        // from elsewhere) clicks nothing.
        if (object) {
            m.Result = 0;
            return;
        }
        break;
    case WM_NCLBUTTONDBLCLK:
        if (isButton) {
            // A double-click on the window icon closes the window. A double-click on any other
            // button does nothing.
            if (IsIconAction(static_cast<TWinSysButton*>(object)->Data->Action)) {
                if (FTimer)
                    FTimer->SetEnabled(false);
                PostMessage(FHandle, WM_SYSCOMMAND, SC_CLOSE);
            }
            m.Result = 0;
            return;
        }
        // On the rest of the frame, a double-click restores a minimized or maximized window, or
        // maximizes a normal window that has a max box.
        if (Placement() != plNormal) {
            RestoreWindow();
            m.Result = 0;
            return;
        }
        if (FBorderIcons & biMaxBox) {
            ToggleMaximize();
            m.Result = 0;
            return;
        }
        break;
    case WM_NCRBUTTONDOWN:
        // A right press on the caption opens the drawn system menu at the cursor. MDI children
        // keep the default handling.
        if (m.WParam == HTCAPTION && !IsMDIChild()) {
            ShowSysMenu(screen.X, screen.Y);
            m.Result = 0;
            return;
        }
        break;
    case WM_NCRBUTTONUP:
        // The menu opened on the press; the default would open the system one as well.
        if (m.WParam == HTCAPTION && !IsMDIChild()) {
            m.Result = 0;
            return;
        }
        break;
    default:
        break;
    }
    CallPrevious(m);
}

void TWinSkinForm::PressedMove(TNCObject* object)
{
    // Held down: the pressed object shows pressed while the mouse is over it,
    // normal elsewhere; nothing else lights up meanwhile.
    TNCObject* pressed = FPressedObject;
    // This relies on FPressedObject being set, which NCMouse checks. A repaint happens only when
    // the state actually changes.
    const int state = object == pressed ? TNCObject::stPressed : TNCObject::stNormal;
    if (pressed->State == state)
        return;
    pressed->State = state;
    if (state == TNCObject::stPressed)
        FHotObject = pressed;
    pressed->Paint();
}

void TWinSkinForm::EndPress(TNCObject* object, const TPoint& screen)
{
    // The press is taken and cleared first, so code run by Paint, the menu or the click sees no
    // pending press.
    TNCObject* pressed = std::exchange(FPressedObject, nullptr);
    // A release away from the pressed object returns it to normal and takes it out of the hot and
    // pressed slots, so no click happens.
    if (object != pressed) {
        if (pressed->State != TNCObject::stNormal) {
            pressed->State = TNCObject::stNormal;
            pressed->Paint();
        }
        ForgetObject(pressed);
        return;
    }
    // A release on the object makes it hot in its hover state. A menu item then opens its menu,
    // and a caption button runs its click at the screen position.
    FHotObject = pressed;
    pressed->Release();
    if (auto* menuButton = dynamic_cast<TMenuBtn*>(pressed)) {
        TrackMenuButton(menuButton);
        return;
    }
    SysButtonClick(screen.X, screen.Y);
}
