// Putting clips back on the clipboard, and pasting them into other programs
// with the system-wide hotkeys and the paste menu.
#include "features/paste/PasteCommands.h"

#include "core/i18n/Localizer.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/Error.h"
#include "document/ClipGrid.h"
#include "document/ClipListDocument.h"
#include "document/ListWindow.h"
#include "features/capture/ClipboardFilter.h"
#include "features/paste/PasteByHand.h"
#include "features/paste/PasteLogic.h"
#include "features/paste/PasteMenu.h"
#include "platform/GlobalHotkeys.h"
#include "platform/SystemClipboard.h"

#include <QApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QThread>

// Builds the platform clipboard and hotkeys first. Grid presses copy clips, hotkey activations run
// their actions, and the paste menu reuses pasteClipOfRow and reportFailure. A clip chosen from
// the menu therefore pastes and fails exactly as a row-paste hotkey does.
PasteCommands::PasteCommands(ClipListDocument &document, ListWindow &window)
    : m_document(document), m_window(window), m_clipboard(SystemClipboard::create()),
      m_hotkeys(GlobalHotkeys::create())
{
    ClipGrid &grid = document.grid();
    connect(&grid, &ClipGrid::mousePressed, this, &PasteCommands::clipGridMousePressed);
    connect(&grid, &QAbstractItemView::clicked, this, &PasteCommands::clipGridClicked);
    // Queued, as the desktop queues hotkey messages: the action runs from the
    // event loop, not inside the handling of the X event.
    connect(m_hotkeys.get(), &GlobalHotkeys::activated, this, &PasteCommands::hotkeyActivated, Qt::QueuedConnection);
    // The menu gets no Qt parent; the unique_ptr owns it and destroys it with this object.
    m_pasteMenu = std::make_unique<PasteMenu>(
        document.model(), [this](int row) { return pasteClipOfRow(row); },
        [this](const QString &failure) { reportFailure(failure); }, nullptr);
}

// Defined here rather than in the header, so the unique_ptr members, whose types the header only
// declares, are destroyed where those types are complete.
PasteCommands::~PasteCommands() = default;

// Each attempt builds fresh mime data carrying the text and the OwnClipboardMark format, hands it
// to the clipboard and lets pending events run. It counts as done only when writeTaken confirms
// the text. WriteWithRetries allows three attempts, sleeping the calling thread 100 ms and then
// 200 ms between them.
void PasteCommands::putTextOnClipboard(const QString &text)
{
    SystemClipboard *clipboard = m_clipboard.get();
    clipboard->clear();
    const bool written = WriteWithRetries(
        [&] {
            // Sets m_writingClipboard for the length of one attempt and clears it when the lambda
            // is left, also by an exception, so isWritingClipboard never stays true after an
            // attempt.
            struct Flag {
                bool &flag;
                explicit Flag(bool &f) : flag(f) { flag = true; }
                ~Flag() { flag = false; }
            } changing(m_writingClipboard);
            // A new object for each attempt; the one given to setMimeData before is not reused.
            auto *data = new QMimeData;
            data->setText(text);
            data->setData(QLatin1String(OwnClipboardMark), QByteArray("1"));
            clipboard->setMimeData(data);
            // Our own change notification is seen now, while the flag is set.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return clipboard->writeTaken(text);
        },
        [](int ms) { QThread::msleep(ulong(ms)); });
    // Reached only after the third failed attempt; the callers in this file catch it and report
    // e.message().
    if (!written)
        throw SnapholdError(LocalizeText(QStringLiteral("Cannot set clipboard")));
}

