// Reading the skin description into skin elements, and the derived images.
#include "classlib/graphics/types.h"
#include "classlib/sysutils.h"
#include "platform/system_metrics.h"
#include "skin/quick_ini.h"
#include "skin/skin_bitmaps.h"
#include "skin/skin_data.h"
#include "skin/form/skin_primitives.h"
#include "skin/skin_reader.h"

#include <QPainter>
#include <QtEndian>

namespace {
// Section that holds the frame sides, caption text and menu bar keys. SkinUnusableReason looks for
// it by name without regard to case.
const QString kPersonality = QStringLiteral("Personality");

// An absent or empty key gives def. Any other text goes to ColourFromText, so text with no digits
// in it yields RGB(0, 0, 0) rather than def.
TColor ReadColourText(const TQuickIni& ini, const QString& section, const QString& key, TColor def)
{
    const QString text = ini.ReadString(section, key, QString());
    return text.isEmpty() ? def : ColourFromText(text);
}

// Returns a null image when the key is missing, names no .bmp file, or the file does not decode.
// Callers treat a null image as "element not given".
QImage ReadImage(const TQuickIni& ini, const TSkinReader& reader, const QString& section, const QString& key)
{
    return LoadSkinBitmap(reader, ini.ReadString(section, key, QString()));
}

// Skin numbers are clamped where they are read. Sizes and positions far beyond
// any screen, or a frame count that leaves a frame no pixel, only come from a
// damaged description and would overflow the layout arithmetic or blank the frame.
constexpr int kMaxSkinExtent = 4096;
// Caps the caption font height in both directions, because ReadTitle lets the value be negative.
constexpr int kMaxFontHeight = 256;
// A skin picture longer than this is no picture of a window part.
constexpr int kMaxSkinBitmapSide = 8192;
// A frame side thicker than this leaves no window to speak of.
constexpr int kMaxFrameThickness = 256;

// A margin or clip width: 0 to the largest extent.
int ReadExtent(const TQuickIni& ini, const QString& section, const QString& key, int def)
{
    // For example, -5 becomes 0 and 10000 becomes 4096.
    return std::clamp(ini.ReadInteger(section, key, def), 0, kMaxSkinExtent);
}

// A position or shift, either way.
int ReadOffset(const TQuickIni& ini, const QString& section, const QString& key, int def)
{
    // For example, -9000 becomes -4096 and 9000 becomes 4096.
    return std::clamp(ini.ReadInteger(section, key, def), -kMaxSkinExtent, kMaxSkinExtent);
}

// "Trans": 0 and 1 mean what they say; anything else stays "not 1, not 0".
int ReadTrans(const TQuickIni& ini, const QString& section, const QString& key, int def)
{
    // For example, 7 becomes 2 and -1 becomes 0, so 2 stands for every value other than 0 and 1.
    return std::clamp(ini.ReadInteger(section, key, def), 0, 2);
}

// A frame count. One that is negative or leaves a frame less than a pixel of
// the strip is taken as not given.
int ReadFrames(const TQuickIni& ini, const QString& section, const QString& key, int def, int length)
{
    const int v = ini.ReadInteger(section, key, def);
    // Only 0 to max(1, length) is accepted. With a null image the length is 0, so only 0 or 1
    // survive. With a 30-pixel strip, 40 falls back to def.
    return v < 0 || v > std::max(1, length) ? def : v;
}

// A Tile above 1 becomes over.
int ReadTile(const TQuickIni& ini, const QString& section, const QString& key, int def, int over)
{
    const int v = ini.ReadInteger(section, key, def);
    // For example, 3 becomes over, while 0, 1 and negative values are kept as read.
    return v > 1 ? over : v;
}

// The sections that are caption buttons, in INI order.
QStringList CaptionButtonSections(const TQuickIni& ini, const QStringList& sections)
{
    // The loop walks backwards so that removeAt only shifts entries that have already been
    // checked.
    QStringList list = sections;
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        const QString upper = list[i].toUpper();
        // Only BUTTON-prefixed sections count, compared in upper case. The plain BUTTON, BUTTONS
        // and the radio/checkbox sections are excluded.
        bool keep = upper.startsWith(QLatin1String("BUTTON")) && upper != QLatin1String("BUTTONS") &&
                    upper != QLatin1String("BUTTON.RADIO") && upper != QLatin1String("BUTTON.CHECKBOX") &&
                    upper != QLatin1String("BUTTON");
        // A button with Action -1 is dropped unless Visibility is given as 0. An absent Visibility
        // reads as -1, so it is dropped too.
        if (keep && ini.ReadInteger(list[i], QStringLiteral("Action"), 0) == -1 &&
            ini.ReadInteger(list[i], QStringLiteral("Visibility"), -1) != 0)
            keep = false;
        if (!keep)
            list.removeAt(i);
    }
    return list;
}

// Packs the margins in left, top, right, bottom order for the nine-grid drawing calls.
TSkinMargins MarginsOf(const TDataSkinObject& o) { return {o.LeftWidth, o.TopHeight, o.RightWidth, o.BottomHeight}; }
} // namespace

// Takes the first three runs of ASCII digits as red, green and blue, and treats every other
// character as a separator. "RGB(10 , 20, 30)" gives 10, 20, 30. "5-7" gives 5, 7, 0, since the
// minus sign is skipped and missing channels stay 0.
TColor ColourFromText(const QString& text)
{
    int channels[3] = {0, 0, 0};
    int found = 0;
    qsizetype i = 0;
    while (i < text.size() && found < 3) {
        // QChar::isDigit also accepts non-ASCII digits. The > '9' test skips those, so only 0 to 9
        // can start a run.
        if (!text[i].isDigit() || text[i].unicode() > '9') {
            ++i;
            continue;
        }
        int v = 0;
        while (i < text.size() && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
            // The running value is capped at 1 << 24, so a long digit run cannot overflow int.
            v = std::min(v * 10 + (text[i].unicode() - '0'), 1 << 24);
            ++i;
        }
        channels[found++] = v;
    }
    return RGB(channels[0], channels[1], channels[2]);
}

