#pragma once
// Shared helpers of the test programs.
#include <QByteArray>
#include <QString>

class QApplication;
class QImage;
class QProcess;
class QTimer;
class QWidget;
#include <QPoint>
#include <Qt>
#include <functional>
#include <memory>

namespace TestSupport {
// How long a test waits for a state before it gives up: long enough for a
// sanitizer build on a machine at full load (TV_TEST_WAIT_CEILING_MS overrides).
int WaitCeilingMs();
// Lets events run until ready() holds and returns true. A machine that is slow
// only makes this slower; when the ceiling passes first the test fails with a
// message naming the state waited for, and false is returned.
bool WaitFor(const std::function<bool()>& ready, const QString& state, int ceilingMs = WaitCeilingMs());
// Lets the events already posted run (a posted message, a repaint, what a
// show asked for), without waiting for any.
void Pump();
// Lets events run until none is left to run now (what a timer does later
// aside): what the events run start, they finish.
void WaitIdle();
// Lets events run until the window is shown and exposed (on the screen).
bool WaitExposed(QWidget* window);
// Lets events run until the window is shown, exposed and active, as showing
// a window asks.
bool WaitActive(QWidget* window);
// Ends a modal showing that a failure left open once the wait ceiling passes,
// and fails the test (a hang is a failure); stopped when the scope ends, so it
// never reaches a window of a later test.
class TGiveUp {
public:
    explicit TGiveUp(const std::function<void()>& act);
    ~TGiveUp();
    TGiveUp(const TGiveUp&) = delete;
    TGiveUp& operator=(const TGiveUp&) = delete;

private:
    std::unique_ptr<QTimer> FTimer;
};
// Waits until the started process has ended; when the ceiling passes first
// the test fails naming what was waited for, and the process is killed.
bool WaitFinished(QProcess& process, const QString& what);
// Lets events run for a while, for the few tests that show that something does
// NOT happen within a time (an idle window that paints nothing); why says so.
void RunEventsFor(int ms, const char* why);
// For a modal window a test answers: once the next event loop runs (the one
// exec or ShowModal is about to start) and ready() holds, act runs there; act
// runs also when the wait fails, so the window is still answered.
void WhenReady(const std::function<bool()>& ready, const QString& state, const std::function<void()>& act);
// The same for the usual case: once the modal window has the keyboard, act
// gets it (or, when the wait fails, whatever modal window is shown).
void WhenModalActive(const std::function<void(QWidget* modal)>& act);
// And for a popup menu about to run (exec, TrackPopupMenu): act, once it is open.
void WhenPopupOpen(QWidget* popup, const std::function<void()>& act);

// Called by the test entry around the whole run.
void InitApplication(QApplication* app);
void FinishApplication();
// Folder of the shared test vectors (LZHUF archives and others).
QString TestDataDir();
// Folder of the built program, which holds the data files beside it.
QString BinDir();
QString SourceDir();
QByteArray ReadFile(const QString& path);
// A fresh empty folder that lives until the test program ends.
QString MakeTempDir();
// A folder where saving fails for want of room. Where the test may mount a
// file system (as root) it is a small tmpfs that Fill() fills to the last
// block, so writes fail with ENOSPC. Elsewhere, or with TV_TEST_NO_MOUNT set,
// the folder is an ordinary one and Fill() sets this process's file-size
// limit to 0 (SIGXFSZ ignored), so writes fail with EFBIG on the same path.
// Files written before Fill() stay readable; Release() (also at the end)
// gives the room back.
class TFullDisk {
public:
    explicit TFullDisk(const QString& dir);
    ~TFullDisk();
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;
    bool Mounted() const { return FMounted; }
    void Fill();
    void Release();
    // The reason, in the program's Czech, that a save gives while full.
    QString Reason() const;

private:
    QString FDir;
    bool FMounted = false;
    bool FFull = false;
    unsigned long long FSavedLimit = 0;
    void (*FSavedHandler)(int) = nullptr;
};

// While it lives, the file may not be read by this thread: its mode is 000,
// and as root (who reads any file regardless) the thread's file-system user
// becomes "nobody", so opening it fails with EACCES as it would for a user.
// Its folder may be looked into meanwhile, so only the file itself refuses.
class TReadDenied {
public:
    explicit TReadDenied(const QString& file);
    ~TReadDenied();
    TReadDenied(const TReadDenied&) = delete;
    TReadDenied& operator=(const TReadDenied&) = delete;

private:
    QString FFile;
    int FSavedMode = 0;
    int FSavedFolderMode = 0;
    int FSavedFsUid = -1;
};

// What the screen shows of w now (what its window last painted, not a fresh
// rendering), as Format_RGB32.
QImage ShownOnScreen(QWidget* w);

// Answers the next message box with a key once it is up, however long that
// takes, and keeps its text; it watches from its making until it has answered.
class TMessageBoxAnswer {
public:
    explicit TMessageBoxAnswer(Qt::Key key = Qt::Key_Return);
    ~TMessageBoxAnswer();
    TMessageBoxAnswer(const TMessageBoxAnswer&) = delete;
    TMessageBoxAnswer& operator=(const TMessageBoxAnswer&) = delete;
    // The text of the box answered; empty while none has come.
    QString Text() const { return FText; }

private:
    std::unique_ptr<QTimer> FTimer;
    QString FText;
};

// Mouse input sent straight to a widget (positions in its coordinates), so a
// test does not depend on where the window system thinks the pointer is.
void MousePress(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
void MouseRelease(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
void MouseMove(QWidget* w, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers mods = {});
void MouseClick(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
void MouseDoubleClick(QWidget* w, QPoint pos);

// Mouse input as the window system hands it to Qt: through the widget's
// window, stamped with a clock the caller advances, so Qt itself routes it
// (grabs, the widget under the pointer) and makes double clicks from two
// presses close in time.
class TSystemMouse {
public:
    // Each call first moves the clock on by gapMs.
    void Press(QWidget* w, QPoint pos, int gapMs = 20, Qt::MouseButton button = Qt::LeftButton);
    void Release(QWidget* w, QPoint pos, int gapMs = 20, Qt::MouseButton button = Qt::LeftButton);
    void Move(QWidget* w, QPoint pos, int gapMs = 20);
    // Press and release; a second click within the double-click time is a double click.
    void Click(QWidget* w, QPoint pos, int gapMs = 20, Qt::MouseButton button = Qt::LeftButton);

private:
    void Send(QWidget* w, QPoint pos, int type, Qt::MouseButton button, int gapMs);
    Qt::MouseButtons FButtons;
};
} // namespace TestSupport
