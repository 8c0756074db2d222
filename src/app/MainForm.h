#pragma once

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "cliplist/ZoomEdit.h"
#include "shell/ColorDialog.h"

class ClipboardWatcher;
class GlobalHotkeys;
class QDropEvent;
class QLabel;
class JournalWriter;
class QMenu;
class QPlainTextEdit;
class QSessionManager;
class QSystemTrayIcon;
class QToolBar;
class QToolButton;
class SystemClipboard;
class TFindReplaceDialog;
class TGridHintWindow;
class TPZStringGrid;
struct ParsedClip;
struct RemoteRequest;
class TTipOfTheDayDlg;
class VersionCheck;

// The main window: the clip list, the tray icon, the timers, and the life
// cycle of the program. Its command handlers live beside the logic they use
// (capture/, paste/, files/, cliplist/); this file holds what they share.
class TSHMainForm final : public QMainWindow
{
    Q_OBJECT
public:
    explicit TSHMainForm(QWidget *parent = nullptr);
    ~TSHMainForm() override;

    // --- fields every clip operation shares
    int intR = 1;                   // the current clip row
    int intC = 1;                   // the current column
    bool bEditingList = false;      // the list file is open as text in Memo1
    bool bChangeClipboard = false;  // the program is writing the clipboard
    bool bCanClose = false;         // closing ends the program (not only hides)
    bool bMinimized = false;        // hidden in the tray
    bool bResize = false;           // resizing refits the clip column

    // --- parts of the window
    QToolBar *ToolBar1 = nullptr;
    TPZStringGrid *StringGrid1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *pnlStatus = nullptr;
    QSystemTrayIcon *TrayIcon1 = nullptr;
    QMenu *popupTray = nullptr;
    QMenu *popupClipList = nullptr;
    QTimer TrimMemoryTimer;
    QTimer AutoSaveTimer;
    QTimer HintTimer;
    TTipOfTheDayDlg *TipOfTheDayDlg1 = nullptr;
    QTimer UpdateCheckTimer;
    TGridHintWindow *GridHintWnd = nullptr;  // the hint over a cell, while one is shown
    TFindReplaceDialog *FindDialog1 = nullptr;
    TFindReplaceDialog *ReplaceDialog1 = nullptr;
    TColorDialog ColorDialog1;
    QPoint DragPoint;  // where the last plain press on a clip row was (grid viewport)

    // The list holds changes no file has: the grid model's own flag, set by
    // every change of the list's content.
    bool ListChanged() const;
    void SetListChanged(bool changed);
    // Takes the text of the zoom editor into its clip, so that a save, the
    // journal or the end of the program sees what the user typed. (The cell
    // editor writes its cell at every change.)
    void TakeInOpenEditors();

    // A menu or toolbar action by its name ("Exit1", "btnSuspendArchiving").
    QAction *action(const QString &name) const;

    // Whether the window stays hidden when start-up ends.
    bool StartsHidden() const { return m_startHidden; }

    // --- window states
    void MinimizeToTray();
    void MinimizeToTaskbar();
    void RestoreFromTray();
    void ApplyStayOnTop();
    // Puts the window into the stay-on-top layer or takes it out, keeping it
    // shown or hidden as it was.
    void SetStaysOnTop(bool onTop);
    void RefreshOptions();
    void FitClipColumn();
    void ShowStatus(const QString &text);

    // Exit, the tray's Close or a termination signal: closes in order,
    // whatever the tray option says.
    void EndSession();
    // A termination signal, or the display going away: the program ends at
    // once without asking anything. Unsaved clips stay in the recovery
    // journal (written before the end) for the next start to offer back;
    // a question open at that moment is closed the same way.
    void EndWithoutQuestions();
    // The desktop asks the program to save its data, at log-off and at the
    // checkpoints of a session that goes on: the list is saved or the user
    // asked as on exit, and the settings are written; the program goes on.
    // A null manager lets the question be asked.
    void CommitSessionData(QSessionManager *manager);
    // Another start of the program asked for the window.
    void RestoreRequested();

