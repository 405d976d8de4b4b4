#pragma once
// Where the program's files lie. What it ships (language.ini, defcd.ini and
// the Background, Style, Loga, Help and skiny folders) it only reads: beside
// the binary in a build, <prefix>/share/tessavik once installed. What it
// writes lies in the user's data folder ($XDG_DATA_HOME/tessavik), its
// settings in the user's settings folder ($XDG_CONFIG_HOME/tessavik); a file
// in the data folder wins over the shipped file of the same name. The same rule holds for
// a build and for an installed program, so neither is ever written into.

#include <QString>

// The folder of the shipped data, without trailing separator.
QString ProgramDataDir();

// The user's data folder: $XDG_DATA_HOME/tessavik, by default
// ~/.local/share/tessavik; empty when no home is known.
QString UserDataDir();
// The user's settings folder: $XDG_CONFIG_HOME/tessavik, by default
// ~/.config/tessavik; empty when no home is known.
QString UserConfigDir();

// The folder, made first with its parents when it is missing. Raises
// EFileError naming the folder and the reason, in Czech, when it cannot be made.
QString MakeFolder(const QString& dir);
// MakeFolder of the user's data or settings folder; without a home it raises
// as well, saying so.
QString MakeUserDataDir();
QString MakeUserConfigDir();

// The file of this name that the program reads: the user's copy when there
// is one, else the one shipped in dataDir.
QString UserOrShippedFile(const QString& dataDir, const QString& name);

// The user's copy of the file, for writing. On first use the shipped file is
// copied there (writable by the user), so that an edit keeps all the rest of
// what the shipped file holds. Raises EFileError when that fails.
QString UserCopyForWriting(const QString& dataDir, const QString& name);
