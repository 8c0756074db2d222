#pragma once

#include "files/ClipListFormat.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <vector>

class RecoveryJournal;

// Writes the recovery journal on a thread of its own: encoding a list that
// holds huge clips and waiting for the disk to sync never hold up the
// window. Requests run one at a time, in the order they were made; a record
// asked for while the one before it still waits to be written takes its
// place, so a slow disk never piles up copies of the list.
class JournalWriter final : public QObject
{
    Q_OBJECT
public:
    explicit JournalWriter(std::unique_ptr<RecoveryJournal> journal, QObject *parent = nullptr);
    // Finishes every request made, then lets the journal go.
    ~JournalWriter() override;

    // A record of the list (its rows as taken from the grid) for its file.
    void append(const QString &listFile, std::vector<ClipRowCopy> rows);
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
        std::vector<ClipRowCopy> rows;
    };
    void run(std::function<void()> request);
    // Queues a request that no later record may be merged into.
    void runAfterRecords(std::function<void()> request);

    std::unique_ptr<RecoveryJournal> m_journal;  // used by the journal's thread only
    QThreadPool m_thread;
    // The record of the last request queued, while it waits to be written;
    // null once it is taken or a clear or remove was queued after it.
    QMutex m_mutex;
    std::shared_ptr<Record> m_waiting;
};
