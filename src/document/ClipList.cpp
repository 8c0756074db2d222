/*
 * Sets up and upkeeps the clip list held in a ClipGridModel: the view's settings, the starting
 * rows with their records, clearing, resizing without losing clips, and finding repeated texts.
 * All of it works only through the model's public methods, so each text or record change passes
 * through the model and reaches its contentChanged signal and edit log.
 */
#include "document/ClipList.h"

#include "document/ClipGrid.h"

#include <QHeaderView>
#include <QSet>

void ConfigureClipGrid(ClipGrid &grid)
{
    grid.setObjectName(QStringLiteral("StringGrid1"));
    grid.setGridColumnCount(2);
    grid.newRowOnKeyDown = ClipGrid::kdNever;
    grid.sortOnTitleClick = ClipGrid::tcBoth;
    grid.setEolToSpace(false);
    grid.setModified(false);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setShowGrid(true);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

void SetUpClipRows(ClipGridModel &grid, int clipRows)
{
    // setGridRowCount gives new rows no record, so each clip row gets a fresh one here; the title
    // rows below fixedRows are skipped.
    grid.setGridRowCount(SaneClipRows(clipRows));
    for (int row = grid.fixedRows(); row < grid.gridRowCount(); ++row)
        grid.setRecord(row, newClipRecord());
    grid.modified = false;  // an empty new list: nothing to save
}

const ClipRecord &EnsureClipRecord(ClipGridModel &grid, int row)
{
    if (!grid.record(row))
        grid.setRecord(row, newClipRecord());
    return *grid.record(row);
}

void ClearClipRows(ClipGridModel &grid)
{
    // Bulk update: the many cell and record changes below reach the views and contentChanged once,
    // at endBulkUpdate.
    grid.beginBulkUpdate();
    for (int row = grid.fixedRows(); row < grid.gridRowCount(); ++row) {
        grid.setCell(0, row, QString());
        grid.setCell(1, row, QString());
        grid.setClipType(row, 1);
        grid.setClipColor(row, clWindow);
    }
    grid.endBulkUpdate();
}

void ApplyClipRows(ClipGridModel &grid, int clipRows)
{
    const int old = grid.gridRowCount();
    clipRows = SaneClipRows(clipRows);
    int lastUsed = old - 1;
    // Walks up from the bottom past rows whose title and text are both empty, stopping at the
    // title row. Example: 10 rows with clips in rows 1 to 3 gives lastUsed 3, so a request for 2
    // rows becomes 4.
    while (lastUsed >= grid.fixedRows() && grid.cell(0, lastUsed).isEmpty() && grid.cell(1, lastUsed).isEmpty())
        --lastUsed;
    clipRows = std::max(clipRows, lastUsed + 1);
    if (clipRows == old)
        return;
    grid.setGridRowCount(clipRows);
    // Only rows added when growing need records; when shrinking, old is above clipRows and the
    // loop does not run.
    for (int row = old; row < clipRows; ++row)
        grid.setRecord(row, newClipRecord());
}

std::vector<int> DuplicateClipRows(const ClipGridModel &grid)
{
    // One pass with a set of the texts seen: the same result as comparing
    // every row with every row above it, in near-linear time.
    QSet<QString> seen;
    seen.reserve(grid.gridRowCount());
    std::vector<int> duplicates;
    for (int row = grid.fixedRows(); row < grid.gridRowCount(); ++row) {
        const QString &text = grid.cell(1, row);
        if (text.isEmpty())
            continue;
        // The set keeps its size when the text was already in it, which marks the row as a repeat;
        // the first row with that text never lands here.
        const qsizetype before = seen.size();
        seen.insert(text);
        if (seen.size() == before)
            duplicates.push_back(row);
    }
    return duplicates;
}
