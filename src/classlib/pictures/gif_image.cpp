/*
 * Reads and writes GIF pictures through giflib for TGIFImage. ScanGifFile copies one GIF's blocks
 * from a stream, stopping at its trailer. DecodeGif turns those bytes into an ARGB32 image of the
 * first frame, together with its transparent index. EncodeGif builds a single-frame GIF from any
 * image, reducing colours when needed. TGIFImage keeps both the file bytes (FData) and the decoded
 * pixels (FImage): loading sets both, assigning from other graphics keeps only pixels and clears
 * the bytes, and Data() encodes them again on demand.
 */
#include "classlib/pictures/gif_image.h"

#include "classlib/pictures/bitmap.h"
#include "classlib/pictures/picture.h"
#include "classlib/pictures/stream_io.h"
#include "classlib/sysutils.h"

#include <QBuffer>
#include <QHash>
#include <cstring>
#include <gif_lib.h>
#include <vector>

using namespace PictureIO;

namespace {

// What the library's error code means to a user, in the program's words.
QString GifReason(int code)
{
    // Decoder (D_) and encoder (E_) codes share one mapping, and any code not listed reads as
    // damaged data.
    switch (code) {
    case D_GIF_ERR_NOT_GIF_FILE:
        return QStringLiteral("soubor není obrázek GIF");
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON:
        return QStringLiteral("data obrázku jsou neúplná");
    case D_GIF_ERR_NOT_ENOUGH_MEM:
    case E_GIF_ERR_NOT_ENOUGH_MEM:
        return QStringLiteral("nedostatek paměti");
    case D_GIF_ERR_DATA_TOO_BIG:
    case E_GIF_ERR_DATA_TOO_BIG:
        return QStringLiteral("obrázek je příliš velký");
    case E_GIF_ERR_WRITE_FAILED:
    case E_GIF_ERR_DISK_IS_FULL:
        return QStringLiteral("data nelze zapsat");
    default:
        return QStringLiteral("data obrázku jsou poškozená");
    }
}

[[noreturn]] void Invalid(const QString& why)
{
    throw EInvalidGraphic(QStringLiteral("Obrázek GIF je poškozený: %1.").arg(why));
}

// The in-memory input giflib reads through ReadMem. Pos advances as bytes are consumed and never
// passes Size.
struct TMemSource {
    const uchar* Data;
    size_t Size;
    size_t Pos;
};

int ReadMem(GifFileType* gif, GifByteType* buf, int len)
{
    auto* s = static_cast<TMemSource*>(gif->UserData);
    // Copies at most what remains, so a read at the end returns fewer bytes than asked rather than
    // reading past the data. A negative len reads nothing.
    const size_t n = std::min(size_t(std::max(len, 0)), s->Size - s->Pos);
    std::memcpy(buf, s->Data + s->Pos, n);
    s->Pos += n;
    return int(n);
}

int WriteMem(GifFileType* gif, const GifByteType* buf, int len)
{
    // Output sink for EGifOpen: each chunk giflib writes is appended to the QByteArray given as
    // user data, and the full length is reported as written.
    auto* out = static_cast<QByteArray*>(gif->UserData);
    out->append(reinterpret_cast<const char*>(buf), len);
    return len;
}

// Closes the decoder whenever DecodeGif leaves, including through a throw from Invalid. The close
// error is ignored.
struct TGifCloser {
    GifFileType* Gif;
    ~TGifCloser()
    {
        int err = 0;
        if (Gif)
            DGifCloseFile(Gif, &err);
    }
};

struct TDecoded {
    QImage Image;
    int TransparentIndex = -1;
    TColor TransparentColor = clNone;
};

// Walks records until the first image. Extensions are read through only to pick up the transparent
// index of a graphic control block, and reaching the terminator first is an error. The frame is
// drawn onto a canvas the size of the logical screen.
TDecoded DecodeGif(const QByteArray& bytes)
{
    TMemSource src{reinterpret_cast<const uchar*>(bytes.constData()), size_t(bytes.size()), 0};
    int err = 0;
    GifFileType* gif = DGifOpen(&src, ReadMem, &err);
    if (!gif)
        Invalid(GifReason(err));
    TGifCloser closer{gif};

    int transparent = -1;
    TDecoded out;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            Invalid(GifReason(gif->Error));
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR)
                Invalid(GifReason(gif->Error));
            // A graphic control block has at least four data bytes, and ext[0] is the length of
            // the first sub-block. A later block before the image overrides an earlier one.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK)
                    transparent = gcb.TransparentColor;
            }
            // The remaining sub-blocks must be consumed before the next record type can be read.
            while (ext) {
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR)
                    Invalid(GifReason(gif->Error));
            }
            continue;
        }
        if (type == TERMINATE_RECORD_TYPE)
            Invalid(QStringLiteral("neobsahuje žádný obrázek"));
        if (type != IMAGE_DESC_RECORD_TYPE)
            continue;

        if (DGifGetImageDesc(gif) == GIF_ERROR)
            Invalid(GifReason(gif->Error));
        const GifImageDesc& d = gif->Image;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (d.Width <= 0 || d.Height <= 0)
            Invalid(QStringLiteral("obrázek je prázdný"));
        // The picture is the logical screen; an image that does not fit on its
        // screen is shown on its own (a tiny file must not blow up into a
        // screen sized by a far-off image position).
        int sw = gif->SWidth, sh = gif->SHeight, left = d.Left, top = d.Top;
        // For example, a 10 × 10 image at left 200 on a 100 × 100 screen gives a 10 × 10 picture
        // with the image at 0,0.
        if (left + d.Width > sw || top + d.Height > sh) {
            sw = d.Width;
            sh = d.Height;
            left = 0;
            top = 0;
        }
        if (!PictureSizeAllowed(sw, sh))
            Invalid(QStringLiteral("rozměry %1 × %2 bodů program nepodporuje").arg(sw).arg(sh));
        const int colors = map ? map->ColorCount : 0;
        // Palette lookup. Indices outside the map, or any index when there is no map, give black
        // instead of reading past the map.
        auto color = [&](int i) -> QRgb {
            if (i < 0 || i >= colors)
                return qRgb(0, 0, 0);
            const GifColorType& c = map->Colors[i];
            return qRgb(c.Red, c.Green, c.Blue);
        };
        QImage img(sw, sh, QImage::Format_ARGB32);
        if (img.isNull())
            Invalid(QStringLiteral("nedostatek paměti"));
        // Around the image: transparent if the picture has transparency, else the background colour.
        const QRgb back = transparent >= 0 ? (color(transparent) & 0x00FFFFFFu)
                                           : (gif->SColorMap && gif->SBackGroundColor < gif->SColorMap->ColorCount
                                                  ? qRgb(gif->SColorMap->Colors[gif->SBackGroundColor].Red,
                                                         gif->SColorMap->Colors[gif->SBackGroundColor].Green,
                                                         gif->SColorMap->Colors[gif->SBackGroundColor].Blue)
                                                  : qRgb(0, 0, 0));
        img.fill(back);

        std::vector<GifPixelType> line(size_t(d.Width));
        auto putRow = [&](int row) {
            auto* dst = reinterpret_cast<QRgb*>(img.scanLine(top + row));
            for (int x = 0; x < d.Width; ++x) {
                const int i = line[size_t(x)];
                // Pixels using the transparent index keep their palette colour but get alpha 0.
                dst[left + x] = i == transparent ? (color(i) & 0x00FFFFFFu) : color(i);
            }
        };
        // Interlaced rows arrive in four passes: every eighth row from 0, every eighth from 4,
        // every fourth from 2, then every second from 1. For a 5-row image the order is 0, 4, 2,
        // 1, 3.
        if (d.Interlace) {
            static const int start[4] = {0, 4, 2, 1};
            static const int step[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass) {
                for (int row = start[pass]; row < d.Height; row += step[pass]) {
                    if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR)
                        Invalid(GifReason(gif->Error));
                    putRow(row);
                }
            }
        } else {
            for (int row = 0; row < d.Height; ++row) {
                if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR)
                    Invalid(GifReason(gif->Error));
                putRow(row);
            }
        }
        out.Image = img;
        // Only an index a GIF palette can hold (0 to 255) is kept; otherwise the picture counts as
        // opaque.
        out.TransparentIndex = transparent >= 0 && transparent < 256 ? transparent : -1;
        if (out.TransparentIndex >= 0)
            out.TransparentColor = FromQColor(QColor(color(transparent) | 0xFF000000u));
        return out; // only the first image is shown
    }
}

