/*
 * Provides change tracking and stretched drawing shared by the picture kinds. TGraphic routes file
 * loading and saving through the stream methods each kind overrides, and reports changes through
 * OnChange. DrawPictureImage stretches an image into a rectangle that may be mirrored.
 * TScaledPicture keeps that stretched result, one per opaque and transparent mode, so repeated
 * draws at the same size reuse it.
 */
#include "classlib/pictures/graphic.h"

#include "classlib/graphics/canvas.h"
#include "classlib/sysutils.h"

#include <QBuffer>
#include <algorithm>

void TGraphic::SetTransparent(bool value)
{
    // Only a real change of the flag counts as a modification.
    if (value == FTransparent)
        return;
    FTransparent = value;
    Changed();
}

void TGraphic::SetModified(bool value)
{
    // Clearing the flag notifies no one. Setting it calls OnChange every time, even when it was
    // already set.
    FModified = value;
    if (value && OnChange)
        OnChange(this);
}

void TGraphic::Changed() { SetModified(true); }

void TGraphic::LoadFromFile(const QString& fileName)
{
    // The whole file is read into memory, up to MaxPictureFileBytes, and parsed from a buffer.
    QByteArray bytes = ReadWholeFile(fileName, MaxPictureFileBytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    LoadFromStream(buffer);
}

void TGraphic::SaveToFile(const QString& fileName)
{
    SaveFileSafely(fileName, [this](QIODevice& f) { SaveToStream(f); });
}

void TGraphic::ReadData(QIODevice& stream) { LoadFromStream(stream); }

void TGraphic::WriteData(QIODevice& stream) { SaveToStream(stream); }

bool PictureSizeAllowed(qint64 width, qint64 height)
{
    // Each side may be at most 65535 and the area at most MaxPicturePixels (67,108,864). For
    // example, 8192 × 8192 passes, while 10000 × 7000 = 70,000,000 fails.
    return width > 0 && height > 0 && width <= 65535 && height <= 65535 && width * height <= MaxPicturePixels;
}

QImage OpaqueImage(const QImage& image)
{
    // Colours are kept as they are, whatever the alpha said.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] |= 0xFF000000u;
    }
    // The alpha byte was set to 0xFF first, which is the form Format_RGB32 stores, so
    // reinterpreting the format needs no conversion.
    out.reinterpretAsFormat(QImage::Format_RGB32);
    return out;
}

void DrawPictureImage(TCanvas* canvas, const TRect& rect, const QImage& image, bool withAlpha)
{
    if (!canvas || image.isNull() || rect.Width() == 0 || rect.Height() == 0)
        return;
    // A rectangle given right-to-left or bottom-to-top mirrors the picture.
    const bool flipX = rect.Width() < 0, flipY = rect.Height() < 0;
    const TRect target(std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
                       std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom));
    const QImage src = (flipX || flipY) ? image.mirrored(flipX, flipY) : image;
    const TRect source(0, 0, src.width(), src.height());
    if (!withAlpha) {
        // In the copy path, an image with alpha is made opaque first so that only its colours are
        // copied.
        canvas->DrawImage(target, src.hasAlphaChannel() ? OpaqueImage(src) : src, source);
        return;
    }
    canvas->PaintWith([&](QPainter& p) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(target.ToQRect(), src);
    });
}

namespace {
// A kept picture larger than this is scaled on each draw instead (an object
// stretched far beyond the screen would hold a great deal of memory).
constexpr qint64 MaxKeptPixels = 4LL * 1024 * 1024;
} // namespace

void TScaledPicture::Draw(TCanvas* canvas, const TRect& rect, bool withAlpha, qint64 key, quint32 extraKey,
                          const std::function<QImage()>& source)
{
    if (!canvas || rect.Width() == 0 || rect.Height() == 0)
        return;
    // Index 0 keeps the opaque result and index 1 the one with transparency, so alternating modes
    // discards neither.
    TKept& kept = FKept[withAlpha ? 1 : 0];
    const qint64 w = std::abs(static_cast<qint64>(rect.Right) - rect.Left);
    const qint64 h = std::abs(static_cast<qint64>(rect.Bottom) - rect.Top);
    // Canvases that do not draw whole device pixels, and targets above MaxKeptPixels (4,194,304),
    // are drawn directly each time. For example, 2048 × 2048 is kept, but 2049 × 2048 is not.
    if (!canvas->DrawsDevicePixels() || w * h > MaxKeptPixels) {
        DrawPictureImage(canvas, rect, source(), withAlpha);
        return;
    }
    // The signed width and height are compared, so a mirrored draw at the same size rebuilds the
    // kept pixels.
    if (kept.Scaled.isNull() || key != kept.Key || extraKey != kept.ExtraKey || rect.Width() != kept.Width ||
        rect.Height() != kept.Height) {
        // The kept pixels are reset before source is asked for, so a null source leaves nothing
        // stale to draw.
        kept = TKept();
        const QImage src = source();
        if (src.isNull())
            return;
        // Drawn at the origin as it would be drawn in place: the same pixels.
        QImage scaled(static_cast<int>(w), static_cast<int>(h),
                      withAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        scaled.fill(Qt::transparent);
        {
            TCanvas at;
            at.BindImage(&scaled);
            const bool flipX = rect.Width() < 0, flipY = rect.Height() < 0;
            const int sw = scaled.width(), sh = scaled.height();
            // Drawing into a rectangle flipped like the original bakes the mirroring into the kept
            // pixels.
            DrawPictureImage(&at, TRect(flipX ? sw : 0, flipY ? sh : 0, flipX ? 0 : sw, flipY ? 0 : sh), src, withAlpha);
        }
        kept = TKept{key, extraKey, rect.Width(), rect.Height(), scaled};
    }
    const QImage& scaled = kept.Scaled;
    // The kept pixels are placed at the rectangle's top-left corner with no further scaling.
    const int left = std::min(rect.Left, rect.Right), top = std::min(rect.Top, rect.Bottom);
    if (!withAlpha) {
        canvas->DrawImage(Bounds(left, top, scaled.width(), scaled.height()), scaled,
                          TRect(0, 0, scaled.width(), scaled.height()));
        return;
    }
    canvas->PaintWith([&](QPainter& p) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(QPoint(left, top), scaled);
    });
}
