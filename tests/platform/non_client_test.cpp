// The non-client area of a bare dialog driven by its window procedure.
#include "platform/hooks.h"
#include "platform/menus_api.h"
#include "platform/non_client.h"
#include "platform/window_info.h"
#include "platform/window_proc.h"
#include "test_support.h"

#include <QColorDialog>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QTimer>
#include <QMenu>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSizeGrip>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// A skin-like procedure: a frame of fixed widths around the client, a red
// band painted through the window painter, a caption over the top band.
struct TFrameProc {
    // The window the procedure serves. The hit test and the painter use it, and a test checks it
    // to tell whether Attach has run.
    HWND Window = nullptr;
    // The procedure that was in place before Attach. Every message not answered here goes to it,
    // and the fixture and tests put it back when done.
    TWndProc Old;
    // Band widths as left, top, right, bottom; the 24-pixel top holds the caption. A change takes
    // effect only at the next WM_NCCALCSIZE.
    QMargins Borders{6, 24, 6, 6};
    bool Active = false; // answers the frame messages only when set
    // Non-client mouse messages in the order they arrived, recorded whether or not Active is set.
    std::vector<TMessage> Seen;
    void Attach(HWND w)
    {
        Window = w;
        // The lambda captures this, so the struct must not move or be destroyed while its
        // procedure is installed.
        Old = SetWindowLong(w, GWL_WNDPROC, [this](TMessage& m) { Proc(m); });
    }
    void Proc(TMessage& m)
    {
        // The whole non-client mouse range, from move to middle double click, is recorded first.
        // This way an inactive frame still logs what the default procedure receives.
        if (m.Msg >= WM_NCMOUSEMOVE && m.Msg <= WM_NCMBUTTONDBLCLK)
            Seen.push_back(m);
        if (m.Msg == WM_NCMOUSELEAVE)
            Seen.push_back(m);
        if (!Active) {
            CallWindowProc(Old, m);
            return;
        }
        switch (m.Msg) {
        case WM_NCCALCSIZE:
            // The old procedure runs first and its other outputs stand. The client is then rebuilt
            // from the proposed window position: with 100,120 and 200x150 it spans 106,144 to
            // 294,264, which is 188x120.
            CallWindowProc(Old, m);
            if (m.WParam) {
                auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(m.LParam);
                const WINDOWPOS& pos = *p->lppos;
                p->rgrc[0] = TNCRect{pos.x + Borders.left(), pos.y + Borders.top(), pos.x + pos.cx - Borders.right(),
                                     pos.y + pos.cy - Borders.bottom()};
                p->rgrc[1] = p->rgrc[0];
            }
            return;
        case WM_NCHITTEST: {
            CallWindowProc(Old, m);
            TRect wr;
            GetWindowRect(Window, wr);
            // y is the pointer's distance below the window's top edge, taken from the screen point
            // packed in lParam.
            const int y = HiWordSigned(m.LParam) - Window->mapToGlobal(QPoint(0, 0)).y();
            // Rows up to 3 keep the old procedure's answer, such as HTTOP. Further down, only a
            // nowhere or caption answer becomes HTCAPTION, so the client, the sizing edges and the
            // corners keep their codes.
            if ((m.Result == HTNOWHERE || m.Result == HTCAPTION) && y > 3)
                m.Result = HTCAPTION;
            return;
        }
        case WM_NCPAINT: {
            QPainter* p = GetWindowDC(Window);
            ASSERT_NE(p, nullptr);
            // The painter arrives in lParam and must be the same one GetWindowDC returns during
            // this message.
            EXPECT_EQ(reinterpret_cast<QPainter*>(m.LParam), p);
            // Fill everything: the clip keeps the client untouched.
            p->fillRect(Window->rect(), Qt::red);
            // Result 0 after painting, with the old procedure not called, so the default band
            // drawing does not run.
            m.Result = 0;
            return;
        }
        default:
            CallWindowProc(Old, m);
            return;
        }
    }
    int Count(unsigned msg) const
    {
        // Counts the recorded messages of one type.
        return static_cast<int>(std::count_if(Seen.begin(), Seen.end(), [msg](const TMessage& x) { return x.Msg == msg; }));
    }
};

