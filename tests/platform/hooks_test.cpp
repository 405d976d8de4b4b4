// The CBT hook over dialogs and popup menus, and the message filter of an open menu.
#include "platform/hooks.h"
#include "platform/menus_api.h"
#include "platform/window_info.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSizeGrip>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <map>

namespace {
// Records every CBT notification on the current thread, counted per code and window, and the class
// name of each window created. The hook lambda captures this, so the object must not move between
// Install and its destructor, which removes the hook.
struct TCbtLog {
    HHOOK Hook = 0;
    std::map<std::pair<int, HWND>, int> Count;
    std::vector<QString> CreatedClasses;
    void Install()
    {
        // The hook is installed for this thread only. Hook stays 0 when installation fails, which
        // the tests assert.
        Hook = SetWindowsHookEx(WH_CBT, [this](int code, WPARAM w, LPARAM l) -> LRESULT {
            ++Count[{code, HwndOf(w)}];
            if (code == HCBT_CREATEWND)
                CreatedClasses.push_back(reinterpret_cast<CBT_CREATEWND*>(l)->lpcs->lpszClass);
            // Passing the call on keeps any older hook in the chain working.
            return CallNextHookEx(Hook, code, w, l);
        }, nullptr, GetCurrentThreadId());
    }
    ~TCbtLog() { UnhookWindowsHookEx(Hook); }
    int Of(int code, HWND w) const
    {
        const auto it = Count.find({code, w});
        // A pair never seen counts 0 and adds no entry to the map.
        return it == Count.end() ? 0 : it->second;
    }
};
} // namespace

TEST(Hooks, CbtReportsADialogOnceForCreateActivateAndDestroy)
{
    TCbtLog log;
    log.Install();
    ASSERT_NE(log.Hook, 0);
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("T"), QStringLiteral("Text"));
    // The handle is kept so the window can still be checked after the widget is deleted.
    const HWND h = box;
    EXPECT_EQ(log.Of(HCBT_CREATEWND, h), 0); // not before it is polished
    box->show();
    EXPECT_EQ(log.Of(HCBT_CREATEWND, h), 1);
    box->activateWindow();
    // Activation is requested explicitly and then waited for, since showing alone may not activate
    // the box in the test environment.
    QApplication::setActiveWindow(box);
    ASSERT_TRUE(TestSupport::WaitActive(box));
    EXPECT_EQ(log.Of(HCBT_ACTIVATE, h), 1);
    // Hiding and showing again reuses the platform window: there is no second creation and no
    // destruction.
    box->hide();
    box->show();
    EXPECT_EQ(log.Of(HCBT_CREATEWND, h), 1);
    EXPECT_EQ(log.Of(HCBT_DESTROYWND, h), 0);
    // Deleting the widget destroys its window, which is reported exactly once.
    delete box;
    EXPECT_EQ(log.Of(HCBT_DESTROYWND, h), 1);
    // Only the top-level window is reported, not the buttons and labels inside.
    ASSERT_EQ(log.CreatedClasses.size(), 1u);
    EXPECT_EQ(log.CreatedClasses.front(), QStringLiteral("#32770"));
    EXPECT_FALSE(IsWindow(h));

    // A size grip inside a window is reported with its style.
    QWidget top;
    // The grip gets its window when its parent is shown, and it is counted as a window of its own.
    auto* grip = new QSizeGrip(&top);
    top.show();
    EXPECT_TRUE(IsWindow(grip));
    EXPECT_EQ(log.Of(HCBT_CREATEWND, grip), 1);
    EXPECT_EQ(log.CreatedClasses.back(), QStringLiteral("scrollbar"));
    // The grip is reported as a scrollbar-class window carrying the size-grip style bit.
    EXPECT_TRUE(GetWindowLong(grip, GWL_STYLE) & SBS_SIZEGRIP);
    delete grip;
    EXPECT_EQ(log.Of(HCBT_DESTROYWND, grip), 1);
}

