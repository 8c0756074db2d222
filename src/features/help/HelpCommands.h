#pragma once

#include <memory>

class ListWindow;
class TipOfTheDayDialog;

// The Help menu's commands: the help, a web page or a mail, the tip of the
// day (which keeps its place between showings) and the about box.
class HelpCommands final
{
public:
    explicit HelpCommands(ListWindow &window);
    ~HelpCommands();

    void showHelpContents();
    void searchHelpKeyword();
    void openGettingStartedVideo();
    void openSnapholdWebPage();
    void openTarnwellWebPage();
    void openOtherSoftwarePage();
    void emailFeedback();
    void showTipOfTheDay();
    void showAbout();

private:
    ListWindow &m_window;
    std::unique_ptr<TipOfTheDayDialog> m_tipOfTheDay;
};
