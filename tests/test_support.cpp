/*
 * Helpers the test programs share. Bounded waits run the event loop until a condition holds; when
 * the ceiling from WaitCeilingMs passes first, they fail the test and name the state they waited
 * for. Hooks answer modal windows and popups from inside the loop those windows start. Scoped
 * objects make a folder full or a file unreadable and undo it in their destructors. Mouse input
 * can go straight to a widget or through Qt's own window routing. The waits, hooks and
 * TMessageBoxAnswer all poll through QTimer or processEvents, so they need the QApplication that
 * main builds before any test runs.
 */
#include "test_support.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "classlib/forms/application.h"
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <memory>
#include <vector>

// Qt GUI's exported function that delivers a mouse event to a window the way the window system
// would; it is declared here so TSystemMouse::Send can call it and let Qt do the routing.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace TestSupport {

void InitApplication(QApplication* app)
{
    Q_UNUSED(app);
    // Only the TApplication side is set up here; the QApplication pointer is not used. main calls
    // FinishApplication after RUN_ALL_TESTS to finalize the same object.
    TApplication::InitializeExisting();
}

void FinishApplication() { TApplication::Finalize(); }

int WaitCeilingMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("TV_TEST_WAIT_CEILING_MS", &ok);
    // An unset, non-numeric, zero or negative value falls back to 60000 ms:
    // TV_TEST_WAIT_CEILING_MS=abc gives 60000, while =5000 gives 5000.
    return ok && ms > 0 ? ms : 60000;
}

bool WaitFor(const std::function<bool()>& ready, const QString& state, int ceilingMs)
{
    // The deadline is fixed before the first check, so time spent inside ready() and in event
    // handlers counts against the ceiling.
    QDeadlineTimer deadline(ceilingMs);
    for (;;) {
        if (ready())
            return true;
        if (deadline.hasExpired())
            break;
        // Events run for at most 10 ms per round, and then deleteLater requests are flushed, which
        // processEvents does not run at this loop level. This lets a condition that waits on an
        // object's destruction become true.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The 1 ms sleep keeps the loop from spinning at full CPU when nothing is posted.
        QTest::qSleep(1);
    }
    // One last check after the deadline, so a state reached during the final round still counts as
    // success.
    if (ready())
        return true;
    ADD_FAILURE() << "gave up after " << ceilingMs << " ms waiting for: " << state.toStdString();
    return false;
}

void Pump()
{
    // Two passes, so events that handlers post during the first pass also run in the second.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void WaitIdle()
{
    // The dispatcher's processEvents returns false when it found nothing to do, so the wait ends
    // at the first round that handled no event. Timers not yet due do not keep it busy.
    WaitFor([] { return !QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents); },
            QStringLiteral("the event loop idle"));
}

namespace {
bool Exposed(const QWidget* window)
{
    // windowHandle() is null until the widget has a native window, so it is checked before
    // isExposed() is called.
    return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}
} // namespace

bool WaitExposed(QWidget* window)
{
    return WaitFor([window] { return Exposed(window); },
                   QStringLiteral("the window %1 exposed").arg(window->objectName()));
}

bool WaitActive(QWidget* window)
{
    return WaitFor([window] { return Exposed(window) && window->isActiveWindow(); },
                   QStringLiteral("the window %1 shown and active").arg(window->objectName()));
}

void WhenPopupOpen(QWidget* popup, const std::function<void()>& act)
{
    // The check runs inside the popup's own exec loop, which WhenReady's zero-time timer reaches.
    WhenReady([popup] { return QApplication::activePopupWidget() == popup; }, QStringLiteral("the popup menu open"),
              act);
}

// The timer is owned here; destroying the object at the end of the scope stops it, so act can
// never fire during a later test.
TGiveUp::TGiveUp(const std::function<void()>& act) : FTimer(std::make_unique<QTimer>())
{
    const int ceiling = WaitCeilingMs();
    FTimer->setSingleShot(true);
    // The ceiling is captured by value because the lambda runs later. The failure is recorded
    // before act runs, and act closes whatever modal showing is stuck.
    QObject::connect(FTimer.get(), &QTimer::timeout, [act, ceiling] {
        ADD_FAILURE() << "gave up after " << ceiling << " ms on a modal window that stayed open";
        act();
    });
    FTimer->start(ceiling);
}

TGiveUp::~TGiveUp() = default;

bool WaitFinished(QProcess& process, const QString& what)
{
    const int ceiling = WaitCeilingMs();
    // A process that has already ended succeeds at once. waitForFinished blocks without running
    // the event loop.
    if (process.state() == QProcess::NotRunning || process.waitForFinished(ceiling))
        return true;
    ADD_FAILURE() << "gave up after " << ceiling << " ms waiting for the end of: " << what.toStdString();
    // Killing and then waiting without a limit reaps the process, so it does not outlive the test.
    process.kill();
    process.waitForFinished();
    return false;
}

