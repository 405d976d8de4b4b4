/*
 * Keeps one program-wide skin manager and carries out its work. A thread-local CBT hook reports
 * window creation, activation and destruction. HookEvent routes these to SkinForm, which attaches
 * a skinned form to a window, to SkinPopupMenu, which attaches a skinned popup to a menu window,
 * and to UnskinWindow. Skin data components register through AddSkinData, and ChooseSkinData picks
 * the newest matching one for each window. Skin, unskin and reskin requests pass through
 * ScheduleAction into a timer, and TimerTick carries out the last request for FPendingSkinData.
 * Forms are watched through references that read null once freed, while popups are owned outright
 * in FPopupMenus.
 */
#include "skin/form/skin_manager.h"

#include "classlib/controls/control.h"
#include "classlib/forms/application.h"
#include "classlib/forms/form.h"
#include "platform/window_info.h"
#include "platform/window_proc.h"
#include "skin/form/popup_menu.h"
#include "skin/form/skin_form.h"
#include "skin/form/skin_messages.h"
#include "skin/skin_data.h"

#include <QCoreApplication>
#include <QWindow>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace {
// A function-local static exists on first use, whatever order static objects are built in;
// CreateSkinManager fills it and FreeSkinManager empties it.
std::unique_ptr<TSkinManage>& Instance()
{
    static std::unique_ptr<TSkinManage> instance;
    return instance;
}

// True only when the window handles msg by returning 1; with WM_SKINQUERY it tells SkinForm and
// SkinPopupMenu to leave a window skinned by another object alone.
bool Answers(HWND window, unsigned msg) { return SendMessage(window, msg, 0, 0) == 1; }

// Shown, but its native window not on the screen yet.
bool BeingShown(HWND window)
{
    const QWindow* handle = window->windowHandle();
    // A widget without a native window handle counts as not exposed, so a visible one without a
    // handle is also being shown.
    return window->isVisible() && !(handle && handle->isExposed());
}
} // namespace

TSkinManage* SkinManager() { return Instance().get(); }

TSkinManage* CreateSkinManager()
{
    // Makes at most one manager; later calls return the same one until FreeSkinManager resets it,
    // after which the next call makes a new one.
    if (!Instance()) {
        Instance() = std::make_unique<TSkinManage>();
        // Freed with the application, before Qt's own objects go.
        static const bool registered = [] {
            // The static initialiser registers the routine once per run even if the manager is
            // freed and created again; resetting an empty pointer does nothing.
            qAddPostRoutine(FreeSkinManager);
            return true;
        }();
        (void)registered;
    }
    return Instance().get();
}

// Destroying the manager unhooks and unskins everything in its destructor; SkinManager returns
// null afterwards.
void FreeSkinManager() { Instance().reset(); }

TWinControl* FindControlByHandle(HWND window)
{
    if (!window)
        return nullptr;
    // The control object is kept as a void pointer under the tvControl property; a missing
    // property gives an invalid variant and so null.
    const QVariant v = window->property("tvControl");
    return v.isValid() ? static_cast<TWinControl*>(v.value<void*>()) : nullptr;
}

TSkinManage::TSkinManage()
{
    // Only a default: ScheduleAction sets each request's interval, and TimerTick stops the timer
    // on its first tick, so it never repeats.
    FTimer.setInterval(100);
    FTimer.setSingleShot(false);
    // A request takes effect its interval later, not up to a twentieth earlier.
    FTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTimer, &QTimer::timeout, this, [this] { TimerTick(); });
}

TSkinManage::~TSkinManage()
{
    // Stopped first so that no pending tick runs while the lists are torn down.
    FTimer.stop();
    for (HHOOK h : FMsgFilterHooks)
        UnhookWindowsHookEx(h);
    FMsgFilterHooks.clear();
    // Every window gets its own look back before the objects go.
    for (std::vector<TWinSkinForm*> left = Forms(); !left.empty(); left = Forms())
        UnskinAndFree(left.front());
    // The predicate matches every popup, so all of them are freed after the forms are unskinned.
    FreePopups([](const TWinSkinPopMenu&) { return true; });
    // The CBT hook goes last, once nothing it reports on is left.
    if (FHook)
        UnhookWindowsHookEx(FHook);
    FHook = 0;
}

