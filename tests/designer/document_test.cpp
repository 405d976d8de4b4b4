/*
 * These tests cover the designer's main window. They check how placed objects are renumbered and
 * deleted, how template parameters are kept as tag-5 components, how start-up settings are read
 * from an ini file under a redirected XDG_CONFIG_HOME, how the disc catalogue is opened only when
 * used, how a close is questioned, and how skins are loaded. Most tests build a fresh window
 * through TMainWindowFixture, or construct TFrmMain and call DoCreate themselves. Message boxes
 * and common dialogs are caught by hooks that return a scripted answer. Tests that redirect the
 * config home or the catalogue folder put the previous values back at the end.
 */
#include "designer_fixture.h"

#include "catalogue/cd_database.h"
#include "catalogue/cd_database_form.h"
#include "catalogue/db_connection.h"
#include "catalogue/cddb_connect.h"
#include "classlib/forms/application.h"
#include "classlib/forms/dialogs.h"
#include "classlib/forms/message_box.h"
#include "classlib/inifiles.h"
#include "classlib/sysutils.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Makes a label owned by the window and parented to PNLCD, so it counts as a design object. Tags 1
// and 2 both behave as design objects in these tests.
TLabel* AddLabel(TFrmMain* m, const QString& text, int tag = 1)
{
    auto* l = new TLabel(m);
    l->SetCaption(text);
    l->SetTag(tag);
    l->SetParent(m->PNLCD);
    return l;
}

// Objects in front, in order, named C0.. and nothing else before them.
void ExpectStackingInvariant(TFrmMain* m, const std::vector<TComponent*>& expected)
{
    // ASSERT returns from the helper on a count mismatch, so the loop never indexes components
    // that the expected list does not match.
    ASSERT_EQ(m->ObjectCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        // Design objects must fill the first ObjectCount slots of the owner's component list, in
        // the expected order.
        EXPECT_EQ(m->Components(static_cast<int>(i)), expected[i]) << i;
        // Each object at slot i must carry the generated name "C" followed by i, for example C0,
        // C1, C2.
        EXPECT_EQ(m->Components(static_cast<int>(i))->Name(), QStringLiteral("C%1").arg(i));
    }
}
} // namespace

// The helper is created between two objects but has no PNLCD parent and no tag. Renumbering must
// move it behind the three objects without renaming it.
TEST(Document, RenumberingBringsObjectsToTheFrontInTheirOrder)
{
    TMainWindowFixture f;
    TFrmMain* m = f.Main();
    TLabel* a = AddLabel(m, "A");
    auto* helper = new TLabel(m); // a window control made after the first object
    helper->SetName("Helper");
    TLabel* b = AddLabel(m, "B", 2);
    auto* shape = new TShape(m);
    shape->SetTag(1);
    shape->SetParent(m->PNLCD);
    m->RenumberObjects();
    ExpectStackingInvariant(m, {a, b, shape});
    EXPECT_EQ(m->FindComponent("Helper"), helper);
    // Slots 0 to 2 belong to a, b and shape, so the helper's index must be larger.
    EXPECT_GT(helper->ComponentIndex(), 2);
}

// Objects whose drag cursor is crHandPoint are treated as style objects. DeleteObjects(false)
// removes only those and keeps the user's objects in their relative order.
TEST(Document, DeletingStyleObjectsKeepsTheUsersOwnInOrder)
{
    TMainWindowFixture f;
    TFrmMain* m = f.Main();
    TLabel* mine1 = AddLabel(m, "mine 1");
    TLabel* style1 = AddLabel(m, "style 1");
    style1->SetDragCursor(crHandPoint);
    TLabel* mine2 = AddLabel(m, "mine 2");
    auto* style2 = new TShape(m);
    style2->SetTag(1);
    style2->SetParent(m->PNLCD);
    style2->SetDragCursor(crHandPoint);
    auto* notStyle = new TShape(m); // marked, but a locked object of the user is not a style object unless marked
    notStyle->SetTag(2);
    notStyle->SetParent(m->PNLCD);
    m->RenumberObjects();
    // style1 is selected before deletion, so removing it must also clear the selection.
    m->SelectedObject = style1;
    m->DeleteObjects(false);
    ExpectStackingInvariant(m, {mine1, mine2, notStyle});
    EXPECT_TRUE(m->NothingSelected());
    // With true, every design object is removed, whatever its cursor or tag.
    m->DeleteObjects(true);
    EXPECT_EQ(m->ObjectCount(), 0);
}

