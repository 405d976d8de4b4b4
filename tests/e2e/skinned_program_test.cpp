// The real program started without a screen with skinning on: each window it
// activates gets its skinned form once, and switching the skin off takes the
// skinned forms away again; under an X server, how its windows reach the
// screen. In the test's own process: every window of the program, skinned,
// sitting idle.

#include "catalogue/cd_database.h"
#include "catalogue/cd_database_form.h"
#include "catalogue/cddb_entry.h"
#include "catalogue/cddb_test_server.h"
#include "classlib/forms/message_box.h"
#include "designer/forms/frm_edit_sablona.h"
#include "designer/forms/frm_edit_sablona_box.h"
#include "designer/forms/frm_export.h"
#include "designer/forms/frm_ins_dir.h"
#include "designer/forms/frm_ins_files.h"
#include "designer/forms/frm_ins_text.h"
#include "designer/forms/frm_invisible.h"
#include "designer/forms/frm_korekce.h"
#include "designer/forms/frm_nastav_objekt.h"
#include "designer/forms/frm_new.h"
#include "designer/forms/frm_o_programu.h"
#include "designer/forms/frm_progress.h"
#include "designer/forms/frm_roz_obr.h"
#include "designer/forms/frm_skin_chooser.h"
#include "designer/forms/frm_srafovani.h"
#include "designer/forms/frm_start.h"
#include "designer/forms/frm_vlastnosti_img.h"
#include "designer/main/frm_main.h"
#include "skin/form/skin_form_fixture.h"
#include "skin/form/skin_manager.h"
#include "classlib/controls/std_controls.h"
#include "classlib/inifiles.h"
#include "classlib/streaming/component_stream.h"
#include "skin/skin_data.h"
#include "disc_image.h"
#include "test_support.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRect>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <map>
#include <memory>
#include <optional>
#include <vector>
#include <gtest/gtest.h>

namespace {
QString RunSkinned(const QStringList& args, int quitAfterMs, int skinOffAfterMs, QByteArray skinFile = {})
{
    if (skinFile.isEmpty())
        skinFile = (TestSupport::BinDir() + "/skiny/mxskin20.skn").toUtf8();
    const QString config = TestSupport::MakeTempDir();
    QDir().mkpath(config + "/tessavik");
    {
        QFile ini(config + "/tessavik/velkaro3.ini");
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Setting]\nSkinFileName=" + skinFile + "\nSkinEnabled=1\n");
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TESSAVIK_TRACE", "1");
    env.insert("TESSAVIK_QUIT_AFTER", QString::number(quitAfterMs));
    if (skinOffAfterMs > 0)
        env.insert("TESSAVIK_SKIN_OFF_AFTER", QString::number(skinOffAfterMs));
    env.insert("XDG_CONFIG_HOME", config);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(TestSupport::MakeTempDir());
    p.start(TestSupport::BinDir() + "/tessavik", args);
    EXPECT_TRUE(TestSupport::WaitFinished(p, "the program's run"));
    EXPECT_EQ(p.exitCode(), 0);
    return QString::fromUtf8(p.readAllStandardError());
}

QString EmptyProject()
{
    const QString file = TestSupport::MakeTempDir() + "/prazdny.tvk";
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return file;
}

// A design with no objects on the disc template of the first label sheet
// ("Disk 117/41 mm"), so that it can be printed.
QString TemplatedProject()
{
    const QString file = TestSupport::MakeTempDir() + "/prazdny.tvk"; // the name the helper looks for
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    const std::pair<const char*, const char*> params[] = {
        {"Verze", "1"}, {"Okraj", "117"}, {"Stred", "41"},   {"Left", "46"},   {"Top", "15"},
        {"Left2", "0"}, {"Top2", "0"},    {"Width2", "0"},   {"Height2", "0"}, {"isKrab", ""},
        {"Sirka", ""},  {"Typ", "0"},     {"sNazevSablony", "Disk 117/41 mm"}};
    for (const auto& [name, caption] : params) {
        TCheckBox param(nullptr);
        param.SetTag(5);
        param.SetName(QString::fromLatin1(name));
        param.SetCaption(QString::fromUtf8(caption));
        WriteComponentRecord(f, &param);
    }
    return file;
}
} // namespace

TEST(SkinnedProgram, EachActivatedWindowIsSkinnedOnceAndNoneAfterSwitchingOff)
{
    // Without a file the start window is the first one shown and activated
    // (the main window shows only when it closes, here at the end).
    const QString start = RunSkinned({}, 2000, 0);
    EXPECT_EQ(start.count("skinned FrmStart\n"), 1) << start.toStdString();
    EXPECT_EQ(start.section("quit\n", 0, 0).count("skinned "), 1) << start.toStdString();
    EXPECT_LE(start.count("skinned FrmMain\n"), 1) << start.toStdString();

    // With a file the main window is; it stays skinned to the end.
    const QString main = RunSkinned({EmptyProject()}, 2000, 0);
    EXPECT_EQ(main.count("skinned FrmMain\n"), 1) << main.toStdString();
    EXPECT_EQ(main.count("skinned "), 1) << main.toStdString();
    EXPECT_TRUE(main.contains("skinforms 1\n")) << main.toStdString();

    // Switched off on the way, just before the end: the end waits for the
    // switch, and no window is skinned at the end.
    const QString off = RunSkinned({EmptyProject()}, 1300, 1200);
    EXPECT_EQ(off.count("skinned FrmMain\n"), 1) << off.toStdString();
    EXPECT_TRUE(off.contains("skin off\n")) << off.toStdString();
    EXPECT_TRUE(off.contains("skinforms 0\n")) << off.toStdString();
}

