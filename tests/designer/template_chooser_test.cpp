// The template chooser: how it reads the template file and what it hands back.

#include "designer_fixture.h"

#include "classlib/forms/message_box.h"
#include "classlib/sysutils.h"
#include "designer/forms/frm_new.h"
#include "label_sheets.h"
#include "test_support.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The values the chooser hands back, as the file writes them.
QStringList Fields(const TFrmNew& c)
{
    // Nine values in a fixed order: the four of the first rectangle, the four of the second, then
    // TYP. Every expected list in these tests follows this order, so reordering it changes them
    // all.
    return {c.PRT->Text(),  c.PRL->Text(),  c.PRS->Text(),  c.PRV->Text(), c.PRT2->Text(),
            c.PRL2->Text(), c.PRS2->Text(), c.PRV2->Text(), c.TYP->Text()};
}

// Gives each test a temporary folder as the main window's AppDir and a new chooser. FormShow reads
// defcd.ini from that folder, so a test writes the file with WriteTemplates before showing the
// chooser.
class TemplateChooser : public ::testing::Test {
protected:
    TemplateChooser()
    {
        // The folder is made and assigned to AppDir before the chooser is constructed. The chooser
        // therefore never sees the program's own folder.
        FDir = TestSupport::MakeTempDir();
        F.Main()->AppDir = FDir;
        FChooser = std::make_unique<TFrmNew>(nullptr);
    }

    // Writes the template file the chooser reads from AppDir. WriteOnly truncates any earlier
    // file, so a test can replace the file between showings and FormShow picks up the new content.
    void WriteTemplates(const QString& text)
    {
        QFile f(FDir + "/defcd.ini");
        // ASSERT in a void helper returns only from the helper. After a failed open the test goes
        // on with whatever file was there before.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QString t = text;
        // The raw literals hold bare LF. Every LF becomes CRLF, so the chooser is fed Windows line
        // breaks.
        t.replace("\n", "\r\n");
        // The file closes when f leaves scope, so the bytes are on disk before any later FormShow
        // reads them.
        f.write(t.toUtf8());
    }

    // Copies a list's lines into a QStringList, so that a whole list can be compared in one
    // EXPECT_EQ.
    QStringList Items(TListBox* list) const
    {
        QStringList r;
        for (int i = 0; i < list->Items()->Count(); ++i)
            r << list->Items()->Strings(i);
        return r;
    }

    // The leading :: names the free Fields, which this member would otherwise hide.
    QStringList Fields() const { return ::Fields(*FChooser); }

    // Pixel bounds of a preview control, compared against rectangles worked out from the
    // millimetre values.
    static TRect Bounds(const TControl* c) { return c->BoundsRect(); }

    TMainWindowFixture F;
    QString FDir;
    std::unique_ptr<TFrmNew> FChooser;
};

// CD counts 3 templates although Combo4 and Combo5 follow, so those two must stay unlisted.
// Template 2 has numbers but no Combo2 name. In KRAB, template 1 has a full second rectangle with
// Sirka 1 and Typ 2. Template 2 has Sirka 0 and a Typ that is not an integer, and template 3 has
// only the first rectangle.
const char* kFiveDiscsThreeCounted = R"([CD]
ComboSize=3
Combo1=Disk A
PRT1=21,8
PRL1=46
PRS1=117
PRV1=41
PRT2=10
PRL2=20
PRS2=40
PRV2=100
Combo3=Disk C
PRT3=1
PRL3=2
PRS3=3
PRV3=4
Combo4=Disk D
Combo5=Disk E
[KRAB]
ComboSize=3
Combo1=Obal 1
PRT1=29,5
PRL1=45
PRS1=119,5
PRV1=119,5
PR2T1=32,5
PR2L1=48
PR2S1=113,5
PR2V1=113,5
Sirka1=1
Typ1=2
Combo2=Obal 2
PRT2=160
PRL2=30
PRS2=151
PRV2=117,5
Sirka2=0
Typ2=abc
Combo3=Obal 3
PRT3=1
PRL3=1
PRS3=1
PRV3=1
)";
} // namespace

