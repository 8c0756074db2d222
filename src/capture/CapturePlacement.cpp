/*
 * Places a captured text in the clip grid and reports the row it went to, with an optional
 * message. One of three paths is taken: appending to the current row in append mode, filling the
 * first empty row when filling from the bottom, or pushing a new top row. Every path writes
 * through storeText, so each row gets a record before its text.
 */
#include "capture/CapturePlacement.h"

#include "cliplist/ClipList.h"
#include "cliplist/PZGridModel.h"

namespace {

void storeText(PZGridModel &grid, int row, const QString &text)
{
    EnsureClipRecord(grid, row);
    grid.SetCell(1, row, text);  // the record's ClipText follows the cell
}

} // namespace

CaptureOutcome PlaceCapturedText(PZGridModel &grid, const QString &text, const CaptureMode &mode)
{
    CaptureOutcome outcome;
    const int first = grid.FixedRows();
    const int rows = grid.RowCount();

    // Appending only happens on a data row; a current row in the title area or past the end falls
    // through to the other paths.
    if (mode.append && mode.currentRow >= first && mode.currentRow < rows) {
        const int r = mode.currentRow;
        const TClipRecord *record = grid.Record(r);
        // The record's text wins over the cell when both exist; "a" then "b" become "a\r\nb".
        const QString current = record ? record->ClipText : grid.Cell(1, r);
        storeText(grid, r, current + QLatin1String("\r\n") + text);
        outcome.row = r;
        return outcome;
    }

    if (mode.fromBottom) {
        int target = -1;
        // Example: first 1 and rows 5, with rows 1 to 3 filled, give target 4, the last row, so
        // the list is now full.
        for (int r = first; r < rows; ++r) {
            if (grid.Cell(1, r).isEmpty()) {
                target = r;
                break;
            }
        }
        if (target == rows - 1) {
            outcome.message = QString::fromLatin1(msgLastRowUsed);
        } else if (target < 0) {
            outcome.message = QString::fromLatin1(msgLastRowOverwritten);
            // The oldest clip goes; the others move up; the new clip is last.
            grid.DeleteRowAt(first);
            // Restoring the old count after the delete gives back the row at the end that takes
            // the new clip.
            grid.SetRowCount(rows);
            target = rows - 1;
        }
        storeText(grid, target, text);
        outcome.row = target;
        return outcome;
    }

    // Messages are judged before the insert: a filled last row is about to be lost, and a filled
    // second-to-last row becomes the last one in use.
    if (!grid.Cell(1, rows - 1).isEmpty())
        outcome.message = QString::fromLatin1(msgLastRowOverwritten);
    else if (rows - 2 >= first && !grid.Cell(1, rows - 2).isEmpty())
        outcome.message = QString::fromLatin1(msgLastRowUsed);
    // A new top row; the last row, with its record, drops off the bottom.
    grid.InsertRow(first);
    grid.SetRowCount(rows);
    storeText(grid, first, text);
    outcome.row = first;
    return outcome;
}