TEST(SkinnedProgram, NoWindowOfTheProgramPaintsWhileItSitsIdle)
{
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString config = TestSupport::MakeTempDir();
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    TCDDatabase::SetDefaultFolder(TestSupport::MakeTempDir());
    SetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDOK; });
    QDir().mkpath(config + "/tessavik");
    {
        QFile ini(config + "/tessavik/velkaro3.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Setting]\nSkinFileName=" + (TestSupport::BinDir() + "/skiny/zelena.skn").toUtf8() +
                  "\nSkinEnabled=1\n");
    }
    {
        // Every window the program makes, each shown.
        TFrmMain main(nullptr);
        main.DoCreate();
        main.FirstShow = false;
        main.Show();
        std::vector<std::unique_ptr<TForm>> windows;
        windows.emplace_back(new TFrmInsText(nullptr));
        windows.emplace_back(new TFrmNew(nullptr));
        windows.emplace_back(new TFrmNastavObjekt(nullptr));
        windows.emplace_back(new TFrmSrafovani(nullptr));
        windows.emplace_back(new TFrmVlastnostiIMG(nullptr));
        windows.emplace_back(new TFrmProgress(nullptr));
        windows.emplace_back(new TFrmInsDir(nullptr));
        windows.emplace_back(new TFrmKorekce(nullptr));
        windows.emplace_back(new TFrmRozObr(nullptr));
        windows.emplace_back(new TFrmEditSablona(nullptr));
        windows.emplace_back(new TFrmStart(nullptr));
        windows.emplace_back(new TFrmOProgramu(nullptr));
        windows.emplace_back(new TFrmInvisible(nullptr));
        windows.emplace_back(new TFrmExport(nullptr));
        windows.emplace_back(new TFrmInsFiles(nullptr));
        windows.emplace_back(new TForm21(nullptr));
        windows.emplace_back(new TCDDatabaseForm(nullptr));
        windows.emplace_back(new TFrmEditSablonaBox(nullptr));
        for (const auto& w : windows)
            w->Show();
        // A folder tree reads the disk on a thread of Qt's: its rows come once its root folder is read.
        int foldersToRead = 0;
        for (const auto& w : windows)
            for (QFileSystemModel* model : w->Window()->findChildren<QFileSystemModel*>()) {
                ++foldersToRead;
                QObject::connect(model, &QFileSystemModel::directoryLoaded, model, [&foldersToRead, model](const QString& p) {
                    foldersToRead -= p == model->rootPath();
                });
            }
        TestSupport::WaitFor([&] { return foldersToRead <= 0; }, "the folder trees read");
        TestSupport::WaitIdle();
        ASSERT_TRUE(SkinManager());
        for (const auto& w : windows)
            SkinFormTest::WaitStarted(w->Window());
        std::map<QWidget*, QString> names{{main.Window(), main.Name()}};
        for (const auto& w : windows) {
            names[w->Window()] = w->Name();
            EXPECT_TRUE(SkinManager()->FindForm(w->Window())) << w->Name().toStdString() << " is not skinned";
        }

        // One idle second: not a paint anywhere (the text caret, which
        // blinks in the active window's edit, is held still).
        const int flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        TestSupport::WaitIdle();
        struct TPaints : QObject {
            std::map<QString, int> Count;
            const std::map<QWidget*, QString>* Names = nullptr;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::Paint && o->isWidgetType()) {
                    const auto it = Names->find(static_cast<QWidget*>(o)->window());
                    ++Count[it == Names->end() ? QStringLiteral("?") : it->second];
                }
                return false;
            }
        } paints;
        paints.Names = &names;
        qApp->installEventFilter(&paints);
        TestSupport::RunEventsFor(1000, "no window paints while the program sits idle");
        qApp->removeEventFilter(&paints);
        QApplication::setCursorFlashTime(flashTime);
        for (const auto& [name, count] : paints.Count)
            ADD_FAILURE() << name.toStdString() << " painted " << count << " times while idle";
        for (const auto& w : windows)
            w->Hide();
    }
    FreeSkinManager();
    SetMessageBoxHook(nullptr);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

