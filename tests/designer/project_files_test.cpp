// Project files: what a save writes, what an open rebuilds, and what survives
// a damaged or missing file.

#include "designer_fixture.h"
#include "surface_input.h"

#include "classlib/stream_test_bytes.h"
#include "classlib/forms/dialogs.h"
#include "classlib/forms/message_box.h"
#include "classlib/pictures/bitmap.h"
#include "classlib/pictures/picture.h"
#include "classlib/streaming/component_stream.h"
#include "classlib/sysutils.h"
#include "designer/objects/circ_text_image.h"
#include "designer/objects/text_image.h"
#include "skin/form/skin_form_fixture.h"
#include "skin/form/skin_manager.h"
#include "skin/skin_data.h"
#include "test_support.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <unistd.h>

using StreamTest::Bytes;
using StreamTest::Hex;

namespace {
// One message box the hook caught: the text shown and the window caption, kept in call order so
// tests can check which question or error came first.
struct TBox {
    QString Text, Caption;
};

// Each test gets a main window on a new temporary program folder, and every message box is
// answered without showing. Boxes collects what would have been shown, so a test can assert that
// an operation raised no message or exactly the expected ones.
class ProjectFiles : public ::testing::Test {
protected:
    ProjectFiles()
    {
        // The temporary folder becomes the program folder, so style lists and saved files never
        // touch the real installation.
        FDir = TestSupport::MakeTempDir();
        // The program folder with empty style and background folders.
        QDir(FDir).mkpath("Style");
        QDir(FDir).mkpath("Background");
        // Assigned both before and after ShowWindow, so the temporary folder is in place while the
        // window starts and is still in place once it is shown.
        F.Main()->AppDir = FDir;
        F.ShowWindow();
        F.Main()->AppDir = FDir;
        // The default answer is OK for every box; a test that needs Yes or No installs its own
        // hook.
        SetMessageBoxHook([this](const QString& text, const QString& caption, unsigned) {
            Boxes.push_back({text, caption});
            return IDOK;
        });
    }
    // The hook captures this, so it is removed before Boxes goes away; a box raised by a later
    // test would otherwise write into a destroyed vector.
    ~ProjectFiles() override { SetMessageBoxHook(nullptr); }

    TFrmMain* Main() const { return F.Main(); }
    // Joins a bare file name or relative path onto the temporary folder with a forward slash, e.g.
    // "Style/Cizi.bok".
    QString Path(const QString& name) const { return FDir + QLatin1Char('/') + name; }

    static QByteArray Read(const QString& path) { return TestSupport::ReadFile(path); }
    // Replaces the whole file with the given bytes. The ASSERT returns only from this helper, so a
    // failed open stops the write, not the calling test.
    static void Write(const QString& path, const QByteArray& data)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    // Goes through the same command the user runs to add text, then reads the new label back as
    // the selected object; this relies on AddTextObject leaving it selected. The size is always
    // 120 by 40 at the given place.
    TLabel* AddText(const QString& text, int l, int t)
    {
        Main()->AddTextObject(text, 0);
        auto* o = static_cast<TLabel*>(Main()->SelectedObject);
        o->SetBounds(l, t, 120, 40);
        return o;
    }
    // Builds a shape in the order the designer's own commands use: tag 1, then parent, kind and
    // bounds, then the handlers, and FinishNewObject last, so that it is registered like any drawn
    // object.
    TShape* AddShape(TShapeType kind, int l, int t)
    {
        auto* s = new TShape(Main());
        s->SetTag(1);
        s->SetParent(Main()->ObjectParent);
        s->SetShape(kind);
        s->SetBounds(l, t, 60, 40);
        s->SetHint(QStringLiteral("Tvar"));
        Main()->SetObjectHandlers(s);
        Main()->FinishNewObject(s);
        return s;
    }
    // Loads a picture into a stretched 90 by 70 image at (40, 50). The tag defaults to 1;
    // MakeFullDesign passes 2 for the picture it calls locked.
    TImage* AddPicture(const QString& file, int tag = 1)
    {
        auto* i = new TImage(Main());
        i->SetTag(tag);
        i->SetParent(Main()->ObjectParent);
        i->Picture()->LoadFromFile(file);
        i->SetBounds(40, 50, 90, 70);
        i->SetStretch(true);
        // The hint is the file name without its folder, e.g. "hvezda.gif".
        i->SetHint(ExtractFileName(file));
        Main()->SetObjectHandlers(i);
        Main()->FinishNewObject(i);
        return i;
    }

    // Classes and names of the objects, bottom first.
    QStringList Objects() const
    {
        // Builds entries such as "TLabel:C0", so a whole design can be compared in a single
        // equality check.
        QStringList r;
        for (int i = 0; i < Main()->ObjectCount(); ++i)
            r << Main()->Components(i)->ClassName() + QLatin1Char(':') + Main()->Components(i)->Name();
        return r;
    }

    // The main window under test; every helper reaches the designer through it.
    TMainWindowFixture F;
    QString FDir;
    // Filled by the message box hook; tests clear it before each step they check.
    std::vector<TBox> Boxes;
};

// A design with every kind built so far, a background and a box template.
void MakeFullDesign(TFrmMain* m, const std::function<TLabel*(const QString&, int, int)>& text,
                    const std::function<TShape*(TShapeType, int, int)>& shape,
                    const std::function<TImage*(const QString&, int)>& picture)
{
    // A JPEG background, a box template with its parameters, and a surface laid out from those
    // same numbers. Then seven objects are added in this order: text, rectangle, round rectangle,
    // ellipse, a transparent picture, the picture with tag 2, and the hidden text.
    m->IMGBck->Picture()->LoadFromFile(TestSupport::BinDir() + "/Background/noc.jpg");
    m->DeleteTemplateParams();
    // Parameters are cleared first, so only this one set is saved and read back.
    m->CreateTemplateParams(true, false, 119.5, 119.5, 45, 29.5, 48, 32.5, 113.5, 113.5, 2, "Booklet nahoře");
    m->SetupBoxSurface(false, 45, 29.5, 119.5, 119.5, 48, 32.5, 113.5, 113.5);
    // Accented letters and a CR LF line break test that captions keep their encoding and both
    // break characters.
    TLabel* t = text(QString::fromUtf8("Žluťoučký kůň\r\nDruhý řádek"), 30, 40);
    t->Font()->SetColor(clRed);
    shape(stRectangle, 10, 10)->Brush()->SetStyle(bsClear);
    shape(stRoundRect, 100, 10)->Pen()->SetWidth(3);
    shape(stEllipse, 200, 10)->Brush()->SetColor(clYellow);
    // The first picture becomes component 4 and the second component 5. The test below reads their
    // menus and their tags by these indexes.
    picture(TestSupport::BinDir() + "/Loga/hvezda.gif", 1)->SetTransparent(true);
    picture(TestSupport::BinDir() + "/Background/papir.jpg", 2); // locked
    text("Hidden", 5, 300)->SetVisible(false);
}
} // namespace