void TSkinManage::InstallHook()
{
    // The version is read again on every call, even when the hook already exists.
    FWinVersion = GetVersion();
    if (FHook)
        return;
    // The hook is limited to the current thread's windows. The procedure runs HookEvent through
    // SafeCall and passes every code on, so other hooks still see each event.
    FHook = SetWindowsHookEx(
        WH_CBT,
        [this](int code, WPARAM w, LPARAM l) -> LRESULT {
            SafeCall([&] { HookEvent(code, w, l); });
            return CallNextHookEx(FHook, code, w, l);
        },
        nullptr, GetCurrentThreadId());
    // A manager still alive at exit goes before the hook list it is in.
    static const bool registered = [] {
        std::atexit(FreeSkinManager);
        return true;
    }();
    (void)registered;
}

void TSkinManage::HookEvent(int code, WPARAM wParam, LPARAM lParam)
{
    // HwndOf turns the hook's wParam into the window; events without one are ignored.
    HWND window = HwndOf(wParam);
    if (!window)
        return;
    switch (code) {
    case HCBT_CREATEWND: {
        const auto* cbt = reinterpret_cast<const CBT_CREATEWND*>(lParam);
        const CREATESTRUCT* cs = cbt ? cbt->lpcs : nullptr;
        // Class and styles come from the creation parameters when the hook passes them, otherwise
        // from the window itself.
        const QString cls = cs ? cs->lpszClass : GetClassName(window);
        const uint32_t style = cs ? cs->style : static_cast<uint32_t>(GetWindowLong(window, GWL_STYLE));
        const uint32_t exStyle = cs ? cs->dwExStyle : static_cast<uint32_t>(GetWindowLong(window, GWL_EXSTYLE));
        // A size-grip scroll bar is reported to the skinned form of its parent, if that parent has
        // one.
        if (cls.compare(QLatin1String("ScrollBar"), Qt::CaseInsensitive) == 0 && (style & SBS_SIZEGRIP)) {
            if (TWinSkinForm* f = FindForm(GetParent(window)))
                f->SizeGripCreated(window);
        }
        // A top-level window of class #32768 gets a skinned popup, and a window with the MDI-child
        // extended style is skinned as it is created.
        if (!(style & WS_CHILD) && cls == QLatin1String("#32768"))
            SkinPopupMenu(window);
        if (exStyle & WS_EX_MDICHILD)
            SkinForm(window);
        break;
    }
    case HCBT_DESTROYWND:
        // Only popup objects are released here; skinned forms are not touched.
        UnskinWindow(window);
        break;
    case HCBT_ACTIVATE:
        // The first activation moves the state from 0 to 1, so later skin-all and unskin-all
        // requests start the timer instead of only switching FRunning.
        if (FSkinOnState == 0)
            FSkinOnState = 1;
        SkinForm(window);
        break;
    default:
        break;
    }
}

void TSkinManage::AddSkinData(TSkinData* data)
{
    // Null and duplicates are ignored. The first main-form data added becomes current, and later
    // ones do not replace it.
    if (!data || std::find(FSkinDataList.begin(), FSkinDataList.end(), data) != FSkinDataList.end())
        return;
    FSkinDataList.push_back(data);
    if (!FCurrentSkinData && data->SkinFormtype() == sfMainform)
        FCurrentSkinData = data;
}

