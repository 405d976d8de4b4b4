/*
 * Holds one skin for the form-skinning engine: the archive bytes in FSkinStream, the elements read
 * from its description and the switches the skin manager consults. A skin comes from a file
 * (SetSkinFile), the framed "SkinStream" property (ReadSkinStream) or the built-in resource
 * (ReadDefaultSkin), or is merely held by HoldSkin until SkinRead is first asked. Each of these
 * routes loads through LoadSkinQuietly, which opens the archive with TSkinReader, parses its
 * ".ini" entry with TQuickIni and then calls ReadSkin. Loaded registers the component with the
 * skin manager; SetActive and SkinChanged then ask it to skin, unskin or reskin after a delay of
 * 250.
 */
#include "skin/skin_data.h"

#include "classlib/forms/form.h"
#include "classlib/graphics/canvas.h"
#include "classlib/sysutils.h"
#include "platform/system_metrics.h"
#include "skin/quick_ini.h"
#include "skin/form/skin_manager.h"
#include "skin/skin_message.h"
#include "skin/skin_reader.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QtEndian>

// Resources of a static library are registered by hand.
static void InitSkinResources() { Q_INIT_RESOURCE(skin_resources); }

namespace {
// Relies on the enum order: each type from xcMainMenu to xcFastReport except xcMenuItem and
// xcFastReport.
TSkinControlTypes DefaultSkinControls()
{
    TSkinControlTypes all;
    for (int i = xcMainMenu; i <= xcFastReport; ++i)
        all.Include(static_cast<TSkinControlType>(i));
    all.Exclude(xcMenuItem);
    all.Exclude(xcFastReport);
    return all;
}

// Far above any real skin archive (the built-in one packs into 72 KB).
constexpr qint64 kMaxSkinFileSize = qint64(32) << 20;
} // namespace

TSkinData::TSkinData(TComponent* owner)
    : TComponent(owner),
      Buttons(std::make_unique<TDataSkinButton>(QStringLiteral("Buttons"))),
      Left(std::make_unique<TDataSkinBorder>(QStringLiteral("Left"))),
      Right(std::make_unique<TDataSkinBorder>(QStringLiteral("Right"))),
      Top(std::make_unique<TDataSkinBorder>(QStringLiteral("Top"))),
      Bottom(std::make_unique<TDataSkinBorder>(QStringLiteral("Bottom"))),
      Title(std::make_unique<TDataSkinTitle>(QStringLiteral("Title"))),
      FSkinControls(DefaultSkinControls())
{
    // Set through the setter so that the lowered class lookup table is built as well.
    SetSkin3rd(DefaultSkin3rd());
    CustomColours.fill(clWhite);
    SkinBrush = QBrush(ToQColor(clBtnFace));
    MenuImages = new TImageList(this, 16, 16);
    MenuImages->AddStrip(SkinResourceBitmap(QStringLiteral("PELLIMOMENU")), clWhite);
    MaximizedWidth = GetSystemMetrics(SM_CXMAXIMIZED);
    MaximizedHeight = GetSystemMetrics(SM_CYMAXIMIZED);
}

void TSkinData::SetSkin3rd(const QStringList& lines)
{
    FSkin3rd = lines;
    FSkin3rdTypes.clear();
    for (const QString& line : lines) {
        const QString lower = line.toLower();
        // Lines without '=' are skipped; "TMyEdit=Edit " maps "tmyedit" to "edit", the value cut
        // to 50 characters, and an earlier line for the same name wins.
        const int eq = lower.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = lower.left(eq);
        if (!FSkin3rdTypes.contains(name))
            FSkin3rdTypes.insert(name, line.mid(eq + 1).left(50).trimmed().toLower());
    }
}

QString TSkinData::Skin3rdType(const QString& className) const
{
    return FSkin3rdTypes.value(className.toLower());
}

TSkinData::~TSkinData()
{
    if (TSkinManage* manager = SkinManager())
        manager->RemoveSkinData(this);
}

