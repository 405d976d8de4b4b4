/*
 * Tests the helpers for number text, integer parsing, trimming, MulDiv and Round, file name
 * splitting and Windows-1250 conversion, the last checked against the iconv program. It also tests
 * SaveFileSafely, OpenFileForReading and ReadWholeFile and the Czech messages of the EFileError
 * they throw. The save tests show that content goes first into a dot-prefixed temporary file
 * beside the target and replaces the target only when fully written. Saves follow links but refuse
 * pipes and folders, keep permissions, and clear temporary files left by killed saves unless one
 * is locked. The file tests rely on POSIX calls: mkfifo, lstat, flock and setrlimit.
 */
#include "classlib/sysutils.h"
#include "classlib/system_errors.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QProcess>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <cerrno>
#include <limits>
#include <gtest/gtest.h>

TEST(SysUtils, FloatTextUsesCommaAndNoTrailingZeros)
{
    // The decimal separator is global state, so it is set here to keep the expected texts below
    // independent of other tests.
    SetDecimalSeparator(QLatin1Char(','));
    EXPECT_EQ(FloatToStr(118.0), "118");
    EXPECT_EQ(FloatToStr(44.5), "44,5");
    EXPECT_EQ(FloatToStr(0.1), "0,1");
    EXPECT_EQ(FloatToStr(-21.8), "-21,8");
    // One third shows fifteen significant digits, with no exponent form.
    EXPECT_EQ(FloatToStr(1.0 / 3.0), "0,333333333333333");
    EXPECT_DOUBLE_EQ(StrToFloat("44,5"), 44.5);
    EXPECT_DOUBLE_EQ(StrToFloat(" 118 "), 118.0);
    // With a comma as the separator, a point is not accepted.
    EXPECT_THROW(StrToFloat("44.5"), EConvertError);
    EXPECT_THROW(StrToFloat("abc"), EConvertError);
    EXPECT_THROW(StrToFloat(""), EConvertError);
    // For messages: as a Czech reader writes numbers, never with an exponent.
    const QChar nbsp(0x00A0);
    // Groups of three digits are joined by U+00A0 no-break spaces; the expected text is written
    // with plain spaces and then replaced.
    EXPECT_EQ(ReadableNumber(2147483647.0), QString("2 147 483 647").replace(' ', nbsp));
    EXPECT_EQ(ReadableNumber(-0.5), "-0,5");
    EXPECT_EQ(ReadableNumber(92.6), "92,6");
    // A value this small comes out as plain 0, and 1e20 is written out in full digits.
    EXPECT_EQ(ReadableNumber(1e-9), "0");
    EXPECT_EQ(ReadableNumber(1e20), QString("100 000 000 000 000 000 000").replace(' ', nbsp));
}

TEST(SysUtils, IntegerText)
{
    EXPECT_EQ(StrToInt("42"), 42);
    EXPECT_EQ(StrToInt("-7"), -7);
    // A leading $ reads the rest as hexadecimal, so FF gives 255.
    EXPECT_EQ(StrToInt("$FF"), 255);
    EXPECT_EQ(StrToInt("  3"), 3);
    // Leading blanks are skipped but trailing ones are not, and a value too large for int throws
    // instead of wrapping.
    EXPECT_THROW(StrToInt("3 "), EConvertError);
    EXPECT_THROW(StrToInt("1,5"), EConvertError);
    EXPECT_THROW(StrToInt("99999999999"), EConvertError);
    EXPECT_EQ(StrToIntDef("x", 9), 9);
}

TEST(SysUtils, TrimTakesBlanksAndControlCharacters)
{
    // The control characters 0x01 and 0x1F are trimmed as blanks are, while the inner space stays.
    EXPECT_EQ(Trim(QString::fromUtf8("\x01\t a b \x1f")), QStringLiteral("a b"));
}

