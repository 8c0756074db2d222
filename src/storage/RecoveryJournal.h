#pragma once

#include "storage/ClipListFormat.h"
#include "storage/JournalList.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QLockFile;

// The private journal of the clip list's unsaved state, so that a crash, a
// kill or a power cut loses nothing. A record holds either the whole list
// (every row, each clip's text exactly as it was, its title, type and
// colour) or the changes made since the record before it, or says that the
// list is now in its file; each has the list file it belongs to, a
// sequence number and a checksum. A later run replays the newest whole list
// and the changes after it; a record torn by a power cut is dropped. The
// journal writes the whole list only when it starts and when the changes
// have grown past twice the list. It lives in $XDG_STATE_HOME/snaphold/
// (folder 0700, file 0600) and is held by one running copy at a time.
class RecoveryJournal final
{
public:
    struct Snapshot {
        QString listFile;               // empty for a list that has no file yet
        std::vector<ParsedClip> clips;  // the clips with text, in their order
        // Records after the damage could not be read: the clips are the
        // list as it was before them.
        bool damaged = false;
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
    // The list a run left behind; nothing when there is none or it was saved.
    std::optional<Snapshot> recover() const;
    // Appends a record of the whole list (rows as the grid gives them) and
    // syncs it to the disk. When the disk has no room for it, the older
    // records make room: the new one is written over them while the newest
    // whole list stays until the new one is on the disk. On failure the
    // journal keeps what it held and the reason goes to *error; a record
    // written whole whose sync failed stays in the journal, as a later read
    // checks it.
    bool append(const QString &listFile, const std::vector<ClipRowCopy> &rows, QString *error);
    bool appendList(const QString &listFile, JournalList list, QString *error);
    // Appends the changes made to the list of the records before. When they
    // cannot be written, the next record holds the whole list. False also
    // when the changes do not fit the list the journal follows: it then
    // follows none until the next whole list.
    bool appendEdits(const QString &listFile, const std::vector<ListEdit> &edits, QString *error);
    // Whether the journal knows the list its changes are made to.
    bool followsList() const { return m_list.has_value(); }
    // The list is in its file: nothing is left to recover.
    void clear();
    // Deletes the journal: the program ends in order.
    void remove();

    // The bytes of a record of the whole list, and the list that journal
    // bytes hold.
    static QByteArray encodeRecord(const QString &listFile, const std::vector<ClipRowCopy> &rows, quint64 sequence);
    static std::optional<Snapshot> lastWholeRecord(const QByteArray &journal);

private:
    bool openForAppend(QString *error, bool readEnd = true);
    bool writeWholeList(QString *error);
    bool writeRecord(const QByteArray &record, bool wholeList, QString *error);
    bool compactInPlace(const QByteArray &record);
    QByteArray wholeListRecord() const;
    void truncate();
    void closeFile();

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    int m_fd = -1;
    qint64 m_size = 0;          // where the next record goes
    qint64 m_baseOffset = -1;   // where the newest whole list starts; -1 for none
    qint64 m_baseSize = 0;      // and its size
    quint64 m_sequence = 0;     // the newest record's number
    // The list as the records written so far give it, and its file.
    std::optional<JournalList> m_list;
    QString m_listFile;
    bool m_saved = false;          // the newest record says the list is in its file
    bool m_needsWholeList = true;  // the file does not hold m_list: the next record is the whole list
};