// Shift is read from the live keyboard state, Control from the press itself. The current cell
// moves to the pressed cell even for a row outside the clip range; such a row then returns before
// anything is copied.
void PasteCommands::clipGridMousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int col, int row)
{
    // Shift or Control presses belong to selecting several rows.
    if ((QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) || (modifiers & Qt::ControlModifier))
        return;
    ClipGrid &grid = m_document.grid();
    m_document.setCurrentColumn(col);
    m_document.setCurrentRow(row);
    // Clip rows run from 1 to gridRowCount() - 1. With 5 grid rows, a press on row 0 or row 5
    // copies nothing.
    const bool clipRow = row >= 1 && row < grid.gridRowCount();
    // A right press also selects the row, turning the grid row into a selection row by subtracting
    // fixedRows().
    if (button == Qt::RightButton && clipRow)
        grid.selectRow(row - grid.fixedRows());
    if (!clipRow)
        return;
    try {
        putTextOnClipboard(grid.cell(1, row));
        // The hint shows the length of the text read back from the clipboard, labelled as bytes.
        m_window.setTrayHint(QStringLiteral("Snaphold - %1 ").arg(m_clipboard->text().size())
                             + LocalizeText(QStringLiteral("bytes")));
    } catch (const SnapholdError &e) {
        m_window.reportError(e.message());
    }
}

void PasteCommands::clipGridClicked()
{
    // Minimizing follows any click, including one outside the clip rows or one whose copy failed.
    if (AppConfig->MinimizeOnCopy)
        m_window.minimizeToTray();
}

void PasteCommands::copyCurrentClip()
{
    ClipGrid &grid = m_document.grid();
    // A selectionTop() below 0 means no selection, so the grid's current row is used instead.
    // Either one becomes the document's current row before the copy.
    const int top = grid.selectionTop();
    m_document.setCurrentRow(top >= 0 ? top : grid.currentGridRow());
    try {
        putTextOnClipboard(grid.cell(1, m_document.currentRow()));
    } catch (const SnapholdError &e) {
        m_window.reportError(e.message());
        return;
    }
    // Minimizing happens only when the write succeeded, because a failure returns above.
    if (AppConfig->MinimizeOnCopy)
        m_window.minimizeToTray();
}

void PasteCommands::copyAllClips()
{
    // Nothing is copied while the text editor is showing.
    if (m_document.textEditor().isVisible())
        return;
    try {
        // Every non-empty clip row, joined by AllClipsText with CR LF line ends.
        putTextOnClipboard(AllClipsText(m_document.model()));
    } catch (const SnapholdError &e) {
        m_window.reportError(e.message());
    }
}

void PasteCommands::registerHotkeys()
{
    // Without hotkey support nothing is registered and no status line appears.
    if (!m_hotkeys->available())
        return;
    const Config &config = *AppConfig;
    // RowPasteModifiers returns 0 when either setting is 0, which skips all ten row-paste hotkeys.
    if (const int modifiers = RowPasteModifiers(config.RowPasteKey1, config.RowPasteKey2)) {
        for (int id = FirstRowPasteHotkey; id <= LastRowPasteHotkey; ++id) {
            // The key for an id is the digit id - 1: id 1 is '0' and id 10 is '9'. Each failure
            // gets its own status line naming the id.
            if (!m_hotkeys->registerHotkey(id, modifiers, QChar(u'0' + (id - 1))))
                m_window.showStatus(LocalizeText(QStringLiteral("Unable to assign")) + QLatin1Char(' ') + QString::number(id)
                           + QLatin1Char(' ') + LocalizeText(QStringLiteral("hotkey.")));
        }
    }
    const int controlShift = GlobalHotkeys::Control | GlobalHotkeys::Shift;
    if (!m_hotkeys->registerHotkey(RestoreHotkey, controlShift, config.cRestoreHotKey))
        m_window.showStatus(LocalizeText(QStringLiteral("Unable to assign Restore hotkey.")));
    if (!m_hotkeys->registerHotkey(SeriesPasteHotkey, controlShift, config.cSeriesPasteHotKey))
        m_window.showStatus(LocalizeText(QStringLiteral("Unable to assign Series Paste hotkey.")));
    // A setting that does not parse gets the same status line as a failed registration.
    const std::optional<HotkeyChord> menu = ParseHotkeyText(config.PasteMenuHotKey);
    if (!menu || !m_hotkeys->registerHotkey(PasteMenuHotkey, menu->modifiers, menu->key))
        m_window.showStatus(LocalizeText(QStringLiteral("Unable to assign Paste Menu hotkey.")));
}

void PasteCommands::unregisterHotkeys()
{
    // Every id from FirstRowPasteHotkey to PasteMenuHotkey is unregistered, whether or not
    // registerHotkeys registered it.
    for (int id = FirstRowPasteHotkey; id <= PasteMenuHotkey; ++id)
        m_hotkeys->unregisterHotkey(id);
}