TEST(SysUtils, MulDivRoundsToNearest)
{
    EXPECT_EQ(MulDiv(100, 200, 100), 200);
    EXPECT_EQ(MulDiv(100, 100, 200), 50);
    // Halves go away from zero on both signs, unlike Round below.
    EXPECT_EQ(MulDiv(3, 1, 2), 2);   // 1.5 -> 2
    EXPECT_EQ(MulDiv(-3, 1, 2), -2); // -1.5 -> -2
    EXPECT_EQ(MulDiv(10, 2, 3), 7);  // 6.67 -> 7
    EXPECT_EQ(MulDiv(2000000000, 3, 4), 1500000000); // no 32-bit overflow
    // A zero divisor gives -1 instead of a division fault.
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    EXPECT_EQ(Round(2.5), 2); // banker's rounding
    EXPECT_EQ(Round(3.5), 4);
}

TEST(SysUtils, FileNamePieces)
{
    EXPECT_EQ(ExtractFileName("/a/b/c.tvk"), "c.tvk");
    EXPECT_EQ(ExtractFilePath("/a/b/c.tvk"), "/a/b/");
    EXPECT_EQ(ExtractFileDir("/a/b/c.tvk"), "/a/b");
    // Only the last path component counts, so the dot in folder b.x gives no extension to a file
    // name without one.
    EXPECT_EQ(ExtractFileExt("/a/b.x/c.tvk"), ".tvk");
    EXPECT_EQ(ExtractFileExt("/a/b.x/c"), "");
    // Backslashes also work as separators.
    EXPECT_EQ(ExtractFileName("C:\\x\\y.jpg"), "y.jpg");
}

// The code page table must agree with the system's own converter.
TEST(SysUtils, Windows1250MatchesIconv)
{
    // Every byte from 0x80 to 0xFF except five is sent through iconv, and both directions of the
    // conversion must match its output.
    QByteArray all;
    for (int b = 0x80; b <= 0xFF; ++b)
        if (b != 0x81 && b != 0x83 && b != 0x88 && b != 0x90 && b != 0x98)
            all.append(static_cast<char>(b));
    QProcess iconv;
    iconv.start("iconv", {"-f", "CP1250", "-t", "UTF-8"});
    ASSERT_TRUE(iconv.waitForStarted());
    iconv.write(all);
    // Closing the write channel ends iconv's input so the process can finish.
    iconv.closeWriteChannel();
    ASSERT_TRUE(iconv.waitForFinished());
    const QString expected = QString::fromUtf8(iconv.readAllStandardOutput());
    EXPECT_EQ(AnsiToUnicode(all), expected);
    EXPECT_EQ(UnicodeToAnsi(expected), all);
}

TEST(SysUtils, DecodeTextTakesUtf8OrWindows1250)
{
    const QString czech = QStringLiteral("Žluťoučký kůň");
    // The same text decodes to the same string whether given as UTF-8 or as Windows-1250 bytes.
    EXPECT_EQ(DecodeText(czech.toUtf8()), czech);
    EXPECT_EQ(DecodeText(UnicodeToAnsi(czech)), czech);
    EXPECT_FALSE(IsAsciiOnly(czech));
    EXPECT_TRUE(IsAsciiOnly("Text"));
}

TEST(SysUtils, ASaveGoesThroughALinkButNeverReplacesASpecialFile)
{
    // Each test gets its own temporary folder, so names can repeat across tests.
    const QString dir = TestSupport::MakeTempDir();
    // A link to a regular file: the target gets the new content, the link stays.
    const QString target = dir + QStringLiteral("/cil.tvk");
    const QString link = dir + QStringLiteral("/odkaz.tvk");
    // The first save creates the target that the link then points to.
    SaveFileSafely(target, [](QIODevice& f) { f.write("stary"); });
    ASSERT_TRUE(QFile::link(target, link));
    // Saving through the link writes into the target, and the link itself stays a link.
    SaveFileSafely(link, [](QIODevice& f) { f.write("novy"); });
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(TestSupport::ReadFile(target), QByteArray("novy"));
    // A pipe, named directly or through a link, stays a pipe and the save is refused.
    const QString fifo = dir + QStringLiteral("/roura");
    // A named pipe, which a save must refuse, whether named directly or through the link.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString fifoLink = dir + QStringLiteral("/roura.ini");
    ASSERT_TRUE(QFile::link(fifo, fifoLink));
    for (const QString& name : {fifo, fifoLink}) {
        try {
            SaveFileSafely(name, [](QIODevice& f) { f.write("x"); });
            // FAIL is reached only if no exception was thrown.
            FAIL() << "a pipe was replaced through " << name.toStdString();
        } catch (const EFileError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Soubor \"%1\" nelze uložit: nejde o obyčejný soubor. "
                                                  "Původní soubor zůstal beze změny.").arg(name));
        }
    }
    struct stat st {};
    // lstat checks the pipe path itself without following any link.
    ASSERT_EQ(lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(fifoLink).isSymLink());
}