// problem is optional. It is cleared on entry and set only on failure, in which case a null image
// is returned. A decoded image always comes back as Format_RGB32.
QImage DecodeSkinBitmap(const QByteArray& bytes, QString* problem)
{
    // Reports the failure text to the caller when asked for, and gives the null image that every
    // failure path returns.
    auto fail = [problem](const QString& text) {
        if (problem)
            *problem = text;
        return QImage();
    };
    if (problem)
        problem->clear();
    if (bytes.isEmpty())
        return fail(QStringLiteral("v archivu chybí nebo je prázdný"));
    // The header is looked at before the picture is decoded, so that a made-up
    // size never asks for memory.
    auto u16 = [&bytes](int at) {
        // Reads past the end yield 0 instead of touching memory beyond the buffer. A truncated
        // header then shows up as a zero size.
        return at + 2 <= bytes.size() ? qFromLittleEndian<quint16>(bytes.constData() + at) : quint16(0);
    };
    auto u32 = [&bytes](int at) {
        return at + 4 <= bytes.size() ? qFromLittleEndian<quint32>(bytes.constData() + at) : quint32(0);
    };
    // 26 bytes is the 14-byte file header plus the smallest (12-byte core) info header.
    if (bytes.size() < 26 || !bytes.startsWith("BM"))
        return fail(QStringLiteral("není obrázek BMP"));
    const quint32 headerSize = u32(14);
    // A 12-byte core header stores 16-bit width and height at offsets 18 and 20, and the bit count
    // at 24. Larger headers use 32-bit fields at 18 and 22, the bit count at 28 and compression at
    // 30.
    const bool core = headerSize == 12;
    const qint64 width = core ? u16(18) : static_cast<qint32>(u32(18));
    const qint64 height = core ? u16(20) : static_cast<qint32>(u32(22));
    const int bits = core ? u16(24) : u16(28);
    const quint32 compression = core ? 0 : u32(30);
    // A negative height marks a top-down bitmap, so only its magnitude counts as the row count.
    const qint64 rows = height < 0 ? -height : height;
    if (width <= 0 || rows == 0)
        return fail(QStringLiteral("má nulový rozměr (%1 × %2 px)").arg(width).arg(height));
    if (width > kMaxSkinBitmapSide || rows > kMaxSkinBitmapSide)
        return fail(QStringLiteral("má nemožný rozměr %1 × %2 px").arg(width).arg(rows));
    // Uncompressed rows (plain or with bit fields) must all be there.
    if (compression == 0 || compression == 3) {
        // Rows are padded to 4 bytes. For example, width 10 at 24 bits gives (240 + 31) / 32 * 4 =
        // 32 bytes per row.
        const qint64 stride = (width * bits + 31) / 32 * 4;
        // Offset 10 holds the start of the pixel data. Compressed bitmaps skip this check because
        // their length cannot be predicted from the header.
        const qint64 needed = static_cast<qint64>(u32(10)) + stride * rows;
        if (bytes.size() < needed)
            return fail(QStringLiteral("je useknutý (%1 z %2 bajtů)").arg(bytes.size()).arg(needed));
    }
    QImage image;
    if (!image.loadFromData(bytes, "BMP") || image.isNull())
        return fail(QStringLiteral("je poškozený"));
    return image.convertToFormat(QImage::Format_RGB32);
}

// Anything not reported as .bmp is never read from the archive. Decoding problems are discarded
// here, and only the null image is returned.
QImage LoadSkinBitmap(const TSkinReader& reader, const QString& name)
{
    if (ExtractFileExt(name) != QLatin1String(".bmp"))
        return QImage();
    QByteArray bytes;
    reader.ExtractByName(name, bytes);
    return DecodeSkinBitmap(bytes, nullptr);
}

// Returns an empty string when the skin can be used, otherwise a message about the first problem
// found. The checks run in order: the description itself, [Personality], the four frame sides, the
// optional caption and menu bar pictures, then the caption buttons.
QString SkinUnusableReason(const TQuickIni& ini, const TSkinReader& reader, const QString& iniName)
{
    if (iniName.isEmpty())
        return QStringLiteral("Archiv neobsahuje popis skinu (soubor .ini).");
    QStringList sections;
    ini.ReadSections(sections);
    const bool hasPersonality = std::any_of(sections.begin(), sections.end(), [](const QString& name) {
        return name.compare(kPersonality, Qt::CaseInsensitive) == 0;
    });
    if (!hasPersonality)
        return QStringLiteral("Popis skinu „%1“ je prázdný nebo nečitelný: chybí v něm oddíl [Personality] s okraji "
                              "okna.")
            .arg(iniName);
    // A bitmap the description names for the frame, its caption or its menu bar.
    auto bitmap = [&](const QString& section, const QString& key, QString& problem) {
        // Any problem is prefixed with the file name, so a message names the exact picture at
        // fault.
        const QString name = ini.ReadString(section, key, QString());
        if (ExtractFileExt(name) != QLatin1String(".bmp")) {
            problem = name.isEmpty() ? QStringLiteral("popis skinu neudává jeho obrázek")
                                     : QStringLiteral("„%1“ není bitmapa .bmp").arg(name);
            return QImage();
        }
        QByteArray bytes;
        reader.ExtractByName(name, bytes);
        QImage image = DecodeSkinBitmap(bytes, &problem);
        if (!problem.isEmpty())
            problem = QStringLiteral("obrázek „%1“ %2").arg(name, problem);
        return image;
    };

    // The four sides of the frame: each must give a strip at least a pixel thick.
    for (const char* side : {"Left", "Right", "Top", "Bottom"}) {
        const QString name = QString::fromLatin1(side);
        const bool upright = name == QLatin1String("Left") || name == QLatin1String("Right");
        QString problem;
        const QImage image = bitmap(kPersonality, name, problem);
        if (!problem.isEmpty())
            return QStringLiteral("Okraj okna „%1“: %2.").arg(name, problem);
        // Frames of the left and right sides lie across the width, and those of the top and bottom
        // down the height. This matches ReadBorders.
        const int length = upright ? image.width() : image.height();
        // A Frame of 0 passes ReadFrames but is lifted to 1 here, which keeps the division below
        // safe. For example, a Left strip 24 pixels wide with LeftFrame=2 gives a thickness of 12.
        const int frames = std::max(1, ReadFrames(ini, kPersonality, name + QStringLiteral("Frame"), 1, length));
        const int thickness = length / frames;
        if (thickness < 1 || thickness > kMaxFrameThickness)
            return QStringLiteral("Okraj okna „%1“ by byl %2 px silný (obrázek %3 × %4 px, %5 snímků); "
                                  "použitelný je 1 až %6 px.")
                .arg(name)
                .arg(thickness)
                .arg(image.width())
                .arg(image.height())
                .arg(frames)
                .arg(kMaxFrameThickness);
    }
    // Optional parts of the caption and the menu bar: when named, they must be there.
    for (const char* key : {"TextBack", "menuBar"}) {
        // These two are optional. A name that is not .bmp is skipped rather than rejected.
        const QString name = ini.ReadString(kPersonality, QString::fromLatin1(key), QString());
        if (ExtractFileExt(name) != QLatin1String(".bmp"))
            continue;
        QString problem;
        bitmap(kPersonality, QString::fromLatin1(key), problem);
        if (!problem.isEmpty())
            return QStringLiteral("%1: %2.")
                .arg(QLatin1String(key) == QLatin1String("menuBar") ? QStringLiteral("Lišta nabídky")
                                                                     : QStringLiteral("Pozadí titulku"),
                     problem);
    }
    // Caption buttons: every named picture must be there, and a window must
    // keep a button that closes it.
    bool canClose = false;
    // Uses the same section filter as ReadCaptionButtons, so the buttons checked are the ones that
    // will be loaded.
    for (const QString& section : CaptionButtonSections(ini, sections)) {
        const QString name = ini.ReadString(section, QStringLiteral("ButtonImage"), QString());
        if (ExtractFileExt(name) != QLatin1String(".bmp"))
            continue;
        QString problem;
        bitmap(section, QStringLiteral("ButtonImage"), problem);
        if (!problem.isEmpty())
            return QStringLiteral("Tlačítko titulku [%1]: %2.").arg(section, problem);
        // Only buttons with a .bmp ButtonImage reach this point, so a close action without a
        // picture does not satisfy the check.
        canClose = canClose ||
                   ini.ReadInteger(section, QStringLiteral("Action"), 0) == static_cast<int>(TSysButtonAction::Close);
    }
    if (!canClose)
        return QStringLiteral("Popis skinu nemá tlačítko titulku, které zavírá okno (oddíl BUTTON s Action=0 a "
                              "obrázkem).");
    return QString();
}