// A 200x150 dialog at 100,120 whose only child is a button with zero margins filling the client.
// The button's geometry therefore shows where the client is.
struct TDialogFixture {
    QDialog Dialog;
    QPushButton* Button;
    TFrameProc Frame;
    TDialogFixture()
    {
        auto* layout = new QVBoxLayout(&Dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        Button = new QPushButton(QStringLiteral("OK"));
        Button->setMinimumSize(10, 10);
        Button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(Button);
        Dialog.setGeometry(100, 120, 200, 150);
        // The procedure is attached before the first show, so it already sees the messages of that
        // show.
        Frame.Attach(&Dialog);
        Dialog.show();
    }
    // A subclasser undoes its subclassing before it goes.
    ~TDialogFixture() { SetWindowLong(&Dialog, GWL_WNDPROC, Frame.Old); }
    void Skin()
    {
        // Active goes on before the frame change, so the WM_NCCALCSIZE that change sends is
        // answered with the band.
        Frame.Active = true;
        SetSkinnedFrame(&Dialog, true);
        // A frame change with no move or size asks for WM_NCCALCSIZE again, and that applies the
        // insets.
        SetWindowPos(&Dialog, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
};
} // namespace

TEST(NonClient, UnskinnedWindowKeepsItsClientAndGetsNoFrameMessages)
{
    TDialogFixture f;
    // Without a skin the insets are empty and the client is the whole window, so the button covers
    // the dialog.
    EXPECT_TRUE(NonClientInsets(&f.Dialog).isNull());
    EXPECT_EQ(f.Button->geometry(), f.Dialog.rect());
    TRect cr;
    GetClientRect(&f.Dialog, cr);
    EXPECT_EQ(cr, TRect(0, 0, f.Dialog.width(), f.Dialog.height()));
    // Moving over the client of an unskinned window produces no non-client messages.
    TestSupport::MouseMove(f.Button, QPoint(3, 3));
    EXPECT_EQ(f.Frame.Count(WM_NCMOUSEMOVE), 0);
    EXPECT_FALSE(f.Dialog.windowFlags() & Qt::FramelessWindowHint);
}

TEST(NonClient, CalcSizeInsetsPlaceTheClientAndFrameChangedAsksAgain)
{
    TDialogFixture f;
    f.Skin();
    // Skinning takes away the window manager's frame, and the band drawn by the procedure takes
    // its place.
    EXPECT_TRUE(f.Dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(NonClientInsets(&f.Dialog), f.Frame.Borders);
    // The dialog's contents move inside the client rectangle.
    EXPECT_EQ(f.Button->geometry(), f.Dialog.rect().marginsRemoved(f.Frame.Borders));
    TRect cr;
    GetClientRect(&f.Dialog, cr);
    // The client is 200 - 6 - 6 = 188 wide and 150 - 24 - 6 = 120 tall. Its (0,0) maps to the
    // window point (6,24).
    EXPECT_EQ(cr, TRect(0, 0, f.Dialog.width() - 12, f.Dialog.height() - 30));
    EXPECT_EQ(ClientToScreen(&f.Dialog, TPoint(0, 0)), TPoint::From(f.Dialog.mapToGlobal(QPoint(6, 24))));

    // Thicker borders take effect on the next frame change, and a resize keeps them.
    f.Frame.Borders = QMargins(10, 30, 10, 10);
    // Changing Borders alone changes nothing until the next frame change asks the procedure again.
    EXPECT_EQ(NonClientInsets(&f.Dialog), QMargins(6, 24, 6, 6));
    SetWindowPos(&f.Dialog, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_EQ(NonClientInsets(&f.Dialog), f.Frame.Borders);
    EXPECT_EQ(f.Button->geometry(), f.Dialog.rect().marginsRemoved(f.Frame.Borders));
    // The resize goes through WM_NCCALCSIZE with the new borders, so the button becomes 260 - 20 =
    // 240 by 180 - 40 = 140 at (10,30).
    f.Dialog.resize(260, 180);
    EXPECT_EQ(f.Button->geometry(), QRect(10, 30, 240, 140));

    // Unskinned again: no insets, the frame back.
    f.Frame.Active = false;
    // Active went off first, so the frame change gets the old procedure's answer of no insets, and
    // the window manager's frame returns.
    SetSkinnedFrame(&f.Dialog, false);
    EXPECT_TRUE(NonClientInsets(&f.Dialog).isNull());
    EXPECT_EQ(f.Button->geometry(), f.Dialog.rect());
    EXPECT_FALSE(f.Dialog.windowFlags() & Qt::FramelessWindowHint);
}

TEST(NonClient, PaintGoesToTheBandOnly)
{
    TDialogFixture f;
    f.Skin();
    f.Button->hide(); // let the dialog's own background show in the client
    const QImage image = f.Dialog.grab().toImage();
    // (2,2) and the very last pixel lie in the band, painted red through the window painter.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(f.Dialog.width() - 1, f.Dialog.height() - 1), QColor(Qt::red));
    // The left band is 6 wide, so x = 5 is its last column and x = 6 is client. In the same way, y
    // = 23 is the last row of the 24-pixel top band.
    EXPECT_EQ(image.pixelColor(5, 60), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(6, 60), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(100, 24), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(100, 23), QColor(Qt::red));
    EXPECT_EQ(GetWindowDC(&f.Dialog), nullptr); // only during WM_NCPAINT
}

TEST(NonClient, MouseOverTheBandBecomesNonClientMessagesAndTheCaptionDragsTheWindow)
{
    TDialogFixture f;
    f.Skin();
    const QPoint start = f.Dialog.pos();
    // (50,10) is below the top 3 rows and inside the band. The hit test therefore answers
    // HTCAPTION, and the move becomes one WM_NCMOUSEMOVE with screen coordinates.
    TestSupport::MouseMove(&f.Dialog, QPoint(50, 10));
    ASSERT_EQ(f.Frame.Count(WM_NCMOUSEMOVE), 1);
    const TMessage& move = f.Frame.Seen.back();
    EXPECT_EQ(move.WParam, WPARAM(HTCAPTION));
    EXPECT_EQ(QPoint(LoWordSigned(move.LParam), HiWordSigned(move.LParam)), f.Dialog.mapToGlobal(QPoint(50, 10)));

    // Press on the caption, drag by (25, 15): the window follows by hand (no window manager).
    const QPoint pressAt(50, 10);
    const QPoint global = f.Dialog.mapToGlobal(pressAt);
    // A press on the caption arrives as WM_NCLBUTTONDOWN. The drag that follows moves the window
    // by the pointer's offset: 25 right and 15 down.
    TestSupport::MousePress(&f.Dialog, pressAt);
    EXPECT_EQ(f.Frame.Count(WM_NCLBUTTONDOWN), 1);
    // Each point is mapped from global because the window moves under the pointer.
    TestSupport::MouseMove(&f.Dialog, f.Dialog.mapFromGlobal(global + QPoint(25, 15)), Qt::LeftButton);
    EXPECT_EQ(f.Dialog.pos(), start + QPoint(25, 15));
    TestSupport::MouseRelease(&f.Dialog, f.Dialog.mapFromGlobal(global + QPoint(25, 15)));
    // After the release, a plain move must not drag the window.
    TestSupport::MouseMove(&f.Dialog, QPoint(60, 12));
    EXPECT_EQ(f.Dialog.pos(), start + QPoint(25, 15)); // released: no more dragging

    // The top 3 rows are the sizing edge of the default procedure: a drag there resizes.
    const QSize size = f.Dialog.size();
    // y = 1 lies in the top 3 rows, where the default HTTOP is kept. Dragging up 20 grows the
    // height by 20, and the client follows.
    const QPoint edge(100, 1);
    const QPoint edgeGlobal = f.Dialog.mapToGlobal(edge);
    TestSupport::MousePress(&f.Dialog, edge);
    EXPECT_EQ(f.Frame.Seen.back().WParam, WPARAM(HTTOP));
    TestSupport::MouseMove(&f.Dialog, f.Dialog.mapFromGlobal(edgeGlobal + QPoint(0, -20)), Qt::LeftButton);
    TestSupport::MouseRelease(&f.Dialog, f.Dialog.mapFromGlobal(edgeGlobal + QPoint(0, -20)));
    EXPECT_EQ(f.Dialog.size(), size + QSize(0, 20));
    EXPECT_EQ(f.Button->geometry(), f.Dialog.rect().marginsRemoved(f.Frame.Borders));

    // Dragged far inwards from the bottom-right corner: never smaller than the band.
    f.Dialog.setMinimumSize(0, 0);
    // The minimum size was cleared just before, so only the band limits how far the corner drag
    // can shrink the window.
    const QPoint corner(f.Dialog.width() - 1, f.Dialog.height() - 1);
    const QPoint cornerGlobal = f.Dialog.mapToGlobal(corner);
    TestSupport::MousePress(&f.Dialog, corner);
    EXPECT_EQ(f.Frame.Seen.back().WParam, WPARAM(HTBOTTOMRIGHT));
    TestSupport::MouseMove(&f.Dialog, f.Dialog.mapFromGlobal(cornerGlobal - QPoint(1000, 1000)), Qt::LeftButton);
    TestSupport::MouseRelease(&f.Dialog, f.Dialog.mapFromGlobal(cornerGlobal - QPoint(1000, 1000)));
    // The window stays at least 6 + 6 + 1 = 13 wide and 24 + 6 + 1 = 31 tall, which keeps a client
    // of one pixel.
    EXPECT_GE(f.Dialog.width(), f.Frame.Borders.left() + f.Frame.Borders.right() + 1);
    EXPECT_GE(f.Dialog.height(), f.Frame.Borders.top() + f.Frame.Borders.bottom() + 1);
    EXPECT_LT(f.Dialog.width(), size.width());
    // The size from before the shrink is put back for the right-button part.
    f.Dialog.resize(size + QSize(0, 20));

    // Right button on the caption: down and up with the hit code; leaving the band.
    TestSupport::MousePress(&f.Dialog, QPoint(80, 12), Qt::RightButton);
    // A right press on the caption gives WM_NCRBUTTONDOWN. The default procedure opens the system
    // menu on the release that follows.
    EXPECT_EQ(f.Frame.Count(WM_NCRBUTTONDOWN), 1);
    QMenu* sys = GetSystemMenu(&f.Dialog, false);
    ASSERT_NE(sys, nullptr);
    TestSupport::MouseRelease(&f.Dialog, QPoint(80, 12), Qt::RightButton);
    EXPECT_EQ(f.Frame.Count(WM_NCRBUTTONUP), 1);
    EXPECT_TRUE(sys->isVisible()); // the default opens the system menu
    sys->close();
    TestSupport::MouseMove(&f.Dialog, QPoint(80, 12));
    // A Leave event while the pointer is over the band produces WM_NCMOUSELEAVE.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&f.Dialog, &leave);
    EXPECT_EQ(f.Frame.Count(WM_NCMOUSELEAVE), 1);
}

TEST(NonClient, ClicksOnTheCaptionArriveAndOnlyADragMovesTheWindow)
{
    // A move started on the press would hand the mouse to the window manager,
    // which keeps the release and the double click from the window.
    TDialogFixture f;
    f.Skin();
    // The maximise box lets a double click on the caption maximise the window.
    SetWindowLong(&f.Dialog, GWL_STYLE, GetWindowLong(&f.Dialog, GWL_STYLE) | WS_MAXIMIZEBOX);
    int entered = 0;
    // Counts WM_ENTERSIZEMOVE, which marks the start of a move, and passes every message on.
    TWndProc old = SetWindowLong(&f.Dialog, GWL_WNDPROC, [&](TMessage& m) {
        entered += m.Msg == WM_ENTERSIZEMOVE;
        CallWindowProc(old, m);
    });
    const QPoint start = f.Dialog.pos();
    const QPoint at(50, 10);
    TestSupport::MousePress(&f.Dialog, at);
    // A 1-pixel movement stays inside the drag threshold. No move starts, and the release arrives
    // as WM_NCLBUTTONUP.
    TestSupport::MouseMove(&f.Dialog, at + QPoint(1, 1), Qt::LeftButton); // a shaky click
    TestSupport::MouseRelease(&f.Dialog, at + QPoint(1, 1));
    EXPECT_EQ(f.Frame.Count(WM_NCLBUTTONUP), 1);
    EXPECT_EQ(entered, 0);
    EXPECT_EQ(f.Dialog.pos(), start);

    // A double click on the caption arrives as WM_NCLBUTTONDBLCLK and maximises. SC_RESTORE brings
    // the window back to start.
    TestSupport::MouseDoubleClick(&f.Dialog, at);
    EXPECT_EQ(f.Frame.Count(WM_NCLBUTTONDBLCLK), 1);
    EXPECT_TRUE(IsZoomed(&f.Dialog));
    SendMessage(&f.Dialog, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_EQ(f.Dialog.pos(), start);

    // Out of the drag rectangle the move starts, the window keeping up with the mouse.
    const QPoint global = f.Dialog.mapToGlobal(at);
    TestSupport::MousePress(&f.Dialog, at);
    // Moving 3 pixels leaves the threshold, so the move starts. The window has already followed by
    // the whole 3, not only by the part past the threshold.
    TestSupport::MouseMove(&f.Dialog, at + QPoint(3, 0), Qt::LeftButton);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(f.Dialog.pos(), start + QPoint(3, 0));
    // The final position is the global offset from the press: 20 right and 7 up.
    TestSupport::MouseMove(&f.Dialog, f.Dialog.mapFromGlobal(global + QPoint(20, -7)), Qt::LeftButton);
    TestSupport::MouseRelease(&f.Dialog, f.Dialog.mapFromGlobal(global + QPoint(20, -7)));
    EXPECT_EQ(f.Dialog.pos(), start + QPoint(20, -7));
    SetWindowLong(&f.Dialog, GWL_WNDPROC, old);
}

TEST(NonClient, AWindowMaximisedByHandStaysMaximisedWhenItsFrameComesAndGoes)
{
    // The frame given back and taken again: the window keeps covering the
    // screen (on X without a window manager nobody would maximise it with
    // the frame back) and is restored to the size it had.
    TDialogFixture f;
    f.Skin();
    SetWindowLong(&f.Dialog, GWL_STYLE, GetWindowLong(&f.Dialog, GWL_STYLE) | WS_MAXIMIZEBOX);
    // The geometry before maximising, which the final restore must bring back.
    const QRect normal = f.Dialog.geometry();
    // The caption double click maximises the frameless window to the screen's available geometry.
    TestSupport::MouseDoubleClick(&f.Dialog, QPoint(50, 10));
    ASSERT_TRUE(IsZoomed(&f.Dialog));
    const QRect area = f.Dialog.screen()->availableGeometry();
    ASSERT_EQ(f.Dialog.geometry(), area);
    // Twice, the frame is given back and then taken again. Each time the window must stay zoomed,
    // with its outer frame covering the available area.
    for (int i = 0; i < 2; ++i) {
        f.Frame.Active = false;
        SetSkinnedFrame(&f.Dialog, false);
        QCoreApplication::processEvents();
        EXPECT_TRUE(IsZoomed(&f.Dialog)) << i;
        EXPECT_TRUE(f.Dialog.frameGeometry().contains(area)) << i;
        f.Skin();
        QCoreApplication::processEvents();
        EXPECT_TRUE(IsZoomed(&f.Dialog)) << i;
        EXPECT_TRUE(f.Dialog.frameGeometry().contains(area)) << i;
    }
    f.Frame.Active = false;
    SetSkinnedFrame(&f.Dialog, false);
    // Unskinned, a restore returns the window to the geometry it had before the maximise.
    SendMessage(&f.Dialog, WM_SYSCOMMAND, SC_RESTORE, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(IsZoomed(&f.Dialog));
    EXPECT_EQ(f.Dialog.geometry(), normal);
}

TEST(NonClient, AChangeOfFrameKeepsTheClientAndTheRestoreSizeInEveryPlacement)
{
    // Skin on, switched to thicker borders, off: the client keeps its size,
    // and a maximised or minimised window keeps its placement and is restored
    // to that client.
    const QMargins thin(6, 24, 6, 6);
    const QMargins thick(10, 30, 12, 8);
    const QSize client(200, 150);
    // The placements: pManager is maximised by the window manager before the skin goes on. pByHand
    // and pMinimizedZoomed are maximised afterwards while frameless. pMinimized is minimised
    // before the skin.
    enum TPlace { pNormal, pManager, pByHand, pMinimized, pMinimizedZoomed };
    for (TPlace place : {pNormal, pManager, pByHand, pMinimized, pMinimizedZoomed}) {
        TDialogFixture f;
        // Both boxes are added so that maximising and minimising are allowed for every placement.
        SetWindowLong(&f.Dialog, GWL_STYLE, GetWindowLong(&f.Dialog, GWL_STYLE) | WS_MAXIMIZEBOX | WS_MINIMIZEBOX);
        QCoreApplication::processEvents();
        ASSERT_EQ(f.Dialog.size(), client);
        auto on = [&](QMargins borders) {
            // The change runs inside ChangeFrameKeepingClient. The checks below expect the 200x150
            // client to survive it in every placement.
            ChangeFrameKeepingClient(&f.Dialog, [&] {
                f.Frame.Borders = borders;
                f.Frame.Active = true;
                SetSkinnedFrame(&f.Dialog, true);
            });
            QCoreApplication::processEvents();
        };
        auto off = [&] {
            ChangeFrameKeepingClient(&f.Dialog, [&] {
                f.Frame.Active = false;
                SetSkinnedFrame(&f.Dialog, false);
            });
            QCoreApplication::processEvents();
        };
        // The client size comes from GetClientRect, not from the widget, so it reflects the
        // insets.
        auto clientSize = [&] {
            TRect r;
            GetClientRect(&f.Dialog, r);
            return QSize(r.Width(), r.Height());
        };
        // The placement each case must keep: normal is neither zoomed nor iconic, the maximised
        // cases cover the available area, and the minimised cases are iconic.
        auto placed = [&] {
            switch (place) {
            case pNormal:
                return !IsZoomed(&f.Dialog) && !IsIconic(&f.Dialog);
            case pManager:
            case pByHand:
                return IsZoomed(&f.Dialog) && !IsIconic(&f.Dialog) &&
                       f.Dialog.frameGeometry().contains(f.Dialog.screen()->availableGeometry());
            default:
                return IsIconic(&f.Dialog);
            }
        };
        // The client it is restored to, and then the placement again.
        auto restoredClient = [&] {
            if (place == pNormal)
                return clientSize();
            // From minimised-after-maximised, the first restore goes back to maximised and the
            // second restore goes to normal.
            if (place == pMinimizedZoomed)
                SendMessage(&f.Dialog, WM_SYSCOMMAND, SC_RESTORE, 0); // to maximised first
            SendMessage(&f.Dialog, WM_SYSCOMMAND, SC_RESTORE, 0);
            QCoreApplication::processEvents();
            EXPECT_FALSE(IsZoomed(&f.Dialog) || IsIconic(&f.Dialog)) << place;
            const QSize size = clientSize();
            // After measuring, the placement is rebuilt, so the next frame change starts from the
            // same state.
            if (place == pManager || place == pByHand || place == pMinimizedZoomed)
                SendMessage(&f.Dialog, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            if (place == pMinimized || place == pMinimizedZoomed)
                f.Dialog.showMinimized();
            QCoreApplication::processEvents();
            return size;
        };
        // pManager is maximised and pMinimized minimised while the window still has the window
        // manager's frame, before on(thin).
        if (place == pManager)
            f.Dialog.showMaximized(); // with its own frame: the window manager's
        else if (place == pMinimized)
            f.Dialog.showMinimized();
        on(thin);
        if (place == pByHand || place == pMinimizedZoomed)
            SendMessage(&f.Dialog, WM_SYSCOMMAND, SC_MAXIMIZE, 0); // frameless: by hand
        if (place == pMinimizedZoomed)
            f.Dialog.showMinimized();
        QCoreApplication::processEvents();
        // The client stays where it is (pos() would be the frame's place).
        const QPoint at = f.Dialog.geometry().topLeft();
        ASSERT_TRUE(placed()) << place;
        // After the thin skin, restoring still gives the 200x150 client, and the placement comes
        // back afterwards.
        EXPECT_EQ(restoredClient(), client) << place;
        ASSERT_TRUE(placed()) << place;

        // The switch goes straight from thin to thick borders. The insets change, while the
        // placement and the restored client stay.
        on(thick);
        EXPECT_EQ(NonClientInsets(&f.Dialog), thick) << place;
        EXPECT_TRUE(placed()) << place;
        EXPECT_EQ(restoredClient(), client) << place;

        // Off: no insets, the frame not reported as removed, and placement and restored client
        // unchanged.
        off();
        EXPECT_TRUE(NonClientInsets(&f.Dialog).isNull()) << place;
        EXPECT_FALSE(IsFrameRemoved(&f.Dialog)) << place;
        EXPECT_TRUE(placed()) << place;
        EXPECT_EQ(restoredClient(), client) << place;
        // A normal window also keeps its client's top-left, the point taken before the skin went
        // on.
        if (place == pNormal) {
            EXPECT_EQ(f.Dialog.size(), client);
            EXPECT_EQ(f.Dialog.geometry().topLeft(), at);
        }
    }
}

TEST(NonClient, ClicksOnTheBorderDoNotSizeAndOnlyADragSizesTheWindow)
{
    // A size started on the press goes to the window manager, which misses a
    // quick release and keeps sizing the window after the pointer.
    TDialogFixture f;
    f.Skin();
    int entered = 0;
    int exited = 0;
    // Counts the start and end of each size so that clicks can be told apart from drags.
    TWndProc old = SetWindowLong(&f.Dialog, GWL_WNDPROC, [&](TMessage& m) {
        entered += m.Msg == WM_ENTERSIZEMOVE;
        exited += m.Msg == WM_EXITSIZEMOVE;
        CallWindowProc(old, m);
    });
    const QRect start = f.Dialog.geometry();
    const int w = f.Dialog.width();
    const int h = f.Dialog.height();
    // The bottom, right, left and top edges, then the corners top-left, bottom-right, bottom-left
    // and top-right. At the top, y = 1 is used because the top 3 rows are the sizing edge.
    const QPoint edges[] = {{w / 2, h - 1}, {w - 1, h / 2}, {0, h / 2}, {w / 2, 1}, {0, 0}, {w - 1, h - 1}, {0, h - 1}, {w - 1, 1}};
    for (const QPoint at : edges) {
        TestSupport::MousePress(&f.Dialog, at);
        // Each press gets a 1-pixel shake and a release. The move to the middle afterwards checks
        // that no size is left running after the release.
        TestSupport::MouseMove(&f.Dialog, at + QPoint(1, -1), Qt::LeftButton); // a shaky click
        TestSupport::MouseRelease(&f.Dialog, at + QPoint(1, -1));
        TestSupport::MouseMove(&f.Dialog, QPoint(w / 2, h / 2));
        EXPECT_EQ(entered, 0) << at.x() << "," << at.y();
        EXPECT_EQ(f.Dialog.geometry(), start);
    }
    // Every one of the 8 releases came back to the window.
    EXPECT_EQ(f.Frame.Count(WM_NCLBUTTONUP), 8);

    // A drag from the bottom border sizes from the press on, and stops at the release.
    const QPoint at(w / 2, h - 1);
    const QPoint global = f.Dialog.mapToGlobal(at);
    TestSupport::MousePress(&f.Dialog, at);
    // Past the threshold, sizing counts from the press, so 5 pixels down gives a height of h + 5.
    TestSupport::MouseMove(&f.Dialog, at + QPoint(0, 5), Qt::LeftButton);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(f.Dialog.height(), h + 5);
    TestSupport::MouseMove(&f.Dialog, f.Dialog.mapFromGlobal(global + QPoint(0, 30)), Qt::LeftButton);
    TestSupport::MouseRelease(&f.Dialog, f.Dialog.mapFromGlobal(global + QPoint(0, 30)));
    EXPECT_EQ(exited, 1);
    // After the release, moving the pointer further leaves the bottom at +30.
    TestSupport::MouseMove(&f.Dialog, f.Dialog.mapFromGlobal(global + QPoint(0, 60)));
    EXPECT_EQ(f.Dialog.geometry(), start.adjusted(0, 0, 0, 30));
    SetWindowLong(&f.Dialog, GWL_WNDPROC, old);
}

TEST(NonClient, ADialogsSizeGripStaysInTheCornerOfItsClient)
{
    TDialogFixture f;
    // The dialog creates a QSizeGrip child, which the test then finds.
    f.Dialog.setSizeGripEnabled(true);
    auto* grip = f.Dialog.findChild<QSizeGrip*>();
    ASSERT_NE(grip, nullptr);
    // The grip's bottom-right plus one is the corner it sits in.
    const auto corner = [&] { return grip->geometry().bottomRight() + QPoint(1, 1); };
    f.Skin();
    // With the band, the grip sits in the corner of the client: 200 - 6 = 194 and 150 - 6 = 144.
    EXPECT_EQ(corner(), f.Dialog.rect().marginsRemoved(f.Frame.Borders).bottomRight() + QPoint(1, 1));
    f.Dialog.resize(f.Dialog.size() + QSize(30, 20)); // the dialog puts it back on the frame here
    EXPECT_EQ(corner(), f.Dialog.rect().marginsRemoved(f.Frame.Borders).bottomRight() + QPoint(1, 1));
    // Without the frame band it is the window's corner again.
    f.Frame.Active = false;
    SetSkinnedFrame(&f.Dialog, false);
    // Without the skin, the grip returns to the window's own corner.
    EXPECT_EQ(corner(), QPoint(f.Dialog.width(), f.Dialog.height()));
}

TEST(NonClient, SystemCommandsAndTheSystemMenu)
{
    TDialogFixture f;
    f.Skin();
    QMenu* sys = GetSystemMenu(&f.Dialog, false);
    ASSERT_NE(sys, nullptr);
    // Asking again returns the same menu object.
    EXPECT_EQ(GetSystemMenu(&f.Dialog, false), sys);
    std::vector<unsigned> ids;
    for (int i = 0; i < GetMenuItemCount(sys); ++i)
        ids.push_back(GetMenuItemID(sys, i));
    // The 0 is the separator between maximise and close.
    EXPECT_EQ(ids, (std::vector<unsigned>{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE}));
    MENUITEMINFO info;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_STRING;
    ASSERT_TRUE(GetMenuItemInfo(sys, SC_RESTORE, false, info));
    EXPECT_EQ(info.fState & MFS_GRAYED, unsigned(MFS_GRAYED)); // a normal window cannot be restored
    ASSERT_TRUE(GetMenuItemInfo(sys, SC_CLOSE, false, info));
    EXPECT_EQ(info.fState & MFS_GRAYED, 0u);
    // The close item's text contains a tab, which separates the item text from a shortcut shown
    // with it.
    EXPECT_TRUE(info.dwTypeData.contains(QLatin1Char('\t')));

    // A dialog has no maximise box, so the item is disabled until the style gets one.
    ASSERT_TRUE(GetMenuItemInfo(sys, SC_MAXIMIZE, false, info));
    EXPECT_EQ(info.fState & MFS_GRAYED, unsigned(MFS_GRAYED));
    SetWindowLong(&f.Dialog, GWL_STYLE, GetWindowLong(&f.Dialog, GWL_STYLE) | WS_MAXIMIZEBOX);
    // Reading the menu again after the style change shows maximise enabled.
    ASSERT_TRUE(GetMenuItemInfo(GetSystemMenu(&f.Dialog, false), SC_MAXIMIZE, false, info));
    EXPECT_EQ(info.fState & MFS_GRAYED, 0u);

    // Choosing an item posts WM_SYSCOMMAND; the default maximises the frameless window.
    std::vector<WPARAM> commands;
    TWndProc old = SetWindowLong(&f.Dialog, GWL_WNDPROC, [&](TMessage& m) {
        if (m.Msg == WM_SYSCOMMAND)
            commands.push_back(m.WParam);
        CallWindowProc(old, m);
    });
    // Triggering the action posts WM_SYSCOMMAND, so it arrives only when the posted events are
    // sent.
    for (QAction* a : sys->actions())
        if (MenuItemCommand(a) == SC_MAXIMIZE)
            a->trigger();
    QCoreApplication::sendPostedEvents(&f.Dialog);
    EXPECT_EQ(commands, (std::vector<WPARAM>{SC_MAXIMIZE}));
    EXPECT_TRUE(IsZoomed(&f.Dialog));
    ASSERT_TRUE(GetMenuItemInfo(GetSystemMenu(&f.Dialog, false), SC_RESTORE, false, info));
    // Restore becomes enabled once the window is maximised.
    EXPECT_EQ(info.fState & MFS_GRAYED, 0u);
    SendMessage(&f.Dialog, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(&f.Dialog));
    // SC_CLOSE through the default procedure hides the dialog.
    SendMessage(&f.Dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(f.Dialog.isVisible());
    SetWindowLong(&f.Dialog, GWL_WNDPROC, old);
}

namespace {
// A dialog with a spin box that has the focus and a default button: the keys
// a keyboard move or size takes would change the value or accept the dialog.
struct TKeyDialog {
    QDialog Dialog;
    QSpinBox* Spin;
    // The dialog is shown, active and focused on the spin box, so key clicks go where a user's
    // keys would.
    TKeyDialog()
    {
        auto* layout = new QVBoxLayout(&Dialog);
        Spin = new QSpinBox;
        // The range lets both directions change the value. The value starts at 0, which the checks
        // below compare against.
        Spin->setRange(-10, 10);
        layout->addWidget(Spin);
        auto* ok = new QPushButton(QStringLiteral("OK"));
        // With a default button, Return or Enter reaching the dialog would accept it.
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &Dialog, &QDialog::accept);
        layout->addWidget(ok);
        Dialog.setGeometry(200, 150, 220, 140);
        Dialog.show();
        QApplication::setActiveWindow(&Dialog);
        Spin->setFocus();
        QCoreApplication::processEvents();
    }
    void Keys(std::initializer_list<Qt::Key> keys)
    {
        // Each key is sent to the spin box, the focus widget, as a press and a release.
        for (Qt::Key k : keys)
            QTest::keyClick(Spin, k);
    }
};
} // namespace

TEST(NonClient, TheKeyboardMovesAndSizesFromTheSystemMenuAndNoKeyReachesTheClient)
{
    TKeyDialog d;
    // A resizable dialog has WS_THICKFRAME, and the keyboard size below needs it.
    ASSERT_TRUE(GetWindowLong(&d.Dialog, GWL_STYLE) & WS_THICKFRAME);
    const QPoint start = d.Dialog.pos();
    int accepted = 0;
    QObject::connect(&d.Dialog, &QDialog::accepted, [&] { ++accepted; });

    // Move: the arrows move the window, Escape puts it back.
    SendMessage(&d.Dialog, WM_SYSCOMMAND, SC_MOVE, 0);
    // SC_MOVE starts a keyboard move in which each arrow moves the window 8 pixels. Down, Down,
    // Right therefore gives (8,16).
    d.Keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right});
    EXPECT_EQ(d.Dialog.pos(), start + QPoint(8, 16));
    d.Keys({Qt::Key_Escape});
    EXPECT_EQ(d.Dialog.pos(), start);
    EXPECT_TRUE(d.Dialog.isVisible()); // Escape did not reject the dialog
    // Enter ends where it is, and does not accept the dialog.
    SendMessage(&d.Dialog, WM_SYSCOMMAND, SC_MOVE, 0);
    // The letter key is ignored, so the spin box stays 0. Return ends the move at (-8,-8) without
    // accepting the dialog.
    d.Keys({Qt::Key_Up, Qt::Key_Left, Qt::Key_A, Qt::Key_Return});
    EXPECT_EQ(d.Dialog.pos(), start + QPoint(-8, -8));
    EXPECT_EQ(d.Spin->value(), 0);
    EXPECT_EQ(accepted, 0);
    EXPECT_TRUE(d.Dialog.isVisible());

    // Size: the first arrow of each direction picks the edge.
    const QRect moved = d.Dialog.geometry();
    // In a keyboard size the first Right picks the right edge and moves it, and the second moves
    // it again: 16 wider. Down picks the bottom edge: 8 taller.
    SendMessage(&d.Dialog, WM_SYSCOMMAND, SC_SIZE, 0);
    d.Keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Down});
    EXPECT_EQ(d.Dialog.geometry(), moved.adjusted(0, 0, 16, 8));
    d.Keys({Qt::Key_Escape});
    EXPECT_EQ(d.Dialog.geometry(), moved);
    SendMessage(&d.Dialog, WM_SYSCOMMAND, SC_SIZE, 0);
    // Left and Up pick the left and top edges, each moved out by 8. Keypad Enter ends the size.
    d.Keys({Qt::Key_Left, Qt::Key_Up, Qt::Key_Enter});
    EXPECT_EQ(d.Dialog.geometry(), moved.adjusted(-8, -8, 0, 0));
    EXPECT_EQ(d.Spin->value(), 0);
    EXPECT_EQ(accepted, 0);

    // Over: the keys are the client's again.
    d.Keys({Qt::Key_Up});
    EXPECT_EQ(d.Spin->value(), 1);
}

TEST(NonClient, AFixedWindowHasNoSizeAndItsBorderNeitherSizesNorMoves)
{
    TKeyDialog d;
    // A fixed size takes WS_THICKFRAME away, as the assertion after skinning confirms.
    d.Dialog.setFixedSize(d.Dialog.size());
    TFrameProc frame;
    frame.Attach(&d.Dialog);
    frame.Active = true;
    SetSkinnedFrame(&d.Dialog, true);
    SetWindowPos(&d.Dialog, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ASSERT_FALSE(GetWindowLong(&d.Dialog, GWL_STYLE) & WS_THICKFRAME);
    // "Velikost" is disabled; asked anyway, the keys stay the client's.
    MENUITEMINFO info;
    info.fMask = MIIM_STATE;
    QMenu* sys = GetSystemMenu(&d.Dialog, false);
    // Invoking aboutToShow updates the item states as opening the menu would.
    QMetaObject::invokeMethod(sys, "aboutToShow");
    ASSERT_TRUE(GetMenuItemInfo(sys, SC_SIZE, false, info));
    EXPECT_EQ(info.fState & MFS_GRAYED, unsigned(MFS_GRAYED));
    const QRect g = d.Dialog.geometry();
    // On a fixed window SC_SIZE starts nothing: the geometry stays, and Up goes to the spin box
    // and raises it to 1.
    SendMessage(&d.Dialog, WM_SYSCOMMAND, SC_SIZE, 0);
    d.Keys({Qt::Key_Up});
    EXPECT_EQ(d.Dialog.geometry(), g);
    EXPECT_EQ(d.Spin->value(), 1);

    // The left, right and bottom bands are border; a drag there leaves the window where it is.
    const QPoint left(2, d.Dialog.height() / 2);
    const QPoint bottom(d.Dialog.width() / 2, d.Dialog.height() - 2);
    for (const QPoint at : {left, bottom}) {
        // The point is packed as screen coordinates, which is what the hit test expects.
        const LPARAM screen = MakeLParam(d.Dialog.mapToGlobal(at).x(), d.Dialog.mapToGlobal(at).y());
        // x = 2, and two rows above the bottom, lie in the 6-pixel bands. There a fixed window
        // reports HTBORDER instead of a sizing edge.
        EXPECT_EQ(SendMessage(&d.Dialog, WM_NCHITTEST, 0, screen), HTBORDER);
        TestSupport::MousePress(&d.Dialog, at);
        TestSupport::MouseMove(&d.Dialog, at + QPoint(30, 30), Qt::LeftButton);
        TestSupport::MouseRelease(&d.Dialog, at + QPoint(30, 30));
        // A drag from a plain border neither sizes nor moves the window.
        EXPECT_EQ(d.Dialog.geometry(), g);
    }
    SetWindowLong(&d.Dialog, GWL_WNDPROC, frame.Old);
}

TEST(NonClient, WindowRegionIsStoredAndCleared)
{
    QDialog dlg;
    dlg.resize(100, 80);
    // A window has no region until one is set.
    EXPECT_FALSE(GetWindowRgn(&dlg).has_value());
    TRegion r = CreateRectRgn(0, 0, 100, 80);
    // The region is the 100x80 rectangle minus a 20x20 ellipse in the top-left corner.
    CombineRgn(r, r, CreateEllipticRgn(0, 0, 20, 20), RGN_DIFF);
    ASSERT_TRUE(SetWindowRgn(&dlg, r, true));
    ASSERT_TRUE(GetWindowRgn(&dlg).has_value());
    // The stored region comes back unchanged, and the widget mask matches it.
    EXPECT_EQ(*GetWindowRgn(&dlg), r);
    EXPECT_EQ(dlg.mask(), r.ToQRegion());
    // nullopt clears both the stored region and the mask.
    ASSERT_TRUE(SetWindowRgn(&dlg, std::nullopt, true));
    EXPECT_FALSE(GetWindowRgn(&dlg).has_value());
    EXPECT_TRUE(dlg.mask().isEmpty());
}

TEST(NonClient, SkinnedMessageBoxKeepsTheSizeItIsGiven)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Title"), QStringLiteral("Some text"));
    box.show();
    QCoreApplication::processEvents();
    const QSize natural = box.size();
    // Under the skin, the box is sized by hand to 60 wider and 20 taller than its natural size.
    ASSERT_TRUE(SetSkinnedFrame(&box, true));
    SetWindowPos(&box, nullptr, 0, 0, natural.width() + 60, natural.height() + 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_NE(box.layout(), nullptr);
    const QMargins margins = box.layout()->contentsMargins();
    // New margins ask for a layout. Under a skinned frame the box must keep the size it was given
    // rather than fit its contents.
    box.layout()->setContentsMargins(margins + QMargins(30, 0, 30, 0)); // asks for a new layout
    QCoreApplication::processEvents();
    EXPECT_EQ(box.size(), natural + QSize(60, 20));
    // Unskinned, it fits itself to its contents again as Qt does.
    ASSERT_TRUE(SetSkinnedFrame(&box, false));
    box.layout()->setContentsMargins(margins);
    QCoreApplication::processEvents();
    // Unskinned, the same relayout brings back the natural size.
    EXPECT_EQ(box.size(), natural);
}

TEST(NonClient, AnIdleSkinnedMessageBoxLaysItselfOutNoMore)
{
    // Each layout request of a box under a skinned frame must not ask for the next.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Title"), QStringLiteral("Some text"),
                    QMessageBox::Yes | QMessageBox::No);
    box.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(SetSkinnedFrame(&box, true));
    box.layout()->invalidate(); // one request, as a change of its contents makes
    // Counts LayoutRequest events without filtering any of them out.
    struct TCounter : QObject {
        int Requests = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            Requests += e->type() == QEvent::LayoutRequest;
            return false;
        }
    } counter;
    box.installEventFilter(&counter);
    // Runs the event loop for a second. A box that asked again on each layout would pile up
    // requests here.
    TestSupport::RunEventsFor(1000, "the box does not ask to be laid out again and again");
    box.removeEventFilter(&counter);
    // At most two requests: the one started above and one that may follow it.
    EXPECT_LE(counter.Requests, 2);
    EXPECT_TRUE(box.isVisible());
}

TEST(NonClient, PassThroughSubclassingLeavesAMessageBoxLookingAsBefore)
{
    QMessageBox plain(QMessageBox::Warning, QStringLiteral("T"), QStringLiteral("Same text"));
    QMessageBox subclassed(QMessageBox::Warning, QStringLiteral("T"), QStringLiteral("Same text"));
    std::vector<unsigned> seen;
    // Records every message and passes it on unchanged.
    TWndProc old = SetWindowLong(&subclassed, GWL_WNDPROC, [&](TMessage& m) {
        seen.push_back(m.Msg);
        CallWindowProc(old, m);
    });
    plain.show();
    subclassed.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(plain.size(), subclassed.size());
    // Both boxes must give identical images.
    EXPECT_EQ(plain.grab().toImage(), subclassed.grab().toImage());
    // The erase and calc-size messages did reach the subclass. Forwarding them still leaves no
    // insets.
    EXPECT_NE(std::find(seen.begin(), seen.end(), unsigned(WM_ERASEBKGND)), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), unsigned(WM_NCCALCSIZE)), seen.end());
    EXPECT_TRUE(NonClientInsets(&subclassed).isNull());
    SetWindowLong(&subclassed, GWL_WNDPROC, old);
}

