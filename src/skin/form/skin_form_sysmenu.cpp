/*
 * Builds the skinned system menu as a TPopupMenu and carries out the window commands it offers.
 * ShowSysMenu builds and shows a fresh popup, but a second call within the double-click time posts
 * WM_CLOSE instead when a hot object is set. RebuildSysMenuPopup either makes a fixed Restore,
 * Maximize, Minimize and Close list on NT versions below 5, or mirrors FSystemMenu item by item,
 * with each click posting that item's ID as WM_SYSCOMMAND. Restore, maximize and minimize are
 * posted, not sent, so they act after the current message is handled.
 */
#include "skin/form/skin_form.h"

#include "classlib/controls/ext_controls.h"
#include "classlib/forms/menus.h"
#include "platform/menus_api.h"
#include "platform/window_info.h"
#include "platform/window_proc.h"
#include "skin/form/skin_manager.h"
#include "skin/form/skin_messages.h"
#include "skin/skin_data.h"

// ---------------------------------------------------------------------------
// The system menu and the window commands.

void TWinSkinForm::ShowSysMenu(int x, int y)
{
    const int64_t now = GetTickCount();
    // A negative tick means no menu was shown yet; e.g. FDoubleClickTime 500, last 1000 and now
    // 1300 fall within it, and with no hot object nothing happens.
    if (FLastSysMenuTick < 0 || now - FLastSysMenuTick > static_cast<int64_t>(FDoubleClickTime)) {
        if (TSkinManage* manager = Manager())
            manager->SetMenuKind(TSkinManage::mkSystemMenu);
        FLastSysMenuTick = now;
        RebuildSysMenuPopup();
        if (FSysMenuPopup)
            FSysMenuPopup->Popup(x, y);
    } else if (FHotObject) {
        // The timer is stopped before the window is asked to close.
        if (FTimer)
            FTimer->SetEnabled(false);
        PostMessage(FHandle, WM_CLOSE);
    }
}

