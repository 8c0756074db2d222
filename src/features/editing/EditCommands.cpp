// Changing the clip list row by row: insert, delete, remove duplicates, move,
// sort and clear, the row colour, and the grid events that feed the list's
// changed flag.
#include "features/editing/EditCommands.h"

#include "core/i18n/Localizer.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/MessageBoxes.h"
#include "document/ClipGrid.h"
#include "document/ClipList.h"
#include "document/ClipListDocument.h"
#include "document/ListWindow.h"

#include <QHeaderView>

EditCommands::EditCommands(ClipListDocument &document, ListWindow &window, std::function<void()> fitClipColumn)
    : m_document(document), m_window(window), m_fitClipColumn(std::move(fitClipColumn))
{
    ClipGrid &grid = m_document.grid();
    connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section) {
        if (section == 0)
            clipGridColumnWidthsChanged();
    });
    connect(&grid, &ClipGrid::keyPressed, this, &EditCommands::clipGridKeyPressed);
}

void EditCommands::insertClip()
{
    ClipGrid &grid = m_document.grid();
    if (m_document.currentRow() < grid.fixedRows() || m_document.currentRow() >= grid.gridRowCount())
        return;
    grid.insertGridRow(m_document.currentRow());
    grid.gridModel()->setRecord(m_document.currentRow(), newClipRecord());
    // The new empty row is the current clip, and highlighted as such.
    grid.setCurrentCell(std::max(grid.currentGridColumn(), 1), m_document.currentRow());
    grid.highlightRow(m_document.currentRow());
}

void EditCommands::deleteClips()
{
    if (m_document.currentRow() < 0)
        return;
    // Every row with a selected cell goes (its record with it); the list
    // keeps its length.
    ClipGrid &grid = m_document.grid();
    std::vector<int> rows;
    for (const QModelIndex &index : grid.selectionModel()->selectedIndexes())
        rows.push_back(grid.gridModel()->gridRow(index));
    grid.gridModel()->removeRowsKeepingCount(rows);
}

void EditCommands::removeDuplicates()
{
    ClipGridModel &grid = m_document.model();
    grid.removeRowsKeepingCount(DuplicateClipRows(grid));
}

void EditCommands::moveClipDown()
{
    ClipGrid &grid = m_document.grid();
    if (m_document.currentRow() >= grid.fixedRows() && m_document.currentRow() < grid.gridRowCount() - 1) {
        grid.exchangeRows(m_document.currentRow(), m_document.currentRow() + 1);
        m_document.setCurrentRow(m_document.currentRow() + 1);
    }
}

void EditCommands::moveClipUp()
{
    ClipGrid &grid = m_document.grid();
    if (m_document.currentRow() > grid.fixedRows() && m_document.currentRow() < grid.gridRowCount()) {
        grid.exchangeRows(m_document.currentRow(), m_document.currentRow() - 1);
        m_document.setCurrentRow(m_document.currentRow() - 1);
    }
}

void EditCommands::sortAscending()
{
    m_document.grid().sortRows(1, true);
}

void EditCommands::sortDescending()
{
    m_document.grid().sortRows(1, false);
}

void EditCommands::clearClipList()
{
    if (!ConfirmBox(LocalizeText(QStringLiteral("Are you sure you want to clear the clip list?")), m_window.dialogParent()))
        return;
    ClearClipRows(m_document.model());
    m_document.markSaved();  // the empty list has nothing to save
    m_document.setFileName(QString());
    m_window.showStatus(QString());
}

void EditCommands::changeClipColor()
{
    ClipGrid &grid = m_document.grid();
    if (m_document.currentRow() < grid.fixedRows() || m_document.currentRow() >= grid.gridRowCount())
        return;
    if (!m_colorDialog.Execute(m_window.dialogParent()))
        return;
    const QColor chosen = m_colorDialog.Color;
    // Stored as the list files keep it: 0x00BBGGRR.
    EnsureClipRecord(*grid.gridModel(), m_document.currentRow());
    grid.gridModel()->setClipColor(m_document.currentRow(), qint32(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16)));
}

void EditCommands::clipGridKeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier)
        return;  // Control+Insert and Control+Delete are the menu's shortcuts
    if (key == Qt::Key_Insert)
        insertClip();
    else if (key == Qt::Key_Delete)
        deleteClips();
}

void EditCommands::clipGridColumnWidthsChanged()
{
    const int title = m_document.grid().columnWidth(0);
    if (AppConfig && title > 0)
        AppConfig->ClipTitleLength = quint16(title);
    m_fitClipColumn();
}
