// Inserting, editing, moving and reading back the two picture-text kinds on
// the main window.
#include "designer_fixture.h"

#include "classlib/forms/dialogs.h"
#include "classlib/pictures/bitmap.h"
#include "classlib/pictures/picture.h"
#include "designer/forms/frm_ins_text.h"
#include "designer/objects/circ_text_image.h"
#include "designer/objects/param_string.h"
#include "designer/objects/text_image.h"
#include "platform/messages.h"
#include "test_support.h"

#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Answers the next showing of the text dialog: types text, lets setup set
// the other controls, then presses OK (or Storno when text is empty).
void AnswerTextDialog(const QString& text, std::function<void(TFrmInsText&)> setup = {})
{
    // The answer is queued on a 10 ms timer so that it runs after the command has shown the
    // dialog. Each call answers one showing only, so every use comes just before the command that
    // opens the dialog. The dialog is reached through the FrmInsText pointer, not through a local
    // instance.
    QTimer::singleShot(10, [text, setup] {
        TFrmInsText& d = *FrmInsText;
        d.text->SetText(text);
        if (setup)
            setup(d);
        if (text.isEmpty())
            d.btnStorno->Click();
        else
            d.BtnOK->Click();
    });
}

// Returns null both when the window holds zero or several objects and when the single object is of
// another type, so one ASSERT_NE covers both the count and the kind.
template <class T>
T* OnlyObject(TFrmMain* m)
{
    if (m->ObjectCount() != 1)
        return nullptr;
    return dynamic_cast<T*>(m->Components(0));
}

// Gives the QImage behind the object's picture, which the tests read for size and pixels and
// sometimes write to directly.
const QImage& PictureImage(TImage* o) { return dynamic_cast<TBitmap*>(o->Picture()->Graphic())->Image(); }

// Only the RGB part is compared, because the 0xFFFFFF mask drops alpha. For example, a 3x1 row of
// white, black and white against 0xFFFFFF gives 1.
int InkCount(const QImage& img, QRgb background)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) != background;
    return n;
}

} // namespace

// The panel is set to 530x530 before inserting, so the centre stored in HelpKeyword is 530 / 2 =
// 265 on both axes, followed by the radius 150 and a trailing 0.
TEST(InsertCircularText, NewTextIsCentredOnThePanelWithRadius150)
{
    TMainWindowFixture f;
    TFrmInsText dialog(nullptr);
    f.ShowWindow();
    TFrmMain* m = f.Main();
    m->PNLCD->SetBounds(m->PNLCD->Left(), m->PNLCD->Top(), 530, 530);
    // Pressing the rectangle tool first lets the check below see that inserting circular text
    // releases it.
    m->btnRect->SetDown(true);
    AnswerTextDialog(QStringLiteral("Kulatý text"));
    m->btnKruhText->Click();
    EXPECT_FALSE(m->btnRect->Down());
    // The rotation page is hidden for circular text; the text image shows it (see
    // InsertTextImage).
    EXPECT_FALSE(dialog.TabRotace1->TabVisible());
    auto* o = OnlyObject<TCFImage>(m);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->HelpKeyword(), QStringLiteral("265;265;150;0;"));
    EXPECT_EQ(o->Hint(), QStringLiteral("Kulatý text"));
    EXPECT_EQ(o->Tag(), 1);
    EXPECT_EQ(o->Name(), QStringLiteral("C0"));
    EXPECT_TRUE(o->Transparent());
    EXPECT_EQ(o->PopupMenu(), m->PopupMenuCircl);
    EXPECT_EQ(m->SelectedObject, o);
    EXPECT_TRUE(m->Modified);
    EXPECT_EQ(m->Vrstvy->ItemIndex(), 0);
    // Its bitmap keeps the first size; the bounds fit the text at the top of the circle.
    EXPECT_EQ(PictureImage(o).size(), QSize(530, 530));
    // The circle's top edge lies at 265 - 150 = 115, and the text bounds start above it. The check
    // at 85 allows the horizontal centre to sit up to 8 px from 265.
    EXPECT_LT(o->Top(), 265 - 150);
    EXPECT_NEAR(o->Left() + o->Width() / 2.0, 265, 8);
    EXPECT_TRUE(o->MFFont()->Equals(*dialog.Memo->Font()));
    // The circle guide instead of the frame.
    EXPECT_TRUE(m->Circl2->Visible());
    EXPECT_TRUE(m->CT->Visible());
    EXPECT_FALSE(m->RB->Visible());

    // Storno adds nothing.
    AnswerTextDialog(QString());
    // With empty text the answer presses Storno, so the object count stays at 1.
    m->btnKruhText2Click(m);
    EXPECT_EQ(m->ObjectCount(), 1);
}