// The background image is painted red first, so the two DeleteObjects calls can be told apart by
// one pixel.
TEST(Document, DeleteAllResetsTheBackgroundToWhite)
{
    TMainWindowFixture f;
    TFrmMain* m = f.Main();
    m->IMGBck->Canvas()->Brush()->SetColor(clRed);
    m->IMGBck->Canvas()->FillRect(TRect(0, 0, 10, 10));
    m->DeleteObjects(false);
    // A partial delete must leave the background untouched.
    EXPECT_EQ(m->IMGBck->Canvas()->Pixel(1, 1), clRed);
    m->DeleteObjects(true);
    EXPECT_EQ(m->IMGBck->Canvas()->Pixel(1, 1), clWhite);
}

// FitProportional scales a width and height to fit inside a box while keeping the aspect ratio.
// The larger ratio decides, and the result can be larger or smaller than the source.
TEST(Document, FitProportional)
{
    int w = 0, h = 0;
    // 200x100 into 100x100: the scale is 0.5, so the result is 100x50.
    TFrmMain::FitProportional(200, 100, 100, 100, w, h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(100, 50));
    TFrmMain::FitProportional(100, 200, 100, 100, w, h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(50, 100));
    TFrmMain::FitProportional(300, 200, 150, 100, w, h); // same aspect
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(150, 100));
    // 3x2 into 100x100: the scale is 100/3, which gives 100 by 66.67, and that rounds to 67.
    TFrmMain::FitProportional(3, 2, 100, 100, w, h); // 66.67 rounds up
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(100, 67));
}

// The caption is the document's file name without its folder, then " - ", then the application
// title.
TEST(Document, CaptionShowsTheFileNameAndTitle)
{
    TMainWindowFixture f;
    Application->SetTitle("Tessavik");
    f.Main()->SetDocumentFileName("/home/user/disky/moje.tvk");
    EXPECT_EQ(f.Main()->Caption(), "moje.tvk - Tessavik");
}

TEST(TemplateParams, NumbersAsTextWithCommaAndLookups)
{
    TMainWindowFixture f;
    TFrmMain* m = f.Main();
    // The two booleans become the flags looked up later as isKrab and Sirka. The numbers become
    // parameters, the eleventh argument becomes "Typ" and the last one becomes "sNazevSablony".
    m->CreateTemplateParams(true, false, 44.5, 118.0, 21.8, 0, 0, 0, 0, 0, 2, "Obal");
    // Fractional values are written with a comma as the decimal separator. Name lookup ignores
    // letter case, as the next line shows.
    EXPECT_EQ(m->GetTemplateParam("Okraj"), "44,5");
    EXPECT_EQ(m->GetTemplateParam("okraj"), "44,5");
    // An integral value such as 118.0 is written without a fraction.
    EXPECT_EQ(m->GetTemplateParam("STRED"), "118");
    EXPECT_EQ(m->GetTemplateParam("Left"), "21,8");
    // "Verze" is a fixed value with a dot and does not come from any argument.
    EXPECT_EQ(m->GetTemplateParam("Verze"), "1.0");
    EXPECT_EQ(m->GetTemplateParam("Typ"), "2");
    EXPECT_EQ(m->GetTemplateParam("sNazevSablony"), "Obal");
    EXPECT_TRUE(m->GetTemplateFlag("iskrab"));
    // Only the second boolean was false in this call, so this flag reads false.
    EXPECT_FALSE(m->GetTemplateFlag("Sirka"));
    // An unknown parameter name yields "0", not an empty string.
    EXPECT_EQ(m->GetTemplateParam("nothing"), "0");
    // A second set: the later one wins.
    m->CreateTemplateParams(false, true, 120, 15, 0, 0, 0, 0, 0, 0, 0, "Druhá");
    EXPECT_EQ(m->GetTemplateParam("Okraj"), "120");
    EXPECT_FALSE(m->GetTemplateFlag("isKrab"));
    EXPECT_TRUE(m->GetTemplateFlag("Sirka"));
    int params = 0;
    for (int i = 0; i < m->ComponentCount(); ++i)
        params += m->Components(i)->Tag() == 5;
    // This pins how many tag-5 components exist after both calls. Adding a parameter, or changing
    // whether a second call replaces the first set, changes this number.
    EXPECT_EQ(params, 26);
    // Removing the parameters sends lookups back to their fallbacks of "0" and false, and leaves
    // no tag-5 component behind.
    m->DeleteTemplateParams();
    EXPECT_EQ(m->GetTemplateParam("Okraj"), "0");
    EXPECT_FALSE(m->GetTemplateFlag("isKrab"));
    for (int i = 0; i < m->ComponentCount(); ++i)
        EXPECT_NE(m->Components(i)->Tag(), 5);
}

