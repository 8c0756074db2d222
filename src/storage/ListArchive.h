#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class StagedFile;
struct WorkProgress;

// Zip archives of clip lists: the backup of every list of the clip folder,
// and the reading of such an archive for a restore. Every entry is a list
// file at the archive's top level, stored under its own name (UTF-8).

// What a restore takes from an archive at most; a backup never writes an
// entry that these limits would refuse.
constexpr qint64 MaxListEntrySize = qint64(256) << 20;  // one list, unpacked
constexpr qint64 MaxArchiveTotal = qint64(1) << 30;     // all lists together
constexpr int MaxArchiveEntries = 10000;
// Entries that unpack to more than 1 MiB may be compressed at most 200 to 1
// (text lists reach about 10 to 1; a bomb reaches 1000 to 1).
constexpr qint64 RatioCheckFloor = qint64(1) << 20;
constexpr int MaxCompressionRatio = 200;

// An entry to write: its bytes, or the file that holds them (read only
// while the archive is written, so that a backup holds no list in memory).
struct ArchiveEntry {
    QString name;
    QByteArray data;
    QString sourceFile;  // when set, the entry's bytes are this file's
};

// One entry of an archive as a restore sees it.
struct ArchiveItem {
    QString name;
    QByteArray data;       // the unpacked bytes; empty when refused (or taken by a sink)
    qint64 size = 0;       // how many bytes it unpacked to
    QString refusal;       // why the entry is not taken; empty when it is
    bool overCompressed = false;
    std::shared_ptr<StagedFile> staged;  // where a restore keeps the bytes until it writes them
};

// Given each entry of an archive as soon as it is read, before the next one
// is: it may check the bytes, keep them elsewhere and drop them, so that
// reading an archive holds at most one entry in memory.
using EntrySink = std::function<void(ArchiveItem &item)>;

// The entries of an archive, each read whole and checked: a single plain
// file name, a regular file (no link, folder or device), not encrypted, a
// name the archive holds once (without regard to case), within the size and
// ratio caps, and intact. Throws SnapholdError when the archive as a whole
// cannot be read (not a regular file, truncated, not a zip file, too many
// entries).
// With progress given, the bytes unpacked are added to it, and a cancel
// throws SnapholdError. With a sink, each entry goes to it as it is read.
std::vector<ArchiveItem> ReadListArchive(const QString &zipPath, WorkProgress *progress = nullptr,
                                         const EntrySink &sink = {});
std::vector<ArchiveItem> ReadListArchive(const QByteArray &zipBytes);

// Why an entry name is not a single plain list file name; empty when it is.
QString EntryNameProblem(const QString &name);

// Adds the entries to the archive (replacing entries of the same name),
// creating it when missing. The archive is built in a private temporary file
// beside it, read back and compared entry by entry (so that at most one
// entry is held in memory), synced, and renamed into place; the old archive
// (or none) stays when anything fails. Throws SnapholdError.
void AddToListArchive(const QString &zipPath, const std::vector<ArchiveEntry> &entries);

// "yyyy-MM-dd_hh-mm-ss.zip" for the moment.
QString BackupFileName(const QDateTime &now);

// The clip folder's own list files: regular files whose names match "*.clp"
// without regard to case; no subfolders. Sorted by name.
QStringList ClipListFiles(const QString &clipFolder);

// The lists of ClipListFiles as entries packed from their files; throws
// SnapholdError, naming the list, when one is larger than a restore takes,
// or when they are larger together.
std::vector<ArchiveEntry> ClipListEntries(const QString &clipFolder);

// Backs up every list of ClipListFiles into backupFolder + BackupFileName;
// a backup within the same second adds to the same archive. Returns the
// archive's path, or nothing (and nothing written, not even the backup
// folder) when the clip folder holds no list; throws SnapholdError (naming
// the list or the reason) and leaves no partial archive behind.
QString BackupClipLists(const QString &clipFolder, const QString &backupFolder, const QDateTime &now);
