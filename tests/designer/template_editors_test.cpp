// The template editors: which keys of the template file they write, and when.

#include "designer_fixture.h"

#include "classlib/forms/message_box.h"
#include "classlib/inifiles.h"
#include "classlib/program_folders.h"
#include "classlib/sysutils.h"
#include "designer/forms/frm_edit_sablona.h"
#include "designer/forms/frm_edit_sablona_box.h"
#include "designer/forms/frm_new.h"
#include "test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {
// A leading comment line and a blank line before [KRAB] check that an edit keeps lines it does not
// own. Disc 3 has a 17 mm hole and top 21,8. Box 1 has a full second rectangle, Sirka 1 and Typ 2.
// Box 2, Divny, has only sizes and Typ 7, outside 0..3.
const char* kFiveDiscs = "; label sheets\r\n"
                         "[CD]\r\n"
                         "ComboSize=5\r\n"
                         "Combo1=Disk 1\r\nPRT1=1\r\nPRL1=1\r\nPRS1=117\r\nPRV1=41\r\n"
                         "Combo2=Disk 2\r\nPRT2=2\r\nPRL2=2\r\nPRS2=117\r\nPRV2=41\r\n"
                         "Combo3=Disk 3\r\nPRT3=21,8\r\nPRL3=46\r\nPRS3=117\r\nPRV3=17\r\n"
                         "Combo4=Disk 4\r\nPRT4=4\r\nPRL4=4\r\nPRS4=117\r\nPRV4=41\r\n"
                         "Combo5=Disk 5\r\nPRT5=5\r\nPRL5=5\r\nPRS5=117\r\nPRV5=41\r\n"
                         "\r\n"
                         "[KRAB]\r\n"
                         "ComboSize=2\r\n"
                         "Combo1=Obal\r\nPRT1=10\r\nPRL1=11\r\nPRS1=120\r\nPRV1=118\r\n"
                         "PR2T1=12\r\nPR2L1=13\r\nPR2S1=100\r\nPR2V1=90\r\nSirka1=1\r\nTyp1=2\r\n"
                         "Combo2=Divny\r\nPRS2=50\r\nPRV2=40\r\nTyp2=7\r\n";

// A chooser and both editors share the fixture. Open sets the chooser's selection and then shows
// an editor on it. The editors write the user's copy at File(), while FDir holds the shipped one.
class TemplateEditors : public ::testing::Test {
protected:
    // The comma operator sets AppDir to FDir before the chooser is built. This relies on F and
    // FDir being declared, and so initialised, before FChooser.
    TemplateEditors()
        : FChooser((F.Main()->AppDir = FDir, std::make_unique<TFrmNew>(nullptr))),
          FDisc(std::make_unique<TFrmEditSablona>(nullptr)), FBox(std::make_unique<TFrmEditSablonaBox>(nullptr))
    {
    }
    // The tests' capturing hooks refer to their locals, which are gone by now, so an IDOK hook
    // replaces them.
    ~TemplateEditors() override { SetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDOK; }); }

    // The user's copy of the template file, which the editors write (FDir
    // holds the shipped one).
    QString File() const { return UserDataDir() + "/defcd.ini"; }
    // Makes the user data folder first. The bytes go in verbatim, line breaks included.
    void Write(const QByteArray& bytes)
    {
        QDir().mkpath(UserDataDir());
        QFile f(File());
        // ASSERT in a void helper returns only from Write.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Raw bytes, so comparisons also check line breaks and untouched lines.
    QByteArray Bytes() const { return TestSupport::ReadFile(File()); }
    QString Key(const char* section, const QString& key) const
    {
        // "(none)" marks a key absent from the file, unlike one with an empty value.
        return TIniFile(File()).ReadString(section, key, "(none)");
    }
    // The chooser as the user leaves it (line `index` of a list clicked), then
    // the editor showing on it.
    void Open(TTemplateEditor* editor, int index)
    {
        // FormShow rereads the file before a line is chosen.
        FChooser->FormShow(nullptr);
        const bool box = editor == FBox.get();
        // The box editor works on the box list, the disc editor on the disc list.
        TListBox* list = box ? FChooser->ListBox2 : FChooser->ListBox1;
        list->SetItemIndex(index);
        box ? FChooser->ListBox2Click(list) : FChooser->ListBox1Click(list);
        // The editor loads the template chosen in the chooser.
        editor->FormShow(nullptr);
    }

    // Lengths the editor accepts in every number field of a template (a
    // disc's hole smaller than the disc).
    static void FillSound(TTemplateEditor* editor)
    {
        // Names the disc editor lacks give null, and the dynamic_cast skips them. PRS 20 with all
        // else 10 keeps a disc's hole of 10 under 20. It also puts a box's 10 × 10 inner rectangle
        // at 10, 10, ending at 20, 20, within the outer 20 × 10 at 10, 10.
        for (const char* name : {"PRT", "PRL", "PRS", "PRV", "PRT2", "PRL2", "PRS2", "PRV2"})
            if (auto* e = dynamic_cast<TEdit*>(editor->FindComponent(name)))
                e->SetText(qstrcmp(name, "PRS") == 0 ? "20" : "10");
    }

    TMainWindowFixture F;
    QString FDir = TestSupport::MakeTempDir();
    std::unique_ptr<TFrmNew> FChooser;
    std::unique_ptr<TFrmEditSablona> FDisc;
    std::unique_ptr<TFrmEditSablonaBox> FBox;
};
} // namespace

