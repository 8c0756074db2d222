/*
 * Holds an INI file as a list of lines, each with its decoded text, its original bytes for 8-bit
 * encodings, and a dirty flag. loadFromBytes finds the encoding from a leading byte-order mark and
 * splits the lines. toBytes writes unchanged lines back from their bytes and re-encodes changed
 * ones, joined by one line ending chosen at load. Look-ups go through index(), which maps folded
 * section and key names to their first line and is rebuilt lazily after a line is inserted or
 * erased. Writes edit a line in place, or insert one at the end of its section.
 */
#include "core/settings/IniFile.h"

#include "core/shell/Error.h"
#include "core/shell/FileUtils.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Compared with the start of the data on load and written again by bomFor; every QByteArray built
// from these gives an explicit length, so the literal's terminating zero is never included.
constexpr char bomUtf8[] = "\xEF\xBB\xBF";
constexpr char bomUtf16LE[] = "\xFF\xFE";
constexpr char bomUtf16BE[] = "\xFE\xFF";

// Decoding and encoding both go through this, so text is written back in the encoding it was read
// in.
QStringConverter::Encoding converterFor(IniFile::Encoding e)
{
    switch (e) {
    case IniFile::Encoding::Utf8Bom: return QStringConverter::Utf8;
    case IniFile::Encoding::Utf16LE: return QStringConverter::Utf16LE;
    case IniFile::Encoding::Utf16BE: return QStringConverter::Utf16BE;
    case IniFile::Encoding::System: break;
    }
    return QStringConverter::System;
}

// A System file gets no mark on writing, just as it had none on reading.
QByteArray bomFor(IniFile::Encoding e)
{
    switch (e) {
    case IniFile::Encoding::Utf8Bom: return QByteArray(bomUtf8, 3);
    case IniFile::Encoding::Utf16LE: return QByteArray(bomUtf16LE, 2);
    case IniFile::Encoding::Utf16BE: return QByteArray(bomUtf16BE, 2);
    case IniFile::Encoding::System: break;
    }
    return {};
}

// Only in these encodings is each line break a single '\n' byte, so the raw bytes can be split
// into lines before decoding.
bool isEightBit(IniFile::Encoding e)
{
    return e == IniFile::Encoding::System || e == IniFile::Encoding::Utf8Bom;
}

bool isBlankOrComment(const QString &line)
{
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

// A missing file loads as empty data: no lines, System encoding, "\n" line endings.
void IniFile::load()
{
    if (!QFile::exists(m_path)) {
        loadFromBytes({});
        return;
    }
    // A FIFO, a device or a huge file is refused before it is read.
    loadFromBytes(ReadWholeFile(m_path, MaxSettingsFileBytes));
}

void IniFile::loadFromBytes(const QByteArray &bytes)
{
    m_lines.clear();
    m_indexed = false;
    m_eol = "\n";
    m_finalEol = true;

    QByteArray body = bytes;
    if (bytes.startsWith(QByteArray(bomUtf8, 3))) {
        m_encoding = Encoding::Utf8Bom;
        body = bytes.mid(3);
    } else if (bytes.startsWith(QByteArray(bomUtf16LE, 2))) {
        m_encoding = Encoding::Utf16LE;
        body = bytes.mid(2);
    } else if (bytes.startsWith(QByteArray(bomUtf16BE, 2))) {
        m_encoding = Encoding::Utf16BE;
        body = bytes.mid(2);
    } else {
        m_encoding = Encoding::System;
    }
    // A file holding only a mark keeps the detected encoding, so saving it writes the mark back.
    if (body.isEmpty())
        return;

    QStringDecoder decoder(converterFor(m_encoding));
    if (isEightBit(m_encoding)) {
        // Kept as bytes too, so that lines we do not change go back unchanged
        // even where they are not valid in the encoding.
        const QList<QByteArray> pieces = body.split('\n');
        // "a=1\r\nb=2\r\n" splits into "a=1\r", "b=2\r" and "". The empty last piece only marks
        // the final line ending and is dropped, and each '\r' is chopped, so text and raw hold the
        // line without its ending.
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            QByteArray raw = pieces[i];
            const bool last = i == pieces.size() - 1;
            if (last && raw.isEmpty())
                break;
            if (raw.endsWith('\r'))
                raw.chop(1);
            // Stays true when the loop breaks on an empty last piece; "a=1\nb=2" ends on a
            // non-empty piece and sets it false, so toBytes writes no ending after "b=2".
            m_finalEol = !last;
            m_lines.push_back({raw, decoder.decode(raw), false});
        }
        // One ending serves the whole file: a single "\r\n" anywhere makes every line be written
        // with "\r\n".
        m_eol = body.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    } else {
        // Decoded whole because a UTF-16 line break spans two bytes; raw stays empty, so toBytes
        // encodes each of these lines afresh.
        const QString text = decoder.decode(body);
        const QStringList pieces = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            QString line = pieces[i];
            const bool last = i == pieces.size() - 1;
            if (last && line.isEmpty())
                break;
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            m_finalEol = !last;
            m_lines.push_back({{}, line, false});
        }
        m_eol = text.contains(QLatin1String("\r\n")) ? QByteArray("\r\n") : QByteArray("\n");
    }
}

