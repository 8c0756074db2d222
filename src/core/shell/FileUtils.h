#pragma once

#include <QByteArray>
#include <QFile>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>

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
// cache cleaning), with a trailing separator. Created when missing. When
// that folder is another user's or a link, a private one stands in for it:
// ~/.local/state/snaphold/, else a new folder in the runtime or temporary
// folder.
QString GetTempFolder();

// The state folder that was refused and the one used instead; nothing when
// the state folder is the one the environment names.
std::optional<std::pair<QString, QString>> StateFolderReplaced();

// The temporary file name for a prefix and a non-zero number: always the same
// name for the same arguments; nothing is created.
QString TempFileName(const QString &prefix, quint16 unique);

// Creates the folder and any missing parents with mode 0700, so that list
// names and settings are the user's alone whatever the umask; folders that
// exist are left as their owner set them. True when the path is a folder.
bool MakePrivateFolder(const QString &path);

// Makes the file at `path` readable and writable by the user alone: created
// empty when missing, its mode narrowed when it is the user's own regular
// file. A link or anything else standing there is left alone (false), as is
// a file the user does not own. Files that other code rewrites through a
// temporary file (QSaveFile) keep the mode of the file they replace.
bool MakePrivateFile(const QString &path);

// Moves a file or folder, replacing an existing target file and copying across
// file systems where a rename cannot.
bool MoveFileReplacing(const QString &source, const QString &target);

// Moves every entry matching the wildcard pattern into targetFolder (created
// with its parents). Stops at the first failure; true when nothing matched.
bool MoveFiles(const QString &pattern, const QString &targetFolder);
// Where a file of oldFolder is after the folder's files were moved to
// newFolder: there, when it was moved (it is in newFolder and no longer in
// oldFolder); otherwise where it was.
QString PathAfterFolderMove(const QString &file, const QString &oldFolder, const QString &newFolder);

// True when anything matches the wildcard pattern (case-insensitive, as lists
// named "x.Clp" and "x.clp" are the same kind of file).
bool FilesExist(const QString &pattern);

// Adds a trailing '/' unless the path already ends with one.
QString IncludeTrailingSeparator(const QString &path);

// The largest files the program reads whole. A list of this size already
// holds millions of clips; anything larger is refused before it is read.
constexpr qint64 MaxListFileBytes = qint64(256) << 20;
// Settings and language files are a few kilobytes.
constexpr qint64 MaxSettingsFileBytes = qint64(16) << 20;

// Throws SnapholdError, naming the file and the reason, unless the path (after
// symbolic links) is a regular file of at most maxBytes: a folder, a device
// such as /dev/zero, a FIFO or a socket is refused without being opened.
void CheckRegularFile(const QString &path, qint64 maxBytes);

// Opens the file for reading in pieces, after the same check; throws
// SnapholdError, naming the file, when it cannot be opened.
void OpenFileForReading(QFile &file, qint64 maxBytes = MaxListFileBytes);

// The whole file; throws SnapholdError, naming the file, when it cannot be
// read (missing, a folder or another special file, larger than maxBytes, no
// permission). A FIFO put in its place between the check and the open does
// not block: the open does not wait for a writer.
QByteArray ReadWholeFile(const QString &path, qint64 maxBytes = MaxListFileBytes);

// Replaces the file with the bytes atomically: a temporary file beside it,
// written, synced to the disk and checked, renamed over the old one, the
// folder synced. Any failure, the folder sync included, returns false with
// the reason in *error; up to the rename the old file is untouched. An
// existing file keeps its permissions; a new one is the user's alone
// (lists and settings hold what was copied), or follows the umask for
// documents meant for other programs and people (exported text, desktop
// entries).
enum class NewFileAccess { UserOnly, Umask };
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error,
                         NewFileAccess access = NewFileAccess::UserOnly);

// Creates a new empty file beside `target` under a temporary name of
// WriteFileAtomically (so that the start's sweep removes it should the
// program be killed while it is written), readable and writable by the user
// alone. Returns its descriptor, open for writing, with its path in
// *temporary; -1 with errno on failure.
int CreateTemporaryBeside(const QString &target, QString *temporary);

// Whether the file name is that of a temporary file of WriteFileAtomically:
// ".<name>.snaphold-tmp-" and six letters or digits. A save that is killed
// leaves one behind. The same name with a dot and six more letters or digits
// is libzip's own temporary file of an archive built in such a file.
bool IsTemporaryWriteName(const QString &fileName);

// Whether the file name is one that saves of earlier versions left behind
// when they were killed: a list name ("*.clp") or settingsName, a dot and six
// random letters. Users give such names too, so these are only looked for
// where the program alone writes.
bool IsSaveLeftoverName(const QString &fileName, const QString &settingsName);

// Removes from the folder the temporary files of killed saves that are
// regular files of this user last changed before `before` (files of a save
// running now are newer), and with olderSettingsName given, the leftovers of
// earlier versions too. Returns how many went.
int RemoveSaveLeftovers(const QString &folder, const QDateTime &before, const QString &olderSettingsName = {});
