// windowart <folder>: draws the pictures of the small windows into the folder
// (JPEG through our JPEG codec, BMP through our bitmap writer).
// windowart --icons <folder> <n>...: draws the program's icon in each size
// n of the icon theme, as <folder>/hicolor/<n>x<n>/apps/tessavik.png.

#include "artwork.h"

#include "classlib/pictures/bitmap.h"
#include "classlib/pictures/jpeg_image.h"
#include "classlib/sysutils.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {
// Opens the file for writing and fails if the open fails or fewer bytes than given are written,
// printing the path to stderr.
bool Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "windowart: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool WriteJpeg(const QString& path, const QImage& image)
{
    QByteArray data;
    QString error;
    // Quality is fixed at 90; on failure the encoder's own error text is reported.
    if (!EncodeJpeg(image, 90, data, error)) {
        std::fprintf(stderr, "windowart: %s\n", qPrintable(error));
        return false;
    }
    return Write(path, data);
}

bool WriteBmp(const QString& path, const QImage& image)
{
    TBitmap bmp;
    bmp.SetImage(image, pf24bit);
    return Write(path, bmp.SaveToBytes());
}

bool WriteIcons(const QString& dir, const QStringList& sizes)
{
    // An empty size list starts as failure, so "--icons folder" with no sizes exits 1.
    bool ok = !sizes.isEmpty();
    for (const QString& text : sizes) {
        const int size = text.toInt();
        // A non-number gives toInt() 0, so it is rejected here too; this returns at once, leaving
        // the earlier sizes already written.
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "windowart: no icon size: %s\n", qPrintable(text));
            return false;
        }
        // For dir "out" and size 48 this gives "out/hicolor/48x48/apps".
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(dir).arg(size);
        QDir().mkpath(folder);
        const QString path = folder + "/tessavik.png";
        if (!WindowArt::ProgramIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "windowart: cannot write %s\n", qPrintable(path));
            // A failed save is remembered but the loop goes on to the next size.
            ok = false;
        }
    }
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The icon mode is tested before the argument count, since it takes any number of sizes.
    if (args.size() >= 3 && args[1] == "--icons")
        return WriteIcons(args[2], args.mid(3)) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: windowart <folder> | windowart --icons <folder> <size>...\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    // Drawn once: it is saved as JPEG and also passed to the emblem, which copies its patch at
    // (24, 14).
    const QImage background = WindowArt::AboutBackground();
    bool ok = WriteJpeg(dir + "/start.jpg", WindowArt::StartRing());
    // The write comes before "&& ok" so every file is still tried after an earlier failure.
    ok = WriteJpeg(dir + "/about_background.jpg", background) && ok;
    ok = WriteBmp(dir + "/emblem.bmp", WindowArt::AboutEmblem(background)) && ok;
    ok = WriteBmp(dir + "/export.bmp", WindowArt::ExportIcon()) && ok;
    ok = WriteBmp(dir + "/offset_x.bmp", WindowArt::OffsetArrow(false)) && ok;
    ok = WriteBmp(dir + "/offset_y.bmp", WindowArt::OffsetArrow(true)) && ok;
    return ok ? 0 : 1;
}