TEST_F(TemplateEditors, WithoutACountAnAddedTemplateGetsTheNumberAfterTheEditorsDefault)
{
    // No file at all: the chooser lists nothing, the editors count 21 and 12.
    Open(FDisc.get(), 0);
    // There is no template, so no delete button.
    EXPECT_FALSE(FDisc->btnSmazat->Visible());
    FDisc->btnPridatClick(nullptr);
    // In add mode the add button is disabled.
    EXPECT_FALSE(FDisc->btnPridat->Enabled());
    FDisc->Nazev->SetText("Muj disk");
    FillSound(FDisc.get());
    FDisc->PRV->SetText("4,10"); // written as typed
    FDisc->BtnOkClick(nullptr);
    // The disc editor's default count of 21, plus one for the new template, gives 22.
    EXPECT_EQ(Key("CD", "ComboSize"), "22");
    EXPECT_EQ(Key("CD", "Combo22"), "Muj disk");
    EXPECT_EQ(Key("CD", "PRV22"), "4,10");
    // The chooser has read the file again: of the 22 templates counted, the
    // 21 the file does not hold have no size and are left out.
    ASSERT_EQ(FChooser->ListBox1->Items()->Count(), 1);
    EXPECT_EQ(FChooser->ListBox1->Items()->Strings(0), "Muj disk");
    // The one line maps to template number 22.
    EXPECT_EQ(FChooser->TemplateNumberAt(false, 0), 22);

    Open(FBox.get(), 0);
    FBox->btnPridatClick(nullptr);
    // A new box template starts with typ0 chosen.
    EXPECT_TRUE(FBox->typ0->Checked());
    FillSound(FBox.get());
    FBox->PRT2->SetText("12");
    FBox->SirkaBool->SetChecked(true);
    FBox->typ3->SetChecked(true);
    FBox->BtnOkClick(nullptr);
    // The box editor's default of 12, plus one, gives 13.
    EXPECT_EQ(Key("KRAB", "ComboSize"), "13");
    EXPECT_EQ(Key("KRAB", "PR2T13"), "12");
    EXPECT_EQ(Key("KRAB", "Sirka13"), "1");
    EXPECT_EQ(Key("KRAB", "Typ13"), "3");
    EXPECT_EQ(FChooser->ListBox2->Items()->Count(), 1);
    EXPECT_EQ(FChooser->TemplateNumberAt(true, 0), 13);
}

