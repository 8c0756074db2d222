/*
 * Search and replace for clip cells, all resting on one matcher, FindClipText. FindClipRow scans a
 * column downward for the first cell that contains a match. ReplaceClipText rebuilds a single
 * string. ReplaceInClipColumn applies it cell by cell between beginBulkUpdate and endBulkUpdate.
 */
#include "document/FindReplace.h"

#include "document/ClipGridModel.h"

namespace {

inline char16_t foldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

} // namespace

qsizetype FindClipText(QStringView text, QStringView find, qsizetype from, bool matchCase)
{
    const qsizetype n = find.size();
    // These checks return before any indexing; for example, text of size 5, from 3 and a find text
    // of 3 leaves only 2 characters, so the result is -1.
    if (n == 0 || from < 0 || text.size() - from < n)
        return -1;
    if (matchCase)
        return text.indexOf(find, from, Qt::CaseSensitive);
    const char16_t *hay = text.utf16();
    const char16_t *needle = find.utf16();
    const char16_t first = foldAscii(needle[0]);
    // last is the final start at which the whole find text fits, so hay[i + k] stays in range.
    // Only A-Z fold, so accented letters must match exactly.
    for (qsizetype i = from, last = text.size() - n; i <= last; ++i) {
        if (foldAscii(hay[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < n && foldAscii(hay[i + k]) == foldAscii(needle[k]))
            ++k;
        if (k == n)
            return i;
    }
    return -1;
}

int FindClipRow(const ClipGridModel &grid, int col, int fromRow, const QString &find, bool matchCase)
{
    for (int row = std::max(fromRow, 0); row < grid.gridRowCount(); ++row) {
        if (FindClipText(grid.cell(col, row), find, 0, matchCase) >= 0)
            return row;
    }
    return -1;
}

QString ReplaceClipText(const QString &text, const QString &find, const QString &replace, bool matchCase, bool all,
                        int *count, qsizetype from)
{
    *count = 0;
    qsizetype at = FindClipText(text, find, from, matchCase);
    if (at < 0)
        return text;
    QString result;
    result.reserve(text.size() + replace.size() - find.size());
    qsizetype copied = 0;
    while (at >= 0) {
        result.append(QStringView(text).sliced(copied, at - copied));
        result.append(replace);
        // The search resumes after the match, so matches never overlap: "aaa" with find "aa" and
        // all set gives one replacement and the result "Xa".
        copied = at + find.size();
        ++*count;
        if (!all)
            break;
        at = FindClipText(text, find, copied, matchCase);
    }
    result.append(QStringView(text).sliced(copied));
    return result;
}

ReplaceOutcome ReplaceInClipColumn(ClipGridModel &grid, int col, int fromRow, const QString &find,
                                   const QString &replace, bool matchCase, bool all)
{
    ReplaceOutcome outcome;
    grid.beginBulkUpdate();
    for (int row = std::max(fromRow, 0); row < grid.gridRowCount(); ++row) {
        const QString &cell = grid.cell(col, row);
        // Cells without a match are skipped, so setCell is never called for them.
        if (FindClipText(cell, find, 0, matchCase) < 0)
            continue;
        int count = 0;
        grid.setCell(col, row, ReplaceClipText(cell, find, replace, matchCase, all, &count));
        outcome.row = row;
        outcome.count += count;
        // Without all, the loop stops at the first changed cell, and ReplaceClipText has replaced
        // only one match in it.
        if (!all)
            break;
    }
    grid.endBulkUpdate();
    return outcome;
}