// Left, Right, Top, Bottom, Buttons and Title are dereferenced without checks, so they must
// already exist. Colours are read before any element because ReadObjectKeys and ReadButtons
// default their text colours to Colours.ButtonText. Borders come first because ComputeBaseColour
// uses Top's image and frame count.
void TSkinData::ReadSkin(const TQuickIni& ini, const TSkinReader& reader)
{
    QStringList sections;
    ini.ReadSections(sections);
    // The display name comes from its own section, not from Personality.
    SkinName = ini.ReadString(QStringLiteral("TitlebarSkin"), QStringLiteral("SkinName"), QString());
    ReadBorders(ini, reader);
    ReadColours(ini, sections);
    ReadCaptionButtons(ini, reader, sections);
    ReadButtons(ini, reader);
    ReadTitle(ini, reader);

    // Progress reads its picture from the Bitmap key and takes no colour or frame keys.
    Progress = ReadBitmapObject(ini, reader, QStringLiteral("Progress"));
    ProgressChunk = ReadObject(ini, reader, QStringLiteral("Progress.Chunk"));
    MenuBar = ReadMenuBar(ini, reader);
    GroupBoxEdge = ReadObject(ini, reader, QStringLiteral("GroupBoxEdge"));
    GroupBox = ReadBoxLabel(ini, reader, QStringLiteral("GroupBox"));
    Tabs = ReadObjectWithGlyph(ini, reader, QStringLiteral("Tabs"), QStringLiteral("Border"));
    StatusBarEdges = ReadObject(ini, reader, QStringLiteral("StatusBarEdges"));
    TabPane = ReadObject(ini, reader, QStringLiteral("Tab.Pane"));
    // Tab pane margins are capped at 4 pixels each, whatever the description asks for.
    if (TabPane) {
        TabPane->LeftWidth = std::min(TabPane->LeftWidth, 4);
        TabPane->TopHeight = std::min(TabPane->TopHeight, 4);
        TabPane->RightWidth = std::min(TabPane->RightWidth, 4);
        TabPane->BottomHeight = std::min(TabPane->BottomHeight, 4);
    }
    ToolBars = ReadObject(ini, reader, QStringLiteral("ToolBars"));
    // Image2 from this glyph key is overwritten just below by a mirrored copy of the button
    // picture. This happens before MakeComboImage replaces Image with the built strip.
    ComboButton = ReadObjectWithGlyph(ini, reader, QStringLiteral("ComboButton"), QStringLiteral("****"));
    SunkEdge = ReadObject(ini, reader, QStringLiteral("SunkEdge"));
    if (ComboButton && !ComboButton->Image.isNull()) {
        ComboButton->Image2 = ComboButton->Image.convertToFormat(QImage::Format_RGB32);
        MirrorBitmap(ComboButton->Image2);
    }
    ExtraImages = ReadObject(ini, reader, QStringLiteral("ExtraImages"));
    Headerbar = ReadObject(ini, reader, QStringLiteral("Headerbar"));
    // Kept before SetFrameCounts, so that a Frame given in the description stops the fixed count
    // of 5 from overwriting it.
    FHeaderbarFrameRead = Headerbar ? Headerbar->Frame : 0;
    MenuItem = ReadObject(ini, reader, QStringLiteral("MenuItem"));
    MenuBackground = ReadObject(ini, reader, QStringLiteral("MenuBackground"));
    Scrollbar = ReadObject(ini, reader, QStringLiteral("Scrollbar"));
    HorzScroll = ReadObject(ini, reader, QStringLiteral("HorzScroll"));
    VertScroll = ReadObject(ini, reader, QStringLiteral("VertScroll"));
    HorzScrollThumb = ReadObject(ini, reader, QStringLiteral("HorzScrollThumb"));
    VertScrollThumb = ReadObject(ini, reader, QStringLiteral("VertScrollThumb"));
    TrackbarThumbHorz = ReadObject(ini, reader, QStringLiteral("Trackbar.ThumbHorz"));
    TrackbarThumbVert = ReadObject(ini, reader, QStringLiteral("Trackbar.ThumbVert"));
    TrackbarThumbLeft = ReadObject(ini, reader, QStringLiteral("Trackbar.ThumbLeft"));
    TrackbarThumbRight = ReadObject(ini, reader, QStringLiteral("Trackbar.ThumbRight"));
    TrackbarThumbUp = ReadObject(ini, reader, QStringLiteral("Trackbar.ThumbUp"));
    TrackbarThumbDown = ReadObject(ini, reader, QStringLiteral("Trackbar.ThumbDown"));
    UpDownHorz = ReadObjectWithGlyph(ini, reader, QStringLiteral("UpDown.Horz"), QStringLiteral("GlyphImage"));
    UpDownVert = ReadObjectWithGlyph(ini, reader, QStringLiteral("UpDown.Vert"), QStringLiteral("GlyphImage"));
    Track = ReadObject(ini, reader, QStringLiteral("Track"));
    // When the skin has no track picture, a built-in resource bitmap is used, so Track and
    // TrackVert are never null after this.
    if (!Track)
        Track = LoadDefaultTrack(QStringLiteral("TRACK"));
    TrackVert = ReadObject(ini, reader, QStringLiteral("TRACKVERT"));
    if (!TrackVert)
        TrackVert = LoadDefaultTrack(QStringLiteral("TRACKVERT"));

    // Frame counts must be final before the derived images below. MakeComboImage and
    // MakeComboArrow slice their strips by SunkEdge's and ComboButton's Frame.
    SetFrameCounts(ini);
    // The tool-bar gradient blends the base colour of this skin, so it is taken first.
    ComputeBaseColour();
    MakeComboImage();
    MakeComboArrow();
    MakeToolbarImage();

    // The brush and the end of loading come last, after every colour and image is in place.
    SkinBrush = QBrush(ToQColor(Colours.ButtonFace));
    FLoading = false;
}

