// The Help menu's commands: the help, web pages, mail, the tip of the day
// and the about box.
#include "features/help/HelpCommands.h"

#include "core/i18n/Localizer.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/Launching.h"
#include "core/shell/MessageBoxes.h"
#include "document/ListWindow.h"
#include "features/help/AboutBox.h"
#include "features/help/HelpWindow.h"
#include "features/help/TipOfTheDayDialog.h"

namespace {
constexpr int OtherSoftwareTopic = 10020;
}

HelpCommands::HelpCommands(ListWindow &window)
    : m_window(window), m_tipOfTheDay(std::make_unique<TipOfTheDayDialog>())
{
    m_tipOfTheDay->Tips = TipOfTheDayDialog::BuiltInTips();
}

HelpCommands::~HelpCommands() = default;

void HelpCommands::showHelpContents()
{
    ShowHelpContents();
}

void HelpCommands::searchHelpKeyword()
{
    ShowHelpSearch();
}

void HelpCommands::openGettingStartedVideo()
{
    OpenWebPage(AppConfig->VideoPageUrl, false);
}

void HelpCommands::openSnapholdWebPage()
{
    OpenWebPage(AppConfig->ProductPageUrl, false);
}

void HelpCommands::openTarnwellWebPage()
{
    OpenWebPage(AppConfig->HomePageUrl, false);
}

void HelpCommands::openOtherSoftwarePage()
{
    // Declined or failed: the help's page about the other software instead.
    if (!OpenWebPage(AppConfig->HomePageUrl, true))
        ShowHelpTopic(OtherSoftwareTopic);
}

void HelpCommands::emailFeedback()
{
    if (ConfirmBox(LocalizeText(QStringLiteral("Note that we do not provide help support for free software. "
                                               "We will fix defects and appreciate suggested improvements.")),
                   m_window.dialogParent()))
        ShellOpen(MailLink(AppConfig->SupportEmail, QStringLiteral("Snaphold Feedback")));
}

void HelpCommands::showTipOfTheDay()
{
    TipOfTheDayDialog &tips = *m_tipOfTheDay;
    const bool english = AppConfig->Language == QLatin1String("English");
    tips.Tips = TipOfTheDayDialog::TipsOfLanguage(english ? QString() : LanguageFilePath(AppFolder, AppConfig->Language));
    tips.ShowOnStart = AppConfig->ShowTips;
    tips.StartingTip = AppConfig->StartingTip;
    tips.Execute(m_window.dialogParent());
    // The session ended while the tip was open: the settings are written
    // already and stay as the close left them.
    if (m_window.isClosed())
        return;
    AppConfig->ShowTips = tips.ShowOnStart;
    AppConfig->StartingTip = tips.StartingTip;
    QString error;
    if (!AppConfig->SaveOptions(&error))
        m_window.showStatus(error);
}

void HelpCommands::showAbout()
{
    AboutBox box(m_window.dialogParent());
    box.exec();
}