void PasteCommands::hotkeyActivated(int id)
{
    const QString failure = runHotkeyAction(id);
    // NothingToPaste is dropped silently here; an empty text is dropped by reportFailure.
    if (failure != NothingToPaste)
        reportFailure(failure);
}

void PasteCommands::reportFailure(const QString &failure)
{
    // What the status line says already needs no box.
    if (!failure.isEmpty() && failure != m_notice)
        m_window.reportError(failure);
}

void PasteCommands::sendPaste()
{
    // Where no keystroke can be sent (a Wayland desktop without a virtual
    // keyboard) the clip waits on the clipboard for the user's own paste.
    if (m_hotkeys->sendsPasteKeystrokes())
        m_hotkeys->sendPasteKeystrokes();
    else
        AskForPasteByHand([this](const QString &ask) { m_window.showStatus(ask); });
}

QString PasteCommands::pasteClipOfRow(int row)
{
    // An empty row (or the title row) holds no clip: pasting it would only
    // empty the clipboard and paste nothing.
    if (m_document.grid().cell(1, row).isEmpty()) {
        // The text is kept in m_notice so that reportFailure, reached through a hotkey or the
        // paste menu, shows no error box for it.
        m_notice = LocalizeText(QStringLiteral("Row %1 is empty")).arg(row);
        m_window.showStatus(m_notice);
        return m_notice;
    }
    try {
        putTextOnClipboard(m_document.grid().cell(1, row));
    } catch (const SnapholdError &e) {
        // A failed write returns its message, so no paste keystroke follows it.
        return e.message();
    }
    sendPaste();
    return {};
}

QString PasteCommands::runHotkeyAction(int id)
{
    const ClipGrid &grid = m_document.grid();
    try {
        if (id >= FirstRowPasteHotkey && id <= LastRowPasteHotkey) {
            // With RowPaste on, hotkey id 3 at current row 4 gives row 3 + 4 - 1 = 6; with it off,
            // id 3 gives row 2. Either result is cut down to gridRowCount() - 1.
            const int row = RowPasteRow(id, AppConfig->RowPaste, m_document.currentRow(), grid.gridRowCount());
            if (row < 0)
                return NothingToPaste;  // no current clip to count from
            return pasteClipOfRow(row);
        } else if (id == PasteMenuHotkey) {
            m_pasteMenu->open();
        } else if (id == RestoreHotkey) {
            if (m_window.isMinimizedToTray())
                m_window.restoreFromTray();
            else
                m_window.minimizeToTray();
        } else if (id == SeriesPasteHotkey) {
            if (m_document.currentRow() < 0)
                return NothingToPaste;
            // The current row's clip is pasted before the row steps. A failed write throws before
            // the step, so the same row is tried next time.
            putTextOnClipboard(grid.cell(1, m_document.currentRow()));
            sendPaste();
            m_document.setCurrentRow(SeriesPasteNext(m_document.currentRow(), AppConfig->PowerPaste, grid.gridRowCount()));
        }
    } catch (const SnapholdError &e) {
        return e.message();
    }
    return {};
}

QString PasteCommands::copyClipOfRow(int row)
{
    const ClipGrid &grid = m_document.grid();
    // The row range is checked before the cell is read, and the current cell moves only for a row
    // that holds a clip.
    if (row < 1 || row >= grid.gridRowCount())
        return LocalizeText(QStringLiteral("There is no clip in row")) + QLatin1Char(' ') + QString::number(row);
    // An empty row holds no clip: copying it would only empty the clipboard.
    if (grid.cell(1, row).isEmpty())
        return LocalizeText(QStringLiteral("Row %1 is empty")).arg(row);
    m_document.setCurrentColumn(1);
    m_document.setCurrentRow(row);
    try {
        putTextOnClipboard(grid.cell(1, row));
    } catch (const SnapholdError &e) {
        return e.message();
    }
    // Unlike a press, the hint counts the cell's text, not the text read back from the clipboard.
    m_window.setTrayHint(QStringLiteral("Snaphold - %1 ").arg(grid.cell(1, row).size()) + LocalizeText(QStringLiteral("bytes")));
    return {};
}
