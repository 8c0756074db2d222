#pragma once

#include <QString>

// The zoom editor shows a clip in a plain-text editor, whose document keeps
// every line break (CR LF, CR, LF, U+2029) as one paragraph separator and
// holds the rest of the text unchanged. These functions bring an edited text
// back so that every part the user did not touch keeps its characters,
// line breaks included.

// The editor's raw document text for `original`: each line break as U+2029.
QString MemoDocumentText(const QString &original);

// The clip text after an edit: `original` was loaded, the editor's raw
// document text was `shownBefore` then and is `shownAfter` now. The part
// before and after the edited span is taken from `original` as it was; the
// edited span gets the original's line-break style (CR LF when it had one,
// else LF).
QString MergeMemoEdit(const QString &original, const QString &shownBefore, const QString &shownAfter);

// A raw document text with its paragraph separators as LF.
QString PlainMemoText(const QString &shownText);
