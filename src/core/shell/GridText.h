#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Text rules of the clip grid that need no widget.

// Ordinal comparison of UTF-16 code units in which only the ASCII letters a-z
// are folded to A-Z; a prefix sorts before the longer text. <0, 0 or >0.
int CompareGridText(QStringView a, QStringView b);

// The text without the characters up to U+0020 at both ends.
QStringView TrimControls(QStringView text);

// True when the text holds nothing but characters up to U+0020.
bool IsBlankGridText(QStringView text);

// Field n of a delimited line: quotes toggle a quoted part in which the
// delimiter does not split, one pair of enclosing quotes is dropped, and the
// field is stripped of characters up to U+0020 at both ends. Empty beyond the
// last field.
QString GetGridField(QStringView line, int n, QChar delimiter);

// The fields of a row put on the clipboard as text: split at TAB only; a
// field that begins with a double quote is a quoted field in which a doubled
// quote stands for one.
QStringList SplitTabbedRow(QStringView text);

// One exported line: non-empty fields wrapped in quotes as they are; empty
// when nothing but delimiters and blanks would be written.
QString ExportGridLine(const QStringList &fields, QChar delimiter);

// How many characters of a clip the grid shows at most: more than a
// screen-wide row holds in the usual fonts, so that nothing visible is lost.
inline constexpr qsizetype GridDisplayLength = 256;
inline constexpr char16_t GridLineBreakSymbol = 0x21B5;
inline constexpr char16_t GridEllipsis = 0x2026;

// How the grid shows a cell: one line of at most GridDisplayLength
// characters, each line break (CR LF, LF or CR) shown as one symbol, a
// surrogate pair never split; a text cut short ends with an ellipsis. Only
// the part shown is read, so a huge clip costs no more than a short one.
QString DisplayGridText(const QString &text);
