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
#include "cliplist/ZoomEdit.h"
#include "app/Features.h"
#include "shell/ColorDialog.h"

class QDropEvent;
class QLabel;
class JournalWriter;
class QMenu;
class QPlainTextEdit;
class QSessionManager;
class QSystemTrayIcon;
class QToolBar;
class QToolButton;
class FindReplaceDialog;
class GridHintWindow;
class ClipGrid;
struct ParsedClip;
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
    QTimer autoSaveTimer;
    QTimer hintTimer;
    GridHintWindow *gridHint = nullptr;  // the hint over a cell, while one is shown
    FindReplaceDialog *findDialog = nullptr;
    FindReplaceDialog *replaceDialog = nullptr;
    ColorDialog colorDialog;
    QPoint dragPoint;  // where the last plain press on a clip row was (grid viewport)

    // The clip list the window shows.
    ClipListDocument &document() const { return *m_document; }
    // The window's features (see Features.h).
    Features &features() const { return *m_features; }
    // Takes the text of the zoom editor into its clip, so that a save, the
    // journal or the end of the program sees what the user typed. (The cell
    // editor writes its cell at every change.)
    void takeInOpenEditors();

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
    void autoSaveList();
    // The paste feature's putTextOnClipboard, for the zoom editor.
    void putTextOnClipboard(const QString &text);
    // app/: a request of the command-line remote control; an empty text when
    // done, otherwise why not.
    QString runRemoteRequest(const RemoteRequest &request);
    // cliplist/
    void insertClip();
    void deleteClips();
    void removeDuplicates();
    void moveClipDown();
    void moveClipUp();
    void sortAscending();
    void sortDescending();
    void clearClipList();
    void clipGridKeyPressed(int key, Qt::KeyboardModifiers modifiers);
    void clipGridColumnWidthsChanged();
    // zoom editor and row colours
    void toggleZoom();
    bool isZoomed() const;
    // Stores the zoom editor's text into the clip it was opened on, wherever
    // that clip's row is now; it becomes the current clip row.
    void storeZoomEdit();
    bool listTextEditorKeyPressed(int key, Qt::KeyboardModifiers modifiers);
    void changeClipColor();
    // find and replace
    void find();
    void findAndReplace();
    void findNext(FindReplaceDialog *dialog);
    void replace(bool replaceAll);
    // hints, drag and drop
    void clipGridMouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void clipGridMouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void showPendingHint();
    void hideGridHint();
    void dropText(const QString &text);
    // files/
    // Writes the list; false (with the reason in the status panel) when the
    // file could not be written whole. The old file is kept then.
    bool writeClipListFile(const QString &fileName);
    // Reads a list into the grid, replacing it or after its last clip;
    // throws SnapholdError and leaves the list as it was when the file
    // cannot be read.
    void readClipListFile(const QString &fileName, bool append);
    void promptToSaveChanges();
    bool saveEditedListText(const QString &fileName);
    void refreshLists();
    void openListFromMenu(QAction *item);
    void autoOpenFile(const QString &fileName);
    void newClipList();
    void openClipList();
    void saveClipList();
    void saveListAs();
    void editClipListAsText();
    void appendClipList();
    QString newTempClipFileName();
    // mayAsk, when given, is asked before the save question is put.
    // True when a save was wanted and failed: the list is still changed.
    bool saveListOnClose(const std::function<bool()> &mayAsk = {});
    // After a save at the end failed: says so and offers Save As until the
    // list is saved (true) or the user cancels (false).
    bool saveAsAfterFailedSave();
    // files/ (text files and backups)
    void importTextFile();
    void loadTextFileIntoClip();
    void exportClipToFile();
    void backupClipLists();
    void restoreClipLists();
    // files/ recovery journal
    QTimer journalTimer;  // batches changes into one journal record a second
    // Takes the journal (unless another copy holds it), offers back what a
    // run that did not end in order left in it, and journals every change.
    void startRecoveryJournal();
    void offerRecovery(const QString &listFile, const std::vector<ParsedClip> &clips, bool damaged = false);
    void flushJournal();        // a record of the list, written on the journal's thread
    void waitForJournal();      // returns once every record asked for is written
    void listWrittenToFile();   // the journal is emptied
    void endRecoveryJournal();  // an orderly end: the journal goes
    void keepRecoveryJournal(); // an end whose save failed: the list stays journaled
    // The process ends from under the window (the toolkit exits when the X
    // server goes away): the list is journaled as at a signal's end.
    void journalBeforeExit();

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
    bool openList(const QString &fileName, bool append);
    void endListEditing();
    void saveSettings();
    void saveWindowSettings();
    void setUpClipGridMouse();
    bool clipGridViewportEvent(QEvent *event);
    bool acceptTextDrop(QDropEvent *drop);
    void showGridHintAt(const QPoint &pos);
    void setZoomImage(int image);
    QString zoomText() const;
    FindReplaceDialog *findReplaceDialog(bool replacing);

    ClipListDocument *m_document = nullptr;
    std::unique_ptr<Features> m_features;
    QHash<QString, QAction *> m_actions;
    QIcon m_iconNormal;
    bool m_startHidden = false;
    QString m_openFolder;      // where the open dialog starts
    QString m_saveFolder;      // where the save dialog starts
    bool m_closed = false;
    bool m_quitting = false;   // the application as a whole is ending
    bool m_shownOnce = false;
    int m_zoomImage = 3;        // btnZoom's picture: 3 grid view, 4 editor view
    ZoomEdit m_zoom;            // the clip open in the zoom editor
    bool m_endingWithoutQuestions = false;  // a signal or a lost display ends the run
    bool m_dragStarted = false; // the right press became a drag
    bool m_dropCopyOnly = false;  // after the first drag out, drops are copies only
    std::unique_ptr<JournalWriter> m_journal;  // writes on a thread of its own
};
