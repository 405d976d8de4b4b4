/*
 * Exercises a TCanvas bound to a QImage. It covers where rectangles, fills and frames land; pen
 * modes that combine with the pixels already there; text measuring and multi-line layout; the font
 * size to height conversion; and colour names. A separate test compares DrawImageByRects with a
 * single QPainter draw. Most tests bind a canvas to a white image from White, draw on it, and read
 * results back through Pixel or by comparing whole images.
 */
#include "classlib/graphics/canvas.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {
// Unpainted pixels of this image read back as clWhite, so every test can tell touched pixels from
// untouched ones.
QImage White(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}
} // namespace

// Rectangle(2, 3, 8, 9) covers columns 2..7 and rows 3..8. The pen draws the outline, as the red
// corners (2,3) and (7,8) show. The brush fills the inside, as (4,5) shows. Column 8 and row 9 are
// left alone.
TEST(Canvas, RectangleCoversLeftTopInclusiveRightBottomExclusive)
{
    QImage img = White(20, 20);
    TCanvas c;
    c.BindImage(&img);
    c.Pen()->SetColor(clRed);
    c.Brush()->SetColor(clBlue);
    c.Rectangle(2, 3, 8, 9);
    EXPECT_EQ(c.Pixel(2, 3), clRed);
    EXPECT_EQ(c.Pixel(7, 8), clRed);
    EXPECT_EQ(c.Pixel(8, 8), clWhite);
    EXPECT_EQ(c.Pixel(7, 9), clWhite);
    EXPECT_EQ(c.Pixel(4, 5), clBlue);
}

TEST(Canvas, FillRectAndFrameRect)
{
    QImage img = White(10, 10);
    TCanvas c;
    c.BindImage(&img);
    c.Brush()->SetColor(clGreen);
    // The filled area excludes the right and bottom edges: columns and rows 1..3 take the brush,
    // and (4,4) stays white.
    c.FillRect(Rect(1, 1, 4, 4));
    EXPECT_EQ(c.Pixel(1, 1), clGreen);
    EXPECT_EQ(c.Pixel(3, 3), clGreen);
    EXPECT_EQ(c.Pixel(4, 4), clWhite);
    c.Brush()->SetColor(clBlack);
    // FrameRect outlines with the brush colour, not the pen. Both corners turn black and the
    // inside (6,6) keeps its white.
    c.FrameRect(Rect(5, 5, 9, 9));
    EXPECT_EQ(c.Pixel(5, 5), clBlack);
    EXPECT_EQ(c.Pixel(8, 8), clBlack);
    EXPECT_EQ(c.Pixel(6, 6), clWhite);
}

// A picture drawn one clip rectangle at a time shows the pixels one draw does.
TEST(Canvas, APictureDrawnByClipRectanglesMatchesOneDraw)
{
    // Every pixel gets its own colour from x and y, so a pixel drawn in the wrong place or left
    // out changes the image comparison.
    QImage picture(60, 40, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 4, y * 6, (x ^ y) & 0xff, 255));
    // sharp is the same picture at twice the pixels, with device pixel ratio 2. It therefore
    // covers the same 60x40 points, at two device pixels per point.
    QImage sharp = picture.scaled(120, 80);
    sharp.setDevicePixelRatio(2);
    // frame is a hollow region made of several rectangles. ring is an ellipse, which a region
    // stores as many thin rectangles.
    const QRegion frame = QRegion(0, 0, 80, 60) - QRegion(10, 12, 50, 30);
    const QRegion ring(QRect(5, 5, 50, 50), QRegion::Ellipse);
    struct TCase {
        const char* Name;
        QRegion Clip; // none: no clip
        QPoint At;
        const QImage* Picture;
    } cases[] = {
        {"no clip", QRegion(), QPoint(3, 4), &picture},
        {"one rectangle", QRegion(7, 2, 30, 25), QPoint(3, 4), &picture},
        {"a frame", frame, QPoint(0, 0), &picture},
        {"an ellipse, picture moved", ring, QPoint(11, -6), &picture},
        {"two pixels a point", frame, QPoint(5, 5), &sharp},
    };
    // Each case paints the same picture onto two identical gray images under the same clip: once
    // with drawImage, and once with DrawImageByRects.
    for (const TCase& c : cases) {
        QImage once(80, 60, QImage::Format_ARGB32_Premultiplied), byRects = once;
        once.fill(Qt::gray);
        byRects.fill(Qt::gray);
        QPainter a(&once), b(&byRects);
        if (!c.Clip.isEmpty()) {
            a.setClipRegion(c.Clip);
            b.setClipRegion(c.Clip);
        }
        a.drawImage(c.At, *c.Picture);
        DrawImageByRects(b, c.At, *c.Picture);
        // DrawImageByRects must leave the painter's clip region as it found it. The check is made
        // before end() while the painter is still active.
        EXPECT_EQ(b.clipRegion(), a.clipRegion()) << c.Name;
        // Both painters are ended first so that all drawing has reached the images before they are
        // compared.
        a.end();
        b.end();
        EXPECT_EQ(byRects, once) << c.Name;
    }
}