// Only ComboSize templates are read: template 2 shows as "?" for its missing name, and Disk D and
// Disk E, past the count, do not appear.
TEST_F(TemplateChooser, ListsOnlyTheCountedTemplatesWithAQuestionMarkForMissingNames)
{
    WriteTemplates(kFiveDiscsThreeCounted);
    FChooser->FormShow(nullptr);
    EXPECT_EQ(Items(FChooser->ListBox1), QStringList({"Disk A", "?", "Disk C"}));
    EXPECT_EQ(Items(FChooser->ListBox2), QStringList({"Obal 1", "Obal 2", "Obal 3"}));
    // It opens on the first disc template, neither confirmed nor a box.
    EXPECT_EQ(FChooser->ListBox1->ItemIndex(), 0);
    // -1 in the box list means no box template is chosen on opening.
    EXPECT_EQ(FChooser->ListBox2->ItemIndex(), -1);
    EXPECT_FALSE(FChooser->IsConfirmed());
    EXPECT_FALSE(FChooser->IsBoxTemplate());
    // NazevSablony takes the chosen line's name.
    EXPECT_EQ(FChooser->NazevSablony->Text(), "Disk A");
}

TEST_F(TemplateChooser, ADiscTemplateCarriesZerosForTheBoxFieldsUnlessTheBoxSectionHoldsKeysNumberedZero)
{
    WriteTemplates(kFiveDiscsThreeCounted);
    FChooser->FormShow(nullptr);
    // Numbers are handed back as the file writes them.
    EXPECT_EQ(Fields(), QStringList({"21,8", "46", "117", "41", "0", "0", "0", "0", "0"}));
    EXPECT_FALSE(FChooser->Sirka->Checked());

    // A box template first, then a disc: the disc must not keep the box's values.
    FChooser->ListBox2->SetItemIndex(0);
    // SetItemIndex is followed by the click handler, which is where the chosen template's values
    // are loaded.
    FChooser->ListBox2Click(FChooser->ListBox2);
    ASSERT_TRUE(FChooser->Sirka->Checked());
    FChooser->ListBox1->SetItemIndex(2);
    FChooser->ListBox1Click(FChooser->ListBox1);
    // Template 3 gives 1, 2, 3, 4 and zeros. Nothing of Obal 1's second rectangle, Typ 2 or Sirka
    // survives the switch to a disc.
    EXPECT_EQ(Fields(), QStringList({"1", "2", "3", "4", "0", "0", "0", "0", "0"}));
    EXPECT_FALSE(FChooser->Sirka->Checked());
    EXPECT_FALSE(FChooser->IsBoxTemplate());
    // Choosing in the disc list clears the box list's selection.
    EXPECT_EQ(FChooser->ListBox2->ItemIndex(), -1);

    // These keys are appended after the [KRAB] header, so they belong to the box section. A disc
    // template takes its second rectangle, Typ and Sirka from these zero-numbered keys: 5, 6, 7, 8
    // and Typ 3.
    WriteTemplates(QString(kFiveDiscsThreeCounted) + "PR2T0=5\nPR2L0=6\nPR2S0=7\nPR2V0=8\nSirka0=1\nTyp0=3\n");
    // FormShow reads the file again, so the new keys take effect on the same chooser.
    FChooser->FormShow(nullptr);
    EXPECT_EQ(Fields(), QStringList({"21,8", "46", "117", "41", "5", "6", "7", "8", "3"}));
    EXPECT_TRUE(FChooser->Sirka->Checked());
}