TEST(SysUtils, AFailedSaveSaysWhichFileAndWhyInCzech)
{
    const QString dir = TestSupport::MakeTempDir();
    // A folder that is not there: nothing is written, the message names the file.
    const QString missing = dir + QStringLiteral("/chybi/soubor.txt");
    try {
        SaveFileSafely(missing, [](QIODevice& f) { f.write("x"); });
        FAIL() << "saved into a missing folder";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Soubor \"%1\" nelze uložit: soubor nebo složka neexistuje.").arg(missing));
    }
    // A failure while the content is made names the file and keeps the old one.
    const QString file = dir + QStringLiteral("/stary.txt");
    SaveFileSafely(file, [](QIODevice& f) { f.write("stary"); });
    try {
        // The writer throws EInvalidGraphic; the save turns its message into an EFileError naming
        // the file, and the old content is kept.
        SaveFileSafely(file, [](QIODevice&) { throw EInvalidGraphic(QStringLiteral("obrázek nelze zakódovat")); });
        FAIL() << "a failed content was saved";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Soubor \"%1\" nelze uložit: obrázek nelze zakódovat. "
                                              "Původní soubor zůstal beze změny.").arg(file));
    }
    EXPECT_EQ(TestSupport::ReadFile(file), QByteArray("stary"));
    // A file where a folder should be.
    const QString under = file + QStringLiteral("/pod.txt");
    try {
        SaveFileSafely(under, [](QIODevice& f) { f.write("x"); });
        FAIL() << "saved under a file";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Soubor \"%1\" nelze uložit: část cesty není složka.").arg(under));
    }
    // The reasons the system gives, and what the folder tells when it gives none.
    EXPECT_EQ(SystemErrorText(ENOSPC), QStringLiteral("na disku není dost místa"));
    EXPECT_EQ(SystemErrorText(EROFS), QStringLiteral("disk nebo složka je jen pro čtení"));
    // With error code 0, WriteFailureReason works out the reason from the path: a missing folder,
    // a file inside the path, or free space below the needed size, which at qint64 max no disk
    // has.
    EXPECT_EQ(WriteFailureReason(missing, 0), QStringLiteral("soubor nebo složka neexistuje"));
    EXPECT_EQ(WriteFailureReason(file + QStringLiteral("/pod"), 0), QStringLiteral("část cesty není složka"));
    EXPECT_EQ(WriteFailureReason(file, 0, std::numeric_limits<qint64>::max()), QStringLiteral("na disku není dost místa"));
}

namespace {
// Returns the permission bits, including setuid, setgid and sticky, or -1 when stat fails.
int ModeOf(const QString& file)
{
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}
} // namespace

