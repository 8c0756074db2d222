#pragma once

#include <QByteArray>
#include <QString>

// Reading files that come from outside the program (text to import,
// archives to restore) and writing private files (backups, restored lists).

// The file's bytes; throws SnapholdError, naming the file, when it is not a
// regular file (a folder, a pipe, a device) or holds more than `limit` bytes.
// With `truncated` given, a longer file is not refused: its first `limit`
// bytes are returned and *truncated says whether more followed.
QByteArray ReadRegularFile(const QString &path, qint64 limit, bool *truncated = nullptr);
// The message for a file beyond the limit of `limit` bytes.
QString TooLargeMessage(const QString &path, qint64 limit);

// Replaces the file atomically with the bytes, readable and writable only by
// the user: a new private file beside it, flushed and synced, renamed over
// the old name (a link standing there is replaced, not followed), the folder
// synced. The old file is untouched when anything fails; the reason goes to
// *error.
bool WritePrivateFileAtomically(const QString &path, const QByteArray &bytes, QString *error);
