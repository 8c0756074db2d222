/*
 * Reads and writes clip lists as text in the system encoding. Each clip is an optional metadata
 * line, then its text lines, then a line holding only a form feed, all ended by CRLF. The metadata
 * line is a 0x01 mark followed by name, type and color, separated by tabs. EncodeClipList writes
 * the grid's non-blank clip rows that way, and DecodeClipList splits a file back into ParsedClip
 * entries. ApplyParsedClips then puts those into grid rows from a start row, such as the one
 * AppendStartRow gives. The field helpers read tab-separated metadata with quote rules and
 * integers from loose text.
 */
#include "files/ClipListFormat.h"

#include "cliplist/ClipList.h"
#include "cliplist/PZGridModel.h"
#include "shell/Error.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr QChar metaMark(0x01);
constexpr QChar formFeed(0x0C);
constexpr QChar endOfFile(0x1A);

QStringView trimControls(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    // Every character up to U+0020 counts as blank, so tabs, CR, LF and other controls are trimmed
    // as well as spaces.
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString decodeFile(const QByteArray &bytes)
{
    // Lists are written without a byte-order mark; a file that has one (saved
    // by an editor) is read in the encoding the mark names.
    const auto marked = QStringConverter::encodingForData(bytes);
    // Without a mark the system encoding is used, the same one EncodeClipList writes in.
    QStringDecoder decoder(marked.value_or(QStringConverter::System));
    QString text = decoder.decode(bytes);
    // A U+FEFF that decoding leaves at the start is dropped, so the first line begins with the
    // clip itself.
    if (marked && text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

TClipRecord parseMetadata(QStringView line)
{
    const QString rest = line.mid(1).toString();
    TClipRecord meta;
    meta.ClipName = GetDelimitedField(rest, QLatin1Char('\t'), 0);
    QString type = GetDelimitedField(rest, QLatin1Char('\t'), 1);
    // A type that is not all digits counts as 0. isNumber also accepts non-ASCII digits, which
    // toInt rejects, so those throw below.
    if (!IsAllDigits(type))
        type = QStringLiteral("0");
    bool ok = false;
    const int typeValue = type.toInt(&ok);
    if (!ok)
        throw SnapholdError(QStringLiteral("'%1' is not a valid clip type").arg(type));
    meta.ClipType = quint16(typeValue);
    const QString color = GetDelimitedField(rest, QLatin1Char('\t'), 2);
    // A color that is not exactly one plain integer falls back to clWindow. Example: "255" keeps
    // 255, while "255x" trims to a text unequal to "255" and gives clWindow.
    meta.ClipColor = IsCanonicalInteger(color) ? qint32(ExtractFirstInteger(color)) : clWindow;
    return meta;
}

} // namespace

bool IsBlankText(const QString &text)
{
    return trimControls(text).isEmpty();
}

bool IsAllDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!c.isNumber())
            return false;
    }
    return true;
}

qint64 ExtractFirstInteger(const QString &text)
{
    qsizetype i = 0;
    // Scanning starts at the first digit or minus sign; collecting stops at the first character
    // that cannot continue the number.
    while (i < text.size() && !(text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) && text[i] != QLatin1Char('-'))
        ++i;
    QString collected;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            collected += c;
        } else if (c == QLatin1Char('-') && collected.isEmpty()) {
            collected += c;
        } else if (c == QLatin1Char(' ') && collected == QLatin1String("-")) {
            // Example: "x - 12" skips to the minus, the space clears it, and "12" then gives 12.
            collected.clear();  // a minus sign apart from its number does not count
        } else {
            break;
        }
    }
    // No digits, or a minus alone, give 0; a digit run too large for int throws.
    if (collected.isEmpty() || collected == QLatin1String("-"))
        return 0;
    bool ok = false;
    const int value = collected.toInt(&ok);
    if (!ok)
        throw SnapholdError(QStringLiteral("'%1' is not a valid integer value").arg(collected));
    return value;
}

bool IsCanonicalInteger(const QString &text)
{
    // Example: " -7 " trims to "-7", which equals the number read, so it is canonical; "007" reads
    // 7 and is not.
    return trimControls(text) == QString::number(ExtractFirstInteger(text));
}

QString GetDelimitedField(const QString &text, QChar delimiter, int index)
{
    const QChar quote(u'"');
    qsizetype i = 0;
    bool quoted = false;
    int count = 0;
    // First skips index delimiters that lie outside quotes. A doubled quote is an escaped quote
    // and never toggles the quoted state.
    while (count < index && i < text.size()) {
        const QChar c = text[i];
        if (c == quote && i + 1 < text.size() && text[i + 1] == quote) {
            i += 2;
            continue;
        }
        if (c == quote)
            quoted = !quoted;
        else if (c == delimiter && !quoted)
            ++count;
        ++i;
    }
    // A text with fewer fields than index gives an empty string.
    if (count < index)
        return {};
    quoted = false;
    QString field;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == quote && i + 1 < text.size() && text[i + 1] == quote) {
            field += quote;
            i += 2;
            continue;
        }
        if (c == delimiter && !quoted)
            break;
        if (c == quote)
            quoted = !quoted;
        field += c;
        ++i;
    }
    // Quotes around the whole field are stripped before controls are trimmed. Example: with a tab
    // delimiter, a, tab, "b""c" at index 1 collects "b"c" and returns b"c.
    if (field.size() >= 2 && field.startsWith(quote) && field.endsWith(quote))
        field = field.mid(1, field.size() - 2);
    return trimControls(field).toString();
}

