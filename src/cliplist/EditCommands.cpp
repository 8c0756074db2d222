// Changing the clip list row by row: insert, delete, remove duplicates, move,
// sort and clear, and the grid events that feed the list's changed flag.
#include "settings/AppGlobals.h"
#include "app/MainWindow.h"
#include "cliplist/ClipList.h"
#include "cliplist/ClipGrid.h"
#include "i18n/Localizer.h"
#include "settings/Config.h"
#include "shell/MessageBoxes.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>

void MainWindow::insertClip()
{
    ClipGrid &grid = *clipGrid;
    if (m_document->currentRow() < grid.fixedRows() || m_document->currentRow() >= grid.gridRowCount())
        return;
    grid.insertGridRow(m_document->currentRow());
    grid.gridModel()->setRecord(m_document->currentRow(), newClipRecord());
    // The new empty row is the current clip, and highlighted as such.
    grid.setCurrentCell(std::max(grid.currentGridColumn(), 1), m_document->currentRow());
    grid.selectRow(m_document->currentRow() - grid.fixedRows());
}

void MainWindow::deleteClips()
{
    if (m_document->currentRow() < 0)
        return;
    // Every row with a selected cell goes (its record with it); the list
    // keeps its length.
    std::vector<int> rows;
    for (const QModelIndex &index : clipGrid->selectionModel()->selectedIndexes())
        rows.push_back(clipGrid->gridModel()->gridRow(index));
    clipGrid->gridModel()->removeRowsKeepingCount(rows);
}

void MainWindow::removeDuplicates()
{
    ClipGridModel &grid = *clipGrid->gridModel();
    grid.removeRowsKeepingCount(DuplicateClipRows(grid));
}

void MainWindow::moveClipDown()
{
    ClipGrid &grid = *clipGrid;
    if (m_document->currentRow() >= grid.fixedRows() && m_document->currentRow() < grid.gridRowCount() - 1) {
        grid.exchangeRows(m_document->currentRow(), m_document->currentRow() + 1);
        m_document->setCurrentRow(m_document->currentRow() + 1);
    }
}

void MainWindow::moveClipUp()
{
    ClipGrid &grid = *clipGrid;
    if (m_document->currentRow() > grid.fixedRows() && m_document->currentRow() < grid.gridRowCount()) {
        grid.exchangeRows(m_document->currentRow(), m_document->currentRow() - 1);
        m_document->setCurrentRow(m_document->currentRow() - 1);
    }
}

void MainWindow::sortAscending()
{
    clipGrid->sortRows(1, true);
}

void MainWindow::sortDescending()
{
    clipGrid->sortRows(1, false);
}

void MainWindow::clearClipList()
{
    if (!ConfirmBox(LocalizeText(QStringLiteral("Are you sure you want to clear the clip list?")), this))
        return;
    ClearClipRows(*clipGrid->gridModel());
    m_document->markSaved();  // the empty list has nothing to save
    AppConfig->LastUsedClipFile.clear();
    showStatus(QString());
}

void MainWindow::clipGridKeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier)
        return;  // Control+Insert and Control+Delete are the menu's shortcuts
    if (key == Qt::Key_Insert)
        insertClip();
    else if (key == Qt::Key_Delete)
        deleteClips();
}

void MainWindow::clipGridColumnWidthsChanged()
{
    const int title = clipGrid->columnWidth(0);
    if (AppConfig && title > 0)
        AppConfig->ClipTitleLength = quint16(title);
    fitClipColumn();
}
