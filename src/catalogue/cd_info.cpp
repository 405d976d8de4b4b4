/*
 * Reads a drive's table of contents through a shared TCDAudioDevice and derives times, the disc
 * length and the disc id from it. A timer started in the constructor calls PollMedia, which
 * compares readiness with FWasReady and raises OnEject or OnInsert only when readiness changes.
 */
#include "catalogue/cd_info.h"

#include <QTimer>
#include <QtGlobal>
#include <vector>

TCDInfo::TCDInfo(TComponent* owner, const QString& deviceName)
    : TComponent(owner), FDeviceName(deviceName)
{
    FTimer = std::make_unique<QTimer>();
    FTimer->setInterval(500);
    QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] {
        // Nothing may leave a Qt slot by an exception; the poll goes on regardless.
        try {
            PollMedia();
        } catch (const std::exception& e) {
            qWarning("%s", e.what());
        }
    });
    FDevice = TCDAudioDevice::Open(deviceName);
    // Read before the timer starts, so a disc already in the drive is not reported as inserted.
    FWasReady = IsReady();
    FTimer->start();
}

TCDInfo::~TCDInfo() = default;

int TCDInfo::TrackCount() { return FDevice->TrackCount(); }

bool TCDInfo::IsReady() { return FDevice->IsReady(); }

TMsfTime TCDInfo::TrackPosition(int track) { return FramesToMsf(FDevice->TrackStart(track)); }

TMsfTime TCDInfo::TrackLength(int track) { return FramesToMsf(FDevice->TrackLength(track)); }

int TCDInfo::MsfToFrames(const TMsfTime& msf)
{
    return static_cast<int>(75 * (60 * msf.Minute + msf.Second) + msf.Frame);
}

TMsfTime TCDInfo::FramesToMsf(int frames)
{
    const auto f = static_cast<uint32_t>(qMax(frames, 0));
    // A minute is 4500 frames: 4575 frames give 1 minute, 61 % 60 = 1 second and 0 frames.
    // Negative input reads as 0.
    return TMsfTime{f / 4500, (f / 75) % 60, f % 75};
}

int TCDInfo::DiscLength()
{
    const int last = TrackCount();
    // The device measures the last track exactly up to the lead-out, so no frame is
    // added here: the lead-out is the last track's start plus its length.
    const TMsfTime end = FramesToMsf(MsfToFrames(TrackPosition(last)) + MsfToFrames(TrackLength(last)));
    const TMsfTime first = TrackPosition(1);
    return static_cast<int>((60 * end.Minute + end.Second) - (60 * first.Minute + first.Second));
}

uint32_t TCDInfo::DiscId()
{
    const int count = TrackCount();
    std::vector<TMsfTime> starts;
    starts.reserve(static_cast<size_t>(count));
    for (int t = 1; t <= count; ++t)
        starts.push_back(TrackPosition(t));
    uint32_t n = 0;
    for (const TMsfTime& start : starts) {
        // Adds up the decimal digits of each start in whole seconds: starts of 0:02 and 3:30 give
        // 2 and 2+1+0, so n = 5.
        for (uint32_t seconds = 60 * start.Minute + start.Second; seconds > 0; seconds /= 10)
            n += seconds % 10;
    }
    // n % 255 fills the top byte, the length in seconds starts at bit 8, and the track count fills
    // the low byte.
    return ((n % 255) << 24) | (static_cast<uint32_t>(DiscLength()) << 8) | static_cast<uint32_t>(count);
}

QString TCDInfo::DiscIdString()
{
    return QStringLiteral("%1").arg(DiscId(), 8, 16, QLatin1Char('0')).toUpper();
}

void TCDInfo::PollMedia()
{
    // The timer stops while the drive is read, and the guard restarts it even when a handler
    // raises, so reads never overlap.
    FTimer->stop();
    struct TRestart {
        QTimer* Timer;
        ~TRestart() { Timer->start(); }
    } restart{FTimer.get()};
    const bool ready = IsReady();
    const bool wasReady = FWasReady;
    FWasReady = ready;
    if (wasReady && !ready && OnEject)
        OnEject(this);
    if (!wasReady && ready && OnInsert)
        OnInsert(this);
}
