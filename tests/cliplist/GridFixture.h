#pragma once

#include "cliplist/PZStringGrid.h"

#include <QStringList>

// Fills a grid's clip rows with texts (and optional titles); each row gets a
// record whose type is a tag (100 + the row's first position) so a test can
// follow records through row operations.
inline void fillGrid(TPZStringGrid &grid, const QStringList &texts, const QStringList &titles = {})
{
    grid.SetRowCount(grid.FixedRows() + int(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        const int row = grid.FixedRows() + i;
        auto record = NewClipRecord();
        record->ClipType = quint16(100 + i);
        grid.gridModel()->SetRecord(row, std::move(record));
        grid.SetCell(0, row, i < titles.size() ? titles[i] : QString());
        grid.SetCell(1, row, texts[i]);
    }
    grid.SetModified(false);
}

inline QStringList gridColumn(const TPZStringGrid &grid, int col)
{
    QStringList cells;
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
        cells << grid.Cell(col, r);
    return cells;
}

// The record tags of the clip rows; -1 for a row without a record.
inline QList<int> gridTags(const TPZStringGrid &grid)
{
    QList<int> tags;
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
        const TClipRecord *record = grid.gridModel()->Record(r);
        tags << (record ? int(record->ClipType) : -1);
    }
    return tags;
}
