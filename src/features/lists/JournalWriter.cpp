#include "features/lists/JournalWriter.h"

#include "core/i18n/Localizer.h"
#include "document/ClipGridModel.h"
#include "document/GridListFile.h"
#include "storage/RecoveryJournal.h"

JournalWriter::JournalWriter(std::unique_ptr<RecoveryJournal> journal, QObject *parent)
    : QObject(parent), m_journal(std::move(journal))
{
    // One thread takes the requests in order; it stays while there is work.
    m_thread.setMaxThreadCount(1);
    m_thread.setExpiryTimeout(-1);
    m_thread.setObjectName(QStringLiteral("RecoveryJournal"));
}

JournalWriter::~JournalWriter()
{
    if (m_grid)
        m_grid->setEditLog(nullptr);
    m_thread.waitForDone();
}

void JournalWriter::follow(ClipGridModel &grid)
{
    if (m_grid)
        m_grid->setEditLog(nullptr);
    m_grid = &grid;
    m_log.addUnknown();
    grid.setEditLog(&m_log);
}

void JournalWriter::run(std::function<void()> request)
{
    m_thread.start(std::move(request));
}

void JournalWriter::record(const QString &listFile)
{
    if (!m_grid)
        return;
    m_listFile = listFile;
    if (m_log.needsWholeList() || m_lostList.exchange(false)) {
        // Only the rows' texts are shared here; encoding happens on the
        // journal's thread.
        queue(listFile, JournalListOfGrid(*m_grid), {});
        m_log.restart();
    } else {
        queue(listFile, std::nullopt, m_log.take());
    }
}

void JournalWriter::queue(const QString &listFile, std::optional<JournalList> list, std::vector<ListEdit> edits)
{
    QMutexLocker locker(&m_mutex);
    if (m_waiting) {
        // Joins the record not yet written: a whole list takes its place,
        // edits follow its own.
        m_waiting->listFile = listFile;
        if (list) {
            m_waiting->list = std::move(list);
            m_waiting->edits.clear();
        }
        m_waiting->edits.insert(m_waiting->edits.end(), std::make_move_iterator(edits.begin()),
                                std::make_move_iterator(edits.end()));
        return;
    }
    auto record = std::make_shared<Record>(Record{listFile, std::move(list), std::move(edits)});
    m_waiting = record;
    locker.unlock();
    run([this, record] {
        QMutexLocker taking(&m_mutex);
        if (m_waiting == record)
            m_waiting.reset();
        Record taken = std::move(*record);
        taking.unlock();
        write(taken);
    });
}

void JournalWriter::write(Record &record)
{
    QString error;
    bool written = true;
    if (record.list)
        written = m_journal->appendList(record.listFile, std::move(*record.list), &error);
    // The edits reach the journal's list even when the whole list could not
    // be written: the next record that can be written holds them.
    if (!record.list || !record.edits.empty()) {
        QString editsError;
        if (!m_journal->appendEdits(record.listFile, record.edits, &editsError) && written) {
            written = false;
            error = editsError;
        }
    }
    if (!m_journal->followsList())
        m_lostList = true;
    if (written)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            emit appendFailed(LocalizeText(QStringLiteral("Unsaved clips are at risk: the recovery journal cannot be written."))
                              + QLatin1Char(' ') + error);
        },
        Qt::QueuedConnection);
}

void JournalWriter::clear()
{
    // Changes not yet recorded reach the journal's list first, or the
    // changes after the save would not fit it.
    if (m_grid && !m_log.needsWholeList())
        queue(m_listFile, std::nullopt, m_log.take());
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
