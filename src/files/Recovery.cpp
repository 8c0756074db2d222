// The recovery journal on the main window: every change to the list reaches
// the journal within a second; a run that did not end in order is offered
// back at the next start.
#include "settings/AppGlobals.h"
#include "app/MainWindow.h"
#include "cliplist/ClipList.h"
#include "cliplist/ClipGrid.h"
#include "files/ClipListFormat.h"
#include "files/JournalWriter.h"
#include "files/RecoveryJournal.h"
#include "i18n/Localizer.h"
#include "settings/Config.h"
#include "shell/Error.h"
#include "shell/MessageBoxes.h"

#include <QPlainTextEdit>
#include <QPointer>

#include <cstdlib>

namespace {

// The window whose list is journaled if the process exits from under it.
QPointer<MainWindow> journalAtExit;

void writeJournalAtExit()
{
    if (journalAtExit)
        journalAtExit->journalBeforeExit();
}

} // namespace

void MainWindow::startRecoveryJournal()
{
    auto journal = std::make_unique<RecoveryJournal>();
    if (!journal->acquire())
        return;  // another running copy journals its own list
    const auto left = journal->recover();
    if (!left)
        journal->clear();
    m_journal = std::make_unique<JournalWriter>(std::move(journal));
    m_journal->follow(*clipGrid->gridModel());
    static const bool registered = std::atexit(writeJournalAtExit) == 0;
    Q_UNUSED(registered);
    journalAtExit = this;
    connect(m_journal.get(), &JournalWriter::appendFailed, this, &MainWindow::showStatus);
    if (left)
        offerRecovery(left->listFile, left->clips, left->damaged);

    // A burst of changes costs one record and one sync.
    journalTimer.setObjectName(QStringLiteral("JournalTimer"));
    journalTimer.setSingleShot(true);
    journalTimer.setInterval(1000);
    connect(&journalTimer, &QTimer::timeout, this, &MainWindow::flushJournal);
    // The model tells of every change of the list; the zoom editor's text
    // is taken in when the record is made.
    auto changed = [this] {
        if (!journalTimer.isActive())
            journalTimer.start();
    };
    connect(clipGrid->gridModel(), &ClipGridModel::contentChanged, this, changed);
    connect(listTextEditor, &QPlainTextEdit::textChanged, this, [this, changed] {
        if (m_features->zoom->isZoomed())
            changed();
    });
}

void MainWindow::offerRecovery(const QString &listFile, const std::vector<ParsedClip> &clips, bool damaged)
{
    const int count = int(clips.size());
    QString question = LocalizeText(QStringLiteral("Snaphold did not close properly. Recover %1 clips?")).arg(count);
    if (damaged) {
        question += QStringLiteral("\n\n")
                  + LocalizeText(QStringLiteral("The recovery journal is damaged: the clips are the list as it was "
                                                "before the damage, and later changes are lost."));
    }
    if (count == 0 || !ConfirmBox(question, this)) {
        // A question cut short by the end of the run is asked again at the
        // next start.
        if (!m_endingWithoutQuestions)
            m_journal->clear();
        return;
    }
    ClipGridModel &grid = *clipGrid->gridModel();
    while (grid.gridRowCount() - grid.fixedRows() < int(clips.size()))
        grid.addRow();
    ClearClipRows(grid);
    ApplyParsedClips(grid, grid.fixedRows(), clips);
    if (!listFile.isEmpty())
        AppConfig->LastUsedClipFile = listFile;
    m_document->setListChanged(true);
    clipGrid->viewport()->update();
    showStatus(AppConfig->LastUsedClipFile);
}

void MainWindow::flushJournal()
{
    if (!m_journal)
        return;
    m_document->takeInOpenEditors();
    journalTimer.stop();  // what was just taken in is in this record
    if (!m_document->listChanged()) {
        m_journal->clear();  // the list is what its file holds
        return;
    }
    // Only the changes are taken here; encoding and syncing happen on the
    // journal's thread.
    m_journal->record(AppConfig->LastUsedClipFile);
}

void MainWindow::waitForJournal()
{
    if (m_journal)
        m_journal->waitForIdle();
}

void MainWindow::listWrittenToFile()
{
    if (!m_journal)
        return;
    journalTimer.stop();
    m_journal->clear();
}

void MainWindow::keepRecoveryJournal()
{
    if (!m_journal)
        return;
    journalTimer.stop();
    flushJournal();
    m_journal->waitForIdle();
}

void MainWindow::journalBeforeExit()
{
    if (m_closed || !m_journal)
        return;
    keepRecoveryJournal();
}

void MainWindow::endRecoveryJournal()
{
    if (!m_journal)
        return;
    journalTimer.stop();
    m_journal->remove();
    m_journal->waitForIdle();
}
