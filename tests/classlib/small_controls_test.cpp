// Speed buttons, gauges and the transparent memo.

#include "classlib/controls/gauge.h"
#include "classlib/controls/speed_button.h"
#include "classlib/controls/trans_memo.h"
#include "classlib/forms/form.h"
#include "test_support.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Makes a borderless, shown and active form of 200 x 120 with the given colour. Form coordinates
// and the grabbed image then share the same origin, and mouse events sent to the form reach its
// controls. DoCreate runs before Show.
std::unique_ptr<TForm> ShownForm(TColor colour)
{
    auto f = std::make_unique<TForm>(nullptr);
    f->SetBorderStyle(bsNone);
    f->SetBounds(40, 40, 200, 120);
    f->SetColor(colour);
    f->DoCreate();
    f->Show();
    TestSupport::WaitActive(f->Window());
    return f;
}

// Grabs the form's widget and converts it to RGB32, so that pixel() values compare directly with
// qRgb colours.
QImage Grab(TForm* f) { return f->Handle()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
} // namespace

TEST(SpeedButton, ClicksOnlyWhenPressedAndReleasedOnIt)
{
    auto form = ShownForm(clBtnFace);
    auto* b = new TSpeedButton(form.get());
    b->SetParent(form.get());
    b->SetBounds(20, 20, 80, 26);
    b->SetCaption("Zavřít");
    int clicks = 0;
    b->OnClick = [&](TComponent*) { ++clicks; };
    // Mouse events go to the form's widget in form coordinates. (30, 30) lies inside the button at
    // 20, 20 of size 80 x 26, and (150, 90) lies outside it.
    QWidget* w = form->Handle();
    TestSupport::MouseClick(w, QPoint(30, 30));
    EXPECT_EQ(clicks, 1);
    // Pressed on it, released beside it: no click.
    TestSupport::MousePress(w, QPoint(30, 30));
    EXPECT_TRUE(b->Pressed());
    // Dragging off the button while the button is held releases its pressed look, even though the
    // mouse button stays down.
    TestSupport::MouseMove(w, QPoint(150, 90), Qt::LeftButton);
    EXPECT_FALSE(b->Pressed());
    TestSupport::MouseRelease(w, QPoint(150, 90));
    EXPECT_EQ(clicks, 1);
    // Pressed beside it, released on it: no click either.
    TestSupport::MousePress(w, QPoint(150, 90));
    TestSupport::MouseRelease(w, QPoint(30, 30));
    EXPECT_EQ(clicks, 1);
    // A disabled button ignores a full click on it.
    b->SetEnabled(false);
    TestSupport::MouseClick(w, QPoint(30, 30));
    EXPECT_EQ(clicks, 1);
}

TEST(SpeedButton, AFlatButtonShowsItsFrameOnlyUnderTheMouse)
{
    auto form = ShownForm(clNavy);
    auto* b = new TSpeedButton(form.get());
    b->SetParent(form.get());
    b->SetBounds(20, 20, 80, 26);
    b->SetFlat(true);
    // (20, 20) is the button's top-left corner. A flat button that is not under the mouse draws
    // nothing there, so the form's navy shows through.
    const QRgb navy = Grab(form.get()).pixel(20, 20);
    EXPECT_EQ(navy, qRgb(0, 0, 128)); // nothing drawn over the form
    TestSupport::MouseMove(form->Handle(), QPoint(40, 30));
    EXPECT_TRUE(b->Hot());
    EXPECT_NE(Grab(form.get()).pixel(20, 20), navy);
    TestSupport::MouseMove(form->Handle(), QPoint(150, 90));
    EXPECT_FALSE(b->Hot());
    EXPECT_EQ(Grab(form.get()).pixel(20, 20), navy);
}

TEST(Gauge, PercentageAndFillFollowTheRange)
{
    auto form = ShownForm(clBtnFace);
    auto* g = new TGauge(form.get());
    g->SetParent(form.get());
    g->SetBounds(10, 10, 102, 20);
    g->SetForeColor(clRed);
    // Range -50..150, span 200. Progress 0 is 50 above the minimum, so the percentage is 50 * 100
    // / 200 = 25. The fill is 25 of the 100 pixels inside the 1-pixel border of the 102-pixel-wide
    // gauge.
    g->SetMinValue(-50);
    g->SetMaxValue(150);
    g->SetProgress(0);
    EXPECT_EQ(g->PercentDone(), 25);
    EXPECT_EQ(g->FilledWidth(), 25);
    // 149 gives 199 / 200 = 99.5 %, which is truncated to 99.
    g->SetProgress(149);
    EXPECT_EQ(g->PercentDone(), 99); // truncated
    // Raising the minimum above the maximum lifts both the maximum and the progress to 200. An
    // empty range reports 0 %.
    g->SetMinValue(200);             // the range follows
    EXPECT_EQ(g->MaxValue(), 200);
    EXPECT_EQ(g->Progress(), 200);
    EXPECT_EQ(g->PercentDone(), 0);
    g->SetMinValue(0);
    g->SetMaxValue(2000000000);
    // 1999999999 * 100 does not fit in 32 bits. A result of 99 shows that the calculation gets
    // through without wrapping.
    g->SetProgress(1999999999);
    EXPECT_EQ(g->PercentDone(), 99); // no overflow on the way
    g->SetMaxValue(100);
    g->SetProgress(50);
    g->SetShowText(false);
    const QImage img = Grab(form.get());
    // The border is at x = 10. The fill starts at x = 11, and 50 % of 100 pixels covers x =
    // 11..60, so 11 + 49 is red and 11 + 51 is white.
    EXPECT_EQ(img.pixel(10, 10), qRgb(0, 0, 0));     // the border
    EXPECT_EQ(img.pixel(11 + 10, 15), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(11 + 49, 15), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(11 + 51, 15), qRgb(255, 255, 255));
}

TEST(TransMemo, TransparentShowsTheParentOpaqueDoesNot)
{
    auto form = ShownForm(clGreen);
    auto* m = new TTransMemo(form.get());
    m->SetParent(form.get());
    m->SetBounds(10, 10, 150, 80);
    m->SetBorderStyle(bsNoneBorder);
    m->SetAlignText(taRightJustify);
    EXPECT_EQ(m->AlignText(), taRightJustify);
    m->SetCaption("ab");
    QImage img = Grab(form.get());
    // (20, 60) lies inside the memo, on the left and below the right-aligned "ab", so it shows
    // only the background.
    EXPECT_EQ(img.pixel(20, 60), qRgb(255, 255, 255)); // opaque: the memo's own white
    m->SetTransparent(true);
    img = Grab(form.get());
    EXPECT_EQ(img.pixel(20, 60), qRgb(0, 128, 0));
    m->SetTransparent(false);
    m->SetColor(clYellow);
    img = Grab(form.get());
    EXPECT_EQ(img.pixel(20, 60), qRgb(255, 255, 0));
}
