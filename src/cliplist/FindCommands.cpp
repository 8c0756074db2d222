// Find and replace down the current column of the clip list, through the
// modeless find and replace dialogs.
#include "app/MainWindow.h"
#include "cliplist/FindReplace.h"
#include "cliplist/ClipGrid.h"
#include "dialogs/FindReplaceDialog.h"
#include "i18n/Localizer.h"

namespace {

QString notFoundMessage(const QString &find)
{
    return QLatin1Char('"') + find + QLatin1String("\" ") + LocalizeText(QStringLiteral("could not be found."));
}

} // namespace

FindReplaceDialog *MainWindow::findReplaceDialog(bool replacing)
{
    FindReplaceDialog *&dialog = replacing ? replaceDialog : findDialog;
    if (!dialog) {
        dialog = new FindReplaceDialog(replacing ? FindReplaceDialog::Replace : FindReplaceDialog::Find, this);
        FindReplaceDialog *raiser = dialog;
        connect(dialog, &FindReplaceDialog::find, this, [this, raiser] { findNext(raiser); });
        connect(dialog, &FindReplaceDialog::replace, this, &MainWindow::replace);
        // Find and Replace share the text searched last, whichever of them searched.
        if (FindReplaceDialog *other = replacing ? findDialog : replaceDialog) {
            dialog->TakeSearchFrom(*other);
            ShareSearch(*dialog, *other);
        }
    }
    return dialog;
}

void MainWindow::find()
{
    ShowFindReplaceDialog(findReplaceDialog(false), this);
}

void MainWindow::findAndReplace()
{
    ShowFindReplaceDialog(findReplaceDialog(true), this);
}

void MainWindow::findNext(FindReplaceDialog *dialog)
{
    ClipGrid &grid = *clipGrid;
    // Below the current row; never in the title row.
    const int from = std::max(m_document->currentRow() + 1, grid.fixedRows());
    const int row = FindClipRow(*grid.gridModel(), m_document->currentColumn(), from, dialog->FindText(), dialog->MatchCase());
    if (row < 0) {
        showStatus(notFoundMessage(dialog->FindText()));
        return;
    }
    grid.setCurrentCell(grid.currentGridColumn(), row);
    m_document->setCurrentRow(row);
}

void MainWindow::replace(bool replaceAll)
{
    ClipGrid &grid = *clipGrid;
    const FindReplaceDialog &dialog = *replaceDialog;
    // From the current row itself; never in the title row.
    const int from = std::max(m_document->currentRow(), grid.fixedRows());
    const ReplaceOutcome outcome = ReplaceInClipColumn(*grid.gridModel(), m_document->currentColumn(), from, dialog.FindText(),
                                                       dialog.ReplaceText(), dialog.MatchCase(), replaceAll);
    if (outcome.count == 0) {
        showStatus(notFoundMessage(dialog.FindText()));
        return;
    }
    if (!replaceAll) {
        m_document->setCurrentRow(outcome.row);
        grid.setCurrentCell(grid.currentGridColumn(), outcome.row);
    }
}
