/*
 * Keeps a bitmap's pixels as a 32-bit RGB QImage beside a pixel format and palette that decide how
 * it is saved as BMP. A canvas is made on first request and bound to the image, and every change
 * of image goes through ReplaceImage so the canvas lets go of the old pixels and binds to the new.
 * Drawing masks the transparent colour and either draws the image directly or through FScaled,
 * which keeps a scaled copy keyed by the image. Loading and saving go through BMP bytes, framed in
 * streams by a 32-bit length.
 */
#include "classlib/pictures/bitmap.h"

#include "classlib/pictures/jpeg_image.h"
#include "classlib/pictures/picture.h"
#include "classlib/pictures/stream_io.h"
#include "classlib/sysutils.h"

#include <QPainter>

using namespace PictureIO;

TBitmap::TBitmap() = default;

TBitmap::~TBitmap()
{
    // The canvas is unbound while the image it points at still exists.
    if (FCanvas)
        FCanvas->Unbind();
}

void TBitmap::ReplaceImage(QImage image)
{
    // The canvas's painter must let go of the old pixels first.
    if (FCanvas)
        FCanvas->Unbind();
    FImage = std::move(image);
    if (FCanvas)
        FCanvas->BindImage(&FImage);
}

// The canvas is made lazily and stays bound to FImage for the bitmap's life.
TCanvas* TBitmap::Canvas()
{
    if (!FCanvas) {
        FCanvas = std::make_unique<TCanvas>();
        FCanvas->BindImage(&FImage);
    }
    return FCanvas.get();
}

void TBitmap::SetSize(int width, int height)
{
    // Negative sizes clamp to 0, and either side 0 empties the bitmap.
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height())
        return;
    if (width == 0 || height == 0) {
        ReplaceImage(QImage());
        Changed();
        return;
    }
    if (!PictureSizeAllowed(width, height))
        throw EInvalidGraphic(QStringLiteral("Bitmapa je příliš velká (%1 × %2 bodů)").arg(width).arg(height));
    // New area is white; the old pixels are copied to the top-left with Source mode so they
    // replace rather than blend, and shrinking crops. Example: 10×10 to 20×5 keeps the top five
    // rows, with the right half white.
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        throw EInvalidGraphic(QStringLiteral("Pro bitmapu %1 × %2 bodů není dost paměti").arg(width).arg(height));
    image.fill(Qt::white);
    // Unbinding ends any painter the canvas has on FImage, so its drawing is in the pixels copied
    // below.
    if (FCanvas)
        FCanvas->Unbind();
    if (!FImage.isNull()) {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, FImage);
    }
    ReplaceImage(std::move(image));
    Changed();
}

void TBitmap::SetImage(const QImage& image, TPixelFormat format)
{
    if (!image.isNull() && !PictureSizeAllowed(image.width(), image.height()))
        throw EInvalidGraphic(QStringLiteral("Bitmapa je příliš velká (%1 × %2 bodů)").arg(image.width()).arg(image.height()));
    // Converted to RGB32 and copied so no pixels are shared with the caller's image; the palette
    // resets to the format's default.
    ReplaceImage(image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32).copy());
    FPixelFormat = format;
    FPalette = DefaultPalette(format);
    Changed();
}

void TBitmap::Assign(const TPersistent* source)
{
    if (!source) {
        ReplaceImage(QImage());
        FPixelFormat = pfDevice;
        FPalette.clear();
        Changed();
        return;
    }
    // Assigning a bitmap to itself does nothing.
    if (const auto* b = dynamic_cast<const TBitmap*>(source)) {
        if (b == this)
            return;
        ReplaceImage(b->FImage.copy());
        FPixelFormat = b->FPixelFormat;
        FPalette = b->FPalette;
        FTransparentColor = b->FTransparentColor;
        FTransparentMode = b->FTransparentMode;
        SetTransparent(b->Transparent());
        Changed();
        return;
    }
    if (const auto* pic = dynamic_cast<const TPicture*>(source)) {
        Assign(pic->Graphic());
        return;
    }
    if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(source)) {
        // The decoded pixels themselves: 24 bits, or 8 bits of grey.
        if (jpeg->Grayscale()) {
            // The 256 entries run from black to white, entry i being (i, i, i).
            QVector<QRgb> grey;
            for (int i = 0; i < 256; ++i)
                grey.append(qRgb(i, i, i));
            ReplaceImage(jpeg->Image().convertToFormat(QImage::Format_RGB32).copy());
            FPixelFormat = pf8bit;
            FPalette = grey;
        } else {
            ReplaceImage(jpeg->Image().convertToFormat(QImage::Format_RGB32).copy());
            FPixelFormat = pf24bit;
            FPalette.clear();
        }
        Changed();
        return;
    }
    if (const auto* g = dynamic_cast<const TGraphic*>(source)) {
        // Any other picture is drawn onto white at its own size.
        TBitmap tmp;
        // SetSize fills tmp white, so the graphic is drawn onto white.
        tmp.SetSize(g->Width(), g->Height());
        if (!tmp.Empty())
            const_cast<TGraphic*>(g)->Draw(tmp.Canvas(), TRect(0, 0, tmp.Width(), tmp.Height()));
        // Ends tmp's canvas painter before its pixels are taken.
        tmp.Canvas()->Unbind();
        ReplaceImage(tmp.FImage);
        FPixelFormat = pfDevice;
        FPalette.clear();
        SetTransparent(g->Transparent());
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

namespace {
// The pixels of the key colour made transparent.
QImage MaskedImage(const QImage& image, QRgb key)
{
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x) {
            // Only RGB is compared; a matching pixel becomes key itself, whose top byte is clear,
            // so its alpha is 0.
            if ((line[x] & 0x00FFFFFFu) == key)
                line[x] = key; // alpha 0
        }
    }
    return masked;
}
} // namespace

