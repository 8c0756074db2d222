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

class ClipboardWatcher;
class GlobalHotkeys;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSessionManager;
class QSystemTrayIcon;
class QToolBar;
class QToolButton;
class SystemClipboard;
class ClipGrid;
struct RemoteRequest;
class TipOfTheDayDialog;
class VersionCheck;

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
    bool writingClipboard = false;  // the program is writing the clipboard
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
    TipOfTheDayDialog *tipOfTheDay = nullptr;
    QTimer updateCheckTimer;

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
    // capture/
    // Turns the clipboard's new text into a clip.
    void archiveClipboardText(const QString &text);
    void clipboardTextTooLarge();
    void clipboardTextNotSent();
    void toggleSuspendArchiving();
    // The suspend command's captions, hint and icons for the current state,
    // in the active language.
    void showArchivingState();
    void toggleAppendMode();
    void clearClipboard();
    // paste/
    // Writes the text to the clipboard so that capture never takes it for a
    // new clip; throws SnapholdError("Cannot set clipboard") after three tries.
    void putTextOnClipboard(const QString &text);
    void clipGridMousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int col, int row);
    void clipGridClicked();
    void copyCurrentClip();
    void copyAllClips();
    void hotkeyActivated(int id);
    // What a hotkey does; an empty text when done, NothingToPaste when there
    // is no current clip, otherwise why it failed.
    QString runHotkeyAction(int id);
    static inline const QString NothingToPaste = QStringLiteral("There is no current clip to paste");
    // Pastes the clip of a grid row into the focused program, as a row-paste
    // hotkey does; an empty text when done, otherwise why it failed.
    QString pasteClipOfRow(int row);
    // Puts the clip of a row on the clipboard, as a press on it does.
    QString copyClipOfRow(int row);
    // app/: a request of the command-line remote control; an empty text when
    // done, otherwise why not.
    QString runRemoteRequest(const RemoteRequest &request);
    // shell/ (help, web pages, mail)
    void showHelpContents();
    void searchHelpKeyword();
    void openGettingStartedVideo();
    void openSnapholdWebPage();
    void openTarnwellWebPage();
    void openOtherSoftwarePage();
    void emailFeedback();
    // dialogs/
    void showTipOfTheDay();
    void showAbout();
    // update/
    // Asks the update server for the current version and tells the user;
    // Quiet: no message after the version file; Auto: a check the user did
    // not ask for, silent when up to date or when the server cannot be asked.
    // Runs in the background; one check at a time.
    void checkForNewVersion(bool Quiet, bool Auto);
    void checkForNewVersionNow();
    void runScheduledUpdateCheck();
    // settings/
    void showOptions();
    // i18n/
    void createLanguageMenu();
    void languageItemClicked(QAction *item);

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
    void translateAtCreation();
    void joinClipboardWatch();
    void registerHotkeys();
    void sendPaste();  // the paste keystroke after a clip went on the clipboard
    void saveWindowSettings();
    void unregisterHotkeys();

    ClipListDocument *m_document = nullptr;
    std::unique_ptr<Features> m_features;
    QHash<QString, QAction *> m_actions;
    ClipboardWatcher *m_watcher = nullptr;
    std::unique_ptr<GlobalHotkeys> m_hotkeys;
    std::unique_ptr<SystemClipboard> m_clipboard;
    QIcon m_iconNormal, m_iconSuspended, m_iconAppend;
    bool m_startHidden = false;
    bool m_appendMode = false;
    bool m_closed = false;
    bool m_quitting = false;   // the application as a whole is ending
    bool m_shownOnce = false;
    QPointer<VersionCheck> m_versionCheck;
    bool m_endingWithoutQuestions = false;  // a signal or a lost display ends the run
};
