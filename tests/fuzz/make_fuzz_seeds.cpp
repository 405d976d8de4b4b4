// Writes the seed corpus of each fuzz target from the project's own data and
// tests: records cut from the test projects and the shipped styles with the
// pictures they hold, the skin archives with their descriptions and bitmaps,
// the shipped pictures and INI files, glyph outlines of the faces the tests
// draw with, and the CDDB replies and version pages the tests serve. Large
// inputs are cut down, so that a run starts from small files.
//   make_fuzz_seeds SOURCE_FOLDER CORPUS_FOLDER   (the corpus folder must not exist)
#include "../classlib/metafile_builder.h"
#include "../classlib/stream_test_bytes.h"
#include "../exif_segment.h"
#include "archive_writer.h"
#include "classlib/graphics/font.h"
#include "classlib/pictures/bitmap.h"
#include "classlib/pictures/icon.h"
#include "classlib/pictures/jpeg_image.h"
#include "classlib/pictures/metafile.h"
#include "classlib/pictures/picture.h"
#include "classlib/streaming/record.h"
#include "classlib/sysutils.h"
#include "designer/vector_text/glyph_outline.h"
#include "skin/form/skin_primitives.h"
#include "skin/skin_message.h"
#include "skin/skin_reader.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

namespace {
// libFuzzer takes its longest input length from the corpus: small seeds keep
// the mutations fast.
constexpr qsizetype kMaxSeed = 16 * 1024;
// The cap counts distinct accepted seeds. Once a target holds 48, every later Add to it is
// dropped, so the order of the calls in main decides which sources make it in.
constexpr int kMaxPerTarget = 48;

// Any unreadable file ends the whole run with status 1, so every path read here must exist under
// the source folder.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return f.readAll();
}

// Only regular files are listed, sorted by name. That keeps seed names, and which seeds pass the
// cap, the same from run to run.
QStringList FilesIn(const QString& folder, const QStringList& patterns)
{
    QStringList paths;
    for (const QFileInfo& i : QDir(folder).entryInfoList(patterns, QDir::Files, QDir::Name))
        paths << i.filePath();
    return paths;
}

// One folder per target, one file per distinct input, named after where it came from.
class TCorpus {
public:
    explicit TCorpus(const QString& folder) : FFolder(folder) {}

    // Checks run in order. Empty inputs and inputs over kMaxSeed are dropped silently, then the
    // per-target cap applies, then duplicates by content. The name is made file-safe by turning
    // each run of other characters into one '-', so "Píseň x" becomes "P-se-x".
    void Add(const QString& target, const QString& name, const QByteArray& bytes)
    {
        if (bytes.isEmpty() || bytes.size() > kMaxSeed)
            return;
        QSet<QByteArray>& seen = FSeen[target];
        if (seen.size() >= kMaxPerTarget)
            return;
        if (!Unique(seen, bytes))
            return;
        // A target's folder is created only when it accepts a seed.
        const QString dir = FFolder + QLatin1Char('/') + target;
        QDir().mkpath(dir);
        const QString base = QString(name).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._+-]+")),
                                                   QStringLiteral("-"));
        QString file = base;
        // A name already taken gets -2, -3 and so on. Only this run's files can collide, since the
        // corpus folder starts out absent.
        for (int n = 2; QFile::exists(dir + QLatin1Char('/') + file); ++n)
            file = QStringLiteral("%1-%2").arg(base).arg(n);
        QFile f(dir + QLatin1Char('/') + file);
        // A failed or short write ends the run with status 1.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", qPrintable(f.fileName()));
            std::exit(1);
        }
    }

    // Every key of FSeen is created on the way to an insert, so each listed target has at least
    // one seed, in name order.
    void Report() const
    {
        for (auto it = FSeen.begin(); it != FSeen.end(); ++it)
            std::printf("%-26s %3lld seeds\n", qPrintable(it.key()), static_cast<long long>(it.value().size()));
    }
    int Targets() const { return static_cast<int>(FSeen.size()); }

private:
    // Equality is decided by the SHA-1 of the content, and only the hash is kept. Two inputs with
    // different names but the same bytes make one seed.
    static bool Unique(QSet<QByteArray>& seen, const QByteArray& bytes)
    {
        const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
        if (seen.contains(hash))
            return false;
        seen.insert(hash);
        return true;
    }

    QString FFolder;
    // For each target, the hashes of its accepted seeds; the size of a set is that target's seed
    // count.
    QMap<QString, QSet<QByteArray>> FSeen;
};

// Collects whatever a writer puts into a QIODevice, such as a graphic's SaveToStream, into a byte
// array.
QByteArray Bytes(const std::function<void(QIODevice&)>& write)
{
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    write(b);
    return out;
}