// With no settings file, the print corrections are zero, the folders are the current and program
// folders, and new objects go onto PNLCD.
TEST(StartUp, SettingsDefaultsWithoutAFile)
{
    TMainWindowFixture f;
    TFrmMain* m = f.Main();
    EXPECT_FALSE(QFile::exists(m->SettingsFileName()));
    EXPECT_EQ(m->PrintCorrX, 0);
    EXPECT_EQ(m->PrintCorrY, 0);
    EXPECT_EQ(m->StartDir, QDir::currentPath());
    EXPECT_EQ(m->AppDir, QCoreApplication::applicationDirPath());
    EXPECT_TRUE(m->NothingSelected());
    EXPECT_FALSE(m->Modified);
    EXPECT_EQ(m->ObjectParent, m->PNLCD);
}

TEST(StartUp, PrintCorrectionComesFromTheSettingsFile)
{
    const QString dir = TestSupport::MakeTempDir();
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    // The window reads its settings from tessavik/velkaro3.ini under XDG_CONFIG_HOME, so pointing
    // that at a temp folder isolates the test.
    qputenv("XDG_CONFIG_HOME", dir.toUtf8());
    {
        // The inner scope ends the TIniFile before the window reads the file.
        TIniFile ini(dir + "/tessavik/velkaro3.ini");
        ini.WriteInteger("Setting", "KorX", 3);
        ini.WriteInteger("Setting", "KorY", -2);
    }
    // A window without an owner reads its settings only when DoCreate runs the start-up code.
    TFrmMain m(nullptr);
    m.DoCreate();
    EXPECT_EQ(m.PrintCorrX, 3);
    EXPECT_EQ(m.PrintCorrY, -2);
    qputenv("XDG_CONFIG_HOME", old);
}

TEST(StartUp, DiscDriveAndLookupServerComeFromTheSettingsFile)
{
    const QString dir = TestSupport::MakeTempDir();
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.toUtf8());
    // The catalogue is pointed at a temp folder so that start-up does not touch a real one.
    TCDDatabase::SetDefaultFolder(TestSupport::MakeTempDir());
    QString defaultServer;
    {
        TFrmMain m(nullptr);
        m.DoCreate();
        // Without the keys: the default drive and the built-in server.
        EXPECT_EQ(m.CDDBConnect1->DeviceName(), QString());
        // The built-in server is captured here so the empty-key case below can be compared with
        // it.
        defaultServer = m.CDDBConnect1->Server();
        EXPECT_TRUE(defaultServer.startsWith("http://"));
    }
    {
        TIniFile ini(dir + "/tessavik/velkaro3.ini");
        ini.WriteString("Setting", "CDDevice", "/tmp/disc.cue");
        ini.WriteString("Setting", "CDDBServer", "http://127.0.0.1:8880");
    }
    {
        TFrmMain m(nullptr);
        m.DoCreate();
        EXPECT_EQ(m.CDDBConnect1->DeviceName(), "/tmp/disc.cue");
        EXPECT_EQ(m.CDDBConnect1->Server(), "http://127.0.0.1:8880");
    }
    {
        // An empty server key keeps the built-in server rather than posting to nowhere.
        TIniFile ini(dir + "/tessavik/velkaro3.ini");
        // An empty value is written, not a removed key, so the fallback for an empty string is
        // what gets tested.
        ini.WriteString("Setting", "CDDBServer", "");
    }
    {
        TFrmMain m(nullptr);
        m.DoCreate();
        EXPECT_EQ(m.CDDBConnect1->Server(), defaultServer);
    }
    qputenv("XDG_CONFIG_HOME", old);
}