QByteArray EncodeClipList(const PZGridModel &grid)
{
    // Every clip row is written, also rows added by inserting clips beyond
    // the configured row count, so that saving never drops a clip.
    QString out;
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
        // Column 1 holds the clip's text and column 0 its name. A row whose text is blank is
        // skipped together with its metadata.
        const QString &text = grid.Cell(1, row);
        if (IsBlankText(text))
            continue;
        // A row without a record gets no metadata line.
        if (const TClipRecord *record = grid.Record(row)) {
            out += metaMark + record->ClipName + QLatin1Char('\t') + QString::number(record->ClipType)
                 + QLatin1Char('\t') + QString::number(record->ClipColor) + QLatin1String("\t\r\n");
        }
        out += text + QLatin1String("\r\n");
        out += formFeed + QLatin1String("\r\n");
    }
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(out);
}

std::vector<ParsedClip> DecodeClipList(const QByteArray &bytes, int maxClips)
{
    std::vector<ParsedClip> clips;
    // A limit of zero or less reads nothing.
    if (maxClips <= 0)
        return clips;
    const QString all = decodeFile(bytes);
    const QStringView text(all);

    // The lines up to the end of the file or a line that starts with the
    // end-of-file byte. The last of them is never processed: reading stops as
    // soon as it has been read (in a saved list it is the final separator).
    std::vector<QStringView> lines;
    for (qsizetype pos = 0; pos < text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0)
            end = text.size();
        QStringView line = text.mid(pos, end - pos);
        pos = end + 1;
        if (line.startsWith(endOfFile))
            break;
        lines.push_back(line);
    }
    if (lines.empty())
        return clips;
    lines.pop_back();

    // The first clip starts before any line, and each form-feed line starts the next one.
    clips.emplace_back();
    for (QStringView raw : lines) {
        // A CR ends a line only before LF; a lone CR is dropped. The
        // end-of-file byte inside a line ends that line.
        if (const qsizetype eof = raw.indexOf(endOfFile); eof >= 0)
            raw = raw.left(eof);
        QString line = raw.toString();
        line.remove(QLatin1Char('\r'));

        if (line.size() == 1 && line[0] == formFeed) {
            // Reaching the limit at a separator stops reading. Example: maxClips 2 with lines A,
            // FF, B, FF, C gives clips A and B.
            if (int(clips.size()) >= maxClips)
                break;
            clips.emplace_back();
            continue;
        }
        ParsedClip &clip = clips.back();
        // touched marks a clip that had any line, even an empty one. The clip between two
        // separators in a row stays untouched, and ApplyParsedClips skips it.
        clip.touched = true;
        if (!line.isEmpty() && line[0] == metaMark) {
            clip.meta = parseMetadata(line);
            continue;
        }
        if (clip.text.isEmpty())
            clip.text = line;
        else
            clip.text += QLatin1String("\r\n") + line;
    }
    if (int(clips.size()) > maxClips)
        clips.resize(size_t(maxClips));
    return clips;
}

void ApplyParsedClips(PZGridModel &grid, int firstRow, const std::vector<ParsedClip> &clips)
{
    grid.beginBulkUpdate();
    for (size_t k = 0; k < clips.size(); ++k) {
        const int row = firstRow + int(k);
        // Clips beyond the grid's last row are dropped.
        if (row >= grid.RowCount())
            break;
        const ParsedClip &clip = clips[k];
        if (!clip.touched)
            continue;
        // Metadata replaces type, color and name. Text is appended to any text already in the row,
        // with CRLF between.
        TClipRecord &record = EnsureClipRecord(grid, row);
        if (clip.meta) {
            record.ClipType = clip.meta->ClipType;
            record.ClipColor = clip.meta->ClipColor;
            grid.SetCell(0, row, clip.meta->ClipName);
        }
        if (!clip.text.isEmpty()) {
            const QString &old = grid.Cell(1, row);
            grid.SetCell(1, row, old.isEmpty() ? clip.text : old + QLatin1String("\r\n") + clip.text);
        }
    }
    grid.endBulkUpdate();
}

int AppendStartRow(const PZGridModel &grid)
{
    // Searches up from the last row for the last non-empty text cell. The row after it is where
    // appended clips go, or the first clip row when all are empty. Example: with 1 fixed row and
    // text in rows 1 and 3 of 10, the result is 4.
    for (int row = grid.RowCount() - 1; row >= grid.FixedRows(); --row) {
        if (!grid.Cell(1, row).isEmpty())
            return row + 1;
    }
    return grid.FixedRows();
}
