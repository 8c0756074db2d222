// Putting clips back on the clipboard, and pasting them into other programs
// with the system-wide hotkeys.
#include "settings/AppGlobals.h"
#include "app/MainWindow.h"
#include "capture/ClipboardFilter.h"
#include "cliplist/ClipGrid.h"
#include "i18n/Localizer.h"
#include "paste/PasteByHand.h"
#include "paste/PasteLogic.h"
#include "paste/PasteMenu.h"
#include "platform/GlobalHotkeys.h"
#include "platform/SystemClipboard.h"
#include "settings/Config.h"
#include "shell/Error.h"

#include <QApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSystemTrayIcon>
#include <QThread>

// The clipboard is cleared, then written through WriteWithRetries: three tries, pausing 100 ms and
// then 200 ms. Failure throws a SnapholdError, which every caller here catches.
void MainWindow::putTextOnClipboard(const QString &text)
{
    SystemClipboard *clipboard = m_clipboard.get();
    clipboard->clear();
    const bool written = WriteWithRetries(
        [&] {
            // writingClipboard is raised for exactly the duration of one attempt and lowered when
            // the lambda returns.
            struct Flag {
                bool &flag;
                explicit Flag(bool &f) : flag(f) { flag = true; }
                ~Flag() { flag = false; }
            } changing(writingClipboard);
            // Each attempt builds fresh data, tagged with OwnClipboardMark so the program's own
            // clipboard watching can tell the text is its own.
            auto *data = new QMimeData;
            data->setText(text);
            data->setData(QLatin1String(OwnClipboardMark), QByteArray("1"));
            clipboard->setMimeData(data);
            // Our own change notification is seen now, while the flag is set.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // The attempt succeeds only when the clipboard reports the text as taken; otherwise
            // the next try starts.
            return clipboard->writeTaken(text);
        },
        [](int ms) { QThread::msleep(ulong(ms)); });
    if (!written)
        throw SnapholdError(LocalizeText(QStringLiteral("Cannot set clipboard")));
}

void MainWindow::clipGridMousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int col, int row)
{
    // Shift or Control presses belong to selecting several rows.
    if ((QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) || (modifiers & Qt::ControlModifier))
        return;
    m_document->setCurrentColumn(col);
    m_document->setCurrentRow(row);
    // Row 0 and rows past the grid are not clips. A right click on a clip also selects it, and the
    // grid row is turned into a selection index by subtracting the fixed rows.
    const bool clipRow = row >= 1 && row < clipGrid->gridRowCount();
    if (button == Qt::RightButton && clipRow)
        clipGrid->selectRow(row - clipGrid->fixedRows());
    if (!clipRow)
        return;
    try {
        putTextOnClipboard(clipGrid->cell(1, row));
        // The hint shows the length of the text read back from the clipboard.
        setTrayHint(QStringLiteral("Snaphold - %1 ").arg(m_clipboard->text().size())
                    + LocalizeText(QStringLiteral("bytes")));
    } catch (const SnapholdError &e) {
        reportError(e.message());
    }
}

void MainWindow::clipGridClicked()
{
    if (AppConfig->MinimizeOnCopy)
        minimizeToTray();
}

void MainWindow::copyCurrentClip()
{
    const int top = clipGrid->selectionTop();
    // With no selection, the top is negative and the grid's current row is used instead.
    m_document->setCurrentRow(top >= 0 ? top : clipGrid->currentGridRow());
    try {
        putTextOnClipboard(clipGrid->cell(1, m_document->currentRow()));
    } catch (const SnapholdError &e) {
        reportError(e.message());
        return;
    }
    if (AppConfig->MinimizeOnCopy)
        minimizeToTray();
}

void MainWindow::copyAllClips()
{
    // While the list's text editor is showing, the command does nothing.
    if (listTextEditor->isVisible())
        return;
    try {
        putTextOnClipboard(AllClipsText(*clipGrid->gridModel()));
    } catch (const SnapholdError &e) {
        reportError(e.message());
    }
}

