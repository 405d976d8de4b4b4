// The shape popup's settings dialog, hatching and colour commands.
#include "designer_fixture.h"

#include "classlib/forms/dialogs.h"
#include "classlib/forms/message_box.h"
#include "classlib/sysutils.h"
#include "designer/forms/frm_nastav_objekt.h"
#include "designer/forms/frm_srafovani.h"
#include "skin/form/skin_form.h"
#include "skin/form/skin_manager.h"
#include "skin/skin_data.h"
#include "test_support.h"

#include <QTest>
#include <QTimer>
#include <optional>
#include <gtest/gtest.h>

namespace {
// Builds the shape each test works on: a lime round rectangle at left 100, top 50, 40 wide and 20
// high, with a pen 4 wide, on PNLCD and passed through SetObjectHandlers and FinishNewObject so
// the popup commands reach it.
TShape* AddSelectedShape(TFrmMain* m)
{
    auto* s = new TShape(m);
    s->SetTag(1);
    s->SetParent(m->PNLCD);
    s->SetBounds(100, 50, 40, 20);
    s->SetShape(stRoundRect);
    s->Pen()->SetWidth(4);
    s->Brush()->SetColor(clLime);
    m->SetObjectHandlers(s);
    m->FinishNewObject(s, true, false);
    // Cleared last, so a true Modified later in a test comes from the commands under test and not
    // from adding the shape.
    m->Modified = false;
    return s;
}

// Runs act on the settings dialog once it shows (act must close it).
void WhenSettingsShown(std::function<void(TFrmNastavObjekt&)> act)
{
    // shp1Click blocks in the dialog's modal run, so the callback has to come from a timer that
    // fires inside that run; it reaches the dialog through FrmNastavObjekt, and each test using
    // this first constructs a TFrmNastavObjekt.
    QTimer::singleShot(10, [act] { act(*FrmNastavObjekt); });
}

// Answers colour dialogs with this colour (no colour: cancel).
void AnswerColour(std::optional<TColor> colour)
{
    // The colour is captured by value and the hook stays until it is replaced or HookReset clears
    // it, so every colour dialog until then gets this answer; returning false, for any other
    // dialog or for no colour, counts as a cancel.
    TCommonDialog::ExecuteHook = [colour](TCommonDialog* d) {
        auto* c = dynamic_cast<TColorDialog*>(d);
        if (!c || !colour)
            return false;
        c->Color = *colour;
        return true;
    };
}

// Clears the hook on any return from the test, so a later test's colour dialogs are not answered
// by a lambda from this one.
struct HookReset {
    ~HookReset() { TCommonDialog::ExecuteHook = nullptr; }
};
} // namespace