// Reads exactly n bytes into out; false at the end of the stream.
bool Take(QIODevice& s, qint64 n, QByteArray& out)
{
    if (n == 0)
        return true;
    const QByteArray part = s.read(n);
    out.append(part);
    // Whatever was read is appended even when it is short, so out holds every byte consumed.
    return part.size() == n;
}

} // namespace

// Copies one GIF from the stream block by block without decoding it, so reading stops right after
// the trailer and the stream is left at whatever follows. The first 13 bytes are the signature and
// the logical screen descriptor, whose packed field is byte 10. Truncated data and unknown blocks
// throw.
QByteArray ScanGifFile(QIODevice& s)
{
    QByteArray out;
    if (!Take(s, 13, out) || !out.startsWith("GIF"))
        Invalid(QStringLiteral("soubor není obrázek GIF"));
    auto u8 = [&](int at) { return uchar(out.at(at)); };
    // When the top bit is set, a global colour table follows, of 3 × 2^(n+1) bytes for the low
    // three bits n. For n = 7 that is 3 << 8 = 768 bytes.
    if (u8(10) & 0x80) {
        if (!Take(s, 3LL << ((u8(10) & 7) + 1), out))
            Invalid(QStringLiteral("tabulka barev je neúplná"));
    }
    // Data sub-blocks each start with a length byte. The chain ends with a zero length, which is
    // copied too.
    auto subBlocks = [&]() {
        for (;;) {
            if (!Take(s, 1, out))
                Invalid(QStringLiteral("data obrázku jsou neúplná"));
            const int n = uchar(out.back());
            if (n == 0)
                return;
            if (!Take(s, n, out))
                Invalid(QStringLiteral("data obrázku jsou neúplná"));
        }
    };
    bool sawImage = false;
    for (;;) {
        char c;
        if (!s.getChar(&c)) {
            // A file ending without its trailer still holds its images.
            if (sawImage)
                return out;
            Invalid(QStringLiteral("neobsahuje žádný obrázek"));
        }
        out.append(c);
        switch (uchar(c)) {
        case 0x3B:
            return out;
        case 0x21:
            // The extension label byte comes first, then the extension's sub-blocks.
            if (!Take(s, 1, out))
                Invalid(QStringLiteral("data obrázku jsou neúplná"));
            subBlocks();
            break;
        case 0x2C: {
            // The image descriptor holds position, size and a packed field. The packed field is
            // the last of the nine bytes, hence out.back().
            if (!Take(s, 9, out))
                Invalid(QStringLiteral("popis obrázku je neúplný"));
            const int packed = uchar(out.back());
            if (packed & 0x80) {
                if (!Take(s, 3LL << ((packed & 7) + 1), out))
                    Invalid(QStringLiteral("tabulka barev je neúplná"));
            }
            if (!Take(s, 1, out)) // LZW code size
                Invalid(QStringLiteral("data obrázku jsou neúplná"));
            subBlocks();
            sawImage = true;
            break;
        }
        default:
            Invalid(QStringLiteral("neznámý blok 0x%1").arg(uchar(c), 2, 16, QLatin1Char('0')));
        }
    }
}