namespace {
// A process of the test, ended with the test; Err holds what it wrote to
// standard error so far (the program's trace).
struct TChild {
    QProcess Process;
    QString Err;
    ~TChild() { End(); }
    void End()
    {
        // Asked first: the X server removes its lock file as it ends.
        if (Process.state() != QProcess::NotRunning) {
            Process.terminate();
            if (!Process.waitForFinished(3000)) {
                Process.kill();
                Process.waitForFinished(3000);
            }
        }
    }
    const QString& ReadErr()
    {
        QCoreApplication::processEvents();
        Err += QString::fromUtf8(Process.readAllStandardError());
        return Err;
    }
    bool WaitForLine(const QString& line)
    {
        return TestSupport::WaitFor([&] { return ReadErr().contains(line); },
                                    "the trace line \"" + line.trimmed() + "\"");
    }
};

QString RunTool(const QProcessEnvironment& env, const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(TestSupport::WaitCeilingMs());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The place and size of the visible window, from xdotool.
std::optional<QRect> WindowRect(const QProcessEnvironment& env, const QString& window)
{
    const QString out = RunTool(env, "xdotool", {"getwindowgeometry", "--shell", window});
    QRect r;
    int found = 0;
    for (const QString& line : out.split('\n')) {
        const int value = line.section('=', 1).toInt();
        found += line.startsWith("X=") || line.startsWith("Y=") || line.startsWith("WIDTH=") || line.startsWith("HEIGHT=");
        if (line.startsWith("X="))
            r.moveLeft(value);
        else if (line.startsWith("Y="))
            r.moveTop(value);
        else if (line.startsWith("WIDTH="))
            r.setWidth(value);
        else if (line.startsWith("HEIGHT="))
            r.setHeight(value);
    }
    return found == 4 ? std::optional<QRect>(r) : std::nullopt;
}

std::optional<QPoint> WindowPos(const QProcessEnvironment& env, const QString& window)
{
    const std::optional<QRect> r = WindowRect(env, window);
    return r ? std::optional<QPoint>(r->topLeft()) : std::nullopt;
}

// A display of its own for a test: an X server, with a window manager when asked.
struct TDisplay {
    TChild Server;
    TChild Wm;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    QString Xdotool = QStandardPaths::findExecutable("xdotool");

    // Empty when it started, else what is missing.
    QString Start(bool windowManager)
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        const QString openbox = QStandardPaths::findExecutable("openbox");
        if (xvfb.isEmpty() || Xdotool.isEmpty() || (windowManager && openbox.isEmpty()))
            return "needs Xvfb, openbox and xdotool";
        // A display number no server on the machine holds (nor a socket one
        // left behind); should another server take it meanwhile, this one
        // ends at once and another number is tried.
        for (int attempt = 0; attempt < 20; ++attempt) {
            Server.End();
            const int display = 200 + QRandomGenerator::global()->bounded(800);
            if (QFileInfo::exists(QString("/tmp/.X%1-lock").arg(display)) ||
                QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(display)))
                continue;
            Env.insert("DISPLAY", QString(":%1").arg(display));
            // Without -noreset the server starts afresh whenever its last client
            // leaves, and refuses whoever comes meanwhile.
            Server.Process.start(xvfb, {QString(":%1").arg(display), "-noreset", "-nolisten", "tcp", "-screen", "0",
                                        "1280x1024x24"});
            bool answers = false;
            TestSupport::WaitFor(
                [&] {
                    answers = !RunTool(Env, Xdotool, {"getdisplaygeometry"}).trimmed().isEmpty();
                    return answers || Server.Process.state() == QProcess::NotRunning;
                },
                "the X server answers or ends");
            if (answers && Server.Process.state() == QProcess::Running)
                break;
        }
        if (Server.Process.state() != QProcess::Running)
            return "the X server did not start";
        if (windowManager) {
            const QString started = TestSupport::MakeTempDir() + "/started";
            Wm.Process.setProcessEnvironment(Env);
            Wm.Process.start(openbox, {"--startup", "touch " + started});
            TestSupport::WaitFor([&] { return QFileInfo::exists(started); }, "the window manager started");
        }
        return {};
    }

    QString Focus() const { return RunTool(Env, Xdotool, {"getwindowfocus"}).trimmed(); }
    // The first visible window whose title holds name, empty when there is none.
    QString Search(const QString& name) const
    {
        return RunTool(Env, Xdotool, {"search", "--onlyvisible", "--name", name}).split('\n').first().trimmed();
    }
    void Xdo(const QStringList& args) const { RunTool(Env, Xdotool, args); }
    void MoveTo(QPoint at) const { Xdo({"mousemove", QString::number(at.x()), QString::number(at.y())}); }
    // Moves the pointer to at until ready() holds: a move or size the window
    // manager takes over follows the motions after that only, so each look
    // comes after a motion that ends at at.
    void MoveUntil(QPoint at, const std::function<bool()>& ready, const QString& state) const
    {
        TestSupport::WaitFor(
            [&] {
                MoveTo(at + QPoint(1, 0));
                MoveTo(at);
                return ready();
            },
            state);
    }

    // Starts the program on an empty project with the skin; the id of its
    // main window once it is idle after its first show and has the
    // keyboard, empty when it did not appear.
    QString StartProgram(TChild& program, const QString& skin, const QStringList& extraEnv = {},
                         QString project = {})
    {
        const QString config = TestSupport::MakeTempDir();
        QDir().mkpath(config + "/tessavik");
        QFile ini(config + "/tessavik/velkaro3.ini");
        if (!ini.open(QIODevice::WriteOnly))
            return {};
        ini.write("[Setting]\nSkinFileName=" + (TestSupport::BinDir() + "/skiny/" + skin + ".skn").toUtf8() +
                  "\nSkinEnabled=1\n");
        ini.close();
        QProcessEnvironment programEnv = Env;
        programEnv.insert("QT_QPA_PLATFORM", "xcb");
        programEnv.insert("XDG_CONFIG_HOME", config);
        programEnv.insert("TESSAVIK_TRACE", "1");
        programEnv.insert("TESSAVIK_QUIT_AFTER", QString::number(2 * TestSupport::WaitCeilingMs()));
        for (const QString& pair : extraEnv)
            programEnv.insert(pair.section('=', 0, 0), pair.section('=', 1));
        program.Process.setProcessEnvironment(programEnv);
        program.Process.setWorkingDirectory(TestSupport::MakeTempDir());
        if (project.isEmpty())
            project = EmptyProject();
        program.Process.start(TestSupport::BinDir() + "/tessavik", {project});
        QString window;
        const bool shown = TestSupport::WaitFor(
            [&] {
                window = Search("prazdny");
                return !window.isEmpty();
            },
            "the main window on the screen");
        if (!shown)
            ADD_FAILURE() << "the program " << (program.Process.state() == QProcess::Running ? "runs" : "ended")
                          << ", its trace:\n" << program.ReadErr().toStdString();
        else if (program.WaitForLine("ready FrmMain"))
            TestSupport::WaitFor([&] { return Focus() == window; }, "the main window has the keyboard");
        return window;
    }
};
} // namespace

