// bench-layer: tv_classlib
// What a phone photo and a save cost: a 12-megapixel JPEG (4000 x 3000) read
// as stored and read with an Exif orientation that turns it a quarter round;
// a 40 KB file saved into an empty folder and into one of N other files,
// where each save looks for the leftovers of killed saves of that file.
// Prints medians in milliseconds.
// Usage: bench_photo_and_save [runs [files]]   (default 7 runs, 10000 files)
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "classlib/pictures/jpeg_image.h"
#include "classlib/sysutils.h"
#include "median.h"

namespace {
QByteArray Photo(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    std::mt19937 rng(7);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(255 * x / width, 255 * y / height, int(rng() & 63));
    }
    QByteArray data;
    QString error;
    if (!EncodeJpeg(img, 90, data, error))
        std::exit(1);
    return data;
}

// The photo with an Exif segment after its start marker giving orientation 6.
QByteArray Turned(const QByteArray& jpeg)
{
    const QByteArray tiff("MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 26);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(payload.size()) + 2;
    return jpeg.left(2) + QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload + jpeg.mid(2);
}

double LoadMs(int runs, const QByteArray& bytes, int expectWidth)
{
    return MedianMs(runs, [&] {
        TJPEGImage j;
        j.LoadFromBytes(bytes);
        if (j.Width() != expectWidth)
            std::exit(2);
    });
}

double SaveMs(int runs, const QString& dir)
{
    const QByteArray content(40 * 1024, 'p');
    return MedianMs(runs, [&] { SaveFileSafely(dir + QStringLiteral("/navrh.tvk"), [&](QIODevice& f) { f.write(content); }); });
}
} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int files = argc > 2 ? std::max(0, std::atoi(argv[2])) : 10000;
    const bool small = runs == 1; // the suite's smoke run
    const QByteArray plain = small ? Photo(400, 300) : Photo(4000, 3000);
    const int width = small ? 400 : 4000, height = small ? 300 : 3000;
    std::printf("photo as stored:      %8.1f ms\n", LoadMs(runs, plain, width));
    std::printf("photo turned upright: %8.1f ms\n", LoadMs(runs, Turned(plain), height));

    QTemporaryDir empty, crowded;
    for (int i = 0; i < (small ? 10 : files); ++i) {
        QFile f(crowded.path() + QStringLiteral("/soubor%1.mp3").arg(i));
        if (!f.open(QIODevice::WriteOnly))
            return 3;
    }
    std::printf("save, empty folder:   %8.2f ms\n", SaveMs(runs * 5, empty.path()));
    std::printf("save, %5d files:     %8.2f ms\n", small ? 10 : files, SaveMs(runs * 5, crowded.path()));
    return 0;
}