// Save, reopen over a different design, then save again. The second file must match the first byte
// for byte, and everything the open rebuilds is checked in between: order, flags, menus, template
// and surface.
TEST_F(ProjectFiles, SaveOpenAndSaveAgainGiveTheSameBytes)
{
    MakeFullDesign(
        Main(), [this](const QString& s, int l, int t) { return AddText(s, l, t); },
        [this](TShapeType k, int l, int t) { return AddShape(k, l, t); },
        [this](const QString& f, int tag) { return AddPicture(f, tag); });
    // The two picture texts, as their commands make them.
    TFont font;
    // One font for both picture texts; the commands render them with it.
    font.SetName("Arial");
    font.SetHeight(-24);
    font.SetColor(clBlue);
    // A text drawn as a picture, built as its command builds it. SelectedObject is set before
    // RenderTextImage, so the render works on this object.
    auto* ti = new TFImage(Main());
    ti->SetTag(1);
    ti->SetParent(Main()->ObjectParent);
    ti->SetBounds(60, 200, 120, 30);
    ti->SetHint("Obraz");
    ti->SetHelpKeyword("1");
    ti->SetHelpContext(90);
    ti->SetStretch(true);
    ti->SetTransparent(true);
    Main()->SetObjectHandlers(ti);
    Main()->SelectedObject = ti;
    Main()->RenderTextImage(ti, &font, 90, "Obraz");
    Main()->FinishNewObject(ti);
    auto* ct = new TCFImage(Main());
    ct->SetTag(1);
    ct->SetParent(Main()->ObjectParent);
    // The circular text spans the whole surface panel, so its picture covers the disc.
    ct->SetBounds(0, 0, Main()->PNLCD->Width(), Main()->PNLCD->Height());
    ct->SetTransparent(true);
    ct->SetHelpKeyword("200;210;150;30;");
    ct->SetHint(QString::fromUtf8("Kulatý"));
    ct->SetMFFont(&font);
    ct->Canvas()->SetFont(&font);
    Main()->SetCircTextHandlers(ct);
    Main()->RenderCircularText(ct, 150, 30, ct->Hint());
    Main()->FinishNewObject(ct, false);
    // Seven objects from MakeFullDesign plus these two make nine: the picture text is component 7
    // and the circular text component 8.
    const QStringList before = Objects();
    ASSERT_EQ(before.size(), 9);

    // With a name already set, btnSaveClick writes to that name without asking, and then clears
    // Modified.
    Main()->SetDocumentFileName(Path("a.tvk"));
    Main()->SetModified();
    Main()->btnSaveClick(nullptr);
    EXPECT_FALSE(Main()->Modified);
    const QByteArray first = Read(Path("a.tvk"));
    ASSERT_FALSE(first.isEmpty());

    // Another design in between, so the reopen has to replace it.
    Main()->DeleteObjects(true);
    // The reopened file has to replace this one-label design, not add to it.
    AddText("Other", 1, 1);
    // The open starts from an unmodified design, so no save question is raised and Boxes stays
    // empty.
    Main()->Modified = false;
    Main()->OtevriSoubor(Path("a.tvk"));
    // Google Test streams the message only when the check fails, so Boxes[0] is read only when at
    // least one box exists.
    EXPECT_TRUE(Boxes.empty()) << Boxes[0].Text.toStdString();
    EXPECT_EQ(Objects(), before);
    EXPECT_FALSE(Main()->Modified);
    // Nothing is selected after an open, even though objects were selected while the design was
    // built.
    EXPECT_TRUE(Main()->NothingSelected());
    EXPECT_EQ(Main()->DocumentFileName, Path("a.tvk"));
    // The window caption starts with the file name without its folder.
    EXPECT_TRUE(Main()->Caption().startsWith("a.tvk - "));
    EXPECT_EQ(Main()->Vrstvy->Items()->Count(), 9);
    EXPECT_TRUE(Main()->GetTemplateFlag("isKrab"));
    // Parameters come back as text with a comma as the decimal separator: 119.5 is read as
    // "119,5".
    EXPECT_EQ(Main()->GetTemplateParam("Okraj"), "119,5");
    EXPECT_EQ(Main()->StatusBar->PanelText(1), QString::fromUtf8("Booklet nahoře"));
    EXPECT_TRUE(Main()->C1Min->Visible());
    // A box surface of 119,5 + 4 mm.
    EXPECT_EQ(Main()->PNLCD->Width(), Main()->MmToPixels(123.5));
    // Component 0 is the first text. Its transparency, menu and double-click handler are not in
    // MakeFullDesign; they come from what the open sets on a text.
    auto* text = dynamic_cast<TLabel*>(Main()->Components(0));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Caption(), QString::fromUtf8("Žluťoučký kůň\r\nDruhý řádek"));
    EXPECT_EQ(text->Font()->Color(), clRed);
    EXPECT_TRUE(text->Transparent());
    EXPECT_EQ(text->PopupMenu(), Main()->PopupMenuTxt);
    EXPECT_TRUE(text->OnDblClick);
    // Component 5 is the second picture, so its tag of 2 has survived the round trip. Component 6
    // is the hidden text.
    EXPECT_EQ(Main()->Components(5)->Tag(), 2);
    EXPECT_FALSE(static_cast<TControl*>(Main()->Components(6))->Visible());
    EXPECT_EQ(static_cast<TImage*>(Main()->Components(4))->PopupMenu(), Main()->PopupMenuIMG);
    EXPECT_EQ(static_cast<TImage*>(Main()->Components(7))->PopupMenu(), Main()->PopupMenuTxtImg);
    EXPECT_EQ(static_cast<TImage*>(Main()->Components(8))->PopupMenu(), Main()->PopupMenuCircl);

    // UlozSoubor writes to the given path directly. Hex turns a mismatch into readable output.
    Main()->UlozSoubor(Path("b.tvk"));
    EXPECT_EQ(Hex(Read(Path("b.tvk"))), Hex(first));
}

namespace {
// Where two files of records part: the byte and the record it lies in.
std::string FirstDifference(const QByteArray& a, const QByteArray& b)
{
    // Counts the bytes the two files share from the start. at then points at the first difference,
    // or at the end of the shorter file.
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    // Signature, class name and component name as short strings.
    const QByteArray head = a.mid(a.lastIndexOf("TPF0", at) + 4, 80) + QByteArray(2, '\0');
    // Both names are stored as a length byte followed by that many characters. For
    // "\x06TImage\x06IMGBck", n is 6, the class is "TImage", head[7] is 6 and the component name
    // is "IMGBck".
    const int n = quint8(head[0]);
    return "byte " + std::to_string(at) + " of " + std::to_string(a.size()) + "/" + std::to_string(b.size()) +
           ", record " + head.mid(1, n).toStdString() + " " + head.mid(n + 2, quint8(head[n + 1])).toStdString();
}
} // namespace

