#pragma once

#include "document/ClipGridModel.h"

#include <QTableView>

// The clip grid: a table view over its own ClipGridModel, with row operations
// that keep the view where the user had it, sorting by a click on the title
// row with a sort indicator, optional new rows on keyboard navigation, and
// delimited text import and export. Rows and columns are grid coordinates:
// row 0 is the title row, shown as the header.
class ClipGrid : public QTableView
{
    Q_OBJECT
public:
    enum OnKeyDown : quint8 { kdNever, kdAlways, kdLastRowNotEmpty };
    enum OnTitleClick : quint8 { tcNone, tcAscending, tcDescending, tcBoth };

    explicit ClipGrid(QWidget *parent = nullptr);
    ~ClipGrid() override;

    ClipGridModel *gridModel() const { return m_model; }
    using QTableView::edit;

    // --- the base grid's vocabulary
    int gridRowCount() const { return m_model->gridRowCount(); }
    void setGridRowCount(int rows) { m_model->setGridRowCount(rows); }
    int gridColumnCount() const { return m_model->gridColumnCount(); }
    void setGridColumnCount(int cols) { m_model->setGridColumnCount(cols); }
    int fixedRows() const { return m_model->fixedRows(); }
    const QString &cell(int col, int row) const { return m_model->cell(col, row); }
    void setCell(int col, int row, const QString &text) { m_model->setCell(col, row, text); }
    int currentGridRow() const;  // the current row; a fixed row when nothing is current
    int currentGridColumn() const;
    void setCurrentCell(int col, int row);
    // The cell under a point of the viewport; row 0 for the title row, -1 outside.
    void cellAt(const QPoint &pos, int *col, int *row) const;
    // Makes the row the only selected one, whatever modifier keys are held:
    // a shortcut's Ctrl would make the view's own selectRow a toggle.
    void highlightRow(int row);
    // The top grid row of the selection; -1 when nothing is selected.
    int selectionTop() const;
    // A cell is being edited in place.
    bool isEditingCell() const { return state() == QAbstractItemView::EditingState; }

    // --- operations
    void sortRows(int byColumn, bool ascending);
    void insertGridRow(int intRow);
    void deleteGridRow(int intRow);
    void exchangeRows(int i, int j);
    void addRow();
    void insertGridColumn(int intColumn);
    void insertGridColumnAfter(int intColumn) { insertGridColumn(intColumn + 1); }
    void deleteGridColumn(int intCol);
    void moveBlankRowsToBottom() { m_model->moveBlankRowsToBottom(); }
    void resetSortIndicator();
    void copyRow(int intRow) const;
    void pasteRow(int intRow);
    // Throw SnapholdError when the file cannot be written or read.
    void exportToFile(const QString &strFileName, QChar delimiter, bool bFirstRowHeader) const;
    void exportToCsv(const QString &strFileName, bool FirstRowContainsFieldNames) const
    {
        exportToFile(strFileName, QLatin1Char(','), FirstRowContainsFieldNames);
    }
    void importFromFile(const QString &strFileName, QChar delimiter, bool bAppend, bool bFirstRowHeader);
    void importFromCsv(const QString &strFileName, bool bAppend)
    {
        importFromFile(strFileName, QLatin1Char(','), bAppend, true);
    }
    void loadColumnWidths(const QString &sIniFile);
    void saveColumnWidths(const QString &sIniFile) const;

    bool modified() const { return m_model->modified; }
    void setModified(bool on) { m_model->modified = on; }
    bool eolToSpace() const { return m_model->eolToSpace; }
    void setEolToSpace(bool on) { m_model->eolToSpace = on; }
    OnKeyDown newRowOnKeyDown = kdAlways;
    OnTitleClick sortOnTitleClick = tcBoth;
    bool sortsAscending() const { return m_ascending; }
    int sortColumn() const { return m_colA; }
    const QString aboutText = QStringLiteral("TPZStringGrid v1.02");

signals:
    // A mouse press anywhere on the grid, title row included, before the
    // grid's own title-click sort. currentGridRow 0 is the title row; -1 is outside.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int col, int row);
    // Any column width changed.
    void columnWidthsChanged(ClipGrid *sender);
    // A key pressed in the grid, before the grid's own handling.
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    // The input focus left the grid (and its in-place editor).
    void focusLeft();
    // A key moved the current cell (grid coordinates).
    void keyboardMoved(int col, int row);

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

    ClipGridModel *m_model;
    bool m_ascending = true;
    int m_colA = -1;
    QMetaObject::Connection m_focusWatch;  // the application's focus changes, for focusLeft
};