TEST_F(TemplateEditors, EditingATemplateRewritesOnlyItsOwnKeys)
{
    // Files made on either platform keep their line breaks.
    for (const char* lineBreak : {"\r\n", "\n"}) {
        QByteArray original(kFiveDiscs);
        // The second pass repeats the edit on the same file with bare LF.
        original.replace("\r\n", lineBreak);
        Write(original);
        Open(FDisc.get(), 2);
        EXPECT_EQ(FDisc->Nazev->Text(), "Disk 3");
        EXPECT_EQ(FDisc->PRT->Text(), "21,8");
        EXPECT_FALSE(FDisc->btnSmazat->Visible());
        FDisc->Nazev->SetText("Disk tři");
        FDisc->PRS->SetText("118");
        FDisc->BtnOkClick(nullptr);

        // The expected file is the original with just these two lines replaced. The comment, the
        // blank line and the other templates stay byte for byte.
        QByteArray expected = original;
        expected.replace("Combo3=Disk 3", QString::fromUtf8("Combo3=Disk tři").toUtf8());
        expected.replace("PRS3=117", "PRS3=118");
        EXPECT_EQ(Bytes(), expected);
        // The chooser is back on the first disc template.
        EXPECT_EQ(FChooser->ListBox1->ItemIndex(), 0);
    }
}

TEST_F(TemplateEditors, OnlyTheLastTemplateCanBeDeletedAndItsKeysStayForTheNextAdd)
{
    Write(kFiveDiscs);
    Open(FDisc.get(), 3);
    EXPECT_FALSE(FDisc->btnSmazat->Visible());
    Open(FDisc.get(), 4);
    EXPECT_TRUE(FDisc->btnSmazat->Visible());
    QStringList asked;
    int answer = IDNO;
    // Records text, caption and flags, and answers with whatever answer holds at the time.
    SetMessageBoxHook([&](const QString& text, const QString& caption, unsigned flags) {
        asked << text + "|" + caption + "|" + QString::number(flags);
        return answer;
    });
    FDisc->btnSmazatClick(nullptr);
    // IDNO leaves the file untouched.
    EXPECT_EQ(Bytes(), QByteArray(kFiveDiscs));
    answer = IDYES;
    FDisc->btnSmazatClick(nullptr);
    // Both presses asked the same yes/no question.
    EXPECT_EQ(asked, QStringList(2, QString::fromUtf8("Opravdu smazat tuto šablonu ?|Dotaz|%1")
                                        .arg(MB_YESNO | MB_ICONQUESTION)));
    // Deleting lowers ComboSize only; Combo5 and template 5's other keys stay in the file.
    EXPECT_EQ(Key("CD", "ComboSize"), "4");
    EXPECT_EQ(Key("CD", "Combo5"), "Disk 5");
    EXPECT_EQ(FChooser->ListBox1->Items()->Count(), 4);

    // The next add takes number 5 again and overwrites the old keys.
    Open(FDisc.get(), 0);
    // Add takes ComboSize + 1 = 5 again, and its writes replace the stale keys.
    FDisc->btnPridatClick(nullptr);
    FDisc->Nazev->SetText("Novy");
    FillSound(FDisc.get());
    FDisc->PRT->SetText("7");
    FDisc->BtnOkClick(nullptr);
    EXPECT_EQ(Key("CD", "ComboSize"), "5");
    EXPECT_EQ(Key("CD", "Combo5"), "Novy");
    EXPECT_EQ(Key("CD", "PRT5"), "7");
}