TEST(NonClient, SizeMessagesTellTheClientSizeAndTheStateAndWindowsPrintThemselves)
{
    TDialogFixture f;
    std::vector<std::pair<WPARAM, LPARAM>> sizes;
    // Records the wParam state and the lParam size of every WM_SIZE.
    TWndProc old = SetWindowLong(&f.Dialog, GWL_WNDPROC, [&](TMessage& m) {
        if (m.Msg == WM_SIZE)
            sizes.emplace_back(m.WParam, m.LParam);
        CallWindowProc(old, m);
    });
    // The recording procedure wraps the frame procedure the fixture attached, so it sees the sizes
    // produced under the band.
    f.Skin();
    // The sizes sent while skinning are dropped, so only the resize below is checked.
    sizes.clear();
    // The matching WM_SIZE carries the client, 220 - 12 = 208 by 160 - 30 = 130.
    f.Dialog.resize(220, 160);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().first, WPARAM(SIZE_RESTORED));
    EXPECT_EQ(sizes.back().second, MakeLParam(220 - 12, 160 - 30)); // the client, not the window
    // Maximising reports SIZE_MAXIMIZED, and restoring goes back to SIZE_RESTORED.
    SendMessage(&f.Dialog, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(sizes.back().first, WPARAM(SIZE_MAXIMIZED));
    SendMessage(&f.Dialog, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_EQ(sizes.back().first, WPARAM(SIZE_RESTORED));

    // WM_PRINT draws the window with its frame band into the painter.
    QImage image(f.Dialog.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        // WM_PRINT takes the painter as its wParam and returns 1 when it drew.
        EXPECT_EQ(SendMessage(&f.Dialog, WM_PRINT, WParamOf(&p), 0), 1);
    }
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red));
    // Window pixel (50,60) is the button's (44,36), because the client starts at (6,24).
    EXPECT_EQ(image.pixelColor(50, 60), f.Button->grab().toImage().pixelColor(50 - 6, 60 - 24));
    SetWindowLong(&f.Dialog, GWL_WNDPROC, old);
}

