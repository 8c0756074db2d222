// Saving a changed list every five minutes and when the program closes.
#include "settings/AppGlobals.h"
#include "app/MainWindow.h"
#include "i18n/Localizer.h"
#include "settings/Config.h"
#include "shell/FileUtils.h"
#include "shell/MessageBoxes.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

void MainWindow::autoSaveList()
{
    Config &config = *AppConfig;
    m_document->takeInOpenEditors();  // what the zoom editor holds is saved too
    if (m_document->editingListText() && listTextEditor->document()->isModified()) {
        // Only the text is written: the grid list's changes stay pending
        // until the grid list itself is written.
        saveEditedListText(m_document->editedListFile());
    } else if (m_document->listChanged()) {
        if (config.LastUsedClipFile.isEmpty())
            config.LastUsedClipFile = TempFileName(QStringLiteral("_TC"), 1);
        // A failed write leaves the list changed, so the next tick tries again.
        if (writeClipListFile(config.LastUsedClipFile))
            m_document->markSaved();
    }
}

QString MainWindow::newTempClipFileName()
{
    for (int n = 1; n <= 9999; ++n) {
        const QString name = AppConfig->ClipFolderLocation + QStringLiteral("snph%1.Clp").arg(n, 4, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(name))
            return name;
    }
    showStatus(LocalizeText(QStringLiteral("File Not Saved: too many temp clip lists.")));
    return {};
}

bool MainWindow::saveListOnClose(const std::function<bool()> &mayAsk)
{
    const Config &config = *AppConfig;
    m_document->takeInOpenEditors();  // what the zoom editor holds counts
    if (!m_document->listChanged())
        return false;
    if (config.AutoSaveOnClose) {
        const QString target = config.LastUsedClipFile.isEmpty() ? newTempClipFileName() : config.LastUsedClipFile;
        // The program may go on after this (a session checkpoint): a list
        // written counts as saved, so the next time writes no second file.
        if (!target.isEmpty() && writeClipListFile(target))
            m_document->markSaved();
        return m_document->listChanged();
    }
    if (config.PromptToSaveChangesOnClose) {
        if (mayAsk && !mayAsk())
            return false;
        if (!ConfirmBox(LocalizeText(QStringLiteral("Save Clipboard List?")), this))
            return false;
        // Save while a list file is open as text writes the text and ends
        // that mode; the grid list's changes then need a save of their own.
        const bool editingText = m_document->editingListText();
        saveClipList();
        if (editingText && !m_document->editingListText() && m_document->listChanged())
            saveClipList();
        return m_document->listChanged();
    }
    return false;
}

bool MainWindow::saveAsAfterFailedSave()
{
    // The reason of the failed save is in the status line.
    while (m_document->listChanged()) {
        const QString text = LocalizeText(QStringLiteral("The clip list could not be saved:")) + QLatin1Char('\n')
                           + statusPanel->text() + QStringLiteral("\n\n")
                           + LocalizeText(QStringLiteral("Save it under another name, or Cancel to keep Snaphold running? "
                                                         "Until the list is saved, its clips stay in the recovery journal."));
        // A question cut short by a termination signal ends the run with the
        // list in the journal.
        if (AppMessageBox(text, QMessageBox::Warning, QMessageBox::Save | QMessageBox::Cancel, this) != QMessageBox::Save)
            return m_endingWithoutQuestions;
        saveListAs();
    }
    return true;
}
