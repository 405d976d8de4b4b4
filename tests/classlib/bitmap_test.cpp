/*
 * Checks TBitmap's BMP reader and writer, its drawing and its data framing. MakeBmp lays test
 * files out byte by byte, so each header form, depth, bit-field mask set and RLE code can be fed
 * in exactly. Files written by Qt and by TBitmap itself are read back, and Qt's reader
 * cross-checks TBitmap's output. Further tests cover resizing through the canvas, transparent and
 * stretched drawing, the scaled-pixel cache, Assign from bitmaps, GIFs and null, and the
 * size-prefixed form of WriteData and ReadData.
 */
#include "classlib/pictures/bitmap.h"
#include "classlib/pictures/gif_image.h"
#include "classlib/sysutils.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryFile>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Appends v as two bytes, low byte first, as BMP headers store their numbers.
void Le16(QByteArray& b, int v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
void Le32(QByteArray& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A bitmap file laid out by hand: info header (40 bytes unless headerSize says
// otherwise), colour table, then the given pixel bytes as they are stored.
QByteArray MakeBmp(int bits, int width, int height, const QByteArray& pixels, const QVector<QRgb>& palette = {},
                   uint32_t compression = 0, const QVector<uint32_t>& masks = {}, int headerSize = 40)
{
    QByteArray info;
    Le32(info, uint32_t(headerSize));
    // The 12-byte core header holds a 16-bit width and height and no compression field; every
    // other size uses the 40-byte layout with 32-bit fields.
    if (headerSize == 12) {
        Le16(info, width);
        Le16(info, height);
        Le16(info, 1);
        Le16(info, bits);
    } else {
        Le32(info, uint32_t(width));
        Le32(info, uint32_t(height));
        Le16(info, 1);
        Le16(info, bits);
        Le32(info, compression);
        Le32(info, uint32_t(pixels.size()));
        // 2835 pixels per metre on each axis, which is about 72 per inch.
        Le32(info, 2835);
        Le32(info, 2835);
        // The colours-used field, at byte 32 of the info header, gets the number of table entries.
        Le32(info, uint32_t(palette.size()));
        Le32(info, 0);
        // V4 (108-byte) and V5 (124-byte) headers carry the red, green, blue and alpha masks
        // inside the header, and the rest is zero-filled.
        if (headerSize > 40) {
            for (int i = 0; i < 4; ++i)
                Le32(info, i < masks.size() ? masks[i] : 0);
            while (info.size() < headerSize)
                info.append(char(0));
        }
    }
    QByteArray table;
    // With the 40-byte header, bit-field masks follow the header as extra words instead.
    if (headerSize == 40 && compression == 3)
        for (uint32_t m : masks)
            Le32(table, m);
    // Each entry is stored blue, green, red, plus a zero byte except in core-header files.
    for (QRgb c : palette) {
        table.append(char(qBlue(c)));
        table.append(char(qGreen(c)));
        table.append(char(qRed(c)));
        if (headerSize != 12)
            table.append(char(0));
    }
    QByteArray file("BM");
    // The pixel offset: the 14-byte file header, then the info header and the tables.
    const uint32_t off = 14 + uint32_t(info.size() + table.size());
    Le32(file, off + uint32_t(pixels.size()));
    Le32(file, 0);
    Le32(file, off);
    return file + info + table + pixels;
}

QByteArray Row(std::initializer_list<int> bytes)
{
    QByteArray r;
    for (int b : bytes)
        r.append(char(b));
    // Pads the row to a multiple of four bytes, the stride that BMP rows keep.
    while (r.size() % 4)
        r.append(char(0));
    return r;
}

// The bitmap is discarded, so this is used where only a throw matters.
void Load(const QByteArray& bytes)
{
    TBitmap b;
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    b.LoadFromStream(buf);
}

void LoadInto(TBitmap& b, const QByteArray& bytes)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    b.LoadFromStream(buf);
}

// Drops alpha, so comparisons look at colour only.
QRgb Px(const TBitmap& b, int x, int y) { return b.Image().pixel(x, y) & 0xFFFFFFu; }

const QVector<QRgb> Pal4 = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};

QImage Pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    // Each channel is a different function of x and y, so neighbouring pixels differ and round
    // trips can be compared exactly.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF, (x * y * 3) & 0xFF));
    return img;
}

} // namespace

