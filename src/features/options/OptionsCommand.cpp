// The Options command.
#include "features/options/OptionsCommand.h"

#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "document/ClipList.h"
#include "document/ClipListDocument.h"
#include "features/options/OptionsDialog.h"

OptionsCommand::OptionsCommand(ClipListDocument &document, ListWindow &window, std::function<void()> refreshLists,
                               std::function<void()> applyOptions)
    : m_document(document), m_window(window), m_refreshLists(std::move(refreshLists)),
      m_applyOptions(std::move(applyOptions))
{
}

void OptionsCommand::showOptions()
{
    {
        OptionsDialog dialog(m_window, m_refreshLists, m_applyOptions);
        dialog.exec();
    }
    // The window re-applies its options however the dialog closed (after
    // Cancel they are unchanged), then fits the list to the row count as far
    // as that loses no clip: a list holding more clips keeps them all, and
    // the setting keeps the count the user chose.
    m_applyOptions();
    ApplyClipRows(m_document.model(), AppConfig->ClipRows);
    AppConfig->ClipRows = SaneClipRows(AppConfig->ClipRows);
}