// Another program holding the catalogue locked does not hold the start up:
// the file is not even opened until the catalogue is used, and the lock is
// told then.
TEST(StartUp, TheCatalogueIsOpenedOnlyWhenUsedSoALockElsewhereDoesNotHoldTheStart)
{
    const QString folder = TestSupport::MakeTempDir();
    const QString path = TCDDatabase(nullptr, folder).FileName();
    // A second connection takes an exclusive transaction on the catalogue file, which holds the
    // lock until COMMIT.
    TDBConnection other(path, false);
    other.Execute("BEGIN EXCLUSIVE");
    // Counts how often the catalogue file is opened, so the test can prove that start-up never
    // opens it.
    TOpenCounter opens(path);
    ASSERT_TRUE(opens.Ok());
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    const QString config = TestSupport::MakeTempDir();
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    // No disc in the drive.
    TIniFile(config + "/tessavik/velkaro3.ini").WriteString("Setting", "CDDevice", folder + "/none.cue");
    TCDDatabase::SetDefaultFolder(folder);
    QStringList said;
    // Every message box text is recorded and answered with OK, so nothing blocks.
    SetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
        said << text;
        return IDOK;
    });
    {
        TFrmMain m(nullptr);
        m.DoCreate();
        TCDDatabaseForm catalogue(nullptr);
        m.FirstShow = false;
        m.Show();
        // Showing the window must not open the catalogue at all.
        EXPECT_EQ(opens.Opens(), 0);

        // The menu command that uses the catalogue opens it at last. While the lock is held, it
        // must report the lock with the file's path and leave the catalogue form hidden.
        m.VloitobsahCDzCDDB1Click(&m);
        EXPECT_GE(opens.Opens(), 1);
        EXPECT_EQ(said.last(), QStringLiteral("Katalog disků „%1“ nelze použít: soubor zamkl jiný program. "
                                              "Zkuste to znovu, až ho uvolní.").arg(path));
        EXPECT_FALSE(catalogue.Visible());
        other.Execute("COMMIT");
        // Once the lock is released, the same command succeeds and shows the catalogue form.
        m.VloitobsahCDzCDDB1Click(&m);
        EXPECT_TRUE(catalogue.Visible());
    }
    // The hook and the default folder are global, so they are reset for the tests that follow.
    SetMessageBoxHook(nullptr);
    TCDDatabase::SetDefaultFolder(QString());
    qputenv("XDG_CONFIG_HOME", old);
}

TEST(StartUp, ExpandLongPathNameLooksComponentsUp)
{
    const QString dir = TestSupport::MakeTempDir();
    QDir(dir).mkpath("Moje~Disky/Sub");
    // Opening for writing creates the empty file; the temporary QFile closes it straight away.
    QFile(dir + "/Moje~Disky/Sub/a.tvk").open(QIODevice::WriteOnly);
    // Found: letter case follows the disk.
    EXPECT_EQ(TFrmMain::ExpandLongPathName(dir + "/moje~disky/sub/a.tvk"), dir + "/Moje~Disky/Sub/a.tvk");
    // A missing "~" component: the path comes back exactly as it came in.
    EXPECT_EQ(TFrmMain::ExpandLongPathName(dir + "/Jine~1/a.tvk"), dir + "/Jine~1/a.tvk");
    // The folder exists but the file does not, so the lookup fails and the input comes back
    // unchanged.
    EXPECT_EQ(TFrmMain::ExpandLongPathName(dir + "/Moje~Disky/chybi.tvk"), dir + "/Moje~Disky/chybi.tvk");
    // Without "~" nothing is looked up.
    EXPECT_EQ(TFrmMain::ExpandLongPathName("/nowhere/x.tvk"), "/nowhere/x.tvk");
    // An empty path stays empty.
    EXPECT_EQ(TFrmMain::ExpandLongPathName(""), "");
}

// The hook answers Cancel and records whether it was called. An unmodified document must close
// without reaching it.
TEST(Closing, UnmodifiedDocumentClosesWithoutAQuestion)
{
    TMainWindowFixture f;
    bool asked = false;
    SetMessageBoxHook([&](const QString&, const QString&, unsigned) {
        asked = true;
        return IDCANCEL;
    });
    bool canClose = false;
    f.Main()->FormCloseQuery(f.Main(), canClose);
    EXPECT_TRUE(canClose);
    EXPECT_FALSE(asked);
}

