#pragma once

#include "storage/JournalList.h"
#include "storage/ListEdit.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ClipGridModel;
class RecoveryJournal;

// Writes the recovery journal on a thread of its own: encoding what changed,
// writing the whole list when the journal starts afresh and waiting for the
// disk to sync never hold up the window. It hears of every change of the
// list it follows, so a record holds only what changed since the one before.
// Requests run one at a time, in the order they were made; a record asked
// for while the one before it still waits to be written joins it, so a slow
// disk never piles up records.
class JournalWriter final : public QObject
{
    Q_OBJECT
public:
    explicit JournalWriter(std::unique_ptr<RecoveryJournal> journal, QObject *parent = nullptr);
    // Finishes every request made, then lets the journal go.
    ~JournalWriter() override;

    // From now on every change of the grid's list is heard; the first
    // record holds the whole list.
    void follow(ClipGridModel &grid);
    // A record of the list's changes since the last record, for its file.
    void record(const QString &listFile);
    void clear();   // the list is in its file
    void remove();  // the program ends in order
    // Returns once every request made so far is done.
    void waitForIdle();

signals:
    // A record could not be written: the message for the status line, which
    // says that unsaved clips are at risk. Sent to the writer's own thread.
    void appendFailed(const QString &error);

private:
    struct Record {
        QString listFile;
        std::optional<JournalList> list;  // the whole list, then the edits
        std::vector<ListEdit> edits;
    };
    void queue(const QString &listFile, std::optional<JournalList> list, std::vector<ListEdit> edits);
    void write(Record &record);
    void run(std::function<void()> request);
    // Queues a request that no later record may be merged into.
    void runAfterRecords(std::function<void()> request);

    std::unique_ptr<RecoveryJournal> m_journal;  // used by the journal's thread only
    QThreadPool m_thread;
    QPointer<ClipGridModel> m_grid;
    ListEditLog m_log;  // the changes not yet asked to be written
    QString m_listFile;
    // The journal's thread lost the list it follows: the next record holds it whole.
    std::atomic<bool> m_lostList = false;
    // The record of the last request queued, while it waits to be written;
    // null once it is taken or a clear or remove was queued after it.
    QMutex m_mutex;
    std::shared_ptr<Record> m_waiting;
};