void TSkinManage::RemoveSkinData(TSkinData* data)
{
    // Removes every occurrence, and clears the pending data so TimerTick does not act on data that
    // has been removed.
    FSkinDataList.erase(std::remove(FSkinDataList.begin(), FSkinDataList.end(), data), FSkinDataList.end());
    if (FPendingSkinData == data)
        FPendingSkinData = nullptr;
    // The current data passes to the first main-form data left in list order, or becomes null.
    if (FCurrentSkinData == data) {
        FCurrentSkinData = nullptr;
        for (TSkinData* d : FSkinDataList) {
            if (d->SkinFormtype() == sfMainform) {
                FCurrentSkinData = d;
                break;
            }
        }
    }
    // With no switched-on skin left, the manager is back where it started:
    // new windows are not skinned, and the next skin switched on skins each
    // window as it is activated.
    if (std::none_of(FSkinDataList.begin(), FSkinDataList.end(), [](TSkinData* d) { return d->Active(); })) {
        FRunning = false;
        FSkinOnState = 0;
    }
    // Nothing may keep drawing with a skin that is gone.
    std::vector<TComponentRef<TWinSkinForm>> users;
    for (TWinSkinForm* f : Forms())
        if (f->SkinData() == data)
            users.emplace_back(f);
    // References are collected first because unskinning one form can free others; an entry that
    // reads null by then is skipped.
    for (TWinSkinForm* f : users)
        if (f)
            UnskinAndFree(f);
    // Popups drawn with the removed data are freed as well.
    FreePopups([data](const TWinSkinPopMenu& p) { return p.SkinData() == data; });
}

TSkinData* TSkinManage::ChooseSkinData(HWND window, const QString& className) const
{
    // Searches from the back, so among equal candidates the data added last wins.
    auto last = [this](auto pred) -> TSkinData* {
        for (auto it = FSkinDataList.rbegin(); it != FSkinDataList.rend(); ++it)
            if (pred(*it))
                return *it;
        return nullptr;
    };
    // First choice is only-this-form data whose owner form's window is this window.
    if (TSkinData* d = last([window](TSkinData* s) {
            if (s->SkinFormtype() != sfOnlyThisForm)
                return false;
            auto* owner = dynamic_cast<TCustomForm*>(s->Owner());
            return owner && window && owner->Window() == window;
        }))
        return d;
    const QString lower = className.toLower();
    // Next, message forms and #32770 dialogs take the last dialog data. For the list [main A,
    // dialog B, main C], class TMessageForm gives B and class TForm1 gives C.
    if (lower == QLatin1String("tmessageform") || lower == QLatin1String("#32770"))
        if (TSkinData* d = last([](TSkinData* s) { return s->SkinFormtype() == sfDialog; }))
            return d;
    if (TSkinData* d = last([](TSkinData* s) { return s->SkinFormtype() == sfMainform; }))
        return d;
    // With no main-form data, the first registered data of any type is used; a list holding only
    // dialog data skins an ordinary form with its first entry.
    return FSkinDataList.empty() ? nullptr : FSkinDataList.front();
}

void TSkinManage::ScheduleAction(int action, int milliseconds)
{
    // Action and interval are overwritten, and start() restarts a running timer, so the tick comes
    // the given milliseconds after the last call.
    FPendingAction = action;
    FTimer.setInterval(milliseconds);
    if (FSkinOnState == 0) {
        // Nothing is skinned yet: the hook skins each window as it is activated.
        if (action == saSkinAll)
            FRunning = true;
        else if (action == saUnskinAll)
            FRunning = false;
        // The action stays in FPendingAction, but no tick is started for it.
        return;
    }
    FTimer.start();
}

void TSkinManage::RefreshSkinForms()
{
    // Windows are kept as guarded pointers and each form is looked up again before it reskins,
    // since reskinning one form may free another; released forms are left out.
    std::vector<QPointer<QWidget>> windows;
    for (TWinSkinForm* f : Forms())
        if (f->SkinData() == FPendingSkinData && !f->Released())
            windows.emplace_back(f->Handle());
    for (const QPointer<QWidget>& w : windows)
        if (TWinSkinForm* f = FindForm(w))
            f->Reskin();
}

