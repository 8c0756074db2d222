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

// Whether two regular files hold the same bytes, read a piece at a time;
// false when either cannot be read.
bool SameFileContents(const QString &a, const QString &b);

// A new file for `target`, written in pieces under a temporary name beside
// it (one the start's sweep of killed saves knows), readable and writable by
// the user alone, and renamed over the target only when it is complete. A
// staged file that is not committed is removed when the object goes, so a
// failed or cancelled task leaves nothing behind.
class StagedFile
{
public:
    // Throws SnapholdError when the file cannot be created.
    explicit StagedFile(const QString &target);
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    // Both throw SnapholdError (a full disk, say); finish() syncs the bytes
    // to the disk and closes the file.
    void write(const char *data, qint64 size);
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }
    void finish();

    const QString &path() const { return m_path; }
    const QString &target() const { return m_target; }
    qint64 size() const { return m_size; }

    // Renames the finished file over the target (a link standing there is
    // replaced, not followed) and syncs the folder. The target is untouched
    // when the rename fails; the reason goes to *error.
    bool commit(QString *error);

private:
    QString m_target;
    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
    bool m_committed = false;
};

// Appends the bytes of the regular file `from` to `to`, a piece at a time;
// throws SnapholdError, naming the file, when it is not a regular file or
// holds more than `limit` bytes.
void AppendRegularFile(StagedFile &to, const QString &from, qint64 limit);

// Replaces the file atomically with the bytes, readable and writable only by
// the user: a StagedFile written, synced and committed. The old file is
// untouched when anything fails; the reason goes to *error.
bool WritePrivateFileAtomically(const QString &path, const QByteArray &bytes, QString *error);