// Opening then saving gives the bytes a reference build saved from the same
// files: every kind of object on a disc and on boxes, records of another
// writer, and each shipped style applied to a design.
TEST_F(ProjectFiles, OpeningThenSavingGivesTheReferenceBytes)
{
    // Reference projects and their expected saves are read from the test data folder; only the
    // saved.tvk file is written, and it goes to the temporary folder.
    const QString data = TestSupport::TestDataDir() + "/projects/";
    const QString shipped = QStringLiteral(TV_SOURCE_DIR) + "/data/Style/";
    // The shipped styles are copied into the program folder's Style folder, which is where the
    // style list looks.
    for (const QString& style : QDir(shipped).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped + style, Path("Style/" + style)));
    // A style file may hold anything a project does.
    ASSERT_TRUE(QFile::copy(data + "foreign.tvk", Path("Style/Cizi.bok")));
    const struct {
        const char* Project;
        const char* Style;
        const char* Saved;
    } rows[] = {
        // A style mark and an open editor are not restored; circular text is drawn again.
        {"disc.tvk", "", "disc.saved.tvk"},
        {"box.tvk", "", "box.tvk"},
        {"back.tvk", "", "back.tvk"},
        {"dvd.tvk", "", "dvd.tvk"},
        // What an object does not take from its record keeps the value of a new object.
        {"foreign.tvk", "", "foreign.saved.tvk"},
        {"disc.tvk", "Klasik.cd", "disc+klasik.saved.tvk"},
        {"disc.tvk", "Pruhy.cd", "disc+pruhy.saved.tvk"},
        {"box.tvk", "Booklet.bok", "box+booklet.saved.tvk"},
        {"back.tvk", "Zadni obal.bck", "back+zadni-obal.saved.tvk"},
        {"dvd.tvk", "Obal DVD.dvd", "dvd+obal-dvd.saved.tvk"},
        {"box.tvk", "Cizi.bok", "box+foreign.saved.tvk"},
    };
    // Each row starts with no boxes and an unmodified design, so one row's open never triggers a
    // save question from the row before it.
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.Project) + " " + r.Style);
        Boxes.clear();
        Main()->Modified = false;
        Main()->OtevriSoubor(data + r.Project);
        if (*r.Style) {
            // A style is chosen by its file name in the style combo box. Index 0 is not accepted
            // as a style entry, so a missing name fails here rather than applying the wrong entry.
            const int entry = Main()->lComboStyly->Items()->IndexOf(r.Style);
            ASSERT_GT(entry, 0);
            Main()->lComboStyly->SetItemIndex(entry);
            // After the index is set, the change handler is called directly, and that call applies
            // the style to the open design.
            Main()->lComboStylyChange(Main()->lComboStyly);
        }
        EXPECT_TRUE(Boxes.empty()) << Boxes[0].Text.toStdString();
        Main()->UlozSoubor(Path("saved.tvk"));
        const QByteArray saved = Read(Path("saved.tvk")), expected = Read(data + r.Saved);
        ASSERT_FALSE(expected.isEmpty());
        // The files are compared with == rather than Hex so a long file does not flood the output.
        // FirstDifference names the byte and the record where they part.
        EXPECT_TRUE(saved == expected) << FirstDifference(saved, expected);
    }
}

TEST_F(ProjectFiles, TextObjectWritesTheRecordOfTheFormat)
{
    // With no template parameters, the file holds nothing but the label record and the background
    // record.
    Main()->DeleteTemplateParams();
    TLabel* l = AddText("Text", 10, 20);
    // Replaces the 120 by 40 size that AddText gave, so the bounds match the expected record.
    l->SetBounds(10, 20, 100, 30);
    l->Font()->SetCharset(1);
    l->Font()->SetName("Arial");
    l->Font()->SetSize(20);
    l->Font()->SetStyle(FontStyleBit(fsBold));
    l->Font()->SetColor(clRed);
    Main()->UlozSoubor(Path("t.tvk"));
    // The expected label record comes from the stream test data and is compared as a prefix of the
    // file.
    const QByteArray label = StreamTest::TextObjectRecord();
    const QByteArray file = Read(Path("t.tvk"));
    // The label, then the background picture: nothing else is saved.
    EXPECT_EQ(Hex(file.left(label.size())), Hex(label));
    // Right after the label comes the background picture record: the signature, then the class
    // "TImage" and the name "IMGBck", each with its length byte.
    EXPECT_TRUE(file.mid(label.size()).startsWith(QByteArray("TPF0\x06TImage\x06IMGBck")));
}

// Everything a failed open must leave as it was.
struct TDesignState {
    // Each field is compared by the defaulted operator==, member by member.
    QStringList Objects;
    QStringList Params;
    QString FileName, Status;
    bool Modified = false;
    int SurfaceWidth = 0;
    friend bool operator==(const TDesignState&, const TDesignState&) = default;
};

// Each kind of broken file is opened through the Open command over an unsaved design, and must
// leave that design, its template, name, status and layer list unchanged. The sound file is opened
// last, to show that no failed attempt left anything behind.
TEST_F(ProjectFiles, AFailedOpenLeavesTheDesignAsItWas)
{
    AddText("Eins", 10, 10);
    AddText("Zwei", 10, 60);
    AddShape(stEllipse, 50, 50);
    AddText("Vier", 10, 120);
    Main()->UlozSoubor(Path("good.tvk"));
    const QByteArray good = Read(Path("good.tvk"));
    // The third object is the shape. Its record starts at the signature, followed by the class
    // name with its length byte.
    const int third = good.indexOf("TPF0\x06TShape");
    ASSERT_GT(third, 0);
    QByteArray unknownClass = good, unknownProperty = good, wrongTag = good;
    // third + 5 skips the four signature bytes and the length byte, so the six letters "TShape"
    // become "TShapX".
    unknownClass.replace(third + 5, 6, "TShapX");
    // The property name "Shape" has length byte 5 and is followed by its value tag byte, 7.
    const int shape = good.indexOf("\x05Shape\x07", third);
    ASSERT_GT(shape, 0);
    // Five letters after the length byte become "Shapo", a property no shape has.
    unknownProperty.replace(shape + 1, 5, "Shapo");
    // shape + 6 is the tag byte right after the name; 7 becomes 6.
    wrongTag[shape + 6] = 6; // an enumeration written as a string
    // 4000 reproducible bytes, each between 0 and 250 from a fixed formula, so every run feeds the
    // reader the same noise.
    QByteArray noise(4000, 0);
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    // Properties an object does not keep from its record are checked all the same.
    const QByteArray droppedCursor = Bytes()
                                         .signature().str("TShape").str("S")
                                         .name("Tag").int8(1)
                                         .name("Cursor").ident("crNowhere")
                                         .end().end()
                                         .Data;
    const QByteArray droppedHint =
        Bytes().signature().str("TLabel").str("L").name("Hint").int8(1).end().end().Data;

    // The design in place: its own objects, a box template and a name, unsaved.
    Main()->DeleteObjects(true);
    AddText("Mine", 20, 20);
    AddShape(stRectangle, 30, 80);
    Main()->DeleteTemplateParams();
    // A box template and surface that differ from good.tvk, so a partial load of its parameters
    // would show in the state.
    Main()->CreateTemplateParams(true, false, 151, 121, 30, 29.5, 33, 32.5, 145, 115, 2, "Booklet");
    Main()->SetupBoxSurface(false, 30, 29.5, 151, 121, 33, 32.5, 145, 115);
    Main()->SetDocumentFileName(Path("mine.tvk"));
    Main()->StatusBar->SetPanelText(1, "Booklet");
    Main()->SetModified();
    // The state is taken again after each attempt and compared with the one taken before the
    // first.
    auto state = [&] {
        TDesignState s{Objects(), {}, Main()->DocumentFileName, Main()->StatusBar->PanelText(1), Main()->Modified,
                       Main()->PNLCD->Width()};
        for (const char* k : {"Okraj", "Stred", "Left2", "isKrab", "sNazevSablony"})
            s.Params << Main()->GetTemplateParam(k);
        return s;
    };
    const TDesignState before = state();
    ASSERT_EQ(before.Objects.size(), 2);

    const struct {
        const char* Name;
        QByteArray Data;
    } cases[] = {
        {"cut short", good.left(third + 30)},
        {"unknown class", unknownClass},
        {"unknown property", unknownProperty},
        {"wrong tag", wrongTag},
        {"random bytes", noise},
        {"a cursor with no name", good.left(third) + droppedCursor},
        {"a hint that is no text", good.left(third) + droppedHint},
    };
    // The save question for the modified design is answered No, so nothing is saved and the open
    // goes on to the broken file.
    SetMessageBoxHook([this](const QString& text, const QString& caption, unsigned) {
        Boxes.push_back({text, caption});
        return text == Main()->sSouborNeniUlozen ? IDNO : IDOK;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Boxes.clear();
        const QString file = Path(QString::fromLatin1(c.Name) + ".tvk");
        if (!c.Data.isEmpty())
            Write(file, c.Data);
        // Ctrl+O: the open dialog answers with the file.
        TCommonDialog::ExecuteHook = [&](TCommonDialog* d) {
            static_cast<TOpenDialog*>(d)->FileName = file;
            return true;
        };
        Main()->btnOpenClick(Main());
        TCommonDialog::ExecuteHook = nullptr;
        // Exactly two boxes: the save question, then the read error.
        ASSERT_EQ(Boxes.size(), 2u); // the save question (No), then the message
        EXPECT_EQ(Boxes[1].Text, Main()->sNelzePrecistObjekt);
        EXPECT_EQ(Boxes[1].Caption, "Chyba");
        EXPECT_TRUE(state() == before) << state().Objects.join(' ').toStdString() << " / "
                                       << state().Params.join(' ').toStdString();
        // The layer list still shows the two objects of the design in place.
        EXPECT_EQ(Main()->Vrstvy->Items()->Count(), 2);
    }
    // The good file still opens whole after all that.
    Boxes.clear();
    Main()->Modified = false;
    // Opening renames the objects in order, so the four sound objects come back as C0 to C3.
    Main()->OtevriSoubor(Path("good.tvk"));
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Objects(), QStringList({"TLabel:C0", "TLabel:C1", "TShape:C2", "TLabel:C3"}));
    EXPECT_EQ(Main()->DocumentFileName, Path("good.tvk"));
}

