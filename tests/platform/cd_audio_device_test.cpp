/*
 * Checks the disc device over image files. It opens cue sheets and TOC images and reads track
 * starts, lengths and the lead-out in frames. It checks that one device is shared per file name.
 * It checks that ECDAudioError carries the user-facing messages for a bad track number, a missing
 * or unreadable image and a drive that is not ready. It also checks that the device notices when
 * its image file goes away or comes back. Devices come from TCDAudioDevice::Open as shared
 * pointers. The drive search test points the device folder at a temporary folder and a guard sets
 * it back.
 */
#include "platform/cd_audio_device.h"

#include "disc_image.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {
// The message a call raises with, which the disc lookup shows the user.
template <typename F>
QString Raised(F call)
{
    // Only ECDAudioError is caught, so any other exception still reaches gtest. When the call
    // returns normally, the marker text makes the EXPECT_EQ fail with a readable value.
    try {
        call();
    } catch (const ECDAudioError& e) {
        return e.Message();
    }
    return QStringLiteral("(nothing raised)");
}
} // namespace

TEST(CDAudioDevice, ReadsTheContentsOfACueImage)
{
    const QString dir = MakeTempDir();
    // Tracks start at frames 150, 9700 and 25887 and the lead-out is 39297. So track 1 is 9700 -
    // 150 = 9550 frames, and the last track runs up to the lead-out: 39297 - 25887 = 13410 frames.
    const QString cue = MakeCueImage(dir, QStringLiteral("disc"), {150, 9700, 25887}, 39297);
    auto device = TCDAudioDevice::Open(cue);
    ASSERT_TRUE(device->IsReady());
    EXPECT_EQ(device->TrackCount(), 3);
    EXPECT_EQ(device->TrackStart(1), 150);
    EXPECT_EQ(device->TrackStart(2), 9700);
    EXPECT_EQ(device->TrackStart(3), 25887);
    EXPECT_EQ(device->TrackLength(1), 9700 - 150);
    EXPECT_EQ(device->TrackLength(3), 39297 - 25887);
    EXPECT_EQ(device->LeadOut(), 39297);
    // Track numbers start at 1: both 0 and one past the count (4) raise.
    EXPECT_EQ(Raised([&] { device->TrackStart(0); }), QStringLiteral("Stopa 0 na disku není."));
    EXPECT_THROW(device->TrackLength(4), ECDAudioError);
}

TEST(CDAudioDevice, ReadsACdrdaoTocFileWithOneImageFile)
{
    const QString dir = MakeTempDir();
    // libcdio finds the image file of a TOC file from the current folder: name it in full.
    const QByteArray bin = QFile::encodeName(dir + QStringLiteral("/disc.bin"));
    QFile toc(dir + QStringLiteral("/disc.toc"));
    ASSERT_TRUE(toc.open(QIODevice::WriteOnly));
    // Times are minutes:seconds:frames at 75 frames a second. Track 1 takes 02:00:00 = 9000 frames
    // from offset 0. Track 2 starts at 02:00:00 and lasts 01:00:10 = 60 * 75 + 10 = 4510 frames.
    toc.write("CD_DA\n"
              "TRACK AUDIO\nFILE \"" + bin + "\" 0 02:00:00\n"
              "TRACK AUDIO\nFILE \"" + bin + "\" 02:00:00 01:00:10\n");
    toc.close();
    QFile binFile(QFile::decodeName(bin));
    ASSERT_TRUE(binFile.open(QIODevice::WriteOnly));
    // The image file holds both tracks as raw audio sectors of 2352 bytes each, 9000 + 4510 =
    // 13510 of them.
    ASSERT_TRUE(binFile.resize((9000 + 4510) * 2352));
    binFile.close();

    auto device = TCDAudioDevice::Open(toc.fileName());
    ASSERT_EQ(device->TrackCount(), 2);
    // Starts are shifted by the 150-frame pregap of the first track: 0 + 150 and 9000 + 150. The
    // lead-out is therefore 9150 + 4510 = 13660.
    EXPECT_EQ(device->TrackStart(1), 150);
    EXPECT_EQ(device->TrackStart(2), 9150);
    EXPECT_EQ(device->TrackLength(2), 4510);
    EXPECT_EQ(device->LeadOut(), 9150 + 4510);
}