void RunEventsFor(int ms, const char* why)
{
    Q_UNUSED(why);
    // why is only for the reader of the test; qWait keeps processing events for the whole ms.
    QTest::qWait(ms);
}

void WhenReady(const std::function<bool()>& ready, const QString& state, const std::function<void()>& act)
{
    // A zero-time single shot runs at the next event loop turn, which is the nested loop that the
    // caller's exec or ShowModal is about to enter. The wait and act therefore run inside that
    // loop, and act runs whatever WaitFor returned.
    QTimer::singleShot(0, qApp, [ready, state, act] {
        WaitFor(ready, state);
        act();
    });
}

void WhenModalActive(const std::function<void(QWidget* modal)>& act)
{
    // A modal widget existing is not enough: it must also be the active window before keys are
    // sent to it.
    const auto active = [] {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->isActiveWindow();
    };
    WhenReady(active, QStringLiteral("a modal window with the keyboard"), [act] {
        // The modal widget is fetched again when act is due; if the wait failed and no modal
        // widget is shown, act is skipped.
        if (QWidget* modal = QApplication::activeModalWidget())
            act(modal);
    });
}

// These paths are fixed at build time by the TV_*_DIR macros.
QString TestDataDir() { return QStringLiteral(TV_TESTDATA_DIR); }
QString BinDir() { return QStringLiteral(TV_BIN_DIR); }
QString SourceDir() { return QStringLiteral(TV_SOURCE_DIR); }

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString MakeTempDir()
{
    // Static, so each QTemporaryDir stays on disk until the program exits; the vector's
    // destruction then removes every folder.
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    dirs.push_back(std::make_unique<QTemporaryDir>());
    return dirs.back()->path();
}

TFullDisk::TFullDisk(const QString& dir) : FDir(dir)
{
    QDir().mkpath(dir);
    // mount needs privilege. When it fails, FMounted stays false and Fill falls back to the
    // file-size limit.
    if (qEnvironmentVariableIsEmpty("TV_TEST_NO_MOUNT"))
        FMounted = mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=64k") == 0;
}

TFullDisk::~TFullDisk()
{
    // Release runs first, so the filler file is removed or the limit restored before the tmpfs is
    // detached.
    Release();
    // MNT_DETACH unmounts lazily, so files still open in the folder do not block the unmount.
    if (FMounted)
        umount2(QFile::encodeName(FDir).constData(), MNT_DETACH);
}

void TFullDisk::Fill()
{
    // FFull pairs Fill with Release: without it, a second Fill would overwrite the saved limit
    // with 0.
    if (FFull)
        return;
    FFull = true;
    if (FMounted) {
        const QByteArray filler = QFile::encodeName(FDir + QStringLiteral("/.zaplneno"));
        // The filler lives inside the mounted folder itself. It is written in 4096-byte blocks
        // until the 64k tmpfs refuses, then in single bytes until the last partial block is also
        // taken.
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const QByteArray block(4096, 'x');
        while (fd >= 0 && ::write(fd, block.constData(), block.size()) > 0) {
        }
        // The last blocks may be smaller than a page.
        while (fd >= 0 && ::write(fd, block.constData(), 1) > 0) {
        }
        if (fd >= 0)
            ::close(fd);
        return;
    }
    // Without a mount, a soft RLIMIT_FSIZE of 0 makes any write that would grow a file fail.
    // SIGXFSZ is ignored so the failure comes back as EFBIG instead of killing the test process.
    // The hard limit is untouched, so Release can raise the soft one again.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    FSavedLimit = limit.rlim_cur;
    FSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &limit);
}

void TFullDisk::Release()
{
    if (!FFull)
        return;
    FFull = false;
    if (FMounted) {
        // Removing the filler gives the tmpfs its room back.
        QFile::remove(FDir + QStringLiteral("/.zaplneno"));
        return;
    }
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = FSavedLimit;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, FSavedHandler);
}

QString TFullDisk::Reason() const
{
    // The text follows the way Fill makes writes fail: a mount with no room left, or a file over
    // the size limit.
    return FMounted ? QStringLiteral("na disku není dost místa") : QStringLiteral("soubor je příliš velký");
}

TReadDenied::TReadDenied(const QString& file) : FFile(file)
{
    struct stat st {};
    ::stat(QFile::encodeName(file).constData(), &st);
    // Only permission bits (07777) are kept, the form that chmod takes back in the destructor.
    FSavedMode = static_cast<int>(st.st_mode & 07777);
    ::chmod(QFile::encodeName(file).constData(), 0);
    // The file, not its folder, refuses: the folder may be looked into as a user's own may.
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    ::stat(folder.constData(), &st);
    FSavedFolderMode = static_cast<int>(st.st_mode & 07777);
    ::chmod(folder.constData(), static_cast<mode_t>(FSavedFolderMode | 0555));
    // Root ignores mode bits, so the file-system uid is switched instead. setfsuid returns the
    // previous value, which the destructor restores.
    if (geteuid() == 0)
        FSavedFsUid = setfsuid(65534); // per thread: the rest of the process stays root
}