QByteArray IniFile::encode(const QString &text) const
{
    QStringEncoder encoder(converterFor(m_encoding));
    return encoder.encode(text);
}

QByteArray IniFile::toBytes() const
{
    QByteArray out = bomFor(m_encoding);
    // Encoded like the text, so in UTF-16 the ending takes two bytes per character.
    const QByteArray eol = encode(QString::fromLatin1(m_eol));
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        // An unchanged line in an 8-bit encoding goes out as its raw bytes, even where decoding
        // them lost something.
        out += (line.dirty || !isEightBit(m_encoding)) ? encode(line.text) : line.raw;
        if (i + 1 < m_lines.size() || m_finalEol)
            out += eol;
    }
    return out;
}

bool IniFile::save(QString *error) const
{
    return WriteFileAtomically(m_path, toBytes(), error);
}

// "  [Main] ; note" gives "Main". A line not starting with '[', one without ']', and "[]" all give
// an empty name, which callers treat as no header.
QString IniFile::sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return {};
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return {};
    return t.mid(1, close - 1).trimmed();
}

// "=x" and "  = x" give no entry, since the '=' is at position 0 or the trimmed key is blank. Only
// the first '=' splits, so "a=b=c" has key "a" and value "b=c".
bool IniFile::splitEntry(const QString &line, QString *key, QString *value)
{
    if (isBlankOrComment(line))
        return false;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    *key = line.left(eq).trimmed();
    *value = line.mid(eq + 1).trimmed();
    return !key->isEmpty();
}

// Duplicates keep their first line: a second "[A]" header is not recorded, but keys beneath it are
// still indexed under "a" unless an earlier block had them.
void IniFile::index() const
{
    if (m_indexed)
        return;
    m_sectionLines.clear();
    m_keyLines.clear();
    // Keys before the first section header belong to no section.
    std::optional<QString> section;
    QString k, v;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const QString &text = m_lines[i].text;
        if (const QString name = sectionName(text); !name.isEmpty()) {
            section = name.toCaseFolded();
            if (!m_sectionLines.contains(*section))
                m_sectionLines.insert(*section, qsizetype(i));
            continue;
        }
        // Lines before the first header have no section and are never indexed, so no look-up
        // reaches them.
        if (section && splitEntry(text, &k, &v)) {
            const std::pair<QString, QString> name(*section, k.toCaseFolded());
            if (!m_keyLines.contains(name))
                m_keyLines.insert(name, qsizetype(i));
        }
    }
    m_indexed = true;
}

qsizetype IniFile::findSection(const QString &section) const
{
    index();
    return m_sectionLines.value(section.toCaseFolded(), -1);
}

qsizetype IniFile::findKey(const QString &section, const QString &key) const
{
    index();
    return m_keyLines.value(std::pair(section.toCaseFolded(), key.toCaseFolded()), -1);
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const qsizetype i = findKey(section, key);
    if (i < 0)
        return std::nullopt;
    QString k, v;
    splitEntry(m_lines[size_t(i)].text, &k, &v);
    return v;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    return value(section, key).value_or(def);
}

