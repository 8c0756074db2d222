// Turning new clipboard text into clips, and the commands that steer it.
#include "settings/AppGlobals.h"
#include "shell/Icons.h"
#include "app/MainWindow.h"
#include "capture/CapturePlacement.h"
#include "capture/ClipboardWatcher.h"
#include "files/ListRecovery.h"
#include "cliplist/ClipGrid.h"
#include "i18n/Localizer.h"
#include "platform/EventSound.h"
#include "platform/SystemClipboard.h"
#include "settings/Config.h"

#include <QAction>
#include <QApplication>
#include <QSystemTrayIcon>

namespace {

QString bytesHint(qsizetype length)
{
    return QStringLiteral("Snaphold - %1 ").arg(length) + LocalizeText(QStringLiteral("bytes"));
}

} // namespace

void MainWindow::archiveClipboardText(const QString &text)
{
    Config &config = *AppConfig;
    if (text.isEmpty())
        return;  // the owner went away before we could read: nothing to keep
    if (config.IgnoreDuplicates && text == config.LastText)
        return;
    config.LastText = text;
    setTrayHint(bytesHint(text.size()));

    const CaptureMode mode{action(QStringLiteral("AppendMode1"))->isChecked(), config.CopyFromBottom, m_document->currentRow()};
    const CaptureOutcome outcome = PlaceCapturedText(*clipGrid->gridModel(), text, mode);
    if (!outcome.message.isEmpty())
        showStatus(LocalizeText(outcome.message));
    if (!mode.append || outcome.row != mode.currentRow) {
        // The new clip's row is selected (row 1 also when filling from the
        // bottom); the current row stays.
        ClipGridModel &model = *clipGrid->gridModel();
        clipGrid->selectionModel()->select(
            QItemSelection(model.viewIndex(0, 1), model.viewIndex(1, 1)), QItemSelectionModel::ClearAndSelect);
    }

    if (config.BeepOnCopy) {
        if (config.CopySound.isEmpty())
            QApplication::beep();
        else
            PlayEventSound(config.CopySound);
    }
    // A capture is journaled at once, not with the next batch of edits: a
    // copy made just before the display or the machine goes away is kept.
    features().recovery->flushPendingChanges();
}

void MainWindow::clipboardTextTooLarge()
{
    // The clipboard and the list stay as they are; the user learns why no
    // clip came.
    showStatus(LocalizeText(QStringLiteral("The clipboard text is larger than %1 MB and was not captured."))
                   .arg(MaxClipTextBytes >> 20));
}

void MainWindow::clipboardTextNotSent()
{
    showStatus(LocalizeText(QStringLiteral("The program holding the clipboard did not send its text; nothing was captured.")));
}

void MainWindow::toggleSuspendArchiving()
{
    AppConfig->SuspendArchiving = !AppConfig->SuspendArchiving;
    trayIcon->setIcon(AppConfig->SuspendArchiving ? m_iconSuspended : m_iconNormal);
    showArchivingState();
}

void MainWindow::showArchivingState()
{
    const bool suspended = AppConfig->SuspendArchiving;
    QAction *button = action(QStringLiteral("btnSuspendArchiving"));
    if (suspended) {
        action(QStringLiteral("SuspendClipArchiving2"))->setText(LocalizeText(QStringLiteral("Re&sume Clip Archiving")));
        action(QStringLiteral("SuspendClipArchiving1"))->setText(LocalizeText(QStringLiteral("Res&ume Clip Archiving")));
        button->setIcon(ToolbarImage(9));
        button->setText(LocalizeText(QStringLiteral("Resume Clip Archiving")));
        button->setToolTip(button->text());
    } else {
        action(QStringLiteral("SuspendClipArchiving2"))->setText(LocalizeText(QStringLiteral("&Suspend Clip Archiving")));
        action(QStringLiteral("SuspendClipArchiving1"))->setText(LocalizeText(QStringLiteral("S&uspend Clip Archiving")));
        button->setIcon(ToolbarImage(8));
        button->setText(LocalizeText(QStringLiteral("Suspend Clip Archiving")));
        button->setToolTip(button->text());
    }
    action(QStringLiteral("btnAppendMode"))->setEnabled(!suspended);
    action(QStringLiteral("AppendMode1"))->setEnabled(!suspended);
}

void MainWindow::toggleAppendMode()
{
    // The menu item's tick is the mode; the toolbar button and the menu item
    // both come here, so the tick is set from the mode, not the other way.
    m_appendMode = !m_appendMode;
    const bool on = m_appendMode;
    action(QStringLiteral("AppendMode1"))->setChecked(on);
    action(QStringLiteral("btnAppendMode"))->setIcon(ToolbarImage(on ? 10 : 11));
    if (on)
        trayIcon->setIcon(m_iconAppend);
    else
        trayIcon->setIcon(AppConfig->SuspendArchiving ? m_iconSuspended : m_iconNormal);
}

void MainWindow::clearClipboard()
{
    m_clipboard->clear();
    setTrayHint(bytesHint(0));
}
