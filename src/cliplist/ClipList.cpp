/*
 * Sets up, resizes and clears the clip grid and keeps a record beside each data row. Row counts
 * are clamped by SaneClipRows. SetUpClipRows and ApplyClipRows give each new row a fresh record,
 * and EnsureClipRecord supplies one on demand. ClearClipRows blanks rows in one bulk update, and
 * DuplicateClipRows lists repeated texts.
 */
#include "cliplist/ClipList.h"

#include "cliplist/PZStringGrid.h"

#include <QHeaderView>
#include <QSet>

int SaneClipRows(qint64 rows)
{
    // Clamping in 64 bits before narrowing means a count beyond int range is clamped, not wrapped.
    return int(std::clamp<qint64>(rows, MinClipRows, MaxClipRows));
}

void ConfigureClipGrid(TPZStringGrid &grid)
{
    grid.setObjectName(QStringLiteral("StringGrid1"));
    grid.SetColCount(2);
    grid.NewRowOnKeyDown = TPZStringGrid::kdNever;
    grid.SortOnTitleClick = TPZStringGrid::tcBoth;
    grid.SetEOLToSpace(false);
    grid.SetModified(false);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setShowGrid(true);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

void SetUpClipRows(PZGridModel &grid, int clipRows)
{
    grid.SetRowCount(SaneClipRows(clipRows));
    // Title rows below FixedRows get no record.
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
        grid.SetRecord(row, NewClipRecord());
    grid.Modified = false;  // an empty new list: nothing to save
}

const TClipRecord &EnsureClipRecord(PZGridModel &grid, int row)
{
    if (!grid.Record(row))
        grid.SetRecord(row, NewClipRecord());
    return *grid.Record(row);
}

void ClearClipRows(PZGridModel &grid)
{
    // The row count and records stay; only title, text, type and colour are reset.
    grid.beginBulkUpdate();
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
        grid.SetCell(0, row, QString());
        grid.SetCell(1, row, QString());
        grid.SetClipType(row, 1);
        grid.SetClipColor(row, clWindow);
    }
    grid.endBulkUpdate();
}

void ApplyClipRows(PZGridModel &grid, int clipRows)
{
    const int old = grid.RowCount();
    clipRows = SaneClipRows(clipRows);
    // The new count never drops below the last row holding a title or text. With FixedRows 1,
    // clips up to row 7 and 5 asked for, the count becomes 8.
    int lastUsed = old - 1;
    while (lastUsed >= grid.FixedRows() && grid.Cell(0, lastUsed).isEmpty() && grid.Cell(1, lastUsed).isEmpty())
        --lastUsed;
    clipRows = std::max(clipRows, lastUsed + 1);
    if (clipRows == old)
        return;
    grid.SetRowCount(clipRows);
    // Only rows added by growing get records; when shrinking, this loop does not run.
    for (int row = old; row < clipRows; ++row)
        grid.SetRecord(row, NewClipRecord());
}

std::vector<int> DuplicateClipRows(const PZGridModel &grid)
{
    // One pass with a set of the texts seen: the same result as comparing
    // every row with every row above it, in near-linear time.
    QSet<QString> seen;
    seen.reserve(grid.RowCount());
    std::vector<int> duplicates;
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
        const QString &text = grid.Cell(1, row);
        if (text.isEmpty())
            continue;
        // The set's size shows whether the text was new, so the first occurrence stays and each
        // later copy is listed, in ascending row order; empty texts are never listed.
        const qsizetype before = seen.size();
        seen.insert(text);
        if (seen.size() == before)
            duplicates.push_back(row);
    }
    return duplicates;
}
