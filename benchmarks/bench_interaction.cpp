// bench-layer: tv_designer
// Dragging and selecting on the design surface of designs of n objects (texts,
// shapes and small key-colour logos), driven by mouse events that Qt routes
// through the main window as the window system hands them over: each move of
// a drag repaints the surface, as the designer does. Prints, per design size,
// the median time of one drag step (a mouse move and its repaint) and of a
// click that selects another object (press, release and the paints they ask),
// in wall time and in the processor time of the program's thread (steadier on
// a busy machine).
// Usage: bench_interaction [SIZES...] [--steps N] [--clicks N]   (default 10 1000 5000)
#include "classlib/controls/ext_controls.h"
#include "classlib/controls/image.h"
#include "classlib/controls/std_controls.h"
#include "classlib/forms/application.h"
#include "classlib/forms/message_box.h"
#include "classlib/pictures/bitmap.h"
#include "classlib/pictures/picture.h"
#include "designer/main/frm_main.h"
#include "median.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <vector>

Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace {
double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Wall and processor time of one step.
class TStepTimer {
public:
    TStepTimer() : FCpu(ThreadCpuMs()) { FWall.start(); }
    double WallMs() const { return static_cast<double>(FWall.nsecsElapsed()) / 1e6; }
    double CpuMs() const { return ThreadCpuMs() - FCpu; }

private:
    QElapsedTimer FWall;
    double FCpu;
};

// Mouse input through the surface's top-level window, so Qt picks the widget
// under the pointer and keeps the grab during a drag.
class TWindowMouse {
public:
    explicit TWindowMouse(QWidget* surface) : FSurface(surface) {}
    void Press(QPoint p) { Send(p, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton); }
    void Move(QPoint p) { Send(p, QEvent::MouseMove, Qt::NoButton, FButtons); }
    void Release(QPoint p) { Send(p, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton); }

private:
    void Send(QPoint p, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons after)
    {
        QWindow* window = FSurface->window()->windowHandle();
        // Far apart in time: no two presses make a double click.
        FClock += 1000;
        FButtons = after;
        const QPoint global = FSurface->mapToGlobal(p);
        qt_handleMouseEvent(window, QPointF(window->mapFromGlobal(global)), QPointF(global), FButtons, button, type,
                            Qt::NoModifier, FClock);
        // The event and every paint it asked for.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    QWidget* FSurface;
    Qt::MouseButtons FButtons;
    int FClock = 1000000;
};

QImage KeyColourLogo(int size)
{
    QImage logo(size, size, QImage::Format_RGB32);
    logo.fill(qRgb(255, 0, 255));
    QPainter p(&logo);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 90, 0));
    p.drawEllipse(2, 2, size - 4, size - 4);
    return logo;
}

TLabel* AddText(TFrmMain* m, const QString& caption, int x, int y)
{
    auto* l = new TLabel(m);
    l->Font()->SetName(QStringLiteral("Arial"));
    l->Font()->SetSize(12);
    l->Font()->SetColor(clNavy);
    l->SetCaption(caption);
    l->SetAutoSize(false);
    l->SetTransparent(true);
    l->SetTag(1);
    l->SetParent(m->PNLCD);
    l->SetBounds(x, y, 120, 40);
    m->SetObjectHandlers(l);
    return l;
}

