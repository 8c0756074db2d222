// The recovery journal on the main window: every change to the list reaches
// the journal within a second; a run that did not end in order is offered
// back at the next start.
#include "app/AppGlobals.h"
#include "app/MainForm.h"
#include "cliplist/ClipList.h"
#include "cliplist/PZStringGrid.h"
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
QPointer<TSHMainForm> journalAtExit;

void writeJournalAtExit()
{
    if (journalAtExit)
        journalAtExit->JournalBeforeExit();
}

} // namespace

void TSHMainForm::StartRecoveryJournal()
{
    auto journal = std::make_unique<RecoveryJournal>();
    if (!journal->acquire())
        return;  // another running copy journals its own list
    const auto left = journal->recover();
    if (!left)
        journal->clear();
    m_journal = std::make_unique<JournalWriter>(std::move(journal));
    m_journal->follow(*StringGrid1->gridModel());
    static const bool registered = std::atexit(writeJournalAtExit) == 0;
    Q_UNUSED(registered);
    journalAtExit = this;
    connect(m_journal.get(), &JournalWriter::appendFailed, this, &TSHMainForm::ShowStatus);
    if (left)
        OfferRecovery(left->listFile, left->clips, left->damaged);

    // A burst of changes costs one record and one sync.
    JournalTimer.setObjectName(QStringLiteral("JournalTimer"));
    JournalTimer.setSingleShot(true);
    JournalTimer.setInterval(1000);
    connect(&JournalTimer, &QTimer::timeout, this, &TSHMainForm::FlushJournal);
    // The model tells of every change of the list; the zoom editor's text
    // is taken in when the record is made.
    auto changed = [this] {
        if (!JournalTimer.isActive())
            JournalTimer.start();
    };
    connect(StringGrid1->gridModel(), &PZGridModel::contentChanged, this, changed);
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this, changed] {
        if (IsZoomed())
            changed();
    });
}

void TSHMainForm::OfferRecovery(const QString &listFile, const std::vector<ParsedClip> &clips, bool damaged)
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
    PZGridModel &grid = *StringGrid1->gridModel();
    while (grid.RowCount() - grid.FixedRows() < int(clips.size()))
        grid.AddRow();
    ClearClipRows(grid);
    ApplyParsedClips(grid, grid.FixedRows(), clips);
    if (!listFile.isEmpty())
        AppConfig->LastUsedClipFile = listFile;
    SetListChanged(true);
    StringGrid1->viewport()->update();
    ShowStatus(AppConfig->LastUsedClipFile);
}

void TSHMainForm::FlushJournal()
{
    if (!m_journal)
        return;
    TakeInOpenEditors();
    JournalTimer.stop();  // what was just taken in is in this record
    if (!ListChanged()) {
        m_journal->clear();  // the list is what its file holds
        return;
    }
    // Only the changes are taken here; encoding and syncing happen on the
    // journal's thread.
    m_journal->record(AppConfig->LastUsedClipFile);
}

void TSHMainForm::WaitForJournal()
{
    if (m_journal)
        m_journal->waitForIdle();
}

void TSHMainForm::ListWrittenToFile()
{
    if (!m_journal)
        return;
    JournalTimer.stop();
    m_journal->clear();
}

void TSHMainForm::KeepRecoveryJournal()
{
    if (!m_journal)
        return;
    JournalTimer.stop();
    FlushJournal();
    m_journal->waitForIdle();
}

void TSHMainForm::JournalBeforeExit()
{
    if (m_closed || !m_journal)
        return;
    KeepRecoveryJournal();
}

void TSHMainForm::EndRecoveryJournal()
{
    if (!m_journal)
        return;
    JournalTimer.stop();
    m_journal->remove();
    m_journal->waitForIdle();
}
