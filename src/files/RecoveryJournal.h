#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QLockFile;

// The private journal of the clip list's unsaved state, so that a crash, a
// kill or a power cut loses nothing. Each record holds the whole list (in the
// list file's bytes) and the list file it belongs to, with a checksum; the
// last whole record is what a later run recovers, and a record torn by a
// power cut is dropped. The journal lives in $XDG_STATE_HOME/snaphold/
// (folder 0700, file 0600) and is held by one running copy at a time.
class RecoveryJournal final
{
public:
    struct Snapshot {
        QString listFile;  // empty for a list that has no file yet
        QByteArray clips;  // the list as a list file holds it
    };

    explicit RecoveryJournal(QString path = DefaultPath());
    ~RecoveryJournal();
    RecoveryJournal(const RecoveryJournal &) = delete;
    RecoveryJournal &operator=(const RecoveryJournal &) = delete;

    // $XDG_STATE_HOME/snaphold/journal; the folder is created private.
    static QString DefaultPath();
    const QString &path() const { return m_path; }

    // Takes the journal for this run; false when another running copy holds it.
    bool acquire();
    // The last whole record a run left behind; nothing when there is none.
    std::optional<Snapshot> recover() const;
    // Appends a record and syncs it to the disk. On failure the journal keeps
    // what it held and the reason goes to *error.
    bool append(const Snapshot &snapshot, QString *error);
    // Empties the journal: the list is in its file.
    void clear();
    // Deletes the journal: the program ends in order.
    void remove();

    // The bytes of one record, and the last whole record of journal bytes.
    static QByteArray encodeRecord(const Snapshot &snapshot);
    static std::optional<Snapshot> lastWholeRecord(const QByteArray &journal);

private:
    bool openForAppend(QString *error);
    void closeFile();

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    int m_fd = -1;
    qint64 m_size = 0;
};