// n objects spread over the disc: of every four two texts, a shape and a logo.
// The last two, on top, are the ones dragged and clicked.
void BuildDesign(TFrmMain* m, int n)
{
    const QImage logo = KeyColourLogo(32);
    unsigned seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    for (int i = 0; i < n - 2; ++i) {
        const int x = 20 + next(320), y = 20 + next(380);
        switch (i % 4) {
        case 0:
        case 1:
            AddText(m, QStringLiteral("Skladba %1\r\nInterpret").arg(i + 1), x, y);
            break;
        case 2: {
            auto* s = new TShape(m);
            s->SetShape(i % 3 == 0 ? stEllipse : stRoundRect);
            s->Brush()->SetStyle(bsClear);
            s->Pen()->SetColor(clMaroon);
            s->SetTag(1);
            s->SetParent(m->PNLCD);
            s->SetBounds(x, y, 60, 40);
            m->SetObjectHandlers(s);
            break;
        }
        default: {
            auto* image = new TImage(m);
            image->Picture()->Bitmap()->SetImage(logo);
            image->SetStretch(true);
            image->SetTransparent(true);
            image->SetTag(1);
            image->SetParent(m->PNLCD);
            image->SetBounds(x, y, 40, 40);
            m->SetObjectHandlers(image);
            break;
        }
        }
    }
    AddText(m, QStringLiteral("Druhý text"), 250, 120);
    AddText(m, QStringLiteral("Název alba\r\nInterpret"), 170, 340);
    m->RenumberObjects();
    m->RebuildLayerList();
}

struct TResult {
    double DragStep = 0, DragStepCpu = 0, Click = 0, ClickCpu = 0;
};

TResult Measure(int n, int steps, int clicks)
{
    TFrmMain main(nullptr);
    main.DoCreate();
    main.FirstShow = false;
    main.SetStartFile(QString());
    main.Show();
    main.SetBounds(0, 0, 1200, 900);
    BuildDesign(&main, std::max(n, 2));
    QCoreApplication::processEvents();
    QWidget* surface = main.PNLCD->Handle();
    TWindowMouse mouse(surface);
    const QPoint dragged(230, 360), other(310, 140);

    // A drag of the topmost text, back and forth, one move at a time.
    std::vector<double> moves, moveCpu;
    mouse.Press(dragged);
    TControl* text = main.SelectedObject;
    const int startLeft = text->Left();
    bool moved = false;
    QPoint at = dragged;
    for (int i = 0; i < steps; ++i) {
        at += QPoint(i % 20 < 10 ? 2 : -2, i % 20 < 10 ? 1 : -1);
        const TStepTimer t;
        mouse.Move(at);
        moves.push_back(t.WallMs());
        moveCpu.push_back(t.CpuMs());
        moved = moved || text->Left() != startLeft;
    }
    mouse.Release(at);
    if (!moved || text->ClassName() != QLatin1String("TLabel"))
        std::printf("warning: the drag moved no text\n");

    // Clicks that select the two top texts in turn.
    std::vector<double> selects, selectCpu;
    TControl* otherText = nullptr;
    for (int i = 0; i < clicks; ++i) {
        const QPoint p = i % 2 == 0 ? other : at;
        const TStepTimer t;
        mouse.Press(p);
        mouse.Release(p);
        selects.push_back(t.WallMs());
        selectCpu.push_back(t.CpuMs());
        if (i == 0)
            otherText = main.SelectedObject;
    }
    if (otherText == text || main.SelectedObject != (clicks % 2 == 1 ? otherText : text))
        std::printf("warning: the clicks did not select the two texts in turn\n");
    return {Median(moves), Median(moveCpu), Median(selects), Median(selectCpu)};
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    TApplication::InitializeExisting();
    SetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDOK; });

    std::vector<int> sizes;
    int steps = 60, clicks = 15;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--steps") && i + 1 < argc)
            steps = QString::fromLocal8Bit(argv[++i]).toInt();
        else if (a == QLatin1String("--clicks") && i + 1 < argc)
            clicks = QString::fromLocal8Bit(argv[++i]).toInt();
        else
            sizes.push_back(a.toInt());
    }
    if (sizes.empty())
        sizes = {10, 1000, 5000};
    steps = std::max(steps, 1);
    clicks = std::max(clicks, 1);

    std::printf("%8s  %16s  %16s  %16s  %16s\n", "objects", "drag step (ms)", "drag step cpu", "click (ms)", "click cpu");
    for (int n : sizes) {
        const TResult r = Measure(n, steps, clicks);
        std::printf("%8d  %16.2f  %16.2f  %16.2f  %16.2f\n", n, r.DragStep, r.DragStepCpu, r.Click, r.ClickCpu);
        std::fflush(stdout);
    }
    TApplication::Finalize();
    return 0;
}
