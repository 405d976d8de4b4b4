/*
 * Builds a tree of menu items whose state is mirrored into Qt actions and submenus, which are
 * created only when first asked for. Each item takes the lowest free command identifier when
 * constructed and gives it back when destroyed. Setters store a field and call UpdateAction, which
 * pushes the state to any existing QAction or QMenu. Structural changes (Insert, Remove, a caption
 * turning into or out of "-") go through Changed(true), which refills the item's submenu and calls
 * the owning TMenu's StructureChanged. TMenu holds a root item, TMainMenu fills a form's menu bar,
 * and TPopupMenu builds a temporary QMenu on each Popup.
 */
#include "classlib/forms/menus.h"

#include "classlib/controls/image_list.h"
#include "classlib/forms/application.h"
#include "platform/menus_api.h"
#include "platform/window_proc.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <set>

// Empty unless assigned, so Popup runs a real menu loop by default.
std::function<void(TPopupMenu*, int, int)> TPopupMenu::PopupHook;

namespace {
// Command identifiers of living items: unique, the lowest free one first, below
// the platform's own identifiers (4096 and up).
std::set<unsigned>& UsedCommands()
{
    static std::set<unsigned> used;
    return used;
}

// Walks the sorted set from 1 and stops at the first gap. With {1, 2, 4} in use, id counts 1 and
// 2, then meets 4 and returns 3. With {1, 2, 3} it returns 4, and with an empty set it returns 1.
unsigned TakeCommand()
{
    std::set<unsigned>& used = UsedCommands();
    unsigned id = 1;
    for (unsigned u : used) {
        if (u != id)
            break;
        ++id;
    }
    used.insert(id);
    return id;
}
} // namespace

// The identifier is taken at construction, so every item has one, including a menu's root item.
TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), FCommand(TakeCommand()) {}

// Depth first, checking this item before its children in item order, so the first match in that
// order wins.
TMenuItem* TMenuItem::FindByCommand(unsigned command)
{
    if (FCommand == command)
        return this;
    for (TMenuItem* item : FItems)
        if (TMenuItem* found = item->FindByCommand(command))
            return found;
    return nullptr;
}

// The command is released first so a new item can reuse it. Clear then frees owned children and
// detaches the rest. Detaching from the parent afterwards makes the parent call Changed, unless
// the parent is itself being destroyed.
TMenuItem::~TMenuItem()
{
    UsedCommands().erase(FCommand);
    Destroying();
    Clear();
    if (FParentItem)
        FParentItem->Remove(this);
    delete FSubMenu;
    delete FAction;
}

void TMenuItem::SetCaption(const QString& caption)
{
    // True only when the item switches between a separator and an ordinary item, which FillMenu
    // shows differently. "File" to "-" is structural, while "File" to "Edit" only needs the
    // action's text updated.
    const bool lineChange = (caption == QLatin1String("-")) != IsLine();
    FCaption = caption;
    if (lineChange)
        Changed(true);
    else
        UpdateAction();
}

void TMenuItem::SetChecked(bool v)
{
    // Returning on an unchanged value keeps repeated calls from touching the radio group again.
    if (v == FChecked)
        return;
    FChecked = v;
    // Radio items of one group: checking one clears the others.
    if (v && FRadioItem && FParentItem)
        for (TMenuItem* i : FParentItem->FItems)
            if (i != this && i->FRadioItem && i->FGroupIndex == FGroupIndex && i->FChecked) {
                // The field is written directly rather than through SetChecked, so clearing a
                // sibling does not walk the group a second time.
                i->FChecked = false;
                i->UpdateAction();
            }
    UpdateAction();
}

void TMenuItem::SetEnabled(bool v)
{
    FEnabled = v;
    UpdateAction();
}

void TMenuItem::SetVisible(bool v)
{
    FVisible = v;
    UpdateAction();
}

void TMenuItem::SetShortCut(TShortCut sc)
{
    FShortCut = sc;
    UpdateAction();
}

void TMenuItem::SetImageIndex(int i)
{
    FImageIndex = i;
    UpdateAction();
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

// A null item is ignored. An item is first taken from its old parent, even when that parent is
// this item, so the clamp uses the reduced count. On three items, Insert(99, x) appends at 3 and
// Insert(-1, x) inserts at 0.
void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (!item)
        return;
    if (item->FParentItem)
        item->FParentItem->Remove(item);
    index = std::clamp(index, 0, Count());
    FItems.insert(FItems.begin() + index, item);
    item->FParentItem = this;
    Changed(true);
}

// An item that is not a child is ignored. Removing does not free the item.
void TMenuItem::Remove(TMenuItem* item)
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end())
        return;
    FItems.erase(it);
    item->FParentItem = nullptr;
    // No refresh while this item is being destroyed, since its menus are about to go.
    if (!IsDestroying())
        Changed(true);
}

