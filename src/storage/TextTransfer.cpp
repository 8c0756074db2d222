/*
 * Converts between clip text and text files. Import splits decoded bytes into a capped list of
 * lines. Reading a file as one clip, or exporting a clip, rewrites every line end as CR LF.
 * DialogFilter rewrites filter pairs into the file dialogs' form.
 */
#include "storage/TextTransfer.h"

#include "core/shell/TextUtils.h"

#include <QtEndian>

namespace {

// Lines ended by CR LF, LF or a lone CR; a last line without its end counts,
// an empty text has none.
QStringList splitLines(const QString &text)
{
    // For example, "a\r\nb\rc" gives a, b and c, and "a\n\n" gives a and one empty line; a CR
    // directly followed by LF counts as a single end.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

QString joinLines(const QStringList &lines)
{
    // Every line, the last too, gets CR LF, so "a" becomes "a\r\n" and an empty list gives empty
    // text.
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    return text;
}

} // namespace

QStringList ImportTextLines(const QByteArray &bytes, int maxLines, bool cut, bool *more)
{
    const QString text = DecodeMarkedText(bytes);
    QStringList lines;
    *more = false;
    qsizetype pos = 0;
    // Lines split at LF only and their CRs are stripped afterwards; a text ending in LF adds no
    // empty last line.
    while (pos < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0 && cut)
            break;  // the rest of this line lies beyond the bytes read
        if (end < 0)
            end = text.size();
        QString line = text.mid(pos, end - pos);
        pos = end + 1;
        if (line.startsWith(QChar(0x1A)))
            return lines;
        // Checked after the end-of-file mark but before the line is taken: with maxLines 2,
        // "a\nb\nc" returns a and b with *more true.
        if (lines.size() >= maxLines) {
            *more = true;
            return lines;
        }
        if (const qsizetype eof = line.indexOf(QChar(0x1A)); eof >= 0)
            line.truncate(eof);
        line.remove(QLatin1Char('\r'));
        lines << line;
    }
    *more = cut;
    return lines;
}

QString ClipTextFromFile(const QByteArray &bytes)
{
    return joinLines(splitLines(DecodeMarkedText(bytes)));
}

QByteArray ExportedClipBytes(const QString &text)
{
    const QString joined = joinLines(splitLines(text));
    QByteArray bytes("\xFF\xFE");
    // Two bytes of mark, then two bytes per UTF-16 unit, written little-endian whatever the
    // machine's byte order.
    bytes.resize(2 + joined.size() * 2);
    qToLittleEndian<char16_t>(joined.utf16(), joined.size(), bytes.data() + 2);
    return bytes;
}

QString DialogFilter(const QString &pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in pairs; an odd last part without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // The description may already name its patterns: "Text files (*.txt)".
        QString description = parts[i];
        // A "(" at the very start does not count, so such a description is kept whole.
        if (const qsizetype open = description.lastIndexOf(QLatin1Char('(')); open > 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'));
        // The desktop's file systems tell case apart; "*.TXT" also means "*.txt".
        for (const QString &p : QStringList(patterns)) {
            if (!patterns.contains(p.toLower()))
                patterns << p.toLower();
        }
        filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}