// Image must already be set when withFrame is true, because the frame limit is the image's width.
// Absent colour numbers read as -1, and the text colours default to the already-read ButtonText.
void TSkinData::ReadObjectKeys(const TQuickIni& ini, const QString& section, TDataSkinObject& obj, bool withFrame)
{
    obj.Style = ini.ReadInteger(section, QStringLiteral("Style"), 0);
    obj.LeftWidth = ReadExtent(ini, section, QStringLiteral("LeftWidth"), 0);
    obj.RightWidth = ReadExtent(ini, section, QStringLiteral("RightWidth"), 0);
    obj.TopHeight = ReadExtent(ini, section, QStringLiteral("TopHeight"), 0);
    obj.BottomHeight = ReadExtent(ini, section, QStringLiteral("BottomHeight"), 0);
    if (withFrame)
        obj.Frame = ReadFrames(ini, section, QStringLiteral("Frame"), 0, obj.Image.width());
    obj.Trans = ReadTrans(ini, section, QStringLiteral("Trans"), 0);
    obj.Tile = ReadTile(ini, section, QStringLiteral("Tile"), 0, 0);
    obj.NormalColour = ini.ReadInteger(section, QStringLiteral("NormalColour"), -1);
    obj.MouseOverColour = ini.ReadInteger(section, QStringLiteral("MouseOverColour"), -1);
    obj.PressedColour = ini.ReadInteger(section, QStringLiteral("PressedColour"), -1);
    obj.NormalColour2 = ReadColourText(ini, section, QStringLiteral("NormalColour2"), Colours.ButtonText);
    obj.MouseOverColour2 = ReadColourText(ini, section, QStringLiteral("MouseOverColour2"), Colours.ButtonText);
    obj.PressedColour2 = ReadColourText(ini, section, QStringLiteral("PressedColour2"), Colours.ButtonText);
}

// Returns nullptr when the section names no usable Image. An absent element therefore stays null,
// and later steps check for that.
std::unique_ptr<TDataSkinObject> TSkinData::ReadObject(const TQuickIni& ini, const TSkinReader& reader,
                                                       const QString& section)
{
    QImage image = ReadImage(ini, reader, section, QStringLiteral("Image"));
    if (image.isNull())
        return nullptr;
    auto obj = std::make_unique<TDataSkinObject>(section);
    obj->Image = image;
    ReadObjectKeys(ini, section, *obj, true);
    return obj;
}

// Frame is not read from the description here. The glyph picture goes to Image2 and may be null
// while the object exists.
std::unique_ptr<TDataSkinBorder> TSkinData::ReadObjectWithGlyph(const TQuickIni& ini, const TSkinReader& reader,
                                                                const QString& section, const QString& glyphKey)
{
    QImage image = ReadImage(ini, reader, section, QStringLiteral("Image"));
    if (image.isNull())
        return nullptr;
    auto obj = std::make_unique<TDataSkinBorder>(section);
    obj->Image = image;
    ReadObjectKeys(ini, section, *obj, false);
    obj->Image2 = ReadImage(ini, reader, section, glyphKey);
    return obj;
}

// Unlike ReadObject, this reads the Bitmap key, skips frames and colours, and turns a Tile above 1
// into 1 instead of 0.
std::unique_ptr<TDataSkinObject> TSkinData::ReadBitmapObject(const TQuickIni& ini, const TSkinReader& reader,
                                                             const QString& section)
{
    QImage image = ReadImage(ini, reader, section, QStringLiteral("Bitmap"));
    if (image.isNull())
        return nullptr;
    auto obj = std::make_unique<TDataSkinObject>(section);
    obj->Image = image;
    obj->Style = ini.ReadInteger(section, QStringLiteral("Style"), 0);
    obj->LeftWidth = ReadExtent(ini, section, QStringLiteral("LeftWidth"), 0);
    obj->RightWidth = ReadExtent(ini, section, QStringLiteral("RightWidth"), 0);
    obj->TopHeight = ReadExtent(ini, section, QStringLiteral("TopHeight"), 0);
    obj->BottomHeight = ReadExtent(ini, section, QStringLiteral("BottomHeight"), 0);
    obj->Trans = ReadTrans(ini, section, QStringLiteral("Trans"), 0);
    obj->Tile = ReadTile(ini, section, QStringLiteral("Tile"), 0, 1);
    return obj;
}