void TSkinData::SetActive(bool value)
{
    // An unchanged value returns at once, so no action is scheduled twice.
    if (value == FActive)
        return;
    FActive = value;
    // While the owner is being read only the flag changes; Loaded acts on it.
    if (ComponentState() & (csLoading | csReading))
        return;
    TSkinManage* manager = SkinManager();
    if (!manager)
        return;  // not registered yet: Loaded takes the switch as it finds it
    switch (FSkinFormtype) {
    case sfMainform:
        if (value) {
            // With no readable skin the flag stays on but nothing is scheduled.
            if (!SkinRead())
                return;
            manager->SetPendingSkinData(this);
            manager->ScheduleAction(TSkinManage::saSkinAll, 250);
            // SkinChanged schedules a reskin only while this state is exactly 1.
            manager->SetSkinOnState(1);
        } else {
            manager->SetPendingSkinData(this);
            manager->ScheduleAction(TSkinManage::saUnskinAll, 250);
        }
        break;
    case sfOnlyThisForm:
        manager->SetPendingSkinData(this);
        if (!value)
            manager->ScheduleAction(TSkinManage::saUnskinAll, 250);
        else if (SkinRead())
            manager->ScheduleAction(TSkinManage::saSkinAll, 250);
        break;
    // These types only record the flag.
    case sfDialog:
    case sfDLL:
        break;
    }
}

void TSkinData::HoldSkin(const QString& file)
{
    if (!file.isEmpty())
        FSkinFile = file;
    // An empty name keeps the previous FSkinFile and marks the built-in skin as held.
    FHeld = file.isEmpty() ? THeld::BuiltIn : THeld::File;
}

void TSkinData::ReadHeldSkin() const
{
    if (FHeld == THeld::None)
        return;
    // Reading the held skin changes what the component holds, not what it is.
    auto* self = const_cast<TSkinData*>(this);
    // FHeld is cleared before reading, so SkinRead calls made during the load do not start it
    // again.
    if (std::exchange(self->FHeld, THeld::None) == THeld::BuiltIn)
        self->ReadDefaultSkin();
    else
        self->SetSkinFile(FSkinFile);
}

void TSkinData::SetSkinFile(const QString& value)
{
    // A held skin is replaced unread; it is back should the new one fail.
    const THeld held = std::exchange(FHeld, THeld::None);
    // A skin counts as present when one was held or one has already been read; after a failure
    // FLoading is restored from this.
    const bool hadSkin = held != THeld::None || !FLoading;
    const QString previousFile = FSkinFile;
    FLoading = true;
    FSkinFile = value;
    // A missing file keeps the new name and leaves FLoading set, so SkinRead reports no skin;
    // neither a message nor SkinChanged follows.
    if (!FileExists(value))
        return;
    QByteArray bytes;
    QString failure;
    try {
        // Devices and pipes are refused before reading: they may never end.
        bytes = ReadWholeFile(value, kMaxSkinFileSize);
    } catch (const EFileError& e) {
        failure = e.Message();
    }
    if (failure.isEmpty()) {
        // The old bytes come back on refusal, so WriteSkinStream still writes the skin in effect.
        QByteArray previousStream = std::exchange(FSkinStream, bytes);
        if (!LoadSkinQuietly(failure, true))
            FSkinStream = std::move(previousStream);
    } else {
        failure = SkinRefusedMessage(value, failure);
    }
    if (!failure.isEmpty()) {
        // A skin that cannot be used leaves the one in effect as it was, so no
        // window loses its frame, caption buttons or menu bar over it, also
        // while the message is open.
        FSkinFile = previousFile;
        // Example: with a read skin and nothing held, hadSkin is true and FLoading returns to
        // false; with a held skin it stays true, to be read later.
        FLoading = held != THeld::None || !hadSkin;
        FHeld = held;
        SkinShowMessage(failure);
    }
    // Runs whether the new skin was taken or refused.
    SkinChanged();
}

