// Inserting the files of a folder and a list of folders as one text object.
#include "designer_fixture.h"

#include "classlib/forms/dialogs.h"
#include "designer/forms/frm_ins_dir.h"
#include "designer/forms/frm_ins_files.h"
#include "designer/forms/frm_ins_text.h"
#include "test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QTimer>
#include <QTreeView>
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// Makes a temporary folder holding an empty file for each name in files and a folder for each name
// in folders. mkpath also makes any missing parents. A failure is only an expectation carrying the
// name, so the folder is returned and the test carries on.
QString MakeFolder(const QStringList& files, const QStringList& folders = {})
{
    const QString dir = TestSupport::MakeTempDir();
    for (const QString& name : files) {
        QFile file(dir + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    }
    for (const QString& name : folders)
        EXPECT_TRUE(QDir(dir).mkpath(name)) << name.toStdString();
    return dir;
}

// Answers the next file-list dialog: sets it up, then "Pokračovat".
void AnswerFilesDialog(std::function<void(TFrmInsFiles&)> setup)
{
    // Clicking the command opens the file-list dialog modally, so that click does not return while
    // the dialog is open. This timer fires inside the dialog's event loop, lets the test set the
    // dialog up, then presses Button1 to close it. setup is captured by value because the lambda
    // runs after this function has returned.
    QTimer::singleShot(10, [setup] {
        setup(*FrmInsFiles);
        FrmInsFiles->Button1->Click();
    });
}

// Answers the folder browser with this folder (empty: cancel); keeps its title.
QString gBrowserTitle;
void AnswerBrowser(const QString& folder)
{
    // Replaces the folder browser: the hook records the title it was asked with, ignores its
    // second argument and returns folder. The hook stays set until a HookReset clears it.
    SelectDirectoryHook = [folder](const QString& title, const QString&) {
        gBrowserTitle = title;
        return folder;
    };
}

// Declared first in each test, so it is destroyed last. This keeps one test's browser answer from
// reaching a later test.
struct HookReset {
    ~HookReset() { SelectDirectoryHook = nullptr; }
};

// Gives null unless the surface holds exactly one object and that object is a TLabel. Each caller
// then stops at ASSERT_NE instead of reading the wrong object.
TLabel* OnlyText(TFrmMain* m)
{
    return m->ObjectCount() == 1 ? dynamic_cast<TLabel*>(m->Components(0)) : nullptr;
}
} // namespace

TEST(FileList, Mp3FilesWithoutExtensionsInEightPointsOfTheTextFont)
{
    HookReset reset;
    TMainWindowFixture f;
    TFrmInsText text(nullptr);
    TFrmInsFiles files(nullptr);
    f.ShowWindow();
    TFrmMain* m = f.Main();
    EXPECT_TRUE(m->upr1->Enabled());
    // The files are created out of order to show that the list is sorted: "01.mp3" and "02.mp3"
    // each lose four characters and are joined by CR LF, and "obal.jpg" is left out.
    const QString dir = MakeFolder({QStringLiteral("02.mp3"), QStringLiteral("01.mp3"), QStringLiteral("obal.jpg")});
    AnswerBrowser(dir);
    AnswerFilesDialog([](TFrmInsFiles& d) { d.Button2->Click(); });
    m->upr1->Click();
    TLabel* l = OnlyText(m);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Caption(), QStringLiteral("01\r\n02"));
    EXPECT_EQ(l->Font()->Size(), 8);
    // The inserted text takes its font from the text dialog's memo, but at size 8.
    EXPECT_EQ(l->Font()->Name(), text.Memo->Font()->Name());
    EXPECT_EQ(gBrowserTitle, m->sVyberteSlozku);
    EXPECT_EQ(m->SelectedObject, l);
    EXPECT_TRUE(m->Modified);
}