TEST(SysUtils, ASmallSaveOntoAFullDiskFailsAndKeepsTheOldFile)
{
    // A save smaller than any write buffer fails only when the file is flushed
    // at its end: on a full file system and under a file-size limit alike.
    const QByteArray old(3269, 'o');
    const QByteArray replacement(3000, 'n');
    // Runs on a small file system first, then with TV_TEST_NO_MOUNT set, which is set only while
    // disk is built.
    for (bool noMount : {false, true}) {
        SCOPED_TRACE(noMount ? "file-size limit" : "small file system");
        if (noMount)
            qputenv("TV_TEST_NO_MOUNT", "1");
        const QString dir = TestSupport::MakeTempDir() + QStringLiteral("/disk");
        TestSupport::TFullDisk disk(dir);
        qunsetenv("TV_TEST_NO_MOUNT");
        const QString file = dir + QStringLiteral("/navrh.tvk");
        const QString fresh = dir + QStringLiteral("/novy.tvk");
        SaveFileSafely(file, [&](QIODevice& f) { f.write(old); });
        // Owner read and write, 0600, is checked after the failed save and again after the one
        // that succeeds.
        ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // With the disk full, both the replacement of an existing file and the creation of a new
        // one must fail.
        disk.Fill();
        QStringList messages;
        for (const QString& name : {file, fresh}) {
            try {
                SaveFileSafely(name, [&](QIODevice& f) { f.write(replacement); });
            } catch (const EFileError& e) {
                messages << e.Message();
            }
        }
        // Room is freed before the checks so the final save can succeed.
        disk.Release();
        ASSERT_EQ(messages.size(), 2);
        // Only the save onto an existing file adds that the old file stayed unchanged; the new
        // file's message ends after the reason.
        EXPECT_EQ(messages[0], QStringLiteral("Soubor \"%1\" nelze uložit: %2. Původní soubor zůstal beze změny.")
                                   .arg(file, disk.Reason()));
        EXPECT_EQ(messages[1], QStringLiteral("Soubor \"%1\" nelze uložit: %2.").arg(fresh, disk.Reason()));
        EXPECT_EQ(TestSupport::ReadFile(file), old);
        EXPECT_EQ(ModeOf(file), 0600);
        EXPECT_FALSE(QFileInfo::exists(fresh));
        // No half-written temporary file is left behind.
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList({"navrh.tvk"}));
        // With room again the save goes through and keeps the file's permissions.
        SaveFileSafely(file, [&](QIODevice& f) { f.write(replacement); });
        EXPECT_EQ(TestSupport::ReadFile(file), replacement);
        EXPECT_EQ(ModeOf(file), 0600);
    }
}

// A save killed part-way (here by its file-size limit, in a program of its
// own) leaves its temporary file; the next save of that file removes it,
// unless a running save holds it.
TEST(SysUtils, ATemporaryFileOfAKilledSaveIsRemovedByTheNextSave)
{
    // Started as a child with TV_SAVE_TO_KILL set, this test does only the save to kill: the
    // 4096-byte file-size limit, with SIGXFSZ at its default action, ends the process during the 1
    // MiB write.
    if (const QByteArray path = qgetenv("TV_SAVE_TO_KILL"); !path.isEmpty()) {
        const rlimit limit{4096, 4096};
        ::signal(SIGXFSZ, SIG_DFL);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        SaveFileSafely(QFile::decodeName(path), [](QIODevice& f) { f.write(QByteArray(1 << 20, 'k')); });
        // Reached only if the process survived the oversized write.
        FAIL() << "the save was not killed";
    }
    const QString dir = TestSupport::MakeTempDir();
    const QString file = dir + QStringLiteral("/navrh.tvk");
    SaveFileSafely(file, [](QIODevice& f) { f.write("stary"); });
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TV_SAVE_TO_KILL"), file);
    child.setProcessEnvironment(env);
    // The test binary runs itself, filtered to this one test, with the variable set in its
    // environment.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SysUtils.ATemporaryFileOfAKilledSaveIsRemovedByTheNextSave")});
    ASSERT_TRUE(child.waitForFinished(TestSupport::WaitCeilingMs()));
    // A crash exit shows the child was ended by a signal, not by a return.
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();
    const QStringList left = QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // The target and one temporary file remain, and the temporary sorts first by name because it
    // starts with a dot.
    ASSERT_EQ(left.size(), 2) << left.join(' ').toStdString();
    const QString leftover = dir + QLatin1Char('/') + left.first();
    EXPECT_TRUE(left.first().startsWith(QStringLiteral(".~navrh.tvk."))) << left.first().toStdString();
    // The temporary grew exactly to the 4096-byte limit.
    EXPECT_EQ(QFileInfo(leftover).size(), 4096);
    // Held as a running save holds its own: it stays.
    {
        QFile held(leftover);
        ASSERT_TRUE(held.open(QIODevice::ReadOnly));
        // An exclusive non-blocking flock on the leftover acts as a save in progress, so the next
        // save must leave it.
        ASSERT_EQ(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);
        SaveFileSafely(file, [](QIODevice& f) { f.write("druhy"); });
        EXPECT_TRUE(QFileInfo::exists(leftover));
    }
    // The lock ended with the block, so this save removes the leftover.
    SaveFileSafely(file, [](QIODevice& f) { f.write("treti"); });
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("navrh.tvk")}));
    EXPECT_EQ(TestSupport::ReadFile(file), QByteArray("treti"));
}

