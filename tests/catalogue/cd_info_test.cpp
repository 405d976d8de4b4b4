/*
 * Checks the disc reader against cue-sheet images written to temporary folders. It covers
 * conversions between frames and minute-second-frame times, track starts and lengths, the disc
 * length and the 32-bit disc id with its eight-digit text, and change reports. A missing image
 * stands for an empty drive. Renaming the cue file away and back makes PollMedia report one eject
 * and one insert, whether PollMedia is called by hand or by the reader's own timer.
 */
#include "catalogue/cd_info.h"

#include "disc_image.h"
#include "qt_print.h"
#include "test_support.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

QString Image(const std::vector<int>& starts, int leadOut)
{
    // The counter gives each image its own name, disc1, disc2 and so on, for the whole run.
    static int serial = 0;
    return MakeCueImage(MakeTempDir(), QStringLiteral("disc%1").arg(++serial), starts, leadOut);
}

} // namespace

TEST(CDInfo, MsfConversions)
{
    // 3 minutes and 2 seconds are 182 seconds of 75 frames each, and the 1 extra frame gives
    // 13651.
    EXPECT_EQ(TCDInfo::MsfToFrames(TMsfTime{3, 2, 1}), 75 * 182 + 1);
    // 303602 frames are 4048 s and 2 frames, and 4048 s are 67 min 28 s.
    const TMsfTime msf = TCDInfo::FramesToMsf(303602);
    EXPECT_EQ(msf.Minute, 67u);
    EXPECT_EQ(msf.Second, 28u);
    EXPECT_EQ(msf.Frame, 2u);
    // Values at and next to the second (75) and minute (4500) boundaries must survive the round
    // trip.
    for (int frames : {0, 74, 75, 4499, 4500, 303602})
        EXPECT_EQ(TCDInfo::MsfToFrames(TCDInfo::FramesToMsf(frames)), frames);
}

TEST(CDInfo, OneTrackDiscOfThreeMinutes)
{
    // Track 1 starts at frame 150, which is 2 s, and the lead-out comes 180 seconds of frames
    // later.
    TCDInfo info(nullptr, Image({150}, 150 + 180 * 75));
    EXPECT_TRUE(info.IsReady());
    EXPECT_EQ(info.TrackCount(), 1);
    const TMsfTime start = info.TrackPosition(1);
    EXPECT_EQ(start.Minute, 0u);
    EXPECT_EQ(start.Second, 2u);
    EXPECT_EQ(start.Frame, 0u);
    const TMsfTime length = info.TrackLength(1);
    EXPECT_EQ(length.Minute, 3u);
    EXPECT_EQ(length.Second, 0u);
    EXPECT_EQ(length.Frame, 0u);
    // The length runs from the first track to the lead-out: 13650 frames are 182 s, minus the 2 s
    // start.
    EXPECT_EQ(info.DiscLength(), 180);
    // 02 is the digit sum of the 2 s start, B4 is 180 s and 01 is the track count.
    EXPECT_EQ(info.DiscId(), 0x0200B401u);
    EXPECT_EQ(info.DiscIdString(), QStringLiteral("0200B401"));
}

TEST(CDInfo, PublishedDiscIds)
{
    TCDInfo first(nullptr, Image({150, 9700, 25887, 39297, 53795, 63735, 77517, 94877, 107270, 123552, 135522,
                                  148422, 161197, 174790, 192022, 205545, 218010, 228700, 239590, 255470, 266932,
                                  288750},
                                 303602));
    EXPECT_EQ(first.TrackCount(), 22);
    EXPECT_EQ(first.DiscIdString(), QStringLiteral("370FCE16"));

    // Lead-out at 2819 s: the disc plays 2817 s from its first track.
    TCDInfo second(nullptr, Image({150, 21834, 43363, 63436, 89772, 115596, 138570, 167224, 190210}, 2819 * 75));
    // 2819 s at the lead-out minus the 2 s start of track 1.
    EXPECT_EQ(second.DiscLength(), 2817);
    EXPECT_EQ(second.DiscIdString(), QStringLiteral("820B0109"));
}

