// The main window's Options command.
#include "app/MainWindow.h"
#include "cliplist/ClipList.h"
#include "cliplist/ClipGrid.h"
#include "settings/Config.h"
#include "dialogs/ConfigDialog.h"

#include "settings/AppGlobals.h"

void MainWindow::showOptions()
{
    {
        TfrmConfig dialog(this);
        dialog.exec();
    }
    // The window re-applies its options however the dialog closed (after
    // Cancel they are unchanged), then fits the list to the row count as far
    // as that loses no clip: a list holding more clips keeps them all, and
    // the setting keeps the count the user chose.
    refreshOptions();
    ApplyClipRows(*clipGrid->gridModel(), AppConfig->ClipRows);
    AppConfig->ClipRows = SaneClipRows(AppConfig->ClipRows);
}
