// Where the program keeps what it writes: the user's data folder.
#include "classlib/program_folders.h"
#include "classlib/sysutils.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(ProgramFolders, TheUsersDataFolderFollowsTheXdgRulesAndIsNeverGuessedAtTheRoot)
{
    const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldHome = qgetenv("HOME");
    const QString home = TestSupport::MakeTempDir();
    struct TRow {
        const char* Data; // XDG_DATA_HOME, nullptr for unset
        const char* Home; // HOME, nullptr for unset
        QString Folder;   // empty: none can be named
    } rows[] = {
        {"/srv/data", "/home/u", "/srv/data/tessavik"},
        {nullptr, "/home/u", "/home/u/.local/share/tessavik"},
        {"", "/home/u/", "/home/u/.local/share/tessavik"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {"data", "/home/u", "/home/u/.local/share/tessavik"},
        {"data", nullptr, ""},
        {nullptr, "", ""},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(std::string(row.Data ? row.Data : "(unset)") + " " + (row.Home ? row.Home : "(unset)"));
        row.Data ? qputenv("XDG_DATA_HOME", row.Data) : qunsetenv("XDG_DATA_HOME");
        row.Home ? qputenv("HOME", row.Home) : qunsetenv("HOME");
        EXPECT_EQ(UserDataDir(), row.Folder);
        if (row.Folder.isEmpty()) {
            try {
                MakeUserDataDir();
                ADD_FAILURE() << "a folder was made without a home";
            } catch (const EFileError& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Složku pro data programu nelze určit: není nastavena proměnná "
                                                      "HOME ani XDG_DATA_HOME."));
            }
        }
    }
    // Made with its parents when first needed, for the user alone.
    qputenv("XDG_DATA_HOME", (home + "/a/b").toUtf8());
    EXPECT_EQ(MakeUserDataDir(), home + "/a/b/tessavik");
    EXPECT_EQ(QFileInfo(home + "/a/b/tessavik").permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("HOME", oldHome);
}