TReadDenied::~TReadDenied()
{
    // The uid is restored before the chmods, since under the switched id chmod on a file it does
    // not own would fail.
    if (FSavedFsUid >= 0)
        setfsuid(static_cast<uid_t>(FSavedFsUid));
    ::chmod(QFile::encodeName(FFile).constData(), static_cast<mode_t>(FSavedMode));
    ::chmod(QFile::encodeName(QFileInfo(FFile).absolutePath()).constData(), static_cast<mode_t>(FSavedFolderMode));
}

namespace {
void Send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    // The global position comes from mapToGlobal. sendEvent delivers synchronously and straight to
    // w, bypassing Qt's routing and mouse grabs.
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, mods);
    QCoreApplication::sendEvent(w, &e);
}
} // namespace

QImage ShownOnScreen(QWidget* w)
{
    QWidget* top = w->window();
    const QPoint at = w->mapTo(top, QPoint(0, 0));
    return top->screen()->grabWindow(top->winId(), at.x(), at.y(), w->width(), w->height()).toImage().convertToFormat(QImage::Format_RGB32);
}

void MousePress(QWidget* w, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    // For a press, both the changed button and the held buttons are the same button.
    Send(w, QEvent::MouseButtonPress, pos, button, button, mods);
}

void MouseRelease(QWidget* w, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    // After a release, no button is held.
    Send(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton, mods);
}

void MouseMove(QWidget* w, QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    Send(w, QEvent::MouseMove, pos, Qt::NoButton, buttons, mods);
}

void MouseClick(QWidget* w, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    MousePress(w, pos, button, mods);
    MouseRelease(w, pos, button, mods);
}

void MouseDoubleClick(QWidget* w, QPoint pos)
{
    MousePress(w, pos);
    MouseRelease(w, pos);
    // Qt's usual order for a double click: press, release, double-click event, release.
    Send(w, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton, {});
    MouseRelease(w, pos);
}

namespace {
// One clock for every simulated pointer, well past the stamps of earlier input.
int gMouseClock = 1000000;
} // namespace

// Widgets whose window has no native handle get nothing. The clock advances by at least 1 ms, so
// even gapMs 0 gives each event a later stamp than the one before. Qt makes a double click from
// two presses whose stamps differ by less than the double-click interval. Events are processed at
// once, so the next call sees their effect.
void TSystemMouse::Send(QWidget* w, QPoint pos, int type, Qt::MouseButton button, int gapMs)
{
    QWindow* window = w->window()->windowHandle();
    if (!window)
        return;
    gMouseClock += std::max(1, gapMs);
    const QPoint global = w->mapToGlobal(pos);
    qt_handleMouseEvent(window, QPointF(window->mapFromGlobal(global)), QPointF(global), FButtons, button,
                        static_cast<QEvent::Type>(type), Qt::NoModifier, gMouseClock);
    QCoreApplication::processEvents();
}

void TSystemMouse::Press(QWidget* w, QPoint pos, int gapMs, Qt::MouseButton button)
{
    // The held buttons are updated before sending, so the press reports the new button among those
    // held.
    FButtons |= button;
    Send(w, pos, QEvent::MouseButtonPress, button, gapMs);
}

void TSystemMouse::Release(QWidget* w, QPoint pos, int gapMs, Qt::MouseButton button)
{
    // Cleared before sending: a release reports the buttons still held after it.
    FButtons &= ~Qt::MouseButtons(button);
    Send(w, pos, QEvent::MouseButtonRelease, button, gapMs);
}

void TSystemMouse::Move(QWidget* w, QPoint pos, int gapMs) { Send(w, pos, QEvent::MouseMove, Qt::NoButton, gapMs); }

void TSystemMouse::Click(QWidget* w, QPoint pos, int gapMs, Qt::MouseButton button)
{
    Press(w, pos, gapMs, button);
    // The release always follows 20 ms after the press, while gapMs spaces the press from the
    // previous event. Two Clicks with gapMs 100 put the presses 120 ms apart.
    Release(w, pos, 20, button);
}

TMessageBoxAnswer::TMessageBoxAnswer(Qt::Key key) : FTimer(std::make_unique<QTimer>())
{
    // Polls every 5 ms until the active modal widget is a QMessageBox. The timer is stopped before
    // the key is sent, so a box that opens after this one is not answered. The poll fires inside
    // the box's own exec loop, and keyClick acts there.
    QObject::connect(FTimer.get(), &QTimer::timeout, [this, key] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            FTimer->stop();
            FText = box->text();
            QTest::keyClick(box, key);
        }
    });
    FTimer->start(5);
}

TMessageBoxAnswer::~TMessageBoxAnswer() = default;

} // namespace TestSupport
