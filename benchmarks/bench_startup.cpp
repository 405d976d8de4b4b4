// bench-layer: tv_designer
// Cold start of the program until the main window is shown and its show
// handler is done: with an empty project, with a real design (the reference
// design of the printing test, saved as a project) named on the command line,
// with the empty project and skinning switched off, and with the empty project
// while another program holds the disc catalogue locked (the one in the runs'
// own data folder, or the file named third). Each start is measured
// alone: its wall time, the CPU of all its threads (its own rusage) and its
// peak memory (VmHWM at the mark), against a bare Qt window started the same
// way in the same run (and that window showing one line of text), offscreen
// and on an X server of the benchmark's own (Xvfb, when there is one). Given
// an earlier build of the program, it is started in turn with this one, so
// both are measured under the same load.
// Usage: bench_startup [RUNS] [EARLIER_PROGRAM|-] [CATALOGUE]   (default 9 runs)
#include "catalogue/cd_database.h"
#include "catalogue/db_connection.h"
#include "classlib/forms/application.h"
#include "median.h"
#include "program_runs.h"
#include "reference_project.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <iterator>
#include <map>
#include <tuple>

namespace {
struct TStart {
    double Ms = -1;   // wall time to ready
    double CpuMs = 0; // user and system time of all the process's threads
    double PeakMb = 0;
};

TStart Measure(const QString& program, const QStringList& args, const QString& work, const QString& display,
               const QString& home, const QByteArray& readyLine, const QString& file)
{
    TProgramRun run(program, args, work, ProgramEnvironment(display, home));
    TStart out;
    // The caption names the file once it is open: a box about a file that
    // could not be read would keep the window untitled.
    QList<QByteArray> lines{readyLine};
    if (!file.isEmpty())
        lines << QFileInfo(file).fileName().toUtf8();
    out.Ms = run.WaitForTrace(lines);
    out.PeakMb = PeakMemoryMb(run.Pid());
    out.CpuMs = run.End();
    if (out.Ms < 0)
        std::fprintf(stderr, "%s not ready\n%s\n", qPrintable(program), run.Trace().constData());
    return out;
}

struct TSeries {
    std::vector<double> Ms, Cpu, Peak;
    void Add(const TStart& s)
    {
        Ms.push_back(s.Ms);
        Cpu.push_back(s.CpuMs);
        Peak.push_back(s.PeakMb);
    }
};

// The median of the ratios of paired runs.
double PairedRatio(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> r;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        r.push_back(b[i] > 0 ? a[i] / b[i] : 0);
    return r.empty() ? 0 : Median(r);
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home, homeOff, homeLocked, work;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    QApplication app(argc, argv);
    TApplication::InitializeExisting();
    const int runs = argc > 1 ? QString(argv[1]).toInt() : 9;
    struct TProgram {
        QString Name, Path;
    };
    std::vector<TProgram> programs{{"this", QCoreApplication::applicationDirPath() + "/../bin/tessavik"}};
    if (argc > 2 && QString::fromLocal8Bit(argv[2]) != QLatin1String("-"))
        programs.push_back({"earlier", QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath()});
    // The catalogue held locked for the locked runs; a file named is theirs
    // when it lies where a data folder keeps it (<data>/tessavik/CDLibrary.mdb).
    QString lockedData = homeLocked.path() + "/data";
    QString catalogue = lockedData + "/tessavik/CDLibrary.mdb";
    if (argc > 3) {
        catalogue = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();
        lockedData = QFileInfo(QFileInfo(catalogue).path()).path();
    }

    const QString empty = work.path() + "/empty.tvk";
    QFile(empty).open(QIODevice::WriteOnly);
    const QString design = work.path() + "/design.tvk";
    WriteReferenceProject(design);
    // Skinning switched off in the settings of the second home.
    QDir().mkpath(homeOff.path() + "/config/tessavik");
    QFile settings(homeOff.path() + "/config/tessavik/velkaro3.ini");
    if (!settings.open(QIODevice::WriteOnly) || settings.write("[Setting]\r\nSkinEnabled=0\r\n") <= 0)
        return 1;
    settings.close();
    // The locked runs' own settings folder, their data in the catalogue's.
    QDir().mkpath(homeLocked.path() + "/config");
    if (lockedData != homeLocked.path() + "/data" &&
        !QFile::link(lockedData, homeLocked.path() + "/data"))
        return 1;
    delete new TCDDatabase(nullptr, QFileInfo(catalogue).path());
    TDBConnection lock(catalogue, false);
    lock.Execute(QStringLiteral("BEGIN EXCLUSIVE"));

    const TXServer x;
    const std::vector<QString> displays = Displays(x);
    const QString bare = QCoreApplication::applicationDirPath() + "/bare_qt_window";
    struct TCase {
        QString File, Home, Name;
    };
    // The first two are the yardsticks: the bare window, and the bare window
    // with one line of text (the font database and one font).
    constexpr size_t Yardsticks = 2;
    const TCase cases[] = {{QString(), home.path(), "bare Qt window"},
                           {QStringLiteral("text"), home.path(), "bare, with text"},
                           {empty, home.path(), "empty.tvk"},
                           {design, home.path(), "design.tvk"},
                           {empty, homeOff.path(), "empty.tvk, no skin"},
                           {empty, homeLocked.path(), "empty.tvk, locked"}};
    // Series by display, case and program; the runs take turns so that a
    // change of load falls on all of them alike.
    std::map<std::tuple<int, int, int>, TSeries> series;
    for (int i = 0; i < runs; ++i)
        for (size_t d = 0; d < displays.size(); ++d)
            for (size_t c = 0; c < std::size(cases); ++c)
                for (size_t p = 0; p < (c < Yardsticks ? 1 : programs.size()); ++p) {
                    const TCase& k = cases[c];
                    const TStart s = c < Yardsticks ? Measure(bare, c == 0 ? QStringList() : QStringList{k.File},
                                                              work.path(), displays[d], k.Home, "ready bare", QString())
                                            : Measure(programs[p].Path, {k.File}, work.path(), displays[d], k.Home,
                                                      "ready FrmMain", k.File);
                    if (s.Ms < 0)
                        return 1;
                    series[{static_cast<int>(d), static_cast<int>(c), static_cast<int>(p)}].Add(s);
                }
    std::printf("medians of %d runs; load %s\n", runs, LoadAverage().constData());
    std::printf("%-10s %-20s %-8s %9s %9s %7s %7s %9s %7s %7s\n", "display", "start", "program", "wall ms",
                "CPU ms", "x bare", "x text", "peak MB", "x bare", "x text");
    for (size_t d = 0; d < displays.size(); ++d) {
        const char* where = displays[d].isEmpty() ? "offscreen" : "Xvfb";
        const TSeries& b = series[{static_cast<int>(d), 0, 0}];
        const TSeries& t = series[{static_cast<int>(d), 1, 0}];
        const double bareCpu = Median(b.Cpu), barePeak = Median(b.Peak);
        const double textCpu = Median(t.Cpu), textPeak = Median(t.Peak);
        for (size_t c = 0; c < std::size(cases); ++c)
            for (size_t p = 0; p < (c < Yardsticks ? 1 : programs.size()); ++p) {
                const TSeries& s = series[{static_cast<int>(d), static_cast<int>(c), static_cast<int>(p)}];
                std::printf("%-10s %-20s %-8s %9.1f %9.1f %7.2f %7.2f %9.1f %7.2f %7.2f\n", where,
                            qPrintable(cases[c].Name), c < Yardsticks ? "-" : qPrintable(programs[p].Name),
                            Median(s.Ms), Median(s.Cpu), Median(s.Cpu) / bareCpu, Median(s.Cpu) / textCpu,
                            Median(s.Peak), Median(s.Peak) / barePeak, Median(s.Peak) / textPeak);
            }
        if (programs.size() > 1)
            for (size_t c = Yardsticks; c < std::size(cases); ++c) {
                const TSeries& now = series[{static_cast<int>(d), static_cast<int>(c), 0}];
                const TSeries& then = series[{static_cast<int>(d), static_cast<int>(c), 1}];
                std::printf("%-10s %-20s this/earlier in pairs: wall %.2f, CPU %.2f, peak %.2f\n", where,
                            qPrintable(cases[c].Name), PairedRatio(now.Ms, then.Ms), PairedRatio(now.Cpu, then.Cpu),
                            PairedRatio(now.Peak, then.Peak));
            }
    }
    TApplication::Finalize();
    return 0;
}
