#include "designer/main/program_trace.h"

#include "classlib/forms/application.h"
#include "classlib/forms/form.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
// The form whose window this is; a dialog of Qt's opened over a form is none.
TCustomForm* OwnWindow(QWidget* w)
{
    TCustomForm* f = w ? TCustomForm::FormOfWidget(w) : nullptr;
    return f && f->Window() == w ? f : nullptr;
}

// What waits for the program to be ready, and what holds its end.
struct TReadiness {
    bool Ready = false;
    std::vector<std::function<void()>> Waiting;
    std::vector<std::function<bool()>> Holds;
};

TReadiness& Readiness()
{
    static TReadiness readiness;
    return readiness;
}

void BecomeReady()
{
    TReadiness& r = Readiness();
    if (r.Ready)
        return;
    r.Ready = true;
    const std::vector<std::function<void()>> waiting = std::move(r.Waiting);
    r.Waiting.clear();
    for (const auto& act : waiting)
        act();
}

class TTraceFilter : public QObject {
public:
    explicit TTraceFilter(bool print) : FPrint(print) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate) {
            // The window the program itself takes keys for, which can lag
            // behind the window system's focus.
            auto* w = qobject_cast<QWidget*>(o);
            if (w && w->isWindow()) {
                if (qobject_cast<QMessageBox*>(w))
                    Print("active %s\n", QStringLiteral("message"));
                else if (TCustomForm* f = OwnWindow(w))
                    Print("active %s\n", f->Name());
            }
        } else if (e->type() == QEvent::Show) {
            auto* w = qobject_cast<QWidget*>(o);
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                // The words as written, without the joiners that keep an
                // address or a path on one line.
                Print("message %s\n", QString(box->text()).remove(QChar(0x2060)));
            } else if (qobject_cast<QDialog*>(w) && !OwnWindow(w)) {
                Print("dialog %s\n", w->windowTitle());
            }
            if (auto* menu = qobject_cast<QMenu*>(w))
                Print("popup %s\n", menu->title());
            if (w && w->isWindow()) {
                if (TCustomForm* f = OwnWindow(w)) {
                    Print("shown %s\n", f->Name() + QLatin1Char(' ') + f->Caption());
                    // Once the loop is idle again, the window's show handler (and a
                    // file it opened) is done.
                    if (!FReadyPosted) {
                        FReadyPosted = true;
                        QPointer<QWidget> window = w;
                        QTimer::singleShot(0, qApp, [this, window] {
                            TCustomForm* shown = window ? TCustomForm::FormOfWidget(window) : nullptr;
                            Print("ready %s\n", shown ? shown->Name() + QLatin1Char(' ') + shown->Caption()
                                                      : QStringLiteral(" "));
                            BecomeReady();
                        });
                    }
                } else if (qobject_cast<QDialog*>(w)) {
                    // A message shown before any window holds the start until it is answered.
                    QTimer::singleShot(0, qApp, BecomeReady);
                }
            }
        }
        return false;
    }

private:
    void Print(const char* format, const QString& text) const
    {
        if (!FPrint)
            return;
        std::fprintf(stderr, format, qPrintable(text));
        std::fflush(stderr);
    }

    bool FPrint;
    bool FReadyPosted = false;
};

void Quit()
{
    // A switch of the skin on its way to the windows is let through first.
    const std::vector<std::function<bool()>>& holds = Readiness().Holds;
    if (std::any_of(holds.begin(), holds.end(), [](const auto& hold) { return hold(); })) {
        QTimer::singleShot(10, qApp, Quit);
        return;
    }
    // The captions of the windows still shown tell what they hold at the end.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (TCustomForm* f = TCustomForm::FormOfWidget(w); f && w->isVisible())
            std::fprintf(stderr, "caption %s %s\n", qPrintable(f->Name()), qPrintable(f->Caption()));
    std::fprintf(stderr, "quit\n");
    std::fflush(stderr);
    // Ends every modal loop and the main loop, as closing the program would.
    if (Application)
        Application->Terminate();
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
}
} // namespace

void InstallProgramTrace()
{
    bool ok = false;
    const int ms = qEnvironmentVariable("TESSAVIK_QUIT_AFTER").toInt(&ok);
    const bool print = qEnvironmentVariable("TESSAVIK_TRACE") == QLatin1String("1");
    if (print || (ok && ms > 0))
        qApp->installEventFilter(new TTraceFilter(print));
    if (ok && ms > 0)
        WhenProgramReady([ms] { QTimer::singleShot(ms, qApp, Quit); });
}

void WhenProgramReady(std::function<void()> act)
{
    if (Readiness().Ready)
        act();
    else
        Readiness().Waiting.push_back(std::move(act));
}

void HoldProgramEnd(std::function<bool()> hold) { Readiness().Holds.push_back(std::move(hold)); }