bool TSkinManage::PassesVisibleTopLevel(HWND window) const
{
    // Only visible windows without WS_CHILD pass.
    if (!window || !IsWindowVisible(window))
        return false;
    return (GetWindowLong(window, GWL_STYLE) & WS_CHILD) == 0;
}

void TSkinManage::TimerTick()
{
    // Stopped first because the timer repeats, and each request must run once.
    FTimer.stop();
    TSkinData* data = FPendingSkinData;
    // Without pending data the request is dropped, while FPendingAction keeps its value.
    if (!data)
        return;
    const int action = FPendingAction;
    // Data of any other type acts on every form; only-this-form data acts on its owner form alone.
    if (data->SkinFormtype() != sfOnlyThisForm) {
        switch (action) {
        case saSkinAll: {
            FRunning = true;
            FFormAttached = false;
            // FChildFlag lets SkinForm take child windows during this pass, and it is cleared
            // again at the end.
            FChildFlag = true;
            Purge();
            if (Screen) {
                // Forms are walked from the last index down, and the count is checked on each turn
                // because skinning may shrink Screen's list.
                for (int i = Screen->FormCount() - 1; i >= 0; --i) {
                    if (i >= Screen->FormCount())
                        continue;
                    HWND w = Screen->Forms(i)->Window();
                    if (PassesVisibleTopLevel(w))
                        SkinForm(w);
                }
            }
            FChildFlag = false;
            break;
        }
        case saUnskinAll:
            FRunning = false;
            Purge();
            // Forms() is read again after each unskin until no form is left, because freeing one
            // form can change the list.
            for (std::vector<TWinSkinForm*> left = Forms(); !left.empty(); left = Forms())
                UnskinAndFree(left.front());
            break;
        case saReskin: {
            Purge();
            std::vector<QPointer<QWidget>> windows;
            for (TWinSkinForm* f : Forms())
                if (f->SkinData() == data)
                    windows.emplace_back(f->Handle());
            // All forms refresh first and then all repaint, each looked up again by its window so
            // that a form freed in between is skipped.
            for (const QPointer<QWidget>& w : windows)
                if (TWinSkinForm* f = FindForm(w))
                    f->RefreshSkin();
            for (const QPointer<QWidget>& w : windows)
                if (TWinSkinForm* f = FindForm(w))
                    f->Repaint();
            break;
        }
        default:
            break;
        }
    } else {
        auto* owner = dynamic_cast<TCustomForm*>(data->Owner());
        switch (action) {
        case saSkinAll:
            FRunning = true;
            FChildFlag = true;
            if (Screen && owner) {
                // Only the owner form is looked for; it is skinned when its window is visible and
                // top-level, and the loop stops once the owner is found.
                for (int i = Screen->FormCount() - 1; i >= 0; --i) {
                    if (Screen->Forms(i) != owner)
                        continue;
                    if (PassesVisibleTopLevel(owner->Window()))
                        SkinForm(owner->Window());
                    break;
                }
            }
            FChildFlag = false;
            break;
        case saUnskinAll: {
            FRunning = false;
            Purge();
            const std::vector<TWinSkinForm*> forms = Forms();
            // Walking from the newest form back, only the first form that uses the data is
            // unskinned.
            for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
                if ((*it)->SkinData() == data) {
                    UnskinAndFree(*it);
                    break;
                }
            }
            break;
        }
        case saReskin:
            Purge();
            // Only the first form in list order that uses the data is refreshed and repainted.
            for (TWinSkinForm* f : Forms()) {
                if (f->SkinData() == data) {
                    f->RefreshSkin();
                    f->Repaint();
                    break;
                }
            }
            break;
        default:
            break;
        }
    }
    // Listeners hear of the change after the action. The pending data is cleared only if no new
    // data was set in the meantime, for example from DoSkinChanged.
    data->DoSkinChanged();
    if (FPendingSkinData == data)
        FPendingSkinData = nullptr;
}