TEST(FileList, NamesAreListedAsTheyAreAndLoseExactlyFourCharacters)
{
    HookReset reset;
    TMainWindowFixture f;
    TFrmInsText text(nullptr);
    TFrmInsFiles files(nullptr);
    f.ShowWindow();
    TFrmMain* m = f.Main();
    const QString czech = QStringLiteral("Píseň č. 1 – Žluťoučký kůň.ogg");
    // Expected results: "a.flac" loses its last four characters to give "a.", and "Bez přípony"
    // gives "Bez pří". The hidden file and the folder named like an .mp3 are not listed.
    const QString dir = MakeFolder({QStringLiteral("a.flac"), czech, QStringLiteral("Bez přípony"),
                                    QStringLiteral(".skryty.mp3")},
                                   {QStringLiteral("podsložka.mp3")});
    // A name from an old Central European system: "Píšeň.mp3" in Windows-1250, no UTF-8.
    const QByteArray legacy = QFile::encodeName(dir) + "/P\xED\x9A" "e\xF2.mp3";
    // The name's raw bytes must reach the disc unchanged, so the file is made with POSIX open and
    // not through a QString.
    const int fd = ::open(legacy.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Qt's temporary folder cannot name it to remove it.
    struct Unlink {
        QByteArray Path;
        // This runs even when an ASSERT leaves the test early.
        ~Unlink() { ::unlink(Path.constData()); }
    } unlinkLegacy{legacy};
    AnswerBrowser(dir);
    // With Button4 pressed, every visible file is listed whatever its extension, as the caption
    // below shows.
    AnswerFilesDialog([](TFrmInsFiles& d) { d.Button4->Click(); });
    m->upr1Click(m);
    TLabel* l = OnlyText(m);
    ASSERT_NE(l, nullptr);
    // Sorted as the list shows them; hidden files and folders are not files of the list.
    EXPECT_EQ(l->Caption(), QStringLiteral("a.\r\nBez pří\r\nPíseň č. 1 – Žluťoučký kůň\r\nPíšeň"));

    // With the extensions kept the names stand exactly as on the disc.
    delete l;
    // The first text was deleted, so OnlyText again finds a single object.
    AnswerBrowser(dir);
    AnswerFilesDialog([](TFrmInsFiles& d) {
        // The upper-case mask still matches the ".ogg" file. With delext cleared, the name keeps
        // its extension.
        d.maska->SetText(QStringLiteral("*.OGG"));
        d.delext->SetChecked(false);
    });
    m->upr1Click(m);
    l = OnlyText(m);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Caption(), czech);

    // StripFileExtensions is called on a bare memo. Every line loses four characters, so "abcd"
    // and the shorter "ab" both become empty and "x.wav" becomes "x". A character stored as a
    // surrogate pair comes through whole.
    TMemo memo(nullptr);
    memo.Lines()->SetFromQStringList(
        {QStringLiteral("abcd"), QStringLiteral("ab"), QStringLiteral("x.wav"), QString::fromUtf8("\xF0\x9F\x8E\xB5.mp3")});
    TFrmMain::StripFileExtensions(&memo);
    EXPECT_EQ(memo.Lines()->ToQStringList(),
              QStringList({QString(), QString(), QStringLiteral("x"), QString::fromUtf8("\xF0\x9F\x8E\xB5")}));
}

TEST(FileList, ACancelledBrowserInsertsNothing)
{
    HookReset reset;
    TMainWindowFixture f;
    TFrmInsText text(nullptr);
    TFrmInsFiles files(nullptr);
    f.ShowWindow();
    TFrmMain* m = f.Main();
    // An empty answer stands for a cancelled browser. Nothing is inserted, and the document stays
    // unmodified.
    AnswerBrowser(QString());
    AnswerFilesDialog([](TFrmInsFiles& d) { d.Button3->Click(); });
    m->upr1Click(m);
    // The mask reads "*.wav" after Button3 was pressed in the dialog.
    EXPECT_EQ(files.maska->Text(), QStringLiteral("*.wav"));
    EXPECT_EQ(m->ObjectCount(), 0);
    EXPECT_FALSE(m->Modified);
}

// The folder browser of the file list lists the folders as the file dialogs
// do: in Czech, whatever the system's language.
TEST(FileList, TheFolderBrowserListsItsFoldersInCzech)
{
    // No hook is set here, so the real QFileDialog opens as the browser.
    TMainWindowFixture f;
    TFrmInsText text(nullptr);
    TFrmInsFiles files(nullptr);
    f.ShowWindow();
    TFrmMain* m = f.Main();
    AnswerFilesDialog([](TFrmInsFiles& d) { d.Button4->Click(); });
    QStringList usr;
    QString shownAt;
    // The timer polls every 20 ms. The file-list dialog is modal first, and the poll ignores it
    // until a QFileDialog becomes the active modal widget. The poll then stops, so the check runs
    // only once.
    auto* poll = new QTimer(m->Window());
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        auto* browser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!browser)
            return;
        poll->stop();
        shownAt = browser->directory().absolutePath();
        auto* view = browser->findChild<QTreeView*>(QStringLiteral("treeView"));
        auto usrRow = [view]() -> int {
            for (int r = 0; view && r < view->model()->rowCount(view->rootIndex()); ++r)
                if (view->model()->index(r, 0, view->rootIndex()).data().toString() == QLatin1String("usr"))
                    return r;
            return -1;
        };
        // QFileSystemModel fills its rows asynchronously, so the test waits for the "usr" row. It
        // then reads the row's first four columns; index 2 and index 3 are compared below.
        if (TestSupport::WaitFor([&] { return usrRow() >= 0; }, "the root folder listed"))
            for (int c = 0; c < 4; ++c)
                usr << view->model()->index(usrRow(), c, view->rootIndex()).data().toString();
        // Rejecting the browser cancels it, so no object is inserted.
        browser->reject();
    });
    poll->start(20);
    m->upr1Click(m);
    // The poll's lambda captures locals by reference, so the timer is deleted before they go out
    // of scope.
    delete poll;
    EXPECT_EQ(shownAt, QDir::rootPath());
    ASSERT_EQ(usr.size(), 4);
    EXPECT_EQ(usr[2], QStringLiteral("Složka"));
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    EXPECT_EQ(usr[3], czech.toString(QFileInfo(QStringLiteral("/usr")).lastModified(), QLocale::ShortFormat));
    EXPECT_EQ(m->ObjectCount(), 0);
}

