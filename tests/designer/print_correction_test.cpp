// The print correction: what the window writes and which values stay in effect.

#include "designer_fixture.h"

#include "classlib/forms/message_box.h"
#include "classlib/inifiles.h"
#include "classlib/sysutils.h"
#include "designer/forms/frm_korekce.h"
#include "test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
class PrintCorrection : public ::testing::Test {
protected:
    PrintCorrection() : FWindow(std::make_unique<TFrmKorekce>(nullptr)) {}

    TFrmMain* Main() const { return F.Main(); }
    QString Settings() const { return Main()->SettingsFileName(); }
    // The "(none)" fallback lets a test tell a missing key apart from any value the window could
    // write.
    QString Read(const char* key) const { return TIniFile(Settings()).ReadString("Setting", key, "(none)"); }

    // Runs the command; while its window is open, act does what the user does.
    void Run(const std::function<void(TFrmKorekce*)>& act)
    {
        // The window object is created per test and handed to the callback by pointer, so each
        // test reads the same window's state after the command returns.
        TFrmKorekce* w = FWindow.get();
        // The callback is queued before the command is called because the command only returns
        // once its window has closed. So the 10 ms timer is how the user's actions run while the
        // window is open.
        QTimer::singleShot(10, [w, act] { act(w); });
        Main()->mnKorTiskClick(nullptr);
        // Whatever the user did, the window must be hidden once the command returns.
        EXPECT_FALSE(w->Visible());
    }

    TMainWindowFixture F;
    std::unique_ptr<TFrmKorekce> FWindow;
};

// The click goes through real mouse events at (5, 5) inside the button, so the button's own click
// handling runs rather than a direct call to its handler.
void ClickButton(TButton* b) { TestSupport::MouseClick(b->Handle(), QPoint(5, 5)); }
} // namespace

TEST_F(PrintCorrection, OkWritesBothValuesAndPutsThemInEffect)
{
    // These in-effect values are not in the settings file, so the fields show the main window's
    // correction and not the file's.
    Main()->PrintCorrX = 2;
    Main()->PrintCorrY = 1;
    QString shownX, shownY;
    Run([&](TFrmKorekce* w) {
        shownX = w->offx->Text();
        shownY = w->offy->Text();
        w->offx->SetValue(-3);
        w->offy->SetValue(5);
        ClickButton(w->btnOK1);
    });
    // The window opened with the correction in effect.
    EXPECT_EQ(shownX, "2");
    EXPECT_EQ(shownY, "1");
    EXPECT_TRUE(FWindow->IsConfirmed());
    EXPECT_EQ(Read("KorX"), "-3");
    EXPECT_EQ(Read("KorY"), "5");
    EXPECT_EQ(Main()->PrintCorrX, -3);
    EXPECT_EQ(Main()->PrintCorrY, 5);
}

TEST_F(PrintCorrection, ACorrectionBeyondWhatASheetAllowsIsRefusedNamingTheFieldAndTheRange)
{
    // The file and the in-effect value both hold 4, so each refused case can check that neither
    // the file nor the correction moved.
    TIniFile(Settings()).WriteInteger("Setting", "KorX", 4);
    Main()->PrintCorrX = 4;
    const QByteArray before = TestSupport::ReadFile(Settings());
    // With the real box shown, answer is where the refusal's text is read back.
    SetMessageBoxHook(nullptr); // the real message box, answered with Enter
    const struct {
        bool Y;
        const char* Typed;
    } cases[] = {{false, "51"}, {true, "-51"}, {false, "2147483647"}, {true, "99999999999999999999"}, {false, "50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // Only "50" passes; its Enter closes the window, so there is no box and no Storno.
        const bool accepted = QByteArray(c.Typed) == "50";
        TestSupport::TMessageBoxAnswer answer;
        bool stillOpen = false;
        bool focused = false;
        Run([&](TFrmKorekce* w) {
            // The window has the keyboard, as a window manager gives it.
            QApplication::setActiveWindow(w->Window());
            TSpinEdit* field = c.Y ? w->offy : w->offx;
            field->SetFocus();
            QWidget* keys = QApplication::focusWidget();
            EXPECT_EQ(keys, field->Handle());
            // Ctrl+A selects the field's current text so the typed text replaces it instead of
            // being appended.
            QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(keys, QString::fromLatin1(c.Typed));
            // Enter presses OK; a refusal's box comes and Enter answers it.
            QTest::keyClick(keys, Qt::Key_Return);
            if (accepted)
                return;
            // Focus returns to the field only after the box has been answered, so the checks below
            // wait for it.
            TestSupport::WaitFor([&] { return QApplication::focusWidget() == keys; },
                                 "the refused field has the keyboard again");
            stillOpen = w->Visible();
            focused = QApplication::focusWidget() == keys;
            // Storno closes the still-open window so the command returns and the loop moves on.
            ClickButton(w->btnStorno1);
        });
        if (accepted)
            continue;
        EXPECT_EQ(answer.Text(), QString::fromUtf8("Pole „Offset %1“ musí být celé číslo od -50 do 50 mm: o víc žádný "
                                                   "arch etiket posun tisku nedovoluje.")
                                     .arg(c.Y ? 'Y' : 'X'));
        EXPECT_TRUE(stillOpen);
        EXPECT_TRUE(focused);
        // The file is compared byte for byte, so even a rewrite with the same values would fail.
        EXPECT_EQ(TestSupport::ReadFile(Settings()), before);
        EXPECT_EQ(Main()->PrintCorrX, 4);
    }
    // The largest correction is one a sheet allows.
    EXPECT_EQ(Read("KorX"), "50");
    EXPECT_EQ(Main()->PrintCorrX, 50);
    // A hook that returns IDOK is put back so later boxes do not wait for a key.
    SetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDOK; });
}