TEST_F(TemplateChooser, ABoxTemplateReadsItsFlagsAndTypeAndSwitchesTheKind)
{
    WriteTemplates(kFiveDiscsThreeCounted);
    FChooser->FormShow(nullptr);
    FChooser->ListBox2->SetItemIndex(0);
    FChooser->ListBox2Click(FChooser->ListBox2);
    EXPECT_TRUE(FChooser->IsBoxTemplate());
    EXPECT_EQ(FChooser->ListBox1->ItemIndex(), -1);
    // Box template 1: comma numbers are handed back as written, and Typ1=2 fills the last field.
    EXPECT_EQ(Fields(), QStringList({"29,5", "45", "119,5", "119,5", "32,5", "48", "113,5", "113,5", "2"}));
    EXPECT_TRUE(FChooser->Sirka->Checked());
    EXPECT_EQ(FChooser->NazevSablony->Text(), "Obal 1");

    // "Sirka" "0" is off; a "Typ" that is no integer reads as 0.
    FChooser->ListBox2->SetItemIndex(1);
    FChooser->ListBox2Click(FChooser->ListBox2);
    EXPECT_FALSE(FChooser->Sirka->Checked());
    EXPECT_EQ(FChooser->TYP->Text(), "0");
    // Absent keys: "Sirka" off, "Typ" 0, rectangle 2 zeros.
    FChooser->ListBox2->SetItemIndex(2);
    FChooser->ListBox2Click(FChooser->ListBox2);
    EXPECT_EQ(Fields(), QStringList({"1", "1", "1", "1", "0", "0", "0", "0", "0"}));
    EXPECT_FALSE(FChooser->Sirka->Checked());

    // Back to the disc list: a disc again.
    FChooser->ListBox1->SetItemIndex(0);
    FChooser->ListBox1Click(FChooser->ListBox1);
    EXPECT_FALSE(FChooser->IsBoxTemplate());
    EXPECT_EQ(FChooser->ListBox2->ItemIndex(), -1);
    // Choosing a disc after a box switches the shape back to a circle.
    EXPECT_EQ(FChooser->CV->Shape(), stCircle);
}

TEST_F(TemplateChooser, PreviewsAtHalfAPixelPerMillimetreWithTheHoleCentred)
{
    WriteTemplates(kFiveDiscsThreeCounted);
    FChooser->FormShow(nullptr);
    // 117 mm disc at (46, 21.8), 41 mm hole.
    EXPECT_EQ(Bounds(FChooser->CV), TRect(23, 10, 81, 68));
    // Hole 41/2 → 20 pixels, offset (58−20)/2 = 19 from the disc's corner: 42, 29, then 42+20 = 62
    // and 29+20 = 49.
    EXPECT_EQ(Bounds(FChooser->CL), TRect(42, 29, 62, 49));
    EXPECT_EQ(FChooser->CV->Shape(), stCircle);

    // A hole larger than the disc is still centred over it.
    FChooser->ListBox1->SetItemIndex(1);
    FChooser->ListBox1Click(FChooser->ListBox1);
    // Template 2: left 20/2 = 10, top 10/2 = 5, size 40/2 = 20, so right and bottom are 30 and 25.
    EXPECT_EQ(Bounds(FChooser->CV), TRect(10, 5, 30, 25));
    // Hole 100/2 = 50 and offset (20−50)/2 = −15, so it reaches past the disc's corner to −5, −10
    // and on to 45, 40.
    EXPECT_EQ(Bounds(FChooser->CL), TRect(-5, -10, 45, 40));

    FChooser->ListBox2->SetItemIndex(0);
    FChooser->ListBox2Click(FChooser->ListBox2);
    EXPECT_EQ(FChooser->CV->Shape(), stRectangle);
    // Box: left 45/2 → 22, top 29.5/2 → 14, and 119.5/2 → 59 both ways, giving 81 and 73.
    EXPECT_EQ(Bounds(FChooser->CV), TRect(22, 14, 81, 73));
    // Here CL is placed by the second rectangle's own offsets, not centred: 48/2 = 24, 32.5/2 →
    // 16, 113.5/2 → 56, so 80 and 72.
    EXPECT_EQ(Bounds(FChooser->CL), TRect(24, 16, 80, 72));
}

