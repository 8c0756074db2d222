#pragma once

#include "storage/ClipRecord.h"
#include "storage/ListEdit.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

#include <memory>
#include <vector>

// The cells of the clip grid and one record slot per row, addressed as grid
// rows: rows 0 .. fixedRows-1 are the title rows, the others are clip slots.
// The record slot travels with its row through every row operation; a row
// may have no record. Rows are held by handle, so inserting, deleting, moving
// and sorting rows never copies their texts.
//
// To the view the model shows only the non-fixed rows (view row q is grid row
// q + fixedRows); the title row's cells are the header.
class ClipGridModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ClipGridModel(QObject *parent = nullptr);
    ~ClipGridModel() override;

    // --- Qt model interface
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // --- grid geometry
    int gridRowCount() const { return int(m_rows.size()); }
    int gridColumnCount() const { return m_colCount; }
    int fixedRows() const { return m_fixedRows; }
    void setGridRowCount(int rows);  // new rows are empty and have no record
    void setGridColumnCount(int cols);
    int gridRow(const QModelIndex &index) const { return index.row() + m_fixedRows; }
    QModelIndex viewIndex(int col, int row) const { return index(row - m_fixedRows, col); }

    // --- cells and records
    const QString &cell(int col, int row) const;
    // The cell as the grid shows it (DisplayGridText), made once after each
    // change of the cell: what painting, hints and fitting measure.
    const QString &shownCell(int col, int row) const;
    // Writes a cell; the row's record (if any) keeps the same title and text.
    void setCell(int col, int row, const QString &text);
    // The row's record, read only: its title and text follow the cells, its
    // type and colour change through setClipType and setClipColor, so that
    // every change passes through the model.
    const ClipRecord *record(int row) const;
    void setRecord(int row, std::unique_ptr<ClipRecord> record);
    // The record's type and colour; a row without a record is left alone.
    void setClipType(int row, quint16 type);
    void setClipColor(int row, qint32 color);
    // The row's cells, left to right, each followed by CR LF.
    QString rowText(int row) const;
    bool isRowBlank(int row) const;
    // Empties the row's cells and drops its record.
    void clearRow(int row);

    // Every later change of what a save writes goes to the log as well
    // (null: to none). The log must outlive the model or be taken off first.
    void setEditLog(ListEditLog *log) { m_editLog = log; }

    // Many cell changes at once: views hear of them once, at the end.
    void beginBulkUpdate() { ++m_bulk; }
    void endBulkUpdate();

    // --- grid operations (all mark the list changed)
    void insertGridRow(int row);
    void deleteRowAt(int row);  // the row goes; rows below move up
    // Removes the rows (with their records); as many empty rows without
    // records are added at the bottom, so the row count stays.
    void removeRowsKeepingCount(const std::vector<int> &rows);
    void exchangeRows(int from, int to);  // a move: row `from` lands at `to`
    void addRow();
    void sortRows(int byColumn, bool ascending);
    void moveBlankRowsToBottom();
    void insertGridColumn(int column);
    void deleteColumnAt(int column);
    void clearColumn(int column);

    // The list holds changes that no file has. Every change of the list's
    // content sets it, through markChanged; only a save or a new list clears it.
    bool modified = false;
    bool eolToSpace = true;

signals:
    // An in-place edit stored a text in a cell (grid coordinates).
    void cellEdited(int col, int row);
    // The list's content changed: a text or title, a record's type or colour,
    // rows added, removed, moved or sorted. The one place where the recovery
    // journal, auto-save and the save question learn of a change; many
    // changes in a bulk update are told once, at its end.
    void contentChanged();

private:
    // A cell's text and the text the grid shows for it, made on first use
    // after each change (null until then).
    struct GridCell {
        QString text;
        mutable QString shown;
    };
    struct Row {
        QList<GridCell> cells;
        std::unique_ptr<ClipRecord> record;
    };
    using RowHandle = std::unique_ptr<Row>;

    void sortRange(int lo, int hi, int byColumn);
    void syncRecord(int row);
    void markChanged();
    // Tells the log of a change, when there is a log.
    void logEdit(ListEdit &&edit)
    {
        if (m_editLog)
            m_editLog->add(std::move(edit));
    }
    void logUnknownEdit()
    {
        if (m_editLog)
            m_editLog->addUnknown();
    }
    void logRecord(int row);
    // The rows' new order, against the order before (the clip rows' handles).
    void logReorder(const std::vector<const void *> &before);
    std::vector<const void *> clipRowHandles() const;
    // Runs a new order of the rows as one layout change. Indexes kept by
    // views and editors (the current cell, the selection, the zoom editor's
    // clip) follow their rows; those on a row that `gone` names become
    // invalid, as the row's clip is gone.
    void reorderRows(const std::function<void()> &change, const std::function<bool(const void *row)> &gone = {});
    static QString emptyString;

    std::vector<RowHandle> m_rows;
    int m_colCount = 2;
    int m_fixedRows = 1;
    int m_bulk = 0;
    bool m_bulkChanged = false;
    ListEditLog *m_editLog = nullptr;
};