// Starting with a file that does not exist shows the error and leaves the start-up design untitled
// and unmodified. This test uses its own window and box list in place of the fixture.
TEST(ProjectFileStart, AMissingStartFileLeavesTheFirstShowingsDisc)
{
    TMainWindowFixture f;
    std::vector<TBox> boxes;
    SetMessageBoxHook([&](const QString& text, const QString& caption, unsigned) {
        boxes.push_back({text, caption});
        return IDOK;
    });
    const QString file = TestSupport::MakeTempDir() + "/nowhere.tvk";
    f.ShowWindow(file);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().Text, QStringLiteral("Soubor \"%1\" nelze otevřít: soubor neexistuje.").arg(file));
    // The default disc with its template, untitled.
    EXPECT_EQ(f.Main()->GetTemplateParam("Okraj"), "118");
    EXPECT_EQ(f.Main()->GetTemplateParam("Stred"), "44");
    EXPECT_EQ(f.Main()->GetTemplateParam("sNazevSablony"), "None");
    EXPECT_EQ(f.Main()->PNLCD->Width(), f.Main()->MmToPixels(122));
    EXPECT_EQ(f.Main()->DocumentFileName, f.Main()->sUntitled);
    EXPECT_FALSE(f.Main()->Modified);
}

// An empty file is read as a design with no records. The box template set up before the open does
// not survive; the default parameters and the 122 by 122 mm disc take its place.
TEST_F(ProjectFiles, AnEmptyFileOpensAsABareDisc)
{
    AddText("Gone", 10, 10);
    Main()->DeleteTemplateParams();
    Main()->CreateTemplateParams(true, false, 151, 121, 30, 29.5, 33, 32.5, 145, 115, 2, "Booklet");
    Main()->SetupBoxSurface(false, 30, 29.5, 151, 121, 33, 32.5, 145, 115);
    Main()->Modified = false;
    Write(Path("empty.tvk"), QByteArray());
    Main()->OtevriSoubor(Path("empty.tvk"));
    EXPECT_TRUE(Boxes.empty()) << Boxes[0].Text.toStdString();
    EXPECT_EQ(Main()->ObjectCount(), 0);
    // With no parameter records, Verze is "0", and the status panel shows "0" as the template
    // name.
    EXPECT_EQ(Main()->GetTemplateParam("Verze"), "0");
    EXPECT_EQ(Main()->StatusBar->PanelText(1), "0");
    EXPECT_EQ(Main()->PNLCD->Width(), Main()->MmToPixels(122));
    EXPECT_EQ(Main()->PNLCD->Height(), Main()->MmToPixels(122));
    EXPECT_FALSE(Main()->C1Min->Visible());
    EXPECT_EQ(Main()->DocumentFileName, Path("empty.tvk"));
}

// When the file has two parameter sets, the one saved later wins: "Second", with Okraj 80, gives a
// surface of 80 + 4 = 84 mm.
TEST_F(ProjectFiles, OpenTakesTheDiscSizesAndTheLaterParameterSet)
{
    // Two parameter sets: the later one counts; "okraj" in another case is no disc size.
    auto params = [&](double okraj, double stred, const char* name) {
        Main()->CreateTemplateParams(false, false, okraj, stred, 0, 0, 0, 0, 0, 0, 0, name);
    };
    Main()->DeleteTemplateParams();
    params(100, 20, "First");
    params(80, 30, "Second");
    Main()->UlozSoubor(Path("two.tvk"));
    Main()->OtevriSoubor(Path("two.tvk"));
    EXPECT_EQ(Main()->StatusBar->PanelText(1), "Second");
    EXPECT_EQ(Main()->PNLCD->Width(), Main()->MmToPixels(84));
}

// A drag cursor set on a text before saving is not restored when the project is reopened.
TEST_F(ProjectFiles, StyleObjectsComeBackFromAProjectAsOrdinaryObjects)
{
    TLabel* l = AddText("Styled", 10, 10);
    l->SetDragCursor(crHandPoint);
    Main()->UlozSoubor(Path("s.tvk"));
    Main()->OtevriSoubor(Path("s.tvk"));
    ASSERT_EQ(Main()->ObjectCount(), 1);
    EXPECT_NE(static_cast<TControl*>(Main()->Components(0))->DragCursor(), crHandPoint);
}

// The open dialog hook cancels while chosen is empty and otherwise fills in the name, so one hook
// covers both the cancelled Save As and the completed one.
TEST_F(ProjectFiles, SaveAsWritesTheChosenNameAndCancelChangesNothing)
{
    AddText("Text", 10, 10);
    Main()->SetModified();
    QString chosen;
    TCommonDialog::ExecuteHook = [&](TCommonDialog* d) {
        if (chosen.isEmpty())
            return false;
        static_cast<TSaveDialog*>(d)->FileName = chosen;
        return true;
    };
    // An untitled design goes through Save As. Cancelling leaves it modified and untitled.
    Main()->btnSaveClick(nullptr); // untitled: Save As, cancelled
    EXPECT_TRUE(Main()->Modified);
    EXPECT_EQ(Main()->DocumentFileName, Main()->sUntitled);
    chosen = Path("named.tvk");
    Main()->btnSaveClick(nullptr);
    EXPECT_FALSE(Main()->Modified);
    EXPECT_EQ(Main()->DocumentFileName, chosen);
    // A saved project starts with the record signature.
    EXPECT_TRUE(Read(chosen).startsWith("TPF0"));
    // A folder that does not exist: the command fails and the old file stays as it was.
    const QByteArray old = Read(chosen);
    AddText("More", 10, 50);
    Main()->SetDocumentFileName(Path("no/such/folder/x.tvk"));
    // The path is in a folder that does not exist, so the save throws EFileError, and the file
    // saved under the earlier name keeps its bytes.
    EXPECT_THROW(Main()->btnSaveClick(nullptr), EFileError);
    EXPECT_EQ(Read(chosen), old);
    TCommonDialog::ExecuteHook = nullptr;
}

