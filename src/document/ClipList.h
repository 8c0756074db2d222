#pragma once

#include "storage/ClipRecord.h"

#include <vector>

class ClipGridModel;
class ClipGrid;

// The clip list lives in the grid: row 0 is the title row, rows 1 and below
// are clip slots; column 0 holds the title, column 1 the clip text; each slot
// row carries its ClipRecord.

// Gives the main window's grid its clip-list settings: two columns, one
// title row, no new rows on Down, sorting both ways by a title click, line
// breaks kept after in-place edits, whole rows selected.
void ConfigureClipGrid(ClipGrid &grid);

// The list as the main window starts it: clipRows rows (title row
// included), every clip row with a fresh record.
void SetUpClipRows(ClipGridModel &grid, int clipRows);

// The row's record, attached first when the row has none.
const ClipRecord &EnsureClipRecord(ClipGridModel &grid, int row);

// Empties every clip row; rows keep their records, reset to type 1 and no
// colour. The row count stays.
void ClearClipRows(ClipGridModel &grid);

// Brings the row count to clipRows (title row included), as far as no clip
// is lost: only empty rows at the bottom go (a row holding a text or a title
// stays, however many rows that leaves); new rows get fresh records.
void ApplyClipRows(ClipGridModel &grid, int clipRows);

// The rows whose non-empty text already stands in a row above them: of each
// group of equal texts (exact, case-sensitive) all but the uppermost.
std::vector<int> DuplicateClipRows(const ClipGridModel &grid);
