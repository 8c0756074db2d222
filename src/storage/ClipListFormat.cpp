#include "storage/ClipListFormat.h"

#include "core/i18n/Localizer.h"
#include "core/shell/Error.h"
#include "core/shell/GridText.h"
#include "core/shell/TextUtils.h"

#include <QFileDevice>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>
#include <deque>

namespace {

constexpr QChar metaMark(0x01);
constexpr QChar formFeed(0x0C);
constexpr QChar endOfFile(0x1A);

// A title holding a double quote is written in quotes, each of its quotes
// doubled, so that reading gives it back unchanged; any other title is
// written as it is.
void appendTitle(QString &meta, const QString &title)
{
    const QChar quote(u'"');
    if (!title.contains(quote)) {
        meta.append(title);
        return;
    }
    meta.append(quote);
    for (QChar c : title) {
        if (c == quote)
            meta.append(quote);
        meta.append(c);
    }
    meta.append(quote);
}

// The title in the quoted form appendTitle writes: up to the quote that is
// not doubled, which must end the field. Nothing when the field has another
// form; it is then read by the general field rules.
std::optional<QString> quotedTitle(QStringView fields)
{
    const QChar quote(u'"');
    if (!fields.startsWith(quote))
        return std::nullopt;
    QString title;
    for (qsizetype i = 1; i < fields.size(); ++i) {
        if (fields[i] != quote) {
            title.append(fields[i]);
        } else if (i + 1 < fields.size() && fields[i + 1] == quote) {
            title.append(quote);
            ++i;
        } else if (i + 1 == fields.size() || fields[i + 1] == QLatin1Char('\t')) {
            return title;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

ClipRecord parseMetadata(QStringView line)
{
    const QString rest = line.mid(1).toString();
    ClipRecord meta;
    const std::optional<QString> quoted = quotedTitle(rest);
    meta.title = quoted ? *quoted : GetDelimitedField(rest, QLatin1Char('\t'), 0);
    QString type = GetDelimitedField(rest, QLatin1Char('\t'), 1);
    if (!IsAllDigits(type))
        type = QStringLiteral("0");
    bool ok = false;
    const int typeValue = type.toInt(&ok);
    if (!ok)
        throw SnapholdError(LocalizeText(QStringLiteral("'%1' is not a valid clip type")).arg(type));
    meta.type = quint16(typeValue);
    const QString color = GetDelimitedField(rest, QLatin1Char('\t'), 2);
    meta.color = IsCanonicalInteger(color) ? qint32(ExtractFirstInteger(color)) : clWindow;
    return meta;
}

} // namespace

QStringConverter::Encoding ListFileEncoding()
{
    // The locale's 8-bit encoding, which Qt takes to be UTF-8 on Linux; its
    // UTF-8 codec is much faster than the general locale path.
    return QStringConverter::Utf8;
}

bool IsBlankText(const QString &text)
{
    return TrimControls(text).isEmpty();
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
            collected.clear();  // a minus sign apart from its number does not count
        } else {
            break;
        }
    }
    if (collected.isEmpty() || collected == QLatin1String("-"))
        return 0;
    bool ok = false;
    const int value = collected.toInt(&ok);
    if (!ok)
        throw SnapholdError(LocalizeText(QStringLiteral("'%1' is not a valid integer value")).arg(collected));
    return value;
}

bool IsCanonicalInteger(const QString &text)
{
    return TrimControls(text) == QString::number(ExtractFirstInteger(text));
}

QString GetDelimitedField(const QString &text, QChar delimiter, int index)
{
    const QChar quote(u'"');
    qsizetype i = 0;
    bool quoted = false;
    int count = 0;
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
    if (field.size() >= 2 && field.startsWith(quote) && field.endsWith(quote))
        field = field.mid(1, field.size() - 2);
    return TrimControls(field).toString();
}

namespace {

// The list file's bytes for `count` rows; rowAt(i) gives a row's text and
// its record (or none).
template <typename RowAt>
QByteArray encodeRows(int count, RowAt rowAt)
{
    // Every clip row is written, also rows added by inserting clips beyond
    // the configured row count, so that saving never drops a clip. Text is
    // encoded straight into one buffer sized for the worst case; only the
    // part written is ever touched.
    QStringEncoder encoder(ListFileEncoding(), QStringConverter::Flag::Stateless);
    const QStringView lineEnd(u"\r\n");
    const QStringView separator(u"\x0c\r\n");
    qsizetype worst = 0;
    for (int i = 0; i < count; ++i) {
        const auto [text, record] = rowAt(i);
        worst += encoder.requiredSpace(text.size() + (record ? 2 * record->title.size() + 42 : 0) + 5);
    }
    QByteArray out;
    out.resize(worst);
    char *end = out.data();
    QString meta;
    for (int i = 0; i < count; ++i) {
        const auto [text, record] = rowAt(i);
        if (IsBlankText(text))
            continue;
        if (record) {
            meta.clear();
            meta.append(metaMark);
            appendTitle(meta, record->title);
            meta.append(QLatin1Char('\t'));
            meta.append(QString::number(record->type)).append(QLatin1Char('\t'));
            meta.append(QString::number(record->color)).append(QLatin1String("\t\r\n"));
            end = encoder.appendToBuffer(end, meta);
        }
        end = encoder.appendToBuffer(end, text);
        end = encoder.appendToBuffer(end, lineEnd);
        end = encoder.appendToBuffer(end, separator);
    }
    out.truncate(end - out.data());
    return out;
}

} // namespace

QByteArray EncodeClipRows(int count, const std::function<ClipRowView(int)> &rowAt)
{
    return encodeRows(count, rowAt);
}

QByteArray EncodeClipList(const std::vector<ClipRowCopy> &rows)
{
    return encodeRows(int(rows.size()), [&rows](int i) {
        const ClipRowCopy &row = rows[size_t(i)];
        return std::pair<const QString &, const ClipRecord *>(row.text, row.meta ? &*row.meta : nullptr);
    });
}

namespace {

// The lines of one clip, as spans of the file's bytes, decoded once the clip
// is complete. Lines are joined by the line end each had in the file (CR LF
// or a lone LF). Lines that follow each other in the file are decoded as one
// piece. A clip whose lines began in an earlier piece of the file keeps
// those lines in its own memory.
class text
{
public:
    void addLine(QByteArrayView line, bool endsWithCr)
    {
        // A line break is added only once the clip holds text, so leading
        // empty lines are not kept.
        if (m_lines.empty() && m_kept.isNull() && line.isEmpty())
            return;
        m_lines.push_back({line, endsWithCr});
    }
    // The spans' bytes are about to go: keep the lines in own memory.
    void detach()
    {
        for (const Line &line : m_lines) {
            if (!m_kept.isNull())
                m_kept += m_keptEnd;
            m_kept += line.bytes;
            m_keptEnd = line.endsWithCr ? "\r\n" : "\n";
        }
        m_lines.clear();
    }
    QString take(QStringDecoder &decoder)
    {
        QString text;
        if (m_kept.isNull() && contiguous()) {
            if (!m_lines.empty()) {
                const char *begin = m_lines.front().bytes.data();
                const QByteArrayView &last = m_lines.back().bytes;
                text = decoder.decode(QByteArrayView(begin, last.data() + last.size() - begin));
            }
        } else {
            detach();
            text = decoder.decode(m_kept);
        }
        m_lines.clear();
        m_kept = QByteArray();
        return text;
    }

private:
    struct Line {
        QByteArrayView bytes;
        bool endsWithCr;  // its line end in the file was CR LF, not LF alone
    };