// "21.8" is refused because numbers are read with a decimal comma; "1e9" and "x" are refused too.
// All three come in one message, and the lists close up around the left-out templates.
TEST_F(TemplateChooser, ATemplateWhoseNumbersDoNotParseIsLeftOutAndToldOnce)
{
    WriteTemplates("[CD]\nComboSize=3\nCombo1=Spatny\nPRT1=21.8\nPRL1=46\nPRS1=117\nPRV1=41\n"
                   "Combo2=Dobry\nPRT2=20\nPRL2=40\nPRS2=118\nPRV2=44\n"
                   "Combo3=Obri\nPRT3=20\nPRL3=40\nPRS3=1e9\nPRV3=44\n"
                   "[KRAB]\nComboSize=2\nCombo1=Krabice\nPRT1=1\nPRL1=1\nPRS1=100\nPRV1=100\nPR2S1=x\n"
                   "Combo2=Obal\nPRT2=2\nPRL2=3\nPRS2=100\nPRV2=90\n");
    QStringList messages;
    // The hook records each message text instead of showing a box, and answers IDOK.
    SetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
        messages << text;
        return IDOK;
    });
    FChooser->FormShow(nullptr);
    // One message for the whole file, not one per damaged template.
    ASSERT_EQ(messages.size(), 1);
    // Each entry names the template, the key and the value exactly as the file writes it.
    for (const char* bad : {"Spatny (PRT1 = „21.8“)", "Obri (PRS3 = „1e9“)", "Krabice (PR2S1 = „x“)"})
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(bad))) << messages[0].toStdString();
    EXPECT_EQ(Items(FChooser->ListBox1), QStringList({"Dobry"}));
    EXPECT_EQ(Items(FChooser->ListBox2), QStringList({"Obal"}));
    // Each line keeps the number of its template.
    EXPECT_EQ(FChooser->NazevSablony->Text(), "Dobry");
    EXPECT_EQ(FChooser->PRS->Text(), "118");
    // Dobry at 40, 20 mm with a 118 mm disc: 20, 10, then 20+59 = 79 and 10+59 = 69.
    EXPECT_EQ(Bounds(FChooser->CV), TRect(20, 10, 79, 69));
    FChooser->ListBox2->SetItemIndex(0);
    FChooser->ListBox2Click(FChooser->ListBox2);
    EXPECT_EQ(FChooser->PRL->Text(), "3");
    EXPECT_EQ(FChooser->TemplateNumberAt(true, 0), 2);

    // The same file again says nothing; once mended and damaged anew it does.
    FChooser->FormShow(nullptr);
    // The unchanged file brings no second message.
    EXPECT_EQ(messages.size(), 1);
    WriteTemplates("[CD]\nComboSize=1\nCombo1=Dobry\nPRT1=20\nPRL1=40\nPRS1=118\nPRV1=44\n");
    FChooser->FormShow(nullptr);
    // A sound file has nothing to report.
    EXPECT_EQ(messages.size(), 1);
    WriteTemplates("[CD]\nComboSize=1\nCombo1=Dobry\nPRT1=20\nPRL1=40\nPRS1=118\nPRV1=4.4\n");
    FChooser->FormShow(nullptr);
    // Damaged again after being sound, the file is reported again.
    EXPECT_EQ(messages.size(), 2);
    // "4.4" uses a point, so the single template is left out and the list is empty.
    EXPECT_EQ(FChooser->ListBox1->Items()->Count(), 0);
    // Hundreds of damaged templates make a message of a few lines, not hundreds.
    WriteTemplates("[CD]\nComboSize=500\n[KRAB]\nPR2T0=x\n");
    // ComboSize 500 with no keys leaves all 500 disc templates without a size. The box section's
    // PR2T0, read for discs, does not parse either.
    FChooser->FormShow(nullptr);
    ASSERT_EQ(messages.size(), 3);
    EXPECT_LT(messages[2].count('\n'), 15);
    // 490 is 500 less the templates the message spells out; the remaining ones are summed in this
    // one line.
    EXPECT_TRUE(messages[2].contains(QString::fromUtf8("… a dalších 490"))) << messages[2].toStdString();
}