std::unique_ptr<TDataSkinBoxLabel> TSkinData::ReadBoxLabel(const TQuickIni& ini, const TSkinReader& reader,
                                                           const QString& section)
{
    QImage image = ReadImage(ini, reader, section, QStringLiteral("Image"));
    if (image.isNull())
        return nullptr;
    auto obj = std::make_unique<TDataSkinBoxLabel>(section);
    obj->Image = image;
    ReadObjectKeys(ini, section, *obj, false);
    obj->BackgroundAlignment = ini.ReadInteger(section, QStringLiteral("BackgroundAlignment"), 0);
    obj->BackgroundLeftShift = ReadOffset(ini, section, QStringLiteral("BackgroundLeftShift"), 0);
    obj->BackgroundRightShift = ReadOffset(ini, section, QStringLiteral("BackgroundRightShift"), 0);
    return obj;
}

// All keys come from [Personality]. Tiling and both side widths default to 1, and the menu bar has
// no top or bottom margin.
std::unique_ptr<TDataSkinObject> TSkinData::ReadMenuBar(const TQuickIni& ini, const TSkinReader& reader)
{
    QImage image = ReadImage(ini, reader, kPersonality, QStringLiteral("menuBar"));
    if (image.isNull())
        return nullptr;
    auto obj = std::make_unique<TDataSkinObject>(QStringLiteral("MenuBar"));
    obj->Image = image;
    obj->Tile = ReadTile(ini, kPersonality, QStringLiteral("TileMenu"), 1, 1);
    obj->LeftWidth = ReadExtent(ini, kPersonality, QStringLiteral("TileLeftMenu"), 1);
    obj->RightWidth = ReadExtent(ini, kPersonality, QStringLiteral("TileRightMenu"), 1);
    obj->TopHeight = 0;
    obj->BottomHeight = 0;
    return obj;
}

void TSkinData::ReadBorders(const TQuickIni& ini, const TSkinReader& reader)
{
    // The bool marks the left and right sides, whose fixed end parts run top to bottom.
    const std::pair<TDataSkinBorder*, bool> sides[] = {
        {Left.get(), true}, {Right.get(), true}, {Top.get(), false}, {Bottom.get(), false}};
    for (const auto& [side, upright] : sides) {
        // The name is kept before the reset, because resetting clears every field from a previous
        // skin and the name is needed to build the keys.
        const QString name = side->Name;
        *side = TDataSkinBorder(name);
        side->Image = ReadImage(ini, reader, kPersonality, name);
        // Keys are the side name plus a suffix, for example LeftTopHeight and LeftBotHeight. On
        // the top and bottom sides the same keys give the left and right widths.
        const int first = ReadExtent(ini, kPersonality, name + QStringLiteral("TopHeight"), 0);
        const int second = ReadExtent(ini, kPersonality, name + QStringLiteral("BotHeight"), 0);
        if (upright) {
            side->TopHeight = first;
            side->BottomHeight = second;
        } else {
            side->LeftWidth = first;
            side->RightWidth = second;
        }
        // The side frames lie across the strip, the caption and bottom ones down it.
        side->Frame = ReadFrames(ini, kPersonality, name + QStringLiteral("Frame"), 1,
                                 upright ? side->Image.width() : side->Image.height());
        // The Stretch key sets Tile. Sides default to tiled and to Trans 1.
        side->Tile = ReadTile(ini, kPersonality, name + QStringLiteral("Stretch"), 1, 1);
        side->Trans = ReadTrans(ini, kPersonality, name + QStringLiteral("Trans"), 1);
    }
}

void TSkinData::ReadColours(const TQuickIni& ini, const QStringList& sections)
{
    const QString s = QStringLiteral("Colours");
    TSkinColours& c = Colours;
    c.WindowText = ReadColourText(ini, s, QStringLiteral("WindowText"), clWindowText);
    c.ButtonFace = ReadColourText(ini, s, QStringLiteral("ButtonFace"), clBtnFace);
    c.Scrollbar = ReadColourText(ini, s, QStringLiteral("Scrollbar"), clScrollBar);
    c.HilightText = ReadColourText(ini, s, QStringLiteral("HilightText"), clHighlightText);
    c.Hilight = ReadColourText(ini, s, QStringLiteral("Hilight"), clHighlight);
    // Menubar falls back to the ButtonFace read two lines above, so these reads must stay in this
    // order.
    c.Menubar = ReadColourText(ini, s, QStringLiteral("Menubar"), c.ButtonFace);
    c.Menu = ReadColourText(ini, s, QStringLiteral("Menu"), clMenu);
    c.MenuText = ReadColourText(ini, s, QStringLiteral("MenuText"), clMenuText);
    c.ButtonText = ReadColourText(ini, s, QStringLiteral("ButtonText"), clBtnText);
    c.ButtonHilight = ReadColourText(ini, s, QStringLiteral("ButtonHilight"), clBtnHighlight);
    c.Buttonlight = ReadColourText(ini, s, QStringLiteral("Buttonlight"), clBtnHighlight);
    c.ButtonShadow = ReadColourText(ini, s, QStringLiteral("ButtonShadow"), clBtnShadow);
    c.ButtonDkShadow = ReadColourText(ini, s, QStringLiteral("ButtonDkShadow"), cl3DDkShadow);
    c.MenuBarText = ReadColourText(ini, s, QStringLiteral("MenuBarText"), clMenuText);
    c.TitleTextActive = ReadColourText(ini, s, QStringLiteral("TitleTextActive"), clCaptionText);
    c.TitleTextNoActive = ReadColourText(ini, s, QStringLiteral("TitleTextNoActive"), clInactiveCaptionText);

    // Cleared first so colours from a previous skin do not pile up. Each COLOUR-prefixed section
    // except COLOURS adds its color key, in INI order.
    ColourTable.clear();
    for (const QString& section : sections) {
        const QString upper = section.toUpper();
        if (upper.startsWith(QLatin1String("COLOUR")) && upper != QLatin1String("COLOURS"))
            ColourTable.push_back(ReadColourText(ini, section, QStringLiteral("color"), clWindowText));
    }
    // Ten custom colours, keys Color0 to Color9. Each absent one is white.
    for (int i = 0; i < 10; ++i)
        CustomColours[static_cast<size_t>(i)] =
            ReadColourText(ini, QStringLiteral("Customcolors"), QStringLiteral("Color") + QString::number(i), clWhite);
}

