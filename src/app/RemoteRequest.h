#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A request that another start of the program sends to the running copy over
// its private socket. The grammar is small and fixed: one line of a known
// word, and for the row commands one digit or row number after a single
// space. Anything else is refused.
struct RemoteRequest {
    // Show brings the window up (a refused second start asks for it);
    // Restore is the restore hotkey, which shows or hides the window;
    // ShowHidden brings up a hidden window and is refused by a shown one
    // (a second start asks whether to run another copy only then).
    enum class Kind { Show, Restore, PasteRow, SeriesPaste, Suspend, Resume, CopyRow, PasteMenu, ShowHidden };
    Kind kind = Kind::Restore;
    int number = 0;  // the digit for PasteRow (0-9), the clip row for CopyRow

    bool operator==(const RemoteRequest &) const = default;
};

// The longest request line the running copy reads, newline included.
constexpr qsizetype MaxRemoteRequestLength = 24;

// The line sent for a request, ending in a newline.
QByteArray RemoteRequestLine(const RemoteRequest &request);

// Parses one whole request line (with its newline); nothing for anything
// outside the grammar.
std::optional<RemoteRequest> ParseRemoteRequest(const QByteArray &line);

// The answers of the running copy: "ok\n", or "error " and a reason.
QByteArray RemoteReplyOk();
QByteArray RemoteReplyError(const QString &reason);
