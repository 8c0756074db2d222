// The main window's Options command.
#include "app/MainForm.h"
#include "cliplist/ClipList.h"
#include "cliplist/PZStringGrid.h"
#include "settings/Config.h"
#include "settings/ConfigDialog.h"

#include "app/AppGlobals.h"

void TSHMainForm::Options1Click()
{
    {
        TfrmConfig dialog(this);
        dialog.exec();
    }
    // The window re-applies its options however the dialog closed (after
    // Cancel they are unchanged), then fits the list to the row count as far
    // as that loses no clip: a list holding more clips keeps them all, and
    // the setting keeps the count the user chose.
    RefreshOptions();
    ApplyClipRows(*StringGrid1->gridModel(), AppConfig->ClipRows);
    AppConfig->ClipRows = SaneClipRows(AppConfig->ClipRows);
}