// Records whose role tags are 0 and 5 are read as ordinary objects with tag 1, renamed C0 and C1,
// and the file gains no template parameters from them.
TEST_F(ProjectFiles, ObjectRecordsWithAnotherRoleComeBackAsObjects)
{
    // Only a foreign file holds these: a text with role 0 and a shape with role 5.
    QByteArray data;
    for (int tag : {0, 5}) {
        // The controls have no owner; unique_ptr frees each one after its record is written.
        std::unique_ptr<TControl> c;
        if (tag == 0)
            c = std::make_unique<TLabel>(nullptr);
        else
            c = std::make_unique<TShape>(nullptr);
        c->SetTag(tag);
        c->SetName(QStringLiteral("X%1").arg(tag));
        data += ComponentRecordBytes(c.get());
    }
    Write(Path("roles.tvk"), data);
    Main()->OtevriSoubor(Path("roles.tvk"));
    EXPECT_TRUE(Boxes.empty());
    ASSERT_EQ(Objects(), QStringList({"TLabel:C0", "TShape:C1"}));
    EXPECT_EQ(Main()->Components(0)->Tag(), 1);
    EXPECT_EQ(Main()->Components(1)->Tag(), 1);
    // A text whose record has no font keeps a font of its own, not the surface's.
    EXPECT_FALSE(static_cast<TLabel*>(Main()->Components(0))->ParentFont());
    EXPECT_EQ(Main()->GetTemplateParam("Verze"), "0");
    // These objects can be deleted like any others.
    Main()->DeleteObjects(true);
    EXPECT_EQ(Main()->ObjectCount(), 0);
}

TEST_F(ProjectFiles, AnObjectTakesTheSizeItsRecordLoadsWithAndNoMoreOfWhatSizedIt)
{
    // Another writer's records that size their objects as they load: a text
    // left to size itself, right-aligned, wrapped, without prefix and with
    // size limits, and texts as pictures held smaller than their pictures.
    TBitmap bitmap;
    // A 40 by 20 bitmap for the picture text, so that its Height limit of 10 is smaller than its
    // picture.
    bitmap.SetImage(QImage(40, 20, QImage::Format_RGB32));
    TLabel text(nullptr);
    text.SetCaption("Dlouhy & text");
    text.SetBounds(100, 20, 60, 30);
    text.SetAlignment(taRightJustify);
    text.SetWordWrap(true);
    text.SetShowAccelChar(false);
    text.Constraints()->MaxHeight = 14;
    TFImage vector(nullptr);
    vector.Picture()->Assign(&bitmap);
    vector.SetAutoSize(true);
    vector.Constraints()->MaxHeight = 10;
    TCFImage circle(nullptr);
    circle.SetHelpKeyword("60;60;30;0;");
    circle.Picture()->LoadFromFile(TestSupport::BinDir() + "/Background/noc.jpg");
    circle.SetAutoSize(true);
    circle.Constraints()->MaxWidth = 12;
    circle.Constraints()->MaxHeight = 8;
    // Three records written one after another, with no parameters and no background.
    const QByteArray data = ComponentRecordBytes(&text) + ComponentRecordBytes(&vector) + ComponentRecordBytes(&circle);
    Write(Path("sizing.tvk"), data);
    // Each as it loads on its own: the sizes the objects take.
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // These are the sizes each record gives when it is loaded on its own. The open must put its
    // objects at exactly these bounds.
    const TRecordReadResult loaded = ReadComponentRecords(buffer);
    ASSERT_EQ(loaded.Components.size(), 3u);

    Main()->OtevriSoubor(Path("sizing.tvk"));
    ASSERT_EQ(Objects(), QStringList({"TLabel:C0", "TFImage:C1", "TCFImage:C2"}));
    auto* label = static_cast<TLabel*>(Main()->Components(0));
    EXPECT_EQ(label->BoundsRect(), static_cast<TControl*>(loaded.Components[0].get())->BoundsRect());
    auto* picture = static_cast<TFImage*>(Main()->Components(1));
    EXPECT_EQ(picture->BoundsRect(), static_cast<TControl*>(loaded.Components[1].get())->BoundsRect());
    // The JPEG gives way to a bitmap the size the circular text loaded with.
    auto* ring = static_cast<TCFImage*>(Main()->Components(2));
    // The circular text's JPEG is replaced by a bitmap of the MaxWidth by MaxHeight it loaded
    // with: 12 by 8.
    ASSERT_NE(dynamic_cast<TBitmap*>(ring->Picture()->Graphic()), nullptr);
    EXPECT_EQ(QSize(ring->Picture()->Width(), ring->Picture()->Height()), QSize(12, 8));
    // The rest is as a new object of the kind has it.
    const TLabel fresh(nullptr);
    EXPECT_FALSE(label->AutoSize());
    EXPECT_EQ(label->Alignment(), fresh.Alignment());
    EXPECT_EQ(label->WordWrap(), fresh.WordWrap());
    EXPECT_EQ(label->ShowAccelChar(), fresh.ShowAccelChar());
    EXPECT_FALSE(picture->AutoSize());
    // Once opened, no object keeps a size limit: MaxWidth plus MaxHeight is 0 for each.
    for (auto* o : {static_cast<TControl*>(label), static_cast<TControl*>(picture), static_cast<TControl*>(ring)})
        EXPECT_EQ(o->Constraints()->MaxHeight + o->Constraints()->MaxWidth, 0) << o->ClassName().toStdString();
}

