#include "files/JournalWriter.h"

#include "files/RecoveryJournal.h"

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
    m_thread.waitForDone();
}

void JournalWriter::run(std::function<void()> request)
{
    m_thread.start(std::move(request));
}

void JournalWriter::append(const QString &listFile, std::vector<ClipRowCopy> rows)
{
    run([this, listFile, rows = std::move(rows)] {
        QString error;
        if (!m_journal->append({listFile, EncodeClipList(rows)}, &error))
            QMetaObject::invokeMethod(this, [this, error] { emit appendFailed(error); }, Qt::QueuedConnection);
    });
}

void JournalWriter::clear()
{
    run([this] { m_journal->clear(); });
}

void JournalWriter::remove()
{
    run([this] { m_journal->remove(); });
}

void JournalWriter::waitForIdle()
{
    m_thread.waitForDone();
}