    // --- command handlers
    void Exit1Click();
    void Close1Click();
    void Restore1Click();
    void Minimize1Click();
    void StayOnTop1Click();
    void TrayIcon1Click();
    void TrimMemoryTimerTimer();
    void FormDeactivate();
    void AutoSaveTimerTimer();
    // capture/
    // Turns the clipboard's new text into a clip.
    void ArchiveClipboardText(const QString &text);
    void ClipboardTextTooLarge();
    void ClipboardTextNotSent();
    void SuspendClipArchiving1Click();
    // The suspend command's captions, hint and icons for the current state,
    // in the active language.
    void ShowArchivingState();
    void AppendMode1Click();
    void ClearClipboard1Click();
    // paste/
    // Writes the text to the clipboard so that capture never takes it for a
    // new clip; throws SnapholdError("Cannot set clipboard") after three tries.
    void PutTextOnClipboard(const QString &text);
    void StringGrid1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int col, int row);
    void StringGrid1Click();
    void SelectClip1Click();
    void SelectAll1Click();
    void HotkeyActivated(int id);
    // What a hotkey does; an empty text when done, NothingToPaste when there
    // is no current clip, otherwise why it failed.
    QString RunHotkeyAction(int id);
    static inline const QString NothingToPaste = QStringLiteral("There is no current clip to paste");
    // Pastes the clip of a grid row into the focused program, as a row-paste
    // hotkey does; an empty text when done, otherwise why it failed.
    QString PasteClipOfRow(int row);
    // Puts the clip of a row on the clipboard, as a press on it does.
    QString CopyClipOfRow(int row);
    // app/: a request of the command-line remote control; an empty text when
    // done, otherwise why not.
    QString RunRemoteRequest(const RemoteRequest &request);
    // cliplist/
    void InsertClip1Click();
    void Delete1Click();
    void RemoveDuplicates1Click();
    void MoveDown1Click();
    void MoveUp1Click();
    void SortClips1Click();
    void SortDescending1Click();
    void ClearClipList1Click();
    void StringGrid1KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void StringGrid1ColWidthsChanged();
    // zoom editor and row colours
    void btnZoomClick();
    bool IsZoomed() const;
    // Stores the zoom editor's text into the clip it was opened on, wherever
    // that clip's row is now; it becomes the current clip row.
    void StoreZoomEdit();
    bool Memo1KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void ChangeColor1Click();
    // find and replace
    void Find1Click();
    void FindandReplace1Click();
    void FindDialog1Find(TFindReplaceDialog *dialog);
    void ReplaceDialog1Replace(bool replaceAll);
    // hints, drag and drop
    void StringGrid1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void StringGrid1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void HintTimerTimer();
    void HideGridHint();
    void DropTextTarget1Drop(const QString &text);
    // files/
    // Writes the list; false (with the reason in the status panel) when the
    // file could not be written whole. The old file is kept then.
    bool WriteClipListFile(const QString &fileName);
    // Reads a list into the grid, replacing it or after its last clip;
    // throws SnapholdError and leaves the list as it was when the file
    // cannot be read.
    void ReadClipListFile(const QString &fileName, bool append);
    void PromptToSaveChanges();
    bool SaveEditedListText(const QString &fileName);
    void RefreshLists();
    void OpenListFromMenu(QAction *item);
    void AutoOpenFile(const QString &fileName);
    void NewClipList1Click();
    void OpenClipList1Click();
    void SaveClipList1Click();
    void SaveAs1Click();
    void EditClipList1Click();
    void AppendClipList1Click();
    QString NewTempClipFileName();
    // mayAsk, when given, is asked before the save question is put.
    // True when a save was wanted and failed: the list is still changed.
    bool SaveListOnClose(const std::function<bool()> &mayAsk = {});
    // After a save at the end failed: says so and offers Save As until the
    // list is saved (true) or the user cancels (false).
    bool SaveAsAfterFailedSave();
    // shell/ (help, web pages, mail)
    void Contents1Click();
    void KeywordSearch1Click();
    void GettingStartedVideo1Click();
    void SnapholdWebPage1Click();
    void TarnwellWebPage1Click();
    void OtherTarnwellSoftware1Click();
    void EmailFeedback1Click();
    // dialogs/
    void TipoftheDay1Click();
    void About1Click();
    // files/ (text files and backups)
    void ImportTextFile1Click();
    void ImportTextFileIntoCell1Click();
    void ExportCliptoFile1Click();
    void BackupClipLists1Click();
    void RestoreClipLists1Click();
    // update/
    // Asks the update server for the current version and tells the user;
    // Quiet: no message after the version file; Auto: a check the user did
    // not ask for, silent when up to date or when the server cannot be asked.
    // Runs in the background; one check at a time.
    void CheckforNewVersion(bool Quiet, bool Auto);
    void CheckforNewVersion1Click();
    void UpdateCheckTimerTimer();
    // settings/
    void Options1Click();
    // i18n/
    void CreateLanguageMenu();
    void LanguageItemClick(QAction *item);
    // files/ recovery journal
    QTimer JournalTimer;  // batches changes into one journal record a second
    // Takes the journal (unless another copy holds it), offers back what a
    // run that did not end in order left in it, and journals every change.
    void StartRecoveryJournal();
    void OfferRecovery(const QString &listFile, const std::vector<ParsedClip> &clips, bool damaged = false);
    void FlushJournal();        // a record of the list, written on the journal's thread
    void WaitForJournal();      // returns once every record asked for is written
    void ListWrittenToFile();   // the journal is emptied
    void EndRecoveryJournal();  // an orderly end: the journal goes
    void KeepRecoveryJournal(); // an end whose save failed: the list stays journaled
    // The process ends from under the window (the toolkit exits when the X
    // server goes away): the list is journaled as at a signal's end.
    void JournalBeforeExit();

