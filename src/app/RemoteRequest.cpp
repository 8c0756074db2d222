/*
 * Turns remote requests into the one-line text sent over the socket and back. A single table pairs
 * each word with its kind and says whether a number follows, and both the writer and the parser
 * walk it. The replies are built here too, as one line of "ok", or "error" and a reason.
 */
#include "app/RemoteRequest.h"

namespace {

struct Word {
    const char *text;
    RemoteRequest::Kind kind;
    bool takesNumber;
};

// Words are compared whole, up to the first space, so "show-hidden" never matches "show", whatever
// the order of the table.
constexpr Word words[] = {
    {"show", RemoteRequest::Kind::Show, false},
    {"restore", RemoteRequest::Kind::Restore, false},
    {"paste-row", RemoteRequest::Kind::PasteRow, true},
    {"series-paste", RemoteRequest::Kind::SeriesPaste, false},
    {"suspend", RemoteRequest::Kind::Suspend, false},
    {"resume", RemoteRequest::Kind::Resume, false},
    {"copy-row", RemoteRequest::Kind::CopyRow, true},
    {"paste-menu", RemoteRequest::Kind::PasteMenu, false},
    {"show-hidden", RemoteRequest::Kind::ShowHidden, false},
};

// Rows are numbered from 1; the grid holds at most a million.
constexpr int maxRow = 1000000;

// Plain decimal digits only: no sign, no blanks, no leading zero.
std::optional<int> parseNumber(const QByteArray &text, int max)
{
    // At most seven digits keep the sum well inside an int before the range check. A lone "0"
    // passes; "012" does not.
    if (text.isEmpty() || text.size() > 7 || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > max)
        return std::nullopt;
    return value;
}

} // namespace

QByteArray RemoteRequestLine(const RemoteRequest &request)
{
    for (const Word &w : words) {
        if (w.kind != request.kind)
            continue;
        QByteArray line(w.text);
        if (w.takesNumber)
            line += ' ' + QByteArray::number(request.number);
        return line + '\n';
    }
    return {};
}

std::optional<RemoteRequest> ParseRemoteRequest(const QByteArray &line)
{
    // For example, "paste-row 3\n" is chopped to "paste-row 3", the space is found at 9, the word
    // is "paste-row" and the number is 3. A line over 24 bytes, or one without its newline, is
    // refused before any of this.
    if (line.size() > MaxRemoteRequestLength || !line.endsWith('\n'))
        return std::nullopt;
    const QByteArray body = line.chopped(1);
    const qsizetype space = body.indexOf(' ');
    const QByteArray word = space < 0 ? body : body.left(space);
    for (const Word &w : words) {
        if (word != w.text)
            continue;
        if (!w.takesNumber)
            return space < 0 ? std::optional(RemoteRequest{w.kind, 0}) : std::nullopt;
        if (space < 0)
            return std::nullopt;
        // A row-paste digit runs from 0 to 9 and a clip row from 1 to a million. So "copy-row 0\n"
        // is refused while "paste-row 0\n" is not.
        const int max = w.kind == RemoteRequest::Kind::PasteRow ? 9 : maxRow;
        const std::optional<int> number = parseNumber(body.mid(space + 1), max);
        if (!number || (w.kind == RemoteRequest::Kind::CopyRow && *number < 1))
            return std::nullopt;
        return RemoteRequest{w.kind, *number};
    }
    return std::nullopt;
}

QByteArray RemoteReplyOk()
{
    return QByteArrayLiteral("ok\n");
}

QByteArray RemoteReplyError(const QString &reason)
{
    // One line, however the reason reads.
    QString line = reason;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The reason is cut to its first 200 UTF-8 bytes, so the reply stays one short line.
    return "error " + line.toUtf8().left(200) + '\n';
}