TEST(Hooks, AWindowBeingShownIsReportedActiveBeforeItReachesTheScreen)
{
    QWidget window;
    window.resize(200, 100);
    QWidget tip(nullptr, Qt::ToolTip);
    tip.resize(50, 20);
    std::map<HWND, int> activations;
    bool onScreenAtActivation = true;
    HHOOK hook = 0;
    // This overload takes no module or thread. The hook is removed by hand at the end of the test.
    hook = SetWindowsHookEx(WH_CBT, [&](int code, WPARAM w, LPARAM l) -> LRESULT {
        if (code == HCBT_ACTIVATE) {
            ++activations[HwndOf(w)];
            // Exposure is sampled inside the hook. This shows that the activation is reported
            // while the window is not yet on screen.
            if (HwndOf(w) == &window)
                onScreenAtActivation = window.windowHandle() && window.windowHandle()->isExposed();
        }
        return CallNextHookEx(hook, code, w, l);
    });
    window.show();
    EXPECT_EQ(activations[&window], 1);
    EXPECT_FALSE(onScreenAtActivation);
    ASSERT_TRUE(TestSupport::WaitActive(&window));
    EXPECT_EQ(activations[&window], 1); // Qt's activation that follows is that one
    // Shown again, activated again; a tool tip takes no activation.
    window.hide();
    window.show();
    // A tool tip is shown without activation, so it must never appear in the map.
    tip.show();
    TestSupport::WaitExposed(&window);
    EXPECT_EQ(activations[&window], 2);
    EXPECT_EQ(activations[&tip], 0);
    // Activated again later (another window had it), it is reported again.
    QWidget other;
    other.resize(100, 100);
    other.show();
    ASSERT_TRUE(TestSupport::WaitActive(&other));
    // Activating the window again after other took focus is a new activation, the third for
    // window. other was activated only once.
    window.activateWindow();
    ASSERT_TRUE(TestSupport::WaitActive(&window));
    EXPECT_EQ(activations[&window], 3);
    EXPECT_EQ(activations[&other], 1);
    UnhookWindowsHookEx(hook);
}

TEST(Hooks, ChainCallsTheOlderHookOnlyWhenPassedOn)
{
    int older = 0;
    int newer = 0;
    bool passOn = true;
    // The handle is read inside the lambda only when an event arrives, which is after the
    // assignment has completed.
    HHOOK first = SetWindowsHookEx(WH_CBT, [&](int code, WPARAM w, LPARAM l) -> LRESULT {
        ++older;
        return CallNextHookEx(first, code, w, l);
    });
    HHOOK second = 0;
    // Hooks run newest first, so second decides whether first runs at all.
    second = SetWindowsHookEx(WH_CBT, [&](int code, WPARAM w, LPARAM l) -> LRESULT {
        ++newer;
        return passOn ? CallNextHookEx(second, code, w, l) : 0;
    });
    {
        // Each box in its own block is created, activated and destroyed before the block ends.
        // That is three CBT events per box.
        QMessageBox box;
        box.show();
    }
    EXPECT_EQ(newer, 3); // created, activated, destroyed
    EXPECT_EQ(older, 3);
    // Returning 0 without calling CallNextHookEx stops the chain, so only newer counts the second
    // box.
    passOn = false;
    {
        QMessageBox box;
        box.show();
    }
    EXPECT_EQ(newer, 6);
    EXPECT_EQ(older, 3);
    EXPECT_TRUE(UnhookWindowsHookEx(second));
    // A handle that is already removed cannot be removed a second time.
    EXPECT_FALSE(UnhookWindowsHookEx(second));
    {
        QMessageBox box;
        box.show();
    }
    // With second gone, first is the only hook left and counts the third box on its own.
    EXPECT_EQ(newer, 6);
    EXPECT_EQ(older, 6);
    EXPECT_TRUE(UnhookWindowsHookEx(first));
    // An unknown hook type yields a 0 handle.
    EXPECT_EQ(SetWindowsHookEx(12345, [](int, WPARAM, LPARAM) -> LRESULT { return 0; }), 0);
}

