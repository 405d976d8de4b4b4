// Class names, styles, rectangles, placement and SetWindowPos of bare Qt windows.
#include "platform/non_client.h"
#include "platform/window_info.h"
#include "platform/window_proc.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include "test_support.h"

namespace {
// Style bits as an unsigned 32-bit value, so masks such as WS_POPUP or BS_TYPEMASK are tested and
// compared as plain bit patterns.
uint32_t Style(HWND w) { return static_cast<uint32_t>(GetWindowLong(w, GWL_STYLE)); }
uint32_t ExStyle(HWND w) { return static_cast<uint32_t>(GetWindowLong(w, GWL_EXSTYLE)); }
} // namespace

// GetClassName maps each Qt widget kind to a fixed class string, and the style, parent and
// instance reads follow the widget tree and the widget's current state.
TEST(WindowInfo, ClassNamesOfQtWindowsAreThePlatformClasses)
{
    QFileDialog files(nullptr, QStringLiteral("Open"));
    // The Qt-drawn dialog is the one that has QLineEdit, QListView and QTreeView children; each
    // ASSERT stops the test before front() is called on an empty list.
    files.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(GetClassName(&files), QStringLiteral("#32770"));
    ASSERT_FALSE(files.findChildren<QLineEdit*>().isEmpty());
    EXPECT_EQ(GetClassName(files.findChildren<QLineEdit*>().front()), QStringLiteral("edit"));
    ASSERT_FALSE(files.findChildren<QListView*>().isEmpty());
    EXPECT_EQ(GetClassName(files.findChildren<QListView*>().front()), QStringLiteral("listbox"));
    ASSERT_FALSE(files.findChildren<QTreeView*>().isEmpty());
    EXPECT_EQ(GetClassName(files.findChildren<QTreeView*>().front()), QStringLiteral("SysTreeView32"));

    // A menu without a parent is a top-level popup, so its style has WS_POPUP and lacks WS_CHILD.
    QMenu menu;
    EXPECT_EQ(GetClassName(&menu), QStringLiteral("#32768"));
    EXPECT_TRUE(Style(&menu) & WS_POPUP);
    EXPECT_FALSE(Style(&menu) & WS_CHILD);

    QWidget parent;
    // Qt parent ownership deletes these children with `parent`, so the widgets created inline
    // below need no delete.
    auto* push = new QPushButton(&parent);
    auto* check = new QCheckBox(&parent);
    auto* radio = new QRadioButton(&parent);
    // Push, check and radio buttons share one class name; only the BS_ type bits checked further
    // down tell them apart.
    EXPECT_EQ(GetClassName(push), QStringLiteral("button"));
    EXPECT_EQ(GetClassName(check), QStringLiteral("button"));
    EXPECT_EQ(GetClassName(radio), QStringLiteral("button"));
    EXPECT_EQ(GetClassName(new QLabel(&parent)), QStringLiteral("static"));
    EXPECT_EQ(GetClassName(new QScrollBar(&parent)), QStringLiteral("scrollbar"));
    EXPECT_EQ(GetClassName(new QTabBar(&parent)), QStringLiteral("systabcontrol32"));
    EXPECT_EQ(GetClassName(new QProgressBar(&parent)), QStringLiteral("msctls_progress32"));
    EXPECT_EQ(GetClassName(new QSlider(&parent)), QStringLiteral("msctls_trackbar32"));
    // A plain widget is no platform class; a child dialog is not "#32770".
    EXPECT_EQ(GetClassName(&parent), QStringLiteral("QWidget"));
    // A null window gives an empty string rather than failing.
    EXPECT_EQ(GetClassName(nullptr), QString());

    // Button kinds in the style.
    push->setDefault(true);
    // The style is read afresh each time, so the type bits follow setDefault both ways:
    // BS_DEFPUSHBUTTON while default, BS_PUSHBUTTON after it is cleared.
    EXPECT_EQ(Style(push) & BS_TYPEMASK, uint32_t(BS_DEFPUSHBUTTON));
    push->setDefault(false);
    EXPECT_EQ(Style(push) & BS_TYPEMASK, uint32_t(BS_PUSHBUTTON));
    EXPECT_EQ(Style(check) & BS_TYPEMASK, uint32_t(BS_AUTOCHECKBOX));
    EXPECT_EQ(Style(radio) & BS_TYPEMASK, uint32_t(BS_AUTORADIOBUTTON));
    EXPECT_TRUE(Style(push) & WS_CHILD);
    // Window handles are taken straight from widget pointers here, so GetParent compares directly
    // with the Qt parent.
    EXPECT_EQ(GetParent(push), &parent);
    // The child button and the top-level dialog report two different instance values,
    // kSystemInstance and kProgramInstance.
    EXPECT_EQ(GetWindowLong(push, GWL_HINSTANCE), kSystemInstance);
    EXPECT_EQ(GetWindowLong(&files, GWL_HINSTANCE), kProgramInstance);
}

