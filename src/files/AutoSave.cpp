// Saving a changed list every five minutes and when the program closes.
#include "app/AppGlobals.h"
#include "app/MainForm.h"
#include "i18n/Localizer.h"
#include "settings/Config.h"
#include "shell/FileUtils.h"
#include "shell/MessageBoxes.h"

#include <QFileInfo>
#include <QPlainTextEdit>

void TSHMainForm::AutoSaveTimerTimer()
{
    TConfig &config = *AppConfig;
    if (config.LastUsedClipFile.isEmpty())
        config.LastUsedClipFile = TempFileName(QStringLiteral("_TC"), 1);
    if (bEditingList && Memo1->document()->isModified()) {
        if (!SaveEditedListText(m_editedListFile))
            return;
    } else if (bListChanged) {
        // A failed write leaves the list changed, so the next tick tries again.
        if (!WriteClipListFile(config.LastUsedClipFile))
            return;
    }
    bListChanged = false;
}

QString TSHMainForm::NewTempClipFileName()
{
    for (int n = 1; n <= 9999; ++n) {
        const QString name = AppConfig->ClipFolderLocation + QStringLiteral("snph%1.Clp").arg(n, 4, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(name))
            return name;
    }
    ShowStatus(LocalizeText(QStringLiteral("File Not Saved: too many temp clip lists.")));
    return {};
}

void TSHMainForm::SaveListOnClose()
{
    const TConfig &config = *AppConfig;
    if (!bListChanged)
        return;
    if (config.AutoSaveOnClose) {
        const QString target = config.LastUsedClipFile.isEmpty() ? NewTempClipFileName() : config.LastUsedClipFile;
        if (!target.isEmpty())
            WriteClipListFile(target);
    } else if (config.PromptToSaveChangesOnClose) {
        if (ConfirmBox(LocalizeText(QStringLiteral("Save Clipboard List?")), this))
            SaveClipList1Click();
    }
}
