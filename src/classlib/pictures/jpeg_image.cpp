/*
 * Decodes JPEG bytes into 32-bit RGB images and encodes images back to JPEG through libjpeg. Fatal
 * library errors are caught with setjmp/longjmp and turned into Czech messages. Decoding runs in
 * two guarded steps: DecodeHeader fixes the output size so it can be checked and the QImage
 * allocated, then DecodePixels writes straight into that image's rows. TJPEGImage keeps the loaded
 * bytes (FData) next to the upright pixels (FImage). Data() compresses FImage at FQuality only
 * when FData is empty, which is the case after pixels are assigned from a bitmap.
 * ReadData/WriteData frame the bytes with a 4-byte little-endian length.
 */
#include "classlib/pictures/jpeg_image.h"

#include "classlib/pictures/bitmap.h"
#include "classlib/pictures/exif_orientation.h"
#include "classlib/pictures/picture.h"
#include "classlib/pictures/stream_io.h"
#include "classlib/sysutils.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <jerror.h>

using namespace PictureIO;

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: we
// jump back to the guard below. Everything between the guard and the jump is
// plain C data (no destructors are skipped).
struct TJpegError {
    // Pub must be the first member, because the handlers cast the jpeg_error_mgr pointer that the
    // library hands them back to TJpegError.
    jpeg_error_mgr Pub;
    // Filled by setjmp in Guarded, so it can only be jumped to while that Guarded call is still on
    // the stack.
    std::jmp_buf Jump;
    bool HitEnd; // the data ran out before the picture did
};

// Never returns. It unwinds to the setjmp of the active Guarded call, which then returns false.
void JpegErrorExit(j_common_ptr info)
{
    // The error code stays in msg_code; its text is ours (JpegReason).
    auto* err = reinterpret_cast<TJpegError*>(info->err);
    std::longjmp(err->Jump, 1);
}

// Replaces output_message so the library prints nothing.
void JpegQuiet(j_common_ptr) {}

// A negative level marks a corrupt-data warning; positive levels are trace messages and are
// ignored. The premature-end warning is remembered in HitEnd, so a later failure is reported as
// incomplete rather than damaged data. num_warnings is counted as the default handler would count
// it.
void JpegWarning(j_common_ptr info, int level)
{
    auto* err = reinterpret_cast<TJpegError*>(info->err);
    if (level < 0) {
        if (info->err->msg_code == JWRN_JPEG_EOF)
            err->HitEnd = true;
        ++info->err->num_warnings;
    }
}

// What the library's error code means to a user, in the program's words.
QString JpegReason(int code)
{
    // Several library codes share one message. Any code not listed falls to the generic
    // damaged-data text.
    switch (code) {
    case JERR_NO_SOI:
    case JERR_SOI_DUPLICATE:
        return QStringLiteral("soubor není obrázek JPEG");
    case JERR_INPUT_EMPTY:
    case JERR_NO_IMAGE:
    case JERR_EMPTY_IMAGE:
        return QStringLiteral("soubor neobsahuje žádný obrázek");
    case JERR_INPUT_EOF:
    case JERR_FILE_READ:
        return QStringLiteral("data obrázku jsou neúplná");
    case JERR_OUT_OF_MEMORY:
        return QStringLiteral("nedostatek paměti");
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
        return QStringLiteral("obrázek je příliš velký");
    case JERR_ARITH_NOTIMPL:
    case JERR_NOT_COMPILED:
    case JERR_CCIR601_NOTIMPL:
    case JERR_BAD_PRECISION:
        return QStringLiteral("tento druh komprese JPEG program nepodporuje");
    case JERR_BAD_J_COLORSPACE:
    case JERR_CONVERSION_NOTIMPL:
        return QStringLiteral("barevný prostor obrázku program nepodporuje");
    case JERR_FILE_WRITE:
        return QStringLiteral("na disku není dost místa");
    default:
        return QStringLiteral("data obrázku jsou poškozená");
    }
}

void InitError(TJpegError& err)
{
    // jpeg_std_error resets every handler to its default, so the three overrides must come after
    // it.
    jpeg_std_error(&err.Pub);
    err.Pub.error_exit = JpegErrorExit;
    err.Pub.output_message = JpegQuiet;
    err.Pub.emit_message = JpegWarning;
    // TJpegError is created per call without an initializer, so HitEnd must be cleared here.
    err.HitEnd = false;
}