void TWinSkinForm::RebuildSysMenuPopup()
{
    // Each rebuild replaces the previous popup, which the unique pointer destroys.
    FSysMenuPopup = std::make_unique<TPopupMenu>(nullptr);
    FSysMenuPopup->SetTag(kSysMenuTag);
    if (FSkinData)
        FSysMenuPopup->SetImages(FSkinData->MenuImages);
    // Its items are drawn in the skin's look by this window.
    FSysMenuPopup->SetOwnerDrawWindow(FHandle);
    TMenuItem* root = FSysMenuPopup->Items();
    TSkinManage* manager = Manager();
    // The version comes from the manager when there is one, otherwise from GetVersion.
    const uint32_t version = manager ? manager->WinVersion() : GetVersion();
    auto add = [&](const QString& caption, int tag, int image, bool enabled) {
        auto* item = new TMenuItem(FSysMenuPopup.get());
        item->SetCaption(caption);
        item->SetTag(tag);
        item->SetImageIndex(image);
        item->SetEnabled(enabled);
        root->Add(item);
        return item;
    };
    // In the fixed list the tags 0 to 3 pick the action; the separator has tag 100 and no click
    // handler.
    if (VersionIsNT(version) && VersionMajor(version) < 5) {
        auto fixed = [this](TComponent* sender) {
            switch (sender->Tag()) {
            case 0:
                RestoreWindow();
                break;
            case 1:
                ToggleMaximize();
                break;
            case 2:
                ToggleMinimize();
                break;
            case 3:
                if (FTimer)
                    FTimer->SetEnabled(false);
                PostMessage(FHandle, WM_CLOSE);
                break;
            default:
                break;
            }
        };
        add(QStringLiteral(" Restore "), 0, 0, true)->OnClick = fixed;
        if (FBorderIcons & biMaxBox)
            add(QStringLiteral(" Maximize "), 1, 1, true)->OnClick = fixed;
        if (FBorderIcons & biMinBox)
            add(QStringLiteral(" Minimize "), 2, 2, true)->OnClick = fixed;
        add(QStringLiteral("-"), 100, 100, true);
        TMenuItem* close = add(QStringLiteral(" Close "), 3, 3, true);
        // Close carries the Alt+F4 shortcut.
        close->SetShortCut(ShortCut(VK_F4, ssAlt));
        close->OnClick = fixed;
        return;
    }
    // Without FSystemMenu the popup stays empty.
    if (!FSystemMenu)
        return;
    const int n = GetMenuItemCount(FSystemMenu);
    for (int i = 0; i < n; ++i) {
        MENUITEMINFO info;
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_STRING;
        if (!GetMenuItemInfo(FSystemMenu, static_cast<unsigned>(i), true, info))
            continue;
        // Captions are cut to 80 characters and an empty one becomes a separator.
        const QString text = info.dwTypeData.left(80);
        // Grayed items start disabled, but the known commands recompute their state from placement
        // and border icons; SC_CLOSE keeps the system menu's state.
        const bool asItem = info.fState != MFS_GRAYED;
        int image = -1;
        bool enabled = asItem;
        switch (info.wID) {
        case SC_RESTORE:
            image = 0;
            enabled = Placement() != plNormal;
            break;
        case SC_MAXIMIZE:
            image = 1;
            enabled = Placement() != plMaximized && (FBorderIcons & biMaxBox);
            break;
        case SC_MINIMIZE:
            image = 2;
            enabled = Placement() != plMinimized && (FBorderIcons & biMinBox);
            break;
        case SC_CLOSE:
            image = 3;
            break;
        case SC_MOVE:
            enabled = Placement() != plMaximized;
            break;
        case SC_SIZE:
            enabled = Placement() != plMaximized && FSizeable;
            break;
        default:
            break;
        }
        TMenuItem* item = add(text.isEmpty() ? QStringLiteral("-") : text, static_cast<int>(info.wID), image, enabled);
        item->SetChecked((info.fState & MFS_CHECKED) != 0);
        // The tag holds the item's command ID, which is posted back as WM_SYSCOMMAND.
        item->OnClick = [this](TComponent* sender) {
            PostMessage(FHandle, WM_SYSCOMMAND, static_cast<WPARAM>(static_cast<unsigned>(sender->Tag())), 0);
        };
    }
}

bool TWinSkinForm::SysMenuHasClose() const
{
    TSkinManage* manager = Manager();
    const uint32_t version = manager ? manager->WinVersion() : GetVersion();
    // Below NT 5 Close is assumed present; otherwise SC_CLOSE is looked up by command ID rather
    // than by position.
    if (!VersionIsNT(version) || VersionMajor(version) < 5)
        return true;
    MENUITEMINFO info;
    info.fMask = MIIM_ID;
    return FSystemMenu && GetMenuItemInfo(FSystemMenu, SC_CLOSE, false, info);
}

void TWinSkinForm::RestoreWindow()
{
    PostMessage(FHandle, WM_SYSCOMMAND, SC_RESTORE, 0);
}

void TWinSkinForm::ToggleMaximize()
{
    if (Placement() == plMaximized) {
        RestoreWindow();
        return;
    }
    // The manager learns that an MDI child is being maximized before the command is posted.
    if (IsMDIChild())
        if (TSkinManage* manager = Manager())
            manager->SetMDIChildMaximized(true);
    PostMessage(FHandle, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    FHotObject = nullptr;
}

void TWinSkinForm::ToggleMinimize()
{
    if (Placement() == plMinimized) {
        RestoreWindow();
        return;
    }
    // Minimized once the window is (WM_SIZE), not before.
    SetSysMenuStyle(false);
    PostMessage(FHandle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void TWinSkinForm::MDIChildCommand(unsigned cmd)
{
    // Only an MDI parent with a client forwards commands; the command is sent to the active child,
    // and nothing happens when there is none.
    if (FWindowKind != wkMDIParent || !FMDIClient)
        return;
    HWND active = HwndOf(static_cast<uintptr_t>(SendMessage(FMDIClient, WM_MDIGETACTIVE, 0, 0)));
    if (active)
        SendMessage(active, WM_SYSCOMMAND, cmd, 0);
}