bool TSkinManage::SkinForm(HWND window)
{
    // 1. Skinning of new windows is off.
    if (!FRunning || !window)
        return false;
    // 2. Forget forms whose windows went.
    Purge();
    // 3. Skinned already by some object.
    if (Answers(window, WM_SKINQUERY))
        return false;
    // 4. Skinned already by us.
    if (FindForm(window))
        return false;
    // 5. The window's control object.
    TWinControl* control = nullptr;
    TCustomForm* form = nullptr;
    // A form in Screen's list wins; otherwise the control comes from the window's property and
    // counts as a form only if it is one.
    if (Screen) {
        for (int i = 0; i < Screen->FormCount(); ++i) {
            if (Screen->Forms(i)->Window() == window) {
                form = Screen->Forms(i);
                control = form;
                break;
            }
        }
    }
    if (!control)
        control = FindControlByHandle(window);
    if (!form)
        form = dynamic_cast<TCustomForm*>(control);
    const uint32_t style = static_cast<uint32_t>(GetWindowLong(window, GWL_STYLE));
    const uint32_t exStyle = static_cast<uint32_t>(GetWindowLong(window, GWL_EXSTYLE));
    const bool mdiChild = (exStyle & WS_EX_MDICHILD) != 0;
    const QString cls = GetClassName(window);
    // 6. A child of anything but an MDI client, outside a skin-all pass.
    if (!FChildFlag && (style & WS_CHILD) && !mdiChild &&
        GetClassName(GetParent(window)).toLower() != QLatin1String("mdiclient"))
        return false;
    // 7. A window of another module without a control object, unless a system dialog.
    if (!control && GetWindowLong(window, GWL_HINSTANCE) != HInstance() && cls != QLatin1String("#32770"))
        return false;
    // 8. No area.
    TRect r;
    // Area is computed in 64 bits so a large rectangle cannot overflow; MDI children skip this
    // test. A 0×300 window gives 0 and is refused.
    if (!mdiChild && (!GetWindowRect(window, r) || r.Width() * static_cast<int64_t>(r.Height()) <= 0))
        return false;
    // 9. The fixed tag that keeps a window unskinned.
    if (control && control->Tag() == 99)
        return false;
    // 10, 11. Classes that are never skinned.
    if (cls.contains(QLatin1String("TcxPopupEditPopupWindow")))
        return false;
    if (cls == QLatin1String("TApplication"))
        return false;
    // 12. The form-skin question.
    if (TSkinData* current = FCurrentSkinData) {
        // doSkin starts true and the data's DoFormSkin may change it either way; without current
        // data the whole step is skipped.
        bool doSkin = true;
        if (!current->Options().Contains(xoPreview) && cls.toLower().contains(QLatin1String("preview")))
            doSkin = false;
        if (cls == QLatin1String("#32770") && (style & 0x200))
            doSkin = false;
        current->DoFormSkin(window, cls, doSkin);
        if (!doSkin)
            return false;
    }
    // 13. A skin to draw with.
    TSkinData* data = ChooseSkinData(window, cls);
    // Only data whose skin has been read is used.
    if (!data || !data->SkinRead())
        return false;

    // A control object owns the new form, so the form goes with its control; a bare window's form
    // is owned by FBareWindowForms.
    auto* skinForm = new TWinSkinForm(control ? static_cast<TComponent*>(control) : &FBareWindowForms);
    skinForm->SetWindow(window, cls);
    // Listed before init, so FindForm already returns the form while it initialises.
    FForms.emplace_back(skinForm);
    if (form)
        skinForm->InitFromForm(data, form);
    else
        skinForm->InitWindow(data);
    // A window that is being shown (activated before it reaches the screen)
    // starts at once: it must be mapped without the window manager's frame
    // and paint in the skin the first time. Any other starts after the
    // current message.
    if (BeingShown(window))
        SendMessage(window, WM_SKINSTART, 0, 1000);
    else
        PostMessage(window, WM_SKINSTART, 0, 1000);
    return true;
}

