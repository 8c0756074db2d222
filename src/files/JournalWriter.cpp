/*
 * Each request becomes a task on a pool held to one thread, so tasks run in the order they were
 * queued. append and its queued task share m_waiting under m_mutex, so a later append can
 * overwrite a record that no task has taken yet. clear and remove reset that link, so no later
 * record is merged in ahead of them. A failure comes back to the writer's thread as a queued
 * signal.
 */
#include "files/JournalWriter.h"

#include "files/RecoveryJournal.h"
#include "i18n/Localizer.h"

JournalWriter::JournalWriter(std::unique_ptr<RecoveryJournal> journal, QObject *parent)
    : QObject(parent), m_journal(std::move(journal))
{
    // One thread takes the requests in order; it stays while there is work.
    m_thread.setMaxThreadCount(1);
    // A negative timeout means the idle thread never expires, so it is not torn down and started
    // again between requests.
    m_thread.setExpiryTimeout(-1);
    m_thread.setObjectName(QStringLiteral("RecoveryJournal"));
}

JournalWriter::~JournalWriter()
{
    // Blocks until every queued task has finished, so no task still uses m_journal once the
    // writer's members start going.
    m_thread.waitForDone();
}

void JournalWriter::run(std::function<void()> request)
{
    m_thread.start(std::move(request));
}

void JournalWriter::append(const QString &listFile, std::vector<ClipRowCopy> rows)
{
    QMutexLocker locker(&m_mutex);
    if (m_waiting) {
        *m_waiting = {listFile, std::move(rows)};  // the newer list replaces the one not yet written
        return;
    }
    auto record = std::make_shared<Record>(Record{listFile, std::move(rows)});
    m_waiting = record;
    locker.unlock();
    run([this, record] {
        QMutexLocker taking(&m_mutex);
        // Only a record that is still linked gets unlinked. A clear or remove queued in between
        // has already reset the link, and an append after that holds its own record.
        if (m_waiting == record)
            m_waiting.reset();
        // The record is moved out while the lock is held, so a racing append cannot rewrite it
        // while it is being encoded.
        const Record taken = std::move(*record);
        taking.unlock();
        QString error;
        if (!m_journal->append(taken.listFile, taken.rows, &error)) {
            // Queued, so the signal is emitted on the writer's thread rather than the pool thread.
            // The error is captured by value for the trip.
            QMetaObject::invokeMethod(
                this,
                [this, error] {
                    emit appendFailed(LocalizeText(QStringLiteral("Unsaved clips are at risk: the recovery journal cannot be written."))
                                      + QLatin1Char(' ') + error);
                },
                Qt::QueuedConnection);
        }
    });
}

void JournalWriter::clear()
{
    runAfterRecords([this] { m_journal->clear(); });
}

void JournalWriter::remove()
{
    runAfterRecords([this] { m_journal->remove(); });
}

void JournalWriter::runAfterRecords(std::function<void()> request)
{
    {
        QMutexLocker locker(&m_mutex);
        m_waiting.reset();  // a later record must come after this request
    }
    run(std::move(request));
}

void JournalWriter::waitForIdle()
{
    m_thread.waitForDone();
}
