/*
 * Skins one window. Attach replaces the window procedure with WndProc, and also hooks the
 * VCL-style form's WindowProc and the MDI client's procedure when they are there. It reads the
 * window's styles into border icons and a frame kind, and builds the drawn menu bar. WM_SKINSTART
 * then runs StartSequence, which swaps the system frame for the drawn one, skins the child
 * controls and starts the 250 ms hover timer. Messages pass through Stage1, Stage2 and Stage3.
 * Each stage either handles a message or passes it on to the previous procedure. FState moves from
 * stAttached through stLayout or stRecolor to stSkinned, and to stNCDestroy while the window dies.
 * Unskin or Detach undoes the hooks. TNCObject gives the shared hover and press states, with the
 * form's hot object as the one lit item.
 */
#include "skin/form/skin_form.h"

#include "classlib/controls/ext_controls.h"
#include "classlib/controls/string_grid.h"
#include "classlib/forms/application.h"
#include "classlib/forms/form.h"
#include "classlib/forms/menus.h"
#include "platform/menus_api.h"
#include "platform/non_client.h"
#include "platform/system_metrics.h"
#include "platform/window_info.h"
#include "platform/window_proc.h"
#include "skin/controls/skin_control.h"
#include "skin/form/skin_manager.h"
#include "skin/form/skin_menu_bar.h"
#include "skin/form/skin_messages.h"
#include "skin/skin_data.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLayout>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace {
// A null object or a Frame of zero or less counts as one frame, so the border divisions in Reskin
// never divide by zero. For example, a 24-pixel-wide strip with Frame 3 gives 8.
int FrameCount(const TDataSkinObject* o) { return o && o->Frame > 0 ? o->Frame : 1; }

// These are the command ids that Stage2 turns from WM_COMMAND into WM_SYSCOMMAND, so a menu item
// carrying one of these ids acts as the system command.
bool IsCommandToRepost(unsigned id)
{
    switch (id) {
    case SC_SIZE:
    case SC_MOVE:
    case SC_MINIMIZE:
    case SC_MAXIMIZE:
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_CLOSE:
    case SC_RESTORE:
        return true;
    default:
        return false;
    }
}
} // namespace

// ---------------------------------------------------------------------------
// Non-client objects: the mouse states shared by caption buttons and menu-bar items.

void TNCObject::Press()
{
    // Any other lit object is unlit first, so at most one object shows hover or pressed. An
    // invisible object still unlights the old one but does not take the hot slot.
    if (Form->HotObject() && Form->HotObject() != this)
        Form->HotObject()->MouseLeave();
    if (!Visible)
        return;
    Form->SetHotObject(this);
    State = stPressed;
    Paint();
}

// The cursor is still over the object when the button comes up, so it returns to hover, not to
// normal.
void TNCObject::Release()
{
    if (!Visible)
        return;
    State = stHover;
    Paint();
}

void TNCObject::Hover()
{
    TNCObject* hot = Form->HotObject();
    // An early return when this object is already hot keeps every mouse move over it from
    // repainting it.
    if (hot == this)
        return;
    if (hot)
        hot->MouseLeave();
    if (!Visible)
        return;
    Form->SetHotObject(this);
    State = stHover;
    Paint();
}

void TNCObject::MouseLeave()
{
    // An invisible object returns without clearing the hot slot. HoverTimer clears it in that
    // case.
    if (!Visible)
        return;
    Form->SetHotObject(nullptr);
    State = stNormal;
    Paint();
}

// ---------------------------------------------------------------------------

TWinSkinForm::TWinSkinForm(TComponent* owner) : TComponent(owner)
{
    // The double-click time is read only once, so a change to the system setting is not seen
    // later.
    FDoubleClickTime = GetDoubleClickTime();
    // The classic scheme's caption font, as the system reports it.
    FCaptionFont.SetName(QStringLiteral("Tahoma"));
    FCaptionFont.SetHeight(-11);
    FCaptionFont.SetStyle(FontStyleBit(fsBold));
    // The form starts in stAttached. While in that state, WndProc suppresses WM_NCPAINT, Stage1
    // swallows WM_NCACTIVATE and Stage2 sends everything else to the previous procedure.
    FState = stAttached;
}

TWinSkinForm::~TWinSkinForm()
{
    // A window must never call into a freed object.
    RestoreProcedures();
    UnsubclassMDIClient();
    RestoreControls(false);
    FreeSysButtons();
    // The bar tells this form of its buttons as it goes: before our members do.
    FMenuBar.reset();
    FSysMenuPopup.reset();
    // The manager is told last, after every hook and the buttons are gone.
    if (TSkinManage* m = SkinManager())
        m->RemoveForm(this);
}

TSkinManage* TWinSkinForm::Manager() const { return SkinManager(); }

// This must be called before InitFromForm or InitWindow, because Attach does nothing without a
// handle.
void TWinSkinForm::SetWindow(HWND window, const QString& className)
{
    FHandle = window;
    FClassName = className;
}