TEST(Canvas, XorPenAndFocusRectUndoThemselves)
{
    QImage img = White(30, 30);
    TCanvas c;
    c.BindImage(&img);
    c.Brush()->SetColor(RGB(10, 200, 30));
    c.FillRect(Rect(0, 0, 15, 30));
    const QImage before = img.copy();
    // Drawing the same focus rectangle twice must restore the image exactly, so it combines
    // reversibly with what is under it, over both the green and the white halves.
    c.DrawFocusRect(Rect(3, 4, 20, 25));
    EXPECT_NE(img, before);
    c.DrawFocusRect(Rect(3, 4, 20, 25));
    EXPECT_EQ(img, before);

    c.Pen()->SetMode(pmXor);
    c.Pen()->SetColor(clWhite);
    c.Brush()->SetStyle(bsClear);
    // With bsClear only the outline is drawn. (1,1) lies in the green fill RGB(10, 200, 30), and
    // XOR with white gives 255^10=245, 255^200=55 and 255^30=225. A second identical draw cancels
    // the first.
    c.Rectangle(1, 1, 25, 25);
    EXPECT_EQ(c.Pixel(1, 1), RGB(245, 55, 225));
    c.Rectangle(1, 1, 25, 25);
    EXPECT_EQ(img, before);
}

TEST(Canvas, MaskPenModeAndsWithTheBackground)
{
    QImage img = White(10, 10);
    TCanvas c;
    c.BindImage(&img);
    c.Brush()->SetColor(RGB(0x12, 0x34, 0x56));
    c.FillRect(Rect(0, 0, 10, 10));
    c.Pen()->SetMode(pmMask);
    c.Pen()->SetColor(RGB(0xF0, 0x0F, 0xFF));
    c.Brush()->SetColor(RGB(0xF0, 0x0F, 0xFF));
    // The brush gets the same colour, so the interior pixel (5,5) is also drawn in the mask mode.
    c.Rectangle(0, 0, 10, 10);
    // The mask mode ANDs each channel: 0x12&0xF0=0x10, 0x34&0x0F=0x04 and 0x56&0xFF=0x56.
    EXPECT_EQ(c.Pixel(5, 5), RGB(0x10, 0x04, 0x56));
}

TEST(Canvas, TextExtentAndDrawTextLines)
{
    QImage img = White(200, 100);
    TCanvas c;
    c.BindImage(&img);
    c.Font()->SetName("Arial");
    c.Font()->SetHeight(-20);
    const QSize one = c.TextExtent("Ab");
    EXPECT_GT(one.width(), 10);
    EXPECT_GE(one.height(), 20);
    TRect r(0, 0, 200, 0);
    // DT_CALCRECT measures without drawing. The three CRLF-separated lines give three times one
    // line's height, which is both returned and stored in r.
    const int h = c.DrawText("Ab\r\ncd\r\nef", r, DT_CALCRECT);
    EXPECT_EQ(h, one.height() * 3);
    EXPECT_EQ(r.Height(), one.height() * 3);
    c.Font()->SetColor(clBlack);
    c.Brush()->SetStyle(bsClear);
    c.TextOut(5, 5, "W");
    bool inked = false;
    // TextOut places the top-left of its text at (5,5), so some ink must fall in this box right of
    // and below that point.
    for (int y = 5; y < 5 + one.height(); ++y)
        for (int x = 5; x < 25; ++x)
            inked |= c.Pixel(x, y) != clWhite;
    EXPECT_TRUE(inked);
    EXPECT_EQ(c.Pixel(5, 3), clWhite); // nothing above the top edge
}

TEST(Canvas, FontSizeAndHeight)
{
    TFont f;
    f.SetSize(20);
    // Both expected heights match size*96/72 rounded to the nearest integer and negated: 20 gives
    // 26.67, so -27, and 8 gives 10.67, so -11. Size reads back the value that was set.
    EXPECT_EQ(f.Height(), -27);
    EXPECT_EQ(f.Size(), 20);
    f.SetSize(8);
    EXPECT_EQ(f.Height(), -11);
}

TEST(Canvas, ColourNames)
{
    QString name;
    ASSERT_TRUE(ColorToIdent(0, name));
    EXPECT_EQ(name, "clBlack");
    ASSERT_TRUE(ColorToIdent(0xFFFFFF, name));
    EXPECT_EQ(name, "clWhite");
    ASSERT_TRUE(ColorToIdent(clWindowText, name));
    EXPECT_EQ(name, "clWindowText");
    // An RGB value without a name returns false, and the name is not used.
    EXPECT_FALSE(ColorToIdent(RGB(1, 2, 3), name));
    TColor c = 0;
    ASSERT_TRUE(IdentToColor("clRed", c));
    // clRed reads as 255, so a TColor holds red in its lowest byte.
    EXPECT_EQ(c, 255);
    // ColorToRGB turns the named system colour into a concrete RGB value.
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(212, 208, 200));
}
