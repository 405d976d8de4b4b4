// Where the program keeps what it writes: the user's data folder.
#include "classlib/program_folders.h"
#include "classlib/sysutils.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(ProgramFolders, TheUsersDataFolderFollowsTheXdgRulesAndIsNeverGuessedAtTheRoot)
{
    const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME"),
                     oldHome = qgetenv("HOME");
    const QString home = TestSupport::MakeTempDir();
    struct TRow {
        const char* Xdg;  // XDG_DATA_HOME or XDG_CONFIG_HOME, nullptr for unset
        const char* Home; // HOME, nullptr for unset
        QString Folder;   // %1 for the folder under the home; empty: none can be named
    } rows[] = {
        {"/srv/data", "/home/u", "/srv/data/tessavik"},
        {nullptr, "/home/u", "/home/u/%1/tessavik"},
        {"", "/home/u/", "/home/u/%1/tessavik"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {"data", "/home/u", "/home/u/%1/tessavik"},
        {"data", nullptr, ""},
        {nullptr, "", ""},
    };
    // The data folder, and the settings folder by the same rules.
    struct TKind {
        const char* Variable;
        const char* UnderHome;
        QString (*Folder)();
        QString (*Make)();
        const char* Told;
    } kinds[] = {
        {"XDG_DATA_HOME", ".local/share", UserDataDir, MakeUserDataDir,
         "Složku pro data programu nelze určit: není nastavena proměnná HOME ani XDG_DATA_HOME."},
        {"XDG_CONFIG_HOME", ".config", UserConfigDir, MakeUserConfigDir,
         "Složku pro nastavení programu nelze určit: není nastavena proměnná HOME ani XDG_CONFIG_HOME."},
    };
    for (const TKind& kind : kinds)
        for (const TRow& row : rows) {
            SCOPED_TRACE(std::string(kind.Variable) + " " + (row.Xdg ? row.Xdg : "(unset)") + " " +
                         (row.Home ? row.Home : "(unset)"));
            row.Xdg ? qputenv(kind.Variable, row.Xdg) : qunsetenv(kind.Variable);
            row.Home ? qputenv("HOME", row.Home) : qunsetenv("HOME");
            const QString folder = row.Folder.contains(QLatin1String("%1")) ? row.Folder.arg(kind.UnderHome) : row.Folder;
            EXPECT_EQ(kind.Folder(), folder);
            if (folder.isEmpty()) {
                try {
                    kind.Make();
                    ADD_FAILURE() << "a folder was made without a home";
                } catch (const EFileError& e) {
                    EXPECT_EQ(e.Message(), QString::fromUtf8(kind.Told));
                }
            }
        }
    qputenv("XDG_CONFIG_HOME", oldConfig);
    // Made with its parents when first needed, for the user alone.
    qputenv("XDG_DATA_HOME", (home + "/a/b").toUtf8());
    EXPECT_EQ(MakeUserDataDir(), home + "/a/b/tessavik");
    EXPECT_EQ(QFileInfo(home + "/a/b/tessavik").permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("HOME", oldHome);
}
