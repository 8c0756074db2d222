// The command-line remote control: each request does what its hotkey or
// command does in the running copy.
#include "app/MainForm.h"
#include "app/RemoteRequest.h"
#include "paste/PasteLogic.h"
#include "settings/Config.h"
#include "app/AppGlobals.h"

QString TSHMainForm::RunRemoteRequest(const RemoteRequest &request)
{
    switch (request.kind) {
    case RemoteRequest::Kind::Show:
        RestoreRequested();
        return {};
    case RemoteRequest::Kind::Restore:
        return RunHotkeyAction(RestoreHotkey);
    case RemoteRequest::Kind::PasteRow:
        // Digit N is the row-paste hotkey of the key N.
        return RunHotkeyAction(FirstRowPasteHotkey + request.number);
    case RemoteRequest::Kind::SeriesPaste:
        return RunHotkeyAction(SeriesPasteHotkey);
    case RemoteRequest::Kind::PasteMenu:
        return RunHotkeyAction(PasteMenuHotkey);
    case RemoteRequest::Kind::Suspend:
    case RemoteRequest::Kind::Resume:
        if (AppConfig->SuspendArchiving != (request.kind == RemoteRequest::Kind::Suspend))
            SuspendClipArchiving1Click();
        return {};
    case RemoteRequest::Kind::CopyRow:
        return CopyClipOfRow(request.number);
    }
    return {};
}