// OnBeforeSkinForm sees the form before anything is changed. The form hook depends on
// FFrameSkinned, which Attach sets, so Attach has to run first. The form's colour is saved so that
// Unskin can put it back.
void TWinSkinForm::InitFromForm(TSkinData* skinData, TCustomForm* form)
{
    FForm = form;
    FSkinData = skinData;
    if (skinData->OnBeforeSkinForm)
        skinData->OnBeforeSkinForm(form, FHandle, FClassName);
    // Our forms have no scroll range of their own: AutoScroll has nothing to switch off.
    Attach(skinData);
    if (FFrameSkinned && form) {
        FSavedWindowProc = form->WindowProc;
        form->WindowProc = [this](TMessage& m) { FormHook(m); };
        FFormHooked = true;
    }
    if (form) {
        FSavedColor = form->Color();
        form->SetColor(skinData->Colours.ButtonFace);
    }
    // A skinned frame's popup menus are drawn in the skin as well.
    if (skinData->SkinControls().Contains(xcMenuItem) || FFrameSkinned)
        MakeMenusOwnerDraw(true);
}

void TWinSkinForm::InitWindow(TSkinData* skinData)
{
    FSkinData = skinData;
    Attach(skinData);
}

void TWinSkinForm::Attach(TSkinData* skinData)
{
    // FInstalled makes a second Attach a no-op, so the window procedure is never replaced twice.
    if (FInstalled || !FHandle)
        return;
    FSkinData = skinData;
    TSkinManage* manager = Manager();
    if (manager)
        manager->SetFormAttached(true);
    // The timer is created once and stays off until StartSequence or an activation turns it on.
    if (!FTimer) {
        FTimer = new TTimer(this);
        FTimer->SetInterval(250);
        FTimer->SetEnabled(false);
        FTimer->OnTimer = [this](TComponent*) { HoverTimer(); };
    }

    // The frame is drawn only when the skin's control set has xcMainMenu. An MDI child can still
    // turn this off below.
    FFrameSkinned = skinData->SkinControls().Contains(xcMainMenu);
    FStyle = static_cast<uint32_t>(GetWindowLong(FHandle, GWL_STYLE));
    FExStyle = static_cast<uint32_t>(GetWindowLong(FHandle, GWL_EXSTYLE));
    if (FClassName.isEmpty())
        FClassName = GetClassName(FHandle);
    FOwnerWindow = GetWindow(FHandle, GW_OWNER);
    FChild = (FStyle & WS_CHILD) != 0;

    const uint32_t version = manager ? manager->WinVersion() : GetVersion();
    FBorderIcons = 0;
    if (FStyle & WS_SYSMENU)
        FBorderIcons |= biSysMenu;
    if (FStyle & WS_MINIMIZEBOX)
        FBorderIcons |= biMinBox;
    if (FStyle & WS_MAXIMIZEBOX)
        FBorderIcons |= biMaxBox;
    const bool mdiChild = (FExStyle & WS_EX_MDICHILD) != 0;
    // With a major version of 5 and minor of 0, app windows and unowned windows that are not MDI
    // children get biCaptionHide. After that, SetCaptionStyle hides or shows their caption style;
    // for other windows it does nothing.
    if (VersionIsNT(version) && VersionMajor(version) >= 5 && VersionMinor(version) == 0 &&
        ((FExStyle & WS_EX_APPWINDOW) || (!FOwnerWindow && !mdiChild)))
        FBorderIcons |= biCaptionHide;
    FSizeable = (FStyle & WS_THICKFRAME) != 0;
    // The first child whose class name is MDIClient, in any case, makes this an MDI parent and
    // gets registered with the manager.
    for (HWND child : ChildWindows(FHandle)) {
        if (GetClassName(child).compare(QLatin1String("MDIClient"), Qt::CaseInsensitive) == 0) {
            FWindowKind = wkMDIParent;
            FMDIClient = child;
            if (manager)
                manager->SetMDIClient(child, this);
            break;
        }
    }
    if (mdiChild) {
        FWindowKind = wkMDIChild;
        if (skinData->Options().Contains(xoMDIChildBorder))
            FFrameSkinned = false;
    }

    const bool caption = (FStyle & WS_CAPTION) == WS_CAPTION;
    FSystemDialog = FClassName == QLatin1String("#32770") || FClassName == QLatin1String("TMessageForm");
    // Frame kinds are tested in order: no caption, then dialog (including system dialogs), then
    // sizeable, then fixed.
    if (!caption)
        FFrameKind = fkNoCaption;
    else if ((FStyle & DS_MODALFRAME) || (FExStyle & WS_EX_DLGMODALFRAME) || FSystemDialog)
        FFrameKind = fkDialog;
    else if (FSizeable)
        FFrameKind = fkSizeable;
    else
        FFrameKind = fkFixed;
    FLeftScrollBar = (FExStyle & WS_EX_LEFTSCROLLBAR) != 0;
    FUnicode = IsWindowUnicode(FHandle);

    // WS_VISIBLE is cleared so the system frame is not shown before the skinned one. StartSequence
    // sets it back and turns the option off.
    if (manager && manager->HideWhileAttaching() && !FChild && FFrameSkinned && caption)
        SetWindowLong(FHandle, GWL_STYLE, static_cast<intptr_t>(GetWindowLong(FHandle, GWL_STYLE) & ~WS_VISIBLE));
    // This changes the shared skin data, so on a non-NT version no form skins its system menu.
    if (!VersionIsNT(version)) {
        TSkinControlTypes kinds = skinData->SkinControls();
        kinds.Exclude(xcSystemMenu);
        skinData->SetSkinControls(kinds);
    }
    if (FWindowKind == wkMDIParent) {
        // The MenuUpdate setting is saved here, because WM_MDICREATE turns it off and it is
        // restored once the last MDI child is destroyed.
        FSavedMenuUpdate = skinData->MenuUpdate();
        SubclassMDIClient();
    }

    // A window skinned while it has the focus (skinning switched on at run
    // time) gets no activation message to tell it so.
    FFormActive = GetActiveWindow() == FHandle.data() ? 1 : 0;
    // The previous procedure returned here is what CallPrevious and RestoreProcedures use.
    FPrevProc = SetWindowLong(FHandle, GWL_WNDPROC, [this](TMessage& m) { WndProc(m); });
    FInstalled = true;

    if (FFrameSkinned) {
        FWindowMenu = GetMenu(FHandle);
        // MDI children and captionless windows keep the window's own menu.
        if (FWindowMenu && !IsMDIChild() && FFrameKind != fkNoCaption) {
            // The drawn bar takes the menu's place; the client keeps its size.
            FRemovedMenuHeight = FWindowMenu->sizeHint().height();
            FMenuBar = std::make_unique<TWinSkinMenu>(this);
            FMenuHeight = GetSystemMetrics(SM_CYMENU);
            FMenuBar->BuildButtons();
        }
        // The caption style is hidden unless the window is minimized, or is an MDI child while
        // children are maximized.
        if (Placement() != plMinimized && !(IsMDIChild() && manager && manager->MDIChildMaximized()))
            SetCaptionStyle(false);
        Reskin();
    } else {
        FState = stSkinned;
    }
    if (IsMDIChild()) {
        // For an MDI child, the system caption plus frame height beyond the skin's top border is
        // kept as menu height. For example, 18 plus 4 against a top of 20 gives FMenuHeight 2.
        // ScreenToWindow adds this offset.
        const int sum = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        if (sum > FTopHeight)
            FMenuHeight = sum - FTopHeight;
        if (Placement() == plMaximized && manager && !manager->MDIChildMaximized())
            manager->SetMDIChildMaximized(true);
    }
}

