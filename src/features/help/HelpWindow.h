#pragma once

#include <QMainWindow>
#include <QTextBrowser>

#include <memory>

class QLineEdit;
class QTabWidget;
class SnapholdHelp;

// Shows the pages of the help and loads their style sheets and pictures
// from the compiled help file.
class HelpBrowser final : public QTextBrowser
{
    Q_OBJECT
public:
    HelpBrowser(const SnapholdHelp &help, QWidget *parent);
    QVariant loadResource(int type, const QUrl &name) override;

private:
    const SnapholdHelp &m_help;
};

// The help window: contents, index and full-text search beside the page.
class HelpWindow final : public QMainWindow
{
    Q_OBJECT
public:
    explicit HelpWindow(std::unique_ptr<SnapholdHelp> help, QWidget *parent = nullptr);
    ~HelpWindow() override;

    void ShowContents();
    // Brings the search page up with an empty query, ready for typing.
    void ShowSearch();
    // The page of a numbered topic; the contents for a number without one.
    void ShowTopic(int topic);
    void ShowPage(const QUrl &url);

    HelpBrowser *Browser1 = nullptr;
    QTabWidget *tabNavigation = nullptr;
    QLineEdit *edtIndexFilter = nullptr;

protected:
    // A new language chosen while the window is kept: its texts follow.
    void changeEvent(QEvent *event) override;

private:
    void ShowTexts();
    void OpenLink(const QUrl &url);
    void BringUp();

    // Released before the widgets that show the help's models.
    std::unique_ptr<SnapholdHelp> m_owned;
    SnapholdHelp &m_help;
};

// The program's one help window, made on first use. False (after telling the
// user) when the help cannot be shown.
bool ShowHelpContents();
bool ShowHelpSearch();
bool ShowHelpTopic(int topic);
// The window when it was made, for tests; null before.
HelpWindow *HelpWindowIfOpen();
