/*
 * Places a captured text in one of three ways, checked in order: appended to the current row in
 * append mode, put in the first empty row when filling from the bottom, or put in a new first row.
 * The row count stays fixed: a row is deleted or inserted, then setGridRowCount restores the
 * count, so one clip drops off the other end.
 */
#include "features/capture/CapturePlacement.h"

#include "document/ClipGridModel.h"
#include "document/ClipList.h"

namespace {

void storeText(ClipGridModel &grid, int row, const QString &text)
{
    EnsureClipRecord(grid, row);
    grid.setCell(1, row, text);  // the record's text follows the cell
}

} // namespace

CaptureOutcome PlaceCapturedText(ClipGridModel &grid, const QString &text, const CaptureMode &mode)
{
    CaptureOutcome outcome;
    const int first = grid.fixedRows();
    const int rows = grid.gridRowCount();

    if (mode.append && mode.currentRow >= first && mode.currentRow < rows) {
        const int r = mode.currentRow;
        const ClipRecord *record = grid.record(r);
        // The record's text is preferred over the cell. Appending "b" to "a" gives "a\r\nb".
        const QString current = record ? record->text : grid.cell(1, r);
        storeText(grid, r, current + QLatin1String("\r\n") + text);
        outcome.row = r;
        return outcome;
    }

    if (mode.fromBottom) {
        int target = -1;
        for (int r = first; r < rows; ++r) {
            if (grid.cell(1, r).isEmpty()) {
                target = r;
                break;
            }
        }
        // Filling the last empty row still succeeds but warns. With no empty row, the first data
        // row is deleted and the text goes to the last row.
        if (target == rows - 1) {
            outcome.message = QString::fromLatin1(msgLastRowUsed);
        } else if (target < 0) {
            outcome.message = QString::fromLatin1(msgLastRowOverwritten);
            // The oldest clip goes; the others move up; the new clip is last.
            grid.deleteRowAt(first);
            grid.setGridRowCount(rows);
            target = rows - 1;
        }
        storeText(grid, target, text);
        outcome.row = target;
        return outcome;
    }

    if (!grid.cell(1, rows - 1).isEmpty())
        outcome.message = QString::fromLatin1(msgLastRowOverwritten);
    else if (rows - 2 >= first && !grid.cell(1, rows - 2).isEmpty())
        outcome.message = QString::fromLatin1(msgLastRowUsed);
    // A new top row; the last row, with its record, drops off the bottom.
    grid.insertGridRow(first);
    grid.setGridRowCount(rows);
    storeText(grid, first, text);
    outcome.row = first;
    return outcome;
}