TEST(Hooks, PopupMenuIsCreatedPerShowAndItsInputReachesTheMessageFilter)
{
    TCbtLog log;
    log.Install();
    QMenu menu;
    menu.addAction(QStringLiteral("First"));
    QAction* second = menu.addAction(QStringLiteral("Second"));
    std::vector<MSG> seen;
    bool swallowKeys = false;
    HHOOK filter = 0;
    // MSGF_MENU calls come from the loop of the open menu. Returning 1 for a key press drops the
    // key before the menu sees it.
    filter = SetWindowsHookEx(WH_MSGFILTER, [&](int code, WPARAM w, LPARAM l) -> LRESULT {
        if (code == MSGF_MENU) {
            const MSG& msg = *reinterpret_cast<const MSG*>(l);
            seen.push_back(msg);
            if (swallowKeys && msg.message == WM_KEYDOWN)
                return 1;
        }
        return CallNextHookEx(filter, code, w, l);
    });
    ASSERT_NE(filter, 0);

    QPoint itemCentre;
    QAction* hovered = nullptr;
    QAction* afterKey = nullptr;
    // The callback runs while the popup is open inside exec below. The close is queued with a zero
    // timer so it happens after the callback returns.
    TestSupport::WhenPopupOpen(&menu, [&] {
        itemCentre = menu.actionGeometry(second).center();
        TestSupport::MouseMove(&menu, itemCentre);
        hovered = menu.activeAction();
        // Swallowing starts only after the hover, so the mouse move itself reaches the menu.
        swallowKeys = true;
        QTest::keyClick(&menu, Qt::Key_Down);
        afterKey = menu.activeAction();
        QTimer::singleShot(0, &menu, [&] { menu.close(); });
    });
    menu.exec(QPoint(300, 300));

    // The popup gets its own platform window, created and destroyed once for this exec.
    EXPECT_EQ(log.Of(HCBT_CREATEWND, &menu), 1);
    EXPECT_EQ(log.Of(HCBT_DESTROYWND, &menu), 1);
    auto mouse = std::find_if(seen.begin(), seen.end(), [](const MSG& m) { return m.message == WM_MOUSEMOVE; });
    ASSERT_NE(mouse, seen.end());
    EXPECT_EQ(mouse->hwnd, &menu);
    const QPoint screen = menu.mapToGlobal(itemCentre);
    // Both the packed lParam and the pt fields carry screen coordinates, not menu-local ones. The
    // lParam holds them as signed 16-bit halves.
    EXPECT_EQ(QPoint(LoWordSigned(mouse->lParam), HiWordSigned(mouse->lParam)), screen);
    EXPECT_EQ(QPoint(mouse->ptX, mouse->ptY), screen);
    // Hovering the item selects it; closing the last menu reports 0xFFFF.
    auto select = std::find_if(seen.begin(), seen.end(), [](const MSG& m) { return m.message == WM_MENUSELECT && m.lParam; });
    // A nonzero lParam marks a selection in a live menu. The low word of wParam is the item's
    // command and the high word holds its flags.
    ASSERT_NE(select, seen.end());
    EXPECT_EQ(LoWord(select->wParam), MenuItemCommand(second));
    EXPECT_TRUE(HiWord(select->wParam) & MF_HILITE);
    // The last message as the menu closes is WM_MENUSELECT with flags 0xFFFF and a null menu.
    const MSG& last = seen.back();
    EXPECT_EQ(last.message, unsigned(WM_MENUSELECT));
    EXPECT_EQ(HiWord(last.wParam), 0xFFFFu);
    EXPECT_EQ(last.lParam, 0);
    // The swallowed key did not move the selection off the hovered item.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const MSG& m) { return m.message == WM_KEYDOWN && m.wParam == VK_DOWN; }));
    EXPECT_EQ(hovered, second);
    EXPECT_EQ(afterKey, second);

    // A second popup is a new platform window again.
    swallowKeys = false;
    QAction* active = nullptr;
    // This time keys are not swallowed, so Down moves the selection.
    TestSupport::WhenPopupOpen(&menu, [&] {
        QTest::keyClick(&menu, Qt::Key_Down);
        active = menu.activeAction();
        menu.close();
    });
    menu.exec(QPoint(300, 300));
    EXPECT_NE(active, nullptr); // not swallowed: the key moved the selection
    // Each exec creates and destroys a fresh window, which brings both counts to 2.
    EXPECT_EQ(log.Of(HCBT_CREATEWND, &menu), 2);
    EXPECT_EQ(log.Of(HCBT_DESTROYWND, &menu), 2);
    EXPECT_TRUE(UnhookWindowsHookEx(filter));
}

TEST(Hooks, AHookMayUnhookItselfWhileItRuns)
{
    int calls = 0;
    HHOOK self = 0;
    // The hook passes the call on before removing itself, so the older hooks still see this event.
    self = SetWindowsHookEx(WH_CBT, [&](int code, WPARAM w, LPARAM l) -> LRESULT {
        ++calls;
        const LRESULT r = CallNextHookEx(self, code, w, l);
        EXPECT_TRUE(UnhookWindowsHookEx(self));
        return r;
    });
    ASSERT_NE(self, 0);
    {
        QMessageBox box;
        // Showing this box raises its creation, the one event that reaches the hook.
        box.show();
        QCoreApplication::processEvents();
    }
    {
        QMessageBox box;
        box.show();
    }
    // Only the first CBT event of the first box reaches the hook. Its activation and destruction,
    // and every event of the second box, find the hook already removed.
    EXPECT_EQ(calls, 1);
}
