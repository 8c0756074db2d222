#include "document/EditorText.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVariant>

#include <algorithm>

namespace {

constexpr char16_t paragraphSeparator = 0x2029;
constexpr char16_t lineSeparator = 0x2028;
constexpr char originalProperty[] = "originalText";

// The length of the line break that starts at i (CR LF counts as one), 0
// when there is none: the characters an editor turns into a new paragraph.
qsizetype breakAt(QStringView text, qsizetype i)
{
    switch (text[i].unicode()) {
    case u'\r': return i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
    case u'\n':
    case paragraphSeparator:
    case 0xFDD0:
    case 0xFDD1: return 1;
    default: return 0;
    }
}

// The position in the original of the character at document position
// `target`, walking on from a known pair of positions.
qsizetype originalPosition(QStringView original, qsizetype from, qsizetype fromDocument, qsizetype target)
{
    while (fromDocument < target) {
        from += std::max<qsizetype>(1, breakAt(original, from));
        ++fromDocument;
    }
    return from;
}

} // namespace

QString DocumentTextFor(QStringView text)
{
    QString document;
    document.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (const qsizetype length = breakAt(text, i)) {
            document += QChar(paragraphSeparator);
            i += length;
        } else {
            document += text[i++];
        }
    }
    return document;
}

QString MergeEditedText(QStringView original, QStringView documentText, QStringView lineBreak)
{
    // The edit is the part between the longest common start and end of what
    // the editor was given and what it holds now.
    const QString before = DocumentTextFor(original);
    const qsizetype shorter = std::min(before.size(), documentText.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == documentText[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == documentText[documentText.size() - 1 - tail])
        ++tail;

    const qsizetype headEnd = originalPosition(original, 0, 0, head);
    const qsizetype tailStart = originalPosition(original, headEnd, head, before.size() - tail);
    QString merged = original.first(headEnd).toString();
    for (QChar c : documentText.sliced(head, documentText.size() - head - tail)) {
        if (c == QChar(paragraphSeparator) || c == QChar(lineSeparator))
            merged += lineBreak;
        else
            merged += c;
    }
    merged += original.sliced(tailStart);
    return merged;
}

void SetEditorText(QPlainTextEdit &editor, const QString &text)
{
    editor.setPlainText(text);
    editor.setProperty(originalProperty, text);
}

QString EditorText(const QPlainTextEdit &editor, QStringView lineBreak)
{
    return MergeEditedText(editor.property(originalProperty).toString(), editor.document()->toRawText(), lineBreak);
}