TEST(SkinnedProgram, UnderAWindowManagerACaptionDragMovesTheWindowWithThePointerFromThePress)
{
    TDisplay screen;
    if (const QString missing = screen.Start(true); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const QProcessEnvironment& env = screen.Env;
    TChild program;
    const QString window = screen.StartProgram(program, "grafit");
    ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";
    const std::optional<QPoint> start = WindowPos(env, window);
    ASSERT_TRUE(start);
    const auto at = [&](QPoint p) { return WindowPos(env, window) == std::optional<QPoint>(p); };

    // Pressed on the caption and dragged by (50, 30) in small steps: the first
    // steps lie inside the drag rectangle, before the move begins.
    const QPoint press = *start + QPoint(300, 10);
    screen.MoveTo(press);
    screen.Xdo({"mousedown", "1"});
    for (int i = 1; i < 10; ++i)
        screen.MoveTo(press + QPoint(5 * i, 3 * i));
    screen.MoveUntil(press + QPoint(50, 30), [&] { return at(*start + QPoint(50, 30)); },
                     "the window moved with the pointer");
    const std::optional<QPoint> during = WindowPos(env, window);
    screen.Xdo({"mouseup", "1"});
    TestSupport::RunEventsFor(400, "the window moves no further after the release");
    const std::optional<QPoint> after = WindowPos(env, window);
    ASSERT_TRUE(during && after);
    EXPECT_EQ(*during - *start, QPoint(50, 30));
    EXPECT_EQ(*after - *start, QPoint(50, 30));

    // A click on the caption still moves nothing.
    screen.MoveTo(*after + QPoint(300, 10));
    screen.Xdo({"click", "1"});
    TestSupport::RunEventsFor(400, "a click on the caption moves nothing");
    EXPECT_EQ(WindowPos(env, window), after);

    // The window manager took the release of the drag: a double click on the
    // caption still reaches the window and maximizes it.
    screen.Xdo({"click", "--repeat", "2", "--delay", "80", "1"});
    TestSupport::WaitFor([&] { return at(QPoint(0, 0)); }, "the double click maximised the window");
}

TEST(SkinnedProgram, WithoutAWindowManagerAMaximisedWindowStaysMaximisedWhenTheSkinGoesOff)
{
    // Nobody maximises a window with its frame back when no window manager runs.
    TDisplay screen;
    if (const QString missing = screen.Start(false); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    TChild program;
    const QString window = screen.StartProgram(program, "mxskin20", {"TESSAVIK_SKIN_OFF_AFTER=5000"});
    ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";
    const std::optional<QRect> normal = WindowRect(screen.Env, window);
    ASSERT_TRUE(normal);
    screen.MoveTo(normal->topLeft() + QPoint(300, 8));
    screen.Xdo({"click", "--repeat", "2", "--delay", "80", "1"});
    const QRect whole(0, 0, 1280, 1024);
    TestSupport::WaitFor([&] { return WindowRect(screen.Env, window) == std::optional<QRect>(whole); },
                         "the double click maximised the window");
    ASSERT_FALSE(program.ReadErr().contains("skin off\n")) << "the skin went off before the window was maximised";
    ASSERT_TRUE(program.WaitForLine("skin off done\n"));
    TestSupport::RunEventsFor(400, "the window unskinned keeps its size");
    EXPECT_EQ(WindowRect(screen.Env, window), std::optional<QRect>(whole));
}
TEST(SkinnedProgram, StartedFromAnotherFolderItFindsItsSkinBesideItself)
{
    auto run = [](const QByteArray& settings) {
        const QString config = TestSupport::MakeTempDir();
        if (!settings.isEmpty()) {
            QDir().mkpath(config + "/tessavik");
            QFile ini(config + "/tessavik/velkaro3.ini");
            EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(settings);
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TESSAVIK_TRACE", "1");
        env.insert("TESSAVIK_QUIT_AFTER", "2000");
        env.insert("XDG_CONFIG_HOME", config);
        p.setProcessEnvironment(env);
        // A folder with nothing of the program's in it, as "cd ~" gives.
        p.setWorkingDirectory(TestSupport::MakeTempDir());
        p.start(TestSupport::BinDir() + "/tessavik", QStringList());
        EXPECT_TRUE(TestSupport::WaitFinished(p, "the program's run"));
        EXPECT_EQ(p.exitCode(), 0);
        return QString::fromUtf8(p.readAllStandardError());
    };
    // No settings: the default skin file beside the program skins the start window.
    const QString fresh = run(QByteArray());
    EXPECT_EQ(fresh.count("skinned FrmStart\n"), 1) << fresh.toStdString();
    EXPECT_FALSE(fresh.contains("message ")) << fresh.toStdString();

    // A name relative to the program's folder.
    const QString relative = run("[Setting]\nSkinFileName=skiny/zelena.skn\nSkinEnabled=1\n");
    EXPECT_EQ(relative.count("skinned FrmStart\n"), 1) << relative.toStdString();
    EXPECT_FALSE(relative.contains("message ")) << relative.toStdString();

    // A file that is not there is named once.
    const QString missing = run("[Setting]\nSkinFileName=/nikde/neni.skn\nSkinEnabled=1\n");
    EXPECT_EQ(missing.count("message "), 1) << missing.toStdString();
    EXPECT_TRUE(missing.contains(QString::fromUtf8("message Soubor vzhledu \"/nikde/neni.skn\" nelze načíst")))
        << missing.toStdString();
}

TEST(SkinnedProgram, ADeviceAsTheSkinFileIsRefusedAndTheStartGoesOn)
{
    // A device never ends: read whole it would hold the start for ever.
    QElapsedTimer clock;
    clock.start();
    const QString out = RunSkinned({EmptyProject()}, 2000, 0, "/dev/zero");
    EXPECT_LT(clock.elapsed(), 20000);
    // The message about the file holds the start until it is answered; the
    // main window shows behind it.
    EXPECT_TRUE(out.contains("quit\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("shown FrmMain")) << out.toStdString();
}

TEST(SkinnedProgram, UnderAWindowManagerAClickOnTheBorderSizesNothingAndADragSizesUntilTheRelease)
{
    TDisplay screen;
    if (const QString missing = screen.Start(true); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    TChild program;
    const QString window = screen.StartProgram(program, "grafit");
    ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";
    auto geometry = [&] { return WindowRect(screen.Env, window).value_or(QRect()); };
    const QRect start = geometry();
    ASSERT_GT(start.width(), 100);
    // The window manager's size, once started, would follow the pointer until the next click.
    const QPoint borders[] = {{start.center().x(), start.bottom()}, {start.right(), start.center().y()},
                              {start.left(), start.center().y()}, {start.right() - 2, start.bottom() - 2}};
    for (const QPoint at : borders) {
        screen.MoveTo(at);
        screen.Xdo({"click", "1"});
        screen.MoveTo(start.center() - QPoint(150, 150));
        TestSupport::RunEventsFor(400, "a click on the border sizes nothing");
        EXPECT_EQ(geometry(), start) << at.x() << "," << at.y();
    }

    // Dragged down by 40 in small steps: the bottom follows, and stays where released.
    const QPoint press(start.center().x(), start.bottom());
    screen.MoveTo(press);
    screen.Xdo({"mousedown", "1"});
    for (int i = 1; i < 10; ++i)
        screen.MoveTo(press + QPoint(0, 4 * i));
    screen.MoveUntil(press + QPoint(0, 40), [&] { return geometry().height() == start.height() + 40; },
                     "the bottom followed the pointer");
    screen.Xdo({"mouseup", "1"});
    const QRect sized = geometry();
    screen.MoveTo(press + QPoint(0, 120));
    TestSupport::RunEventsFor(400, "the size stays after the release");
    EXPECT_EQ(geometry(), sized);
    EXPECT_EQ(sized.topLeft(), start.topLeft());
    EXPECT_EQ(sized.width(), start.width());
    // The size counts from the press: the drag rectangle's pixels are not lost.
    EXPECT_EQ(sized.height(), start.height() + 40);
}

TEST(SkinnedProgram, UnderAWindowManagerABorderOrCornerDragWithALargeFirstStepSizesByTheWholeWay)
{
    TDisplay screen;
    if (const QString missing = screen.Start(true); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    TChild program;
    const QString window = screen.StartProgram(program, "grafit");
    ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";
    auto geometry = [&] { return WindowRect(screen.Env, window).value_or(QRect()); };
    // Pressed at at (on the bottom or right edge), then two steps: half the
    // way at once, then the rest; let go once the window has followed.
    auto drag = [&](QPoint at, QPoint way) {
        const QRect sized = geometry().adjusted(0, 0, way.x(), way.y());
        screen.MoveTo(at);
        screen.Xdo({"mousedown", "1"});
        screen.MoveTo(at + way / 2);
        screen.MoveUntil(at + way, [&] { return geometry() == sized; }, "the window sized by the whole way");
        screen.Xdo({"mouseup", "1"});
        TestSupport::RunEventsFor(400, "the size stays after the release");
    };
    const QRect start = geometry();
    ASSERT_GT(start.width(), 200);
    drag(QPoint(start.center().x(), start.bottom()), QPoint(0, 40));
    QRect sized = geometry();
    EXPECT_EQ(sized.topLeft(), start.topLeft());
    EXPECT_EQ(sized.size(), start.size() + QSize(0, 40));

    const QRect before = sized;
    drag(QPoint(before.right() - 1, before.bottom() - 1), QPoint(-20, -30));
    sized = geometry();
    EXPECT_EQ(sized.topLeft(), before.topLeft());
    EXPECT_EQ(sized.size(), before.size() - QSize(20, 30));
}

TEST(SkinnedProgram, WithoutAWindowManagerTheMainWindowIsActiveAgainWhenTheSkinChooserCloses)
{
    TDisplay screen;
    if (const QString missing = screen.Start(false); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const QString import = QStandardPaths::findExecutable("import");
    if (import.isEmpty())
        GTEST_SKIP() << "needs import";
    TChild program;
    const QString window = screen.StartProgram(program, "zelena");
    ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";
    const std::optional<QRect> frame = WindowRect(screen.Env, window);
    ASSERT_TRUE(frame);
    const QString shot = TestSupport::MakeTempDir() + "/screen.png";
    // The caption's middle, clear of the title and the buttons.
    auto caption = [&] {
        RunTool(screen.Env, import, {"-window", "root", shot});
        return QImage(shot).copy(frame->left() + frame->width() / 2 - 100, frame->top() + 4, 200, 14);
    };
    auto click = [&](QPoint at) {
        screen.MoveTo(at);
        screen.Xdo({"click", "1"});
    };
    ASSERT_FALSE(caption().isNull());
    // Each row of the active caption is made of the colours of that row of the
    // skin's caption strip, its first (active) frame.
    TSkinData skin(nullptr);
    skin.SetSkinFile(TestSupport::BinDir() + "/skiny/zelena.skn");
    ASSERT_TRUE(skin.SkinRead());
    const QImage strip = skin.Top->Image;
    auto drawnActive = [&](const QImage& grab) {
        for (int y = 0; y < grab.height(); ++y) {
            QSet<QRgb> colours;
            for (int x = 0; x < strip.width(); ++x)
                colours.insert(strip.pixel(x, y + 4) & 0xFFFFFF);
            for (int x = 0; x < grab.width(); ++x)
                if (!colours.contains(grab.pixel(x, y) & 0xFFFFFF))
                    return false;
        }
        return true;
    };
    ASSERT_TRUE(TestSupport::WaitFor([&] { return drawnActive(caption()); }, "the main window's caption drawn active"));

    // "Nastavení", then "Vzhled programu": the chooser takes the keyboard.
    click(frame->topLeft() + QPoint(143, 33));
    ASSERT_TRUE(program.WaitForLine("popup "));
    click(frame->topLeft() + QPoint(181, 86));
    ASSERT_TRUE(program.WaitForLine("shown Form21"));
    QString chooser;
    TestSupport::WaitFor(
        [&] {
            chooser = screen.Search("Form21");
            return !chooser.isEmpty() && screen.Focus() == chooser;
        },
        "the skin chooser shown with the keyboard");
    ASSERT_FALSE(chooser.isEmpty()) << "the skin chooser did not open";
    TestSupport::WaitFor([&] { return !drawnActive(caption()); }, "the main window's caption drawn inactive");

    // Its OK closes it; the main window has the keyboard and its active caption back.
    const std::optional<QRect> dialog = WindowRect(screen.Env, chooser);
    ASSERT_TRUE(dialog);
    click(dialog->topLeft() + QPoint(56, 404));
    TestSupport::WaitFor([&] { return screen.Search("Form21").isEmpty(); }, "the skin chooser gone");
    TestSupport::WaitFor([&] { return screen.Focus() == window; }, "the keyboard back in the main window");
    TestSupport::WaitFor([&] { return drawnActive(caption()); }, "the main window's caption drawn active");
}

TEST(SkinnedProgram, UnderAnXServerTheMainWindowAndTheStartWindowReachTheScreenSkinned)
{
    for (const bool windowManager : {false, true}) {
        TDisplay screen;
        if (const QString missing = screen.Start(windowManager); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        // With a file the main window is the first shown; without one the
        // start window, a dialog shown modally from the main window's show.
        for (const bool withFile : {true, false}) {
            const QString config = TestSupport::MakeTempDir();
            QDir().mkpath(config + "/tessavik");
            QFile ini(config + "/tessavik/velkaro3.ini");
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write("[Setting]\nSkinFileName=" + (TestSupport::BinDir() + "/skiny/grafit.skn").toUtf8() +
                      "\nSkinEnabled=1\n");
            ini.close();
            QProcessEnvironment env = screen.Env;
            env.insert("QT_QPA_PLATFORM", "xcb");
            env.insert("XDG_CONFIG_HOME", config);
            env.insert("TESSAVIK_TRACE", "1");
            env.insert("TESSAVIK_QUIT_AFTER", "2500");
            QProcess p;
            p.setProcessEnvironment(env);
            p.setWorkingDirectory(TestSupport::MakeTempDir());
            p.start(TestSupport::BinDir() + "/tessavik", withFile ? QStringList{EmptyProject()} : QStringList());
            TestSupport::WaitFinished(p, "the program's run");
            const QString trace = QString::fromUtf8(p.readAllStandardError());
            const QString name = withFile ? "FrmMain" : "FrmStart";
            const std::string where = (windowManager ? "with" : "without") + std::string(" a window manager: ") +
                                      trace.toStdString();
            EXPECT_TRUE(trace.contains("mapped " + name + " frameless\n")) << where;
            EXPECT_TRUE(trace.contains("painted " + name + " skinned\n")) << where;
            EXPECT_FALSE(trace.contains(" framed\n")) << where;
            EXPECT_FALSE(trace.contains(" plain\n")) << where;
        }
    }
}
namespace {
// Draws a rectangle on the design surface: the design is changed.
void ChangeTheDesign(const TDisplay& screen, const QString& window)
{
    const std::optional<QRect> frame = WindowRect(screen.Env, window);
    if (!frame)
        return;
    const QPoint from = frame->topLeft() + QPoint(300, 300);
    screen.Xdo({"key", "alt+r"});
    screen.MoveTo(from);
    screen.Xdo({"mousedown", "1"});
    for (int i = 1; i <= 4; ++i)
        screen.MoveTo(from + QPoint(15 * i, 10 * i));
    screen.Xdo({"mouseup", "1"});
}
} // namespace

// The question about unsaved changes answered with Alt and a button's letter
// as xdotool types it (Alt, the letter, both let go at once): the answer and
// nothing else. The Alt release reaches the main window once the question has
// gone; no menu opens there. "Ne" on closing ends the program, "Ano" on
// Ctrl+N saves and goes on to the template chooser, "Storno" keeps the window
// with the keyboard, where Enter runs no menu item.
TEST(SkinnedProgram, TheQuestionAboutChangesAnsweredWithAltAndALetterOpensNoMenu)
{
    for (const bool windowManager : {false, true}) {
        SCOPED_TRACE(windowManager ? "openbox" : "no window manager");
        TDisplay screen;
        if (const QString missing = screen.Start(windowManager); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        for (const char* letter : {"n", "a", "s"}) {
            SCOPED_TRACE(letter);
            TChild program;
            const QString window = screen.StartProgram(program, "zelena");
            ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";
            ChangeTheDesign(screen, window);
            screen.Xdo({"key", *letter == 'a' ? "ctrl+n" : "alt+F4"});
            ASSERT_TRUE(program.WaitForLine("message ")) << "no question: " << program.Err.toStdString();
            // The X server's focus can run ahead of the program's own: keys go
            // where the program last saw a window activated.
            TestSupport::WaitFor(
                [&] {
                    return screen.Focus() != window &&
                           program.ReadErr().section("\nactive ", -1).startsWith("message\n");
                },
                "the question has the keyboard");
            const qsizetype asked = program.ReadErr().size();
            screen.Xdo({"key", QStringLiteral("alt+") + letter});
            TestSupport::RunEventsFor(1000, "the Alt release opens no menu");
            if (*letter == 'n') {
                EXPECT_TRUE(TestSupport::WaitFinished(program.Process, "the program's end"));
                program.Err += QString::fromUtf8(program.Process.readAllStandardError());
            } else if (*letter == 'a') {
                EXPECT_TRUE(program.WaitForLine("shown FrmNew")) << program.Err.toStdString();
            } else {
                EXPECT_EQ(program.Process.state(), QProcess::Running);
                TestSupport::WaitFor([&] { return screen.Focus() == window; }, "the keyboard back in the main window");
                screen.Xdo({"key", "Return"});
                TestSupport::RunEventsFor(800, "Enter in the main window runs no menu item");
                EXPECT_FALSE(program.ReadErr().mid(asked).contains("shown FrmNew")) << program.Err.toStdString();
            }
            EXPECT_FALSE(program.Err.mid(asked).contains("popup")) << program.Err.toStdString();
        }
    }
}

// After a print (Qt's print dialog, then the progress window the program
// shows and hides itself) the main window has the keyboard again, its
// caption drawn active, with or without a window manager: Ctrl+S saves
// without a click first.
TEST(SkinnedProgram, AfterAPrintTheMainWindowHasTheKeyboardAgain)
{
    const QString import = QStandardPaths::findExecutable("import");
    if (import.isEmpty())
        GTEST_SKIP() << "needs import";
    TSkinData skin(nullptr);
    skin.SetSkinFile(TestSupport::BinDir() + "/skiny/zelena.skn");
    ASSERT_TRUE(skin.SkinRead());
    const QImage strip = skin.Top->Image;
    for (const bool windowManager : {false, true}) {
        SCOPED_TRACE(windowManager ? "openbox" : "no window manager");
        TDisplay screen;
        if (const QString missing = screen.Start(windowManager); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        TChild program;
        // Qt's print dialog offers a PDF file in the home folder.
        const QString home = TestSupport::MakeTempDir();
        const QString project = TemplatedProject();
        const QString window = screen.StartProgram(program, "zelena", {"HOME=" + home}, project);
        ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";
        const std::optional<QRect> frame = WindowRect(screen.Env, window);
        ASSERT_TRUE(frame);
        const QString shot = TestSupport::MakeTempDir() + "/screen.png";
        // Each row of the caption's middle made of the colours of that row of
        // the skin's caption strip, its first (active) frame.
        auto captionActive = [&] {
            RunTool(screen.Env, import, {"-window", "root", shot});
            const QImage grab =
                QImage(shot).copy(frame->left() + frame->width() / 2 - 100, frame->top() + 4, 200, 14);
            if (grab.isNull())
                return false;
            for (int y = 0; y < grab.height(); ++y) {
                QSet<QRgb> colours;
                for (int x = 0; x < strip.width(); ++x)
                    colours.insert(strip.pixel(x, y + 4) & 0xFFFFFF);
                for (int x = 0; x < grab.width(); ++x)
                    if (!colours.contains(grab.pixel(x, y) & 0xFFFFFF))
                        return false;
            }
            return true;
        };
        TestSupport::WaitFor(captionActive, "the main window's caption drawn active");

        screen.Xdo({"key", "ctrl+p"});
        ASSERT_TRUE(program.WaitForLine("dialog ")) << program.Err.toStdString();
        TestSupport::WaitFor([&] { return !captionActive(); }, "the main window's caption drawn inactive");
        screen.Xdo({"key", "Return"});
        EXPECT_TRUE(program.WaitForLine("shown FrmProgress")) << program.Err.toStdString();
        // The page is written, the progress window gone.
        TestSupport::WaitFor([&] { return QFileInfo::exists(home + "/print.pdf"); }, "the page printed");
        TestSupport::WaitFor([&] { return screen.Focus() == window; }, "the keyboard back in the main window");
        TestSupport::WaitFor(captionActive, "the main window's caption drawn active again");
        // Ctrl+S writes the design's file again.
        ASSERT_TRUE(QFile::remove(project));
        screen.Xdo({"key", "ctrl+s"});
        TestSupport::WaitFor([&] { return QFileInfo::exists(project); }, "Ctrl+S reached the main window and saved");
    }
}

namespace {
// Every entry under a folder with its size and time of change: a write
// anywhere in it changes the listing (also for root, whom no mode stops).
QStringList Listing(const QString& root)
{
    QStringList lines;
    for (QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo info(it.next());
        lines << QStringLiteral("%1 %2 %3").arg(info.filePath().mid(root.size())).arg(info.size())
                     .arg(info.lastModified().toMSecsSinceEpoch());
    }
    lines.sort();
    return lines;
}

// While it lives, nobody may write the folder (chmod -R a-w).
struct TReadOnlyTree {
    QString Root;
    void Set(bool writable) const
    {
        QProcess chmod;
        chmod.start("chmod", {"-R", writable ? "u+w" : "a-w", Root});
        chmod.waitForFinished();
    }
    explicit TReadOnlyTree(QString root) : Root(std::move(root)) { Set(false); }
    ~TReadOnlyTree() { Set(true); }
};
} // namespace

// Installed into a prefix of its own that may not be written, the program
// finds its data there and keeps what it writes in the user's data folder: a
// template edited with the keys and a disc looked up through the menu. The
// desktop entry, the file type and the icon are installed, and the window
// carries the icon.
TEST(InstalledProgram, FromAReadOnlyPrefixItKeepsADiscAndAnEditedTemplateInTheUsersDataFolder)
{
    TDisplay screen;
    if (const QString missing = screen.Start(false); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const QString prefix = TestSupport::MakeTempDir() + "/prefix";
    {
        QProcess install;
        install.start("cmake", {"--install", QDir::cleanPath(TestSupport::BinDir() + "/.."), "--prefix", prefix});
        ASSERT_TRUE(install.waitForFinished(TestSupport::WaitCeilingMs()));
        ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    }
    const QString share = prefix + "/share";
    EXPECT_EQ(QImage(share + "/icons/hicolor/48x48/apps/tessavik.png").size(), QSize(48, 48));
    const QByteArray entry = TestSupport::ReadFile(share + "/applications/tessavik.desktop");
    EXPECT_TRUE(entry.contains("\nExec=tessavik %f\n") && entry.contains("\nIcon=tessavik\n") &&
                entry.contains("\nMimeType=application/x-tessavik;\n"))
        << entry.toStdString();
    if (const QString validate = QStandardPaths::findExecutable("desktop-file-validate"); !validate.isEmpty()) {
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(validate, {share + "/applications/tessavik.desktop"});
        check.waitForFinished();
        EXPECT_EQ(check.exitCode(), 0);
        EXPECT_EQ(check.readAll().toStdString(), "");
    }
    // The file type, once the desktop's database has taken it in.
    if (!QStandardPaths::findExecutable("update-mime-database").isEmpty()) {
        EXPECT_TRUE(TestSupport::ReadFile(share + "/mime/globs2").contains(":application/x-tessavik:*.tvk\n"));
    }

    const TReadOnlyTree readOnly(prefix);
    const QStringList installed = Listing(prefix);
    const QString config = TestSupport::MakeTempDir(), data = TestSupport::MakeTempDir() + "/data";
    TestCddbServer server;
    server.Reply("cddb+query+0200B401+1+150+180", "200 rock 0200B401 Some Artist / Some Album\r\n");
    server.Reply("cddb+read+rock+0200B401", "210 rock 0200B401 CD database entry follows\r\n"
                                            "DTITLE=Some Artist / Some Album\r\nTTITLE0=Opening\r\n.\r\n");
    TIniFile settings(config + "/tessavik/velkaro3.ini");
    settings.WriteString("Setting", "CDDevice",
                         TestSupport::MakeCueImage(TestSupport::MakeTempDir(), "disc", {150}, 150 + 180 * 75));
    settings.WriteString("Setting", "CDDBServer", server.BaseUrl());
    TChild program;
    QProcessEnvironment env = screen.Env;
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("TESSAVIK_TRACE", "1");
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("XDG_DATA_HOME", data);
    program.Process.setProcessEnvironment(env);
    program.Process.setWorkingDirectory(TestSupport::MakeTempDir());
    program.Process.start(prefix + "/bin/tessavik", {EmptyProject()});

    QString trace;
    auto traced = [&](const QString& line) {
        return TestSupport::WaitFor(
            [&] {
                trace += QString::fromUtf8(program.Process.readAllStandardError());
                return trace.contains(line);
            },
            "the program's trace to show " + line);
    };
    auto xdo = [&](const QStringList& args) { return RunTool(screen.Env, screen.Xdotool, args).trimmed(); };
    auto window = [&](const QString& name) { return xdo({"search", "--onlyvisible", "--name", name}).section('\n', 0, 0); };
    auto keyboardIn = [&](const QString& name) {
        return TestSupport::WaitFor(
            [&] {
                const QString id = window(name);
                return !id.isEmpty() && xdo({"getwindowfocus"}) == id;
            },
            "the window " + name + " to have the keyboard");
    };
    // Its own texts and skin, from the installed data folder.
    ASSERT_TRUE(traced("painted FrmMain skinned\n"));
    EXPECT_TRUE(trace.contains(QString::fromUtf8("shown FrmMain prazdny.tvk - Tessavik\n"))) << trace.toStdString();
    ASSERT_TRUE(keyboardIn("prazdny"));
    // The small and big sizes a caption and a task bar draw.
    const QString icons = RunTool(screen.Env, "xprop", {"-id", window("prazdny"), "_NET_WM_ICON"});
    for (const char* size : {"Icon (16 x 16)", "Icon (32 x 32)", "Icon (48 x 48)"})
        EXPECT_TRUE(icons.contains(size)) << size;

    // Nový, Upravit (the second stop of Tab), a new name for the first disc
    // template, OK.
    xdo({"key", "ctrl+n"});
    ASSERT_TRUE(keyboardIn("^V.+ablony$"));
    xdo({"key", "Tab", "Tab", "space"});
    ASSERT_TRUE(keyboardIn("^Editace"));
    xdo({"key", "ctrl+a"});
    xdo({"type", "Muj arch"});
    xdo({"key", "Return"});
    const QString templates = data + "/tessavik/defcd.ini";
    EXPECT_TRUE(TestSupport::WaitFor([&] { return TestSupport::ReadFile(templates).contains("\nCombo1=Muj arch"); },
                                     "the edited template in the user's template file"));
    ASSERT_TRUE(keyboardIn("^V.+ablony$"));
    xdo({"key", "Escape"});
    ASSERT_TRUE(keyboardIn("prazdny"));

    // "Vložit obsah CD z CDDB", the last item of "Úpravy".
    const qsizetype windows = xdo({"search", "--onlyvisible", "--class", "tessavik"}).count('\n');
    xdo({"key", "alt+u"});
    ASSERT_TRUE(TestSupport::WaitFor(
        [&] { return xdo({"search", "--onlyvisible", "--class", "tessavik"}).count('\n') > windows; },
        "the menu Úpravy to open"));
    xdo({"key", "Up", "Return"});
    ASSERT_TRUE(traced(QString::fromUtf8("message CD bylo načteno")));
    ASSERT_TRUE(keyboardIn("^Tessavik$"));
    xdo({"key", "Return"});
    ASSERT_TRUE(traced("shown CDDatabaseForm"));
    TCDDatabase catalogue(nullptr, data + "/tessavik");
    TAccessDBEntry disc;
    ASSERT_TRUE(catalogue.Find("0200B401", disc));
    EXPECT_EQ(disc.ArtistTitle, "Some Artist");

    // Nothing was written into the program's own folder.
    EXPECT_EQ(Listing(prefix), installed);
}