// Packs each value little-endian into its given number of bytes, low byte first, dropping higher
// bytes. So {{0x1234, 2}} gives 34 12, {{-3, 1}} gives FD and {{300, 1}} gives 2C.
QByteArray Le(std::initializer_list<std::pair<int64_t, int>> fields)
{
    QByteArray out;
    for (const auto& [value, bytes] : fields)
        for (int i = 0; i < bytes; ++i)
            out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// ---- Records --------------------------------------------------------------

struct TCutRecord {
    // The record's bytes exactly as they sit in the file, kept next to the parsed record.
    QByteArray Bytes;
    TComponentRecord Record;
};

// Reads records back to back. Each entry's bytes span from where its read began to where it ended.
// The first read error ends the loop but keeps the records before it, so a file with a damaged
// tail still yields its head.
std::vector<TCutRecord> CutRecords(const QByteArray& file)
{
    std::vector<TCutRecord> out;
    QBuffer buf;
    buf.setData(file);
    buf.open(QIODevice::ReadOnly);
    while (!buf.atEnd()) {
        const qint64 start = buf.pos();
        try {
            TComponentRecord r = ReadRecord(buf);
            out.push_back({file.mid(start, buf.pos() - start), std::move(r)});
        } catch (const EReadError&) {
            break;
        }
    }
    return out;
}

// Records alike in class, role and the properties they carry add nothing to a corpus.
QString Shape(const TComponentRecord& r)
{
    // The key is the class name, the property names, the value of Tag only, and the child count.
    // Records that differ only in other property values share a key; a Tag of 5 and a Tag of 3 do
    // not.
    QString key = r.ClassName;
    for (const TRecordProperty& p : r.Properties)
        key += QLatin1Char(' ') + p.Name + (p.Name == QLatin1String("Tag") ? QString::number(p.Value.Int) : QString());
    return key + QString::number(r.Children.size());
}

// A bitmap file no larger than side x side, in its own pixel format.
QByteArray CutBitmap(const QByteArray& file, int side, QImage* image = nullptr)
{
    // A bitmap that fails to load returns empty bytes, which Add skips, and leaves *image
    // untouched.
    TBitmap b;
    try {
        QBuffer in;
        in.setData(file);
        in.open(QIODevice::ReadOnly);
        b.LoadFromStream(in);
    } catch (const Exception&) {
        return {};
    }
    // The image is taken before any cut, so callers get the whole picture.
    if (image)
        *image = b.Image();
    // A bitmap that already fits goes in byte for byte. With side 32, a 40x20 bitmap is resized to
    // 32x20 and saved again.
    if (b.Width() <= side && b.Height() <= side)
        return file;
    b.SetSize(std::min(b.Width(), side), std::min(b.Height(), side));
    return b.SaveToBytes();
}

void AddGraphicFiles(TCorpus& c, const QString& name, TPicture& picture)
{
    // A picture with no graphic adds nothing.
    TGraphic* g = picture.Graphic();
    if (!g)
        return;
    // The graphic is saved as its own file, then routed by kind: bitmaps by class name, cut to 32;
    // icons as they are; metafiles through dynamic_cast, named .emf or .wmf by Enhanced(). Any
    // other class adds nothing.
    const QByteArray file = Bytes([g](QIODevice& d) { g->SaveToStream(d); });
    const QString kind = g->ClassName();
    if (kind == QLatin1String("TBitmap"))
        c.Add(QStringLiteral("fuzz_bmp"), name + QStringLiteral(".bmp"), CutBitmap(file, 32));
    else if (kind == QLatin1String("TIcon"))
        c.Add(QStringLiteral("fuzz_icon"), name + QStringLiteral(".ico"), file);
    else if (const auto* m = dynamic_cast<const TMetafile*>(g))
        c.Add(QStringLiteral("fuzz_metafile"), name + (m->Enhanced() ? QStringLiteral(".emf") : QStringLiteral(".wmf")), file);
}

void AddRecordFiles(TCorpus& c, const QString& source)
{
    // Test projects come first, then every file in the style folder.
    QStringList files = FilesIn(source + QStringLiteral("/tests/data/projects"), {QStringLiteral("*.tvk")});
    files += FilesIn(source + QStringLiteral("/data/Style"), {QStringLiteral("*")});
    // Shapes are shared across all files, so a shape seen in an earlier file is skipped in later
    // ones.
    QSet<QString> shapes;
    for (const QString& path : files) {
        const QString file = QFileInfo(path).fileName();
        const QByteArray bytes = ReadFile(path);
        // The whole file goes in first, as long as it fits within kMaxSeed.
        c.Add(QStringLiteral("fuzz_project_file"), file, bytes);
        QByteArray parameters; // the template parameters alone: what a project is checked by
        for (const TCutRecord& cut : CutRecords(bytes)) {
            const TComponentRecord& r = cut.Record;
            // Records with a Tag of 5 are joined into one more project-file seed per file. When
            // there are none it stays empty, and Add skips it.
            if (const TRecordProperty* tag = r.Find(QStringLiteral("Tag")); tag && tag->Value.Int == 5)
                parameters += cut.Bytes;
            const QString name = file + QLatin1Char('-') + r.Name + QLatin1Char('-') + r.ClassName;
            if (r.ClassName == QLatin1String("TFImage") || r.ClassName == QLatin1String("TCFImage"))
                c.Add(QStringLiteral("fuzz_picture_text_record"), name, cut.Bytes);
            // Picture data is taken from every record before the shape check, so records of a
            // repeated shape still contribute their pictures.
            if (const TRecordProperty* data = r.Find(QStringLiteral("Picture.Data"))) {
                c.Add(QStringLiteral("fuzz_picture_data"), name, data->Value.Bytes);
                TPicture picture;
                // A picture that cannot be read leaves only its raw data seed.
                try {
                    picture.ReadDataFromBytes(data->Value.Bytes);
                    AddGraphicFiles(c, name, picture);
                } catch (const Exception&) {
                }
            }
            // Records of a shape already seen stop here. The same bytes then go to both
            // class-record targets.
            if (shapes.contains(Shape(r)))
                continue;
            shapes.insert(Shape(r));
            c.Add(QStringLiteral("fuzz_saved_class_record"), name, cut.Bytes);
            c.Add(QStringLiteral("fuzz_component_record"), name, cut.Bytes);
        }
        c.Add(QStringLiteral("fuzz_project_file"), file + QStringLiteral("-parameters"), parameters);
    }
    // A record built by the test helper, added after all the files.
    c.Add(QStringLiteral("fuzz_component_record"), QStringLiteral("text-object"), StreamTest::TextObjectRecord());
}

// ---- Pictures -------------------------------------------------------------

// A bitmap of the graphic, no larger than side x side (cut, not scaled).
void CopyCut(const TGraphic& g, int side, TBitmap& into)
{
    // The graphic is converted to a bitmap first, then cut to at most side in each direction.
    into.Assign(&g);
    into.SetSize(std::min(into.Width(), side), std::min(into.Height(), side));
}

// Wraps the graphic as picture data bytes, the same form that the picture-data target also gets
// from records.
QByteArray Framed(const TGraphic& g)
{
    TPicture p;
    p.SetGraphic(&g);
    return p.DataBytes();
}

// The 32-bit pixels of an image as bytes.
QByteArray Pixels(const QImage& image, qsizetype limit)
{
    // Converting to RGB32 makes every pixel four bytes. A 48x32 image gives 6144 bytes, cut to
    // 4096 (1024 pixels).
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    return QByteArray(reinterpret_cast<const char*>(rgb.constBits()), std::min(rgb.sizeInBytes(), limit));
}

void AddBlurSeeds(TCorpus& c, const QString& name, const QImage& image)
{
    // Sizes and radii of a label picture's blur and past both ends of its range.
    struct TCase {
        int W, H, Radius, Tail;
    };
    // Each case gives width, height, radius and tail.
    const TCase cases[] = {{16, 16, 1, 0}, {48, 32, 3, 0}, {95, 12, 10, 4}, {7, 60, 100, 8}, {30, 30, 0, 0}, {20, 9, -3, 1}};
    int i = 0;
    for (const TCase& k : cases) {
        // The header is four single bytes, with width and height stored less one so that 256 fits.
        // Case {95, 12, 10, 4} gives 5E 0B 0A 04. A radius of -3 becomes FD, and 100 becomes 64.
        const QByteArray head = Le({{k.W - 1, 1}, {k.H - 1, 1}, {k.Radius, 1}, {k.Tail, 1}});
        const QImage part = image.copy(0, 0, k.W, k.H);
        c.Add(QStringLiteral("fuzz_gauss_blur"), QStringLiteral("%1-%2").arg(name).arg(++i), head + Pixels(part, 4096));
    }
}

void AddPictures(TCorpus& c, const QString& source)
{
    // Logos: GIF as they ship, then as bitmaps of every pixel format and as icons.
    const std::pair<TPixelFormat, int> formats[] = {{pf1bit, 1},   {pf4bit, 4},   {pf8bit, 8},  {pf15bit, 15},
                                                    {pf16bit, 16}, {pf24bit, 24}, {pf32bit, 32}};
    // The format index runs on across logos, two formats per logo. The first logo gets 1 and 4
    // bits, the second 8 and 15, and the fourth 32 and then 1, since index 7 wraps to 0.
    size_t format = 0;
    bool blurred = false;
    for (const QString& path : FilesIn(source + QStringLiteral("/data/Loga"), {QStringLiteral("*.gif")})) {
        const QString name = QFileInfo(path).fileName();
        TPicture logo;
        logo.LoadFromFile(path);
        c.Add(QStringLiteral("fuzz_picture_data"), name, logo.DataBytes());
        TBitmap b;
        CopyCut(*logo.Graphic(), 32, b);
        for (int n = 0; n < 2; ++n, ++format) {
            const auto [f, bits] = formats[format % std::size(formats)];
            // The same bitmap is converted in turn, and the last format it gets is the one Framed
            // sees below.
            b.SetPixelFormat(f);
            c.Add(QStringLiteral("fuzz_bmp"), QStringLiteral("%1-%2bit.bmp").arg(name).arg(bits), b.SaveToBytes());
        }
        c.Add(QStringLiteral("fuzz_picture_data"), name + QStringLiteral("-bitmap"), Framed(b));
        // Blur seeds come from the first logo only.
        if (!blurred) {
            AddBlurSeeds(c, name, b.Image());
            blurred = true;
        }
        for (int side : {16, 32}) {
            QByteArray ico;
            QBuffer out(&ico);
            out.open(QIODevice::WriteOnly);
            // Qt's ico writer makes each icon, scaled rather than cut, to 16 and 32 pixels. If
            // TIcon refuses the result, only the raw ico seed is kept.
            QImageWriter(&out, "ico").write(b.Image().scaled(side, side));
            c.Add(QStringLiteral("fuzz_icon"), QStringLiteral("%1-%2.ico").arg(name).arg(side), ico);
            TIcon icon;
            try {
                icon.LoadFromBytes(ico);
                c.Add(QStringLiteral("fuzz_picture_data"), QStringLiteral("%1-%2-icon").arg(name).arg(side), Framed(icon));
            } catch (const Exception&) {
            }
        }
    }
    // Backgrounds: cut down to a few dozen pixels and compressed again.
    for (const QString& path : FilesIn(source + QStringLiteral("/data/Background"), {QStringLiteral("*.jpg")})) {
        TJPEGImage full;
        full.LoadFromBytes(ReadFile(path));
        TBitmap b;
        // The background is scaled to 40x30 whatever its proportions, then encoded again at
        // quality 75.
        b.SetImage(full.Image().scaled(40, 30));
        TJPEGImage small;
        small.Assign(&b);
        small.SetCompressionQuality(75);
        c.Add(QStringLiteral("fuzz_picture_data"), QFileInfo(path).fileName(), Framed(small));
        // The same bytes as a phone writes them: an Exif segment after the
        // start marker, each way round and in both byte orders.
        QByteArray jpeg;
        QBuffer out(&jpeg);
        out.open(QIODevice::WriteOnly);
        small.SaveToStream(out);
        const QString name = QFileInfo(path).completeBaseName();
        // The plain JPEG comes first. The loop then runs o = 2, 5, 8, each in little and big byte
        // order: six Exif variants per background, each inserted after the two-byte start marker.
        c.Add(QStringLiteral("fuzz_jpeg_orientation"), name + QStringLiteral(".jpg"), jpeg);
        for (int o = 2; o <= 8; o += 3)
            for (const bool big : {false, true})
                c.Add(QStringLiteral("fuzz_jpeg_orientation"),
                      QStringLiteral("%1-exif%2%3.jpg").arg(name).arg(o).arg(big ? "mm" : "ii"),
                      jpeg.left(2) + TestSupport::ExifSegment(o, big) + jpeg.mid(2));
    }
    // The bitmaps built into the skin engine.
    for (const QString& path : FilesIn(source + QStringLiteral("/src/skin/resources"), {QStringLiteral("*.bmp")}))
        c.Add(QStringLiteral("fuzz_bmp"), QFileInfo(path).fileName(), ReadFile(path));
}

void AddMetafiles(TCorpus& c)
{
    using namespace MetafileBuilder;
    // A 6x4 tile of one colour, drawn by StretchDib and BitBlt below.
    QImage tile(6, 4, QImage::Format_RGB32);
    tile.fill(qRgb(200, 40, 90));
    TEmf shapes;
    shapes.Pen(1, 0x0000FF, 2);
    shapes.Brush(2, 0x00FF00);
    shapes.Select(1);
    shapes.Select(2);
    shapes.Rectangle(2, 2, 30, 20);
    shapes.Ellipse(10, 5, 40, 28);
    shapes.Rec(44, {1, 1, 20, 20, 6, 6});
    shapes.Rec(45, {0, 0, 40, 30, 40, 15, 0, 15});
    shapes.Rec(46, {0, 0, 40, 30, 20, 0, 20, 30});
    shapes.Rec(47, {0, 0, 40, 30, 0, 0, 40, 0});
    shapes.MoveTo(0, 0);
    shapes.LineTo(47, 31);
    shapes.ArcTo(5, 5, 25, 25, 25, 15, 5, 15);
    shapes.Polygon({{1, 1}, {20, 3}, {11, 25}});
    shapes.ExtPen(3, 0x10000 | 7, 3, 0xFF0000, {4, 2});
    shapes.Select(3);
    shapes.Stock(5);
    shapes.Rec(40, {1});
    c.Add(QStringLiteral("fuzz_metafile"), QStringLiteral("shapes.emf"), shapes.Build(48, 32));

    TEmf text;
    text.Font(1, -14, QStringLiteral("Arial"), 700, 450);
    text.Select(1);
    text.Rec(24, {0x000080});
    text.Rec(18, {1});
    text.Rec(22, {24});
    text.Text(4, 20, QStringLiteral("Píseň"), {8, 8, 8, 8, 8});
    text.Rec(33, {});
    text.Xform(35, 1, 0.2f, 0, 1, 3, 2);
    text.StretchDib(2, 2, 20, 12, tile);
    text.Xform(36, 0.5f, 0, 0, 0.5f, 0, 0, 2);
    text.BitBlt(30, 10, tile);
    text.Rec(34, {-1});
    c.Add(QStringLiteral("fuzz_metafile"), QStringLiteral("text-and-pictures.emf"), text.Build(48, 32));

    TEmf paths;
    paths.Rec(17, {8});
    paths.Rec(9, {100, 100});
    paths.Rec(10, {-10, -10});
    paths.Rec(11, {48, 32});
    paths.Rec(12, {0, 0});
    paths.Rec(30, {0, 0, 80, 60});
    paths.Rec(29, {10, 10, 20, 20});
    paths.Rec(59, {});
    paths.MoveTo(0, 0);
    paths.LineTo(90, 10);
    paths.LineTo(40, 90);
    paths.Rec(61, {});
    paths.Rec(60, {});
    paths.Rec(62, {0, 0, 90, 90});
    paths.Rec(15, {5, 5, 0xFF});
    c.Add(QStringLiteral("fuzz_metafile"), QStringLiteral("paths-and-clipping.emf"), paths.Build(48, 32));

    TWmf wmf;
    wmf.Window(0, 0, 480, 320);
    wmf.Pen(0x0000FF, 3);
    wmf.Brush(0x00FFFF, 0);
    wmf.Select(0);
    wmf.Select(1);
    wmf.Rectangle(10, 10, 200, 150);
    wmf.Rec(0x0418, {300, 460, 100, 250});
    wmf.Rec(0x0214, {0, 0});
    wmf.Rec(0x0213, {320, 480});
    wmf.Delete(0);
    // The same WMF goes in twice, once from Build and once as the body alone.
    c.Add(QStringLiteral("fuzz_metafile"), QStringLiteral("shapes.wmf"), wmf.Build(0, 0, 480, 320, 1440));
    c.Add(QStringLiteral("fuzz_metafile"), QStringLiteral("shapes-bare.wmf"), wmf.Body());
}

// ---- INI files ------------------------------------------------------------

// The file in pieces of about size bytes, each beginning with the header of
// the section its first line lies in: the readers' cost grows with the lines.
QList<QByteArray> Pieces(const QByteArray& text, qsizetype size)
{
    // Example with size 20 and the lines "[A]", "k=123456789", "m=123456789": the first piece
    // holds "[A]" and k, and at m the piece would reach 29 bytes, so a new piece starts with "[A]"
    // again and takes m.
    QList<QByteArray> pieces;
    QByteArray section, piece;
    for (const QByteArray& line : TSkinReader::SplitLines(text)) {
        // The check leaves out the CRLF, so a piece can run a little past size. A single line
        // longer than size still becomes a piece of its own.
        if (!piece.isEmpty() && piece.size() + line.size() > size) {
            pieces.append(piece);
            // A piece that starts at a section header does not repeat the previous header.
            piece = line.startsWith('[') ? QByteArray() : section;
        }
        if (line.startsWith('['))
            section = line + "\r\n";
        piece += line + "\r\n";
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}

void AddPieces(TCorpus& c, const QString& target, const QString& name, const QByteArray& text, qsizetype size)
{
    // Pieces are numbered from 1, as in "language.ini-1".
    int i = 0;
    for (const QByteArray& piece : Pieces(text, size))
        c.Add(target, QStringLiteral("%1-%2").arg(name).arg(++i), piece);
}

void AddIniFiles(TCorpus& c, const QString& source)
{
    const QByteArray templates = ReadFile(source + QStringLiteral("/data/defcd.ini"));
    const QByteArray language = ReadFile(source + QStringLiteral("/data/language.ini"));
    // The whole template file goes in only if it fits kMaxSeed. The quick INI target gets the
    // template pieces but only the first language piece.
    c.Add(QStringLiteral("fuzz_template_file"), QStringLiteral("defcd.ini"), templates);
    AddPieces(c, QStringLiteral("fuzz_template_file"), QStringLiteral("defcd.ini"), templates, 512);
    AddPieces(c, QStringLiteral("fuzz_language_file"), QStringLiteral("language.ini"), language, 1024);
    AddPieces(c, QStringLiteral("fuzz_quick_ini"), QStringLiteral("defcd.ini"), templates, 512);
    c.Add(QStringLiteral("fuzz_quick_ini"), QStringLiteral("language.ini"), Pieces(language, 1024).first());
}

// ---- Skins ----------------------------------------------------------------

// Every picture a description names becomes one of the fuzz target's own
// pictures "a.bmp" .. "d.bmp", so that its pictures are found and drawn.
QByteArray WithFuzzPictures(const QByteArray& ini)
{
    QList<QByteArray> lines = TSkinReader::SplitLines(ini);
    int n = 0;
    for (QByteArray& line : lines) {
        // eq > 0 skips lines that start with '='.
        const qsizetype eq = line.indexOf('=');
        if (eq > 0 && line.trimmed().toLower().endsWith(".bmp"))
            line = line.left(eq + 1) + QByteArray(1, char('a' + n++ % 4)) + ".bmp";
    }
    // Lines are joined with CRLF and end with one, whatever line ends the input used.
    return lines.join("\r\n") + "\r\n";
}

// The input of the skin-primitive target: the operation, its numbers, then pixels.
QByteArray PrimitiveSeed(int op, bool vertical, bool flag, int frames, int frame, const QImage& image,
                         const TSkinMargins& m, int left, int top, int w, int h, const QByteArray& extra = {})
{
    // The header is 33 bytes: five single bytes, then width-1 and height-1 in two bytes each, four
    // margins in four bytes each, then left, top, w and h in two bytes each. A 96-wide image
    // stores 5F 00.
    QByteArray seed = Le({{op, 1}, {vertical, 1}, {flag, 1}, {frames - 1, 1}, {frame, 1}, {image.width() - 1, 2},
                          {image.height() - 1, 2}, {m.Left, 4}, {m.Top, 4}, {m.Right, 4}, {m.Bottom, 4}, {left, 2},
                          {top, 2}, {w, 2}, {h, 2}});
    seed += extra;
    // One byte a pixel: the key colour where the picture has it.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // Whole rows are added while the seed is under 4096 bytes, so the last row can run past that.
    for (int y = 0; y < rgb.height() && seed.size() < 4096; ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            // Masking with 0xBF clears bit 0x40 on every grey, so only the key-colour byte 0xC0
            // has that bit set.
            seed.append(p == qRgb(255, 0, 255) ? char(0xC0) : char(qGray(p) & 0xBF));
        }
    return seed;
}

void AddPrimitiveSeeds(TCorpus& c, const QString& name, const QImage& button, const QImage& border)
{
    const TSkinMargins none{}, caption{10, 0, 10, 0};
    // Ops 0 to 6 run on both pictures. The button is four frames, frame 1, area 5,5 of 18x16. The
    // border is two frames, vertical for odd ops, drawn into 320x24 with 10-pixel side margins.
    for (int op = 0; op < 7; ++op) {
        c.Add(QStringLiteral("fuzz_skin_primitives"), QStringLiteral("%1-button-%2").arg(name).arg(op),
              PrimitiveSeed(op, false, true, 4, 1, button, none, 5, 5, 18, 16));
        c.Add(QStringLiteral("fuzz_skin_primitives"), QStringLiteral("%1-border-%2").arg(name).arg(op),
              PrimitiveSeed(op, op % 2, false, 2, 0, border, caption, 0, 0, 320, 24));
    }
    // Regions: the exact key, then the key with a tolerance.
    for (int tolerance : {0, 8})
        c.Add(QStringLiteral("fuzz_skin_primitives"), QStringLiteral("%1-region-%2").arg(name).arg(tolerance),
              PrimitiveSeed(7, false, false, 1, 0, border, none, 0, 0, 0, 0,
                            Le({{tolerance, 1}, {tolerance, 1}, {tolerance, 1}, {255, 1}, {0, 1}, {255, 1},
                                {40, 4}, {60, 4}})));
}

void AddSkin(TCorpus& c, const QString& path, bool& primitives)
{
    const QString name = QFileInfo(path).fileName();
    const QByteArray archive = ReadFile(path);
    // Decoding is the slow part: the shipped archives go in cut down, below.
    if (archive.size() <= 8 * 1024)
        c.Add(QStringLiteral("fuzz_skin_archive"), name, archive);
    TSkinReader reader;
    reader.SetReportFailures(false);
    // Failure reports are switched off, so a refused archive just returns.
    if (!reader.LoadFromStream(archive))
        return; // an archive refused whole is a seed of the archive reader only
    QList<SkinPack::TEntry> small;
    QImage button, border;
    for (const QString& entry : reader.Names()) {
        QByteArray data;
        reader.ExtractByName(entry, data);
        const QString lower = entry.toLower();
        if (lower.endsWith(QLatin1String(".ini"))) {
            AddPieces(c, QStringLiteral("fuzz_quick_ini"), name + QStringLiteral("-") + entry, data, 1024);
            c.Add(QStringLiteral("fuzz_skin_description"), name + QStringLiteral("-") + entry, data);
            c.Add(QStringLiteral("fuzz_skin_description"), name + QStringLiteral("-pictures"), WithFuzzPictures(data));
            // Descriptions are put at the front, so the rebuilt archive lists them before its
            // bitmaps.
            small.prepend({entry, data});
        } else if (lower.endsWith(QLatin1String(".bmp"))) {
            QImage image;
            const QByteArray cut = CutBitmap(data, 24, &image);
            // A skin's bitmaps are all of one kind: a few of each skin are seeds.
            if (small.size() < 4) {
                c.Add(QStringLiteral("fuzz_bmp"), name + QStringLiteral("-") + entry, cut);
                small.append({entry, cut});
            }
            // The image is the full bitmap from CutBitmap. The last entry named close… or top…
            // wins.
            if (lower.startsWith(QLatin1String("close")))
                button = image;
            else if (lower.startsWith(QLatin1String("top")))
                border = image;
        }
    }
    // The archive and its container cut down to the description and a few bitmaps.
    c.Add(QStringLiteral("fuzz_skin_archive"), name + QStringLiteral("-small"), SkinPack::BuildArchive(small));
    c.Add(QStringLiteral("fuzz_skin_container"), name + QStringLiteral("-small"), SkinPack::BuildContainer(small));
    // Only the first skin that has both pictures makes primitive seeds. The button is clipped to
    // 96 pixels wide, and the border to 64x40.
    if (!primitives && !button.isNull() && !border.isNull()) {
        AddPrimitiveSeeds(c, name, button.copy(0, 0, std::min(button.width(), 96), button.height()),
                          border.copy(0, 0, std::min(border.width(), 64), std::min(border.height(), 40)));
        primitives = true;
    }
}

void AddSkins(TCorpus& c, const QString& source)
{
    // Skin messages are swallowed so that broken archives do not stop the run.
    SetSkinMessageHandler([](const QString&) {});
    QStringList archives = FilesIn(source + QStringLiteral("/data/skiny"), {QStringLiteral("*.skn")});
    archives += FilesIn(source + QStringLiteral("/src/skin/resources"), {QStringLiteral("*.skn")});
    archives += FilesIn(source + QStringLiteral("/tests/data/lzhuf"), {QStringLiteral("*.skn")});
    bool primitives = false;
    for (const QString& path : archives)
        AddSkin(c, path, primitives);
    // Containers that are already unpacked go in as they are.
    for (const QString& path : FilesIn(source + QStringLiteral("/tests/data/lzhuf"), {QStringLiteral("skin-*.unpacked")}))
        c.Add(QStringLiteral("fuzz_skin_container"), QFileInfo(path).fileName(), ReadFile(path));
}

// ---- Replies the tests serve ----------------------------------------------

// The string literals of a C++ source, adjacent ones joined, escapes undone.
QList<QByteArray> StringLiterals(const QByteArray& src)
{
    QList<QByteArray> out;
    bool joining = false;
    for (qsizetype i = 0; i < src.size(); ++i) {
        const char ch = src[i];
        if (ch == '/' && i + 1 < src.size() && (src[i + 1] == '/' || src[i + 1] == '*')) {
            i = src[i + 1] == '/' ? src.indexOf('\n', i) : src.indexOf("*/", i + 2) + 1;
            if (i <= 0)
                break;
            continue;
        }
        if (ch == '\'') { // a character literal, possibly '"'
            // i lands on the closing quote: '"' moves 2, and '\"' moves 3.
            i += src[i + 1] == '\\' ? 3 : 2;
            joining = false;
            continue;
        }
        if (ch != '"') {
            // Any other non-space character ends joining, so "250 ok\r\n" "." becomes one literal,
            // while "a" + "b" stays two.
            if (!QChar(QLatin1Char(ch)).isSpace())
                joining = false;
            continue;
        }
        QByteArray text;
        for (++i; i < src.size() && src[i] != '"'; ++i) {
            if (src[i] != '\\') {
                text += src[i];
                continue;
            }
            const char e = src[++i];
            switch (e) {
            case 'r': text += '\r'; break;
            case 'n': text += '\n'; break;
            case 't': text += '\t'; break;
            // \0 gives one NUL byte, and any digits after it stay as text.
            case '0': text += '\0'; break;
            // \x takes every hex digit that follows, so "\x1b" gives the byte 1B.
            case 'x': {
                qsizetype end = i + 1;
                while (end < src.size() && std::isxdigit(static_cast<unsigned char>(src[end])))
                    ++end;
                text += char(src.mid(i + 1, end - i - 1).toInt(nullptr, 16));
                i = end - 1;
                break;
            }
            default: text += e; break;
            }
        }
        if (joining)
            out.last() += text;
        else
            out.append(text);
        joining = true;
    }
    return out;
}

void AddServedReplies(TCorpus& c, const QString& source)
{
    // CDDB replies: a three-digit code, then lines.
    QStringList cddb = FilesIn(source + QStringLiteral("/tests/catalogue"), {QStringLiteral("*.cpp")});
    cddb << source + QStringLiteral("/tests/designer/disc_lookup_test.cpp");
    // The pattern wants three digits, a space or dash, and a newline somewhere later;
    // dot-matches-all lets .* cross lines. "210 Found\r\n.\r\n" matches, but "200" alone does not.
    static const QRegularExpression reply(QStringLiteral("^[0-9]{3}[ -].*\\n"), QRegularExpression::DotMatchesEverythingOption);
    for (const QString& path : cddb) {
        int i = 0;
        for (const QByteArray& text : StringLiterals(ReadFile(path)))
            if (reply.match(QString::fromUtf8(text)).hasMatch())
                c.Add(QStringLiteral("fuzz_cddb_reply"), QStringLiteral("%1-%2").arg(QFileInfo(path).baseName()).arg(++i), text);
    }
    // Version pages: a number, or markup. The first byte picks the content type
    // the server claims: 0 text/plain, 1 and 2 HTML, 3 none.
    const QString versions = source + QStringLiteral("/tests/designer/version_check_test.cpp");
    // Digits with only trailing whitespace, such as "42\n".
    static const QRegularExpression number(QStringLiteral("^[0-9]+\\s*$"));
    int i = 0;
    for (const QByteArray& text : StringLiterals(ReadFile(versions))) {
        const bool markup = text.contains('<');
        if (!markup && !number.match(QString::fromLatin1(text)).hasMatch())
            continue;
        // The explicit length of 2 keeps the leading NUL. Each literal gives two seeds, each one
        // with a type byte in front.
        for (char type : markup ? QByteArray("\x01\x02", 2) : QByteArray("\x00\x03", 2))
            c.Add(QStringLiteral("fuzz_version_page"), QStringLiteral("version-page-%1").arg(++i), type + text);
    }
}

// ---- Glyph outlines -------------------------------------------------------

void AddGlyphOutlines(TCorpus& c)
{
    // Bitmap coordinates (y down) as the vector text asks for them, and turned a quarter.
    MAT2 upright;
    upright.eM22 = -0x10000;
    MAT2 turned;
    turned.eM11 = 0;
    turned.eM12 = 0x10000;
    turned.eM21 = 0x10000;
    turned.eM22 = 0;
    // Eight bytes placed before each outline in the seed.
    const QByteArray pen = Le({{4 << 16, 4}, {26 << 16, 4}});
    int i = 0;
    // The loops cover 4 faces, 2 heights and 5 characters, 40 combinations in all.
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "Tahoma"})
        for (int height : {-24, -60})
            for (char32_t ch : {U'A', U'g', U'8', U'š', U'@'}) {
                TFont font;
                font.SetName(QString::fromLatin1(face));
                font.SetHeight(height);
                // i counts every combination, skipped ones too, so every seventh overall uses the
                // turned matrix.
                const MAT2& m = ++i % 7 == 0 ? turned : upright;
                GLYPHMETRICS gm;
                // The first call, with no buffer, returns the size needed. A failed or empty
                // result is skipped.
                const uint32_t size = GetGlyphOutline(font, ch, m, gm, 0, nullptr);
                // At height -60 only 'g' is kept, so at most 24 seeds come out.
                if (size == GDI_ERROR || size == 0 || (height < -24 && ch != U'g'))
                    continue;
                QByteArray outline(static_cast<qsizetype>(size), '\0');
                // The second call fills the buffer. An outline whose size changes between the
                // calls is dropped.
                if (GetGlyphOutline(font, ch, m, gm, size, reinterpret_cast<uint8_t*>(outline.data())) != size)
                    continue;
                c.Add(QStringLiteral("fuzz_glyph_outline"),
                      QStringLiteral("%1-%2-%3").arg(QString::fromLatin1(face)).arg(-height).arg(int(ch)), pen + outline);
            }
}
} // namespace

int main(int argc, char** argv)
{
    // This is set before QApplication exists, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // argc is checked after QApplication has taken its own options out of argv.
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_fuzz_seeds SOURCE_FOLDER CORPUS_FOLDER\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString corpus = QString::fromLocal8Bit(argv[2]);
    // A fresh folder guarantees that collisions and duplicates can only come from this run.
    if (QFileInfo::exists(corpus)) {
        std::fprintf(stderr, "make_fuzz_seeds: %s exists; the corpus is written into a new folder\n", argv[2]);
        return 2;
    }
    TCorpus c(corpus);
    // The order matters: under the per-target cap, earlier sources fill a target first.
    AddRecordFiles(c, source);
    AddPictures(c, source);
    AddMetafiles(c);
    AddIniFiles(c, source);
    AddSkins(c, source);
    AddServedReplies(c, source);
    AddGlyphOutlines(c);
    c.Report();
    return 0;
}
