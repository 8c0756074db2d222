// The main window's commands that only open the help, a web page or a mail.
#include "app/AppGlobals.h"
#include "app/MainForm.h"
#include "dialogs/HelpWindow.h"
#include "i18n/Localizer.h"
#include "settings/Config.h"
#include "shell/Launching.h"
#include "shell/MessageBoxes.h"


namespace {
constexpr int OtherSoftwareTopic = 10020;
}

void TSHMainForm::Contents1Click()
{
    ShowHelpContents();
}

void TSHMainForm::KeywordSearch1Click()
{
    ShowHelpSearch();
}

void TSHMainForm::GettingStartedVideo1Click()
{
    OpenWebPage(AppConfig->VideoPageUrl, false);
}

void TSHMainForm::SnapholdWebPage1Click()
{
    OpenWebPage(AppConfig->ProductPageUrl, false);
}

void TSHMainForm::TarnwellWebPage1Click()
{
    OpenWebPage(AppConfig->HomePageUrl, false);
}

void TSHMainForm::OtherTarnwellSoftware1Click()
{
    // Declined or failed: the help's page about the other software instead.
    if (!OpenWebPage(AppConfig->HomePageUrl, true))
        ShowHelpTopic(OtherSoftwareTopic);
}

void TSHMainForm::EmailFeedback1Click()
{
    if (ConfirmBox(LocalizeText(QStringLiteral("Note that we do not provide help support for free software. "
                                               "We will fix defects and appreciate suggested improvements.")),
                   this))
        ShellOpen(MailLink(AppConfig->SupportEmail, QStringLiteral("Snaphold Feedback")));
}