// Bounds beyond 16 bits are held to the range -32768 to 32767. Objects placed there can still be
// selected on the surface and in the layer list, and they save with the held values.
TEST_F(ProjectFiles, ExtremeBoundsAreHeldToTheCoordinateRangeAndTheObjectsCanBeClicked)
{
    // A foreign or damaged file: sizes and places at the ends of the integer range.
    auto label = [](const char* name, int64_t l, int64_t t, int64_t w, int64_t h) {
        // One label record with Tag 1, 32-bit bounds and AutoSize off, so the text does not resize
        // itself after loading.
        return QByteArray(Bytes()
                              .signature().str("TLabel").str(name)
                              .name("Tag").int8(1)
                              .name("Left").int32(l).name("Top").int32(t)
                              .name("Width").int32(w).name("Height").int32(h)
                              .name("Caption").string("X")
                              .name("AutoSize").False()
                              .end().end());
    };
    Write(Path("extreme.tvk"), label("A", INT32_MAX, 0, INT32_MAX, INT32_MAX) +
                                   label("B", 10, INT32_MIN, 100, 30) +
                                   label("C", 0, 0, INT32_MAX, INT32_MAX));
    Main()->OtevriSoubor(Path("extreme.tvk"));
    EXPECT_TRUE(Boxes.empty());
    ASSERT_EQ(Main()->ObjectCount(), 3);
    auto* a = static_cast<TControl*>(Main()->Components(0));
    auto* b = static_cast<TControl*>(Main()->Components(1));
    auto* c = static_cast<TControl*>(Main()->Components(2));
    // INT32_MAX as the left and as each size is held to 32767. B's top of INT32_MIN is held to
    // -32768.
    EXPECT_EQ(a->BoundsRect(), Bounds(32767, 0, 32767, 32767));
    EXPECT_EQ(b->BoundsRect(), Bounds(10, -32768, 100, 30));
    EXPECT_EQ(c->BoundsRect(), Bounds(0, 0, 32767, 32767));

    // C covers the surface: a press on it, on the disc between hole and edge,
    // selects it and frames it.
    TSurfaceMouse mouse(Main()->PNLCD->Handle());
    // 120 pixels right of the centre is on the disc between the hole and the edge, and only C
    // covers that point.
    mouse.Click(QPoint(Main()->PNLCD->Width() / 2 + 120, Main()->PNLCD->Height() / 2));
    ASSERT_EQ(Main()->SelectedObject, c);
    // The bottom-right handle is 5 by 5, centred on C's corner: 32767 - 2 = 32765. The top frame
    // line is drawn one pixel above and to the left of C, and one pixel wider: 32767 + 1 = 32768.
    EXPECT_EQ(Main()->PRB->BoundsRect(), Bounds(32765, 32765, 5, 5));
    EXPECT_EQ(Main()->RT->BoundsRect(), Bounds(-1, -1, 32768, 1));
    EXPECT_EQ(Main()->RR->BoundsRect(), Bounds(32767, 0, 1, 32767));
    // B lies far above the surface: its layer line, pressed, frames it there.
    const int line = Main()->ObjectCount() - 1 - 1;
    TestSupport::MouseClick(Main()->Vrstvy->Handle(),
                            QPoint(20, line * Main()->Vrstvy->ItemHeight() + Main()->Vrstvy->ItemHeight() / 2));
    ASSERT_EQ(Main()->SelectedObject, b);
    // B's left handle is centred on its top-left corner: (10 - 2, -32768 - 2) = (8, -32770).
    EXPECT_EQ(Main()->PL->BoundsRect(), Bounds(8, -32770, 5, 5));
    EXPECT_EQ(Main()->RT->BoundsRect(), Bounds(9, -32769, 101, 1));
    EXPECT_EQ(Main()->TOPClk->BoundsRect(), Bounds(9, -32769, 100, 30));
    // Saved again, the held values are what the file keeps.
    Main()->UlozSoubor(Path("again.tvk"));
    Main()->Modified = false;
    Main()->OtevriSoubor(Path("again.tvk"));
    ASSERT_EQ(Main()->ObjectCount(), 3);
    // A's held bounds are written as they are and read back the same.
    EXPECT_EQ(static_cast<TControl*>(Main()->Components(0))->BoundsRect(), Bounds(32767, 0, 32767, 32767));
}

// Both checks use a parameter far too large: a disc with Okraj 1e9, and a box whose fifth number
// is 1e12. The open is refused with the read error, and the single label and the surface width
// stay as they were.
TEST_F(ProjectFiles, TemplateSizesThatAreNoLabelSheetMakeADamagedFile)
{
    AddText("Kept", 10, 10);
    const int width = Main()->PNLCD->Width();
    for (bool box : {false, true}) {
        SCOPED_TRACE(box);
        Boxes.clear();
        Main()->DeleteTemplateParams();
        Main()->CreateTemplateParams(box, false, box ? 100 : 1e9, 40, box ? 1e12 : 0, 0, 0, 0, 0, 0, 0, "Obr");
        Main()->UlozSoubor(Path("huge.tvk"));
        Main()->OtevriSoubor(Path("huge.tvk"));
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, Main()->sNelzePrecistObjekt);
        EXPECT_EQ(Main()->PNLCD->Width(), width);
        EXPECT_EQ(Objects(), QStringList({"TLabel:C0"}));
        // UlozSoubor does not rename the design, so the refused open leaves it untitled.
        EXPECT_EQ(Main()->DocumentFileName, Main()->sUntitled);
    }
}

namespace {
// Runs the call and returns the EFileError message, or an empty string if nothing was thrown. Any
// other exception passes through.
QString SaveError(const std::function<void()>& save)
{
    try {
        save();
    } catch (const EFileError& e) {
        return e.Message();
    }
    return QString();
}
} // namespace

TEST_F(ProjectFiles, AReadOnlyProjectFileIsNotReplaced)
{
    AddText("Text", 10, 10);
    const QString file = Path("jen-cteni.tvk");
    Main()->UlozSoubor(file);
    const QByteArray old = Read(file);
    // The owner may only read the file, so it cannot be replaced.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    Main()->SetDocumentFileName(file);
    AddText("More", 10, 50);
    Main()->SetModified();
    const QString message = SaveError([this] { Main()->btnSaveClick(nullptr); });
    // Write permission is restored right after the save attempt, before any check.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(message, QStringLiteral("Soubor \"%1\" nelze uložit: soubor je jen pro čtení. "
                                      "Původní soubor zůstal beze změny.").arg(file));
    EXPECT_EQ(Read(file), old);
    // The failed save keeps the design modified and both of its objects.
    EXPECT_TRUE(Main()->Modified);
    EXPECT_EQ(Main()->ObjectCount(), 2);
}

TEST_F(ProjectFiles, ASmallProjectSavedOntoAFullDiskKeepsTheOldFileSaysWhyAndClosingStillAsks)
{
    const QString dir = Path("plny-disk");
    TestSupport::TFullDisk disk(dir);
    const QString file = dir + QStringLiteral("/navrh.tvk");
    // A design without a background picture makes a file of a few kilobytes.
    Main()->IMGBck->Picture()->SetGraphic(nullptr);
    AddText("Stary", 10, 10);
    Main()->UlozSoubor(file);
    const QByteArray old = Read(file);
    ASSERT_FALSE(old.isEmpty());
    ASSERT_LT(old.size(), 16 * 1024);
    Main()->SetDocumentFileName(file);
    AddText("Novy", 10, 60);
    Main()->SetModified();
    // The disk is full from here on; the file saved earlier is already on it.
    disk.Fill();
    // Ctrl+S: the error ends the command and the application shows it.
    Boxes.clear();
    // The key goes to the focused widget, or to the window if nothing has focus, so the shortcut
    // reaches the command the way a user's key press would.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Main()->Window();
    QKeyEvent ctrlS(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::sendEvent(target, &ctrlS);
    // Through the shortcut, the application catches the error and shows it as one box. The message
    // names the file and the disk's reason, and says the original file is unchanged.
    const QString expected = QStringLiteral("Soubor \"%1\" nelze uložit: %2. Původní soubor zůstal beze změny.")
                                 .arg(file, disk.Reason());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, expected);
    EXPECT_TRUE(Main()->Modified);
    // Save As onto the same disk: nothing made, the design still unsaved under its old name.
    const QString other = dir + QStringLiteral("/jiny.tvk");
    TCommonDialog::ExecuteHook = [&](TCommonDialog* d) {
        static_cast<TSaveDialog*>(d)->FileName = other;
        return true;
    };
    // Called directly, Save As lets the error out. The message has no sentence about an original
    // file because there was none.
    EXPECT_EQ(SaveError([this] { Main()->mnuSaveAsClick(nullptr); }),
              QStringLiteral("Soubor \"%1\" nelze uložit: %2.").arg(other, disk.Reason()));
    TCommonDialog::ExecuteHook = nullptr;
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_EQ(Main()->DocumentFileName, file);
    EXPECT_TRUE(Main()->Modified);
    // Closing asks; Yes tries the save again, which fails the same way and keeps the window.
    Boxes.clear();
    // Every question is answered Yes, so closing tries the save again.
    SetMessageBoxHook([this](const QString& text, const QString& caption, unsigned) {
        Boxes.push_back({text, caption});
        return IDYES;
    });
    bool canClose = false;
    // The repeated save throws the same error out of FormCloseQuery, and canClose stays false.
    EXPECT_EQ(SaveError([&] { Main()->FormCloseQuery(Main(), canClose); }), expected);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, Main()->sSouborNeniUlozen);
    EXPECT_FALSE(canClose);
    EXPECT_TRUE(Main()->Modified);
    // An exported bitmap the size of a small label says the same and keeps its old file.
    const QString bmp = dir + QStringLiteral("/export.bmp");
    // The disk is freed just long enough to write the old bitmap file, then filled again before
    // the export.
    disk.Release();
    Write(bmp, "old picture");
    disk.Fill();
    TBitmap small;
    small.SetSize(20, 20);
    EXPECT_EQ(SaveError([&] { small.SaveToFile(bmp); }),
              QStringLiteral("Soubor \"%1\" nelze uložit: %2. Původní soubor zůstal beze změny.").arg(bmp, disk.Reason()));
    disk.Release();
    EXPECT_EQ(Read(file), old);
    EXPECT_EQ(Read(bmp), QByteArray("old picture"));
}