// Runs step under the error guard; false when libjpeg gave up.
template <typename Ctx>
bool Guarded(TJpegError& err, void (*step)(Ctx*), Ctx* ctx)
{
    // setjmp returns 0 on the direct call and nonzero when JpegErrorExit jumps back; step runs
    // only on the first path.
    if (setjmp(err.Jump))
        return false;
    step(ctx);
    return true;
}

// Carried through Guarded from DecodeHeader to DecodePixels. Pixels, Stride and Inverted are set
// only after the header has passed the size checks.
struct TDecodeCtx {
    jpeg_decompress_struct Info;
    const QByteArray* Data;
    uchar* Pixels;       // Format_RGB32 rows of the output image
    qsizetype Stride;
    bool Inverted;       // Adobe CMYK is stored inverted
};

void DecodeHeader(TDecodeCtx* c)
{
    // The source reads the QByteArray's buffer in place, so the data must outlive the
    // decompressor; DecodeJpeg holds it by reference for the whole call.
    jpeg_mem_src(&c->Info, reinterpret_cast<const unsigned char*>(c->Data->constData()),
                 static_cast<unsigned long>(c->Data->size()));
    // TRUE demands an image, so a tables-only stream fails through error_exit.
    jpeg_read_header(&c->Info, TRUE);
    // Leaves three layouts: 1 component for grey, 4 for CMYK (YCCK is converted to CMYK by the
    // library) and 3 for everything else. DecodePixels branches on the component count this gives.
    switch (c->Info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        c->Info.out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        c->Info.out_color_space = JCS_CMYK;
        break;
    default:
        c->Info.out_color_space = JCS_RGB;
        break;
    }
    // Sets output_width/height before jpeg_start_decompress, so DecodeJpeg can check and allocate
    // the target size.
    jpeg_calc_output_dimensions(&c->Info);
}

void DecodePixels(TDecodeCtx* c)
{
    jpeg_decompress_struct& info = c->Info;
    jpeg_start_decompress(&info);
    const int comps = info.output_components;
    // A single-row buffer from the library's image pool, released by the library on finish or
    // destroy.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * JDIMENSION(comps), 1);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const JDIMENSION y = info.output_scanline;
        jpeg_read_scanlines(&info, row, 1);
        auto* out = reinterpret_cast<QRgb*>(c->Pixels + qsizetype(y) * c->Stride);
        const JSAMPLE* s = row[0];
        for (JDIMENSION x = 0; x < info.output_width; ++x) {
            if (comps == 1) {
                out[x] = qRgb(s[x], s[x], s[x]);
            } else if (comps == 3) {
                out[x] = qRgb(s[3 * x], s[3 * x + 1], s[3 * x + 2]);
            } else {
                int cc = s[4 * x], m = s[4 * x + 1], yy = s[4 * x + 2], k = s[4 * x + 3];
                // With an Adobe marker the stored values are inverted; flipping them makes 0 mean
                // no ink for the formula below.
                if (c->Inverted) {
                    cc = 255 - cc;
                    m = 255 - m;
                    yy = 255 - yy;
                    k = 255 - k;
                }
                // Subtractive mix: channel = (255 - ink) * (255 - k) / 255. For example, c=0,
                // m=128, y=255, k=51 gives (204, 101, 0).
                out[x] = qRgb((255 - cc) * (255 - k) / 255, (255 - m) * (255 - k) / 255, (255 - yy) * (255 - k) / 255);
            }
        }
    }
    // When an error jumps out, this call is skipped; DecodeJpeg still destroys the decompressor.
    jpeg_finish_decompress(&info);
}

// Out starts null, so jpeg_mem_dest allocates the output with malloc and grows it; EncodeJpeg
// frees it.
struct TEncodeCtx {
    jpeg_compress_struct Info;
    const QImage* Image;
    int Quality;
    unsigned char* Out;
    unsigned long OutSize;
};

