#pragma once

#include <QString>
#include <QStringView>

class QPlainTextEdit;

// Multi-line text editors keep their text as paragraphs: every kind of line
// break becomes one paragraph separator, and their plain-text export turns
// no-break spaces into spaces and line and paragraph separators into line
// feeds. These functions give back what the user sees in the terms of the
// text the editor was loaded with, so that text the user did not change
// comes back character for character.

// The document text an editor holds for a text: CR LF, CR, LF, U+2029 and
// the frame marks U+FDD0 and U+FDD1 each become one U+2029.
QString DocumentTextFor(QStringView text);

// The edited document text (paragraphs separated by U+2029) as a text in the
// original's terms: the unchanged start and end come from the original, and
// in the part in between every paragraph or line separator is `lineBreak`.
QString MergeEditedText(QStringView original, QStringView documentText, QStringView lineBreak);

// Loads a text into the editor and remembers it as the original.
void SetEditorText(QPlainTextEdit &editor, const QString &text);

// The editor's text, merged with the text it was loaded with.
QString EditorText(const QPlainTextEdit &editor, QStringView lineBreak);