qint32 IniFile::readInteger(const QString &section, const QString &key, qint32 def) const
{
    const std::optional<QString> v = value(section, key);
    if (!v)
        return def;
    return parseInteger(*v).value_or(def);
}

// Any nonzero number reads as true; text that does not parse, such as "yes", falls back to def.
bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const qsizetype found = findKey(section, key);
    if (found >= 0) {
        Line &line = m_lines[size_t(found)];
        QString k, v;
        splitEntry(line.text, &k, &v);
        if (v != value) {
            // Keeps the key as spelt in the file, but not the spaces around '='. The number of
            // lines is unchanged, so the index stays valid.
            line.text = k + QLatin1Char('=') + value;
            line.dirty = true;
        }
        return;
    }

    const Line entry{{}, key + QLatin1Char('=') + value, true};
    // Looked up before the index is marked stale, while its line numbers still match m_lines.
    qsizetype header = findSection(section);
    m_indexed = false;  // a line comes
    if (header < 0) {
        // A blank line separates the new section from the old last line, which is no longer last
        // and so gets its ending written.
        if (!m_lines.empty()) {
            m_finalEol = true;
            m_lines.push_back({{}, QString(), true});
        }
        m_lines.push_back({{}, QLatin1Char('[') + section + QLatin1Char(']'), true});
        m_lines.push_back(entry);
        m_finalEol = true;
        return;
    }
    // After the section's last non-blank line, before the blank line that
    // separates it from the next section.
    qsizetype insertAt = header + 1;
    // For "[A]", "x=1", "", "[B]" the entry goes in at position 2, after "x=1" and before the
    // blank line. Comments count as non-blank, so the entry follows a section's trailing comments.
    for (size_t i = size_t(header) + 1; i < m_lines.size(); ++i) {
        if (!sectionName(m_lines[i].text).isEmpty())
            break;
        if (!m_lines[i].text.trimmed().isEmpty())
            insertAt = qsizetype(i) + 1;
    }
    if (insertAt == qsizetype(m_lines.size()))
        m_finalEol = true;
    m_lines.insert(m_lines.begin() + insertAt, entry);
}

void IniFile::removeKey(const QString &section, const QString &key)
{
    // Erases only the key's first line; a duplicate further down becomes the key's line once the
    // index is rebuilt.
    const qsizetype found = findKey(section, key);
    if (found >= 0) {
        m_lines.erase(m_lines.begin() + found);
        m_indexed = false;
    }
}

void IniFile::writeInteger(const QString &section, const QString &key, qint32 number)
{
    // "$20" and "32" are the same number: a hand-written form is kept.
    if (const auto current = value(section, key); current && parseInteger(*current) == number)
        return;
    writeString(section, key, QString::number(number));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    // writeString leaves a line that already reads "1" or "0"; any other spelling, such as "true",
    // is replaced.
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<qint32> IniFile::parseInteger(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    int base = 10;
    if (text.startsWith(QLatin1Char('$'))) {
        base = 16;
        text = text.mid(1);
    } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        text = text.mid(2);
    }
    // "-", "$" or "0x" alone leave nothing to read and fail.
    if (text.isEmpty())
        return std::nullopt;
    quint64 magnitude = 0;
    for (QChar c : text) {
        // Only ASCII digits count; hexadecimal letters a to f are taken in either case.
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                        : base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')
                            ? c.toLower().unicode() - 'a' + 10
                            : -1;
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * quint64(base) + quint64(digit);
        // Checked after every digit, so magnitude stays far inside 64 bits; "$100000000" fails.
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (base == 16) {
        // Hexadecimal texts name the 32 bits themselves: "$FFFFFFFF" is -1.
        const auto bits = qint32(quint32(magnitude));
        // A sign on hexadecimal negates in 32-bit arithmetic: "-$10" gives -16, and "-$FFFFFFFF"
        // gives 1.
        return negative ? qint32(0u - quint32(bits)) : bits;
    }
    const qint64 signedValue = negative ? -qint64(magnitude) : qint64(magnitude);
    // "2147483648" fails, while "-2147483648" gives INT32_MIN.
    if (signedValue < INT32_MIN || signedValue > INT32_MAX)
        return std::nullopt;
    return qint32(signedValue);
}