TEST(BmpReader, PaletteDepthsAreReadBottomUp)
{
    // 3 x 2, one bit: bottom row 1 0 1, top row 0 1 1.
    TBitmap b1;
    // 0xA0 holds bits 1 0 1 and 0x60 holds 0 1 1, high bit first; the first stored row is the
    // bottom one, y = 1.
    LoadInto(b1, MakeBmp(1, 3, 2, Row({0xA0}) + Row({0x60}), {qRgb(10, 20, 30), qRgb(200, 100, 50)}));
    EXPECT_EQ(b1.PixelFormat(), pf1bit);
    EXPECT_EQ(Px(b1, 0, 1), qRgb(200, 100, 50) & 0xFFFFFFu);
    EXPECT_EQ(Px(b1, 1, 1), qRgb(10, 20, 30) & 0xFFFFFFu);
    EXPECT_EQ(Px(b1, 0, 0), qRgb(10, 20, 30) & 0xFFFFFFu);
    EXPECT_EQ(Px(b1, 2, 0), qRgb(200, 100, 50) & 0xFFFFFFu);

    // 3 x 1, four bits: indices 1 2 3.
    TBitmap b4;
    // 0x12 0x30 hold indices 1, 2 and 3 in their nibbles, high nibble first.
    LoadInto(b4, MakeBmp(4, 3, 1, Row({0x12, 0x30}), Pal4));
    EXPECT_EQ(b4.PixelFormat(), pf4bit);
    EXPECT_EQ(Px(b4, 0, 0), 0xFF0000u);
    EXPECT_EQ(Px(b4, 1, 0), 0x00FF00u);
    EXPECT_EQ(Px(b4, 2, 0), 0x0000FFu);

    // Eight bits with a short colour table; an index past it reads as black.
    TBitmap b8;
    LoadInto(b8, MakeBmp(8, 3, 1, Row({3, 0, 9}), Pal4));
    EXPECT_EQ(b8.PixelFormat(), pf8bit);
    EXPECT_EQ(Px(b8, 0, 0), 0x0000FFu);
    EXPECT_EQ(Px(b8, 1, 0), 0x000000u);
    EXPECT_EQ(Px(b8, 2, 0), 0x000000u);
    EXPECT_EQ(b8.Palette().size(), 4);
}

TEST(BmpReader, CoreHeaderWithThreeByteColourTable)
{
    TBitmap b;
    LoadInto(b, MakeBmp(8, 2, 1, Row({1, 0}), {qRgb(1, 2, 3), qRgb(250, 128, 7)}, 0, {}, 12));
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(Px(b, 0, 0), qRgb(250, 128, 7) & 0xFFFFFFu);
    EXPECT_EQ(Px(b, 1, 0), qRgb(1, 2, 3) & 0xFFFFFFu);
}

