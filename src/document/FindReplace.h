#pragma once

#include <QString>
#include <QStringView>

class ClipGridModel;

// Searching and replacing down one column of the clip list, without a window.
//
// Matching: with matchCase the find text must occur exactly (code-unit
// equality); without it only the ASCII letters A-Z and a-z match either case,
// every other character must be equal. An empty find text matches nowhere.

// The position of the first match of `find` in `text` at or after `from`;
// -1 when there is none.
qsizetype FindClipText(QStringView text, QStringView find, qsizetype from, bool matchCase);

// The first row from `fromRow` down to the last row whose cell in column
// `col` contains the find text; -1 when none does. No wrap to the top.
int FindClipRow(const ClipGridModel &grid, int col, int fromRow, const QString &find, bool matchCase);

// The text with its matches from `from` on replaced, left to right (at most
// one when !all); the inserted text is never searched again. `count` gets
// the number of replacements.
QString ReplaceClipText(const QString &text, const QString &find, const QString &replace, bool matchCase,
                        bool all, int *count, qsizetype from = 0);

struct ReplaceOutcome {
    int row = -1;    // the row of the last replacement; -1 when nothing was replaced
    int count = 0;   // the number of replacements
};

// Replaces in column `col` from row `fromRow` (itself included) down to the
// last row: the first match only, or with `all` every match. Each changed
// cell updates its row's record.
ReplaceOutcome ReplaceInClipColumn(ClipGridModel &grid, int col, int fromRow, const QString &find,
                                   const QString &replace, bool matchCase, bool all);