TEST(FolderList, TheChainFromTheRootThenTheSubfoldersEditableBeforeInserting)
{
    TMainWindowFixture f;
    TFrmInsText text(nullptr);
    TFrmInsDir dirs(nullptr);
    f.ShowWindow();
    TFrmMain* m = f.Main();
    EXPECT_TRUE(m->upr2->Enabled());
    const QString dir = MakeFolder({QStringLiteral("soubor.txt")},
                                   {QStringLiteral("b"), QStringLiteral("Čísla"), QStringLiteral("A disk"),
                                    QStringLiteral(".skryta"), QStringLiteral("Cesta")});
    // The raw name has no valid UTF-8 form, so the folder is made with mkdir on the bytes. Rmdir
    // removes it at the end of the test.
    const QByteArray legacy = QFile::encodeName(dir) + "/\x8A" "a"; // "Ša" in Windows-1250
    ASSERT_EQ(::mkdir(legacy.constData(), 0755), 0);
    struct Rmdir {
        QByteArray Path;
        ~Rmdir() { ::rmdir(Path.constData()); }
    } rmdirLegacy{legacy};
    // The folder's path split into its parts is expected at the head of the list.
    QStringList chain = QDir::cleanPath(dir).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList atRoot, chosen;
    // This runs inside the modal folder dialog. It reads the list before and after SetPath, types
    // an extra line to show that the list can be edited, then inserts.
    QTimer::singleShot(10, [&] {
        atRoot = dirs.SList->Lines()->ToQStringList();
        dirs.STree->SetPath(dir);
        chosen = dirs.SList->Lines()->ToQStringList();
        dirs.SList->Lines()->Add(QStringLiteral("Připsáno"));
        dirs.btnVlozit->Click();
    });
    m->upr2->Click();
    // Shown first at the root: its folders.
    EXPECT_TRUE(atRoot.contains(chain.first())) << atRoot.join(QLatin1Char(',')).toStdString();
    // The subfolders follow the path parts, sorted without regard to case, with "Čísla" right
    // after "Cesta". The hidden folder and the file are left out.
    EXPECT_EQ(chosen, chain + QStringList({QStringLiteral("A disk"), QStringLiteral("b"), QStringLiteral("Cesta"),
                                           QStringLiteral("Čísla"), QStringLiteral("Ša")}));
    TLabel* l = OnlyText(m);
    ASSERT_NE(l, nullptr);
    // The caption holds every line of the list, including the typed one, joined by CR LF.
    EXPECT_EQ(l->Caption(), (chosen + QStringList(QStringLiteral("Připsáno"))).join(QStringLiteral("\r\n")));
    EXPECT_EQ(l->Font()->Size(), 8);
    EXPECT_TRUE(m->Modified);

    // Storno inserts nothing.
    m->Modified = false;
    // Cancelling with Storno leaves the count at one and Modified false. Modified was cleared
    // above so that this check means something.
    QTimer::singleShot(10, [&] { dirs.btnStorno->Click(); });
    m->upr2Click(m);
    EXPECT_EQ(m->ObjectCount(), 1);
    EXPECT_FALSE(m->Modified);
}

// The folder window is made at start with the others; its tree reads the
// disk only once the window is shown, and then from the root.
TEST(FolderList, TheTreeReadsNoFolderUntilTheWindowIsFirstShown)
{
    TFrmInsDir dirs(nullptr);
    QTreeView* tree = dirs.STree->Tree();
    ASSERT_NE(tree, nullptr);
    QApplication::processEvents();
    // Before the first showing, the tree has no file-system model, neither as a child nor as its
    // model.
    EXPECT_TRUE(tree->findChildren<QFileSystemModel*>().isEmpty());
    EXPECT_EQ(qobject_cast<QFileSystemModel*>(tree->model()), nullptr);
    // A path given before the first showing is shown once the tree is there.
    const QString dir = MakeFolder({}, {QStringLiteral("Hudba")});
    // A path set before the window is shown is kept, and it becomes the current item once the
    // model exists.
    dirs.STree->SetPath(dir + QStringLiteral("/Hudba"));
    dirs.Show();
    QApplication::processEvents();
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_NE(model, nullptr);
    // The model is rooted at the file-system root, not at the chosen folder.
    EXPECT_EQ(model->rootPath(), QDir::rootPath());
    EXPECT_EQ(model->filePath(tree->currentIndex()), QDir::cleanPath(dir + QStringLiteral("/Hudba")));
    dirs.Hide();
}