TEST(BmpReader, TrueColourDepthsAndBitFields)
{
    // 16 bits, 5-5-5: pure red and pure blue.
    TBitmap b15;
    // 0x7C00 sets the five red bits of 5-5-5 and 0x001F the five blue ones, each stored low byte
    // first.
    LoadInto(b15, MakeBmp(16, 2, 1, Row({0x00, 0x7C, 0x1F, 0x00})));
    EXPECT_EQ(b15.PixelFormat(), pf15bit);
    EXPECT_EQ(Px(b15, 0, 0), 0xFF0000u);
    EXPECT_EQ(Px(b15, 1, 0), 0x0000FFu);

    // 16 bits, 5-6-5 bit fields: pure green.
    TBitmap b16;
    // 0x07E0 fills the 6-bit green field of the 5-6-5 masks.
    LoadInto(b16, MakeBmp(16, 1, 1, Row({0xE0, 0x07}), {}, 3, {0xF800, 0x07E0, 0x001F}));
    EXPECT_EQ(b16.PixelFormat(), pf16bit);
    EXPECT_EQ(Px(b16, 0, 0), 0x00FF00u);

    // 24 bits, blue-green-red order, rows padded.
    TBitmap b24;
    // Stored bytes 1 2 3 are blue 1, green 2 and red 3, and the first row is the bottom one, y =
    // 1.
    LoadInto(b24, MakeBmp(24, 1, 2, Row({1, 2, 3}) + Row({4, 5, 6})));
    EXPECT_EQ(b24.PixelFormat(), pf24bit);
    EXPECT_EQ(Px(b24, 0, 1), qRgb(3, 2, 1) & 0xFFFFFFu);
    EXPECT_EQ(Px(b24, 0, 0), qRgb(6, 5, 4) & 0xFFFFFFu);

    // 32 bits in a V5 header whose masks put red in the lowest byte.
    TBitmap b32;
    LoadInto(b32, MakeBmp(32, 1, 1, Row({0x11, 0x22, 0x33, 0x44}), {}, 3,
                          {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, 124));
    EXPECT_EQ(b32.PixelFormat(), pf32bit);
    // The word 0x44332211 under these masks gives red 0x11, green 0x22 and blue 0x33; the top byte
    // is alpha, which Px drops.
    EXPECT_EQ(Px(b32, 0, 0), qRgb(0x11, 0x22, 0x33) & 0xFFFFFFu);

    // A V4 header, plain 32 bits.
    TBitmap v4;
    LoadInto(v4, MakeBmp(32, 1, 1, Row({0x11, 0x22, 0x33, 0x00}), {}, 0, {}, 108));
    // Without bit fields, 32-bit pixels are blue, green, red and an unused byte.
    EXPECT_EQ(Px(v4, 0, 0), qRgb(0x33, 0x22, 0x11) & 0xFFFFFFu);
}

TEST(BmpReader, TopDownRowsComeFirst)
{
    TBitmap b;
    // A negative height marks top-down order, so the first row, blue 0, green 0, red 255, is y =
    // 0.
    LoadInto(b, MakeBmp(24, 1, -2, Row({0, 0, 255}) + Row({255, 0, 0})));
    ASSERT_EQ(b.Height(), 2);
    EXPECT_EQ(Px(b, 0, 0), 0xFF0000u);
    EXPECT_EQ(Px(b, 0, 1), 0x0000FFu);
}

TEST(BmpReader, Rle8RunsAbsoluteDeltaAndEnd)
{
    // 6 x 3, bottom row first:
    //   row 0: run of 4 x index 1, then end of line
    //   row 1: absolute 1 2 3 (padded), delta (+1, +0), run 1 x index 2, end of line
    //   row 2: end of bitmap straight away (stays index 0)
    QByteArray rle;
    // The pairs are: (4,1) a run; (0,0) end of line; (0,3) three absolute indices 1 2 3 plus a pad
    // byte for even length; (0,2) a delta of 1,0; (1,2) one green; (0,0) end of line; (0,1) end of
    // bitmap.
    for (int b : {4, 1, 0, 0, 0, 3, 1, 2, 3, 0, 0, 2, 1, 0, 1, 2, 0, 0, 0, 1})
        rle.append(char(b));
    TBitmap b;
    LoadInto(b, MakeBmp(8, 6, 3, rle, Pal4, 1));
    const QRgb black = 0, red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;
    const QRgb expected[3][6] = {{black, black, black, black, black, black},
                                 {red, green, blue, black, green, black},
                                 {red, red, red, red, black, black}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(Px(b, x, y), expected[y][x]) << x << "," << y;
}

TEST(BmpReader, Rle4AlternatesNibbles)
{
    // 6 x 1: a run of 3 alternating 1,2 then absolute 3,1,2 (padded) then end of bitmap.
    QByteArray rle;
    // (3,0x12) paints three pixels alternating 1 and 2. (0,3) with 0x31 0x20 gives 3, 1 and 2 in
    // two bytes, already an even count. (0,1) ends the bitmap.
    for (int b : {3, 0x12, 0, 3, 0x31, 0x20, 0, 1})
        rle.append(char(b));
    TBitmap b;
    LoadInto(b, MakeBmp(4, 6, 1, rle, Pal4, 2));
    const QRgb expected[6] = {0xFF0000u, 0x00FF00u, 0xFF0000u, 0x0000FFu, 0xFF0000u, 0x00FF00u};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(Px(b, x, 0), expected[x]) << x;
}

TEST(BmpReader, RleRunsPastTheEdgeAreClipped)
{
    // A run longer than the row and a delta far outside must not write outside the picture.
    QByteArray rle;
    // A 255-pixel red run on a 4-wide row, a delta of 200,200, a 10-pixel green run there, then
    // end of bitmap.
    for (int b : {255, 1, 0, 2, 200, 200, 10, 2, 0, 1})
        rle.append(char(b));
    TBitmap b;
    LoadInto(b, MakeBmp(8, 4, 2, rle, Pal4, 1));
    // The run fills the bottom row up to its edge; the green run lands outside, and the top row
    // stays at index 0.
    EXPECT_EQ(Px(b, 3, 1), 0xFF0000u);
    EXPECT_EQ(Px(b, 0, 0), 0u);
}

TEST(BmpReader, HostileAndTruncatedFilesAreRejected)
{
    // 4 x 4 at 24 bits is 12 bytes a row, already a multiple of four, for 48 bytes.
    const QByteArray good = MakeBmp(24, 4, 4, QByteArray(48, char(0x40)));
    // Every cut-off prefix either fails cleanly or (cut inside the last row's padding) still loads.
    for (int n = 0; n < good.size(); ++n) {
        TBitmap b;
        try {
            LoadInto(b, good.left(n));
            // Only a prefix missing at most the last three bytes may load.
            EXPECT_GE(n, good.size() - 3);
        } catch (const EInvalidGraphic&) {
        }
    }
    // A huge size with a handful of pixel bytes.
    EXPECT_THROW(Load(MakeBmp(24, 100000, 100000, QByteArray(64, 0))), EInvalidGraphic);
    // An RLE bitmap claiming more pixels than we allow.
    EXPECT_THROW(Load(MakeBmp(8, 60000, 60000, QByteArray(4, 0), Pal4, 1)), EInvalidGraphic);
    // Depth, compression and header size that do not exist.
    EXPECT_THROW(Load(MakeBmp(7, 1, 1, Row({0}))), EInvalidGraphic);
    // Compression 9 is unknown.
    EXPECT_THROW(Load(MakeBmp(24, 1, 1, Row({0, 0, 0}), {}, 9)), EInvalidGraphic);
    // A 41-byte header matches no layout.
    EXPECT_THROW(Load(MakeBmp(24, 1, 1, Row({0, 0, 0}), {}, 0, {}, 41)), EInvalidGraphic);
    // A zero width is rejected even with nothing to read.
    EXPECT_THROW(Load(MakeBmp(24, 0, 1, QByteArray())), EInvalidGraphic);
    EXPECT_THROW(Load(MakeBmp(8, 1, -1, Row({0}), Pal4, 1)), EInvalidGraphic); // top-down RLE
    EXPECT_THROW(Load(QByteArray("GIF89a")), EInvalidGraphic);
    EXPECT_THROW(Load(QByteArray()), EInvalidGraphic);
    // A colour table that claims to be huge is limited to what the depth allows.
    QByteArray big = MakeBmp(8, 1, 1, Row({1}), Pal4);
    // Bytes 32 to 35 of the info header, after the 14-byte file header, are the colours-used
    // field; 0x7FFFFFFF claims over two thousand million entries.
    big[14 + 32] = char(0xFF);
    big[14 + 33] = char(0xFF);
    big[14 + 34] = char(0xFF);
    big[14 + 35] = char(0x7F);
    TBitmap b;
    // At 8 bits the table is limited to 256 entries, so the file still loads.
    EXPECT_NO_THROW(LoadInto(b, big));
}

TEST(BmpReader, FailedLoadKeepsThePicture)
{
    TBitmap b;
    b.SetSize(3, 2);
    // Six bytes cannot hold the headers, and the old 3 x 2 picture must survive the failed load.
    EXPECT_THROW(LoadInto(b, QByteArray("BMxxxx")), EInvalidGraphic);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
}

TEST(BmpWriter, EveryDepthRoundTrips)
{
    const QImage source = Pattern(13, 7);
    for (TPixelFormat pf : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
        TBitmap a;
        // Every reduction starts from the same 24-bit pixels.
        a.SetImage(source, pf24bit);
        a.SetPixelFormat(pf);
        const QByteArray file = a.SaveToBytes();
        TBitmap b;
        LoadInto(b, file);
        EXPECT_EQ(b.PixelFormat(), pf) << pf;
        ASSERT_EQ(b.Width(), 13);
        ASSERT_EQ(b.Height(), 7);
        // Reduced formats hold exactly what the bitmap held after the reduction.
        EXPECT_EQ(b.Image(), a.Image()) << "format " << pf;
        // An independent reader sees the same pixels (give or take its widening of 5- and 6-bit channels).
        QImage qt;
        // Qt's own BMP reader checks the written bytes on its own.
        ASSERT_TRUE(qt.loadFromData(file, "BMP")) << pf;
        qt = qt.convertToFormat(QImage::Format_RGB32);
        int worst = 0;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x) {
                const QRgb p = qt.pixel(x, y), q = a.Image().pixel(x, y);
                worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                  std::abs(qBlue(p) - qBlue(q))});
            }
        // A 5-bit channel loses its 3 low bits, so readers that widen it differently may differ by
        // up to 7.
        EXPECT_LE(worst, (pf == pf15bit || pf == pf16bit) ? 7 : 0) << "format " << pf;
    }
}