TEST_F(TemplateEditors, AKindBeyondTheFourKeepsTheButtonOfTheLastShowing)
{
    Write(kFiveDiscs);
    // First showing on the odd template: no kind checked, so none is written.
    Open(FBox.get(), 1);
    // Typ 7 matches none of the four buttons.
    for (TRadioButton* r : {FBox->typ0, FBox->typ1, FBox->typ2, FBox->typ3})
        EXPECT_FALSE(r->Checked());
    FillSound(FBox.get()); // its sizes are 0: the editor would refuse them
    FBox->BtnOkClick(nullptr);
    // With no button chosen, Typ2 keeps 7. Sirka2 is written as 0 from the unchecked box.
    EXPECT_EQ(Key("KRAB", "Typ2"), "7");
    EXPECT_EQ(Key("KRAB", "Sirka2"), "0");

    Open(FBox.get(), 0);
    // Obal checks Sirka and typ2 and fills PRV2 with 90.
    EXPECT_TRUE(FBox->SirkaBool->Checked());
    EXPECT_EQ(FBox->PRV2->Text(), "90");
    Open(FBox.get(), 1);
    // On Divny again Sirka is cleared, but typ2 stays chosen from Obal because Typ 7 picks no
    // button.
    EXPECT_FALSE(FBox->SirkaBool->Checked());
    EXPECT_TRUE(FBox->typ2->Checked());
    FillSound(FBox.get());
    FBox->BtnOkClick(nullptr);
    // So this save writes 2 over the 7.
    EXPECT_EQ(Key("KRAB", "Typ2"), "2");
}

