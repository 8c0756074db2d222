#include "document/ZoomText.h"

#include <vector>

namespace {

constexpr char16_t ParagraphSeparator = 0x2029;

// Characters the editor's document turns into a paragraph break on loading:
// LF, CR, U+2029 and the two frame marks it uses internally.
bool breaksParagraph(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == ParagraphSeparator || c == 0xFDD0 || c == 0xFDD1;
}

// The document text for `original`, and for each of its characters the
// position in `original` where that character starts (plus the end).
QString documentText(const QString &original, std::vector<qsizetype> *starts)
{
    QString shown;
    shown.reserve(original.size());
    if (starts)
        starts->reserve(size_t(original.size()) + 1);
    for (qsizetype i = 0; i < original.size(); ++i) {
        const char16_t c = original[i].unicode();
        if (starts)
            starts->push_back(i);
        if (c == u'\r' && i + 1 < original.size() && original[i + 1] == u'\n')
            ++i;
        shown.append(breaksParagraph(c) ? QChar(ParagraphSeparator) : QChar(c));
    }
    if (starts)
        starts->push_back(original.size());
    return shown;
}

} // namespace

QString MemoDocumentText(const QString &original)
{
    return documentText(original, nullptr);
}

QString MergeMemoEdit(const QString &original, const QString &shownBefore, const QString &shownAfter)
{
    const QString lineBreak = original.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    auto withBreaks = [&](QStringView text) {
        QString out;
        out.reserve(text.size());
        for (QChar c : text) {
            if (c.unicode() == ParagraphSeparator)
                out += lineBreak;
            else
                out += c;
        }
        return out;
    };
    std::vector<qsizetype> starts;
    if (documentText(original, &starts) != shownBefore)
        return withBreaks(shownAfter);  // not what was loaded: nothing to keep

    const qsizetype before = shownBefore.size();
    const qsizetype after = shownAfter.size();
    qsizetype head = 0;
    while (head < before && head < after && shownBefore[head] == shownAfter[head])
        ++head;
    qsizetype tail = 0;
    while (tail < before - head && tail < after - head
           && shownBefore[before - 1 - tail] == shownAfter[after - 1 - tail])
        ++tail;
    const qsizetype keptHead = starts[size_t(head)];
    const qsizetype keptTail = starts[size_t(before - tail)];
    return original.first(keptHead) + withBreaks(QStringView(shownAfter).sliced(head, after - tail - head))
        + original.sliced(keptTail);
}

QString PlainMemoText(const QString &shownText)
{
    QString text = shownText;
    text.replace(QChar(ParagraphSeparator), QLatin1Char('\n'));
    return text;
}
