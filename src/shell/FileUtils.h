#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QUuid>

// Special folders by their historic numeric ids, so that callers name them the
// way the settings and the backups always have.
enum class SpecialFolder : int {
    Documents = 5,        // the user's documents folder
    RoamingAppData = 26,  // here: the XDG config folder
    LocalAppData = 28,    // here: the XDG data folder
};

// The folder's path with a trailing separator; throws SnapholdError when the
// desktop cannot name it.
QString GetSpecialFolder(SpecialFolder id);

// A known folder by its 16-byte id; empty when the id is unknown or the folder
// cannot be determined.
QString GetKnownFolder(const QUuid &id);
namespace KnownFolder {
inline const QUuid Downloads{"{374DE290-123F-4565-9164-39C4925E467B}"};
inline const QUuid Documents{"{FDD39AD0-238F-46AF-ADB4-6C85480369C7}"};
inline const QUuid Desktop{"{B4BFCC3A-DB2C-424C-B029-7FE99A87C641}"};
} // namespace KnownFolder

// The user's private folder for lists not saved yet, $XDG_STATE_HOME/snaphold/
// (by default ~/.local/state/snaphold/; mode 0700, kept across reboots and
// cache cleaning), with a trailing separator. Created when missing.
QString GetTempFolder();

// The temporary file name for a prefix and a non-zero number: always the same
// name for the same arguments; nothing is created.
QString TempFileName(const QString &prefix, quint16 unique);

// Moves a file or folder, replacing an existing target file and copying across
// file systems where a rename cannot.
bool MoveFileReplacing(const QString &source, const QString &target);

// Moves every entry matching the wildcard pattern into targetFolder (created
// with its parents). Stops at the first failure; true when nothing matched.
bool MoveFiles(const QString &pattern, const QString &targetFolder);

// True when anything matches the wildcard pattern (case-insensitive, as lists
// named "x.Clp" and "x.clp" are the same kind of file).
bool FilesExist(const QString &pattern);

// Adds a trailing '/' unless the path already ends with one.
QString IncludeTrailingSeparator(const QString &path);

// Opens the file for reading; throws SnapholdError, naming the file, when it
// cannot be opened (missing, a folder, no permission).
void OpenFileForReading(QFile &file);

// The whole file; throws SnapholdError, naming the file, when it cannot be
// read (missing, a folder, no permission).
QByteArray ReadWholeFile(const QString &path);

// Replaces the file with the bytes atomically: a temporary file beside it,
// flushed and checked, renamed over the old one, the folder synced. The old
// file is untouched when anything fails; the reason goes to *error.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error);