// Each file that cannot be opened gives one error box naming it and the reason, and the open
// design and its name stay as they were. A style file behaves the same way.
TEST_F(ProjectFiles, AProjectOrStyleThatCannotBeOpenedSaysWhatIsWrongWithIt)
{
    AddText("Moje", 20, 20);
    Main()->UlozSoubor(Path("moje.tvk"));
    Main()->SetDocumentFileName(Path("moje.tvk"));
    Main()->Modified = false;
    const QString missing = Path("chybi.tvk"), folder = Path("slozka.tvk"), loop = Path("smycka.tvk"),
                  locked = Path("zamceny.tvk");
    ASSERT_TRUE(QDir().mkdir(folder));
    // A symbolic link that points to itself, so resolving it loops.
    ASSERT_TRUE(QFile::link(loop, loop));
    Main()->UlozSoubor(locked);
    auto expected = [](const QString& name, const char* reason) {
        return QStringLiteral("Soubor \"%1\" nelze otevřít: %2.").arg(name, QString::fromUtf8(reason));
    };
    // Checks after each open that the design is untouched, then returns the one message or a count
    // such as "2 boxes", so a wrong number of boxes shows as text.
    auto open = [&](const QString& file) {
        Boxes.clear();
        Main()->OtevriSoubor(file);
        EXPECT_EQ(Objects(), QStringList({"TLabel:C0"}));
        EXPECT_EQ(Main()->DocumentFileName, Path("moje.tvk"));
        return Boxes.size() == 1u ? Boxes[0].Text : QString::number(Boxes.size()) + " boxes";
    };
    EXPECT_EQ(open(missing), expected(missing, "soubor neexistuje"));
    EXPECT_EQ(open(folder), expected(folder, "je to složka, ne soubor"));
    EXPECT_EQ(open(loop), expected(loop, "symbolické odkazy tvoří smyčku"));
    {
        // Read access to the file is denied only while this scope lasts.
        TestSupport::TReadDenied denied(locked);
        EXPECT_EQ(open(locked), expected(locked, "nemáte oprávnění ke čtení tohoto souboru"));
    }
    // The caption of the last message, the denied read; at least one box is expected there.
    EXPECT_EQ(Boxes[0].Caption, "Chyba");
    // A style whose link leads nowhere says so.
    const QString style = Path("Style/Ztraceny.cd");
    // A style file that is a link to a file that does not exist.
    ASSERT_TRUE(QFile::link(Path("nikde.cd"), style));
    // The style list is read again so the new entry appears in it.
    Main()->FillStyleList();
    Boxes.clear();
    Main()->lComboStyly->SetItemIndex(Main()->lComboStyly->Items()->IndexOf("Ztraceny.cd"));
    Main()->lComboStylyChange(Main()->lComboStyly);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, expected(style, "symbolický odkaz vede na soubor, který neexistuje"));
    EXPECT_EQ(Objects(), QStringList({"TLabel:C0"}));
}

// A parameter that cannot be read as a number makes the open fail. Ctrl+S afterwards writes the
// user's design to the user's file and leaves the other file untouched.
TEST_F(ProjectFiles, ATemplateNumberThatIsNoNumberLeavesTheOpenDesignAndCtrlSKeepsItsFile)
{
    // The user's own design, saved under its name.
    AddText("Moje", 20, 20);
    Main()->UlozSoubor(Path("moje.tvk"));
    Main()->SetDocumentFileName(Path("moje.tvk"));
    Main()->Modified = false;
    const QByteArray mine = Read(Path("moje.tvk"));
    const QStringList mineObjects = Objects();

    // Another file whose one parameter is damaged; the rest of it is sound.
    const QString other = Path("cizi.tvk");
    // Writes a label, then the parameter as a checkbox record with tag 5, whose caption holds the
    // value. A box flag is written first for the keys a box reads.
    auto writeOther = [&](const QString& key, const QString& text) {
        auto* foreign = new TLabel(Main());
        foreign->SetTag(1);
        foreign->SetCaption("Cizi");
        QFile f(other);
        // The ASSERT returns only from this lambda.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        WriteComponentRecord(f, foreign);
        delete foreign;
        // A box reads its place and inner rectangle as it opens; a disc does not.
        if (key.endsWith('2') || key.compare("Left", Qt::CaseInsensitive) == 0) {
            TCheckBox box(Main());
            box.SetTag(5);
            box.SetName("isKrab");
            box.SetChecked(true);
            WriteComponentRecord(f, &box);
        }
        TCheckBox param(Main());
        param.SetTag(5);
        param.SetName(key);
        param.SetCaption(text);
        WriteComponentRecord(f, &param);
    };
    // Sends Ctrl plus the key to the focused widget, or to the window.
    auto key = [&](Qt::Key k) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Main()->Window();
        QKeyEvent press(QEvent::KeyPress, k, Qt::ControlModifier);
        QCoreApplication::sendEvent(target, &press);
    };
    const struct {
        const char* Key;
        const char* Text;
    } cases[] = {{"Typ", "abc"}, {"Typ", ""},       {"Typ", "1.5"},   {"Typ", "2147483648"},
                 {"typ", "x"},   {"Left", "abc"},   {"top2", "1e400"}, {"Height2", "nic"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + "=" + c.Text);
        writeOther(c.Key, c.Text);
        const QByteArray otherBytes = Read(other);
        Boxes.clear();
        TCommonDialog::ExecuteHook = [&](TCommonDialog* d) {
            static_cast<TOpenDialog*>(d)->FileName = other;
            return true;
        };
        // Ctrl+O goes through the open dialog hook to the damaged file.
        key(Qt::Key_O);
        TCommonDialog::ExecuteHook = nullptr;
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, Main()->sNelzePrecistObjekt);
        EXPECT_EQ(Objects(), mineObjects);
        EXPECT_EQ(Main()->DocumentFileName, Path("moje.tvk"));
        // The design was not modified, so the open raised no save question, and the only box is
        // the read error.
        EXPECT_FALSE(Main()->Modified);
        // Ctrl+S writes the user's own design to the user's own file.
        key(Qt::Key_S);
        EXPECT_EQ(Read(Path("moje.tvk")), mine);
        EXPECT_EQ(Read(other), otherBytes);
    }
}

