// Saving a changed list every five minutes and when the program closes.
#include "features/lists/AutoSave.h"

#include "core/i18n/Localizer.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/FileUtils.h"
#include "core/shell/MessageBoxes.h"
#include "document/ClipListDocument.h"
#include "document/ListWindow.h"
#include "features/lists/ListCommands.h"

#include <QFileInfo>
#include <QPlainTextEdit>

AutoSave::AutoSave(ClipListDocument &document, ListWindow &window, ListCommands &listFiles,
                   std::function<bool()> isZoomed)
    : m_document(document), m_window(window), m_listFiles(listFiles)
{
    m_timer.setObjectName(QStringLiteral("AutoSaveTimer"));
    m_timer.setInterval(300000);
    connect(&m_timer, &QTimer::timeout, this, &AutoSave::autoSaveList);
    // Every change of the list, and every keystroke in the zoom editor,
    // starts the periodic auto-save when it is on.
    auto listChanging = [this] {
        if (!AppConfig->PeriodicAutoSave)
            m_timer.stop();
        else if (!m_timer.isActive())
            m_timer.start();
    };
    connect(&m_document, &ClipListDocument::contentChanged, this, listChanging);
    connect(&m_document.textEditor(), &QPlainTextEdit::textChanged, this,
            [listChanging, isZoomed = std::move(isZoomed)] {
                if (isZoomed())
                    listChanging();
            });
}

void AutoSave::autoSaveList()
{
    Config &config = *AppConfig;
    m_document.takeInOpenEditors();  // what the zoom editor holds is saved too
    if (m_document.editingListText() && m_document.textEditor().document()->isModified()) {
        // Only the text is written: the grid list's changes stay pending
        // until the grid list itself is written.
        m_listFiles.saveEditedListText(m_document.editedListFile());
    } else if (m_document.listChanged()) {
        if (config.LastUsedClipFile.isEmpty())
            config.LastUsedClipFile = TempFileName(QStringLiteral("_TC"), 1);
        // A failed write leaves the list changed, so the next tick tries again.
        if (m_listFiles.writeClipListFile(config.LastUsedClipFile))
            m_document.markSaved();
    }
}

QString AutoSave::newTempClipFileName()
{
    for (int n = 1; n <= 9999; ++n) {
        const QString name = AppConfig->ClipFolderLocation + QStringLiteral("snph%1.Clp").arg(n, 4, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(name))
            return name;
    }
    m_window.showStatus(LocalizeText(QStringLiteral("File Not Saved: too many temp clip lists.")));
    return {};
}

AutoSave::CloseOutcome AutoSave::saveListOnClose(const std::function<bool()> &mayAsk)
{
    Config &config = *AppConfig;
    m_document.takeInOpenEditors();  // what the zoom editor holds counts
    if (!m_document.listChanged())
        return CloseOutcome::Done;
    if (config.AutoSaveOnClose) {
        const QString target = config.LastUsedClipFile.isEmpty() ? newTempClipFileName() : config.LastUsedClipFile;
        // The program may go on after this (a session checkpoint): a list
        // written counts as saved, so the next time writes no second file.
        if (target.isEmpty() || !m_listFiles.writeClipListFile(target))
            return CloseOutcome::Failed;
        m_document.markSaved();
        // The list now has a file: the next start opens it again, and the
        // next save at the end writes it rather than another new file.
        config.LastUsedClipFile = target;
        return CloseOutcome::Done;
    }
    if (config.PromptToSaveChangesOnClose) {
        if (mayAsk && !mayAsk())
            return CloseOutcome::Done;
        switch (AskToSaveChanges(LocalizeText(QStringLiteral("Save Clipboard List?")), m_window.dialogParent())) {
        case SaveChoice::DontSave:
            return CloseOutcome::Done;
        case SaveChoice::Cancel:
            return CloseOutcome::Stay;
        case SaveChoice::Save:
            break;
        }
        switch (m_listFiles.saveChangedList()) {
        case ListCommands::SaveResult::Saved: return CloseOutcome::Done;
        case ListCommands::SaveResult::Cancelled: return CloseOutcome::Stay;
        case ListCommands::SaveResult::Failed: return CloseOutcome::Failed;
        }
    }
    return CloseOutcome::Done;
}

bool AutoSave::saveAsAfterFailedSave()
{
    // The reason of the failed save is in the status line.
    while (m_document.listChanged()) {
        const QString text = LocalizeText(QStringLiteral("The clip list could not be saved:")) + QLatin1Char('\n')
                           + m_window.statusText() + QStringLiteral("\n\n")
                           + LocalizeText(QStringLiteral("Save it under another name, or Cancel to keep Snaphold running? "
                                                         "Until the list is saved, its clips stay in the recovery journal."));
        // A question cut short by a termination signal ends the run with the
        // list in the journal.
        if (AppMessageBox(text, QMessageBox::Warning, QMessageBox::Save | QMessageBox::Cancel, m_window.dialogParent())
            != QMessageBox::Save)
            return m_window.isEndingWithoutQuestions();
        m_listFiles.saveListAs();
    }
    return true;
}
