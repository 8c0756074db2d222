#pragma once

#include "document/ClipGrid.h"

#include <QStringList>

// Fills a grid's clip rows with texts (and optional titles); each row gets a
// record whose type is a tag (100 + the row's first position) so a test can
// follow records through row operations.
inline void fillGrid(ClipGrid &grid, const QStringList &texts, const QStringList &titles = {})
{
    grid.setGridRowCount(grid.fixedRows() + int(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        const int row = grid.fixedRows() + i;
        auto record = newClipRecord();
        record->type = quint16(100 + i);
        grid.gridModel()->setRecord(row, std::move(record));
        grid.setCell(0, row, i < titles.size() ? titles[i] : QString());
        grid.setCell(1, row, texts[i]);
    }
    grid.setModified(false);
}

inline QStringList gridColumn(const ClipGrid &grid, int col)
{
    QStringList cells;
    for (int r = grid.fixedRows(); r < grid.gridRowCount(); ++r)
        cells << grid.cell(col, r);
    return cells;
}

// The record tags of the clip rows; -1 for a row without a record.
inline QList<int> gridTags(const ClipGrid &grid)
{
    QList<int> tags;
    for (int r = grid.fixedRows(); r < grid.gridRowCount(); ++r) {
        const ClipRecord *record = grid.gridModel()->record(r);
        tags << (record ? int(record->type) : -1);
    }
    return tags;
}