// Buttons appear in INI order, followed by three MDI buttons that are always added even when the
// skin has no MDICONTROLS picture.
void TSkinData::ReadCaptionButtons(const TQuickIni& ini, const TSkinReader& reader, const QStringList& sections)
{
    CaptionButtons.clear();
    for (const QString& section : CaptionButtonSections(ini, sections)) {
        auto b = std::make_unique<TDataSkinSysButton>(section.toUpper());
        const int action = ini.ReadInteger(section, QStringLiteral("Action"), 0);
        b->Action = static_cast<TSysButtonAction>(action);
        b->Align = static_cast<TSysButtonAlign>(ini.ReadInteger(section, QStringLiteral("Align"), 0));
        b->Xcoord = ReadOffset(ini, section, QStringLiteral("Xcoord"), 0);
        b->Ycoord = ReadOffset(ini, section, QStringLiteral("Ycoord"), 0);
        b->Visibility = static_cast<TSysButtonVisibility>(ini.ReadInteger(section, QStringLiteral("Visibility"), 0));
        // For an Action of -1, an absent Visibility1 reads as -1 instead of 0.
        b->Visibility1 =
            static_cast<TSysButtonVisibility>(ini.ReadInteger(section, QStringLiteral("Visibility1"), action == -1 ? -1 : 0));
        b->CombineOp = ini.ReadInteger(section, QStringLiteral("CombineOp"), -1);
        b->Image = ReadImage(ini, reader, section, QStringLiteral("ButtonImage"));
        // Frame counts are checked against the picture's width. A rejected count falls back to 0,
        // which means "guess" below.
        const int frame = ReadFrames(ini, section, QStringLiteral("frame"), 0, b->Image.width());
        if (frame == 0) {
            b->Frame = 6;
            if (!b->Image.isNull()) {
                // A picture at most 3.8 times as wide as it is high holds 3 frames, otherwise 6.
                // For example, 60×20 gives ratio 3 and 3 frames, while 108×18 gives ratio 6 and 6
                // frames. Negative actions always get 6.
                b->Frame = static_cast<double>(b->Image.width()) / b->Image.height() <= 3.8 ? 3 : 6;
                if (action < 0)
                    b->Frame = 6;
            }
            // The window icon is drawn there instead.
            if (b->Action == TSysButtonAction::WindowIcon || b->Action == TSysButtonAction::WindowIconToo)
                b->Image = QImage();
        } else {
            b->Frame = frame;
        }
        CaptionButtons.push_back(std::move(b));
    }

    // The minimise, restore and close buttons of a maximised MDI child.
    const QImage strip = ReadImage(ini, reader, QStringLiteral("MDICONTROLS"), QStringLiteral("Image"));
    // The strip is read as 12 equal columns, four per button. For example, a width of 192 gives c
    // = 16.
    const int c = strip.width() / 12;
    constexpr TSysButtonAction kMDIActions[] = {TSysButtonAction::MDIMinimize, TSysButtonAction::MDIRestore,
                                                TSysButtonAction::MDIClose};
    for (int i = 0; i < 3; ++i) {
        auto b = std::make_unique<TDataSkinSysButton>(QStringLiteral("MDICONTROLS"));
        b->Action = kMDIActions[i];
        b->Align = TSysButtonAlign::MenuBar;
        b->Visibility = TSysButtonVisibility::MDIChildMaximized;
        b->Visibility1 = TSysButtonVisibility::MDIChildMaximized;
        b->Frame = 4;
        b->Ycoord = 0;
        b->CombineOp = 0;
        if (!strip.isNull() && c > 0) {
            // Button i takes columns 4i to 4i+3. With c = 16 that is x 0, 64 or 128, each 64
            // pixels wide.
            b->Image = strip.copy(4 * i * c, 0, 4 * c, strip.height());
            // With c = 16, Xcoord is 60, 40 and 20 for minimise, restore and close. Without a
            // strip, Image stays null and Xcoord keeps its constructed value.
            b->Xcoord = (3 - i) * (c + 4);
        }
        CaptionButtons.push_back(std::move(b));
    }
}

void TSkinData::ReadButtons(const TQuickIni& ini, const TSkinReader& reader)
{
    const QString s = QStringLiteral("Buttons");
    // Buttons must already exist. Assigning a fresh object clears anything left from a previous
    // skin.
    TDataSkinButton& b = *Buttons;
    b = TDataSkinButton(s);
    b.LeftWidth = ReadExtent(ini, s, QStringLiteral("LeftWidth"), 0);
    b.RightWidth = ReadExtent(ini, s, QStringLiteral("RightWidth"), 0);
    b.TopHeight = ReadExtent(ini, s, QStringLiteral("TopHeight"), 0);
    b.BottomHeight = ReadExtent(ini, s, QStringLiteral("BottomHeight"), 0);
    b.Trans = ReadTrans(ini, s, QStringLiteral("Trans"), 0);
    b.Image = ReadImage(ini, reader, s, QStringLiteral("Bitmap"));
    b.Tile = ReadTile(ini, s, QStringLiteral("Tile"), 0, 0);
    b.CheckImage = ReadImage(ini, reader, s, QStringLiteral("CheckButton"));
    b.RadioImage = ReadImage(ini, reader, s, QStringLiteral("RadioButton"));
    b.NormalColour = ini.ReadInteger(s, QStringLiteral("NormalColour"), -1);
    b.MouseOverColour = ini.ReadInteger(s, QStringLiteral("MouseOverColour"), -1);
    b.PressedColour = ini.ReadInteger(s, QStringLiteral("PressedColour"), -1);
    // The check and radio images are read first, because their widths limit these frame counts. A
    // value of 0 is filled in later by SetFrameCounts.
    b.RadioButtonFrame = ReadFrames(ini, s, QStringLiteral("RadioButtonFrame"), 0, b.RadioImage.width());
    b.CheckButtonFrame = ReadFrames(ini, s, QStringLiteral("CheckButtonFrame"), 0, b.CheckImage.width());
    // Records whether the key was present at all, since the colour alone cannot tell a given
    // ButtonText from the default.
    auto colour2 = [&](const QString& key, TColor& colour, bool& given) {
        given = !ini.ReadString(s, key, QString()).isEmpty();
        colour = ReadColourText(ini, s, key, Colours.ButtonText);
    };
    colour2(QStringLiteral("NormalColour2"), b.NormalColour2, b.NormalColour2Set);
    colour2(QStringLiteral("MouseOverColour2"), b.MouseOverColour2, b.MouseOverColour2Set);
    colour2(QStringLiteral("PressedColour2"), b.PressedColour2, b.PressedColour2Set);
}