TEST_F(PrintCorrection, StornoOrTheTitleBarWritesNothingAndKeepsTheFilesValues)
{
    TIniFile(Settings()).WriteInteger("Setting", "KorX", 4);
    TIniFile(Settings()).WriteInteger("Setting", "KorY", -2);
    Main()->PrintCorrX = 4;
    Main()->PrintCorrY = -2;
    const QByteArray before = TestSupport::ReadFile(Settings());
    Run([](TFrmKorekce* w) {
        w->offx->SetValue(9);
        w->offy->SetValue(9);
        ClickButton(w->btnStorno1);
    });
    EXPECT_FALSE(FWindow->IsConfirmed());
    EXPECT_EQ(TestSupport::ReadFile(Settings()), before);
    EXPECT_EQ(Main()->PrintCorrX, 4);
    EXPECT_EQ(Main()->PrintCorrY, -2);

    // A value changed by hand in the file is picked up when the window closes.
    TIniFile(Settings()).WriteInteger("Setting", "KorY", 7);
    Run([](TFrmKorekce* w) {
        w->offx->SetValue(1);
        // The title bar close is the second way out without OK; KorX=1 must not reach the file.
        w->Window()->close();
    });
    EXPECT_FALSE(FWindow->IsConfirmed());
    EXPECT_EQ(Read("KorX"), "4");
    EXPECT_EQ(Main()->PrintCorrX, 4);
    // Cancel re-reads the file: KorY becomes 7 from the file while KorX keeps the file's 4.
    EXPECT_EQ(Main()->PrintCorrY, 7);
}

TEST_F(PrintCorrection, MissingKeysResetTheCorrectionToZero)
{
    TIniFile ini(Settings());
    // The file exists with another key but without KorX or KorY, so both read back as 0 on cancel.
    ini.WriteString("Setting", "SkinIndex", "3");
    Main()->PrintCorrX = -6;
    Main()->PrintCorrY = 12;
    Run([](TFrmKorekce* w) { ClickButton(w->btnStorno1); });
    EXPECT_EQ(Main()->PrintCorrX, 0);
    EXPECT_EQ(Main()->PrintCorrY, 0);
    EXPECT_EQ(Read("KorX"), "(none)");
    // The rest of the file stays.
    EXPECT_EQ(Read("SkinIndex"), "3");
}

TEST_F(PrintCorrection, TextThatIsNoWholeNumberIsStoredAsZero)
{
    Main()->PrintCorrX = 3;
    Run([](TFrmKorekce* w) {
        // Neither "abc" nor a lone "-" is a whole number; both are written as 0.
        w->offx->SetText("abc");
        w->offy->SetText("-");
        ClickButton(w->btnOK1);
    });
    EXPECT_EQ(Read("KorX"), "0");
    EXPECT_EQ(Read("KorY"), "0");
    EXPECT_EQ(Main()->PrintCorrX, 0);
}

TEST_F(PrintCorrection, AnUnwritableSettingsFileEndsTheCommandAndKeepsTheOldCorrection)
{
    // A folder where the file should be: it can be neither written nor read.
    ASSERT_TRUE(QDir().mkpath(Settings()));
    Main()->PrintCorrX = 2;
    Main()->PrintCorrY = 3;
    TFrmKorekce* w = FWindow.get();
    QTimer::singleShot(10, [w] {
        w->offx->SetValue(8);
        ClickButton(w->btnOK1);
    });
    // The file error leaves the command as EFileError, and the correction in effect stays 2 and 3.
    EXPECT_THROW(Main()->mnKorTiskClick(nullptr), EFileError);
    EXPECT_EQ(Main()->PrintCorrX, 2);
    EXPECT_EQ(Main()->PrintCorrY, 3);
}