void TSkinManage::SkinPopupMenu(HWND window)
{
    if (!FRunning || !window)
        return;
    // Menus destroyed without a destroy report leave detached objects behind.
    FreePopups([](const TWinSkinPopMenu& p) { return !p.Window() || !p.Attached(); });
    // A window skinned by another object, or one that already has a popup object, is left alone.
    if (Answers(window, WM_SKINQUERY) || FindPopup(window))
        return;
    TSkinData* data = ChooseSkinData(window, GetClassName(window));
    if (!data || !data->SkinRead())
        return;
    const TSkinControlTypes kinds = data->SkinControls();
    // FMenuKind, set before the menu opens, decides which control kind the data must enable. A
    // main-menu drop-down passes with either main-menu or menu-item, and any other value skips the
    // test.
    switch (FMenuKind) {
    case mkPopup:
        if (!kinds.Contains(xcPopupMenu))
            return;
        break;
    case mkMainMenu:
        if (!kinds.Contains(xcMainMenu) && !kinds.Contains(xcMenuItem))
            return;
        break;
    case mkSystemMenu:
        if (!kinds.Contains(xcSystemMenu))
            return;
        break;
    default:
        break;
    }
    // The manager owns the popup, and FreePopups is the only place that frees it.
    auto& popup = FPopupMenus.emplace_back(std::make_unique<TWinSkinPopMenu>());
    popup->Attach(window, data, nullptr);
    // The mark set by a main-menu drop-down passes to the new popup.
    if (FMenuMark)
        popup->SetMark(true);
}

template <class Pred>
void TSkinManage::FreePopups(Pred match)
{
    // Off the list first: detaching sends messages that may reach it.
    std::vector<std::unique_ptr<TWinSkinPopMenu>> going;
    // Moved-from entries are left null and the erase removes them; the taken objects are destroyed
    // when going leaves scope, after the list no longer holds them.
    for (auto& p : FPopupMenus)
        if (match(*p))
            going.push_back(std::move(p));
    FPopupMenus.erase(std::remove(FPopupMenus.begin(), FPopupMenus.end(), nullptr), FPopupMenus.end());
}

bool TSkinManage::UnskinWindow(HWND window)
{
    // A window without a popup object returns false, including any window that has only a skinned
    // form.
    if (!FindPopup(window))
        return false;
    FreePopups([window](const TWinSkinPopMenu& p) { return p.Window() == window; });
    // Once the last popup is gone, the menu kind and mark return to their defaults for the next
    // menu.
    if (FPopupMenus.empty()) {
        FMenuKind = mkPopup;
        FMenuMark = false;
    }
    return true;
}

void TSkinManage::RemoveForm(HWND window)
{
    if (TWinSkinForm* f = FindForm(window))
        RemoveForm(f);
}

void TSkinManage::RemoveForm(TWinSkinForm* form)
{
    // Entries of forms already gone (null) go with it.
    FForms.erase(std::remove_if(FForms.begin(), FForms.end(),
                                [form](const TComponentRef<TWinSkinForm>& f) { return !f || f == form; }),
                 FForms.end());
    // MDI state is cleared when the MDI form is this one or has already been freed.
    if (!FMDIForm || FMDIForm == form) {
        FMDIForm.Reset();
        FMDIClient = nullptr;
    }
}

void TSkinManage::Purge()
{
    // Released forms are collected as references first and then freed, skipping any that freeing
    // another has already taken.
    std::vector<TComponentRef<TWinSkinForm>> released;
    for (TWinSkinForm* f : Forms())
        if (f->Released())
            released.emplace_back(f);
    for (TWinSkinForm* f : released)
        if (f)
            FreeForm(f);
    // Entries whose forms their owners freed.
    FForms.erase(std::remove(FForms.begin(), FForms.end(), nullptr), FForms.end());
}