// Turns an image into a single-frame GIF. On failure it returns false with a reason in error; out
// is assigned only on success. Pixels with alpha 0 share one transparent index. While at most 255
// distinct opaque colours appear, each gets its own palette entry in first-seen order; one more
// triggers quantisation of the whole image.
bool EncodeGif(const QImage& source, QByteArray& out, QString& error)
{
    if (source.isNull()) {
        error = QStringLiteral("obrázek je prázdný");
        return false;
    }
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    const size_t n = size_t(w) * size_t(h);
    bool transparent = false;
    QHash<QRgb, int> index;
    std::vector<GifByteType> pixels(n);
    std::vector<GifColorType> colors;
    bool exact = true;
    for (int y = 0; y < h && exact; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x]) == 0) {
                transparent = true;
                continue;
            }
            // Partial alpha is dropped: only alpha 0 counts as transparent, so pixels differing
            // only in alpha share an entry.
            const QRgb c = line[x] | 0xFF000000u;
            if (!index.contains(c)) {
                // A limit of 255 leaves room for a transparent entry within the 256 a GIF palette
                // holds.
                if (index.size() >= 255) {
                    exact = false;
                    break;
                }
                index.insert(c, int(colors.size()));
                colors.push_back(GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))});
            }
            pixels[size_t(y) * size_t(w) + size_t(x)] = GifByteType(index.value(c));
        }
    }
    if (!exact) {
        // More colours than a GIF holds: quantise to 255, keeping one for transparency.
        std::vector<GifByteType> r(n), g(n), b(n);
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                r[i] = GifByteType(qRed(line[x]));
                g[i] = GifByteType(qGreen(line[x]));
                b[i] = GifByteType(qBlue(line[x]));
            }
        }
        int size = 255;
        colors.assign(256, GifColorType{0, 0, 0});
        // The quantiser fills pixels for every position, including transparent ones, which are
        // overwritten below. Its size result is clamped to 255 before the palette is trimmed.
        if (GifQuantizeBuffer(unsigned(w), unsigned(h), &size, r.data(), g.data(), b.data(), pixels.data(),
                              colors.data()) == GIF_ERROR) {
            error = QStringLiteral("barvy obrázku nelze zredukovat");
            return false;
        }
        colors.resize(size_t(std::min(size, 255)));
    }
    int transparentIndex = -1;
    if (transparent) {
        // The transparent entry, black in the palette, goes right after the colours in use, and
        // every alpha-0 pixel is rewritten to it.
        transparentIndex = int(colors.size());
        colors.push_back(GifColorType{0, 0, 0});
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                if (qAlpha(line[x]) == 0)
                    pixels[size_t(y) * size_t(w) + size_t(x)] = GifByteType(transparentIndex);
            }
        }
    }
    // The palette grows to the smallest power of two of at least 2 that holds all entries, padded
    // with black. For example, 5 entries give bits 3 and an 8-entry map, and 1 entry still gives
    // 2.
    int bits = 1;
    while ((1 << bits) < int(colors.size()))
        ++bits;
    colors.resize(size_t(1) << bits, GifColorType{0, 0, 0});
    ColorMapObject* map = GifMakeMapObject(1 << bits, colors.data());
    if (!map) {
        error = QStringLiteral("nedostatek paměti");
        return false;
    }
    QByteArray bytes;
    int err = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteMem, &err);
    bool ok = gif != nullptr;
    if (ok) {
        // GIF89a is requested only when a graphic control extension will be written, since GIF87a
        // has no extensions.
        EGifSetGifVersion(gif, transparentIndex >= 0);
        // Screen and image are both w × h at 0,0. The palette is the global map, and the image
        // carries no local map.
        ok = EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK;
        if (ok && transparentIndex >= 0) {
            GraphicsControlBlock gcb{};
            gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
            gcb.UserInputFlag = false;
            gcb.DelayTime = 0;
            gcb.TransparentColor = transparentIndex;
            GifByteType ext[4];
            const size_t len = EGifGCBToExtension(&gcb, ext);
            ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(len), ext) == GIF_OK;
        }
        ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < h; ++y)
            ok = EGifPutLine(gif, pixels.data() + size_t(y) * size_t(w), w) == GIF_OK;
        if (!ok)
            err = gif->Error;
        int closeErr = 0;
        // A close error replaces the result only if everything before it succeeded, so the first
        // error is the one reported.
        if (EGifCloseFile(gif, &closeErr) == GIF_ERROR && ok) {
            ok = false;
            err = closeErr;
        }
    }
    // The map is freed whether or not writing succeeded.
    GifFreeMapObject(map);
    if (!ok) {
        error = GifReason(err);
        return false;
    }
    out = bytes;
    return true;
}