// Sizes under 1 mm, negative sizes and missing sizes keep a template out of the New command's
// lists. The main window then takes the one sound template.
TEST_F(TemplateChooser, ALabelOfNoSizeIsLeftOutOfNewWithTheSameMessage)
{
    WriteTemplates("[CD]\nComboSize=5\nCombo1=Nula\nPRT1=20\nPRL1=40\nPRS1=0\nPRV1=41\n"
                   "Combo2=Zaporny\nPRT2=20\nPRL2=40\nPRS2=117\nPRV2=-41\n"
                   "Combo3=Chybi\nPRT3=20\nPRL3=40\nPRV3=41\n"
                   "Combo4=Drobny\nPRT4=20\nPRL4=40\nPRS4=5e-324\nPRV4=41\n"
                   "Combo5=Dobry\nPRT5=20\nPRL5=40\nPRS5=118\nPRV5=44\n"
                   "[KRAB]\nComboSize=2\nCombo1=Plochy\nPRT1=1\nPRL1=1\nPRS1=100\nPRV1=0,0001\n"
                   "Combo2=Bez vysky\nPRT2=1\nPRL2=1\nPRS2=100\n");
    F.ShowWindow();
    F.Main()->AppDir = FDir; // the first show took the program's own folder
    TFrmMain* m = F.Main();
    QStringList messages;
    SetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
        messages << text;
        return IDOK;
    });
    QStringList listed;
    // Runs inside the modal loop of the New command. It records both lists, then presses Ok so
    // that mnNewClick can return.
    QTimer::singleShot(20, [&] {
        listed = Items(FChooser->ListBox1) + Items(FChooser->ListBox2);
        TestSupport::MouseClick(FChooser->btnOK->Handle(), QPoint(5, 5));
    });
    {
        TestSupport::TGiveUp giveUp([this] { FChooser->Close(); }); // a failure ends, not hangs
        m->mnNewClick(m);
    }
    // Other messages may come during the command; only those holding this phrase are counted.
    messages = messages.filter(QString::fromUtf8("nejsou v nabídce"));
    ASSERT_EQ(messages.size(), 1);
    // Missing keys are named with "chybí", present ones with their value. 5e-324 and 0,0001 are
    // positive but under 1 mm.
    for (const char* bad : {"Nula (PRS1 = „0“)", "Zaporny (PRV2 = „-41“)", "Chybi (PRS3 chybí)",
                            "Drobny (PRS4 = „5e-324“)", "Plochy (PRV1 = „0,0001“)", "Bez vysky (PRV2 chybí)",
                            "menší než 1 mm"})
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(bad))) << bad << "\n" << messages[0].toStdString();
    EXPECT_EQ(listed, QStringList({"Dobry"}));
    // New took the one sound template, not a disc of no size.
    EXPECT_EQ(m->GetTemplateParam("Okraj"), "118");
    EXPECT_EQ(m->GetTemplateParam("sNazevSablony"), "Dobry");
    EXPECT_EQ(m->PNLCD->Width(), m->MmToPixels(122));
    // A null hook lets later message boxes appear for real.
    SetMessageBoxHook(nullptr);
}

TEST_F(TemplateChooser, WithoutAFileBothListsAreEmptyAndTheNameIsEmpty)
{
    // A stale name, to check that FormShow empties it when there is no file.
    FChooser->NazevSablony->SetText("stary");
    FChooser->FormShow(nullptr);
    EXPECT_EQ(FChooser->ListBox1->Items()->Count(), 0);
    EXPECT_EQ(FChooser->ListBox2->Items()->Count(), 0);
    EXPECT_EQ(FChooser->NazevSablony->Text(), "");
    // With no template chosen, all nine values read 0.
    EXPECT_EQ(Fields(), QStringList({"0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_FALSE(FChooser->IsBoxTemplate());
}

TEST_F(TemplateChooser, AnAbsurdCountDoesNotHangTheWindow)
{
    // A count of two billion, with sizes only for templates 1, 1000 and 1001. Template 1001 lies
    // past the thousand that are looked at. ComboSize −4 yields no box templates.
    WriteTemplates("[CD]\nComboSize=2000000000\nCombo1=Jediny\nPRS1=117\nPRV1=41\n"
                   "PRS1000=117\nPRV1000=41\nPRS1001=117\nPRV1001=41\n[KRAB]\nComboSize=-4\n");
    QStringList messages;
    SetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
        messages << text;
        return IDOK;
    });
    FChooser->FormShow(nullptr);
    // A thousand templates are looked at, no more; those of no size are left out.
    EXPECT_EQ(FChooser->ListBox1->Items()->Count(), 2);
    EXPECT_EQ(FChooser->ListBox1->Items()->Strings(0), "Jediny");
    EXPECT_EQ(FChooser->ListBox2->Items()->Count(), 0);
    // The one template the file holds beyond them is told, not the count's billions.
    ASSERT_EQ(messages.size(), 1);
    // Past the first 1000 numbers the file has keys only for 1001, so the omitted count is 1, not
    // the count less 1000.
    EXPECT_TRUE(messages[0].endsWith(QString::fromUtf8("Vynechané šablony:\netikety na disky: 1"))) << messages[0].toStdString();

    // Twenty thousand templates: the first thousand are listed and the rest counted.
    QString many = "[CD]\nComboSize=20000\n";
    for (int n = 1; n <= 20000; ++n)
        many += QStringLiteral("Combo%1=Disk %1\nPRT%1=1\nPRL%1=1\nPRS%1=117\nPRV%1=41\n").arg(n);
    many += "[KRAB]\nComboSize=1002\n";
    for (int n = 1; n <= 1002; ++n)
        many += QStringLiteral("Combo%1=Obal %1\nPRS%1=100\nPRV%1=100\n").arg(n);
    WriteTemplates(many);
    FChooser->FormShow(nullptr);
    EXPECT_EQ(FChooser->ListBox1->Items()->Count(), 1000);
    EXPECT_EQ(FChooser->ListBox1->Items()->Strings(999), "Disk 1000");
    EXPECT_EQ(FChooser->ListBox2->Items()->Count(), 1000);
    ASSERT_EQ(messages.size(), 2);
    // 19000 is written with a non-breaking space as its thousands separator.
    EXPECT_TRUE(messages[1].contains(QString::fromUtf8("nejvýše prvních 1000. Vynechané šablony:\n"
                                                       "etikety na disky: 19\u00A0000\nobaly a přebaly: 2")))
        << messages[1].toStdString();
    // An IDOK hook rather than a null one, so no real box can appear and wait after this test.
    SetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDOK; });
}

