#pragma once

#include "cliplist/ClipRecord.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <memory>
#include <vector>

// The cells of the clip grid and one record slot per row, addressed as grid
// rows: rows 0 .. FixedRows-1 are the title rows, the others are clip slots.
// The record slot travels with its row through every row operation; a row
// may have no record. Rows are held by handle, so inserting, deleting, moving
// and sorting rows never copies their texts.
//
// To the view the model shows only the non-fixed rows (view row q is grid row
// q + FixedRows); the title row's cells are the header.
class PZGridModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit PZGridModel(QObject *parent = nullptr);
    ~PZGridModel() override;

    // --- Qt model interface
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // --- grid geometry
    int RowCount() const { return int(m_rows.size()); }
    int ColCount() const { return m_colCount; }
    int FixedRows() const { return m_fixedRows; }
    void SetRowCount(int rows);  // new rows are empty and have no record
    void SetColCount(int cols);
    int gridRow(const QModelIndex &index) const { return index.row() + m_fixedRows; }
    QModelIndex viewIndex(int col, int row) const { return index(row - m_fixedRows, col); }

    // --- cells and records
    const QString &Cell(int col, int row) const;
    // The cell as the grid shows it (DisplayGridText), made once after each
    // change of the cell: what painting, hints and fitting measure.
    const QString &ShownCell(int col, int row) const;
    // Writes a cell; the row's record (if any) keeps the same title and text.
    void SetCell(int col, int row, const QString &text);
    TClipRecord *Record(int row) const;
    void SetRecord(int row, std::unique_ptr<TClipRecord> record);
    // The row's cells, left to right, each followed by CR LF.
    QString RowText(int row) const;
    bool IsRowBlank(int row) const;
    // Empties the row's cells and drops its record.
    void ClearRow(int row);

    // Many cell changes at once: views hear of them once, at the end.
    void beginBulkUpdate() { ++m_bulk; }
    void endBulkUpdate();

    // --- grid operations (all set Modified)
    void InsertRow(int row);
    void DeleteRowAt(int row);  // the row goes; rows below move up
    // Removes the rows (with their records); as many empty rows without
    // records are added at the bottom, so the row count stays.
    void RemoveRowsKeepingCount(const std::vector<int> &rows);
    void ExchangeRows(int from, int to);  // a move: row `from` lands at `to`
    void AddRow();
    void Sort(int byColumn, bool ascending);
    void MoveBlankRowsToBottom();
    void InsertColumn(int column);
    void DeleteColumnAt(int column);
    void ClearColumn(int column);

    bool Modified = false;
    bool EOLToSpace = true;

signals:
    // An in-place edit stored a text in a cell (grid coordinates).
    void cellEdited(int col, int row);

private:
    // A cell's text and the text the grid shows for it, made on first use
    // after each change (null until then).
    struct GridCell {
        QString text;
        mutable QString shown;
    };
    struct Row {
        QList<GridCell> cells;
        std::unique_ptr<TClipRecord> record;
    };
    using RowHandle = std::unique_ptr<Row>;

    void sortRange(int lo, int hi, int byColumn);
    void syncRecord(int row);
    static QString emptyString;

    std::vector<RowHandle> m_rows;
    int m_colCount = 2;
    int m_fixedRows = 1;
    int m_bulk = 0;
};