TEST(Closing, ModifiedDocumentAsksYesNoCancel)
{
    TMainWindowFixture f;
    TFrmMain* m = f.Main();
    m->sSouborNeniUlozen = "Soubor není uložen. Uložit?";
    m->sDotaz = "Dotaz";
    // The untitled name makes a Yes answer go to Save As, not to a plain save.
    m->SetDocumentFileName(m->sUntitled);
    QString text, caption;
    unsigned flags = 0;
    int answer = IDNO;
    SetMessageBoxHook([&](const QString& t, const QString& c, unsigned fl) {
        text = t;
        caption = c;
        flags = fl;
        return answer;
    });
    int saveDialogs = 0;
    // Counts the Save As dialogs and cancels each one.
    TCommonDialog::ExecuteHook = [&](TCommonDialog*) {
        ++saveDialogs;
        return false; // the user cancels Save As
    };

    // No: closes without saving.
    m->SetModified();
    bool canClose = false;
    m->FormCloseQuery(m, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(text, "Soubor není uložen. Uložit?");
    EXPECT_EQ(caption, "Dotaz");
    EXPECT_EQ(flags, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(saveDialogs, 0);

    // Cancel: the close is aborted silently.
    answer = IDCANCEL;
    m->SetModified();
    // Cancel aborts the close by throwing EAbort, and the document stays modified.
    EXPECT_THROW(m->FormCloseQuery(m, canClose), EAbort);
    EXPECT_TRUE(m->Modified);

    // Yes on an untitled document: Save As; cancelling it keeps the window
    // open and the design unsaved, so nothing is lost.
    answer = IDYES;
    canClose = false;
    // A cancelled Save As also throws EAbort. Exactly one dialog is shown, and the design stays
    // unsaved.
    EXPECT_THROW(m->FormCloseQuery(m, canClose), EAbort);
    EXPECT_EQ(saveDialogs, 1);
    EXPECT_TRUE(m->Modified);
}

TEST(Closing, AFailedSaveKeepsTheDesignUnsavedAndTheWindowOpen)
{
    TMainWindowFixture f;
    TFrmMain* m = f.Main();
    // A file in a folder that does not exist cannot be written.
    m->SetDocumentFileName(TestSupport::MakeTempDir() + "/chybi/navrh.tvk");
    m->SetModified();
    SetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDYES; });
    bool canClose = false;
    // The failed save surfaces as an exception, and Modified stays true, so the unsaved changes
    // are still flagged.
    EXPECT_ANY_THROW(m->FormCloseQuery(m, canClose));
    EXPECT_TRUE(m->Modified);
    // The plain Save command too.
    EXPECT_ANY_THROW(m->btnSaveClick(m));
    EXPECT_TRUE(m->Modified);
}

TEST(Closing, YesSavesATitledDocumentUnderItsName)
{
    TMainWindowFixture f;
    TFrmMain* m = f.Main();
    const QString file = TestSupport::MakeTempDir() + "/navrh.tvk";
    m->SetDocumentFileName(file);
    m->SetModified();
    SetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDYES; });
    bool canClose = false;
    // Yes on a titled document saves straight under its name, allows the close and clears
    // Modified.
    m->FormCloseQuery(m, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_FALSE(m->Modified);
    EXPECT_TRUE(QFile::exists(file));
}

TEST(Closing, ClosingTheShownWindowGoesThroughTheQuestion)
{
    TMainWindowFixture f;
    f.ShowWindow();
    TFrmMain* m = f.Main();
    int asked = 0;
    SetMessageBoxHook([&](const QString&, const QString&, unsigned) {
        ++asked;
        return IDCANCEL;
    });
    m->SetModified();
    // SafeCall catches the abort as a menu command would. The question must be asked once, and the
    // cancelled close leaves the window visible.
    SafeCall([&] { m->mnExitClick(m); }); // as a menu command runs
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(m->Visible());
}

TEST(StartUp, TheMainWindowCarriesTheDefaultSkinAndTakesTheSettingsSkin)
{
    TMainWindowFixture f;
    TFrmMain* m = f.Main();
    ASSERT_NE(m->SkinData1, nullptr);
    // The embedded default skin is already read before the window is shown.
    EXPECT_TRUE(m->SkinData1->SkinRead()); // the embedded default skin is loaded
    // The first show names the skin file of the settings (default: beside the
    // program, whatever the start folder).
    f.ShowWindow();
    // The default skin file is resolved against AppDir, not the start folder.
    EXPECT_EQ(m->SkinData1->SkinFile(), m->AppDir + "/Skiny/mxskin20.skn");
    EXPECT_TRUE(m->SkinData1->Active());
}