TEST(BmpWriter, DeviceFormatIsWrittenAs24Bits)
{
    TBitmap a;
    a.SetSize(5, 3);
    const QByteArray file = a.SaveToBytes();
    // Byte 28 is the bit count: the 14-byte file header plus size, width, height and planes.
    EXPECT_EQ(uint8_t(file[28]), 24);
    // Each 5-pixel row is 15 bytes padded to 16, for 3 rows.
    EXPECT_EQ(file.size(), 14 + 40 + 3 * 16);
    TBitmap b;
    LoadInto(b, file);
    EXPECT_EQ(b.PixelFormat(), pf24bit);
    // A bitmap given a size is white.
    EXPECT_EQ(Px(b, 4, 2), 0xFFFFFFu);
}

TEST(BmpWriter, QtWrittenFilesAreRead)
{
    const QImage source = Pattern(9, 5);
    for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_Indexed8, QImage::Format_Mono}) {
        QImage img = source.convertToFormat(f);
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(img.save(&buf, "BMP"));
        TBitmap b;
        LoadInto(b, bytes);
        // Each Qt format, once loaded, equals Qt's own pixels converted to RGB32.
        EXPECT_EQ(b.Image(), img.convertToFormat(QImage::Format_RGB32)) << f;
    }
}

TEST(Bitmap, SetSizeKeepsPixelsAndWhitensNewArea)
{
    TBitmap b;
    b.SetSize(4, 4);
    // A freshly sized bitmap is white.
    EXPECT_EQ(Px(b, 3, 3), 0xFFFFFFu);
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect(Rect(0, 0, 4, 4));
    b.SetSize(6, 2);
    // Shrinking the height keeps the red pixels, and widening adds white columns.
    EXPECT_EQ(Px(b, 3, 1), 0xFF0000u);
    EXPECT_EQ(Px(b, 5, 1), 0xFFFFFFu);
    // The canvas follows the new pixels.
    b.Canvas()->Brush()->SetColor(clBlue);
    // Drawing after SetSize reaches the new column, so the canvas was bound to the resized pixels.
    b.Canvas()->FillRect(Rect(5, 0, 6, 1));
    EXPECT_EQ(Px(b, 5, 0), 0x0000FFu);
    // A zero width makes the bitmap empty, even with a height of 5.
    b.SetSize(0, 5);
    EXPECT_TRUE(b.Empty());
    // 70000 by 70000 pixels is past the allowed size.
    EXPECT_THROW(b.SetSize(70000, 70000), EInvalidGraphic);
}