    bool contiguous() const
    {
        for (size_t i = 1; i < m_lines.size(); ++i) {
            const Line &prev = m_lines[i - 1];
            const char *after = prev.bytes.data() + prev.bytes.size();
            const QByteArrayView end = prev.endsWithCr ? QByteArrayView("\r\n") : QByteArrayView("\n");
            if (m_lines[i].bytes.data() != after + end.size() || QByteArrayView(after, end.size()) != end)
                return false;
        }
        return true;
    }

    std::vector<Line> m_lines;
    QByteArray m_kept;
    const char *m_keptEnd = "\r\n";  // the line end of the last line kept
};

// Reads the clips from the file's bytes, given in pieces that each end at a
// line end. Each line is processed once the next one has been found: the
// last line of the file (or the line before an end-of-file byte at a line
// start) is never processed, as reading stops as soon as it has been read.
// In a saved list that line is the final separator.
class ClipListParser
{
public:
    ClipListParser(QStringConverter::Encoding encoding, int maxClips)
        : m_decoder(encoding, QStringConverter::Flag::Stateless), m_maxClips(maxClips)
    {
        m_clips.emplace_back();
    }

    // False once reading is over: every free row is filled, or an
    // end-of-file byte began a line.
    bool feed(QByteArrayView data)
    {
        for (qsizetype pos = 0; pos < data.size() && !m_over;) {
            qsizetype end = data.indexOf('\n', pos);
            if (end < 0)
                end = data.size();
            const QByteArrayView line = data.sliced(pos, end - pos);
            pos = end + 1;
            if (line.startsWith('\x1a')) {
                m_over = true;
                break;
            }
            if (m_pending && !process(*m_pending))
                m_over = m_full = true;  // every free row is filled
            m_pending = line;
        }
        return !m_over;
    }

    // The bytes given to feed are about to go.
    void detach()
    {
        if (m_pending) {
            m_pendingCopy = m_pending->toByteArray();
            m_pending = m_pendingCopy;
        }
        m_current.detach();
        m_mended.clear();
    }