void TSkinData::Loaded()
{
    // The platform always offers scroll-bar information, so xcScrollbar stays.
    TSkinManage* manager = CreateSkinManager();
    manager->AddSkinData(this);
    LoadCaptionFont();
    if (FSkinFormtype == sfMainform) {
        manager->InstallHook();
        if (FActive) {
            // A held skin is read when the first window is skinned.
            if (FHeld != THeld::None || SkinRead())
                manager->ScheduleAction(TSkinManage::saSkinAll, 250);
            else
                FActive = false;
        }
        // With the main menu skinned, its items are not skinned separately; without it, the system
        // menu is left alone.
        if (FSkinControls.Contains(xcMainMenu))
            FSkinControls.Exclude(xcMenuItem);
        else
            FSkinControls.Exclude(xcSystemMenu);
        LoadAppIcon();
    } else {
        // Other form types bump the manager's count and skin only the owner form's window, and
        // only when active.
        manager->SetRunning(true);
        manager->SetSkinOnState(manager->SkinOnState() + 1);
        if (auto* form = dynamic_cast<TCustomForm*>(Owner()); form && FActive)
            manager->SkinForm(form->Window());
    }
}

void TSkinData::ReadDefaultSkin()
{
    QByteArray framed = DefaultSkinStreamProperty();
    QDataStream in(&framed, QIODevice::ReadOnly);
    ReadSkinStream(in);
}

void TSkinData::ReadSkinStream(QDataStream& stream)
{
    char header[4];
    if (stream.readRawData(header, 4) != 4)
        throw EReadError(QStringLiteral("Stream read error"));
    // A length of zero or less leaves the current skin untouched; a short read throws EReadError.
    const auto n = qFromLittleEndian<qint32>(header);
    if (n < 1)
        return;
    QByteArray bytes(n, Qt::Uninitialized);
    if (stream.readRawData(bytes.data(), n) != n)
        throw EReadError(QStringLiteral("Stream read error"));
    FSkinStream = bytes;
    LoadSkin();
}

void TSkinData::WriteSkinStream(QDataStream& stream) const
{
    const auto n = static_cast<quint32>(FSkinStream.size());
    char header[4];
    qToLittleEndian(n, header);
    stream.writeRawData(header, 4);
    // An empty stream writes only a zero length, which ReadSkinStream reads back as no skin.
    if (n >= 1)
        stream.writeRawData(FSkinStream.constData(), static_cast<int>(n));
}

bool TSkinData::LoadSkin()
{
    QString failure;
    if (LoadSkinQuietly(failure, false))
        return true;
    SkinShowMessage(failure);
    return false;
}

bool TSkinData::LoadSkinQuietly(QString& failure, bool checkUsable)
{
    // Set before every attempt; LoadSkin does not restore it, so a refused skin leaves SkinRead
    // false.
    FLoading = true;
    TSkinReader reader;
    reader.SetSourceName(FSkinFile);
    reader.SetReportFailures(false);
    if (!reader.LoadFromStream(FSkinStream)) {
        failure = reader.FailureMessage();
        return false;
    }
    // A truncated archive is refused only when checkUsable is set; LoadSkin reads it anyway.
    if (checkUsable && reader.Truncated()) {
        failure = SkinRefusedMessage(
            FSkinFile, QStringLiteral("Archiv skinu je useknutý: data končí dřív, než udává jeho hlavička."));
        return false;
    }
    QByteArray scratch;
    QString iniName;
    reader.ExtractByPart(QStringLiteral(".ini"), scratch, iniName);
    TQuickIni ini;
    ini.LoadFromStream(scratch);
    // Checked before anything is read into the skin held, so that a skin whose
    // frame, caption buttons or menu bar would be blank never replaces it.
    if (checkUsable) {
        // iniName is handed on as found, empty when the archive has no description entry.
        const QString reason = SkinUnusableReason(ini, reader, iniName);
        if (!reason.isEmpty()) {
            failure = SkinRefusedMessage(FSkinFile, reason);
            return false;
        }
    }
    ReadSkin(ini, reader);
    return true;
}

