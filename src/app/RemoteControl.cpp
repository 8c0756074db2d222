// The command-line remote control: each request does what its hotkey or
// command does in the running copy.
#include "app/MainWindow.h"
#include "app/RemoteRequest.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "features/capture/CaptureCommands.h"
#include "features/paste/PasteCommands.h"
#include "features/paste/PasteLogic.h"

QString MainWindow::runRemoteRequest(const RemoteRequest &request)
{
    PasteCommands &paste = *features().paste;
    switch (request.kind) {
    case RemoteRequest::Kind::Show:
        restoreRequested();
        return {};
    case RemoteRequest::Kind::ShowHidden:
        // A window out of sight (hidden, in the tray or not, or minimised)
        // is what a second start is after; a window on the screen is not.
        if (isVisible() && !isMinimized())
            return QStringLiteral("the window is shown");
        restoreRequested();
        return {};
    case RemoteRequest::Kind::Restore:
        return paste.runHotkeyAction(RestoreHotkey);
    case RemoteRequest::Kind::PasteRow:
        // Digit N is the row-paste hotkey of the key N.
        return paste.runHotkeyAction(FirstRowPasteHotkey + request.number);
    case RemoteRequest::Kind::SeriesPaste:
        return paste.runHotkeyAction(SeriesPasteHotkey);
    case RemoteRequest::Kind::PasteMenu:
        return paste.runHotkeyAction(PasteMenuHotkey);
    case RemoteRequest::Kind::Suspend:
    case RemoteRequest::Kind::Resume:
        if (AppConfig->SuspendArchiving != (request.kind == RemoteRequest::Kind::Suspend))
            features().capture->toggleSuspendArchiving();
        return {};
    case RemoteRequest::Kind::CopyRow:
        return paste.copyClipOfRow(request.number);
    }
    return {};
}