// Out-of-range indexes are ignored, and like Remove this only detaches the item.
void TMenuItem::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    TMenuItem* item = FItems[static_cast<size_t>(index)];
    Remove(item);
}

void TMenuItem::Clear()
{
    // Items owned by this item are freed; others are only detached.
    while (!FItems.empty()) {
        TMenuItem* item = FItems.back();
        FItems.pop_back();
        // The back pointer is cleared before the delete, so the child's destructor does not call
        // Remove on this item. Clear never calls Changed.
        item->FParentItem = nullptr;
        if (item->Owner() == this)
            delete item;
    }
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Only the root item has FMenu set, so an item in a detached subtree gets null.
TMenu* TMenuItem::Menu() const
{
    const TMenuItem* i = this;
    while (i->FParentItem)
        i = i->FParentItem;
    return i->FMenu;
}

void TMenuItem::Click()
{
    // A disabled item ignores clicks entirely, including its AutoCheck toggle.
    if (!FEnabled)
        return;
    if (FAutoCheck)
        SetChecked(!FChecked);
    if (OnClick)
        OnClick(this);
}

void TMenuItem::Changed(bool structure)
{
    UpdateAction();
    if (structure) {
        if (FSubMenu)
            FillMenu(FSubMenu);
        if (TMenu* m = Menu())
            m->StructureChanged();
    }
}

// The action has no Qt parent; the item deletes it in its destructor. The action is also the
// context of both connections, so deleting it drops the lambdas that capture this.
QAction* TMenuItem::Action()
{
    if (!FAction) {
        FAction = new QAction(nullptr);
        FAction->setProperty("tvCommand", FCommand); // the platform's identifier of the item
        QObject::connect(FAction, &QAction::triggered, FAction, [this] {
            SafeCall([this] { Click(); });
        });
        QObject::connect(FAction, &QAction::hovered, FAction, [this] {
            if (Application)
                Application->SetHint(GetLongHint(FHint));
        });
        // Gives the new action the item's current caption, state and icon.
        UpdateAction();
    }
    return FAction;
}

// Created with no parent and deleted in the item's destructor; the connection is tied to the
// submenu's lifetime in the same way.
QMenu* TMenuItem::SubMenu()
{
    if (!FSubMenu) {
        FSubMenu = new QMenu();
        // Opening a submenu runs its item's click handler first (it may set
        // the state of the items below).
        QObject::connect(FSubMenu, &QMenu::aboutToShow, FSubMenu, [this] {
            SafeCall([this] {
                if (OnClick)
                    OnClick(this);
            });
        });
        FillMenu(FSubMenu);
    }
    return FSubMenu;
}

void TMenuItem::FillMenu(QMenu* menu)
{
    // Hidden items are skipped, "-" becomes a separator, an item with children becomes its own
    // submenu, and any other item adds its shared action.
    menu->clear();
    TImageList* images = Menu() ? Menu()->Images() : nullptr;
    Q_UNUSED(images);
    for (TMenuItem* item : FItems) {
        if (!item->FVisible)
            continue;
        if (item->IsLine()) {
            menu->addSeparator();
            continue;
        }
        // Whether an item shows as a submenu depends only on its having children, so adding the
        // first child changes how the parent looks.
        if (item->Count() > 0) {
            QMenu* sub = item->SubMenu();
            sub->setTitle(item->FCaption);
            sub->setEnabled(item->FEnabled);
            menu->addMenu(sub);
        } else {
            menu->addAction(item->Action());
        }
    }
}

void TMenuItem::UpdateAction()
{
    if (FAction) {
        QString text = FCaption;
        // The shortcut text follows a tab, which QMenu shows right-aligned, e.g. "Open" and a
        // Ctrl+O shortcut give "Open\tCtrl+O".
        if (FShortCut)
            text += QLatin1Char('\t') + ShortCutToText(FShortCut);
        FAction->setText(text);
        FAction->setEnabled(FEnabled);
        // An item shows a check mark slot if it is checked, a radio item or auto-checking.
        FAction->setCheckable(FChecked || FRadioItem || FAutoCheck);
        FAction->setChecked(FChecked);
        FAction->setVisible(FVisible);
        FAction->setSeparator(IsLine());
        TMenu* m = Menu();
        // An icon is set only when the menu has an image list and the index is within it; any
        // other case clears the icon.
        if (m && m->Images() && FImageIndex >= 0 && FImageIndex < m->Images()->Count())
            FAction->setIcon(QIcon(QPixmap::fromImage(m->Images()->Image(FImageIndex))));
        else
            FAction->setIcon(QIcon());
    }
    if (FSubMenu) {
        FSubMenu->setTitle(FCaption);
        FSubMenu->setEnabled(FEnabled);
        if (QAction* a = FSubMenu->menuAction())
            a->setVisible(FVisible);
    }
    // A window that draws its menu bar itself learns of its items' changes.
    if (FParentItem && !FParentItem->FParentItem)
        if (auto* main = dynamic_cast<TMainMenu*>(FParentItem->FMenu))
            main->MenuChanged();
}

TMenu::TMenu(TComponent* owner) : TComponent(owner)
{
    // The root item has no owner and points back to the menu, which is how Menu() finds it.
    FItems = std::make_unique<TMenuItem>(nullptr);
    FItems->FMenu = this;
}

TMenu::~TMenu()
{
    // Marking the menu as destroying first makes StructureChanged and MenuChanged ignore the
    // changes made while the root's children are freed.
    Destroying();
    FItems.reset();
}

TMenuItem* TMenu::FindItemByShortCut(TShortCut shortcut) const
{
    // Only visible leaf items match, but the search still descends under hidden or disabled
    // parents. Enabled state is not checked here.
    std::function<TMenuItem*(TMenuItem*)> find = [&](TMenuItem* parent) -> TMenuItem* {
        for (TMenuItem* i : parent->FItems) {
            if (i->FShortCut == shortcut && i->FVisible && i->Count() == 0)
                return i;
            if (TMenuItem* f = find(i))
                return f;
        }
        return nullptr;
    };
    return find(FItems.get());
}

bool TMenu::IsShortCut(TShortCut shortcut)
{
    // Zero is rejected because it is every item's default shortcut and would match the first leaf
    // without one.
    if (shortcut == 0)
        return false;
    TMenuItem* item = FindItemByShortCut(shortcut);
    if (!item)
        return false;
    // Parents first, outermost to innermost, as when the menus open.
    std::vector<TMenuItem*> chain;
    // Collects the parents up to, but not including, the root, inserting each at the front. For
    // File > Recent > Item, chain is [File, Recent].
    for (TMenuItem* p = item->FParentItem; p && p != FItems.get(); p = p->FParentItem)
        chain.insert(chain.begin(), p);
    for (TMenuItem* p : chain) {
        // A disabled parent stops the search, although handlers of the parents before it have
        // already run.
        if (!p->FEnabled)
            return false;
        if (p->OnClick)
            p->OnClick(p);
    }
    if (!item->FEnabled)
        return false;
    item->Click();
    return true;
}

void TMainMenu::FillMenuBar(QMenuBar* bar)
{
    // The flag keeps the MenuChanged calls from creating actions and submenus below from
    // rebuilding the bar while it is being filled.
    FFilling = true;
    bar->clear();
    for (int i = 0; i < FItems->Count(); ++i) {
        TMenuItem* item = FItems->Items(i);
        if (!item->Visible() || item->IsLine())
            continue;
        if (item->Count() > 0) {
            QMenu* sub = item->SubMenu();
            sub->setTitle(item->Caption());
            bar->addMenu(sub);
        } else {
            bar->addAction(item->Action());
        }
    }
    FFilling = false;
}

void TMainMenu::StructureChanged()
{
    // Nothing happens without a form, during a fill, or while either the menu or the form is being
    // destroyed.
    if (FForm && !FFilling && !IsDestroying() && !FForm->IsDestroying()) {
        FForm->RebuildMenuBar();
        MenuChanged();
    }
}

void TMainMenu::MenuChanged()
{
    // The window learns of it, as a window that draws the menu itself must.
    if (FForm && !FFilling && !IsDestroying() && !FForm->IsDestroying() && FForm->Window())
        SendMessage(FForm->Window(), CM_MENUCHANGED);
}

// An object freed by a command of its own menu reads null here.
void TPopupMenu::SetPopupComponent(TComponent* c) { FPopupComponent = c; }

void TPopupMenu::Popup(int x, int y)
{
    // Runs before the hook and before filling, so the handler can change items and have them
    // shown.
    if (OnPopup)
        OnPopup(this);
    if (PopupHook) {
        PopupHook(this, x, y);
        return;
    }
    // A fresh menu on the stack for each popup; exec blocks until it closes.
    QMenu menu;
    FItems->FillMenu(&menu);
    if (FOwnerDrawWindow) {
        SetMenuOwner(&menu, FOwnerDrawWindow);
        SetMenuOwnerDrawn(&menu, true);
    }
    menu.exec(QPoint(x, y));
    if (FOwnerDrawWindow)
        SetMenuOwnerDrawn(&menu, false); // the shared actions may show elsewhere
    // The shared actions stay with their items, not with this temporary menu.
    for (QAction* a : menu.actions())
        menu.removeAction(a);
}