    std::vector<ParsedClip> finish()
    {
        if (!m_full)
            m_clips.back().text = m_current.take(m_decoder);  // a last clip without its separator
        return std::move(m_clips);
    }

private:
    bool process(QByteArrayView line)
    {
        // A line ends with LF, or CR LF; a lone CR is dropped. Each line
        // end of a clip's text is read as it was written. The end-of-file
        // byte inside a line ends that line.
        const bool endsWithCr = line.endsWith('\r');
        if (endsWithCr)
            line.chop(1);
        if (const qsizetype eof = line.indexOf('\x1a'); eof >= 0)
            line = line.first(eof);
        if (line.contains('\r')) {
            m_mended.push_back(line.toByteArray().replace('\r', QByteArrayView()));
            line = m_mended.back();
        }
        if (line.size() == 1 && line[0] == '\x0c') {
            m_clips.back().text = m_current.take(m_decoder);
            if (int(m_clips.size()) >= m_maxClips)
                return false;
            m_clips.emplace_back();
            return true;
        }
        ParsedClip &clip = m_clips.back();
        clip.touched = true;
        if (!line.isEmpty() && line[0] == '\x01')
            clip.meta = parseMetadata(QString(m_decoder.decode(line)));
        else
            m_current.addLine(line, endsWithCr);
        return true;
    }

    QStringDecoder m_decoder;
    const int m_maxClips;
    std::vector<ParsedClip> m_clips;
    text m_current;
    std::optional<QByteArrayView> m_pending;
    QByteArray m_pendingCopy;
    std::deque<QByteArray> m_mended;  // lines that had to be changed; spans point here
    bool m_over = false;
    bool m_full = false;
};

// The file's bytes in an encoding in which the line structure (CR, LF, the
// form feed, byte 1 and byte 26) is plain ASCII; a file marked as UTF-16 or
// UTF-32 by an editor is converted to UTF-8 first.
QByteArrayView asciiCompatible(const QByteArray &bytes, QByteArray *converted, QStringConverter::Encoding *encoding)
{
    const auto marked = QStringConverter::encodingForData(bytes);
    *encoding = ListFileEncoding();
    if (!marked)
        return bytes;
    *encoding = QStringConverter::Utf8;
    if (*marked == QStringConverter::Utf8)
        return QByteArrayView(bytes).sliced(3);
    *converted = DecodeMarkedText(bytes).toUtf8();
    return *converted;
}

} // namespace

bool HoldsBinaryData(const QByteArray &head)
{
    const auto marked = QStringConverter::encodingForData(head);
    const QString text = QStringDecoder(marked.value_or(ListFileEncoding())).decode(head);
    qsizetype odd = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0)
            return true;
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != 0x0C && u != 0x01 && u != 0x1A && u != 0x08
            && u != 0x0B && u != 0x1B)
            ++odd;
    }
    return odd * 32 > text.size();
}

std::vector<ParsedClip> DecodeClipList(const QByteArray &bytes, int maxClips)
{
    if (maxClips <= 0)
        return {};
    QByteArray converted;
    QStringConverter::Encoding encoding;
    const QByteArrayView data = asciiCompatible(bytes, &converted, &encoding);
    ClipListParser parser(encoding, maxClips);
    parser.feed(data);
    return parser.finish();
}

std::vector<ParsedClip> DecodeClipList(QIODevice &in, int maxClips)
{
    if (maxClips <= 0)
        return {};
    const auto readError = [&in] {
        const auto *file = qobject_cast<QFileDevice *>(&in);
        return SnapholdError(LocalizeText(QStringLiteral("Cannot read file \"%1\". %2"))
                                 .arg(file ? file->fileName() : QString(), in.errorString()));
    };
    // A file marked as UTF-16 or UTF-32 is rare and converted whole.
    const auto marked = QStringConverter::encodingForData(in.peek(4));
    if (marked && *marked != QStringConverter::Utf8) {
        const QByteArray bytes = in.readAll();
        if (const auto *file = qobject_cast<QFileDevice *>(&in); file && file->error() != QFileDevice::NoError)
            throw readError();
        return DecodeClipList(bytes, maxClips);
    }
    if (marked)
        in.skip(3);
    // The file is read in pieces cut at line ends, so that only the clips
    // and one piece of the file are in memory at a time.
    constexpr qsizetype pieceSize = 1 << 20;
    ClipListParser parser(marked ? QStringConverter::Utf8 : ListFileEncoding(), maxClips);
    QByteArray piece;
    qsizetype carried = 0;  // the start of a line that the last piece cut
    while (true) {
        piece.resize(carried + pieceSize);
        const qint64 got = in.read(piece.data() + carried, pieceSize);
        if (got < 0)
            throw readError();
        piece.truncate(carried + got);
        const bool atEnd = got == 0;
        const qsizetype cut = atEnd ? piece.size() : piece.lastIndexOf('\n') + 1;
        if (!parser.feed(QByteArrayView(piece).first(cut)) || atEnd)
            break;
        parser.detach();
        carried = piece.size() - cut;
        if (carried > 0 && cut > 0)
            std::memmove(piece.data(), piece.data() + cut, size_t(carried));
    }
    return parser.finish();
}