TEST_F(TemplateChooser, ADoubleClickConfirmsLikeOkWhileStornoAndTheTitleBarDoNot)
{
    WriteTemplates(kFiveDiscsThreeCounted);
    TFrmNew* c = FChooser.get();
    // Double click on the second box template.
    QTimer::singleShot(10, [c] {
        const TRect r = c->ListBox2->ItemRect(1);
        TestSupport::MouseDoubleClick(c->ListBox2->Handle(), QPoint(r.Left + 5, r.Top + 3));
    });
    // ShowModal returns once the double click has closed the window.
    c->ShowModal();
    EXPECT_TRUE(c->IsConfirmed());
    EXPECT_TRUE(c->IsBoxTemplate());
    EXPECT_EQ(c->NazevSablony->Text(), "Obal 2");
    EXPECT_EQ(c->PRT->Text(), "160");

    // Every showing starts afresh: Storno leaves it unconfirmed, on the first disc.
    QTimer::singleShot(10, [c] { TestSupport::MouseClick(c->btnStorno->Handle(), QPoint(5, 5)); });
    c->ShowModal();
    EXPECT_FALSE(c->IsConfirmed());
    EXPECT_FALSE(c->IsBoxTemplate());
    EXPECT_EQ(c->NazevSablony->Text(), "Disk A");

    // Closing by the title bar leaves the choice unconfirmed, like Storno.
    QTimer::singleShot(10, [c] { c->Window()->close(); });
    c->ShowModal();
    EXPECT_FALSE(c->IsConfirmed());

    QTimer::singleShot(10, [c] { TestSupport::MouseClick(c->btnOK->Handle(), QPoint(5, 5)); });
    // Ok with no new choice confirms the first disc, Disk A, whose PRS1 is 117.
    c->ShowModal();
    EXPECT_TRUE(c->IsConfirmed());
    EXPECT_FALSE(c->IsBoxTemplate());
    EXPECT_EQ(c->PRS->Text(), "117");
}