signals:
    // The window has closed for good and written the settings: the run ends.
    void closed();
    // A list file was written (saved, auto-saved or edited as text).
    void listFileWritten();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FirstShown();
    bool FormCloseQuery();
    // False when a save at the end failed and the user chose to stay.
    bool FormClose();
    void CreateControls();
    void CreateMenus();
    void TranslateAtCreation();
    void JoinClipboardWatch();
    void SetTrayHint(const QString &hint);
    void ReportError(const QString &message);
    void RegisterHotkeys();
    void SendPaste();  // the paste keystroke after a clip went on the clipboard
    bool OpenList(const QString &fileName, bool append);
    bool IsTemporaryList() const;
    void EndListEditing();
    // The list and the grid count as unchanged: it was saved or replaced.
    void MarkListSaved();
    void SaveSettings();
    void SaveWindowSettings();
    void UnregisterHotkeys();
    void SetUpClipGridMouse();
    bool ClipGridViewportEvent(QEvent *event);
    bool AcceptTextDrop(QDropEvent *drop);
    void ShowGridHintAt(const QPoint &pos);
    void SetZoomImage(int image);
    QString ZoomText() const;
    TFindReplaceDialog *FindReplaceDialog(bool replacing);

    QHash<QString, QAction *> m_actions;
    ClipboardWatcher *m_watcher = nullptr;
    std::unique_ptr<GlobalHotkeys> m_hotkeys;
    std::unique_ptr<SystemClipboard> m_clipboard;
    QIcon m_iconNormal, m_iconSuspended, m_iconAppend;
    bool m_startHidden = false;
    bool m_appendMode = false;
    QString m_openFolder;      // where the open dialog starts
    QString m_saveFolder;      // where the save dialog starts
    QString m_editedListFile;  // the list file open as text in Memo1
    bool m_closed = false;
    bool m_quitting = false;   // the application as a whole is ending
    bool m_shownOnce = false;
    QPointer<VersionCheck> m_versionCheck;
    int m_zoomImage = 3;        // btnZoom's picture: 3 grid view, 4 editor view
    ZoomEdit m_zoom;            // the clip open in the zoom editor
    bool m_endingWithoutQuestions = false;  // a signal or a lost display ends the run
    bool m_dragStarted = false; // the right press became a drag
    bool m_dropCopyOnly = false;  // after the first drag out, drops are copies only
    std::unique_ptr<JournalWriter> m_journal;  // writes on a thread of its own
};
