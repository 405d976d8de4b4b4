#include "classlib/program_folders.h"

#include "classlib/sysutils.h"
#include "classlib/system_errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

#ifndef TV_DATA_FROM_BIN
#define TV_DATA_FROM_BIN "../share/tessavik"
#endif

namespace {
const QString kFolderName = QStringLiteral("tessavik");

// mkdir -p that keeps the system's reason; 0 when the folder stands.
int MakePath(const QString& path)
{
    QString made;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        made += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(made);
        if (::mkdir(native.constData(), 0700) == 0)
            continue;
        const int err = errno;
        struct stat st {};
        if (err == EEXIST && ::stat(native.constData(), &st) == 0)
            if (S_ISDIR(st.st_mode))
                continue;
        return err == EEXIST ? ENOTDIR : err;
    }
    return 0;
}

// $variable/tessavik, or $HOME/underHome/tessavik when the variable does not
// name a folder; empty when no home is known.
QString XdgFolder(const char* variable, const QString& underHome)
{
    // A relative path in the variable is invalid and ignored, as the XDG rules say.
    QString base = qEnvironmentVariable(variable);
    if (base.isEmpty() || QDir::isRelativePath(base)) {
        const QString home = qEnvironmentVariable("HOME");
        // Without a home the folder would land at the root of the file system.
        if (home.isEmpty() || QDir::isRelativePath(home))
            return {};
        base = home + QLatin1Char('/') + underHome;
    }
    return QDir::cleanPath(base + QLatin1Char('/') + kFolderName);
}

QString MakeXdgFolder(const QString& dir, const QString& what, const char* variable)
{
    if (dir.isEmpty())
        throw EFileError(QStringLiteral("Složku pro %1 programu nelze určit: není nastavena proměnná HOME ani %2.")
                             .arg(what, QLatin1String(variable)));
    return MakeFolder(dir);
}
} // namespace

QString ProgramDataDir()
{
    // Installed, the data lies in share/ of the binary's own prefix, so a
    // prefix moved elsewhere still finds it; in a build it lies beside the binary.
    const QString bin = QCoreApplication::applicationDirPath();
    const QString installed = QDir::cleanPath(bin + QStringLiteral("/" TV_DATA_FROM_BIN));
    return QFileInfo(installed).isDir() ? installed : bin;
}

QString UserDataDir() { return XdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")); }

QString UserConfigDir() { return XdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")); }

QString MakeFolder(const QString& dir)
{
    if (const int err = MakePath(QDir::cleanPath(QDir(dir).absolutePath())); err != 0)
        throw EFileError(QStringLiteral("Složku „%1“ nelze vytvořit: %2.").arg(dir, SystemErrorText(err)));
    return dir;
}

QString MakeUserDataDir() { return MakeXdgFolder(UserDataDir(), QStringLiteral("data"), "XDG_DATA_HOME"); }

QString MakeUserConfigDir()
{
    return MakeXdgFolder(UserConfigDir(), QStringLiteral("nastavení"), "XDG_CONFIG_HOME");
}

QString UserOrShippedFile(const QString& dataDir, const QString& name)
{
    const QString dir = UserDataDir();
    if (!dir.isEmpty()) {
        const QString own = dir + QLatin1Char('/') + name;
        if (QFileInfo::exists(own))
            return own;
    }
    return dataDir + QLatin1Char('/') + name;
}

QString UserCopyForWriting(const QString& dataDir, const QString& name)
{
    const QString own = MakeUserDataDir() + QLatin1Char('/') + name;
    if (QFileInfo::exists(own))
        return own;
    const QString shipped = dataDir + QLatin1Char('/') + name;
    if (!QFileInfo::exists(shipped))
        return own;
    // Bytes, not a file copy: the copy must not take the shipped file's
    // read-only mode along.
    const QByteArray bytes = ReadWholeFile(shipped, MaxProfileFileBytes);
    SaveFileSafely(own, [&bytes](QIODevice& f) { f.write(bytes); });
    return own;
}
