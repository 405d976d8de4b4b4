#pragma once
// What the benchmarks of the whole program share: an X server of their own
// (Xvfb), starting a program with its own settings folder and waiting for a
// line of its trace, and what the kernel says of that process alone: its
// peak memory (VmHWM: a started program does not inherit the benchmark's own
// high-water mark, as the rusage of a spawned child can), the CPU and the
// context switches of all its threads.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// Starts args[0] with args, with env (empty: this process's environment) and
// in dir (empty: here). The child gets the write end of a new pipe as its
// standard error, or (toStderr false) under its own number, which an argument
// "%fd" is replaced by, with standard error thrown away; the read end is
// returned in pipeRead. -1 when it could not start.
inline pid_t SpawnWithPipe(std::vector<std::string> args, std::vector<std::string> env, const std::string& dir,
                           bool toStderr, int& pipeRead)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    if (!toStderr)
        for (std::string& a : args)
            if (a == "%fd")
                a = std::to_string(fds[1]);
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (toStderr)
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (!dir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return -1;
    }
    pipeRead = fds[0];
    return pid;
}

// An Xvfb of the benchmark's own; Display() is empty when none could start.
class TXServer {
public:
    TXServer()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        int fd = -1;
        if (xvfb.isEmpty())
            return;
        FPid = SpawnWithPipe({xvfb.toStdString(), "-displayfd", "%fd", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"},
                             {}, {}, false, fd);
        if (FPid < 0)
            return;
        // The server writes its display number once it takes connections.
        QByteArray number;
        QElapsedTimer t;
        t.start();
        while (!number.endsWith('\n') && t.elapsed() < 30000) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 200) <= 0)
                continue;
            char c;
            if (read(fd, &c, 1) != 1)
                break;
            number.append(c);
        }
        close(fd);
        if (number.endsWith('\n'))
            FDisplay = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    ~TXServer()
    {
        if (FPid > 0) {
            kill(FPid, SIGTERM);
            int status = 0;
            while (waitpid(FPid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    TXServer(const TXServer&) = delete;
    TXServer& operator=(const TXServer&) = delete;
    const QString& Display() const { return FDisplay; }

private:
    pid_t FPid = -1;
    QString FDisplay;
};

// Where the programs are shown: offscreen, then on the X server when it runs.
inline std::vector<QString> Displays(const TXServer& x)
{
    std::vector<QString> displays{QString()};
    if (!x.Display().isEmpty())
        displays.push_back(x.Display());
    else
        std::printf("no Xvfb: offscreen only\n");
    return displays;
}

// How the process stands at a moment, all its threads together.
struct TProcessSample {
    double CpuMs = 0;        // time on a processor
    long long Switches = 0;  // voluntary and involuntary context switches
    long long Voluntary = 0; // of those, the ones where a thread went to sleep
    int Threads = 0;
};

inline TProcessSample SampleProcess(pid_t pid)
{
    TProcessSample s;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks + QLatin1Char('/') + tid + QStringLiteral("/status"));
        QFile sched(tasks + QLatin1Char('/') + tid + QStringLiteral("/schedstat"));
        if (!status.open(QIODevice::ReadOnly) || !sched.open(QIODevice::ReadOnly))
            continue;
        ++s.Threads;
        for (const QByteArray& line : status.readAll().split('\n')) {
            const QList<QByteArray> kv = line.split(':');
            if (kv.size() != 2)
                continue;
            if (kv[0] == "voluntary_ctxt_switches") {
                s.Voluntary += kv[1].trimmed().toLongLong();
                s.Switches += kv[1].trimmed().toLongLong();
            } else if (kv[0] == "nonvoluntary_ctxt_switches") {
                s.Switches += kv[1].trimmed().toLongLong();
            }
        }
        // Nanoseconds on a processor, first field.
        s.CpuMs += sched.readAll().split(' ').value(0).toDouble() / 1e6;
    }
    return s;
}

// The peak resident memory of the process so far, in MB; 0 when unknown.
inline double PeakMemoryMb(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// One started program whose standard error is read for its trace.
class TProgramRun {
public:
    // Starts program in folder work with the environment changed by env
    // (QT_QPA_PLATFORM, DISPLAY, XDG_CONFIG_HOME, TESSAVIK_TRACE...).
    TProgramRun(const QString& program, const QStringList& args, const QString& work,
                const QProcessEnvironment& env)
    {
        std::vector<std::string> envStrings, argStrings{program.toStdString()};
        for (const QString& kv : env.toStringList())
            envStrings.push_back(kv.toStdString());
        for (const QString& a : args)
            argStrings.push_back(a.toStdString());
        FClock.start();
        FPid = SpawnWithPipe(std::move(argStrings), std::move(envStrings), work.toStdString(), true, FErr);
    }
    ~TProgramRun() { End(); }
    TProgramRun(const TProgramRun&) = delete;
    TProgramRun& operator=(const TProgramRun&) = delete;

    pid_t Pid() const { return FPid; }
    const QByteArray& Trace() const { return FTrace; }

    // Reads the trace until it holds every one of lines; the milliseconds
    // since the start, or -1 when the program ended or the ceiling passed.
    double WaitForTrace(const QList<QByteArray>& lines, int ceilingMs = 60000)
    {
        auto done = [&] {
            for (const QByteArray& l : lines)
                if (!FTrace.contains(l))
                    return false;
            return true;
        };
        while (FErr >= 0 && !done() && FClock.elapsed() < ceilingMs) {
            pollfd p{FErr, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = read(FErr, buffer, sizeof buffer);
            if (n <= 0)
                break;
            FTrace.append(buffer, static_cast<size_t>(n));
        }
        return done() ? static_cast<double>(FClock.nsecsElapsed()) / 1e6 : -1;
    }

    // Ends the program at once; the CPU it used in all (its own rusage).
    double End()
    {
        if (FPid <= 0)
            return FCpuMs;
        kill(FPid, SIGKILL);
        if (FErr >= 0)
            close(FErr);
        FErr = -1;
        rusage use{};
        int status = 0;
        while (wait4(FPid, &status, 0, &use) < 0 && errno == EINTR) {
        }
        FPid = -1;
        FCpuMs = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 +
                 static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
        return FCpuMs;
    }

private:
    pid_t FPid = -1;
    int FErr = -1;
    QElapsedTimer FClock;
    QByteArray FTrace;
    double FCpuMs = 0;
};

// The machine's load as /proc/loadavg gives it.
inline QByteArray LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("?");
}

// The environment of a program run: offscreen, or on display; its settings
// and its data (the catalogue) in folders of its own under home.
inline QProcessEnvironment ProgramEnvironment(const QString& display, const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (display.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
    }
    env.insert(QStringLiteral("TESSAVIK_TRACE"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    return env;
}