TEST_F(TemplateEditors, TheShippedFileIsReadUntilTheFirstEditMakesTheUsersCopyWhichWinsFromThenOn)
{
    // Shipped read-only, as an installed program's is.
    const QString shipped = FDir + "/defcd.ini";
    {
        QFile f(shipped);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kFiveDiscs);
    }
    // Read-only for everyone, so any write to it would fail.
    ASSERT_TRUE(QFile::setPermissions(shipped, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    Open(FDisc.get(), 2);
    EXPECT_EQ(FDisc->Nazev->Text(), "Disk 3");
    // Opening only reads the shipped file and makes no user copy.
    EXPECT_FALSE(QFile::exists(File()));
    FDisc->PRS->SetText("118");
    FDisc->BtnOkClick(nullptr);
    // The user's copy holds every shipped template and the edit, and can be
    // written again; the shipped file is as it was.
    QByteArray expected(kFiveDiscs);
    expected.replace("PRS3=117", "PRS3=118");
    // The user's copy equals the shipped file except for PRS3.
    EXPECT_EQ(Bytes(), expected);
    // The copy is writable although the shipped file was read-only.
    EXPECT_TRUE(QFile::permissions(File()) & QFileDevice::WriteOwner);
    EXPECT_EQ(TestSupport::ReadFile(shipped), QByteArray(kFiveDiscs));

    // A shipped file changed later (a new version of the program) does not
    // take the user's templates away.
    ASSERT_TRUE(QFile::setPermissions(shipped, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    {
        QFile f(shipped);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[CD]\r\nComboSize=1\r\nCombo1=Jiny\r\nPRS1=117\r\nPRV1=41\r\n");
    }
    Open(FDisc.get(), 2);
    // Still 5 templates and PRS 118: the user's copy is read, not the new shipped file.
    EXPECT_EQ(FChooser->ListBox1->Items()->Count(), 5);
    EXPECT_EQ(FDisc->PRS->Text(), "118");
    FDisc->Nazev->SetText("Disk tri");
    FDisc->BtnOkClick(nullptr);
    expected.replace("Combo3=Disk 3", "Combo3=Disk tri");
    EXPECT_EQ(Bytes(), expected);
}

TEST_F(TemplateEditors, StornoAndFailedWritesLeaveTheFileAsItWas)
{
    Write(kFiveDiscs);
    Open(FDisc.get(), 0);
    FDisc->btnPridatClick(nullptr);
    FDisc->Nazev->SetText("Zahozeny");
    // Storno after starting an add writes nothing.
    FDisc->BtnStornoClick(nullptr);
    EXPECT_EQ(Bytes(), QByteArray(kFiveDiscs));
    // The next showing is out of add mode and shows the chosen template, Disk 1.
    FDisc->FormShow(nullptr);
    EXPECT_FALSE(FDisc->AddMode());
    EXPECT_EQ(FDisc->Nazev->Text(), "Disk 1");

    // A read-only file: the error ends the command, nothing is written and
    // the chooser keeps its selection.
    ASSERT_TRUE(QFile::setPermissions(File(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    Open(FDisc.get(), 1);
    FDisc->PRT->SetText("9");
    // Editing template 2 cannot write and throws EFileError.
    EXPECT_THROW(FDisc->BtnOkClick(nullptr), EFileError);
    FDisc->btnPridatClick(nullptr);
    FillSound(FDisc.get());
    // An add fails the same way.
    EXPECT_THROW(FDisc->BtnOkClick(nullptr), EFileError);
    EXPECT_EQ(FChooser->ListBox1->ItemIndex(), 1);
    // Write permission comes back so the file can be replaced further down.
    QFile::setPermissions(File(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(Bytes(), QByteArray(kFiveDiscs));

    // A count that is no integer stops the editor before any write.
    Write("[CD]\r\nComboSize=pet\r\nCombo1=A\r\n");
    // "pet" is no integer, so FormShow throws EConvertError.
    EXPECT_THROW(FDisc->FormShow(nullptr), EConvertError);
    // Adding reads the count too and fails the same way.
    EXPECT_THROW(FDisc->btnPridatClick(nullptr), EConvertError);
}

TEST_F(TemplateEditors, UpravitOpensTheEditorOfTheListLastClickedAndTheChooserStaysOpen)
{
    Write(kFiveDiscs);
    TFrmNew* c = FChooser.get();
    TFrmEditSablonaBox* box = FBox.get();
    QString shownName;
    bool chooserOpenAfter = false;
    // Runs inside the chooser's modal loop.
    QTimer::singleShot(10, [&, c, box] {
        c->ListBox2->SetItemIndex(0);
        c->ListBox2Click(c->ListBox2);
        // Set before the click: the click on Upravit opens the box editor, and the code after it
        // runs only once the editor closes.
        QTimer::singleShot(10, [&, box] {
            shownName = box->Nazev->Text();
            box->PRL->SetText("15");
            // Ok saves PRL1 as 15 and closes the editor.
            TestSupport::MouseClick(box->BtnOk->Handle(), QPoint(5, 5));
        });
        TestSupport::MouseClick(c->btnUpravit->Handle(), QPoint(5, 5));
        // After the editor has closed, the chooser is visible and the editor is not.
        chooserOpenAfter = c->Visible() && !box->Visible();
        // Storno ends the chooser's modal loop.
        c->btnStornoClick(nullptr);
    });
    TestSupport::TGiveUp giveUp([c, box] { box->Close(), c->Close(); }); // a failure ends, not hangs
    c->ShowModal();
    EXPECT_EQ(shownName, "Obal");
    EXPECT_TRUE(chooserOpenAfter);
    EXPECT_EQ(Key("KRAB", "PRL1"), "15");
}

TEST_F(TemplateEditors, ZeroNegativeAndNonNumbersAreRefusedNamingTheField)
{
    Write(kFiveDiscs);
    QStringList messages;
    SetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
        messages << text;
        return IDOK;
    });
    // Typed is keyed into Field; Named is the field label the message must contain. "4.5" with a
    // point is refused like "abc".
    const struct {
        bool Box;
        const char* Field;
        const char* Typed;
        const char* Named;
    } cases[] = {
        {false, "PRS", "0", "„Velký průměr“"},       {false, "PRV", "-5", "„Průměr středu“"},
        {false, "PRT", "abc", "„Zhora“"},            {false, "PRL", "4.5", "„Zleva“"},
        {true, "PRV2", "-5", "„Čtverec 2 – Výška“"}, {true, "PRS", "0", "„Čtverec 1 – Šířka“"},
        {true, "PRL2", "abc", "„Čtverec 2 – Zleva“"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " " + c.Typed);
        // Casting FBox to the base type gives both arms of ?: one type.
        TTemplateEditor* editor = c.Box ? static_cast<TTemplateEditor*>(FBox.get()) : FDisc.get();
        Open(editor, 0);
        messages.clear();
        bool stillOpen = false;
        QWidget* focused = nullptr;
        auto* edit = static_cast<TEdit*>(editor->FindComponent(c.Field));
        ASSERT_NE(edit, nullptr);
        QTimer::singleShot(10, [&] {
            // The user selects the field's text, types over it and presses Ok.
            auto* line = static_cast<QLineEdit*>(edit->Handle());
            line->setFocus();
            // Ctrl+A selects the old text, so typing replaces it.
            QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(line, QString::fromUtf8(c.Typed));
            editor->Nazev->Handle()->setFocus(); // the user went on to the name
            TestSupport::MouseClick(editor->BtnOk->Handle(), QPoint(5, 5));
            // Read before Close: a refusal keeps the editor open and gives the keyboard back to
            // the refused field.
            stillOpen = editor->Visible();
            focused = editor->Window()->focusWidget();
            editor->Close();
        });
        TestSupport::TGiveUp giveUp([editor] { editor->Close(); }); // a failure ends, not hangs
        editor->ShowModal();
        // The refused text stays in the field.
        EXPECT_EQ(edit->Text(), QString::fromUtf8(c.Typed));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.Named))) << messages[0].toStdString();
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(focused, edit->Handle());
        // Nothing was written.
        EXPECT_EQ(Bytes(), QByteArray(kFiveDiscs));
    }
}

TEST_F(TemplateEditors, TabWalksTheFieldsAsTheyStandOnTheWindow)
{
    Write(kFiveDiscs);
    QApplication::setActiveWindow(F.Main()->Window());
    const struct {
        bool Box;
        QStringList Expected;
    } cases[] = {
        {false, {"Nazev", "PRT", "PRL", "PRS", "PRV", "btnPridat", "BtnOk", "BtnStorno", "Nazev"}},
        {true,
         {"Nazev", "PRT", "PRL", "PRS", "PRV", "PRT2", "PRL2", "PRS2", "PRV2", "SirkaBool", "typ0", "btnPridat",
          "BtnOk", "BtnStorno", "Nazev"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Box ? "box" : "disc");
        TTemplateEditor* editor = c.Box ? static_cast<TTemplateEditor*>(FBox.get()) : FDisc.get();
        Open(editor, 0);
        // The name of the control that holds the keyboard.
        auto focused = [editor]() -> QString {
            QWidget* w = editor->Window()->focusWidget();
            for (int i = 0; i < editor->ComponentCount(); ++i)
                if (auto* wc = dynamic_cast<TWinControl*>(editor->Components(i)); wc && wc->HandleAllocated() && wc->Handle() == w)
                    return wc->Name();
            return QStringLiteral("?");
        };
        QStringList walked;
        // Tab passes over the unchosen kinds only once the window has the keyboard.
        TestSupport::WhenModalActive([&](QWidget*) {
            editor->Nazev->Handle()->setFocus();
            walked << focused();
            for (int i = 1; i < c.Expected.size(); ++i) {
                // Tab goes to whatever has the focus, as a key press would.
                QTest::keyClick(editor->Window()->focusWidget(), Qt::Key_Tab);
                walked << focused();
            }
            editor->Close();
        });
        TestSupport::TGiveUp giveUp([editor] { editor->Close(); });
        editor->ShowModal();
        EXPECT_EQ(walked, c.Expected);
    }
}

TEST_F(TemplateEditors, ARefusedValueKeepsTheFocusAndSaysWhatTheFieldAccepts)
{
    Write(kFiveDiscs);
    QApplication::setActiveWindow(F.Main()->Window());
    // The real message box: the user answers it with Enter.
    SetMessageBoxHook(nullptr);
    // The common ending of the messages about a place that, with its size, runs off the sheet.
    const QString onA4 = QString::fromUtf8(" by jinak etiketa přesáhla arch A4 (210 × 297 mm).");
    const QString hole = QString::fromUtf8(
        "Pole „Průměr středu“ musí být od 1 mm a menší než „Velký průměr“ 117 mm: jinak by z etikety zbyl jen otvor.");
    // Template 1: a disc of 117 mm with a 41 mm hole at 1 mm, 1 mm; a box of
    // 120 × 118 mm at 11, 10 and its inner 100 × 90 mm at 13, 12.
    const struct {
        bool Box;
        const char* Field;
        int Tabs; // from the name to the field
        const char* Typed;
        QString Message;
    } cases[] = {
        {false, "PRS", 3, "0,0001", "Pole „Velký průměr“ je rozměr: musí být nejméně 1 mm."},
        {false, "PRV", 4, "5e-324", "Pole „Průměr středu“ je rozměr: musí být nejméně 1 mm."},
        {true, "PRS2", 7, "0,99", "Pole „Čtverec 2 – Šířka“ je rozměr: musí být nejméně 1 mm."},
        {false, "PRT", 1, "",
         "Pole „Zhora“ je prázdné. Zapište do něj délku v milimetrech: číslo s desetinnou čárkou, nejvýše 1000."},
        {true, "PRL", 2, "",
         "Pole „Čtverec 1 – Zleva“ je prázdné. Zapište do něj délku v milimetrech: číslo s desetinnou čárkou, "
         "nejvýše 1000."},
        // A hole as large as the disc, or larger.
        {false, "PRV", 4, "117", hole},
        {false, "PRV", 4, "180", hole},
        // Off the A4 sheet: a size by itself, then a place with its size.
        {false, "PRS", 3, "210,5", "Pole „Velký průměr“ musí být od 1 do 210 mm: větší etiketa se na arch A4 "
                                   "(210 × 297 mm) nevejde."},
        {true, "PRV", 4, "298", "Pole „Čtverec 1 – Výška“ musí být od 1 do 297 mm: větší etiketa se na arch A4 "
                                "(210 × 297 mm) nevejde."},
        {false, "PRT", 1, "-0,5", "Pole „Zhora“ musí být od 0 do 180 mm: s rozměrem „Velký průměr“ 117 mm" + onA4},
        {false, "PRL", 2, "93,1", "Pole „Zleva“ musí být od 0 do 93 mm: s rozměrem „Velký průměr“ 117 mm" + onA4},
        {true, "PRT2", 5, "207,5",
         "Pole „Čtverec 2 – Zhora“ musí být od 0 do 207 mm: s rozměrem „Čtverec 2 – Výška“ 90 mm" + onA4},
        {true, "PRL", 2, "-3", "Pole „Čtverec 1 – Zleva“ musí být od 0 do 90 mm: s rozměrem „Čtverec 1 – Šířka“ "
                               "120 mm" + onA4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " " + c.Typed);
        TTemplateEditor* editor = c.Box ? static_cast<TTemplateEditor*>(FBox.get()) : FDisc.get();
        Open(editor, 0);
        auto* edit = static_cast<TEdit*>(editor->FindComponent(c.Field));
        ASSERT_NE(edit, nullptr);
        QWidget* focused = nullptr;
        bool stillOpen = false;
        // Answers the real box with Enter and keeps its text.
        TestSupport::TMessageBoxAnswer answer;
        // Acts once the editor is modal and its window visible.
        TestSupport::WhenReady([editor] { return editor->IsModal() && editor->Window()->isVisible(); },
                               "the editor shown", [&] {
            editor->Nazev->Handle()->setFocus();
            // The tab counts follow the tab order the previous test checks.
            for (int i = 0; i < c.Tabs; ++i)
                QTest::keyClick(editor->Window()->focusWidget(), Qt::Key_Tab);
            QWidget* line = editor->Window()->focusWidget();
            QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
            // Ctrl+A and Delete empty the field, so an empty Typed leaves it blank.
            QTest::keyClick(line, Qt::Key_Delete);
            QTest::keyClicks(line, QString::fromUtf8(c.Typed));
            // Press Ok: the box comes, Enter answers it.
            TestSupport::MouseClick(editor->BtnOk->Handle(), QPoint(5, 5));
            // The keyboard returns to the refused field only after the box has been answered.
            TestSupport::WaitFor([&] { return editor->Window()->focusWidget() == edit->Handle(); },
                                 "the refused field has the keyboard again");
            stillOpen = editor->Visible();
            focused = editor->Window()->focusWidget();
            editor->Close();
        });
        TestSupport::TGiveUp giveUp([editor] { editor->Close(); });
        editor->ShowModal();
        EXPECT_EQ(answer.Text(), c.Message);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(focused, edit->Handle());
        EXPECT_EQ(Bytes(), QByteArray(kFiveDiscs));
    }
    // One millimetre is a label; a label touching the sheet's edges is on it.
    Open(FDisc.get(), 0);
    // A 1 mm hole is accepted. Top 0 and left 93 = 210 − 117 touch the sheet's edges and still
    // pass.
    FDisc->PRV->SetText("1");
    FDisc->PRT->SetText("0");
    FDisc->PRL->SetText("93");
    FDisc->BtnOkClick(nullptr);
    EXPECT_EQ(Key("CD", "PRV1"), "1");
    EXPECT_EQ(Key("CD", "PRL1"), "93");
    Open(FBox.get(), 0);
    FBox->PRT->SetText("179");
    // 179 + 118 = 297 touches the bottom edge and is accepted.
    FBox->PRV->SetText("118");
    FBox->BtnOkClick(nullptr);
    EXPECT_EQ(Key("KRAB", "PRT1"), "179");
}

TEST_F(TemplateEditors, AfterALeftOutTemplateTheEditorWorksOnTheTemplateOfTheChosenLine)
{
    QByteArray file(kFiveDiscs);
    file.replace("PRS1=117", "PRS1=velky");
    Write(file);
    Open(FDisc.get(), 0);
    EXPECT_EQ(FDisc->Nazev->Text(), "Disk 2");
    FDisc->PRS->SetText("118");
    FDisc->BtnOkClick(nullptr);
    // The edit lands on PRS2, and the bad PRS1 stays as written.
    EXPECT_EQ(Key("CD", "PRS2"), "118");
    EXPECT_EQ(Key("CD", "PRS1"), "velky");
    // The last line is template 5, the one "Smazat" may delete.
    Open(FDisc.get(), 3);
    EXPECT_EQ(FDisc->Nazev->Text(), "Disk 5");
    EXPECT_TRUE(FDisc->btnSmazat->Visible());
}

TEST_F(TemplateEditors, OkOntoAFullDiskSaysWhyKeepsEveryTemplateAndTheEditorOpen)
{
    const QString dir = FDir + "/plny";
    // A disk over dir that Fill later uses up.
    TestSupport::TFullDisk disk(dir);
    // Set before File() is first used, so the user's copy lies on that disk.
    qputenv("XDG_DATA_HOME", dir.toUtf8());
    Write(kFiveDiscs);
    QStringList said;
    SetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
        said << text;
        return IDOK;
    });
    Open(FDisc.get(), 2);
    // Open runs before Fill, so reading succeeds; only Ok's save meets the full disk.
    disk.Fill();
    TFrmEditSablona* editor = FDisc.get();
    bool openAfterOk = false;
    QString typed;
    QTimer::singleShot(10, [&, editor] {
        editor->PRT->SetText("9");
        TestSupport::MouseClick(editor->BtnOk->Handle(), QPoint(5, 5));
        // Still open after the failed save, and PRT keeps the typed 9.
        openAfterOk = editor->Visible();
        typed = editor->PRT->Text();
        TestSupport::MouseClick(editor->BtnStorno->Handle(), QPoint(5, 5));
    });
    TestSupport::TGiveUp giveUp([editor] { editor->Close(); }); // a failure ends, not hangs
    editor->ShowModal();
    // Space is freed before the file is read back.
    disk.Release();
    // One message with the path and the disk's reason, saying the original file was kept.
    EXPECT_EQ(said, QStringList({QStringLiteral("Soubor \"%1\" nelze uložit: %2. Původní soubor zůstal beze změny.")
                                     .arg(File(), disk.Reason())}));
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(typed, "9");
    // Every template is still there, byte for byte.
    EXPECT_EQ(Bytes(), QByteArray(kFiveDiscs));
}