void TWinSkinForm::Reskin()
{
    // Nothing changes while the skin is loading, so the old metrics and buttons stay.
    if (!FSkinData || FSkinData->SkinLoading())
        return;
    if (FFrameKind == fkNoCaption) {
        FLeftWidth = FTopHeight = FRightWidth = FBottomHeight = 0;
        FMenuHeight = 0;
    } else {
        // Border strips stack their frames. The width of a side strip, or the height of a top or
        // bottom strip, is divided by its frame count to give one frame.
        FLeftWidth = FSkinData->Left->Image.width() / FrameCount(FSkinData->Left.get());
        FTopHeight = FSkinData->Top->Image.height() / FrameCount(FSkinData->Top.get());
        FRightWidth = FSkinData->Right->Image.width() / FrameCount(FSkinData->Right.get());
        FBottomHeight = FSkinData->Bottom->Image.height() / FrameCount(FSkinData->Bottom.get());
    }
    RebuildSysButtons();
}

// The frame is laid out again only after StartSequence. Child windows that are not MDI children,
// and captionless windows, only get a frame change.
void TWinSkinForm::RefreshSkin()
{
    if (!FHandle)
        return;
    Reskin();
    // Another skin brings other colours, which the controls would not take
    // until skinning went off and on again.
    if (FSkinData && FStarted)
        ApplySkinColours();
    // Another skin cuts another region, also at the same size, maximised too.
    FRegionWidth = FRegionHeight = -1;
    if (FFrameSkinned && FStarted && !FChild && FFrameKind != fkNoCaption) {
        const TState old = FState;
        // stLayout is set only for the duration of LayoutFrame, and then the previous state comes
        // back.
        FState = stLayout;
        LayoutFrame(true);
        FState = old;
        UpdateRegion();
    } else if (FFrameSkinned && FStarted) {
        FrameChanged();
    }
}

