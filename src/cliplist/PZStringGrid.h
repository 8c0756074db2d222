#pragma once

#include "cliplist/PZGridModel.h"

#include <QTableView>

// The clip grid: a table view over its own PZGridModel, with row operations
// that keep the view where the user had it, sorting by a click on the title
// row with a sort indicator, optional new rows on keyboard navigation, and
// delimited text import and export. Rows and columns are grid coordinates:
// row 0 is the title row, shown as the header.
class TPZStringGrid : public QTableView
{
    Q_OBJECT
public:
    enum TOnKeyDown : quint8 { kdNever, kdAlways, kdLastRowNotEmpty };
    enum TOnTitleClick : quint8 { tcNone, tcAscending, tcDescending, tcBoth };

    explicit TPZStringGrid(QWidget *parent = nullptr);
    ~TPZStringGrid() override;

    PZGridModel *gridModel() const { return m_model; }
    using QTableView::edit;

    // --- the base grid's vocabulary
    int RowCount() const { return m_model->RowCount(); }
    void SetRowCount(int rows) { m_model->SetRowCount(rows); }
    int ColCount() const { return m_model->ColCount(); }
    void SetColCount(int cols) { m_model->SetColCount(cols); }
    int FixedRows() const { return m_model->FixedRows(); }
    const QString &Cell(int col, int row) const { return m_model->Cell(col, row); }
    void SetCell(int col, int row, const QString &text) { m_model->SetCell(col, row, text); }
    int Row() const;  // the current row; a fixed row when nothing is current
    int Col() const;
    void SetCurrent(int col, int row);
    // The cell under a point of the viewport; row 0 for the title row, -1 outside.
    void MouseToCell(const QPoint &pos, int *col, int *row) const;
    // The top grid row of the selection; -1 when nothing is selected.
    int SelectionTop() const;
    // A cell is being edited in place.
    bool EditorMode() const { return state() == QAbstractItemView::EditingState; }

    // --- operations
    void Sort(int byColumn, bool ascending);
    void InsertRow(int intRow);
    void DeleteRow(int intRow);
    void ExchangeRows(int i, int j);
    void AddRow();
    void InsertColumn(int intColumn);
    void InsertColumnAfter(int intColumn) { InsertColumn(intColumn + 1); }
    void DeleteColumn(int intCol);
    void MoveBlankRowsToBottom() { m_model->MoveBlankRowsToBottom(); }
    void ResetSortIndicator();
    void CopyRow(int intRow) const;
    void PasteRow(int intRow);
    // Throw SnapholdError when the file cannot be written or read.
    void ExportToFile(const QString &strFileName, QChar delimiter, bool bFirstRowHeader) const;
    void ExportToCSV(const QString &strFileName, bool FirstRowContainsFieldNames) const
    {
        ExportToFile(strFileName, QLatin1Char(','), FirstRowContainsFieldNames);
    }
    void ImportFromFile(const QString &strFileName, QChar delimiter, bool bAppend, bool bFirstRowHeader);
    void ImportFromCSV(const QString &strFileName, bool bAppend)
    {
        ImportFromFile(strFileName, QLatin1Char(','), bAppend, true);
    }
    void LoadColWidths(const QString &sIniFile);
    void SaveColWidths(const QString &sIniFile) const;

    bool Modified() const { return m_model->Modified; }
    void SetModified(bool on) { m_model->Modified = on; }
    bool EOLToSpace() const { return m_model->EOLToSpace; }
    void SetEOLToSpace(bool on) { m_model->EOLToSpace = on; }
    TOnKeyDown NewRowOnKeyDown = kdAlways;
    TOnTitleClick SortOnTitleClick = tcBoth;
    bool Ascending() const { return m_ascending; }
    int SortColumn() const { return m_colA; }
    const QString About = QStringLiteral("TPZStringGrid v1.02");

signals:
    // A mouse press anywhere on the grid, title row included, before the
    // grid's own title-click sort. Row 0 is the title row; -1 is outside.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int col, int row);
    // Any column width changed.
    void OnColWidthsChanged(TPZStringGrid *sender);
    // A key pressed in the grid, before the grid's own handling.
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // The input focus left the grid (and its in-place editor).
    void Exit();
    // A key moved the current cell (grid coordinates).
    void KeyboardMoved(int col, int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct View {
        int hScroll, vScroll;
        QItemSelection selection;
    };
    View saveView() const;
    void restoreView(const View &view);
    void titleClick(int col);
    void updateSortIndicator();
    // A column of width 0 (the hidden title column) is never current: the
    // current cell moves to the nearest column that can be seen.
    void keepCurrentInShownColumn();
    bool m_fixingCurrent = false;

    PZGridModel *m_model;
    bool m_ascending = true;
    int m_colA = -1;
    QMetaObject::Connection m_focusWatch;  // the application's focus changes, for Exit
};
