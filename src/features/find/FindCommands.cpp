// Find and replace down the current column of the clip list, through the
// modeless find and replace dialogs.
#include "features/find/FindCommands.h"

#include "core/i18n/Localizer.h"
#include "document/ClipGrid.h"
#include "document/ClipListDocument.h"
#include "document/FindReplace.h"
#include "document/ListWindow.h"
#include "features/find/FindReplaceDialog.h"

namespace {

QString notFoundMessage(const QString &find)
{
    return QLatin1Char('"') + find + QLatin1String("\" ") + LocalizeText(QStringLiteral("could not be found."));
}

} // namespace

FindCommands::FindCommands(ClipListDocument &document, ListWindow &window) : m_document(document), m_window(window)
{
}

FindReplaceDialog *FindCommands::findReplaceDialog(bool replacing)
{
    FindReplaceDialog *&dialog = replacing ? m_replaceDialog : m_findDialog;
    if (!dialog) {
        dialog = new FindReplaceDialog(replacing ? FindReplaceDialog::Replace : FindReplaceDialog::Find,
                                       m_window.dialogParent());
        FindReplaceDialog *raiser = dialog;
        connect(dialog, &FindReplaceDialog::find, this, [this, raiser] { findNext(raiser); });
        connect(dialog, &FindReplaceDialog::replace, this, &FindCommands::replace);
        // Find and Replace share the text searched last, whichever of them searched.
        if (FindReplaceDialog *other = replacing ? m_findDialog : m_replaceDialog) {
            dialog->TakeSearchFrom(*other);
            ShareSearch(*dialog, *other);
        }
    }
    return dialog;
}

void FindCommands::find()
{
    ShowFindReplaceDialog(findReplaceDialog(false), m_window.dialogParent());
}

void FindCommands::findAndReplace()
{
    ShowFindReplaceDialog(findReplaceDialog(true), m_window.dialogParent());
}

void FindCommands::findNext(FindReplaceDialog *dialog)
{
    ClipGrid &grid = m_document.grid();
    // Below the current row; never in the title row.
    const int from = std::max(m_document.currentRow() + 1, grid.fixedRows());
    const int row = FindClipRow(*grid.gridModel(), m_document.currentColumn(), from, dialog->FindText(), dialog->MatchCase());
    if (row < 0) {
        m_window.showStatus(notFoundMessage(dialog->FindText()));
        return;
    }
    grid.setCurrentCell(grid.currentGridColumn(), row);
    m_document.setCurrentRow(row);
}

void FindCommands::replace(bool replaceAll)
{
    ClipGrid &grid = m_document.grid();
    const FindReplaceDialog &dialog = *m_replaceDialog;
    // From the current row itself; never in the title row.
    const int from = std::max(m_document.currentRow(), grid.fixedRows());
    const ReplaceOutcome outcome = ReplaceInClipColumn(*grid.gridModel(), m_document.currentColumn(), from, dialog.FindText(),
                                                       dialog.ReplaceText(), dialog.MatchCase(), replaceAll);
    if (outcome.count == 0) {
        m_window.showStatus(notFoundMessage(dialog.FindText()));
        return;
    }
    if (!replaceAll) {
        m_document.setCurrentRow(outcome.row);
        grid.setCurrentCell(grid.currentGridColumn(), outcome.row);
    }
}