void TWinSkinForm::Repaint()
{
    if (FHandle)
        RedrawWindow(FHandle, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// ---------------------------------------------------------------------------
// The window procedure.

void TWinSkinForm::CallPrevious(TMessage& m) { CallWindowProc(FPrevProc, m); }

// Each message first goes to Stage1, which handles messages whether or not the frame is skinned.
// Only a frame-skinned form then reaches Stage2.
void TWinSkinForm::WndProc(TMessage& m)
{
    // No frame is drawn before the start message.
    if (FState == stAttached && m.Msg == WM_NCPAINT) {
        m.Result = 0;
        return;
    }
    if (Stage1(m))
        return;
    if (FFrameSkinned)
        Stage2(m);
    else
        CallPrevious(m);
}

// The return value is true when the message is consumed and false when later stages should see it.
bool TWinSkinForm::Stage1(TMessage& m)
{
    switch (m.Msg) {
    case WM_ERASEBKGND:
        CallPrevious(m);
        // Only windows that have no form get the skin brush as their background. For forms, the
        // previous procedure's erase is what they get.
        if (!FForm && FSkinData) {
            if (m.WParam) {
                // The painter is the window's: the client lies inside the frame band.
                auto* dc = reinterpret_cast<QPainter*>(m.WParam);
                TRect r;
                TRect wr;
                GetClientRect(FHandle, r);
                GetWindowRect(FHandle, wr);
                const TPoint origin = ClientToScreen(FHandle, TPoint(0, 0));
                dc->fillRect(r.ToQRect().translated(origin.X - wr.Left, origin.Y - wr.Top), FSkinData->SkinBrush);
            }
            // A result of 1 reports the background as erased.
            m.Result = 1;
        }
        return true;
    case WM_NCDESTROY: {
        FState = stNCDestroy;
        // The previous procedure is taken before Detach restores it, and then it is called for the
        // final message. stNCDestroy tells Unskin not to restore colours on a dying window.
        TWndProc previous = FPrevProc;
        Detach();
        CallWindowProc(previous, m);
        FState = stDestroyed;
        return true;
    }
    case WM_NCACTIVATE:
        // Before the start message, a non-MDI window's activation is answered with 0 and not
        // passed on.
        if (FState == stAttached && !IsMDIChild()) {
            m.Result = 0;
            return true;
        }
        return false;
    case 0x00AE:
        m.Result = 0;
        return true;
    case WM_INITMENUPOPUP:
        // The manager learns whether the popup being opened is this window's system menu or an
        // ordinary menu.
        if (TSkinManage* manager = Manager())
            manager->SetMenuKind(HwndOf(m.WParam) && HwndOf(m.WParam) == FSystemMenu ? TSkinManage::mkSystemMenu
                                                                                       : TSkinManage::mkMainMenu);
        CallPrevious(m);
        return true;
    case WM_CTLCOLORBTN:
        // Qt draws buttons transparently over their parent already.
        CallPrevious(m);
        return true;
    case WM_CTLCOLORSTATIC:
        CallPrevious(m);
        // The skin brush is returned as the result, so static controls of windows without a form
        // paint on it.
        if (!FForm && FSkinData)
            m.Result = reinterpret_cast<LRESULT>(&FSkinData->SkinBrush);
        return true;
    case WM_SKINSTART:
        StartSequence();
        return true;
    case WM_SKINSCROLLFIX:
        ScrollFix(HwndOf(m.WParam));
        return true;
    case WM_SKINQUERY:
        // A result of 1 lets the sender tell that this window is skinned.
        m.Result = 1;
        return true;
    default:
        return false;
    }
}

void TWinSkinForm::Stage2(TMessage& m)
{
    // Child windows that are not MDI children get only Stage1.
    if (FChild && !IsMDIChild()) {
        CallPrevious(m);
        return;
    }
    TSkinManage* manager = Manager();
    switch (m.Msg) {
    case WM_SIZE:
        CallPrevious(m);
        // The region is cut again only in stSkinned or stRecolor, never while minimized, and never
        // for an MDI child that is maximized or not in normal placement.
        if (m.WParam == SIZE_MINIMIZED || IsIconic(FHandle))
            return;
        if (IsMDIChild() && ((manager && manager->MDIChildMaximized()) || Placement() != plNormal))
            return;
        if (FState == stSkinned || FState == stRecolor)
            UpdateRegion();
        return;
    case WM_ACTIVATE:
        // The active flag is recorded, and the message still goes on to the later handling.
        FFormActive = static_cast<int>(LoWord(m.WParam));
        break;
    case WM_GETMINMAXINFO:
        CallPrevious(m);
        // The caption style is shown while the window is minimized or is a maximized MDI child,
        // and is hidden otherwise.
        if (Placement() == plMinimized || IsMaximizedMDIChild())
            SetCaptionStyle(true);
        else
            SetCaptionStyle(false);
        return;
    case WM_WINDOWPOSCHANGED:
        CallPrevious(m);
        return;
    case WM_NCACTIVATE:
        FFormActive = static_cast<int>(m.WParam);
        break;
    case WM_COMMAND: {
        const unsigned id = LoWord(m.WParam);
        // Ids below 0xFF00 that match a reposted system command are posted back as WM_SYSCOMMAND,
        // and the previous procedure never sees the WM_COMMAND.
        if (id < 0xFF00 && IsCommandToRepost(id)) {
            PostMessage(FHandle, WM_SYSCOMMAND, id, 0);
            return;
        }
        // A notification code of zero with no control handle is a menu command. MenuBarCommand
        // gets the first try at it.
        if (HiWord(m.WParam) == 0 && m.LParam == 0 && MenuBarCommand(id))
            return;
        CallPrevious(m);
        return;
    }
    case WM_SYSCOMMAND:
        SysCommand(m);
        return;
    case WM_SKINMENUCLICK:
        MenuBarClickAt(m);
        return;
    case CM_MENUCHANGED:
        // Frame painting is off while the previous procedure handles the menu change, so the frame
        // is not drawn in between. It is turned back on afterwards.
        if (FSkinData)
            FSkinData->FramePainting = false;
        CallPrevious(m);
        if (FSkinData)
            FSkinData->FramePainting = true;
        // The Windows menu goes only where the skinned menu bar takes its place;
        // a menu kept off the window changes in place.
        if (FMenuBar) {
            if (HMENU menu = GetMenu(FHandle)) {
                FWindowMenu = menu;
                FMenuBar->SetWindowMenu(menu);
            }
            if (FSkinData && FSkinData->MenuUpdate())
                FMenuBar->BuildButtons();
            SetMenu(FHandle, nullptr);
            RedrawWindow(FHandle, nullptr, RDW_FRAME | RDW_INVALIDATE);
        }
        return;
    default:
        break;
    }
    // Maximized MDI children, and windows that have not started yet, keep default handling for
    // everything that is left.
    if (IsMaximizedMDIChild() || FState == stAttached) {
        CallPrevious(m);
        return;
    }
    Stage3(m);
}

void TWinSkinForm::Stage3(TMessage& m)
{
    switch (m.Msg) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
        OwnerDrawMenuItem(m);
        return;
    case WM_WINDOWPOSCHANGING:
        CallPrevious(m);
        return;
    case WM_NCCALCSIZE:
        WMNCCalcSize(m);
        return;
    case WM_NCHITTEST:
        WMNCHitTest(m);
        return;
    case WM_NCPAINT:
        WMNCPaint(m);
        return;
    case WM_NCACTIVATE:
        // The hover timer follows activation. When it stops, the hot control is sent a leave,
        // because no timer tick will do it.
        FFormActive = static_cast<int>(m.WParam);
        if (FTimer)
            FTimer->SetEnabled(FFormActive != 0);
        if ((!FTimer || !FTimer->Enabled()) && FHotControl) {
            TSkinControl* hot = FHotControl;
            FHotControl.Reset();
            hot->SendMouseLeave();
        }
        // An MDI parent passes the activation on to its client, while an MDI child lets the
        // previous procedure run as well.
        if (FWindowKind == wkMDIParent && FMDIClient)
            SendMessage(FMDIClient, WM_NCACTIVATE, m.WParam, 0);
        else if (IsMDIChild())
            CallPrevious(m);
        if (!IsMaximizedMDIChild())
            PaintFrame(nullptr);
        // A result of 1 lets the activation change go ahead, after the frame has been painted in
        // its new state.
        m.Result = 1;
        return;
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
        NCMouse(m);
        return;
    case WM_SKINNCPAINT:
        PaintFrame(nullptr);
        return;
    default:
        CallPrevious(m);
        return;
    }
}

void TWinSkinForm::SysCommand(TMessage& m)
{
    // While FBusy is set, every system command goes straight to the previous procedure.
    if (!FBusy) {
        // The low four bits of a WM_SYSCOMMAND value are masked off before it is compared with SC_
        // codes.
        const unsigned cmd = static_cast<unsigned>(m.WParam) & 0xFFF0u;
        if (cmd == SC_KEYMENU) {
            const unsigned key = LoWord(static_cast<uintptr_t>(m.LParam));
            if (key == ' ') {
                const TPoint p = ClientToScreen(FHandle, TPoint(0, 0));
                ShowSysMenu(p.X, p.Y);
                // Our menu was the system menu: the default would open a second one.
                m.Result = 0;
                return;
            }
            // Without the skinned menu bar the window's own menu bar keeps the keyboard.
            if (key != '-' && !GetCapture() && FMenuBar) {
                TNCObject* button = nullptr;
                if (key == 0)
                    button = FMenuBar->Count() > 0 ? FMenuBar->Buttons().front().get() : nullptr;
                else
                    button = FindMenuAccel(static_cast<int>(key));
                if (key == 0 || button) {
                    TrackMenuButton(button);
                    m.Result = 1;
                    return;
                }
            }
        }
        TSkinManage* manager = Manager();
        if (cmd == SC_MINIMIZE) {
            // Where nothing minimizes the window, it stays as it is.
            CallPrevious(m);
            // An MDI child that really did become iconic shows its caption style again.
            if (IsMDIChild() && IsIconic(FHandle))
                SetCaptionStyle(true);
            return;
        }
        if (cmd == SC_RESTORE) {
            // An MDI child being restored hides its caption style and clears the manager's
            // maximized flag before the default restore runs.
            if (IsMDIChild()) {
                SetCaptionStyle(false);
                if (manager && manager->MDIChildMaximized())
                    manager->SetMDIChildMaximized(false);
            }
        }
    }
    CallPrevious(m);
}

void TWinSkinForm::FormHook(TMessage& m)
{
    // With no saved procedure, messages that are not handled here are dropped.
    auto saved = [this](TMessage& msg) {
        if (FSavedWindowProc)
            FSavedWindowProc(msg);
    };
    switch (m.Msg) {
    case CM_DIALOGCHAR:
        // Menu accelerators get the first try at dialog characters. A result of zero passes the
        // character on.
        HandleMenuAccel(m);
        if (!m.Result)
            saved(m);
        return;
    case WM_SETTEXT:
        if (FHandle && IsWindowVisible(FHandle)) {
            saved(m);
            TSkinManage* manager = Manager();
            // A maximized MDI child's caption is drawn by its parent, so the redraw is posted to
            // the MDI client. A minimized window paints its frame directly, and otherwise the
            // frame is marked changed.
            const TPlacement placement = Placement();
            if (placement == plMaximized && manager && manager->MDIClient())
                PostMessage(manager->MDIClient(), WM_SKINMDIREDRAW, WParamOf(FHandle.data()), 0);
            else if (placement == plMinimized)
                PaintFrame(nullptr);
            else
                FrameChanged();
        } else {
            saved(m);
        }
        return;
    case WM_SKINRECOLOR:
        ApplyColors();
        return;
    case WM_SKINPAINTDC:
        // The painter is used only when lParam carries kSkinMagic. The result echoes kSkinMagic so
        // the sender knows the request was handled.
        if (m.LParam == kSkinMagic) {
            if (m.WParam)
                PaintFrame(reinterpret_cast<QPainter*>(m.WParam));
            m.Result = kSkinMagic;
        }
        return;
    case WM_SKINISSKINNED:
        // A request that carries kSkinMagic gets kSkinMagic back, and any other request gets 1.
        m.Result = m.LParam == kSkinMagic ? kSkinMagic : 1;
        return;
    default:
        saved(m);
        return;
    }
}

void TWinSkinForm::MDIClientProc(TMessage& m)
{
    TSkinManage* manager = Manager();
    switch (m.Msg) {
    case WM_NCDESTROY: {
        // The previous procedure is saved before unsubclassing clears FMDIClientPrev, and is then
        // called for the final message.
        TWndProc previous = FMDIClientPrev;
        UnsubclassMDIClient();
        CallWindowProc(previous, m);
        return;
    }
    case WM_NCCALCSIZE:
        // The MDI client's scroll bar styles are removed before every size calculation, unless the
        // skin's options have xoMDIScrollbar.
        if (FFrameSkinned && FSkinData && !FSkinData->Options().Contains(xoMDIScrollbar) && FMDIClient) {
            const auto style = static_cast<uint32_t>(GetWindowLong(FMDIClient, GWL_STYLE));
            SetWindowLong(FMDIClient, GWL_STYLE, static_cast<intptr_t>(style & ~(WS_HSCROLL | WS_VSCROLL)));
        }
        CallWindowProc(FMDIClientPrev, m);
        return;
    case WM_MDICREATE:
        if (FSkinData)
            FSkinData->SetMenuUpdate(false);
        CallWindowProc(FMDIClientPrev, m);
        return;
    case WM_MDIDESTROY: {
        // After a child is destroyed, the maximized flag is taken from whichever child is active
        // now. When none is left, the saved MenuUpdate comes back and the bar's buttons are
        // updated.
        CallWindowProc(FMDIClientPrev, m);
        if (FFrameSkinned && manager && FMDIClient) {
            HWND active = HwndOf(static_cast<uintptr_t>(SendMessage(FMDIClient, WM_MDIGETACTIVE, 0, 0)));
            manager->SetMDIChildMaximized(active && IsZoomed(active));
            if (!active && FMenuBar && FSkinData) {
                FSkinData->SetMenuUpdate(FSavedMenuUpdate);
                FMenuBar->UpdateButtons();
            }
        }
        return;
    }
    case WM_MDITILE:
    case WM_MDICASCADE:
        if (FFrameSkinned && manager && manager->MDIChildMaximized())
            manager->SetMDIChildMaximized(false);
        CallWindowProc(FMDIClientPrev, m);
        return;
    case WM_MDISETMENU:
        CallWindowProc(FMDIClientPrev, m);
        if (FFrameSkinned && FMenuBar && m.WParam)
            FMenuBar->UpdateButtons();
        // The window's own menu is removed again after every set, so only the drawn bar shows.
        if (FFrameSkinned)
            SetMenu(FHandle, nullptr);
        return;
    case WM_SKINMDIREDRAW:
        if (FHandle)
            RedrawWindow(FHandle, nullptr, 0x585);
        return;
    default:
        CallWindowProc(FMDIClientPrev, m);
        return;
    }
}

void TWinSkinForm::SubclassMDIClient()
{
    // A second call does nothing, so the previous procedure saved the first time is never
    // overwritten with this form's own.
    if (FMDIClientHooked || !FMDIClient)
        return;
    FMDIClientPrev = SetWindowLong(FMDIClient, GWL_WNDPROC, [this](TMessage& m) { MDIClientProc(m); });
    FMDIClientHooked = true;
}

void TWinSkinForm::UnsubclassMDIClient()
{
    if (!FMDIClientHooked)
        return;
    // The flag is cleared before the procedure is restored, so a reentrant call returns at once.
    FMDIClientHooked = false;
    if (FMDIClient)
        SetWindowLong(FMDIClient, GWL_WNDPROC, FMDIClientPrev);
    FMDIClientPrev = nullptr;
}

void TWinSkinForm::RestoreProcedures()
{
    // The form hook is undone first and the window procedure second. Each is guarded by its flag,
    // so a second call does nothing.
    if (FFormHooked) {
        FFormHooked = false;
        if (FForm)
            FForm->WindowProc = FSavedWindowProc;
        FSavedWindowProc = nullptr;
    }
    if (FInstalled) {
        FInstalled = false;
        if (FHandle)
            SetWindowLong(FHandle, GWL_WNDPROC, FPrevProc);
    }
}

// ---------------------------------------------------------------------------
// Start, layout and colours.

void TWinSkinForm::StartSequence()
{
    if (!FHandle)
        return;
    FStarted = true;
    // The system menu handle kept here is what Stage1 compares against on WM_INITMENUPOPUP.
    FSystemMenu = GetSystemMenu(FHandle, false);
    LoadIcon();
    TSkinManage* manager = Manager();
    if (manager && manager->HideWhileAttaching()) {
        manager->SetHideWhileAttaching(false);
        SetWindowLong(FHandle, GWL_STYLE, static_cast<intptr_t>(GetWindowLong(FHandle, GWL_STYLE) | WS_VISIBLE));
    }
    // Forms skin their child controls. Windows without a form skin their children by class name.
    if (FForm)
        SkinChildControls();
    else
        SkinChildWindowByClass();
    // Only a window that is still in stAttached has its frame laid out. A form that was already
    // skinned only gets AfterSkin and its timer.
    if (FState == stAttached) {
        const TPlacement placement = Placement();
        if (IsMDIChild()) {
            // The caption of a maximized MDI child belongs to the parent, so a redraw request goes
            // to the MDI client.
            if (placement == plMaximized) {
                if (manager && manager->MDIClient())
                    PostMessage(manager->MDIClient(), WM_SKINMDIREDRAW, WParamOf(FHandle.data()), 0);
            } else if (placement == plNormal) {
                FState = stLayout;
                LayoutFrame(false);
                FState = stSkinned;
                UpdateRegion();
            } else {
                SetCaptionStyle(true);
            }
        } else if (FFrameSkinned && !FChild && FFrameKind != fkNoCaption) {
            // The window manager's frame goes and ours comes, in any placement;
            // the platform keeps the client (less the strip of the menu bar the
            // drawn one replaced) and the size the window is restored to.
            FState = stLayout;
            ChangeFrameKeepingClient(
                FHandle,
                [this] {
                    SetSkinnedFrame(FHandle, true);
                    FSkinnedFrameSet = true;
                },
                QSize(0, -FRemovedMenuHeight));
            // Only a window in normal placement is widened to fit its title.
            if (placement == plNormal)
                WidenToTitle();
            FState = stSkinned;
            if (placement != plMinimized)
                UpdateRegion();
        }
    }
    AfterSkin();
    FState = stSkinned;
    // The hover timer starts only now, after the frame and the controls are skinned.
    if (FTimer)
        FTimer->SetEnabled(true);
    if (manager && manager->OnFormStarted)
        manager->OnFormStarted(this);
}

void TWinSkinForm::LoadIcon()
{
    // The bitmap is cleared first, so a window without an icon leaves it null, and DrawWindowIcon
    // then falls back to the skin image.
    FIconBitmap = QImage();
    const QIcon icon = FHandle ? FHandle->windowIcon() : QIcon();
    if (icon.isNull())
        return;
    const int w = GetSystemMetrics(SM_CXSMICON);
    const int h = GetSystemMetrics(SM_CYSMICON);
    FIconBitmap = QImage(w, h, QImage::Format_RGB32);
    // The background is filled with magenta, so DrawWindowIcon can draw it with clFuchsia as the
    // transparent colour.
    FIconBitmap.fill(qRgb(255, 0, 255));
    QPainter p(&FIconBitmap);
    icon.paint(&p, QRect(0, 0, w, h));
}

void TWinSkinForm::AfterSkin()
{
    // kSkinMagic in lParam marks WM_SKINDONE as coming from the skinning code.
    if (FHandle)
        SendMessage(FHandle, WM_SKINDONE, 0, kSkinMagic);
    if (FSkinData && FSkinData->OnAfterSkinForm)
        FSkinData->OnAfterSkinForm(FForm, FHandle, FClassName);
}

void TWinSkinForm::LayoutFrame(bool keepClient)
{
    if (!FHandle)
        return;
    // The borders' widths become the insets; the platform keeps the client
    // and, maximised or minimised, the size the window is restored to.
    ChangeFrameKeepingClient(FHandle);
    // When keepClient is true, widening is skipped, and so is any window that is zoomed or iconic.
    if (!keepClient && !IsZoomed(FHandle) && !IsIconic(FHandle))
        WidenToTitle();
    // The new margins are laid out now, not by a later layout pass of a dialog that sizes itself.
    if (FHandle)
        if (QLayout* layout = FHandle->layout())
            layout->activate();
}

void TWinSkinForm::WidenToTitle()
{
    // Only system dialogs are widened. Their size comes from their text, so a skinned title could
    // be cut off.
    if (!FSystemDialog || !FSkinData || !FHandle)
        return;
    const QFontMetrics fm(FCaptionFont.ToQFont());
    const int textWidth = fm.horizontalAdvance(GetWindowText(FHandle));
    FCaptionTextWidth = textWidth;
    const int needed = FSkinData->Title->LeftWidth + textWidth + FSkinData->Title->RightWidth;
    TRect client;
    TRect window;
    GetClientRect(FHandle, client);
    GetWindowRect(FHandle, window);
    const int cw = client.Width();
    if (cw >= needed)
        return;
    // The shortfall is split between the two sides. For example, a left width of 10, text of 200
    // and a right width of 10 need 220. A client of 180 gives a shift of 20 on the left, the
    // remaining 20 on the right, and a window 40 pixels wider.
    const int shift = (needed - cw) / 2;
    QLayout* layout = FHandle->layout();
    if (layout) {
        // A laid-out dialog would put its children back: its margins carry the shift.
        const QMargins mg = layout->contentsMargins();
        layout->setContentsMargins(mg.left() + shift, mg.top(), mg.right() + (needed - cw - shift), mg.bottom());
    } else {
        // Without a layout, each child window is moved right by the left share, so the content
        // stays centred.
        for (HWND child : ChildWindows(FHandle))
            child->move(child->x() + shift, child->y());
    }
    SetWindowPos(FHandle, nullptr, 0, 0, window.Width() + needed - cw, window.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (layout) {
        layout->activate();
        // A message box sizes itself again on its next layout request, which
        // would take the widening back.
        QCoreApplication::removePostedEvents(FHandle, QEvent::LayoutRequest);
    }
}

// The skin's colours on the form, its owned forms, its grids and every
// control skinner.
void TWinSkinForm::ApplySkinColours()
{
    const TColor face = FSkinData->Colours.ButtonFace;
    if (FForm) {
        FForm->SetColor(face);
        // Only the form's direct components are recoloured: owned forms take the face colour, and
        // grids take it as their fixed colour.
        for (int i = 0; i < FForm->ComponentCount(); ++i) {
            TComponent* c = FForm->Components(i);
            if (auto* owned = dynamic_cast<TCustomForm*>(c))
                owned->SetColor(face);
            else if (auto* grid = dynamic_cast<TCustomGrid*>(c))
                grid->SetFixedColor(face);
        }
    }
    // A copy of FControls is iterated, so a change to the list during ApplyColor does not upset
    // the loop.
    const std::vector<TSkinControl*> skinners = FControls;
    for (TSkinControl* c : skinners)
        c->ApplyColor();
}

void TWinSkinForm::ApplyColors()
{
    if (!FSkinData)
        return;
    ApplySkinColours();
    const TState old = FState;
    // stRecolor lets WM_SIZE cut the region again during the layout. Afterwards the form goes back
    // to stAttached if it was there, and to stSkinned otherwise.
    FState = stRecolor;
    if (FFrameSkinned && FForm) {
        MakeMenusOwnerDraw(true);
        LayoutFrame(true);
        // Recolouring cuts the region anew at the same size, and repaints the frame.
        if (!IsIconic(FHandle))
            UpdateRegion();
        RedrawWindow(FHandle, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
    AfterSkin();
    FState = old == stAttached ? stAttached : stSkinned;
}

void TWinSkinForm::SetCaptionStyle(bool show)
{
    // Only windows marked biCaptionHide in Attach ever have their caption style changed.
    if (!(FBorderIcons & biCaptionHide) || !FHandle)
        return;
    auto style = static_cast<uint32_t>(GetWindowLong(FHandle, GWL_STYLE));
    style = show ? (style | WS_CAPTION) : (style & ~WS_CAPTION);
    SetWindowLong(FHandle, GWL_STYLE, static_cast<intptr_t>(style));
}

void TWinSkinForm::FrameChanged()
{
    // SWP_FRAMECHANGED makes the window recalculate and repaint its non-client area without moving
    // or resizing it.
    if (FHandle)
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

TWinSkinForm::TPlacement TWinSkinForm::Placement() const
{
    // The platform owns the placement; this only reads it.
    WINDOWPLACEMENT wp;
    // A missing handle, or a failed read, counts as normal placement.
    if (!FHandle || !GetWindowPlacement(FHandle, wp))
        return plNormal;
    // Three show commands map to minimized and one to maximized. Everything else is normal.
    switch (wp.showCmd) {
    case 2:
    case 6:
    case 7:
        return plMinimized;
    case 3:
        return plMaximized;
    default:
        return plNormal;
    }
}

TPoint TWinSkinForm::ScreenToWindow(int x, int y) const
{
    // Client coordinates are shifted by the left border, and by the top border plus the menu
    // height, to give the window coordinates that button rectangles use. For example, client (5,5)
    // with left 4, top 22 and menu 19 gives (9,46). An iconic MDI child keeps its client
    // coordinates.
    TPoint p = ScreenToClient(FHandle, TPoint(x, y));
    if (IsMDIChild() && IsIconic(FHandle))
        return p;
    return TPoint(p.X + FLeftWidth, p.Y + FTopHeight + FMenuHeight);
}

// ---------------------------------------------------------------------------
// Unskinning.

void TWinSkinForm::Unskin()
{
    // The undo step runs inside one frame change only when the window has started, is not being
    // destroyed, and is either an MDI child or not a child at all. Otherwise it runs directly.
    // Either way, the region cut for the skinned frame is removed afterwards.
    if (FFrameSkinned) {
        // All of it is one change of frame: the platform keeps the client
        // (with the window's own menu bar back above it) and the size the
        // window is restored to, in every placement.
        auto undo = [this] {
            FSysMenuPopup.reset();
            if (FTimer)
                FTimer->SetEnabled(false);
            RestoreProcedures();
            RestoreControls(FState != stNCDestroy);
            if (FForm) {
                MakeMenusOwnerDraw(false);
                if (FState != stNCDestroy)
                    FForm->SetColor(FSavedColor);
            }
            SetSysMenuStyle(false);
            SetCaptionStyle(true);
            FMenuBar.reset();
            if (FWindowMenu && FHandle && !GetMenu(FHandle))
                SetMenu(FHandle, FWindowMenu);
            UnsubclassMDIClient();
            if (FHandle && FSkinnedFrameSet)
                SetSkinnedFrame(FHandle, false);
            FSkinnedFrameSet = false;
        };
        if (FHandle && FState != stNCDestroy && (IsMDIChild() || !FChild) && FStarted)
            ChangeFrameKeepingClient(FHandle, undo);
        else
            undo();
        if (FHandle && GetWindowRgn(FHandle))
            SetWindowRgn(FHandle, std::nullopt, true);
        FRegion.reset();
    } else {
        // Without a drawn frame there are only hooks, controls and colours to undo. The form's
        // controls are then invalidated so they repaint unskinned.
        if (FTimer)
            FTimer->SetEnabled(false);
        RestoreControls(FState != stNCDestroy);
        if (FForm) {
            MakeMenusOwnerDraw(false);
            if (FState != stNCDestroy)
                FForm->SetColor(FSavedColor);
        }
        RestoreProcedures();
        UnsubclassMDIClient();
        if (FForm && FState != stNCDestroy)
            for (int i = 0; i < FForm->ControlCount(); ++i)
                FForm->Controls(i)->Invalidate();
    }
}

void TWinSkinForm::Detach()
{
    // Stage1 calls this on WM_NCDESTROY. A frame-skinned window gets only its hooks, timer,
    // controls and menu bar released. Its frame and region are left as they are.
    if (!FFrameSkinned) {
        Unskin();
        return;
    }
    FSysMenuPopup.reset();
    if (FTimer)
        FTimer->SetEnabled(false);
    RestoreProcedures();
    RestoreControls(false);
    FMenuBar.reset();
    FSkinnedFrameSet = false;
}