void EncodeAll(TEncodeCtx* c)
{
    jpeg_compress_struct& info = c->Info;
    jpeg_mem_dest(&info, &c->Out, &c->OutSize);
    info.image_width = JDIMENSION(c->Image->width());
    info.image_height = JDIMENSION(c->Image->height());
    // The caller converts to Format_RGB32, so every pixel is written as three channels and alpha
    // is dropped.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Must follow in_color_space, which it uses to choose the JPEG colour space; the quality is
    // set afterwards so the defaults do not overwrite it.
    jpeg_set_defaults(&info);
    // TRUE limits the quantisation tables to baseline values.
    jpeg_set_quality(&info, c->Quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.image_width * 3, 1);
    while (info.next_scanline < info.image_height) {
        const auto* in = reinterpret_cast<const QRgb*>(c->Image->constScanLine(int(info.next_scanline)));
        JSAMPLE* d = row[0];
        for (JDIMENSION x = 0; x < info.image_width; ++x) {
            d[3 * x] = JSAMPLE(qRed(in[x]));
            d[3 * x + 1] = JSAMPLE(qGreen(in[x]));
            d[3 * x + 2] = JSAMPLE(qBlue(in[x]));
        }
        jpeg_write_scanlines(&info, row, 1);
    }
    jpeg_finish_compress(&info);
}

} // namespace

// On any failure returns false with a message in error and leaves image and grayscale untouched.
bool DecodeJpeg(const QByteArray& data, QImage& image, bool& grayscale, QString& error)
{
    // Empty input is rejected before libjpeg sees it, with the no-image message.
    if (data.isEmpty()) {
        error = JpegReason(JERR_INPUT_EMPTY);
        return false;
    }
    TJpegError err;
    InitError(err);
    TDecodeCtx ctx{};
    // The error manager must be attached before jpeg_create_decompress, which already reports
    // through it.
    ctx.Info.err = &err.Pub;
    jpeg_create_decompress(&ctx.Info);
    ctx.Data = &data;
    bool ok = Guarded(err, DecodeHeader, &ctx);
    // The size is checked before allocating, so a header claiming huge dimensions ends with a size
    // message rather than an allocation.
    if (ok && !PictureSizeAllowed(ctx.Info.output_width, ctx.Info.output_height)) {
        error = QStringLiteral("obrázek o rozměrech %1 × %2 bodů je příliš velký")
                    .arg(ctx.Info.output_width)
                    .arg(ctx.Info.output_height);
        ok = false;
    }
    QImage out;
    if (ok) {
        out = QImage(int(ctx.Info.output_width), int(ctx.Info.output_height), QImage::Format_RGB32);
        // A null QImage means the pixel buffer could not be allocated.
        if (out.isNull()) {
            error = JpegReason(JERR_OUT_OF_MEMORY);
            ok = false;
        }
    }
    if (ok) {
        ctx.Pixels = out.bits();
        ctx.Stride = out.bytesPerLine();
        ctx.Inverted = ctx.Info.saw_Adobe_marker;
        ok = Guarded(err, DecodePixels, &ctx);
    }
    // Read before destroy; it is used only on success, when the header step has run.
    const bool grey = ctx.Info.out_color_space == JCS_GRAYSCALE;
    jpeg_destroy_decompress(&ctx.Info);
    if (!ok) {
        // A message set earlier (size or memory) is kept. Otherwise the library's last code is
        // used, or incomplete data if the end-of-data warning was seen.
        if (error.isEmpty())
            error = JpegReason(err.HitEnd ? JERR_INPUT_EOF : err.Pub.msg_code);
        return false;
    }
    image = out;
    grayscale = grey;
    return true;
}

bool EncodeJpeg(const QImage& image, int quality, QByteArray& data, QString& error)
{
    if (image.isNull()) {
        error = QStringLiteral("obrázek je prázdný");
        return false;
    }
    // Gives pixels in the 0xffRRGGBB layout that EncodeAll reads as QRgb.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    TJpegError err;
    InitError(err);
    TEncodeCtx ctx{};
    ctx.Info.err = &err.Pub;
    jpeg_create_compress(&ctx.Info);
    ctx.Image = &rgb;
    // For example, 0 becomes 1 and 150 becomes 100.
    ctx.Quality = std::clamp(quality, 1, 100);
    const bool ok = Guarded(err, EncodeAll, &ctx);
    jpeg_destroy_compress(&ctx.Info);
    if (ok)
        data = QByteArray(reinterpret_cast<const char*>(ctx.Out), qsizetype(ctx.OutSize));
    // Runs on both paths; free(nullptr) does nothing when no buffer was allocated.
    std::free(ctx.Out);
    if (!ok)
        error = JpegReason(err.Pub.msg_code);
    return ok;
}

TJPEGImage::TJPEGImage() = default;

void TJPEGImage::SetWidth(int) { throw EInvalidGraphic(QStringLiteral("Velikost obrázku JPEG nelze změnit.")); }

void TJPEGImage::SetHeight(int) { throw EInvalidGraphic(QStringLiteral("Velikost obrázku JPEG nelze změnit.")); }