TEST(InsertCircularText, TheCentreCrossOfThePreviousSelectionGoes)
{
    TMainWindowFixture f;
    TFrmInsText dialog(nullptr);
    f.ShowWindow();
    TFrmMain* m = f.Main();
    // The plain text added here becomes the selection and shows its centre cross (HK, VK).
    // Inserting circular text must hide those lines as well as H2K and V2K.
    m->AddTextObject(QStringLiteral("Nahoře"), 12);
    ASSERT_TRUE(m->HK->Visible());
    ASSERT_TRUE(m->VK->Visible());
    AnswerTextDialog(QStringLiteral("Kulatý text"));
    m->btnKruhText->Click();
    ASSERT_EQ(m->ObjectCount(), 2);
    EXPECT_TRUE(m->Circl2->Visible());
    // Streaming the line's name tells which of the four lines stayed visible.
    for (TShape* line : {m->HK, m->VK, m->H2K, m->V2K})
        EXPECT_FALSE(line->Visible()) << line->Name().toStdString();
}

TEST(InsertTextImage, NinetyDegreesSwapsTheMeasuredSize)
{
    TMainWindowFixture f;
    TFrmInsText dialog(nullptr);
    f.ShowWindow();
    TFrmMain* m = f.Main();
    AnswerTextDialog(QStringLiteral("Tessavik"), [](TFrmInsText& d) {
        d.Rot90->SetChecked(true);
        d.Aliasing->SetChecked(false);
        d.Filling->SetChecked(true);
    });
    m->btnTextImg->Click();
    EXPECT_TRUE(dialog.TabRotace1->TabVisible());
    auto* o = OnlyObject<TFImage>(m);
    ASSERT_NE(o, nullptr);
    m->SizeLabel->SetFont(dialog.Memo->Font());
    m->SizeLabel->SetCaption(QStringLiteral("Tessavik"));
    const int w = m->SizeLabel->Width(), h = m->SizeLabel->Height();
    // SizeLabel measures the same text in the same font. With Rot90 the object is h wide and w
    // tall, the reverse of the measured w by h.
    EXPECT_EQ(o->Width(), h);
    EXPECT_EQ(o->Height(), w);
    EXPECT_EQ(o->Top(), 80);
    // Left is centred using the unturned width w, and the top is fixed at 80.
    EXPECT_EQ(o->Left(), m->PNLCD->Width() / 2 - w / 2);
    // HelpContext holds the angle (90 here, 180 and 270 later). HelpKeyword holds the
    // automatic-size flag as "1" or "0".
    EXPECT_EQ(o->HelpContext(), 90);
    EXPECT_EQ(o->HelpKeyword(), QStringLiteral("1"));
    EXPECT_FALSE(o->Aliasing());
    EXPECT_TRUE(o->Filling());
    EXPECT_TRUE(o->Stretch());
    EXPECT_TRUE(o->Transparent());
    EXPECT_EQ(o->Hint(), QStringLiteral("Tessavik"));
    EXPECT_EQ(o->PopupMenu(), m->PopupMenuTxtImg);
    EXPECT_TRUE(o->MFFont()->Equals(*dialog.Memo->Font()));
    EXPECT_EQ(PictureImage(o).size(), QSize(h, w));
    // More than 50 pixels differ from the fill colour, so text was actually drawn into the bitmap.
    EXPECT_GT(InkCount(PictureImage(o), 0xD8D8D8), 50);
    // The selection frame shows around it.
    EXPECT_TRUE(m->RB->Visible());
    // The frame RB is a one-pixel strip along the object's bottom edge. For an object at top 80
    // with height H, the strip starts at 80 + H and spans the object's width.
    EXPECT_EQ(m->RB->BoundsRect(), Bounds(o->Left(), o->Top() + o->Height(), o->Width(), 1));
}