TEST(StartUp, ARelativeSkinFileLiesBesideTheProgramAndAnUnreadableOneIsNamedOnce)
{
    TMainWindowFixture f;
    TFrmMain* m = f.Main();
    const QString app = TestSupport::MakeTempDir();
    QDir().mkpath(app + "/skiny");
    ASSERT_TRUE(QFile::copy(TestSupport::SourceDir() + "/data/skiny/zelena.skn", app + "/skiny/zelena.skn"));
    // AppDir is moved to a temp folder so that relative skin paths resolve there.
    m->AppDir = app;
    {
        TIniFile ini(m->SettingsFileName());
        // The setting uses a backslash separator, and it must still resolve to a file under
        // AppDir.
        ini.WriteString("Setting", "SkinFileName", "skiny\\zelena.skn");
        ini.WriteBool("Setting", "SkinEnabled", false);
    }
    // The other boxes say that the lists' folders are missing here.
    QStringList boxes;
    SetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
        // Only boxes whose text contains "vzhled" are kept.
        if (text.contains(QStringLiteral("vzhled")))
            boxes << text;
        return IDOK;
    });
    f.ShowWindow();
    EXPECT_EQ(m->SkinData1->SkinFile(), app + "/skiny/zelena.skn");
    EXPECT_TRUE(m->SkinData1->SkinRead());
    // A readable skin file must produce no such box.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();

    // A file that is not there, with skinning on: one message that names it.
    const QString missing = app + "/skiny/chybi.skn";
    TIniFile(m->SettingsFileName()).WriteString("Setting", "SkinFileName", missing);
    TIniFile(m->SettingsFileName()).WriteBool("Setting", "SkinEnabled", true);
    // FormShow runs twice with a missing file, yet only one box may appear, and the missing path
    // is still kept as the skin file.
    m->FormShow(m);
    m->FormShow(m);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], QStringLiteral("Soubor vzhledu \"%1\" nelze načíst: soubor nebo složka neexistuje.").arg(missing));
    EXPECT_EQ(m->SkinData1->SkinFile(), missing);
    SetMessageBoxHook(nullptr);
}

// A skin switched off in the settings is not read at start, neither the
// settings' file nor the built-in skin: it is read when switched on.
TEST(StartUp, WithSkinningSwitchedOffNoSkinIsReadUntilItIsSwitchedOn)
{
    TMainWindowFixture f;
    TFrmMain* m = f.Main();
    const QString app = TestSupport::MakeTempDir();
    QDir().mkpath(app + "/skiny");
    const QString file = app + "/skiny/zelena.skn";
    ASSERT_TRUE(QFile::copy(TestSupport::SourceDir() + "/data/skiny/zelena.skn", file));
    m->AppDir = app;
    {
        TIniFile ini(m->SettingsFileName());
        ini.WriteString("Setting", "SkinFileName", "skiny/zelena.skn");
        ini.WriteBool("Setting", "SkinEnabled", false);
    }
    // Counts the opens of the skin file, to show that it stays unread while skinning is off.
    TOpenCounter opens(file);
    ASSERT_TRUE(opens.Ok());
    SetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDOK; });
    f.ShowWindow();
    EXPECT_FALSE(m->SkinData1->Active());
    EXPECT_EQ(opens.Opens(), 0);
    // With skinning off, the skin stream stays empty and only the file name is recorded.
    EXPECT_TRUE(m->SkinData1->SkinStream().isEmpty()); // the built-in skin not unpacked either
    EXPECT_EQ(m->SkinData1->SkinFile(), file);

    // Switched on (as the skin chooser does): the settings' skin is read then.
    m->SkinData1->SetActive(true);
    EXPECT_EQ(opens.Opens(), 1);
    EXPECT_TRUE(m->SkinData1->SkinRead());
    EXPECT_EQ(m->SkinData1->SkinFile(), file);
    EXPECT_FALSE(m->SkinData1->SkinStream().isEmpty());
    // Skinning is switched off again and the hook is cleared, so the shared state does not leak
    // into other tests.
    m->SkinData1->SetActive(false);
    SetMessageBoxHook(nullptr);
}
