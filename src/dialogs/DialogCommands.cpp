// The main window's commands that open the tip of the day and the about box.
#include "settings/AppGlobals.h"
#include "app/MainWindow.h"
#include "dialogs/AboutBox.h"
#include "dialogs/TipOfTheDayDialog.h"
#include "i18n/Localizer.h"
#include "settings/Config.h"

void MainWindow::showTipOfTheDay()
{
    TipOfTheDayDialog &tips = *tipOfTheDay;
    const bool english = AppConfig->Language == QLatin1String("English");
    tips.Tips = TipOfTheDayDialog::TipsOfLanguage(english ? QString() : LanguageFilePath(AppFolder, AppConfig->Language));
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
        showStatus(error);
}

void MainWindow::showAbout()
{
    AboutBox box(this);
    box.exec();
}
