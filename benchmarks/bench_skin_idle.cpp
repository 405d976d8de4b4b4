// bench-layer: tv_designer
// The whole program left alone with a design open: its main window with the
// reference design, the disc reader watching the drive, skinned with each
// shipped skin and with skinning off, offscreen and on an X server of the
// benchmark's own (Xvfb, when there is one). Once it has settled, the context
// switches of all its threads (each one a wake-up) and its CPU over the time
// given. The bar: at most 30 wake-ups in 10 s and under 0.1 s of CPU, with the
// default skin. Given an earlier build, it is measured in turn with this one.
// Usage: bench_skin_idle [SECONDS] [RUNS] [EARLIER_PROGRAM]   (default 10 s, 3 runs)
#include "classlib/forms/application.h"
#include "median.h"
#include "program_runs.h"
#include "reference_project.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>

namespace {
struct TIdle {
    double WakeUps = 0, Voluntary = 0, CpuMs = 0;
    int Threads = 0;
};

TIdle MeasureIdle(const QString& program, const QString& design, const QString& work, const QString& display,
                  const QString& home, double seconds, bool& ok)
{
    TProgramRun run(program, {design}, work, ProgramEnvironment(display, home));
    ok = run.WaitForTrace({"ready FrmMain", QFileInfo(design).fileName().toUtf8()}) >= 0;
    if (!ok) {
        std::fprintf(stderr, "%s not ready\n%s\n", qPrintable(program), run.Trace().constData());
        return {};
    }
    // Skinning takes effect a timer tick after the first show: let it settle.
    QThread::msleep(1500);
    const TProcessSample before = SampleProcess(run.Pid());
    QThread::msleep(static_cast<unsigned long>(seconds * 1000));
    const TProcessSample after = SampleProcess(run.Pid());
    TIdle out;
    out.WakeUps = static_cast<double>(after.Switches - before.Switches);
    out.Voluntary = static_cast<double>(after.Voluntary - before.Voluntary);
    out.CpuMs = after.CpuMs - before.CpuMs;
    out.Threads = after.Threads;
    return out;
}

bool WriteSettings(const QString& home, const QByteArray& text)
{
    QDir().mkpath(home + "/config/tessavik");
    QFile f(home + "/config/tessavik/velkaro3.ini");
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir work;
    qputenv("XDG_CONFIG_HOME", (work.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (work.path() + "/data").toUtf8());
    QApplication app(argc, argv);
    TApplication::InitializeExisting();
    const double seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 10.0;
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3;
    struct TProgram {
        QString Name, Path;
    };
    std::vector<TProgram> programs{{"this", QCoreApplication::applicationDirPath() + "/../bin/tessavik"}};
    if (argc > 3)
        programs.push_back({"earlier", QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath()});

    const QString design = work.path() + "/design.tvk";
    WriteReferenceProject(design);
    // One home per configuration: each shipped skin, then skinning off.
    struct TConfig {
        QString Name;
        std::unique_ptr<QTemporaryDir> Home;
    };
    std::vector<TConfig> configs;
    const QString skinDir = QCoreApplication::applicationDirPath() + "/../bin/skiny";
    for (const QString& skin : QDir(skinDir).entryList({QStringLiteral("*.skn")}, QDir::Files, QDir::Name)) {
        TConfig c{QFileInfo(skin).baseName(), std::make_unique<QTemporaryDir>()};
        const QByteArray ini = "[Setting]\r\nSkinEnabled=1\r\nSkinFileName=" +
                               QDir(skinDir).absoluteFilePath(skin).toUtf8() + "\r\n";
        if (!WriteSettings(c.Home->path(), ini))
            return 1;
        configs.push_back(std::move(c));
    }
    {
        TConfig c{QStringLiteral("no skin"), std::make_unique<QTemporaryDir>()};
        if (!WriteSettings(c.Home->path(), "[Setting]\r\nSkinEnabled=0\r\n"))
            return 1;
        configs.push_back(std::move(c));
    }

    const TXServer x;
    const std::vector<QString> displays = Displays(x);
    std::map<std::tuple<size_t, size_t, size_t>, std::vector<TIdle>> results;
    for (int i = 0; i < runs; ++i)
        for (size_t d = 0; d < displays.size(); ++d)
            for (size_t c = 0; c < configs.size(); ++c)
                for (size_t p = 0; p < programs.size(); ++p) {
                    bool ok = false;
                    const TIdle idle = MeasureIdle(programs[p].Path, design, work.path(), displays[d],
                                                   configs[c].Home->path(), seconds, ok);
                    if (!ok)
                        return 1;
                    results[{d, c, p}].push_back(idle);
                }
    std::printf("idle for %.1f s, medians of %d runs; load %s\n", seconds, runs, LoadAverage().constData());
    std::printf("%-10s %-10s %-8s %9s %10s %8s %8s\n", "display", "skin", "program", "wake-ups", "voluntary", "CPU ms",
                "threads");
    bool barHolds = true;
    for (size_t d = 0; d < displays.size(); ++d)
        for (size_t c = 0; c < configs.size(); ++c)
            for (size_t p = 0; p < programs.size(); ++p) {
                std::vector<double> wake, vol, cpu;
                int threads = 0;
                for (const TIdle& r : results[{d, c, p}]) {
                    wake.push_back(r.WakeUps);
                    vol.push_back(r.Voluntary);
                    cpu.push_back(r.CpuMs);
                    threads = r.Threads;
                }
                std::printf("%-10s %-10s %-8s %9.0f %10.0f %8.1f %8d\n", displays[d].isEmpty() ? "offscreen" : "Xvfb",
                            qPrintable(configs[c].Name), qPrintable(programs[p].Name), Median(wake), Median(vol),
                            Median(cpu), threads);
                // The bar, scaled to the time measured, for this build with the default skin.
                if (p == 0 && configs[c].Name == QLatin1String("mxskin20"))
                    barHolds = barHolds && Median(wake) <= 30 * seconds / 10 && Median(cpu) < 100 * seconds / 10;
            }
    std::printf("bar (at most 30 wake-ups and under 0.1 s of CPU in 10 s, default skin): %s\n",
                barHolds ? "holds" : "FAILS");
    TApplication::Finalize();
    return 0;
}
