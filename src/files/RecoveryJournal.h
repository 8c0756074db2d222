#pragma once

#include "files/ClipListFormat.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QLockFile;

// The private journal of the clip list's unsaved state, so that a crash, a
// kill or a power cut loses nothing. Each record holds the whole list (every
// clip's text exactly as it was, its title, type and colour), the list file
// it belongs to and a sequence number, with a checksum; the newest whole
// record is what a later run recovers, and a record torn by a power cut is
// dropped. The journal lives in $XDG_STATE_HOME/snaphold/ (folder 0700, file
// 0600) and is held by one running copy at a time.
class RecoveryJournal final
{
public:
    struct Snapshot {
        QString listFile;               // empty for a list that has no file yet
        std::vector<ParsedClip> clips;  // the clips with text, in their order
    };

    explicit RecoveryJournal(QString path = DefaultPath());
    ~RecoveryJournal();
    RecoveryJournal(const RecoveryJournal &) = delete;
    RecoveryJournal &operator=(const RecoveryJournal &) = delete;

    // $XDG_STATE_HOME/snaphold/journal; the folder is created private.
    static QString DefaultPath();
    const QString &path() const { return m_path; }

    // Takes the journal for this run; false when another running copy holds
    // it. A journal or lock that is not this user's private file is not used.
    bool acquire();
    // The newest whole record a run left behind; nothing when there is none.
    std::optional<Snapshot> recover() const;
    // Appends a record of the rows (blank ones are left out) and syncs it to
    // the disk. When the disk has no room for it, the older records make
    // room: the new one is written over them while the last one stays until
    // the new one is on the disk. On failure the journal keeps the newest
    // record it held and the reason goes to *error; a record written whole
    // whose sync failed stays in the journal, as a later read checks it.
    bool append(const QString &listFile, const std::vector<ClipRowCopy> &rows, QString *error);
    // Empties the journal: the list is in its file.
    void clear();
    // Deletes the journal: the program ends in order.
    void remove();

    // The bytes of one record, and the newest whole record of journal bytes.
    static QByteArray encodeRecord(const QString &listFile, const std::vector<ClipRowCopy> &rows, quint64 sequence);
    static std::optional<Snapshot> lastWholeRecord(const QByteArray &journal);

private:
    bool openForAppend(QString *error);
    bool compactInPlace(const QByteArray &record);
    void closeFile();

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    int m_fd = -1;
    qint64 m_size = 0;          // where the next record goes
    qint64 m_newestOffset = -1; // where the newest record starts; -1 for none
    quint64 m_sequence = 0;     // the newest record's number
};