void TSkinData::SkinChanged()
{
    if (ComponentState() & (csLoading | csReading))
        return;
    // A component never registered registers here first, so the manager used below exists.
    if (!SkinManager())
        Loaded();
    TSkinManage* manager = SkinManager();
    manager->SetPendingSkinData(this);
    manager->RefreshSkinForms();
    if (manager->SkinOnState() == 1)
        manager->ScheduleAction(TSkinManage::saReskin, 250);
}

void TSkinData::DoSkinChanged()
{
    if (OnSkinChanged)
        OnSkinChanged(this);
}

void TSkinData::DoFormSkin(QWidget* window, const QString& className, bool& DoSkin)
{
    // Recorded before the handler runs, so it is set whoever decides.
    FLastFormSkinWindow = window;
    // A handler replaces the built-in exclusions entirely.
    if (OnFormSkin) {
        OnFormSkin(this, className, DoSkin);
        return;
    }
    if (className == QLatin1String("SysMonthCal32"))
        DoSkin = false;
    else if (FSkinControls.Contains(xcFastReport) && className.startsWith(QLatin1String("Tfr")))
        DoSkin = false;
}

void TSkinData::LoadAppIcon()
{
    const int w = GetSystemMetrics(SM_CXSMICON);
    const int h = GetSystemMetrics(SM_CYSMICON);
    AppIcon = QImage(w, h, QImage::Format_RGB32);
    // Filled with magenta first, so whatever the icon leaves uncovered stays transparent; with no
    // application icon the image stays all magenta.
    AppIcon.fill(qRgb(255, 0, 255));
    const QIcon icon = QGuiApplication::windowIcon();
    if (icon.isNull())
        return;
    QPainter p(&AppIcon);
    icon.paint(&p, QRect(0, 0, w, h));
}

void TSkinData::LoadCaptionFont()
{
    // The classic scheme's caption font.
    CaptionFont.SetName(QStringLiteral("Tahoma"));
    CaptionFont.SetHeight(-11);
    CaptionFont.SetStyle(FontStyleBit(fsBold));
    CaptionFont.SetCharset(DEFAULT_CHARSET);
    CaptionFont.SetColor(clCaptionText);
}

QImage SkinResourceBitmap(const QString& name)
{
    InitSkinResources();
    // Example: "TRACK" loads ":/skin/track.bmp"; the conversion gives callers one pixel format.
    QImage image(QStringLiteral(":/skin/") + name.toLower() + QStringLiteral(".bmp"), "BMP");
    return image.convertToFormat(QImage::Format_RGB32);
}

QByteArray DefaultSkinArchive()
{
    InitSkinResources();
    QFile f(QStringLiteral(":/skin/default.skn"));
    // Returns empty when the resource cannot be opened; the framed property then carries length
    // zero.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QByteArray DefaultSkinStreamProperty()
{
    const QByteArray archive = DefaultSkinArchive();
    QByteArray out(4, Qt::Uninitialized);
    // The length prefix matches the framing that ReadSkinStream expects.
    qToLittleEndian(static_cast<quint32>(archive.size()), out.data());
    return out + archive;
}

QString AnsiToWide(const QByteArray& text) { return AnsiToUnicode(text); }

QString WideCopy(const char16_t* buffer, int length)
{
    if (!buffer)
        return QString();
    // Any negative length counts up to the terminating zero.
    if (length < 0) {
        length = 0;
        while (buffer[length] != 0)
            ++length;
    }
    return QString(reinterpret_cast<const QChar*>(buffer), length);
}

int SkinDrawText(TCanvas* canvas, const QString& text, TRect& r, unsigned format)
{
    // Our canvas draws Unicode text itself: no detour through the ANSI code page.
    return canvas ? canvas->DrawText(text, r, format) : 0;
}