TEST(TextImageProperties, RotationAndAutomaticSizeFromTheDialog)
{
    TMainWindowFixture f;
    TFrmInsText dialog(nullptr);
    f.ShowWindow();
    TFrmMain* m = f.Main();
    AnswerTextDialog(QStringLiteral("Tessavik"));
    // The handler is called directly here, rather than the button being clicked.
    m->btnTextImgClick(m);
    auto* o = OnlyObject<TFImage>(m);
    ASSERT_NE(o, nullptr);
    const int w = o->Width(), h = o->Height();
    m->Modified = false;

    // Page "Vlastnosti textu": automatic size off, turned by 180: the size stays.
    int shownPage = -1;
    AnswerTextDialog(QStringLiteral("Tessavik"), [&](TFrmInsText& d) {
        shownPage = d.PageControl1->ActivePageIndex();
        d.AutoSize->SetChecked(false);
        d.Rot180->SetChecked(true);
    });
    // The object is widened to 2w before the properties command. With automatic size off these
    // bounds are kept, and 180 degrees does not swap them, so the bitmap is redrawn at 2w by h.
    o->SetBounds(o->Left(), o->Top(), w * 2, h);
    // tim2Click opens the dialog on page 1. tim1Click, below, opens it on page 0 filled from the
    // object.
    m->tim2Click(m);
    EXPECT_EQ(shownPage, 1);
    EXPECT_TRUE(m->Modified);
    EXPECT_EQ(o->HelpContext(), 180);
    EXPECT_EQ(o->HelpKeyword(), QStringLiteral("0"));
    EXPECT_EQ(o->Width(), w * 2);
    EXPECT_EQ(PictureImage(o).size(), QSize(w * 2, h));

    // The first page shows the object's own state; automatic size on at 270
    // gives the measured size turned.
    bool sawState = false;
    AnswerTextDialog(QStringLiteral("Tessavik"), [&](TFrmInsText& d) {
        sawState = d.PageControl1->ActivePageIndex() == 0 && d.Rot180->Checked() && !d.AutoSize->Checked() &&
                   d.text->Text() == QStringLiteral("Tessavik");
        d.AutoSize->SetChecked(true);
        d.Rot270->SetChecked(true);
    });
    m->tim1Click(m);
    EXPECT_TRUE(sawState);
    EXPECT_EQ(o->HelpContext(), 270);
    // Automatic size back on at 270 discards the 2w width and gives the measured size turned: h
    // wide, w tall.
    EXPECT_EQ(o->Width(), h);
    EXPECT_EQ(o->Height(), w);
}