void TJPEGImage::SetCompressionQuality(int quality) { FQuality = std::clamp(quality, 1, 100); }

void TJPEGImage::Assign(const TPersistent* source)
{
    if (!source) {
        FData.clear();
        FImage = QImage();
        FGrayscale = false;
        Changed();
        return;
    }
    if (const auto* j = dynamic_cast<const TJPEGImage*>(source)) {
        // Self-assignment returns early and skips Changed.
        if (j == this)
            return;
        FData = j->FData;
        FImage = j->FImage;
        FGrayscale = j->FGrayscale;
        FQuality = j->FQuality;
        Changed();
        return;
    }
    if (const auto* b = dynamic_cast<const TBitmap*>(source)) {
        // New pixels: compressed when the bytes are first needed.
        FData.clear();
        // A deep copy, so later bitmap changes do not reach this image. FData is cleared so Data()
        // will compress the new pixels.
        FImage = b->Empty() ? QImage() : b->Image().copy();
        FGrayscale = false;
        Changed();
        return;
    }
    if (const auto* pic = dynamic_cast<const TPicture*>(source)) {
        const TGraphic* g = pic->Graphic();
        // A picture holding a JPEG, a bitmap or nothing is assigned from that graphic by
        // recursion.
        if (!g || dynamic_cast<const TJPEGImage*>(g) || dynamic_cast<const TBitmap*>(g)) {
            Assign(g);
            return;
        }
        TGraphic::Assign(g); // throws: no other kind passes through JPEG
        return;
    }
    TGraphic::Assign(source);
}

void TJPEGImage::Draw(TCanvas* canvas, const TRect& rect)
{
    if (Empty())
        return;
    // Drawn directly when the rectangle matches the pixel size; any other size goes through
    // FScaled with FImage's cacheKey.
    if (rect.Width() == FImage.width() && rect.Height() == FImage.height())
        DrawPictureImage(canvas, rect, FImage, false);
    else
        FScaled.Draw(canvas, rect, false, FImage.cacheKey(), 0, [this] { return FImage; });
}

void TJPEGImage::LoadFromBytes(const QByteArray& bytes)
{
    QImage image;
    bool grey = false;
    QString error;
    // Decoding and orientation work on locals, and members change only after both succeed, so a
    // throw leaves the object as it was.
    if (!DecodeJpeg(bytes, image, grey, error))
        throw EInvalidGraphic(QStringLiteral("Obrázek JPEG nelze načíst: %1.").arg(error));
    // A phone's photo is stored as its sensor lay and drawn as it was held;
    // the bytes stay as loaded.
    const QImage upright = UprightImage(image, JpegExifOrientation(bytes));
    if (upright.isNull())
        throw EInvalidGraphic(QStringLiteral("Obrázek JPEG nelze načíst: nedostatek paměti."));
    // The bytes are kept unrotated, so saving writes the file back as it was loaded.
    FData = bytes;
    FImage = upright;
    FGrayscale = grey;
    Changed();
}

QByteArray TJPEGImage::Data()
{
    // The compressed result is stored in FData, so later calls return it without compressing
    // again.
    if (FData.isEmpty() && !FImage.isNull()) {
        QString error;
        if (!EncodeJpeg(FImage, FQuality, FData, error))
            throw EInvalidGraphic(QStringLiteral("Obrázek JPEG nelze uložit: %1.").arg(error));
    }
    return FData;
}

void TJPEGImage::LoadFromStream(QIODevice& stream) { LoadFromBytes(ReadRest(stream)); }

void TJPEGImage::SaveToStream(QIODevice& stream) { WriteBytes(stream, Data()); }

void TJPEGImage::ReadData(QIODevice& stream)
{
    // The value is reinterpreted as signed, so lengths of 2 GiB or more come out negative and are
    // rejected.
    const int32_t size = int32_t(ReadU32(stream));
    if (size < 0)
        throw EInvalidGraphic(QStringLiteral("Obrázek JPEG nelze načíst: data obrázku jsou poškozená."));
    if (size == 0) {
        Assign(nullptr);
        return;
    }
    // ReadExact throws EReadError if fewer bytes remain than the size says.
    LoadFromBytes(ReadExact(stream, size));
}

void TJPEGImage::WriteData(QIODevice& stream)
{
    // May compress first, so the size written is that of the bytes written.
    const QByteArray bytes = Data();
    WriteU32(stream, uint32_t(bytes.size()));
    WriteBytes(stream, bytes);
}
