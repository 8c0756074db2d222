#pragma once

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "cliplist/ClipListDocument.h"
#include "cliplist/ListWindow.h"
#include "app/Features.h"

class QLabel;
class QMenu;
class QPlainTextEdit;
class QSessionManager;
class QSystemTrayIcon;
class QToolBar;
class QToolButton;
class ClipGrid;
struct RemoteRequest;

// The main window: the clip list, the tray icon, the timers, and the life
// cycle of the program. Its command handlers live beside the logic they use
// (capture/, paste/, files/, cliplist/); this file holds what they share.
class MainWindow final : public QMainWindow, public ListWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // --- fields every clip operation shares
    bool canClose = false;         // closing ends the program (not only hides)
    bool minimizedToTray = false;        // hidden in the tray
    bool resizeFitsColumn = false;           // resizing refits the clip column

    // --- parts of the window
    QToolBar *toolBar = nullptr;
    ClipGrid *clipGrid = nullptr;
    QPlainTextEdit *listTextEditor = nullptr;
    QLabel *statusPanel = nullptr;
    QSystemTrayIcon *trayIcon = nullptr;
    QMenu *trayMenu = nullptr;
    QMenu *clipListMenu = nullptr;
    QTimer trimMemoryTimer;

    // The clip list the window shows.
    ClipListDocument &document() const { return *m_document; }
    // The window's features (see Features.h).
    Features &features() const { return *m_features; }

    // A menu or toolbar action by its name ("Exit1", "btnSuspendArchiving").
    QAction *action(const QString &name) const override;

    // Whether the window stays hidden when start-up ends.
    bool startsHidden() const { return m_startHidden; }

    // --- window states
    void minimizeToTray() override;
    void minimizeToTaskbar();
    void restoreFromTray() override;
    void applyStayOnTop();
    // Puts the window into the stay-on-top layer or takes it out, keeping it
    // shown or hidden as it was.
    void setStaysOnTop(bool onTop) override;
    void refreshOptions();
    void fitClipColumn();
    void showStatus(const QString &text) override;
    // --- what else the features ask of the window (see ListWindow)
    void reportError(const QString &message) override;
    QWidget *dialogParent() override { return this; }
    void setTrayHint(const QString &hint) override;
    void setTrayIcon(const QIcon &icon) override;
    bool isMinimizedToTray() const override { return minimizedToTray; }
    bool isClosed() const override { return m_closed; }
    bool isEndingWithoutQuestions() const override { return m_endingWithoutQuestions; }

    // Exit, the tray's Close or a termination signal: closes in order,
    // whatever the tray option says.
    void endSession();
    // A termination signal, or the display going away: the program ends at
    // once without asking anything. Unsaved clips stay in the recovery
    // journal (written before the end) for the next start to offer back;
    // a question open at that moment is closed the same way.
    void endWithoutQuestions();
    // The desktop asks the program to save its data, at log-off and at the
    // checkpoints of a session that goes on: the list is saved or the user
    // asked as on exit, and the settings are written; the program goes on.
    // A null manager lets the question be asked.
    void commitSessionData(QSessionManager *manager);
    // Another start of the program asked for the window.
    void restoreRequested();

    // --- command handlers
    void exitProgram();
    void closeFromTray();
    void restoreWindow();
    void minimizeWindow();
    void toggleStayOnTop();
    void trayIconClicked();
    void trimMemory();
    void windowDeactivated();
    // app/: a request of the command-line remote control; an empty text when
    // done, otherwise why not.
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
    void createWindow();
    void windowShown();
    void firstShown();
    bool mayClose();
    // False when a save at the end failed and the user chose to stay.
    bool closeWindow();
    void createControls();
    void createMenus();
    void createFeatures();
    void connectActions();
    void saveWindowSettings();

    ClipListDocument *m_document = nullptr;
    std::unique_ptr<Features> m_features;
    QHash<QString, QAction *> m_actions;
    QIcon m_iconNormal;
    bool m_startHidden = false;
    bool m_closed = false;
    bool m_quitting = false;   // the application as a whole is ending
    bool m_shownOnce = false;
    bool m_endingWithoutQuestions = false;  // a signal or a lost display ends the run
};