TEST(CircularTextCommands, ColourAndPropertiesRedrawTheText)
{
    TMainWindowFixture f;
    TFrmInsText dialog(nullptr);
    f.ShowWindow();
    TFrmMain* m = f.Main();
    AnswerTextDialog(QStringLiteral("Barva"));
    m->btnKruhText2Click(m);
    auto* o = OnlyObject<TCFImage>(m);
    ASSERT_NE(o, nullptr);
    m->Modified = false;
    TColor started = clNone;
    // The hook answers only the colour dialog and returns false for any other. It records the
    // colour the dialog opened with, which must be the text font's colour, then chooses red.
    TCommonDialog::ExecuteHook = [&](TCommonDialog* d) {
        auto* c = dynamic_cast<TColorDialog*>(d);
        if (!c)
            return false;
        started = c->Color;
        c->Color = clRed;
        return true;
    };
    m->crc2Click(m);
    EXPECT_EQ(started, dialog.Memo->Font()->Color());
    EXPECT_EQ(o->MFFont()->Color(), clRed);
    EXPECT_EQ(o->Canvas()->Font()->Color(), clRed);
    // The bitmap can be larger than the object (530x530 in the first test), so only the part the
    // object covers is counted.
    EXPECT_GT(InkCount(PictureImage(o).copy(0, 0, o->Width(), o->Height()), 0xFFFFFF), 20);
    const QImage img = PictureImage(o);
    bool red = false;
    // The loop stops at the first pure red pixel, so drawing in red is proved without scanning the
    // rest.
    for (int y = 0; y < o->Height() && !red; ++y)
        for (int x = 0; x < o->Width() && !red; ++x)
            red = (img.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    EXPECT_TRUE(red);
    EXPECT_TRUE(m->Modified);

    // Properties: a new text, a bigger font.
    const int oldWidth = o->Width();
    AnswerTextDialog(QStringLiteral("Barva a písmo"), [](TFrmInsText& d) { d.Memo->Font()->SetSize(28); });
    m->crc1Click(m);
    EXPECT_EQ(o->Hint(), QStringLiteral("Barva a písmo"));
    EXPECT_EQ(o->MFFont()->Size(), 28);
    // A longer text in a 28-point font must widen the bounds.
    EXPECT_GT(o->Width(), oldWidth);
    EXPECT_TRUE(m->Circl2->Visible());
}

TEST(CircularTextMouse, DraggingMovesTheCentreByTheSameDistance)
{
    TMainWindowFixture f;
    TFrmInsText dialog(nullptr);
    f.ShowWindow();
    TFrmMain* m = f.Main();
    AnswerTextDialog(QStringLiteral("Tažení"));
    m->btnKruhText2Click(m);
    auto* o = OnlyObject<TCFImage>(m);
    ASSERT_NE(o, nullptr);
    const QString before = o->HelpKeyword();
    const TRect bounds = o->BoundsRect();
    const int guideTop = m->Circl1->Top();
    // Press inside the object on a pixel of the panel it covers, drag by (10, 5).
    QWidget* panel = m->PNLCD->Handle();
    m->Circl2->SetVisible(false); // offscreen ignores window regions: the ring would take the press
    // Grabbing at the middle of the bounds presses on the object itself.
    const QPoint grab(o->Left() + o->Width() / 2, o->Top() + o->Height() / 2);
    m->Modified = false;
    TestSupport::MousePress(panel, grab);
    TestSupport::MouseMove(panel, grab + QPoint(10, 5), Qt::LeftButton);
    // During the move, before release, the guide Circl1 already follows the vertical 5 px and the
    // centre cross HK shows.
    EXPECT_EQ(m->Circl1->Top(), guideTop + 5);
    EXPECT_TRUE(m->HK->Visible());
    TestSupport::MouseRelease(panel, grab + QPoint(10, 5));
    EXPECT_EQ(o->BoundsRect(), Bounds(bounds.Left + 10, bounds.Top + 5, bounds.Width(), bounds.Height()));
    // Fields 0 and 1 of HelpKeyword are the centre x and y and move with the drag; field 2, the
    // radius, stays 150.
    EXPECT_EQ(GetParamField(o->HelpKeyword(), 0), GetParamField(before, 0) + 10);
    EXPECT_EQ(GetParamField(o->HelpKeyword(), 1), GetParamField(before, 1) + 5);
    EXPECT_EQ(GetParamField(o->HelpKeyword(), 2), 150);
    EXPECT_TRUE(m->Modified);
    EXPECT_FALSE(m->HK->Visible());
    EXPECT_TRUE(m->Circl2->Visible());

    // The arrow keys move the centre by one pixel; Shift changes only the size.
    bool handled = false;
    // Left without modifiers moves the centre x by -1, so the drag's +10 becomes +9.
    m->FormShortCut(VK_LEFT, 0, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(GetParamField(o->HelpKeyword(), 0), GetParamField(before, 0) + 9);
    handled = false;
    // Shift+Down leaves the centre y at the drag's +5.
    m->FormShortCut(VK_DOWN, ssShift, handled);
    EXPECT_EQ(GetParamField(o->HelpKeyword(), 1), GetParamField(before, 1) + 5);

    // A locked circular text is selected but never moves.
    o->SetTag(2);
    const QString locked = o->HelpKeyword();
    const TRect lockedBounds = o->BoundsRect();
    const QPoint grab2(o->Left() + o->Width() / 2, o->Top() + o->Height() / 2);
    TestSupport::MousePress(panel, grab2);
    TestSupport::MouseMove(panel, grab2 + QPoint(20, 20), Qt::LeftButton);
    TestSupport::MouseRelease(panel, grab2 + QPoint(20, 20));
    EXPECT_EQ(o->HelpKeyword(), locked);
    EXPECT_EQ(o->BoundsRect(), lockedBounds);
    EXPECT_EQ(m->SelectedObject, o);
}

TEST(TextImageEditing, ResizingAndNudgingDrawTheTextAgain)
{
    TMainWindowFixture f;
    TFrmInsText dialog(nullptr);
    f.ShowWindow();
    TFrmMain* m = f.Main();
    AnswerTextDialog(QStringLiteral("Tessavik"));
    m->btnTextImgClick(m);
    auto* o = OnlyObject<TFImage>(m);
    ASSERT_NE(o, nullptr);
    // Shift+Right widens the text image by one pixel, and the picture is redrawn at w + 1.
    const int w = o->Width();
    bool handled = false;
    m->FormShortCut(VK_RIGHT, ssShift, handled);
    EXPECT_EQ(PictureImage(o).width(), w + 1);
    // A handle drag of the right side: the picture follows the new width.
    m->PR1MouseDown(m->PR1, mbLeft, 0, 2, 2);
    m->PR1MouseMove(m->PR1, 0, 2 + 100, 2);
    m->PR1MouseUp(m->PR1, mbLeft, 0, 2 + 100, 2);
    EXPECT_GT(o->Width(), w + 50);
    EXPECT_EQ(PictureImage(o).width(), o->Width());
}

TEST(VectorTextReading, TextPictureKeepsItsPictureCircularTextIsDrawnAgain)
{
    TMainWindowFixture f;
    TFrmInsText dialog(nullptr);
    f.ShowWindow();
    TFrmMain* m = f.Main();
    AnswerTextDialog(QStringLiteral("Obraz"));
    m->btnTextImgClick(m);
    AnswerTextDialog(QStringLiteral("Kruh"));
    m->btnKruhText2Click(m);
    ASSERT_EQ(m->ObjectCount(), 2);
    auto* ti = dynamic_cast<TFImage*>(m->Components(0));
    auto* ct = dynamic_cast<TCFImage*>(m->Components(1));
    ASSERT_TRUE(ti && ct);
    // A mark in the stored picture shows whether it is taken or drawn again.
    dynamic_cast<TBitmap*>(ti->Picture()->Graphic())->Image().setPixel(0, 0, qRgb(1, 2, 3));
    TFont tiFont;
    tiFont.Assign(ti->MFFont());
    const TRect ctBounds = ct->BoundsRect();
    const QString ctParams = ct->HelpKeyword();
    // The stored circular picture is blanked: opening must draw it again.
    dynamic_cast<TBitmap*>(ct->Picture()->Graphic())->Image().fill(Qt::white);
    const QString file = TestSupport::MakeTempDir() + "/texty.tvk";
    m->UlozSoubor(file);
    // The window is emptied before opening, so the two objects afterwards come from the file
    // alone.
    m->DeleteObjects(true);
    ASSERT_EQ(m->ObjectCount(), 0);

    m->Modified = false;
    m->OtevriSoubor(file);
    ASSERT_EQ(m->ObjectCount(), 2);
    auto* ti2 = dynamic_cast<TFImage*>(m->Components(0));
    auto* ct2 = dynamic_cast<TCFImage*>(m->Components(1));
    ASSERT_TRUE(ti2 && ct2);
    EXPECT_EQ(PictureImage(ti2).pixel(0, 0) & 0xFFFFFF, 0x010203u);
    EXPECT_EQ(ti2->Hint(), QStringLiteral("Obraz"));
    EXPECT_TRUE(ti2->Stretch());
    EXPECT_TRUE(ti2->Transparent());
    EXPECT_EQ(ti2->PopupMenu(), m->PopupMenuTxtImg);
    EXPECT_TRUE(ti2->MFFont()->Equals(tiFont));
    EXPECT_EQ(ti2->Aliasing(), dialog.Aliasing->Checked());

    // The circular text's centre and radius parameters and its bounds come back unchanged.
    EXPECT_EQ(ct2->HelpKeyword(), ctParams);
    EXPECT_EQ(ct2->BoundsRect(), ctBounds);
    EXPECT_EQ(ct2->PopupMenu(), m->PopupMenuCircl);
    EXPECT_GT(InkCount(PictureImage(ct2).copy(0, 0, ct2->Width(), ct2->Height()), 0xFFFFFF), 20);
    // Opening a file leaves no object selected.
    EXPECT_TRUE(m->NothingSelected());
}