TEST(ShapeProperties, OutlineOffKeepsTheWidthAndCrossHatchingTakesTheFillColour)
{
    TMainWindowFixture f;
    // Both dialogs live for the whole test; the callbacks reach the hatching dialog by reference
    // and the settings dialog through FrmNastavObjekt.
    TFrmNastavObjekt settings(nullptr);
    TFrmSrafovani hatching(nullptr);
    f.ShowWindow();
    TFrmMain* m = f.Main();
    TShape* s = AddSelectedShape(m);
    // With the shape in place, all three shape commands of the popup are enabled.
    EXPECT_TRUE(m->shp1->Enabled());
    EXPECT_TRUE(m->shp2->Enabled());
    EXPECT_TRUE(m->shp3->Enabled());

    bool shownAsShape = false;
    TBrushStyle previewStyle = bsSolid;
    TColor previewColour = clNone;
    WhenSettingsShown([&](TFrmNastavObjekt& d) {
        // True only when every field shows AddSelectedShape's values: pen 4, outline on, PrPozadi
        // off, top 50, left 100, size 40 by 20, and a round rectangle in the preview.
        shownAsShape = d.SpinEdit->Value() == 4 && d.VizRam->Checked() && !d.PrPozadi->Checked() &&
                       d.top->Text() == QLatin1String("50") && d.left->Text() == QLatin1String("100") &&
                       d.width->Text() == QLatin1String("40") && d.height->Text() == QLatin1String("20") &&
                       d.PShape->Shape() == stRoundRect;
        d.VizRam->SetChecked(false);
        d.PrPozadi->SetChecked(true);
        // Queued before btnSraf is clicked, because that click runs the hatching dialog modally
        // and returns only after this timer presses its OK; the settings OK then applies the
        // hatching chosen here.
        QTimer::singleShot(10, [&] {
            hatching.SpeedButtons[4]->Click(); // diagonal cross first, then the cross
            hatching.SpeedButtons[5]->Click();
            // Read while the hatching dialog is still open: the second button must replace the
            // first pattern, and the preview keeps the shape's lime fill.
            previewStyle = hatching.PShape->Brush()->Style();
            previewColour = hatching.PShape->Brush()->Color();
            hatching.btnOK->Click();
        });
        d.btnSraf->Click();
        d.btnOK->Click();
    });
    // Returns only after the callback has closed the settings dialog, so the checks below see the
    // result of its OK.
    m->shp1Click(m);
    EXPECT_TRUE(shownAsShape);
    EXPECT_EQ(previewStyle, bsCross);
    EXPECT_EQ(previewColour, clLime);
    // Hiding the outline changes the pen style only; the width of 4 stays.
    EXPECT_EQ(s->Pen()->Style(), psClear);
    EXPECT_EQ(s->Pen()->Width(), 4);
    EXPECT_EQ(s->Pen()->Mode(), pmMask);
    EXPECT_EQ(s->Brush()->Style(), bsCross);
    EXPECT_EQ(s->Brush()->Color(), clLime);
    EXPECT_EQ(s->Shape(), stRoundRect);
    EXPECT_TRUE(m->Modified);

    // Storno in the hatching keeps the fill; every button has its own pattern.
    m->Modified = false;
    // Button 7 (SpeedButtons[6]) is picked, then both dialogs are left with Storno: the fill stays
    // bsCross and Modified stays false, so the previewed pattern is dropped.
    WhenSettingsShown([&](TFrmNastavObjekt& d) {
        QTimer::singleShot(10, [&] {
            hatching.SpeedButtons[6]->Click();
            hatching.btnStorno->Click();
        });
        d.btnSraf->Click();
        d.btnStorno->Click();
    });
    m->shp1Click(m);
    EXPECT_EQ(s->Brush()->Style(), bsCross);
    EXPECT_FALSE(m->Modified);
    // Entry n-1 is the pattern of button n, counted from 1 as HatchStyleOfButton takes it: button
    // 6 gives bsCross, the index-5 entry, matching SpeedButtons[5] above.
    const TBrushStyle expected[8] = {bsHorizontal, bsSolid, bsVertical, bsBDiagonal,
                                     bsDiagCross, bsCross, bsClear, bsFDiagonal};
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(HatchStyleOfButton(n), expected[n - 1]) << n;
}

TEST(ShapeProperties, ApplyThenStornoKeepsTheChangeAndMarksTheDocument)
{
    // Declared first, so it is destroyed last, after the fixture and the dialog.
    HookReset reset;
    TMainWindowFixture f;
    TFrmNastavObjekt settings(nullptr);
    f.ShowWindow();
    TFrmMain* m = f.Main();
    TShape* s = AddSelectedShape(m);
    WhenSettingsShown([&](TFrmNastavObjekt& d) {
        // Each AnswerColour replaces the hook before the next button, so the fill button gets red
        // and the outline button gets a cancel, which leaves the pen clBlack.
        AnswerColour(clRed);
        d.btnClPozadi->Click();
        AnswerColour(std::nullopt); // a cancelled colour changes nothing
        d.btnClOkraj->Click();
        d.SpinEdit->SetValue(7);
        d.top->SetText(QStringLiteral("12"));
        d.width->SetText(QStringLiteral("70"));
        // Applies while the dialog stays open; the Storno after it does not take back what was
        // applied.
        d.btnPouzit2->Click();
        d.btnStorno->Click();
    });
    m->shp1Click(m);
    EXPECT_EQ(s->Brush()->Color(), clRed);
    EXPECT_EQ(s->Pen()->Color(), clBlack);
    EXPECT_EQ(s->Pen()->Width(), 7);
    // Top 12 and width 70 come from the edits; left 100 and height 20 are unchanged.
    EXPECT_EQ(s->BoundsRect(), Bounds(100, 12, 70, 20));
    // RB follows the shape: same left and width, 1 high, at the shape's bottom edge, top 12 plus
    // height 20 giving 32.
    EXPECT_EQ(m->RB->BoundsRect(), Bounds(100, 32, 70, 1));
    // What was applied is a change of the design, kept after Storno.
    EXPECT_TRUE(m->Modified);
    // Closed with Storno, so the dialog reports no confirmation even though Apply changed the
    // shape.
    EXPECT_FALSE(TFrmNastavObjekt::IsConfirmed());
    m->Modified = false;

    // The colour commands of the popup: confirmed sets and marks, cancelled leaves.
    AnswerColour(std::nullopt);
    // A cancelled fill colour leaves both the colour and Modified as they were.
    m->shp2Click(m);
    EXPECT_EQ(s->Brush()->Color(), clRed);
    EXPECT_FALSE(m->Modified);
    AnswerColour(clYellow);
    // Clicking the popup items themselves, rather than calling a handler, checks that shp3 sets
    // the outline colour and shp2 the fill.
    m->shp3->Click();
    EXPECT_EQ(s->Pen()->Color(), clYellow);
    EXPECT_TRUE(m->Modified);
    AnswerColour(clNavy);
    m->shp2->Click();
    EXPECT_EQ(s->Brush()->Color(), clNavy);
}