TGIFImage::TGIFImage() = default;

// A GIF's size comes from its data, so resizing it always throws.
void TGIFImage::SetWidth(int) { throw EInvalidGraphic(QStringLiteral("Velikost obrázku GIF nelze změnit.")); }

void TGIFImage::SetHeight(int) { throw EInvalidGraphic(QStringLiteral("Velikost obrázku GIF nelze změnit.")); }

// A null source empties the picture. Another TGIFImage is copied with its bytes, so saving writes
// the same file. Any other graphic or picture is converted through a TBitmap. Anything else is
// left to TGraphic::Assign.
void TGIFImage::Assign(const TPersistent* source)
{
    if (!source) {
        FData.clear();
        FImage = QImage();
        FTransparentIndex = -1;
        FTransparentColor = clNone;
        Changed();
        return;
    }
    if (const auto* g = dynamic_cast<const TGIFImage*>(source)) {
        if (g == this)
            return;
        FData = g->FData;
        FImage = g->FImage;
        FTransparentIndex = g->FTransparentIndex;
        FTransparentColor = g->FTransparentColor;
        SetTransparent(g->Transparent());
        Changed();
        return;
    }
    if (dynamic_cast<const TGraphic*>(source) || dynamic_cast<const TPicture*>(source)) {
        TBitmap bmp;
        bmp.Assign(source);
        QImage img = bmp.Image().convertToFormat(QImage::Format_ARGB32);
        TColor key = clNone;
        // Pixels matching the bitmap's key colour are given alpha 0 (k has a zero top byte), which
        // is what EncodeGif treats as transparent.
        if (bmp.Transparent() && !bmp.Empty()) {
            // The bitmap's key colour becomes the transparent index.
            key = bmp.TransparentColor();
            const QRgb k = ToQColor(key).rgb() & 0x00FFFFFFu;
            for (int y = 0; y < img.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x)
                    if ((line[x] & 0x00FFFFFFu) == k)
                        line[x] = k;
            }
        }
        FData.clear();
        FImage = bmp.Empty() ? QImage() : img;
        FTransparentIndex = key != clNone ? 0 : -1; // the real index is chosen when encoding
        FTransparentColor = key;
        SetTransparent(bmp.Transparent());
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

void TGIFImage::Draw(TCanvas* canvas, const TRect& rect)
{
    if (Empty())
        return;
    // Alpha is used only when transparency is on and there is a transparent index. The image's
    // cache key tells FScaled when the pixels have changed.
    const bool withAlpha = Transparent() && FTransparentIndex >= 0;
    FScaled.Draw(canvas, rect, withAlpha, FImage.cacheKey(), 0, [this] { return FImage; });
}

void TGIFImage::LoadFromBytes(const QByteArray& bytes)
{
    // Decoding comes first, so a throw leaves the previous bytes and pixels in place.
    TDecoded d = DecodeGif(bytes);
    FData = bytes;
    FImage = d.Image;
    FTransparentIndex = d.TransparentIndex;
    FTransparentColor = d.TransparentColor;
    SetTransparent(FTransparentIndex >= 0);
    Changed();
}

// Returns how many bytes the GIF took in the stream, up to and including its trailer.
qint64 TGIFImage::LoadFromStreamToTrailer(QIODevice& stream)
{
    const QByteArray bytes = ScanGifFile(stream);
    LoadFromBytes(bytes);
    return bytes.size();
}

void TGIFImage::LoadFromStream(QIODevice& stream) { LoadFromStreamToTrailer(stream); }

QByteArray TGIFImage::Data()
{
    // Pixels without bytes, for example after Assign from another graphic, are encoded once and
    // kept in FData, so later calls return the same bytes. An empty image gives empty data.
    if (FData.isEmpty() && !FImage.isNull()) {
        QString error;
        if (!EncodeGif(FImage, FData, error))
            throw EInvalidGraphic(QStringLiteral("Obrázek GIF nelze uložit: %1.").arg(error));
    }
    return FData;
}

void TGIFImage::SaveToStream(QIODevice& stream) { WriteBytes(stream, Data()); }

// Reading stops at the GIF's trailer, leaving whatever follows in a Picture.Data value in the
// stream.
void TGIFImage::ReadData(QIODevice& stream) { LoadFromStreamToTrailer(stream); }

void TGIFImage::WriteData(QIODevice& stream) { WriteBytes(stream, Data()); }