TEST(CDAudioDevice, OneDevicePerNameSharedByItsUsers)
{
    const QString dir = MakeTempDir();
    const QString cue = MakeCueImage(dir, QStringLiteral("shared"), {150}, 13650);
    auto first = TCDAudioDevice::Open(cue);
    // The path with "/./" names the same file, so the lookup must resolve the path and hand back
    // the device it already has.
    auto second = TCDAudioDevice::Open(dir + QStringLiteral("/./shared.cue"));
    EXPECT_EQ(first.get(), second.get());
    const QString other = MakeCueImage(dir, QStringLiteral("other"), {150}, 13650);
    EXPECT_NE(TCDAudioDevice::Open(other).get(), first.get());
    // Dropping one holder must not close the device that the other holder still uses.
    first.reset();
    EXPECT_TRUE(second->IsReady()) << "the remaining user keeps the device";
}

TEST(CDAudioDevice, MissingOrUnreadableImagesRaise)
{
    const QString dir = MakeTempDir();
    // The message names the path exactly as it was given to Open.
    EXPECT_EQ(Raised([&] { TCDAudioDevice::Open(dir + QStringLiteral("/none.cue")); }),
              QStringLiteral("Obraz disku „%1/none.cue“ neexistuje.").arg(dir));
    QFile junk(dir + QStringLiteral("/junk.cue"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a cue sheet\n");
    junk.close();
    EXPECT_EQ(Raised([&] { TCDAudioDevice::Open(junk.fileName()); }),
              QStringLiteral("V obrazu disku „%1“ nelze přečíst obsah disku.").arg(junk.fileName()));
    // A failed open leaves nothing behind that a later open could trip over.
    const QString good = MakeCueImage(dir, QStringLiteral("none"), {150}, 13650);
    // The good image reuses the name "none" that just failed to open. A failure remembered for
    // that name would make this open raise.
    EXPECT_TRUE(TCDAudioDevice::Open(good)->IsReady());
}

TEST(CDAudioDevice, RemovingTheImageEjectsAndRestoringInserts)
{
    const QString dir = MakeTempDir();
    const QString cue = MakeCueImage(dir, QStringLiteral("eject"), {150, 5000}, 20000);
    auto device = TCDAudioDevice::Open(cue);
    ASSERT_TRUE(device->IsReady());
    // Renaming the cue file away acts as an eject: IsReady turns false, and reads raise the
    // not-ready message.
    ASSERT_TRUE(QFile::rename(cue, cue + QStringLiteral(".away")));
    EXPECT_FALSE(device->IsReady());
    EXPECT_EQ(Raised([&] { device->TrackCount(); }), QStringLiteral("Mechanika CD není připravena."));
    EXPECT_THROW(device->LeadOut(), ECDAudioError);
    // Another disc goes in under the same name.
    ASSERT_TRUE(QFile::remove(cue + QStringLiteral(".away")));
    // A new image with different contents goes in under the old name. The same device object then
    // reports the new table: 3 tracks and a lead-out of 4000.
    MakeCueImage(dir, QStringLiteral("eject"), {150, 300, 900}, 4000);
    EXPECT_TRUE(device->IsReady());
    EXPECT_EQ(device->TrackCount(), 3);
    EXPECT_EQ(device->LeadOut(), 4000);
}

TEST(CDAudioDevice, NoDriveMeansNotReady)
{
    // Looked at every half second, a machine without a drive is searched for
    // one again only when its device folder changes (a drive plugged in).
    const QString devices = MakeTempDir();
    // The drive search now looks in an empty temporary folder. The TRestore destructor sets /dev
    // back when the test ends, also after a skip or a failed ASSERT.
    TCDAudioDevice::SetDeviceFolder(devices);
    struct TRestore {
        ~TRestore() { TCDAudioDevice::SetDeviceFolder(QStringLiteral("/dev")); }
    } restore;
    // Open without a name asks for the machine's drive rather than an image file.
    auto device = TCDAudioDevice::Open();
    if (device->IsReady())
        GTEST_SKIP() << "this machine has an audio disc in its drive";
    EXPECT_THROW(device->TrackCount(), ECDAudioError);
    EXPECT_THROW(device->TrackStart(1), ECDAudioError);
    // The IsReady call and the failed reads above have searched at least once. This count is the
    // baseline for the polls below.
    const int searches = device->DriveSearches();
    EXPECT_GE(searches, 1);
    // Three more polls with the folder unchanged must not search again.
    for (int poll = 0; poll < 3; ++poll)
        EXPECT_FALSE(device->IsReady());
    EXPECT_EQ(device->DriveSearches(), searches);
    // Adding an entry changes the device folder. The next poll then searches exactly once more,
    // and the poll after it does not.
    ASSERT_TRUE(QDir(devices).mkdir(QStringLiteral("sr0")));
    EXPECT_FALSE(device->IsReady());
    EXPECT_EQ(device->DriveSearches(), searches + 1);
    EXPECT_FALSE(device->IsReady());
    EXPECT_EQ(device->DriveSearches(), searches + 1);
}
