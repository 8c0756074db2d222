// Putting clips back on the clipboard, and pasting them into other programs
// with the system-wide hotkeys.
#include "app/AppGlobals.h"
#include "app/MainForm.h"
#include "capture/ClipboardFilter.h"
#include "cliplist/PZStringGrid.h"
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

void TSHMainForm::PutTextOnClipboard(const QString &text)
{
    SystemClipboard *clipboard = m_clipboard.get();
    clipboard->clear();
    const bool written = WriteWithRetries(
        [&] {
            struct Flag {
                bool &flag;
                explicit Flag(bool &f) : flag(f) { flag = true; }
                ~Flag() { flag = false; }
            } changing(bChangeClipboard);
            auto *data = new QMimeData;
            data->setText(text);
            data->setData(QLatin1String(OwnClipboardMark), QByteArray("1"));
            clipboard->setMimeData(data);
            // Our own change notification is seen now, while the flag is set.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return clipboard->writeTaken(text);
        },
        [](int ms) { QThread::msleep(ulong(ms)); });
    if (!written)
        throw SnapholdError(LocalizeText(QStringLiteral("Cannot set clipboard")));
}

void TSHMainForm::StringGrid1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int col, int row)
{
    // Shift or Control presses belong to selecting several rows.
    if ((QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) || (modifiers & Qt::ControlModifier))
        return;
    intC = col;
    intR = row;
    const bool clipRow = row >= 1 && row < StringGrid1->RowCount();
    if (button == Qt::RightButton && clipRow)
        StringGrid1->selectRow(row - StringGrid1->FixedRows());
    if (!clipRow)
        return;
    try {
        PutTextOnClipboard(StringGrid1->Cell(1, row));
        SetTrayHint(QStringLiteral("Snaphold - %1 ").arg(m_clipboard->text().size())
                    + LocalizeText(QStringLiteral("bytes")));
    } catch (const SnapholdError &e) {
        ReportError(e.message());
    }
}

void TSHMainForm::StringGrid1Click()
{
    if (AppConfig->MinimizeOnCopy)
        MinimizeToTray();
}

void TSHMainForm::SelectClip1Click()
{
    const int top = StringGrid1->SelectionTop();
    intR = top >= 0 ? top : StringGrid1->Row();
    try {
        PutTextOnClipboard(StringGrid1->Cell(1, intR));
    } catch (const SnapholdError &e) {
        ReportError(e.message());
        return;
    }
    if (AppConfig->MinimizeOnCopy)
        MinimizeToTray();
}

void TSHMainForm::SelectAll1Click()
{
    if (Memo1->isVisible())
        return;
    try {
        PutTextOnClipboard(AllClipsText(*StringGrid1->gridModel()));
    } catch (const SnapholdError &e) {
        ReportError(e.message());
    }
}

void TSHMainForm::RegisterHotkeys()
{
    if (!m_hotkeys->available())
        return;
    const TConfig &config = *AppConfig;
    if (const int modifiers = RowPasteModifiers(config.RowPasteKey1, config.RowPasteKey2)) {
        for (int id = FirstRowPasteHotkey; id <= LastRowPasteHotkey; ++id) {
            if (!m_hotkeys->registerHotkey(id, modifiers, QChar(u'0' + (id - 1))))
                ShowStatus(LocalizeText(QStringLiteral("Unable to assign")) + QLatin1Char(' ') + QString::number(id)
                           + QLatin1Char(' ') + LocalizeText(QStringLiteral("hotkey.")));
        }
    }
    const int controlShift = GlobalHotkeys::Control | GlobalHotkeys::Shift;
    if (!m_hotkeys->registerHotkey(RestoreHotkey, controlShift, config.cRestoreHotKey))
        ShowStatus(LocalizeText(QStringLiteral("Unable to assign Restore hotkey.")));
    if (!m_hotkeys->registerHotkey(SeriesPasteHotkey, controlShift, config.cSeriesPasteHotKey))
        ShowStatus(LocalizeText(QStringLiteral("Unable to assign Series Paste hotkey.")));
    const std::optional<HotkeyChord> menu = ParseHotkeyText(config.PasteMenuHotKey);
    if (!menu || !m_hotkeys->registerHotkey(PasteMenuHotkey, menu->modifiers, menu->key))
        ShowStatus(LocalizeText(QStringLiteral("Unable to assign Paste Menu hotkey.")));
}

void TSHMainForm::UnregisterHotkeys()
{
    for (int id = FirstRowPasteHotkey; id <= PasteMenuHotkey; ++id)
        m_hotkeys->unregisterHotkey(id);
}

void TSHMainForm::HotkeyActivated(int id)
{
    const QString failure = RunHotkeyAction(id);
    if (!failure.isEmpty() && failure != NothingToPaste)
        ReportError(failure);
}

void TSHMainForm::SendPaste()
{
    // Where no keystroke can be sent (a Wayland desktop without a virtual
    // keyboard) the clip waits on the clipboard for the user's own paste.
    if (m_hotkeys->sendsPasteKeystrokes())
        m_hotkeys->sendPasteKeystrokes();
    else
        AskForPasteByHand([this](const QString &ask) { ShowStatus(ask); });
}

QString TSHMainForm::PasteClipOfRow(int row)
{
    try {
        PutTextOnClipboard(StringGrid1->Cell(1, row));
    } catch (const SnapholdError &e) {
        return e.message();
    }
    SendPaste();
    return {};
}

QString TSHMainForm::RunHotkeyAction(int id)
{
    try {
        if (id >= FirstRowPasteHotkey && id <= LastRowPasteHotkey) {
            const int row = RowPasteRow(id, AppConfig->RowPaste, intR, StringGrid1->RowCount());
            if (row < 0)
                return NothingToPaste;  // no current clip to count from
            return PasteClipOfRow(row);
        } else if (id == PasteMenuHotkey) {
            if (auto *menu = findChild<PasteMenu *>())
                menu->open();
        } else if (id == RestoreHotkey) {
            if (bMinimized)
                RestoreFromTray();
            else
                MinimizeToTray();
        } else if (id == SeriesPasteHotkey) {
            if (intR < 0)
                return NothingToPaste;
            PutTextOnClipboard(StringGrid1->Cell(1, intR));
            SendPaste();
            intR = SeriesPasteNext(intR, AppConfig->PowerPaste, StringGrid1->RowCount());
        }
    } catch (const SnapholdError &e) {
        return e.message();
    }
    return {};
}

QString TSHMainForm::CopyClipOfRow(int row)
{
    if (row < 1 || row >= StringGrid1->RowCount())
        return LocalizeText(QStringLiteral("There is no clip in row")) + QLatin1Char(' ') + QString::number(row);
    // An empty row holds no clip: copying it would only empty the clipboard.
    if (StringGrid1->Cell(1, row).isEmpty())
        return LocalizeText(QStringLiteral("Row %1 is empty")).arg(row);
    intC = 1;
    intR = row;
    try {
        PutTextOnClipboard(StringGrid1->Cell(1, row));
    } catch (const SnapholdError &e) {
        return e.message();
    }
    SetTrayHint(QStringLiteral("Snaphold - %1 ").arg(StringGrid1->Cell(1, row).size()) + LocalizeText(QStringLiteral("bytes")));
    return {};
}