void TSkinData::ReadTitle(const TQuickIni& ini, const TSkinReader& reader)
{
    TDataSkinTitle& t = *Title;
    t = TDataSkinTitle(QStringLiteral("Title"));
    t.Image = ReadImage(ini, reader, kPersonality, QStringLiteral("TextBack"));
    // The title reuses the margin fields for text shifts and the right clip. These may be
    // negative, which is why ReadOffset is used.
    t.LeftWidth = ReadOffset(ini, kPersonality, QStringLiteral("TextShift"), 0);
    t.TopHeight = ReadOffset(ini, kPersonality, QStringLiteral("TextShiftVert"), 0);
    t.RightWidth = ReadOffset(ini, kPersonality, QStringLiteral("TextRightClip"), 0);
    t.BottomHeight = 0;
    t.TextAlignment = ini.ReadInteger(kPersonality, QStringLiteral("TextAlignment"), 0);
    t.Textbackground = ini.ReadInteger(kPersonality, QStringLiteral("Textbackground"), 0);
    // FontHeight comes from the Fonts section, defaulting to 14 and clamped to ±256.
    t.FontHeight = std::clamp(ini.ReadInteger(QStringLiteral("Fonts"), QStringLiteral("FontHeight"), 14), -kMaxFontHeight,
                              kMaxFontHeight);
    t.TXTBackleft = ReadExtent(ini, kPersonality, QStringLiteral("TXTBackleft"), 0);
    t.TXTBackRight = ReadExtent(ini, kPersonality, QStringLiteral("TXTBackRight"), 0);
    // A colour is overridden only when all three components are given and not negative. Otherwise
    // the value set by the TDataSkinTitle constructor stays.
    auto readRGB = [&](const QString& prefix, TColor& colour) {
        const int r = ini.ReadInteger(kPersonality, prefix + QLatin1Char('R'), -1);
        const int g = ini.ReadInteger(kPersonality, prefix + QLatin1Char('G'), -1);
        const int b = ini.ReadInteger(kPersonality, prefix + QLatin1Char('B'), -1);
        if (r >= 0 && g >= 0 && b >= 0)
            colour = RGB(r, g, b);
    };
    readRGB(QStringLiteral("ActiveText"), t.ActiveTextColour);
    readRGB(QStringLiteral("InActiveText"), t.InactiveTextColour);
}

// Built-in fallback track with 3-pixel margins on every side, stretched, and a single frame.
std::unique_ptr<TDataSkinObject> TSkinData::LoadDefaultTrack(const QString& name)
{
    auto obj = std::make_unique<TDataSkinObject>(name);
    obj->Image = SkinResourceBitmap(name);
    obj->LeftWidth = obj->TopHeight = obj->RightWidth = obj->BottomHeight = 3;
    obj->Tile = 0;
    obj->Frame = 1;
    return obj;
}

// Most elements get fixed frame counts here, overwriting any Frame that ReadObjectKeys read. The
// exceptions are a Headerbar Frame from the description, the scroll thumbs' FrameCount, and the
// check and radio counts already read.
void TSkinData::SetFrameCounts(const TQuickIni& ini)
{
    // Null elements are skipped, so absent parts of the skin stay absent.
    auto set = [](const auto& element, int frames) {
        if (element)
            element->Frame = frames;
    };
    set(Buttons, 5);
    set(Title, 2);
    // A Progress picture with a non-zero Style holds a single frame, otherwise two.
    if (Progress)
        Progress->Frame = Progress->Style != 0 ? 1 : 2;
    set(MenuBar, 2);
    set(GroupBoxEdge, 2);
    set(Toolbar, 1);
    set(ToolBars, 5);
    set(Tabs, 5);
    set(TabPane, 1);
    set(StatusBarEdges, 3);
    set(GroupBox, 1);
    set(ComboButton, 4);
    set(SunkEdge, 4);
    set(ExtraImages, 5);
    // Only a Headerbar whose Frame was 0 when read gets the default of 5.
    if (FHeaderbarFrameRead == 0)
        set(Headerbar, 5);
    set(MenuItem, 5);
    set(MenuBackground, 1);
    set(Scrollbar, 23);
    set(HorzScroll, 4);
    set(VertScroll, 4);
    set(UpDownHorz, 8);
    set(UpDownVert, 8);
    set(TrackbarThumbHorz, 5);
    set(TrackbarThumbVert, 5);
    set(TrackbarThumbLeft, 5);
    set(TrackbarThumbRight, 5);
    set(TrackbarThumbUp, 5);
    set(TrackbarThumbDown, 5);
    // The limit is the thumb picture's longer side, or 1 when there is no thumb. An absent or
    // rejected FrameCount gives 3.
    auto thumbFrames = [&ini](const std::unique_ptr<TDataSkinObject>& thumb, const QString& section) {
        const int length = thumb ? std::max(thumb->Image.width(), thumb->Image.height()) : 1;
        return ReadFrames(ini, section, QStringLiteral("FrameCount"), 3, length);
    };
    set(HorzScrollThumb, thumbFrames(HorzScrollThumb, QStringLiteral("HorzScrollThumb")));
    set(VertScrollThumb, thumbFrames(VertScrollThumb, QStringLiteral("VertScrollThumb")));

    // Check and radio strips: 13-pixel glyphs in a low strip, else 16.
    auto glyphFrames = [](const QImage& image) {
        // For example, a 52×13 strip gives 52 / 13 = 4, and a 128×16 strip gives 128 / 16 = 8. The
        // result is never below 4, even for a null image.
        return std::max(4, image.width() / (image.height() < 16 ? 13 : 16));
    };
    // Only counts that were not given, or were rejected, by ReadButtons are guessed.
    if (Buttons->RadioButtonFrame == 0)
        Buttons->RadioButtonFrame = glyphFrames(Buttons->RadioImage);
    if (Buttons->CheckButtonFrame == 0)
        Buttons->CheckButtonFrame = glyphFrames(Buttons->CheckImage);
}