void MainWindow::registerHotkeys()
{
    if (!m_hotkeys->available())
        return;
    const Config &config = *AppConfig;
    // Row-paste hotkeys are registered only when both modifier settings are set. Each digit key is
    // '0' plus id - 1, so id 2 gets '1'. A failed id is reported and the rest are still tried.
    if (const int modifiers = RowPasteModifiers(config.RowPasteKey1, config.RowPasteKey2)) {
        for (int id = FirstRowPasteHotkey; id <= LastRowPasteHotkey; ++id) {
            if (!m_hotkeys->registerHotkey(id, modifiers, QChar(u'0' + (id - 1))))
                showStatus(LocalizeText(QStringLiteral("Unable to assign")) + QLatin1Char(' ') + QString::number(id)
                           + QLatin1Char(' ') + LocalizeText(QStringLiteral("hotkey.")));
        }
    }
    const int controlShift = GlobalHotkeys::Control | GlobalHotkeys::Shift;
    if (!m_hotkeys->registerHotkey(RestoreHotkey, controlShift, config.cRestoreHotKey))
        showStatus(LocalizeText(QStringLiteral("Unable to assign Restore hotkey.")));
    if (!m_hotkeys->registerHotkey(SeriesPasteHotkey, controlShift, config.cSeriesPasteHotKey))
        showStatus(LocalizeText(QStringLiteral("Unable to assign Series Paste hotkey.")));
    const std::optional<HotkeyChord> menu = ParseHotkeyText(config.PasteMenuHotKey);
    // Paste-menu text that cannot be parsed is reported the same way as a refused registration.
    if (!menu || !m_hotkeys->registerHotkey(PasteMenuHotkey, menu->modifiers, menu->key))
        showStatus(LocalizeText(QStringLiteral("Unable to assign Paste Menu hotkey.")));
}

void MainWindow::unregisterHotkeys()
{
    // Every id from the first row-paste hotkey to the paste-menu hotkey is released, whether or
    // not it was registered.
    for (int id = FirstRowPasteHotkey; id <= PasteMenuHotkey; ++id)
        m_hotkeys->unregisterHotkey(id);
}

void MainWindow::hotkeyActivated(int id)
{
    const QString failure = runHotkeyAction(id);
    // A hotkey with no current clip fails silently; other failures are reported.
    if (!failure.isEmpty() && failure != NothingToPaste)
        reportError(failure);
}

void MainWindow::sendPaste()
{
    // Where no keystroke can be sent (a Wayland desktop without a virtual
    // keyboard) the clip waits on the clipboard for the user's own paste.
    if (m_hotkeys->sendsPasteKeystrokes())
        m_hotkeys->sendPasteKeystrokes();
    else
        AskForPasteByHand([this](const QString &ask) { showStatus(ask); });
}

QString MainWindow::pasteClipOfRow(int row)
{
    try {
        putTextOnClipboard(clipGrid->cell(1, row));
    } catch (const SnapholdError &e) {
        return e.message();
    }
    // The keystroke is sent only after the clip is on the clipboard; a failed write returns its
    // message first.
    sendPaste();
    return {};
}

// Failures come back as text, not exceptions, so hotkeyActivated decides what to report.
QString MainWindow::runHotkeyAction(int id)
{
    try {
        if (id >= FirstRowPasteHotkey && id <= LastRowPasteHotkey) {
            // With row paste counting from the current clip, there must be a current row.
            // Otherwise the hotkey number picks the row directly.
            const int row = RowPasteRow(id, AppConfig->RowPaste, m_document->currentRow(), clipGrid->gridRowCount());
            if (row < 0)
                return NothingToPaste;  // no current clip to count from
            return pasteClipOfRow(row);
        } else if (id == PasteMenuHotkey) {
            if (auto *menu = findChild<PasteMenu *>())
                menu->open();
        } else if (id == RestoreHotkey) {
            if (minimizedToTray)
                restoreFromTray();
            else
                minimizeToTray();
        } else if (id == SeriesPasteHotkey) {
            if (m_document->currentRow() < 0)
                return NothingToPaste;
            putTextOnClipboard(clipGrid->cell(1, m_document->currentRow()));
            sendPaste();
            // The current row moves only after a successful paste, so series paste steps through
            // the list one clip per press.
            m_document->setCurrentRow(SeriesPasteNext(m_document->currentRow(), AppConfig->PowerPaste, clipGrid->gridRowCount()));
        }
    } catch (const SnapholdError &e) {
        return e.message();
    }
    return {};
}

QString MainWindow::copyClipOfRow(int row)
{
    // Row 0 and rows past the grid hold no clip.
    if (row < 1 || row >= clipGrid->gridRowCount())
        return LocalizeText(QStringLiteral("There is no clip in row")) + QLatin1Char(' ') + QString::number(row);
    // An empty row holds no clip: copying it would only empty the clipboard.
    if (clipGrid->cell(1, row).isEmpty())
        return LocalizeText(QStringLiteral("Row %1 is empty")).arg(row);
    m_document->setCurrentColumn(1);
    // The copied row becomes current, so series paste and counted row paste start from it.
    m_document->setCurrentRow(row);
    try {
        putTextOnClipboard(clipGrid->cell(1, row));
    } catch (const SnapholdError &e) {
        return e.message();
    }
    setTrayHint(QStringLiteral("Snaphold - %1 ").arg(clipGrid->cell(1, row).size()) + LocalizeText(QStringLiteral("bytes")));
    return {};
}
