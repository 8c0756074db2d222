#pragma once

#include "storage/ClipListFormat.h"
#include "storage/JournalList.h"

#include <vector>

class ClipGridModel;

// The grid's clip rows as the list file and the recovery journal take them,
// and clips read from a list file put into the grid.

// The file's bytes for every clip row of the grid whose text is not blank.
QByteArray EncodeClipList(const ClipGridModel &grid);

// Every clip row, its text shared with the grid, not copied (see ClipRowCopy).
std::vector<ClipRowCopy> CopyClipRows(const ClipGridModel &grid);

// Every clip row as the recovery journal follows it.
JournalList JournalListOfGrid(const ClipGridModel &grid);

// Puts parsed clips into the grid from row `firstRow` on: a row keeps its
// record (or gets a new one), a metadata line replaces its title, type and
// colour, and the text is added to what the row holds.
void ApplyParsedClips(ClipGridModel &grid, int firstRow, const std::vector<ParsedClip> &clips);

// The row after the last clip row whose text is not empty (spaces count as
// text), or the first clip row when every clip row is empty.
int AppendStartRow(const ClipGridModel &grid);