// Samples the top frame side, or falls back to ButtonFace when it has no picture.
void TSkinData::ComputeBaseColour()
{
    const QImage& image = Top->Image;
    if (image.isNull()) {
        BaseColour = Colours.ButtonFace;
        return;
    }
    // A side without frames counts as one frame.
    const int frames = std::max(1, Top->Frame);
    // The sample point is a third across and a third down the first frame. For example, a 90×60
    // Top with Frame 2 is sampled at (30, 10).
    BaseColour = PixelColour(image.pixel(image.width() / 3, (image.height() / frames) / 3));
}

// Needs both SunkEdge and ComboButton, and must run after SetFrameCounts. Afterwards ComboButton
// holds the combined strip with Style 2, and SunkEdge holds its mirror.
void TSkinData::MakeComboImage()
{
    if (!SunkEdge || !ComboButton)
        return;
    // b is the width of the button area. For example, a SM_CXHSCROLL of 17 gives b = 19.
    const int b = GetSystemMetrics(SM_CXHSCROLL) + 2;
    const int n = std::max(1, SunkEdge->Frame);
    // Each frame is 50×21. The number of frames follows SunkEdge, and there is at least one.
    QImage strip(n * 50, 21, QImage::Format_RGB32);
    // Magenta marks the pixels that are not painted. The interior is refilled with it below.
    strip.fill(qRgb(255, 0, 255));
    {
        QPainter p(&strip);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        for (int k = 1; k <= n; ++k) {
            const int x0 = (k - 1) * 50;
            // Frame k of the sunken edge fills the whole cell. The button and any ExtraImages
            // glyph go on top of it at the right, in matching frame k.
            NineGridDraw(p, Bounds(x0, 0, 50, 21), SunkEdge->Image, false, SunkEdge->Tile != 0, SunkEdge->Trans == 1,
                         SunkEdge->Frame, k, MarginsOf(*SunkEdge));
            // With b = 19, the button spans x0+31 to x0+50 of each cell.
            const TRect button(x0 + 50 - b, 0, x0 + 50, 21);
            NineGridDraw(p, button, ComboButton->Image, false, ComboButton->Tile != 0, true, ComboButton->Frame, k,
                         MarginsOf(*ComboButton));
            if (ExtraImages)
                DrawFrameCentered(p, button, ExtraImages->Image, true, ExtraImages->Frame, k);
            // Clears the edit-field interior back to magenta. With b = 19 that is 28×16 pixels
            // starting at (x0+2, 2).
            p.fillRect(QRect(x0 + 2, 2, 47 - b, 16), QColor(255, 0, 255));
        }
    }
    // The margins keep the 2-pixel left edge and the button area fixed when the strip is
    // stretched.
    ComboButton->Image = strip;
    ComboButton->Style = 2;
    ComboButton->LeftWidth = 2;
    ComboButton->TopHeight = SunkEdge->TopHeight;
    ComboButton->BottomHeight = SunkEdge->BottomHeight;
    ComboButton->RightWidth = b + 2;
    // SunkEdge gets the mirrored strip, with its left and right margins swapped to match the
    // button now lying on the left.
    QImage mirrored = strip;
    MirrorBitmap(mirrored);
    SunkEdge->Image = mirrored;
    SunkEdge->LeftWidth = b + 2;
    SunkEdge->RightWidth = 2;
}

// ComboxArrow is created on demand. Its picture is cut from the built strip, taken from the raw
// button picture, or cleared, depending on which combo parts exist.
void TSkinData::MakeComboArrow()
{
    if (!ComboxArrow)
        ComboxArrow = std::make_unique<TDataSkinObject>(QStringLiteral("ComboxArrow"));
    // Style 2 is what MakeComboImage sets once it has built the strip, so this branch cuts from
    // that strip.
    if (SunkEdge && ComboButton && ComboButton->Style == 2) {
        const QImage& strip = ComboButton->Image;
        const int n = std::max(1, ComboButton->Frame);
        const int w = strip.width() / n;
        QImage arrows(17 * n, 17, QImage::Format_RGB32);
        arrows.fill(qRgb(255, 0, 255));
        {
            QPainter p(&arrows);
            for (int k = 1; k <= n; ++k)
                p.drawImage(QPoint((k - 1) * 17, 0), strip, QRect(k * w - 19, 2, 17, 17));
        }
        ComboxArrow->Image = arrows;
        ComboxArrow->Frame = n;
    } else if (!SunkEdge && ComboButton) {
        QImage arrow = ComboButton->Image;
        ReplaceKeyColor(arrow, ColorToRGB(Colours.ButtonFace));
        ComboxArrow->Image = arrow;
        ComboxArrow->Frame = ComboButton->Frame;
    } else {
        // No combo pictures in this skin: none left over from the last one either.
        ComboxArrow->Image = QImage();
        ComboxArrow->Frame = 0;
    }
}

// Runs after ComputeBaseColour, because the lower end of the gradient depends on BaseColour.
// Toolbar is created on demand and always ends up with this single-frame picture.
void TSkinData::MakeToolbarImage()
{
    if (!Toolbar)
        Toolbar = std::make_unique<TDataSkinObject>(QStringLiteral("Toolbar"));
    // The upper end derives from ButtonFace only. The lower end blends grey with the base colour.
    const TColor top = BlendColors(Colours.ButtonFace, clWhite, 150);
    TColor bottom = BlendColors(RGB(128, 128, 128), BaseColour, 150);
    int hue = 0;
    int saturation = 0;
    RGBToHue(BaseColour, hue, saturation);
    // A strongly saturated base colour replaces the lower end with a weight that falls as
    // saturation rises. For example, saturation 111 gives 114 * 25 / 140 + 50 = 70, and 180 gives
    // 58.
    if (saturation > 110)
        bottom = BlendColors(BaseColour, clWhite, (225 - saturation) * 25 / 140 + 50);
    // A 10×40 strip that the gradient fills completely.
    QImage image(10, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        GradientFillRect(p, TRect(0, 0, 10, 40), top, true, bottom);
    }
    Toolbar->Image = image;
    Toolbar->Frame = 1;
}
