// Turning new clipboard text into clips, and the commands that steer it.
#include "features/capture/CaptureCommands.h"

#include "core/i18n/Localizer.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/Icons.h"
#include "document/ClipGrid.h"
#include "document/ClipListDocument.h"
#include "document/ListWindow.h"
#include "features/capture/CapturePlacement.h"
#include "features/capture/ClipboardWatcher.h"
#include "platform/EventSound.h"
#include "platform/SystemClipboard.h"

#include <QAction>
#include <QApplication>

namespace {

QString bytesHint(qsizetype length)
{
    return QStringLiteral("Snaphold - %1 ").arg(length) + LocalizeText(QStringLiteral("bytes"));
}

} // namespace

CaptureCommands::CaptureCommands(ClipListDocument &document, ListWindow &window, SystemClipboard &clipboard,
                                 std::function<bool()> writingClipboard, std::function<void()> journalNow)
    : m_document(document), m_window(window), m_clipboard(clipboard),
      m_writingClipboard(std::move(writingClipboard)), m_journalNow(std::move(journalNow)),
      m_iconNormal(TrayIconImage(TrayImage::Normal)), m_iconSuspended(TrayIconImage(TrayImage::Suspended)),
      m_iconAppend(TrayIconImage(TrayImage::Append))
{
}

CaptureCommands::~CaptureCommands() = default;

void CaptureCommands::startWatching()
{
    m_watcher = std::make_unique<ClipboardWatcher>(&m_clipboard, m_writingClipboard,
                                                   [] { return AppConfig->SuspendArchiving; });
    ClipboardWatcher *watcher = m_watcher.get();
    QObject::connect(watcher, &ClipboardWatcher::captureRequested, watcher,
                     [this](const QString &text) { archiveClipboardText(text); });
    QObject::connect(watcher, &ClipboardWatcher::captureTooLarge, watcher, [this] { clipboardTextTooLarge(); });
    QObject::connect(watcher, &ClipboardWatcher::captureNotSent, watcher, [this] { clipboardTextNotSent(); });
    watcher->start();
}

void CaptureCommands::stopWatching()
{
    if (m_watcher)
        m_watcher->stop();
}

void CaptureCommands::archiveClipboardText(const QString &text)
{
    Config &config = *AppConfig;
    if (text.isEmpty())
        return;  // the owner went away before we could read: nothing to keep
    if (config.IgnoreDuplicates && text == config.LastText)
        return;
    config.LastText = text;
    m_window.setTrayHint(bytesHint(text.size()));

    const CaptureMode mode{m_window.action(QStringLiteral("AppendMode1"))->isChecked(), config.CopyFromBottom,
                           m_document.currentRow()};
    ClipGridModel &model = m_document.model();
    const CaptureOutcome outcome = PlaceCapturedText(model, text, mode);
    if (!outcome.message.isEmpty())
        m_window.showStatus(LocalizeText(outcome.message));
    if (!mode.append || outcome.row != mode.currentRow) {
        // The new clip's row is selected (row 1 also when filling from the
        // bottom); the current row stays.
        m_document.grid().selectionModel()->select(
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
    m_journalNow();
}

void CaptureCommands::clipboardTextTooLarge()
{
    // The clipboard and the list stay as they are; the user learns why no
    // clip came.
    m_window.showStatus(LocalizeText(QStringLiteral("The clipboard text is larger than %1 MB and was not captured."))
                           .arg(MaxClipTextBytes >> 20));
}

void CaptureCommands::clipboardTextNotSent()
{
    m_window.showStatus(LocalizeText(QStringLiteral("The program holding the clipboard did not send its text; nothing was captured.")));
}

void CaptureCommands::toggleSuspendArchiving()
{
    AppConfig->SuspendArchiving = !AppConfig->SuspendArchiving;
    m_window.setTrayIcon(AppConfig->SuspendArchiving ? m_iconSuspended : m_iconNormal);
    showArchivingState();
}

void CaptureCommands::showArchivingState()
{
    const bool suspended = AppConfig->SuspendArchiving;
    QAction *button = m_window.action(QStringLiteral("btnSuspendArchiving"));
    if (suspended) {
        m_window.action(QStringLiteral("SuspendClipArchiving2"))->setText(LocalizeText(QStringLiteral("Re&sume Clip Archiving")));
        m_window.action(QStringLiteral("SuspendClipArchiving1"))->setText(LocalizeText(QStringLiteral("Res&ume Clip Archiving")));
        button->setIcon(ToolbarImage(9));
        button->setText(LocalizeText(QStringLiteral("Resume Clip Archiving")));
        button->setToolTip(button->text());
    } else {
        m_window.action(QStringLiteral("SuspendClipArchiving2"))->setText(LocalizeText(QStringLiteral("&Suspend Clip Archiving")));
        m_window.action(QStringLiteral("SuspendClipArchiving1"))->setText(LocalizeText(QStringLiteral("S&uspend Clip Archiving")));
        button->setIcon(ToolbarImage(8));
        button->setText(LocalizeText(QStringLiteral("Suspend Clip Archiving")));
        button->setToolTip(button->text());
    }
    m_window.action(QStringLiteral("btnAppendMode"))->setEnabled(!suspended);
    m_window.action(QStringLiteral("AppendMode1"))->setEnabled(!suspended);
}

void CaptureCommands::toggleAppendMode()
{
    // The menu item's tick is the mode; the toolbar button and the menu item
    // both come here, so the tick is set from the mode, not the other way.
    m_appendMode = !m_appendMode;
    const bool on = m_appendMode;
    m_window.action(QStringLiteral("AppendMode1"))->setChecked(on);
    m_window.action(QStringLiteral("btnAppendMode"))->setIcon(ToolbarImage(on ? 10 : 11));
    if (on)
        m_window.setTrayIcon(m_iconAppend);
    else
        m_window.setTrayIcon(AppConfig->SuspendArchiving ? m_iconSuspended : m_iconNormal);
}

void CaptureCommands::clearClipboard()
{
    m_clipboard.clear();
    m_window.setTrayHint(bytesHint(0));
}
