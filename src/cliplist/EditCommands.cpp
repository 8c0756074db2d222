// Changing the clip list row by row: insert, delete, remove duplicates, move,
// sort and clear, and the grid events that feed the list's changed flag.
#include "app/AppGlobals.h"
#include "app/MainForm.h"
#include "cliplist/ClipList.h"
#include "cliplist/PZStringGrid.h"
#include "i18n/Localizer.h"
#include "settings/Config.h"
#include "shell/MessageBoxes.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>

void TSHMainForm::InsertClip1Click()
{
    TPZStringGrid &grid = *StringGrid1;
    if (intR < grid.FixedRows() || intR >= grid.RowCount())
        return;
    grid.InsertRow(intR);
    grid.gridModel()->SetRecord(intR, NewClipRecord());
    // The new empty row is the current clip, and highlighted as such.
    grid.SetCurrent(std::max(grid.Col(), 1), intR);
    grid.selectRow(intR - grid.FixedRows());
}

void TSHMainForm::Delete1Click()
{
    if (intR < 0)
        return;
    // Every row with a selected cell goes (its record with it); the list
    // keeps its length.
    std::vector<int> rows;
    for (const QModelIndex &index : StringGrid1->selectionModel()->selectedIndexes())
        rows.push_back(StringGrid1->gridModel()->gridRow(index));
    StringGrid1->gridModel()->RemoveRowsKeepingCount(rows);
}

void TSHMainForm::RemoveDuplicates1Click()
{
    PZGridModel &grid = *StringGrid1->gridModel();
    grid.RemoveRowsKeepingCount(DuplicateClipRows(grid));
}

void TSHMainForm::MoveDown1Click()
{
    TPZStringGrid &grid = *StringGrid1;
    if (intR >= grid.FixedRows() && intR < grid.RowCount() - 1) {
        grid.ExchangeRows(intR, intR + 1);
        ++intR;
    }
}

void TSHMainForm::MoveUp1Click()
{
    TPZStringGrid &grid = *StringGrid1;
    if (intR > grid.FixedRows() && intR < grid.RowCount()) {
        grid.ExchangeRows(intR, intR - 1);
        --intR;
    }
}

void TSHMainForm::SortClips1Click()
{
    StringGrid1->Sort(1, true);
}

void TSHMainForm::SortDescending1Click()
{
    StringGrid1->Sort(1, false);
}

void TSHMainForm::ClearClipList1Click()
{
    if (!ConfirmBox(LocalizeText(QStringLiteral("Are you sure you want to clear the clip list?")), this))
        return;
    ClearClipRows(*StringGrid1->gridModel());
    MarkListSaved();  // the empty list has nothing to save
    AppConfig->LastUsedClipFile.clear();
    ShowStatus(QString());
}

void TSHMainForm::StringGrid1KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier)
        return;  // Control+Insert and Control+Delete are the menu's shortcuts
    if (key == Qt::Key_Insert)
        InsertClip1Click();
    else if (key == Qt::Key_Delete)
        Delete1Click();
}

void TSHMainForm::StringGrid1ColWidthsChanged()
{
    const int title = StringGrid1->columnWidth(0);
    if (AppConfig && title > 0)
        AppConfig->ClipTitleLength = quint16(title);
    FitClipColumn();
}
