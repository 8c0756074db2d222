// The command-line remote control: each request does what its hotkey or
// command does in the running copy.
#include "app/MainWindow.h"
#include "app/RemoteRequest.h"
#include "paste/PasteLogic.h"
#include "settings/Config.h"
#include "settings/AppGlobals.h"

QString MainWindow::runRemoteRequest(const RemoteRequest &request)
{
    switch (request.kind) {
    case RemoteRequest::Kind::Show:
        restoreRequested();
        return {};
    case RemoteRequest::Kind::Restore:
        return runHotkeyAction(RestoreHotkey);
    case RemoteRequest::Kind::PasteRow:
        // Digit N is the row-paste hotkey of the key N.
        return runHotkeyAction(FirstRowPasteHotkey + request.number);
    case RemoteRequest::Kind::SeriesPaste:
        return runHotkeyAction(SeriesPasteHotkey);
    case RemoteRequest::Kind::PasteMenu:
        return runHotkeyAction(PasteMenuHotkey);
    case RemoteRequest::Kind::Suspend:
    case RemoteRequest::Kind::Resume:
        if (AppConfig->SuspendArchiving != (request.kind == RemoteRequest::Kind::Suspend))
            toggleSuspendArchiving();
        return {};
    case RemoteRequest::Kind::CopyRow:
        return copyClipOfRow(request.number);
    }
    return {};
}
