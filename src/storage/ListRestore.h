#pragma once

#include "storage/ListArchive.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

// Restoring clip lists from a backup archive into the clip folder, in two
// steps: every entry is read and checked first; only then is anything written.

// Why the bytes are not a clip list file; empty when they are one. A list is
// text without control characters other than those of the format (decoded as
// its byte-order mark says, else in the list encoding), and the list reader
// reads it without error.
QString ListFileProblem(const QByteArray &bytes);

// The archive's entries, each with the reason it will not be restored (the
// archive's own checks, the list check, and a folder, link or other non-file
// standing at its name in the clip folder). Each entry that passes is kept in
// a private temporary file in the clip folder (its `staged` file), which goes
// when the plan goes unless ApplyRestore put it in place; at most one entry
// is held in memory. Throws SnapholdError when the archive cannot be read at
// all, or an entry cannot be kept (a full disk).
// With progress given, it counts the bytes unpacked, and a cancel throws
// SnapholdError.
std::vector<ArchiveItem> PlanRestore(const QString &zipPath, const QString &clipFolder,
                                     WorkProgress *progress = nullptr);

struct RestoreReport {
    QStringList restored;                   // names written into the clip folder
    QList<QPair<QString, QString>> refused; // name and reason
    QString safetyArchive;                  // where the replaced lists were kept; empty when none was replaced
};

// Puts the entries of the plan that were not refused into the clip folder,
// each by renaming its staged file over its name (readable by the user
// alone); a plan is applied once. Lists they replace are
// first kept in a safety archive in backupFolder ("<time> replaced.zip");
// when that cannot be written, nothing is replaced and SnapholdError is
// thrown.
// With progress given, it counts the bytes written; a cancel before the
// first list is replaced throws SnapholdError, later ones are not heeded.
RestoreReport ApplyRestore(const std::vector<ArchiveItem> &plan, const QString &clipFolder,
                           const QString &backupFolder, const QDateTime &now, WorkProgress *progress = nullptr);