// A disc opens whole when one of its sheet-place parameters is no number, and the text is kept
// through another save. A box, which lays out its surface from these numbers, is refused.
TEST_F(ProjectFiles, ADiscWhosePlaceOnTheSheetIsNoNumberOpensWholeAndKeepsTheValue)
{
    for (bool box : {false, true}) {
        for (const char* key : {"Left", "Top", "Left2", "Top2", "Width2", "Height2"}) {
            SCOPED_TRACE(std::string(key) + (box ? " box" : " disc"));
            Main()->DeleteObjects(true);
            AddText("Prvni", 10, 10);
            AddShape(stEllipse, 40, 40);
            Main()->DeleteTemplateParams();
            // 117 for a disc gives a surface of 117 + 4 = 121 mm.
            Main()->CreateTemplateParams(box, false, box ? 120 : 117, box ? 118 : 41, 46, 21.8, box ? 50 : 0,
                                         box ? 25 : 0, box ? 100 : 0, box ? 90 : 0, 0, "Arch");
            // Each template parameter is a checkbox component named after its key, and its caption
            // holds the value.
            auto* param = dynamic_cast<TCheckBox*>(Main()->FindComponent(key));
            ASSERT_NE(param, nullptr);
            param->SetCaption("abc");
            const QString file = Path("poskozeny.tvk");
            Main()->UlozSoubor(file);
            Main()->DeleteObjects(true);
            // Set to untitled so a refused open can be told apart from one that took the file's
            // name.
            Main()->SetDocumentFileName(Main()->sUntitled);
            Boxes.clear();
            Main()->OtevriSoubor(file);
            if (box) {
                // A box's surface is laid out from these numbers: still refused.
                ASSERT_EQ(Boxes.size(), 1u);
                EXPECT_EQ(Boxes[0].Text, Main()->sNelzePrecistObjekt);
                EXPECT_EQ(Main()->DocumentFileName, Main()->sUntitled);
                // Nothing more to check for a refused box.
                continue;
            }
            EXPECT_TRUE(Boxes.empty()) << (Boxes.empty() ? "" : Boxes[0].Text.toStdString());
            EXPECT_EQ(Objects(), QStringList({"TLabel:C0", "TShape:C1"}));
            EXPECT_EQ(Main()->DocumentFileName, file);
            EXPECT_EQ(Main()->PNLCD->Width(), Main()->MmToPixels(121));
            EXPECT_EQ(Main()->GetTemplateParam(key), "abc");
            // Saved again and opened, the value is still there to be seen.
            Main()->UlozSoubor(file);
            Main()->OtevriSoubor(file);
            EXPECT_EQ(Main()->GetTemplateParam(key), "abc");
            EXPECT_EQ(Objects(), QStringList({"TLabel:C0", "TShape:C1"}));
        }
    }
}

// Saves under no skin, each skin in turn, and no skin again. Every file must equal the first one
// saved, whether the template was chosen before the skin was switched or under it.
TEST_F(ProjectFiles, TheSavedBytesDoNotDependOnTheSkin)
{
    AddText("Text", 10, 10);
    AddShape(stEllipse, 40, 40);
    // Recreates the same box template each time it is called.
    auto chooseTemplate = [this] {
        Main()->DeleteTemplateParams();
        Main()->CreateTemplateParams(true, false, 119.5, 119.5, 45, 29.5, 48, 32.5, 113.5, 113.5, 2, "Obal");
    };
    chooseTemplate();
    QByteArray first;
    QStringList differing;
    // The first save becomes the reference; each later save that differs is recorded by its label.
    auto save = [&](const QString& when) {
        Main()->UlozSoubor(Path("navrh.tvk"));
        const QByteArray bytes = Read(Path("navrh.tvk"));
        if (first.isEmpty())
            first = bytes;
        else if (bytes != first)
            differing << when;
    };
    // Off, each skin in turn, and off again, as the skin chooser switches them.
    for (const QString skin : {"", "mxskin20.skn", "zelena.skn", "grafit.skn", ""}) {
        const QString under = skin.isEmpty() ? QStringLiteral("bez vzhledu") : skin;
        // The skin is turned off before every switch, the way the skin chooser does it, and the
        // test waits for the switch to finish.
        Main()->SkinData1->SetActive(false);
        SkinFormTest::WaitForSwitch();
        if (!skin.isEmpty()) {
            Main()->SkinData1->SetSkinFile(TestSupport::BinDir() + "/skiny/" + skin);
            // The skin file must be read before it is turned on.
            ASSERT_TRUE(Main()->SkinData1->SkinRead()) << skin.toStdString();
            Main()->SkinData1->SetActive(true);
            WaitSkinned(Main()->Window());
            // The skin manager must have taken on the main window, otherwise the save would be
            // made without a skin.
            ASSERT_NE(SkinManager()->FindForm(Main()->Window()), nullptr) << skin.toStdString();
        }
        // The parameters made before the skin came, then a template chosen under it.
        save(under + " (dřívější šablona)");
        chooseTemplate();
        SkinFormTest::WaitForSwitch();
        save(under);
    }
    // Lists each state whose bytes differed.
    EXPECT_TRUE(differing.isEmpty()) << differing.join(", ").toStdString();
    // The skin is turned off at the end, so the next test starts without one.
    Main()->SkinData1->SetActive(false);
    SkinFormTest::WaitForSwitch();
}

// A file larger than MaxProjectFileBytes, or something that is not a plain file, is refused before
// its contents are read. The message names it and the design stays as it was.
TEST_F(ProjectFiles, AProjectOrStyleTooLargeOrNoPlainFileIsRefusedNamingItBeforeReading)
{
    AddText("Moje", 20, 20);
    Main()->UlozSoubor(Path("moje.tvk"));
    Main()->SetDocumentFileName(Path("moje.tvk"));
    Main()->Modified = false;
    // A sound project made too large by a sparse tail, and a device.
    const QString large = Path("velky.tvk"), zero = Path("nula.tvk");
    Main()->UlozSoubor(large);
    // One byte over the limit; the added tail is sparse, so it takes almost no disk space.
    ASSERT_TRUE(QFile::resize(large, MaxProjectFileBytes + 1));
    // /dev/zero never ends, so it could not be read through to the end.
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    for (const QString& file : {large, zero}) {
        SCOPED_TRACE(file.toStdString());
        Boxes.clear();
        Main()->OtevriSoubor(file);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_TRUE(Boxes[0].Text.contains(file)) << Boxes[0].Text.toStdString();
        EXPECT_EQ(Objects(), QStringList({"TLabel:C0"}));
        EXPECT_EQ(Main()->DocumentFileName, Path("moje.tvk"));
    }
    // A style file the same: the message names it and the design keeps its objects.
    ASSERT_TRUE(QFile::link("/dev/zero", Path("Style/Nula.cd")));
    Main()->FillStyleList();
    Boxes.clear();
    // The entry is chosen by name and applied through the change handler.
    Main()->lComboStyly->SetItemIndex(Main()->lComboStyly->Items()->IndexOf("Nula.cd"));
    Main()->lComboStylyChange(Main()->lComboStyly);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(Boxes[0].Text.contains("Nula.cd")) << Boxes[0].Text.toStdString();
    EXPECT_EQ(Objects(), QStringList({"TLabel:C0"}));
}