TEST(NonClient, QtDialogsRunModallyUnderASkinnedFrame)
{
    QFileDialog file(nullptr, QStringLiteral("Open"));
    // Non-native dialogs are Qt windows, so the hook and the subclassing reach them.
    file.setOption(QFileDialog::DontUseNativeDialog, true);
    QColorDialog colour;
    colour.setOption(QColorDialog::DontUseNativeDialog, true);
    for (QDialog* dialog : std::initializer_list<QDialog*>{&file, &colour}) {
        TFrameProc frame;
        frame.Active = true;
        HHOOK hook = 0;
        // On the dialog's first activation, while exec is starting, the frame is attached and
        // skinned. The frame.Window check keeps later activations from attaching again.
        hook = SetWindowsHookEx(WH_CBT, [&](int code, WPARAM w, LPARAM l) -> LRESULT {
            if (code == HCBT_ACTIVATE && HwndOf(w) == dialog && !frame.Window) {
                frame.Attach(dialog);
                SetSkinnedFrame(dialog, true);
                // The window grows by the band, 6 + 6 wide and 24 + 6 tall, so the dialog's
                // contents keep their size.
                SetWindowPos(dialog, nullptr, 0, 0, dialog->width() + 12, dialog->height() + 30,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            }
            return CallNextHookEx(hook, code, w, l);
        });
        bool ranToTheTimer = false;
        // The callback runs once the dialog is visible in its frame, inside exec's loop. Rejecting
        // then ends exec.
        TestSupport::WhenReady([&] { return dialog->isVisible() && frame.Window; }, "the dialog in its frame", [&] {
            ranToTheTimer = dialog->isVisible();
            dialog->reject();
        });
        dialog->exec();
        // Set only if the callback ran while the dialog was shown modally.
        EXPECT_TRUE(ranToTheTimer) << dialog->metaObject()->className();
        EXPECT_NE(frame.Window, nullptr) << dialog->metaObject()->className();
        EXPECT_EQ(NonClientInsets(dialog), frame.Borders);
        UnhookWindowsHookEx(hook);
        // The procedure is put back only if it was attached. The hook is already removed, before
        // frame goes out of scope.
        if (frame.Window)
            SetWindowLong(dialog, GWL_WNDPROC, frame.Old);
        SetSkinnedFrame(dialog, false);
    }
}
