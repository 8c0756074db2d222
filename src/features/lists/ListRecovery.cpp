// The recovery journal of the list: every change to the list reaches the
// journal within a second; a run that did not end in order is offered back
// at the next start.
#include "features/lists/ListRecovery.h"

#include "core/i18n/Localizer.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/FileUtils.h"
#include "core/shell/MessageBoxes.h"
#include "document/ClipGrid.h"
#include "document/ClipList.h"
#include "document/ClipListDocument.h"
#include "document/GridListFile.h"
#include "document/ListWindow.h"
#include "features/lists/JournalWriter.h"
#include "storage/ClipListFormat.h"
#include "storage/RecoveryJournal.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>

#include <cstdlib>

namespace {

// The journal written if the process exits from under the window.
QPointer<ListRecovery> journalAtExit;

} // namespace

ListRecovery::ListRecovery(ClipListDocument &document, ListWindow &window, std::function<bool()> isZoomed)
    : m_document(document), m_window(window), m_isZoomed(std::move(isZoomed))
{
}

ListRecovery::~ListRecovery() = default;

void ListRecovery::writeJournalAtExit()
{
    if (journalAtExit)
        journalAtExit->journalBeforeExit();
}

void ListRecovery::startRecoveryJournal()
{
    auto journal = std::make_unique<RecoveryJournal>();
    if (!journal->acquire())
        return;  // another running copy journals its own list
    const auto left = journal->recover();
    if (!left)
        journal->clear();
    m_journal = std::make_unique<JournalWriter>(std::move(journal));
    m_journal->follow(m_document.model());
    static const bool registered = std::atexit(writeJournalAtExit) == 0;
    Q_UNUSED(registered);
    journalAtExit = this;
    connect(m_journal.get(), &JournalWriter::appendFailed, this, [this](const QString &error) { m_window.showStatus(error); });
    if (left)
        offerRecovery(left->listFile, left->clips, left->damaged);

    // A burst of changes costs one record and one sync.
    m_journalTimer.setObjectName(QStringLiteral("JournalTimer"));
    m_journalTimer.setSingleShot(true);
    m_journalTimer.setInterval(1000);
    connect(&m_journalTimer, &QTimer::timeout, this, &ListRecovery::flushJournal);
    // The model tells of every change of the list; the zoom editor's text
    // is taken in when the record is made.
    auto changed = [this] {
        if (!m_journalTimer.isActive())
            m_journalTimer.start();
    };
    connect(&m_document, &ClipListDocument::contentChanged, this, changed);
    connect(&m_document.textEditor(), &QPlainTextEdit::textChanged, this, [this, changed] {
        if (m_isZoomed())
            changed();
    });
}

void ListRecovery::offerRecovery(const QString &listFile, const std::vector<ParsedClip> &clips, bool damaged)
{
    const int count = int(clips.size());
    QString question = LocalizeText(QStringLiteral("Snaphold did not close properly. Recover %1 clips?")).arg(count);
    if (damaged) {
        question += QStringLiteral("\n\n")
                  + LocalizeText(QStringLiteral("The recovery journal is damaged: the clips are the list as it was "
                                                "before the damage, and later changes are lost."));
    }
    if (count == 0) {
        m_journal->clear();
        return;
    }
    if (!ConfirmBox(question, m_window.dialogParent())) {
        // A question cut short by the end of the run is asked again at the
        // next start.
        if (m_window.isEndingWithoutQuestions())
            return;
        // Declined, the clips are still the user's: they go into a list of
        // the clip folder, which the Lists menu offers. Only a list that
        // could not be written is put back as if recovery had been chosen.
        QString error;
        const QString kept = keepDeclinedClips(clips, &error);
        if (!kept.isEmpty()) {
            m_journal->clear();
            m_window.showStatus(LocalizeText(QStringLiteral("The clips not recovered are kept in the list %1")).arg(kept));
            return;
        }
        recoverIntoList(listFile, clips);
        m_window.showStatus(LocalizeText(QStringLiteral("The clips not recovered could not be kept in a list (%1); "
                                                        "they were put back into the list instead."))
                                .arg(error));
        return;
    }
    recoverIntoList(listFile, clips);
    m_window.showStatus(AppConfig->LastUsedClipFile);
}

QString ListRecovery::keepDeclinedClips(const std::vector<ParsedClip> &clips, QString *error)
{
    std::vector<ClipRowCopy> rows;
    rows.reserve(clips.size());
    for (const ParsedClip &clip : clips)
        rows.push_back({clip.text, clip.meta});
    const QString folder = IncludeTrailingSeparator(AppConfig->ClipFolderLocation);
    // The name says what the list is and when it was kept; never an existing file's.
    QString stem = LocalizeText(QStringLiteral("Recovered clips")) + QLatin1Char(' ')
                 + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm"));
    stem.replace(QLatin1Char('/'), QLatin1Char('-'));
    QString path = folder + stem + QStringLiteral(".clp");
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = folder + stem + QStringLiteral(" (%1).clp").arg(n);
    if (!MakePrivateFolder(folder)) {
        *error = LocalizeText(QStringLiteral("The clip folder cannot be created:")) + QLatin1Char(' ') + folder;
        return {};
    }
    if (!WriteFileAtomically(path, EncodeClipList(rows), error))
        return {};
    return path;
}

void ListRecovery::recoverIntoList(const QString &listFile, const std::vector<ParsedClip> &clips)
{
    ClipGridModel &grid = m_document.model();
    while (grid.gridRowCount() - grid.fixedRows() < int(clips.size()))
        grid.addRow();
    ClearClipRows(grid);
    ApplyParsedClips(grid, grid.fixedRows(), clips);
    if (!listFile.isEmpty())
        AppConfig->LastUsedClipFile = listFile;
    m_document.setListChanged(true);
    m_document.grid().viewport()->update();
}

void ListRecovery::flushJournal()
{
    if (!m_journal)
        return;
    m_document.takeInOpenEditors();
    m_journalTimer.stop();  // what was just taken in is in this record
    if (!m_document.listChanged()) {
        m_journal->clear();  // the list is what its file holds
        return;
    }
    // Only the changes are taken here; encoding and syncing happen on the
    // journal's thread.
    m_journal->record(AppConfig->LastUsedClipFile);
}

void ListRecovery::flushPendingChanges()
{
    if (m_journalTimer.isActive()) {
        m_journalTimer.stop();
        flushJournal();
    }
}

void ListRecovery::waitForJournal()
{
    if (m_journal)
        m_journal->waitForIdle();
}

void ListRecovery::listWrittenToFile()
{
    if (!m_journal)
        return;
    m_journalTimer.stop();
    m_journal->clear();
}

void ListRecovery::keepRecoveryJournal()
{
    if (!m_journal)
        return;
    m_journalTimer.stop();
    flushJournal();
    m_journal->waitForIdle();
}

void ListRecovery::journalBeforeExit()
{
    if (m_window.isClosed() || !m_journal)
        return;
    keepRecoveryJournal();
}

void ListRecovery::endRecoveryJournal()
{
    if (!m_journal)
        return;
    m_journalTimer.stop();
    m_journal->remove();
    m_journal->waitForIdle();
}