// The top-level style is derived from the widget's flags and state. Writes through SetWindowLong
// are either applied to the widget (caption, disabled, visible, right-to-left) or only remembered
// (system menu) while the Qt flags stay as they were.
TEST(WindowInfo, TopLevelStylesComeFromTheWindowAndWritesAreKeptOrApplied)
{
    QMessageBox box;
    box.setText(QStringLiteral("Text"));
    // Read before show, so WS_VISIBLE must be clear; a message box reports a fixed modal frame:
    // caption, system menu, modal-frame bits and no thick frame.
    uint32_t s = Style(&box);
    EXPECT_EQ(s & WS_CAPTION, uint32_t(WS_CAPTION));
    EXPECT_TRUE(s & WS_SYSMENU);
    EXPECT_TRUE(s & DS_MODALFRAME);
    EXPECT_FALSE(s & WS_THICKFRAME);
    EXPECT_FALSE(s & (WS_CHILD | WS_VISIBLE));
    EXPECT_TRUE(ExStyle(&box) & WS_EX_DLGMODALFRAME);

    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    // Unlike the message box, the file dialog is resizable and reports WS_THICKFRAME.
    EXPECT_TRUE(Style(&files) & WS_THICKFRAME);

    box.show();
    EXPECT_TRUE(Style(&box) & WS_VISIBLE);

    // Remembered bits: the window keeps its Qt flags, a read gives the write back.
    std::vector<std::pair<WPARAM, bool>> changes;
    // The new procedure records each WM_STYLECHANGED and passes every message on to the previous
    // procedure; `old` is captured by reference and holds the value returned by this same call.
    TWndProc old = SetWindowLong(&box, GWL_WNDPROC, [&](TMessage& m) {
        if (m.Msg == WM_STYLECHANGED)
            changes.emplace_back(m.WParam, true);
        CallWindowProc(old, m);
    });
    const Qt::WindowFlags flags = box.windowFlags();
    // Clearing WS_SYSMENU is only remembered: the next read gives the cleared bit back,
    // windowFlags is unchanged, and exactly one WM_STYLECHANGED arrives.
    SetWindowLong(&box, GWL_STYLE, static_cast<intptr_t>(Style(&box) & ~WS_SYSMENU));
    EXPECT_FALSE(Style(&box) & WS_SYSMENU);
    EXPECT_EQ(box.windowFlags(), flags);
    ASSERT_EQ(changes.size(), 1u);
    // WParam of WM_STYLECHANGED names the index that was written, here GWL_STYLE.
    EXPECT_EQ(static_cast<int>(static_cast<intptr_t>(changes[0].first)), int(GWL_STYLE));
    SetWindowLong(&box, GWL_STYLE, static_cast<intptr_t>(Style(&box) | WS_SYSMENU));
    EXPECT_TRUE(Style(&box) & WS_SYSMENU);

    // Taking the caption away makes the window frameless; putting it back undoes it.
    SetWindowLong(&box, GWL_STYLE, static_cast<intptr_t>(Style(&box) & ~WS_CAPTION));
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(Style(&box) & WS_CAPTION, 0u);
    SetWindowLong(&box, GWL_STYLE, static_cast<intptr_t>(Style(&box) | WS_CAPTION));
    EXPECT_FALSE(box.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(Style(&box) & WS_CAPTION, uint32_t(WS_CAPTION));

    // Visible and disabled act on the widget.
    SetWindowLong(&box, GWL_STYLE, static_cast<intptr_t>(Style(&box) | WS_DISABLED));
    EXPECT_FALSE(box.isEnabled());
    SetWindowLong(&box, GWL_STYLE, static_cast<intptr_t>(Style(&box) & ~(WS_DISABLED | WS_VISIBLE)));
    EXPECT_TRUE(box.isEnabled());
    EXPECT_FALSE(box.isVisible());

    // WS_EX_LAYOUTRTL on the extended style becomes Qt::RightToLeft layout, and the bit reads back
    // set.
    SetWindowLong(&box, GWL_EXSTYLE, static_cast<intptr_t>(ExStyle(&box) | WS_EX_LAYOUTRTL));
    EXPECT_EQ(box.layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(ExStyle(&box) & WS_EX_LAYOUTRTL);
    // Puts the first procedure back, so the lambda, which refers to this test's locals, is no
    // longer called.
    SetWindowLong(&box, GWL_WNDPROC, old);
}

// SWP_ flags choose which of position, size, stacking and visibility change, and
// WM_WINDOWPOSCHANGING lets the procedure edit the WINDOWPOS before it is applied.
TEST(WindowInfo, SetWindowPosFlagsAndTheChangingMessage)
{
    QWidget top;
    top.setGeometry(100, 100, 300, 200);
    top.show();
    auto* a = new QWidget(&top);
    auto* b = new QWidget(&top);
    a->setGeometry(10, 10, 50, 50);
    b->setGeometry(20, 20, 50, 50);
    a->show();
    b->show();

    // SWP_NOSIZE ignores the 0 by 0 size, so only the origin moves, from (10,10) to (30,40), and
    // the size stays 50 by 50.
    SetWindowPos(a, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(a->geometry(), QRect(30, 40, 50, 50));
    // SWP_NOMOVE ignores the (0,0) position, so the origin stays at (30,40) and the size becomes
    // 70 by 80.
    SetWindowPos(a, nullptr, 0, 0, 70, 80, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(a->geometry(), QRect(30, 40, 70, 80));

    // Z order: b was made last, so it is on top; HWND_BOTTOM and HWND_TOP restack.
    EXPECT_EQ(GetTopWindow(&top), b);
    // HWND_TOP raises a above b; GW_HWNDNEXT from a then gives the sibling just below it, b.
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetTopWindow(&top), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    // HwndBottom() sends a below b; ChildWindows lists the top of the stack first, hence {b, a}.
    SetWindowPos(a, HwndBottom(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(ChildWindows(&top), (std::vector<HWND>{b, a}));

    // With every other SWP_NO flag set, SWP_HIDEWINDOW only hides, and the Qt state and
    // IsWindowVisible agree.
    SetWindowPos(b, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(IsWindowVisible(b));
    SetWindowPos(b, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    EXPECT_TRUE(b->isVisible());

    // The procedure may change the new place on WM_WINDOWPOSCHANGING.
    std::vector<unsigned> seen;
    TWndProc old = SetWindowLong(&top, GWL_WNDPROC, [&](TMessage& m) {
        if (m.Msg == WM_WINDOWPOSCHANGING) {
            // LParam points at the WINDOWPOS about to be applied; setting cx to 123 overrides the
            // requested width of 400 and leaves the rest as asked.
            auto* pos = reinterpret_cast<WINDOWPOS*>(m.LParam);
            pos->cx = 123;
        }
        if (m.Msg == WM_WINDOWPOSCHANGING || m.Msg == WM_WINDOWPOSCHANGED)
            seen.push_back(m.Msg);
        CallWindowProc(old, m);
    });
    // Asked for 400 by 250 at (150,160); after the edit the frame is 123 by 250 at (150,160), and
    // CHANGING comes once before CHANGED.
    SetWindowPos(&top, nullptr, 150, 160, 400, 250, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(top.frameGeometry().topLeft(), QPoint(150, 160));
    EXPECT_EQ(top.frameGeometry().size(), QSize(123, 250)); // the size is the frame's
    EXPECT_EQ(seen, (std::vector<unsigned>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
    TRect wr;
    // GetWindowRect gives the frame in screen coordinates, while GetClientRect gives the client
    // area with origin (0,0) and the widget's own width and height.
    ASSERT_TRUE(GetWindowRect(&top, wr));
    EXPECT_EQ(wr, TRect::From(top.frameGeometry()));
    TRect cr;
    ASSERT_TRUE(GetClientRect(&top, cr));
    EXPECT_EQ(cr, TRect(0, 0, top.width(), top.height()));
    // ClientToScreen agrees with Qt's mapToGlobal, and ScreenToClient undoes it, so (5,6) comes
    // back unchanged.
    EXPECT_EQ(ClientToScreen(a, TPoint(1, 2)), TPoint::From(a->mapToGlobal(QPoint(1, 2))));
    EXPECT_EQ(ScreenToClient(a, ClientToScreen(a, TPoint(5, 6))), TPoint(5, 6));
    SetWindowLong(&top, GWL_WNDPROC, old);
}

// SetSkinnedFrame removes the decoration but keeps the client geometry; maximise and restore then
// go through WM_SYSCOMMAND, and the placement keeps the normal rectangle.
TEST(WindowInfo, PlacementOfAFramelessWindowMaximisedByHand)
{
    QDialog dlg;
    dlg.setGeometry(50, 60, 200, 150);
    dlg.show();
    const QRect before = dlg.geometry();
    // Switching the skinned frame on makes the dialog frameless while it stays shown and keeps the
    // same geometry.
    ASSERT_TRUE(SetSkinnedFrame(&dlg, true));
    EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.geometry(), before); // the decoration goes, the client stays
    EXPECT_TRUE(IsWindowUnicode(&dlg));
    const QRect normal = dlg.geometry();
    const TRect normalFrame = TRect::From(dlg.geometry()); // frameless: the window is its own frame
    TRect wr;
    ASSERT_TRUE(GetWindowRect(&dlg, wr));
    EXPECT_EQ(wr, normalFrame);

    WINDOWPLACEMENT pl;
    ASSERT_TRUE(GetWindowPlacement(&dlg, pl));
    EXPECT_EQ(pl.showCmd, SW_SHOWNORMAL);
    // Before any maximise, the placement is SW_SHOWNORMAL and its normal rectangle equals the
    // frame.
    EXPECT_EQ(pl.rcNormalPosition, normalFrame);

    // SC_MAXIMIZE fills the screen's available geometry and sets WS_MAXIMIZE and IsZoomed, while
    // rcNormalPosition still holds the frame from before, which the restore goes back to.
    SendMessage(&dlg, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(&dlg));
    EXPECT_TRUE(Style(&dlg) & WS_MAXIMIZE);
    ASSERT_TRUE(GetWindowPlacement(&dlg, pl));
    EXPECT_EQ(pl.showCmd, SW_SHOWMAXIMIZED);
    EXPECT_EQ(pl.rcNormalPosition, normalFrame);
    EXPECT_EQ(dlg.geometry(), dlg.screen()->availableGeometry());

    SendMessage(&dlg, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(&dlg));
    EXPECT_EQ(dlg.geometry(), normal);

    // TRect takes left, top, right, bottom: (70,80,170,180) becomes QRect(70,80,100,100), since
    // 170-70 = 100 wide and 180-80 = 100 high.
    pl.rcNormalPosition = TRect(70, 80, 170, 180);
    pl.showCmd = SW_SHOWNORMAL;
    ASSERT_TRUE(SetWindowPlacement(&dlg, pl));
    EXPECT_EQ(dlg.geometry(), QRect(70, 80, 100, 100));
    // The window is frameless, so the rectangle passed to SetWindowPos is the widget geometry as
    // given.
    SetWindowPos(&dlg, nullptr, 90, 95, 120, 110, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(dlg.geometry(), QRect(90, 95, 120, 110));

    // Turning the skinned frame off brings the decoration back and keeps the dialog shown.
    ASSERT_TRUE(SetSkinnedFrame(&dlg, false));
    EXPECT_FALSE(dlg.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dlg.isVisible());
}

// EnumChildWindows walks the tree in stacking order and stops early; the test also covers IsChild,
// text reads and writes, and owner versus parent.
TEST(WindowInfo, ChildrenOwnersAndTexts)
{
    QWidget top;
    auto* a = new QWidget(&top);
    auto* a1 = new QPushButton(QStringLiteral("&OK"), a);
    auto* b = new QLabel(QStringLiteral("Label"), &top);
    auto* edit = new QLineEdit(&top);
    std::vector<HWND> seen;
    // A callback returning true asks for more; once every window is visited, EnumChildWindows
    // returns true.
    EXPECT_TRUE(EnumChildWindows(&top, [&](HWND w) {
        seen.push_back(w);
        return true;
    }));
    // Top of the stacking order first, each child followed by its own children.
    EXPECT_EQ(seen, (std::vector<HWND>{edit, b, a, a1}));
    seen.clear();
    // Returning false at b stops the walk at once: EnumChildWindows returns false and a and a1 are
    // never visited.
    EXPECT_FALSE(EnumChildWindows(&top, [&](HWND w) {
        seen.push_back(w);
        return w != b;
    }));
    EXPECT_EQ(seen, (std::vector<HWND>{edit, b}));
    // IsChild finds any descendant, so a1 two levels down counts, while a and b are only siblings.
    EXPECT_TRUE(IsChild(&top, a1));
    EXPECT_FALSE(IsChild(a, b));

    // The mnemonic ampersand stays in the text as given.
    EXPECT_EQ(GetWindowText(a1), QStringLiteral("&OK"));
    EXPECT_EQ(GetWindowText(b), QStringLiteral("Label"));
    ASSERT_TRUE(SetWindowText(edit, QStringLiteral("typed")));
    EXPECT_EQ(edit->text(), QStringLiteral("typed"));
    EXPECT_EQ(GetWindowTextLength(edit), 5);
    QString got;
    // The return value counts the characters copied, 3, not the full length of 5 reported just
    // before.
    EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 4, LParamOf(&got)), 3); // room for three and the end
    EXPECT_EQ(got, QStringLiteral("typ"));

    // A message box with a parent widget is still a top-level window, and the parent is returned
    // as both owner and parent; a window without an owner gives null.
    QMessageBox box(&top);
    EXPECT_EQ(GetWindow(&box, GW_OWNER), &top);
    EXPECT_EQ(GetParent(&box), &top);
    EXPECT_EQ(GetWindow(&top, GW_OWNER), nullptr);
}

// RedrawWindow sends WM_NCPAINT only when RDW_FRAME is given; a client-only redraw leaves the
// frame alone.
TEST(WindowInfo, RedrawWindowRepaintsTheFrameOnRequest)
{
    QDialog dlg;
    dlg.resize(120, 90);
    int ncPaints = 0;
    // The old procedure runs first, then the client rectangle's top is pushed down by 10 on
    // WM_NCCALCSIZE with nonzero WParam, giving the 10-pixel top inset checked below. WM_NCPAINT
    // calls are counted.
    TWndProc old = SetWindowLong(&dlg, GWL_WNDPROC, [&](TMessage& m) {
        CallWindowProc(old, m);
        if (m.Msg == WM_NCCALCSIZE && m.WParam)
            reinterpret_cast<NCCALCSIZE_PARAMS*>(m.LParam)->rgrc[0].top += 10;
        if (m.Msg == WM_NCPAINT)
            ++ncPaints;
    });
    dlg.show();
    // Waiting for the exposure lets the paints of the first show happen before `before` is taken,
    // so they are not counted as the redraw's.
    ASSERT_TRUE(TestSupport::WaitExposed(&dlg));
    ASSERT_EQ(NonClientInsets(&dlg), QMargins(0, 10, 0, 0));
    const int before = ncPaints;
    // RDW_UPDATENOW paints at once, so the count can be checked right after the call; RDW_FRAME
    // adds exactly one frame paint.
    RedrawWindow(&dlg, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(ncPaints, before + 1);
    // The client alone: no frame paint.
    const TRect r(0, 0, 10, 10);
    RedrawWindow(&dlg, &r, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(ncPaints, before + 1);
    // Restores the first procedure before the lambda's captured locals go away.
    SetWindowLong(&dlg, GWL_WNDPROC, old);
}