void TBitmap::Draw(TCanvas* canvas, const TRect& rect)
{
    if (Empty() || !canvas)
        return;
    const bool transparent = Transparent();
    // The key's alpha byte is cleared so it compares with masked pixels in MaskedImage.
    const QRgb key = transparent ? ToQColor(TransparentColor()).rgb() & 0x00FFFFFFu : 0;
    // Drawing onto our own canvas reads from a copy; while our own canvas is
    // in a batch of drawing the pixels may change under the same key.
    const bool ownCanvas = canvas->Image() == &FImage || (FCanvas && FCanvas->Drawing());
    // Own-canvas drawing and opaque drawing at the bitmap's own size go straight to the canvas;
    // everything else uses the FScaled cache.
    if (ownCanvas || (!transparent && rect.Width() == Width() && rect.Height() == Height())) {
        const QImage src = canvas->Image() == &FImage ? FImage.copy() : FImage;
        DrawPictureImage(canvas, rect, transparent ? MaskedImage(src, key) : src, transparent);
        return;
    }
    // The opaque case passes 0 and the transparent one key | 0x01000000, so transparent black (key
    // 0) gives 0x01000000 and differs from opaque; the lambda gives the source, masked or plain.
    FScaled.Draw(canvas, rect, transparent, FImage.cacheKey(), transparent ? key | 0x01000000u : 0u,
                 [&] { return transparent ? MaskedImage(FImage, key) : FImage; });
}

void TBitmap::LoadBytes(const QByteArray& bytes)
{
    // Image, pixel format and palette all come from the decoded BMP.
    TDib dib = ReadBmpFile(bytes);
    ReplaceImage(dib.Image);
    FPixelFormat = dib.PixelFormat;
    FPalette = dib.Palette;
    Changed();
}

void TBitmap::LoadFromStream(QIODevice& stream) { LoadBytes(ReadRest(stream)); }

QByteArray TBitmap::SaveToBytes() const
{
    // An empty bitmap saves no bytes, which ReadData reads back as a cleared bitmap.
    if (Empty())
        return {};
    return WriteBmpFile(FImage, FPixelFormat, FPalette);
}

void TBitmap::SaveToStream(QIODevice& stream) { WriteBytes(stream, SaveToBytes()); }

void TBitmap::ReadData(QIODevice& stream)
{
    const int32_t size = int32_t(ReadU32(stream));
    // A length whose high bit is set reads as negative and is refused.
    if (size < 0)
        throw EInvalidGraphic(QStringLiteral("Bitmapa je poškozená"));
    if (size == 0) {
        Assign(nullptr);
        return;
    }
    // Decoded where the bytes lie: a copy of a large picture would stand
    // beside the project's own bytes while it opens.
    LoadBytes(ReadExactTransient(stream, size));
}

void TBitmap::WriteData(QIODevice& stream)
{
    const QByteArray bytes = SaveToBytes();
    WriteU32(stream, uint32_t(bytes.size()));
    WriteBytes(stream, bytes);
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    if (format == FPixelFormat)
        return;
    const int bits = BitsPerPixel(format);
    // A palette already of the right size for 8 bits or fewer is kept, e.g. 256 entries for 8
    // bits; otherwise it takes the default, and wider formats have none.
    if (bits <= 8 && format != pfDevice && format != pfCustom) {
        if (FPalette.size() != (1 << bits))
            FPalette = DefaultPalette(format);
    } else {
        FPalette.clear();
    }
    // Pixels are reduced only for formats other than device, custom, 24 and 32 bits.
    if (!Empty() && format != pfDevice && format != pfCustom && format != pf24bit && format != pf32bit)
        ReplaceImage(ReduceToFormat(FImage, format, FPalette));
    FPixelFormat = format;
    Changed();
}

TColor TBitmap::TransparentColor() const
{
    // A fixed colour wins; otherwise 1-bit bitmaps use white, an empty one has clDefault, and any
    // other uses its bottom-left pixel.
    if (FTransparentMode == tmFixed && FTransparentColor != clDefault)
        return ColorToRGB(FTransparentColor);
    if (FPixelFormat == pf1bit)
        return clWhite;
    if (Empty())
        return clDefault;
    return FromQColor(QColor(FImage.pixel(0, FImage.height() - 1)));
}

void TBitmap::SetTransparentColor(TColor color)
{
    FTransparentColor = color;
    // Setting clDefault switches to automatic mode.
    FTransparentMode = color == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode mode)
{
    if (mode == tmAuto)
        SetTransparentColor(clDefault);
    else
        SetTransparentColor(TransparentColor());
}