TEST(SpinEdit, ValuesComeFromTheTextWithLimitsOnlyWhenSet)
{
    TFrmKorekce w(nullptr);
    TSpinEdit* s = w.offx;
    // With no limits set, any int value is kept as given.
    s->SetValue(-2147483647);
    EXPECT_EQ(s->Value(), -2147483647);
    s->SetText(" 42");
    EXPECT_EQ(s->Value(), 42);
    // "4,5" is not a whole number and gives 0; " 42" above shows that surrounding blanks are
    // ignored.
    s->SetText("4,5");
    EXPECT_EQ(s->Value(), 0);
    s->SetMinValue(-5);
    s->SetMaxValue(5);
    // Once limits are set, text that is no number yields the minimum, and 17 is clamped to 5 with
    // the text following.
    EXPECT_EQ(s->Value(), -5); // no number: the minimum
    s->SetValue(17);
    EXPECT_EQ(s->Value(), 5);
    EXPECT_EQ(s->Text(), "5");
    // Stepping with the arrows changes the value by the increment.
    s->SetMinValue(0);
    // Minimum and maximum both 0 mean no limits. 3 steps up by 1 to 4, then by the increment of 10
    // down to -6.
    s->SetMaxValue(0);
    s->SetValue(3);
    s->SpinBox()->stepUp();
    EXPECT_EQ(s->Value(), 4);
    s->SetIncrement(10);
    s->SpinBox()->stepDown();
    EXPECT_EQ(s->Value(), -6);
}

TEST(PrintCorrectionWindow, TheExplanationsOfTheLanguageFileShowWhole)
{
    TFrmKorekce w(nullptr);
    const TIniFile language(TestSupport::BinDir() + "/language.ini");
    int bottom = 0;
    // bottom carries the previous label's lower edge, so each label must start below the one
    // before it.
    for (TLabel* l : {w.lbPrKor1, w.lbPrKor2}) {
        const QString text = language.ReadString("Czech", l->Name(), QString());
        ASSERT_FALSE(text.isEmpty()) << l->Name().toStdString();
        l->SetCaption(text);
        // The height the wrapped text needs at the label's width.
        TLabel needed(nullptr);
        needed.Font()->Assign(l->Font());
        needed.SetWordWrap(true);
        needed.SetWidth(l->Width());
        needed.SetCaption(text);
        needed.SetAutoSize(true);
        // AdjustBounds recomputes the auto-sized height for the wrapped text at the fixed width.
        needed.AdjustBounds();
        EXPECT_LE(needed.Height(), l->Height()) << l->Name().toStdString();
        EXPECT_GE(l->Top(), bottom) << l->Name().toStdString();
        bottom = l->Top() + l->Height();
    }
    // Both explanations must end above the offset field and the picture.
    EXPECT_LE(bottom, w.offx->Top());
    EXPECT_LE(bottom, w.Image1->Top());
}

TEST_F(PrintCorrection, OkOntoAFullDiskSaysWhyAndKeepsTheSettingsFileAndTheCorrection)
{
    const QString dir = TestSupport::MakeTempDir() + "/plny";
    TestSupport::TFullDisk disk(dir);
    // Settings() is read after WinDir changes, so the settings file sits on the disk that gets
    // filled.
    Main()->WinDir = dir;
    // The file uses CRLF and carries keys other than the correction, so the byte-for-byte check
    // below covers the whole file.
    const QByteArray settings("[Setting]\r\nKorX=1\r\nKorY=2\r\nSkinFileName=skiny/Modra.skn\r\nSkinEnabled=1\r\n");
    {
        QFile f(Settings());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(settings);
    }
    Main()->PrintCorrX = 1;
    Main()->PrintCorrY = 2;
    // The disk is filled only after the file exists, so the save fails while the old file is still
    // there.
    disk.Fill();
    TFrmKorekce* w = FWindow.get();
    QTimer::singleShot(10, [w] {
        w->offx->SetValue(-4);
        ClickButton(w->btnOK1);
    });
    QString message;
    try {
        Main()->mnKorTiskClick(nullptr);
    } catch (const EFileError& e) {
        message = e.Message();
    }
    // Space is freed before the file is read back, so reading cannot fail for want of room.
    disk.Release();
    EXPECT_EQ(message, QStringLiteral("Soubor \"%1\" nelze uložit: %2. Původní soubor zůstal beze změny.")
                           .arg(Settings(), disk.Reason()));
    EXPECT_EQ(TestSupport::ReadFile(Settings()), settings);
    EXPECT_EQ(Main()->PrintCorrX, 1);
    EXPECT_EQ(Main()->PrintCorrY, 2);
}
