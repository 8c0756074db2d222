/*
 * Bridges ClipGridModel and the storage formats. Clip rows start at fixedRows, column 1 holds a
 * clip's text and column 0 its title, and a row may carry a ClipRecord. Three functions read the
 * rows into the encoder's, the copy's and the journal's forms. ApplyParsedClips writes parsed
 * clips back within one bulk update, and AppendStartRow picks the row where appended clips begin.
 */
#include "document/GridListFile.h"

#include "document/ClipGridModel.h"
#include "document/ClipList.h"

#include <algorithm>

QByteArray EncodeClipList(const ClipGridModel &grid)
{
    // The encoder's indices start at 0 and are shifted by fixedRows; the record pointer may be
    // null.
    return EncodeClipRows(grid.gridRowCount() - grid.fixedRows(), [&grid](int i) {
        const int row = grid.fixedRows() + i;
        return ClipRowView(grid.cell(1, row), grid.record(row));
    });
}

std::vector<ClipRowCopy> CopyClipRows(const ClipGridModel &grid)
{
    std::vector<ClipRowCopy> rows;
    // max(0, ...) keeps a negative count from turning into a huge size_t.
    rows.reserve(size_t(std::max(0, grid.gridRowCount() - grid.fixedRows())));
    for (int row = grid.fixedRows(); row < grid.gridRowCount(); ++row) {
        // meta stays nullopt for rows without a record.
        ClipRowCopy copy{grid.cell(1, row), std::nullopt};
        if (const ClipRecord *record = grid.record(row))
            copy.meta = *record;
        rows.push_back(std::move(copy));
    }
    return rows;
}

JournalList JournalListOfGrid(const ClipGridModel &grid)
{
    JournalList list;
    list.reserve(size_t(std::max(0, grid.gridRowCount() - grid.fixedRows())));
    for (int r = grid.fixedRows(); r < grid.gridRowCount(); ++r) {
        JournalList::Row row{grid.cell(0, r), grid.cell(1, r)};
        if (const ClipRecord *record = grid.record(r)) {
            // A save writes the record's title, which a change of the
            // columns can leave apart from the first cell.
            row.title = record->title;
            row.hasRecord = true;
            row.type = record->type;
            row.color = record->color;
        }
        list.append(std::move(row));
    }
    return list;
}

void ApplyParsedClips(ClipGridModel &grid, int firstRow, const std::vector<ParsedClip> &clips)
{
    grid.beginBulkUpdate();
    for (size_t k = 0; k < clips.size(); ++k) {
        const int row = firstRow + int(k);
        // Clips past the grid's last row are dropped; the grid is never extended here.
        if (row >= grid.gridRowCount())
            break;
        const ParsedClip &clip = clips[k];
        // An untouched clip still uses up its row, so the clips after it keep their positions.
        if (!clip.touched)
            continue;
        EnsureClipRecord(grid, row);
        if (clip.meta) {
            grid.setClipType(row, clip.meta->type);
            grid.setClipColor(row, clip.meta->color);
            grid.setCell(0, row, clip.meta->title);
        }
        if (!clip.text.isEmpty()) {
            const QString &old = grid.cell(1, row);
            // Text is appended after CR LF: a row holding "a" and a clip "b" give "a\r\nb".
            grid.setCell(1, row, old.isEmpty() ? clip.text : old + QLatin1String("\r\n") + clip.text);
        }
    }
    grid.endBulkUpdate();
}

int AppendStartRow(const ClipGridModel &grid)
{
    // The search runs from the bottom. For example, with fixedRows 1 and text only in rows 1 and
    // 3, the result is 4, and the empty rows after it are reused.
    for (int row = grid.gridRowCount() - 1; row >= grid.fixedRows(); --row) {
        if (!grid.cell(1, row).isEmpty())
            return row + 1;
    }
    return grid.fixedRows();
}