TEST(CDInfo, LeadOutOnTheLastFrameOfASecondCountsAsThatSecond)
{
    // 3:02.74: the disc is still 180 s long for the id.
    TCDInfo info(nullptr, Image({150}, 150 + 180 * 75 + 74));
    // 13724 frames divided by 75 give 182 whole seconds, so the 74 extra frames drop and the
    // length stays 180.
    EXPECT_EQ(info.DiscLength(), 180);
    EXPECT_EQ(info.DiscIdString(), QStringLiteral("0200B401"));
}

TEST(CDInfo, SmallIdsKeepTheirLeadingZeros)
{
    // Starts at 2 s and 10 s (digit sums 2 and 1), 16 s long: 03001002.
    TCDInfo info(nullptr, Image({150, 750}, 150 + 16 * 75));
    EXPECT_EQ(info.DiscIdString(), QStringLiteral("03001002"));
}

TEST(CDInfo, TwoReadersShareOneImage)
{
    const QString cue = Image({150, 3000}, 9000);
    TCDInfo a(nullptr, cue);
    TCDInfo b(nullptr, cue);
    EXPECT_EQ(a.DiscIdString(), b.DiscIdString());
    // The second reader also finds a disc, so one image can back two readers at once.
    EXPECT_TRUE(b.WasReady());
}

TEST(CDInfo, MissingImageRaisesFromTheConstructor)
{
    // A named image that is missing throws at once; the drive case below is reported through
    // IsReady instead.
    EXPECT_THROW(TCDInfo(nullptr, MakeTempDir() + QStringLiteral("/none.cue")), ECDAudioError);
}

TEST(CDInfo, WithoutADriveTheReaderStartsAndIsNotReady)
{
    TComponent owner(nullptr);
    auto* info = new TCDInfo(&owner);
    // With no image named, the reader uses the machine's drive, and a real audio disc there would
    // break the expectations below.
    if (info->IsReady())
        GTEST_SKIP() << "this machine has an audio disc in its drive";
    EXPECT_FALSE(info->WasReady());
    EXPECT_THROW(info->DiscIdString(), ECDAudioError);
    EXPECT_THROW(info->DiscLength(), ECDAudioError);
    // The reader registers with the owner passed to its constructor.
    EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST(CDInfo, PollReportsEjectAndInsertOncePerChange)
{
    const QString cue = Image({150}, 9000);
    TCDInfo info(nullptr, cue);
    int ejects = 0;
    int inserts = 0;
    info.OnEject = [&](TComponent* sender) {
        EXPECT_EQ(sender, &info);
        ++ejects;
    };
    info.OnInsert = [&](TComponent*) { ++inserts; };
    ASSERT_TRUE(info.WasReady());
    info.PollMedia();
    // Nothing changed since construction, so a poll raises no event.
    EXPECT_EQ(ejects + inserts, 0);

    ASSERT_TRUE(QFile::rename(cue, cue + QStringLiteral(".out")));
    // The second poll sees the same missing image and must not report the eject again.
    info.PollMedia();
    info.PollMedia();
    EXPECT_EQ(ejects, 1);
    EXPECT_EQ(inserts, 0);
    EXPECT_FALSE(info.WasReady());

    ASSERT_TRUE(QFile::rename(cue + QStringLiteral(".out"), cue));
    info.PollMedia();
    info.PollMedia();
    EXPECT_EQ(ejects, 1);
    EXPECT_EQ(inserts, 1);
}

TEST(CDInfo, TimerPollsAndKeepsPollingAfterAFailingHandler)
{
    const QString cue = Image({150}, 9000);
    TCDInfo info(nullptr, cue);
    int ejects = 0;
    int inserts = 0;
    info.OnEject = [&](TComponent*) {
        ++ejects;
        // The thrown exception must not stop the timer: the insert after it is still seen.
        throw Exception(QStringLiteral("handler failed"));
    };
    info.OnInsert = [&](TComponent*) { ++inserts; };
    ASSERT_TRUE(QFile::rename(cue, cue + QStringLiteral(".out")));
    // No PollMedia call is made here, so only the reader's timer can raise the count.
    WaitFor([&] { return ejects == 1; }, "the poll saw the disc go");
    ASSERT_TRUE(QFile::rename(cue + QStringLiteral(".out"), cue));
    WaitFor([&] { return inserts == 1; }, "the poll saw the disc come back");
    EXPECT_EQ(ejects, 1);
}
