#pragma once

#include "app/Features.h"
#include "document/ClipListDocument.h"
#include "document/ListWindow.h"

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QTimer>

#include <memory>

class ClipGrid;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSessionManager;
class QSystemTrayIcon;
class QToolBar;
struct RemoteRequest;

// The main window: builds the grid, menus, toolbar and tray icon, makes the
// features (Features.h), which reach it only through ListWindow, gives each
// action its command, shows status, and runs the program's life cycle.
class MainWindow final : public QMainWindow, public ListWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    ClipListDocument &document() const { return *m_document; }
    Features &features() const { return *m_features; }
    // Whether the window stays hidden when start-up ends.
    bool startsHidden() const { return m_startHidden; }

    // --- ListWindow
    void showStatus(const QString &text) override;
    QString statusText() const override;
    void reportError(const QString &message) override;
    QWidget *dialogParent() override { return this; }
    QAction *action(const QString &name) const override;  // by object name ("Exit1")
    void setTrayHint(const QString &hint) override;
    void setTrayIcon(const QIcon &icon) override;
    bool isMinimizedToTray() const override { return m_minimizedToTray; }
    void minimizeToTray() override;
    void restoreFromTray() override;
    void setStaysOnTop(bool onTop) override;
    bool isClosed() const override { return m_closed; }
    bool isEndingWithoutQuestions() const override { return m_endingWithoutQuestions; }

    // --- the window's own commands and states
    void minimizeToTaskbar();
    void applyStayOnTop();
    // Applies the settings to the window (after start-up and the options).
    void refreshOptions();
    void fitClipColumn();
    // Exit, the tray's Close or a termination signal: closes in order,
    // whatever the tray option says.
    void endSession();
    // A termination signal or the display gone: the run ends at once, asking
    // nothing (an open question is closed); unsaved clips stay journaled.
    void endWithoutQuestions();
    // The desktop asks for the data (log-off, checkpoints): the list is saved
    // or the user asked as on exit; the run goes on. Null: the question may be asked.
    void commitSessionData(QSessionManager *manager);
    // Another start of the program asked for the window.
    void restoreRequested();
    // A remote-control request; an empty text when done, otherwise why not.
    QString runRemoteRequest(const RemoteRequest &request);

signals:
    // The window has closed for good and written the settings: the run ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createMenus();
    void createFeatures();
    void connectActions();
    void createWindow();
    void firstShown();
    void windowShown();
    bool mayClose();
    void showForQuestion();
    // False when a save at the end failed and the user chose to stay.
    bool closeWindow();
    void saveWindowSettings();
    void restoreWindow();
    void minimizeWindow();
    void toggleStayOnTop();
    void trayIconClicked();
    void windowDeactivated();
    void trimMemory();

    ClipGrid *m_clipGrid = nullptr;
    QPlainTextEdit *m_listTextEditor = nullptr;
    QLabel *m_statusPanel = nullptr;
    QToolBar *m_toolBar = nullptr;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QMenu *m_trayMenu = nullptr;
    QMenu *m_clipListMenu = nullptr;
    QTimer m_trimMemoryTimer;
    QIcon m_iconNormal;
    QHash<QString, QAction *> m_actions;
    ClipListDocument *m_document = nullptr;
    std::unique_ptr<Features> m_features;
    bool m_canClose = false;          // closing ends the program (not only hides)
    bool m_minimizedToTray = false;   // hidden in the tray
    bool m_resizeFitsColumn = false;  // resizing refits the clip column
    bool m_startHidden = false;
    bool m_closed = false;
    bool m_quitting = false;          // the application as a whole is ending
    bool m_shownOnce = false;
    bool m_endingWithoutQuestions = false;  // a signal or a lost display ends the run
};