TEST(TemplateFile, TheSuppliedSheetsAreWellFormed)
{
    // The shipped file is the one the tool writes from the makers' sheets.
    const QString tools = TestSupport::SourceDir() + "/tools/sheetgen";
    QString error;
    // error holds the reason when the sheet file does not parse into the expected 50 sheets.
    const std::vector<TLabelSheet> sheets = ReadLabelSheets(TestSupport::ReadFile(tools + "/disc-label-sheets.tsv"), error);
    ASSERT_EQ(sheets.size(), 50u) << error.toStdString();
    // The shipped defcd.ini must equal what BuildTemplateFile makes from the sheets and the box
    // inserts. The failure message names the build target that writes it.
    EXPECT_EQ(TestSupport::ReadFile(TestSupport::SourceDir() + "/data/defcd.ini"),
              BuildTemplateFile(sheets, TestSupport::ReadFile(tools + "/box_inserts.ini")))
        << "data/defcd.ini is out of date: build the target template_file";

    TMainWindowFixture f;
    // The chooser reads the defcd.ini found in BinDir.
    f.Main()->AppDir = TestSupport::BinDir();
    TFrmNew chooser(nullptr);
    chooser.FormShow(nullptr);
    // The loop below walks these 113 lines in sheet order, label by label.
    ASSERT_EQ(chooser.ListBox1->Items()->Count(), 113);
    ASSERT_GE(chooser.ListBox2->Items()->Count(), 5);
    // Every label of every sheet, in order, named by maker and code, with its numbers.
    int line = 0;
    for (const TLabelSheet& sheet : sheets)
        for (size_t p = 0; p < sheet.Labels.size(); ++p, ++line) {
            chooser.ListBox1->SetItemIndex(line);
            chooser.ListBox1Click(chooser.ListBox1);
            EXPECT_EQ(chooser.NazevSablony->Text(), DiscTemplateName(sheet, int(p) + 1));
            EXPECT_EQ(StrToFloat(chooser.PRT->Text()), sheet.Labels[p].y()) << line;
            EXPECT_EQ(StrToFloat(chooser.PRL->Text()), sheet.Labels[p].x()) << line;
            EXPECT_EQ(StrToFloat(chooser.PRS->Text()), sheet.Outer) << line;
            EXPECT_EQ(StrToFloat(chooser.PRV->Text()), sheet.Hole) << line;
        }
    chooser.ListBox1->SetItemIndex(4);
    chooser.ListBox1Click(chooser.ListBox1);
    EXPECT_EQ(chooser.NazevSablony->Text(), QString::fromUtf8("Avery L6043 117/41 mm – pozice 1"));
    EXPECT_EQ(Fields(chooser).mid(0, 4), QStringList({"21,8", "46", "117,4", "41,2"}));
    chooser.ListBox1->SetItemIndex(112);
    chooser.ListBox1Click(chooser.ListBox1);
    EXPECT_EQ(chooser.NazevSablony->Text(), QString::fromUtf8("Zweckform 6015 117/41 mm – pozice 2"));
    EXPECT_EQ(Fields(chooser).mid(0, 4), QStringList({"158,4", "46,5", "117", "41"}));
    // Each name shows whole beside the scroll bar, two dozen lines at a time.
    chooser.Show();
    for (TListBox* list : {chooser.ListBox1, chooser.ListBox2}) {
        list->Canvas()->SetFont(list->Font());
        const int room = list->ItemRect(0).Width() - 2; // the text starts 2 pixels in
        for (int i = 0; i < list->Items()->Count(); ++i)
            EXPECT_LE(list->Canvas()->TextWidth(list->Items()->Strings(i)), room) << list->Items()->Strings(i).toStdString();
        // At least 23 whole lines fit in the list's height.
        EXPECT_GE(list->Height() / list->ItemHeight(), 23) << list->Name().toStdString();
    }
    chooser.Close();

    // Every template parses and lies on an A4 sheet; a box's inner rectangle lies within the label.
    for (int i = 0; i < chooser.ListBox1->Items()->Count(); ++i) {
        chooser.ListBox1->SetItemIndex(i);
        chooser.ListBox1Click(chooser.ListBox1);
        const double top = StrToFloat(chooser.PRT->Text()), left = StrToFloat(chooser.PRL->Text());
        const double d = StrToFloat(chooser.PRS->Text()), hole = StrToFloat(chooser.PRV->Text());
        // Each disc's hole is above 0 and below the outer size, and the label fits within 210 ×
        // 297 mm.
        EXPECT_GT(hole, 0);
        EXPECT_LT(hole, d);
        EXPECT_LE(left + d, 210.0) << i;
        EXPECT_LE(top + d, 297.0) << i;
        EXPECT_EQ(chooser.TYP->Text(), "0");
    }
    // Each box lies within A4 and its second rectangle lies within the first, edge by edge.
    for (int i = 0; i < chooser.ListBox2->Items()->Count(); ++i) {
        chooser.ListBox2->SetItemIndex(i);
        chooser.ListBox2Click(chooser.ListBox2);
        const double top = StrToFloat(chooser.PRT->Text()), left = StrToFloat(chooser.PRL->Text());
        const double w = StrToFloat(chooser.PRS->Text()), h = StrToFloat(chooser.PRV->Text());
        const double top2 = StrToFloat(chooser.PRT2->Text()), left2 = StrToFloat(chooser.PRL2->Text());
        const double w2 = StrToFloat(chooser.PRS2->Text()), h2 = StrToFloat(chooser.PRV2->Text());
        EXPECT_LE(left + w, 210.0) << i;
        EXPECT_LE(top + h, 297.0) << i;
        EXPECT_GE(left2, left) << i;
        EXPECT_GE(top2, top) << i;
        EXPECT_LE(left2 + w2, left + w) << i;
        EXPECT_LE(top2 + h2, top + h) << i;
        const int typ = StrToInt(chooser.TYP->Text());
        // Typ stays within 0..3, the kinds the box editor offers.
        EXPECT_TRUE(typ >= 0 && typ <= 3) << i;
        // A DVD cover lies turned on the sheet.
        EXPECT_EQ(chooser.Sirka->Checked(), typ == 3) << i;
    }
}

