// The shell's open verb against a stand-in for the desktop's opener.

#include "platform/shell.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {
// A PATH whose xdg-open ends with the given status.
class TFakeOpener {
public:
    explicit TFakeOpener(int status)
    {
        FOldPath = qgetenv("PATH");
        const QString dir = TestSupport::MakeTempDir();
        QFile script(dir + "/xdg-open");
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1/asked'\nexit %2\n").arg(dir).arg(status).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", (dir + ":" + QString::fromLocal8Bit(FOldPath)).toLocal8Bit());
        Dir = dir;
    }
    ~TFakeOpener() { qputenv("PATH", FOldPath); }
    QString Dir;

private:
    QByteArray FOldPath;
};
} // namespace

TEST(Shell, AnOpenerThatFindsNoProgramIsReportedOnce)
{
    const QString page = TestSupport::MakeTempDir() + "/index.html";
    QFile(page).open(QIODevice::WriteOnly);
    for (int status : {0, 3}) {
        SCOPED_TRACE(status);
        TFakeOpener opener(status);
        int failures = 0;
        ASSERT_TRUE(ShellOpen(page, [&] { ++failures; }));
        ASSERT_TRUE(TestSupport::WaitFor([&] { return TestSupport::ReadFile(opener.Dir + "/asked").endsWith('\n'); },
                                         "the opener asked"));
        // The document went as a file address.
        EXPECT_EQ(TestSupport::ReadFile(opener.Dir + "/asked").trimmed(), "file://" + page.toUtf8());
        // The opener's end is handled and its process freed.
        TestSupport::WaitFor([] { return qApp->findChildren<QProcess*>().isEmpty(); }, "the opener's end handled");
        EXPECT_EQ(failures, status == 0 ? 0 : 1);
    }
}

// A state that never comes fails the test, naming the state, once the ceiling passes.
TEST(Shell, WaitingForAStateThatNeverComesFailsNamingItAtTheCeiling)
{
    bool returned = true;
    EXPECT_NONFATAL_FAILURE(returned = TestSupport::WaitFor([] { return false; }, "the opener that never ends", 50),
                            "waiting for: the opener that never ends");
    EXPECT_FALSE(returned);
    int asked = 0;
    EXPECT_TRUE(TestSupport::WaitFor([&] { return ++asked == 3; }, "the third look"));
}
