// Find and replace down the current column of the clip list, through the
// modeless find and replace dialogs.
#include "app/MainForm.h"
#include "cliplist/FindReplace.h"
#include "cliplist/PZStringGrid.h"
#include "dialogs/FindReplaceDialog.h"
#include "i18n/Localizer.h"

namespace {

QString notFoundMessage(const QString &find)
{
    return QLatin1Char('"') + find + QLatin1String("\" ") + LocalizeText(QStringLiteral("could not be found."));
}

} // namespace

TFindReplaceDialog *TSHMainForm::FindReplaceDialog(bool replacing)
{
    TFindReplaceDialog *&dialog = replacing ? ReplaceDialog1 : FindDialog1;
    if (!dialog) {
        dialog = new TFindReplaceDialog(replacing ? TFindReplaceDialog::Replace : TFindReplaceDialog::Find, this);
        TFindReplaceDialog *raiser = dialog;
        connect(dialog, &TFindReplaceDialog::find, this, [this, raiser] { FindDialog1Find(raiser); });
        connect(dialog, &TFindReplaceDialog::replace, this, &TSHMainForm::ReplaceDialog1Replace);
        // Find and Replace share the text searched last, whichever of them searched.
        if (TFindReplaceDialog *other = replacing ? FindDialog1 : ReplaceDialog1) {
            dialog->TakeSearchFrom(*other);
            ShareSearch(*dialog, *other);
        }
    }
    return dialog;
}

void TSHMainForm::Find1Click()
{
    ShowFindReplaceDialog(FindReplaceDialog(false), this);
}

void TSHMainForm::FindandReplace1Click()
{
    ShowFindReplaceDialog(FindReplaceDialog(true), this);
}

void TSHMainForm::FindDialog1Find(TFindReplaceDialog *dialog)
{
    TPZStringGrid &grid = *StringGrid1;
    // Below the current row; never in the title row.
    const int from = std::max(intR + 1, grid.FixedRows());
    const int row = FindClipRow(*grid.gridModel(), intC, from, dialog->FindText(), dialog->MatchCase());
    if (row < 0) {
        ShowStatus(notFoundMessage(dialog->FindText()));
        return;
    }
    grid.SetCurrent(grid.Col(), row);
    intR = row;
}

void TSHMainForm::ReplaceDialog1Replace(bool replaceAll)
{
    TPZStringGrid &grid = *StringGrid1;
    const TFindReplaceDialog &dialog = *ReplaceDialog1;
    // From the current row itself; never in the title row.
    const int from = std::max(intR, grid.FixedRows());
    const ReplaceOutcome outcome = ReplaceInClipColumn(*grid.gridModel(), intC, from, dialog.FindText(),
                                                       dialog.ReplaceText(), dialog.MatchCase(), replaceAll);
    if (outcome.count == 0) {
        ShowStatus(notFoundMessage(dialog.FindText()));
        return;
    }
    if (!replaceAll) {
        intR = outcome.row;
        grid.SetCurrent(grid.Col(), outcome.row);
    }
}