TEST(ShapeProperties, ApplyThenStornoThenClosingAsksToSave)
{
    TMainWindowFixture f;
    TFrmNastavObjekt settings(nullptr);
    f.ShowWindow();
    TFrmMain* m = f.Main();
    TShape* s = AddSelectedShape(m);
    int asked = 0;
    // Counts only the yes/no/cancel question and answers every box with Cancel, so closing the
    // window is refused.
    SetMessageBoxHook([&](const QString&, const QString&, unsigned flags) {
        if (flags == unsigned(MB_YESNOCANCEL | MB_ICONQUESTION))
            ++asked;
        return IDCANCEL;
    });
    bool stillOpen = false;
    WhenSettingsShown([&](TFrmNastavObjekt& d) {
        d.SpinEdit->SetValue(6);
        // A real mouse click on the other apply button; the dialog must still be visible
        // afterwards.
        TestSupport::MouseClick(d.btnPouzit->Handle(), QPoint(5, 5));
        stillOpen = d.Visible();
        TestSupport::MouseClick(d.btnStorno->Handle(), QPoint(5, 5));
    });
    {
        TestSupport::TGiveUp giveUp([&settings] { settings.Close(); }); // a failure ends, not hangs
        // giveUp is scoped to this call alone, so its close action covers only the dialog run and
        // not the Alt+F4 part below.
        m->shp1Click(m);
    }
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(s->Pen()->Width(), 6);

    // Alt+F4 on the main window: the question comes, Cancel keeps it open.
    m->Window()->activateWindow();
    // The Storno did not undo the applied width, so the design counts as changed and closing asks;
    // Cancel must keep the window and the width.
    QTest::keyClick(m->Window(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(m->Visible());
    EXPECT_EQ(s->Pen()->Width(), 6);
    // Cleared so later tests' boxes are not answered by this counter.
    SetMessageBoxHook(nullptr);
}

TEST(ShapeProperties, ABadBoundStopsTheApplyAfterWhatCameBefore)
{
    TMainWindowFixture f;
    TFrmNastavObjekt settings(nullptr);
    f.ShowWindow();
    TFrmMain* m = f.Main();
    TShape* s = AddSelectedShape(m);
    bool applyThrew = false;
    WhenSettingsShown([&](TFrmNastavObjekt& d) {
        // The fields are applied in a fixed order: pen and top come before left, and width after
        // it, so "12x" in left stops the apply with width 99 never reached.
        d.SpinEdit->SetValue(9);
        d.top->SetText(QStringLiteral("30"));
        d.left->SetText(QStringLiteral("12x"));
        d.width->SetText(QStringLiteral("99"));
        try {
            d.btnPouzit->Click();
        } catch (const EConvertError&) {
            applyThrew = true;
        }
        // The dialog is still there; OK applies again and fails the same way.
        d.btnOK->Click();
    });
    // The second failure, from OK, propagates out of the modal run started by shp1Click.
    EXPECT_THROW(m->shp1Click(m), EConvertError);
    EXPECT_TRUE(applyThrew);
    EXPECT_EQ(s->Pen()->Width(), 9);
    // Worked trace: top 30 applied, left stays 100 where "12x" failed, width stays 40 because it
    // comes after left, height 20 untouched.
    EXPECT_EQ(s->BoundsRect(), Bounds(100, 30, 40, 20));
    // What was applied is a change of the design.
    EXPECT_TRUE(m->Modified);

    // Numbers past the window coordinates are refused too, not applied.
    m->Modified = false;
    WhenSettingsShown([&](TFrmNastavObjekt& d) {
        // 2147483647 is the largest int, so it converts as a number, and the apply must still
        // refuse it with EConvertError.
        d.height->SetText(QStringLiteral("2147483647"));
        d.btnOK->Click();
    });
    EXPECT_THROW(m->shp1Click(m), EConvertError);
    EXPECT_EQ(s->Height(), 20);

    // A selection that is no shape opens nothing (shown, it would stay open until the give-up).
    m->SelectedObject = m->SizeLabel;
    // If the dialog did open for the label, this presses Storno so the test ends instead of
    // hanging.
    TestSupport::TGiveUp giveUp([] { FrmNastavObjekt->btnStorno->Click(); });
    m->shp1Click(m);
    EXPECT_FALSE(FrmNastavObjekt->Visible());
}

namespace {
QImage GrabPatterns(TFrmSrafovani& d)
{
    // Grabs the group box holding the buttons and samples, in its own coordinates, and converts to
    // RGB32 so pixel values compare alike in both looks.
    return d.OGroupBox2->Handle()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
// Where the sample of button i is black, inside its outline.
QImage SampleMask(const QImage& patterns, const TShape* sample)
{
    // One pixel in from each side leaves out the outline: a 20 by 10 sample at (5, 5) gives an 18
    // by 8 area from (6, 6).
    const QRect r(sample->Left() + 1, sample->Top() + 1, sample->Width() - 2, sample->Height() - 2);
    QImage mask(r.size(), QImage::Format_Mono);
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            mask.setPixel(x, y, (patterns.pixel(r.left() + x, r.top() + y) & 0xFFFFFF) == 0 ? 1 : 0);
    return mask;
}
} // namespace

TEST(ShapeProperties, SkinnedHatchingButtonsShowTheirPatternSamples)
{
    QImage plain;
    std::vector<QImage> plainMasks;
    {
        // The plain look is grabbed before any skin manager exists and serves as the reference for
        // the sample masks.
        TFrmSrafovani d(nullptr);
        d.Show();
        TestSupport::WaitExposed(d.Window());
        plain = GrabPatterns(d);
        for (const TShape* s : d.Samples)
            plainMasks.push_back(SampleMask(plain, s));
    }
    // Starts from no skin manager so the default skin loaded next is the one applied.
    FreeSkinManager();
    TSkinData data(nullptr);
    data.ReadDefaultSkin();
    data.SetActive(true);
    data.Loaded();
    ASSERT_TRUE(SkinManager() && SkinManager()->Running());
    {
        TFrmSrafovani d(nullptr);
        d.Show();
        WaitSkinned(d.Window());
        TWinSkinForm* sf = SkinManager()->FindForm(d.Window());
        ASSERT_TRUE(sf);
        ASSERT_EQ(sf->State(), TWinSkinForm::stSkinned);
        const QImage skinned = GrabPatterns(d);
        const TDataSkinButton& e = *data.Buttons;
        // Frame 1 is the leftmost of e.Frame equal-width frames; max(1, …) keeps a frame count of
        // 0 from dividing by zero.
        const QImage frame = e.Image.copy(0, 0, e.Image.width() / std::max(1, e.Frame), e.Image.height())
                                 .convertToFormat(QImage::Format_RGB32);
        for (int i = 0; i < 8; ++i) {
            // The button shows the skin's frame 1 around its sample (corner pixels off the key colour)...
            const TSpeedButton* b = d.SpeedButtons[i];
            int corner = 0, same = 0;
            // Compares the top-left corner of frame 1, TopHeight by LeftWidth pixels, at least 1
            // by 1, with the same corner of each button.
            for (int y = 0; y < std::max(1, e.TopHeight); ++y)
                for (int x = 0; x < std::max(1, e.LeftWidth); ++x) {
                    const QRgb want = frame.pixel(x, y) & 0xFFFFFF;
                    // With Trans set to 1, pixels of the key colour are not drawn, so they are
                    // skipped.
                    if (e.Trans == 1 && want == 0xFF00FF)
                        continue;
                    ++corner;
                    same += (skinned.pixel(b->Left() + x, b->Top() + y) & 0xFFFFFF) == want;
                }
            // Guards against a corner made only of key-coloured pixels, where no pixel would be
            // compared and the match would say nothing.
            EXPECT_GT(corner, 0);
            EXPECT_EQ(same, corner) << "button " << i + 1;
            // ...and the sample in it as the plain look has it.
            EXPECT_EQ(SampleMask(skinned, d.Samples[i]), plainMasks[i]) << "sample " << i + 1;
        }
    }
    // Removes the skin manager so later tests run unskinned.
    FreeSkinManager();
}