void TSkinManage::FreeForm(TWinSkinForm* form)
{
    // Taken off our list before the delete, so nothing reaches a freed form through it.
    RemoveForm(form);
    // Its owner (a class-library form, or ours for a bare window) lets it go.
    delete form;
}

void TSkinManage::UnskinAndFree(TWinSkinForm* form)
{
    RemoveForm(form);
    // The window is kept as a guarded pointer, so the redraw is skipped if the window went with
    // the form.
    QPointer<QWidget> w = form->Handle();
    form->Unskin();
    FreeForm(form);
    // Invalidating the frame and all children lets the window paint its own look again.
    if (w)
        RedrawWindow(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

std::vector<TWinSkinForm*> TSkinManage::Forms() const
{
    std::vector<TWinSkinForm*> forms;
    forms.reserve(FForms.size());
    // Freed forms read null and are skipped; callers get a copy they can walk while the manager's
    // list changes.
    for (TWinSkinForm* f : FForms)
        if (f)
            forms.push_back(f);
    return forms;
}

std::vector<TWinSkinPopMenu*> TSkinManage::PopupMenus() const
{
    std::vector<TWinSkinPopMenu*> popups;
    popups.reserve(FPopupMenus.size());
    for (const auto& p : FPopupMenus)
        popups.push_back(p.get());
    return popups;
}

TWinSkinForm* TSkinManage::FindForm(HWND window) const
{
    if (!window)
        return nullptr;
    for (TWinSkinForm* f : FForms)
        if (f && f->Handle() == window)
            return f;
    return nullptr;
}

TWinSkinPopMenu* TSkinManage::FindPopup(HWND window) const
{
    for (const auto& p : FPopupMenus)
        if (p->Window() == window)
            return p.get();
    return nullptr;
}

void TSkinManage::MarkPopupMenus()
{
    for (const auto& p : FPopupMenus)
        p->SetMark(true);
}

void TSkinManage::AssignPopupMenuHandle(HMENU menu)
{
    // Searched newest first; if every popup already has a menu, nothing changes.
    for (auto it = FPopupMenus.rbegin(); it != FPopupMenus.rend(); ++it) {
        if (!(*it)->MenuHandle()) {
            (*it)->SetMenuHandle(menu);
            return;
        }
    }
}

const QImage* TSkinManage::FindPopupBitmap(HMENU menu) const
{
    // A null menu gives null even when some popup has no menu handle yet.
    if (!menu)
        return nullptr;
    for (const auto& p : FPopupMenus)
        if (p->MenuHandle() == menu)
            return &p->CacheBitmap();
    return nullptr;
}

void TSkinManage::SetMDIMaximized(bool flag)
{
    // Only a change does work. When the current data has the MDI-child-border option, the flag is
    // stored but frames are left as they are.
    if (flag == FMDIMaximized)
        return;
    FMDIMaximized = flag;
    if (FCurrentSkinData && FCurrentSkinData->Options().Contains(xoMDIChildBorder))
        return;
    for (TWinSkinForm* f : Forms()) {
        if (f->WindowKind() != TWinSkinForm::wkMDIChild)
            continue;
        // Maximised children show the native caption; restored ones their skinned frame.
        f->SetCaptionStyle(flag);
        f->FrameChanged();
    }
}

void TSkinManage::SetMDIClient(HWND client, TWinSkinForm* form)
{
    // FMDIForm is a watching reference: it reads null once the form is freed, which RemoveForm
    // treats as gone.
    FMDIClient = client;
    FMDIForm = form;
}

void TSkinManage::AddMsgFilterHook(HHOOK hook)
{
    // Null hooks are not stored.
    if (hook)
        FMsgFilterHooks.push_back(hook);
}

void TSkinManage::RemoveMsgFilterHook(HHOOK hook)
{
    // Removes every copy of the hook from the list; the hook itself stays hooked.
    FMsgFilterHooks.erase(std::remove(FMsgFilterHooks.begin(), FMsgFilterHooks.end(), hook), FMsgFilterHooks.end());
}