TEST(SysUtils, AFileThatCannotBeOpenedSaysWhyInTheWordsOfReading)
{
    const QString dir = TestSupport::MakeTempDir();
    const QString file = dir + QStringLiteral("/soubor.tvk");
    SaveFileSafely(file, [](QIODevice& f) { f.write("obsah"); });
    const QString missing = dir + QStringLiteral("/chybi.tvk");
    const QString folder = dir + QStringLiteral("/slozka.tvk");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString loop = dir + QStringLiteral("/smycka.tvk");
    // A link to itself forms a loop, and the next link points to a missing file.
    ASSERT_TRUE(QFile::link(loop, loop));
    const QString dangling = dir + QStringLiteral("/odkaz.tvk");
    ASSERT_TRUE(QFile::link(missing, dangling));
    // Gives an empty string when the file opens, else the EFileError message.
    auto openError = [](const QString& name) {
        try {
            QFile f;
            OpenFileForReading(f, name);
            return QString();
        } catch (const EFileError& e) {
            return e.Message();
        }
    };
    auto expected = [](const QString& name, const char* reason) {
        return QStringLiteral("Soubor \"%1\" nelze otevřít: %2.").arg(name, QString::fromUtf8(reason));
    };
    EXPECT_EQ(openError(missing), expected(missing, "soubor neexistuje"));
    EXPECT_EQ(openError(folder), expected(folder, "je to složka, ne soubor"));
    EXPECT_EQ(openError(loop), expected(loop, "symbolické odkazy tvoří smyčku"));
    EXPECT_EQ(openError(dangling), expected(dangling, "symbolický odkaz vede na soubor, který neexistuje"));
    EXPECT_EQ(openError(file + QStringLiteral("/pod")), expected(file + QStringLiteral("/pod"), "část cesty není složka"));
    {
        // Within this block the file cannot be read; afterwards it opens again.
        TestSupport::TReadDenied denied(file);
        EXPECT_EQ(openError(file), expected(file, "nemáte oprávnění ke čtení tohoto souboru"));
    }
    EXPECT_EQ(openError(file), QString());
    EXPECT_EQ(ReadWholeFile(file, 100), QByteArray("obsah"));
    // Whole-file reads say the same.
    try {
        ReadWholeFile(folder, 100);
        ADD_FAILURE() << "a folder was read";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Message(), expected(folder, "je to složka, ne soubor"));
    }
    // Reading and writing each have their own words for a missing permission.
    EXPECT_EQ(ReadErrorText(EACCES), QStringLiteral("nemáte oprávnění ke čtení tohoto souboru"));
    EXPECT_EQ(SystemErrorText(EACCES), QStringLiteral("k tomuto místu nemáte oprávnění k zápisu"));
    // A save onto a name that has become a folder names the folder, and leaves it.
    try {
        // A save onto a folder is refused, and the folder stays a folder.
        SaveFileSafely(folder, [](QIODevice& f) { f.write("x"); });
        ADD_FAILURE() << "saved over a folder";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Soubor \"%1\" nelze uložit: pod tímto názvem je složka.").arg(folder));
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
}
