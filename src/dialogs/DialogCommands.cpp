// The main window's commands that open the tip of the day and the about box.
#include "app/AppGlobals.h"
#include "app/MainForm.h"
#include "dialogs/AboutBox.h"
#include "dialogs/TipOfTheDayDlg.h"
#include "i18n/Localizer.h"
#include "settings/Config.h"

void TSHMainForm::TipoftheDay1Click()
{
    TTipOfTheDayDlg &tips = *TipOfTheDayDlg1;
    const bool english = AppConfig->Language == QLatin1String("English");
    tips.Tips = TTipOfTheDayDlg::TipsOfLanguage(english ? QString() : LanguageFilePath(AppFolder, AppConfig->Language));
    tips.ShowOnStart = AppConfig->ShowTips;
    tips.StartingTip = AppConfig->StartingTip;
    tips.Execute(this);
    // The session ended while the tip was open: the settings are written
    // already and stay as the close left them.
    if (m_closed)
        return;
    AppConfig->ShowTips = tips.ShowOnStart;
    AppConfig->StartingTip = tips.StartingTip;
    QString error;
    if (!AppConfig->SaveOptions(&error))
        ShowStatus(error);
}

void TSHMainForm::About1Click()
{
    TAboutBox box(this);
    box.exec();
}
