/*
 * Text helpers for grid cells: trimming, comparing, reading fields from delimited and
 * tab-separated rows, writing rows, and shortening text for display. GetGridField and
 * SplitTabbedRow scan with a quote state so delimiters inside quotes do not split fields.
 * ExportGridLine quotes each non-empty field. DisplayGridText caps shown text at GridDisplayLength
 * and turns line breaks into a symbol.
 */
#include "core/shell/GridText.h"

#include <algorithm>

namespace {

inline char16_t foldAscii(char16_t c)
{
    // Only ASCII a to z fold to upper case; every other code unit compares by value, so "é" and
    // "É" differ.
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

} // namespace

QStringView TrimControls(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    // Every code unit at or below 0x20 (space and the C0 controls) is trimmed from both ends;
    // other spaces, such as the no-break space, stay.
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

int CompareGridText(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = foldAscii(pa[i]);
        const char16_t cb = foldAscii(pb[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter sorts first: "ab" comes before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool IsBlankGridText(QStringView text)
{
    return TrimControls(text).isEmpty();
}

QString GetGridField(QStringView line, int n, QChar delimiter)
{
    qsizetype i = 0;
    bool quoted = false;
    int count = 0;
    // Skips n unquoted delimiters. With ',' and n = 1 on `"a,b",c`, the comma inside the quotes is
    // not counted, and the scan stops just before c.
    while (count < n && i < line.size()) {
        const QChar c = line[i++];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == delimiter && !quoted)
            ++count;
    }
    // Fewer than n delimiters means the field is missing; this gives the same empty string as an
    // empty field.
    if (count < n)
        return {};
    quoted = false;
    const qsizetype start = i;
    while (i < line.size()) {
        const QChar c = line[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == delimiter && !quoted)
            break;
        ++i;
    }
    QStringView field = line.mid(start, i - start);
    // Only one surrounding pair of quotes is stripped; quotes inside the field are kept as they
    // are.
    if (field.size() >= 2 && field.front() == QLatin1Char('"') && field.back() == QLatin1Char('"'))
        field = field.mid(1, field.size() - 2);
    return TrimControls(field).toString();
}

QStringList SplitTabbedRow(QStringView text)
{
    QStringList fields;
    qsizetype i = 0;
    while (true) {
        QString field;
        // A field that starts with a quote runs to its closing quote, with "" standing for one
        // quote character.
        if (i < text.size() && text[i] == QLatin1Char('"')) {
            ++i;
            while (i < text.size()) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            // Whatever follows the closing quote up to the TAB belongs to the field.
            while (i < text.size() && text[i] != QLatin1Char('\t'))
                field += text[i++];
        } else {
            const qsizetype tab = text.indexOf(QLatin1Char('\t'), i);
            const qsizetype end = tab < 0 ? text.size() : tab;
            field = text.mid(i, end - i).toString();
            i = end;
        }
        fields << field;
        // A trailing TAB gives one more empty field ("a\t" splits into "a" and ""), and an empty
        // text gives one empty field.
        if (i >= text.size())
            break;
        ++i;  // the TAB
    }
    return fields;
}

QString ExportGridLine(const QStringList &fields, QChar delimiter)
{
    QString line;
    for (qsizetype c = 0; c < fields.size(); ++c) {
        if (c > 0)
            line += delimiter;
        if (!fields[c].isEmpty())
            line += QLatin1Char('"') + fields[c] + QLatin1Char('"');
    }
    QString withoutDelimiters = line;
    withoutDelimiters.remove(delimiter);
    // Non-empty fields carry quotes, so this is empty only when every field was empty: three empty
    // fields with ',' give ",," and then an empty result.
    return IsBlankGridText(withoutDelimiters) ? QString() : line;
}

QString DisplayGridText(const QString &text)
{
    const qsizetype size = text.size();
    const QChar *chars = text.constData();
    qsizetype i = 0;
    // A short text on one line is shown as it is, without a copy.
    const qsizetype scan = std::min(size, GridDisplayLength);
    while (i < scan && chars[i] != QLatin1Char('\n') && chars[i] != QLatin1Char('\r'))
        ++i;
    // No line break appears in the first GridDisplayLength units, and the text is no longer than
    // that.
    if (i == size)
        return text;
    // Cutting here would split a surrogate pair, so the high surrogate is dropped rather than
    // shown alone.
    if (i == GridDisplayLength && chars[i - 1].isHighSurrogate())
        --i;  // the pair does not fit whole
    QString shown;
    shown.reserve(GridDisplayLength + 1);
    shown.append(chars, i);
    while (i < size && shown.size() < GridDisplayLength) {
        const QChar c = chars[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            shown.append(QChar(GridLineBreakSymbol));
            // CR LF counts as one break and becomes one symbol; a lone CR or LF also becomes one.
            i += (c == QLatin1Char('\r') && i + 1 < size && chars[i + 1] == QLatin1Char('\n')) ? 2 : 1;
            continue;
        }
        // Only one slot is left, and the pair would need two.
        if (c.isHighSurrogate() && shown.size() == GridDisplayLength - 1 && i + 1 < size)
            break;  // the pair does not fit whole
        shown.append(c);
        ++i;
    }
    // The ellipsis can make the result GridDisplayLength + 1 units long, which the reserve allows
    // for.
    if (i < size)
        shown.append(QChar(GridEllipsis));
    return shown;
}
