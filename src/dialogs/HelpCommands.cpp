// The main window's commands that only open the help, a web page or a mail.
#include "settings/AppGlobals.h"
#include "app/MainWindow.h"
#include "dialogs/HelpWindow.h"
#include "i18n/Localizer.h"
#include "settings/Config.h"
#include "shell/Launching.h"
#include "shell/MessageBoxes.h"


namespace {
constexpr int OtherSoftwareTopic = 10020;
}

void MainWindow::showHelpContents()
{
    ShowHelpContents();
}

void MainWindow::searchHelpKeyword()
{
    ShowHelpSearch();
}

void MainWindow::openGettingStartedVideo()
{
    OpenWebPage(AppConfig->VideoPageUrl, false);
}

void MainWindow::openSnapholdWebPage()
{
    OpenWebPage(AppConfig->ProductPageUrl, false);
}

void MainWindow::openTarnwellWebPage()
{
    OpenWebPage(AppConfig->HomePageUrl, false);
}

void MainWindow::openOtherSoftwarePage()
{
    // Declined or failed: the help's page about the other software instead.
    if (!OpenWebPage(AppConfig->HomePageUrl, true))
        ShowHelpTopic(OtherSoftwareTopic);
}

void MainWindow::emailFeedback()
{
    if (ConfirmBox(LocalizeText(QStringLiteral("Note that we do not provide help support for free software. "
                                               "We will fix defects and appreciate suggested improvements.")),
                   this))
        ShellOpen(MailLink(AppConfig->SupportEmail, QStringLiteral("Snaphold Feedback")));
}