TEST(Bitmap, TransparentDrawLeavesKeyColourOutAndStretchesNearest)
{
    TBitmap b;
    b.SetSize(2, 2);
    TCanvas* c = b.Canvas();
    c->SetPixel(0, 0, clRed);
    c->SetPixel(1, 0, clGreen);
    c->SetPixel(0, 1, clYellow); // bottom-left: the automatic key colour
    c->SetPixel(1, 1, clBlue);
    EXPECT_EQ(b.TransparentColor(), clYellow);

    QImage target(4, 4, QImage::Format_RGB32);
    target.fill(Qt::white);
    TCanvas out;
    out.BindImage(&target);
    b.SetTransparent(true);
    // Stretching 2 x 2 to 4 x 4 makes each source pixel a 2 x 2 block, and the yellow block at x
    // 0..1, y 2..3 is skipped.
    out.StretchDraw(Rect(0, 0, 4, 4), &b);
    out.Unbind();
    EXPECT_EQ(target.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(target.pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
    // clGreen comes out as 0x008000, not full green.
    EXPECT_EQ(target.pixel(3, 0) & 0xFFFFFF, 0x008000u);
    EXPECT_EQ(target.pixel(0, 3) & 0xFFFFFF, 0xFFFFFFu); // key colour: untouched
    EXPECT_EQ(target.pixel(1, 2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(target.pixel(3, 3) & 0xFFFFFF, 0x0000FFu);

    // A fixed colour instead.
    b.SetTransparentColor(clBlue);
    // Setting a colour switches the mode to fixed.
    EXPECT_EQ(b.TransparentMode(), tmFixed);
    target.fill(Qt::black);
    out.BindImage(&target);
    out.Draw(0, 0, &b);
    out.Unbind();
    // Yellow is no longer the key and is drawn, while the blue pixel leaves the black target as it
    // was at (1,1).
    EXPECT_EQ(target.pixel(0, 1) & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(target.pixel(1, 1) & 0xFFFFFF, 0x000000u);
    b.SetTransparentMode(tmAuto);
    // Back in automatic mode, the key again follows the bottom-left pixel.
    EXPECT_EQ(b.TransparentColor(), clYellow);

    // Opaque: every pixel is copied.
    b.SetTransparent(false);
    out.BindImage(&target);
    out.Draw(0, 0, &b);
    out.Unbind();
    EXPECT_EQ(target.pixel(0, 1) & 0xFFFFFF, 0xFFFF00u);
}

TEST(Bitmap, ScaledPixelsAreKeptOnlyWhileThePictureAndTheSizeStay)
{
    // The pixels a fresh draw gives: the bitmap's own, its key colour made
    // transparent, stretched nearest neighbour over white.
    auto expected = [](TBitmap& b, const TRect& r) {
        // Key-coloured pixels get alpha 0, so DrawPictureImage leaves them out.
        QImage source = b.Image().convertToFormat(QImage::Format_ARGB32);
        if (b.Transparent())
            for (int y = 0; y < source.height(); ++y)
                for (int x = 0; x < source.width(); ++x)
                    if ((source.pixel(x, y) & 0xFFFFFF) == (ToQColor(b.TransparentColor()).rgb() & 0xFFFFFF))
                        source.setPixel(x, y, 0);
        QImage target(40, 40, QImage::Format_RGB32);
        target.fill(Qt::white);
        TCanvas c;
        c.BindImage(&target);
        DrawPictureImage(&c, r, source, b.Transparent());
        c.Unbind();
        return target;
    };
    auto drawn = [](TBitmap& b, const TRect& r) {
        QImage target(40, 40, QImage::Format_RGB32);
        target.fill(Qt::white);
        TCanvas c;
        c.BindImage(&target);
        c.StretchDraw(r, &b);
        c.Unbind();
        return target;
    };
    struct Row {
        const char* Change;
        std::function<void(TBitmap&, TRect&)> Apply;
    };
    // Each change touches one input of the scaled picture: the target rectangle, the pixels, the
    // key colour or the transparency flag. The fixed colour 0x000525 is pattern pixel (1,0), red
    // 37 = 0x25, green 5, blue 0, written with red in the low byte.
    const std::vector<Row> rows = {
        {"the target grows", [](TBitmap&, TRect& r) { r = Rect(2, 3, 35, 23); }},
        {"the target is mirrored", [](TBitmap&, TRect& r) { r = Rect(35, 3, 2, 23); }},
        {"pixels are drawn on its canvas", [](TBitmap& b, TRect&) { b.Canvas()->SetPixel(1, 0, clLime); }},
        {"its pixels are replaced", [](TBitmap& b, TRect&) { b.SetImage(Pattern(5, 3)); }},
        // The colour of pixel (1, 0) of the pattern.
        {"another key colour is fixed", [](TBitmap& b, TRect&) { b.SetTransparentColor(0x000525); }},
        {"it turns opaque", [](TBitmap& b, TRect&) { b.SetTransparent(false); }},
    };
    TBitmap b;
    b.SetImage(Pattern(3, 2));
    b.SetTransparent(true);
    TRect r = Rect(1, 1, 13, 9);
    // Before any change, the first draw must match a fresh computation.
    ASSERT_EQ(drawn(b, r), expected(b, r));
    for (const Row& row : rows) {
        const QImage before = drawn(b, r);
        row.Apply(b, r);
        const QImage after = drawn(b, r);
        // A change the kept pixels did not follow would leave the picture as it was before.
        EXPECT_NE(after, before) << row.Change;
        EXPECT_EQ(after, expected(b, r)) << row.Change;
        // Drawing again without a change must give the same result.
        EXPECT_EQ(drawn(b, r), after) << row.Change << ", drawn again";
    }
}

TEST(Bitmap, AssignCopiesDeeplyAndDrawsOtherKinds)
{
    TBitmap a;
    a.SetSize(3, 3);
    a.SetPixelFormat(pf24bit);
    a.SetTransparent(true);
    TBitmap b;
    // Drawing on a after the Assign must not reach b.
    b.Assign(&a);
    a.Canvas()->SetPixel(1, 1, clRed);
    EXPECT_EQ(Px(b, 1, 1), 0xFFFFFFu);
    EXPECT_EQ(b.PixelFormat(), pf24bit);
    EXPECT_TRUE(b.Transparent());

    // A GIF is drawn onto the bitmap at its own size.
    TGIFImage gif;
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgb(0, 0, 255));
    img.setPixel(1, 0, qRgb(0, 255, 0));
    TBitmap src;
    src.SetImage(img);
    gif.Assign(&src);
    TBitmap c;
    // Assigning a GIF paints it onto a bitmap of the GIF's size, in the device format.
    c.Assign(&gif);
    ASSERT_EQ(c.Width(), 2);
    EXPECT_EQ(Px(c, 0, 0), 0x0000FFu);
    EXPECT_EQ(Px(c, 1, 0), 0x00FF00u);
    EXPECT_EQ(c.PixelFormat(), pfDevice);

    // Assigning null empties the bitmap.
    c.Assign(nullptr);
    EXPECT_TRUE(c.Empty());
}

TEST(Bitmap, FramedDataHoldsSizeThenFile)
{
    TBitmap a;
    a.SetImage(Pattern(3, 2), pf24bit);
    QByteArray data;
    {
        QBuffer buf(&data);
        buf.open(QIODevice::WriteOnly);
        // WriteData writes the file size as four bytes, then the file.
        a.WriteData(buf);
    }
    const QByteArray file = a.SaveToBytes();
    ASSERT_EQ(data.size(), 4 + file.size());
    EXPECT_EQ(data.mid(4), file);
    // The low two bytes of the prefix, little-endian, already give the size of this small file.
    EXPECT_EQ(uint8_t(data[0]) | (uint8_t(data[1]) << 8), file.size());

    QBuffer in;
    in.setData(data + QByteArray("next"));
    in.open(QIODevice::ReadOnly);
    TBitmap b;
    // ReadData takes exactly the prefix and the file, leaving the following bytes in the stream.
    b.ReadData(in);
    EXPECT_EQ(b.Image(), a.Image());
    EXPECT_EQ(in.read(4), QByteArray("next"));
    // From a file as from bytes in memory.
    QTemporaryFile fileIn;
    ASSERT_TRUE(fileIn.open());
    fileIn.write(data + QByteArray("next"));
    fileIn.seek(0);
    TBitmap c;
    c.ReadData(fileIn);
    EXPECT_EQ(c.Image(), a.Image());
    EXPECT_EQ(fileIn.read(4), QByteArray("next"));

    // Size 0: an empty bitmap.
    TBitmap empty;
    QByteArray e;
    {
        QBuffer buf(&e);
        buf.open(QIODevice::WriteOnly);
        empty.WriteData(buf);
    }
    // An empty bitmap writes only a zero size.
    EXPECT_EQ(e, QByteArray(4, 0));
    QBuffer in2;
    in2.setData(e);
    in2.open(QIODevice::ReadOnly);
    b.ReadData(in2);
    EXPECT_TRUE(b.Empty());

    // A size larger than the data fails without allocating it.
    QBuffer in3;
    // The prefix claims 0x7FFFFFFF bytes, but only "BM" follows.
    in3.setData(QByteArray("\xff\xff\xff\x7f" "BM", 6));
    in3.open(QIODevice::ReadOnly);
    // The short data fails as a read error.
    EXPECT_THROW(b.ReadData(in3), EReadError);
}