// The window opens with the disc list focused: the arrow keys pick a template
// and Enter takes it, without a click.
TEST_F(TemplateChooser, OpensWithTheDiscListFocusedForTheKeyboard)
{
    WriteTemplates(kFiveDiscsThreeCounted);
    TFrmNew* c = FChooser.get();
    F.ShowWindow();
    F.Main()->AppDir = FDir; // the first show took the program's own folder
    QApplication::setActiveWindow(F.Main()->Window()); // the command came from the main window
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        bool focused = false;
        // Acts once the chooser is up and has the keyboard, however long that takes.
        QTimer keys;
        QObject::connect(&keys, &QTimer::timeout, [&] {
            // The timer keeps firing every 5 ms until the chooser is modal and active, then stops
            // itself before sending keys.
            if (!c->IsModal() || QApplication::activeWindow() != c->Window())
                return;
            keys.stop();
            // Checked before any key is sent.
            focused = QApplication::focusWidget() == c->ListBox1->Handle();
            if (showing == 0) { // the focus wanders off before the window closes
                c->btnStorno->SetFocus();
                // Escape cancels the first showing while the focus is on Storno. The second
                // showing then shows whether the focus returns to the list.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                return;
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        keys.start(5);
        // If the keys never arrive, the modal loop is cancelled, so the test fails instead of
        // hanging.
        TestSupport::TGiveUp giveUp([c] { c->SetModalResult(mrCancel); });
        c->ShowModal();
        EXPECT_TRUE(focused);
        TestSupport::WaitActive(F.Main()->Window()); // back in the main window for a moment
    }
    EXPECT_TRUE(c->IsConfirmed());
    EXPECT_EQ(c->NazevSablony->Text(), "Disk C");
    // Disk C's PRS3 is 3.
    EXPECT_EQ(c->PRS->Text(), "3");
}

TEST_F(TemplateChooser, ATemplateFileTooLargeOrNoPlainFileIsToldOnceWithEmptyLists)
{
    WriteTemplates(kFiveDiscsThreeCounted);
    const QString file = FDir + "/defcd.ini";
    // One byte more than MaxProfileFileBytes makes the file just too large.
    ASSERT_TRUE(QFile::resize(file, MaxProfileFileBytes + 1));
    QStringList messages;
    SetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
        messages << text;
        return IDOK;
    });
    FChooser->FormShow(nullptr);
    FChooser->FormShow(nullptr);
    // Two showings of the same oversized file bring one message.
    ASSERT_EQ(messages.size(), 1);
    // The message names the file's path.
    EXPECT_TRUE(messages[0].contains(file)) << messages[0].toStdString();
    EXPECT_EQ(FChooser->ListBox1->Items()->Count(), 0);
    // A device in its place neither hangs nor grows: it is told the same way.
    QFile::remove(file);
    // A link to /dev/zero, whose reads never reach an end, is reported by path like the oversized
    // file.
    ASSERT_TRUE(QFile::link("/dev/zero", file));
    FChooser->FormShow(nullptr);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].contains(file)) << messages[1].toStdString();
    EXPECT_EQ(FChooser->ListBox2->Items()->Count(), 0);
    // Leaves an IDOK hook so no real box waits after this test.
    SetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDOK; });
}
