#include "app/MainForm.h"

#include "app/AppGlobals.h"
#include "app/Icons.h"
#include "app/StatusPanel.h"
#include "capture/ClipboardWatcher.h"
#include "cliplist/ClipList.h"
#include "cliplist/EmptyListHint.h"
#include "cliplist/PZStringGrid.h"
#include "files/TemporaryLists.h"
#include "dialogs/TipOfTheDayDlg.h"
#include "files/AutoBackupRunner.h"
#include "files/JournalWriter.h"
#include "paste/PasteMenu.h"
#include "platform/GlobalHotkeys.h"
#include "platform/SystemClipboard.h"
#include "platform/WorkingSet.h"
#include "settings/Config.h"
#include "shell/Error.h"
#include "shell/FileUtils.h"
#include "shell/FormPlacement.h"
#include "shell/MessageBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QMessageBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSessionManager>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdio>

TSHMainForm::TSHMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("SHMainForm"));
    setWindowTitle(QStringLiteral("Snaphold"));
    m_iconNormal = TrayIconImage(TrayImage::Normal);
    m_iconSuspended = TrayIconImage(TrayImage::Suspended);
    m_iconAppend = TrayIconImage(TrayImage::Append);
    setWindowIcon(m_iconNormal);
    CreateControls();
    CreateMenus();
    SetUpClipGridMouse();
    FormCreate();
}

TSHMainForm::~TSHMainForm()
{
    // The parts of the window are destroyed after this object has stopped
    // being a main window: none of their signals may reach it on the way
    // (the grid reports losing the focus as its editor goes, for one).
    qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
    for (QObject *part : findChildren<QObject *>())
        disconnect(part, nullptr, this, nullptr);
}

void TSHMainForm::CreateControls()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    StringGrid1 = new TPZStringGrid(central);
    ConfigureClipGrid(*StringGrid1);
    new EmptyListHint(StringGrid1);  // the grid's viewport owns it
    StringGrid1->setToolTip(QStringLiteral("List of Clipboard Items"));
    StringGrid1->setFrameShape(QFrame::NoFrame);
    Memo1 = new QPlainTextEdit(central);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();
    layout->addWidget(StringGrid1);
    layout->addWidget(Memo1);
    setCentralWidget(central);

    pnlStatus = new StatusPanel(this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    statusBar()->addWidget(pnlStatus, 1);
    statusBar()->setSizeGripEnabled(true);

    TrayIcon1 = new QSystemTrayIcon(m_iconNormal, this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setToolTip(QStringLiteral("Snaphold"));
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            TrayIcon1Click();
    });

    TrimMemoryTimer.setObjectName(QStringLiteral("TrimMemoryTimer"));
    AutoSaveTimer.setObjectName(QStringLiteral("AutoSaveTimer"));
    HintTimer.setObjectName(QStringLiteral("HintTimer"));
    TrimMemoryTimer.setInterval(600000);
    connect(&TrimMemoryTimer, &QTimer::timeout, this, &TSHMainForm::TrimMemoryTimerTimer);
    AutoSaveTimer.setInterval(300000);
    connect(&AutoSaveTimer, &QTimer::timeout, this, &TSHMainForm::AutoSaveTimerTimer);
    HintTimer.setInterval(1000);
    TipOfTheDayDlg1 = new TTipOfTheDayDlg(this);
    TipOfTheDayDlg1->Tips = TTipOfTheDayDlg::BuiltInTips();
    UpdateCheckTimer.setObjectName(QStringLiteral("UpdateCheckTimer"));
    UpdateCheckTimer.setInterval(86400000);
    connect(&UpdateCheckTimer, &QTimer::timeout, this, &TSHMainForm::UpdateCheckTimerTimer);

    StringGrid1->viewport()->installEventFilter(this);
    connect(StringGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section) {
        if (section == 0)
            StringGrid1ColWidthsChanged();
    });
    connect(StringGrid1, &TPZStringGrid::KeyDown, this, &TSHMainForm::StringGrid1KeyDown);
    // Every change of the list, and every keystroke in the zoom editor,
    // starts the periodic auto-save when it is on.
    auto listChanging = [this] {
        if (!AppConfig->PeriodicAutoSave)
            AutoSaveTimer.stop();
        else if (!AutoSaveTimer.isActive())
            AutoSaveTimer.start();
    };
    connect(StringGrid1->gridModel(), &PZGridModel::contentChanged, this, listChanging);
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this, listChanging] {
        if (IsZoomed())
            listChanging();
    });
    // A cell edited in place keeps its record equal to it; a row without a
    // record (appended by Delete, say) gets one first.
    connect(StringGrid1->gridModel(), &PZGridModel::cellEdited, this,
            [this](int, int row) { EnsureClipRecord(*StringGrid1->gridModel(), row); });
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        popupClipList->popup(StringGrid1->viewport()->mapToGlobal(pos));
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationInactive)
            FormDeactivate();
    });
    connect(StringGrid1, &TPZStringGrid::MouseDown, this, &TSHMainForm::StringGrid1MouseDown);
    // The arrow keys move the current clip with the highlight, so that the
    // row commands act on the row the user sees.
    connect(StringGrid1, &TPZStringGrid::KeyboardMoved, this, [this](int col, int row) {
        if (row < StringGrid1->FixedRows())
            return;
        intC = col;
        intR = row;
    });
    connect(StringGrid1, &QAbstractItemView::clicked, this, &TSHMainForm::StringGrid1Click);
    m_clipboard = SystemClipboard::create();
    m_hotkeys = GlobalHotkeys::create();
    // Queued, as the desktop queues hotkey messages: the action runs from the
    // event loop, not inside the handling of the X event.
    connect(m_hotkeys.get(), &GlobalHotkeys::activated, this, &TSHMainForm::HotkeyActivated, Qt::QueuedConnection);
    // Features that own their state: the paste menu at the pointer and the
    // automatic backups after each save.
    new PasteMenu(*StringGrid1->gridModel(), [this](int row) { return PasteClipOfRow(row); },
                  [this](const QString &failure) { ReportError(failure); }, this);
    auto *backups = new AutoBackupRunner(*AppConfig, this);
    connect(this, &TSHMainForm::listFileWritten, backups, &AutoBackupRunner::listSaved);
    connect(backups, &AutoBackupRunner::failed, this, &TSHMainForm::ShowStatus);
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager &manager) { CommitSessionData(&manager); });
    // The session's end asks the application to quit; the window then closes
    // for good, tray option or not.
    qApp->installEventFilter(this);
}

void TSHMainForm::FormCreate()
{
    TPZStringGrid &grid = *StringGrid1;
    TranslateAtCreation();
    TrayIcon1->setContextMenu(popupTray);

    // Window bounds from the settings; a window on no screen is centred.
    move(AppConfig->FormLeft, AppConfig->FormTop);
    resize(AppConfig->FormWidth, AppConfig->FormHeight);
    CenterFormIfOffScreen(this);
    RefreshOptions();

    if (AppConfig->StartMinimized) {
        m_startHidden = true;
        if (AppConfig->MinimizeToTray)
            MinimizeToTray();
        else
            MinimizeToTaskbar();
    }

    bCanClose = false;
    bResize = false;
    FitClipColumn();
    CreateLanguageMenu();
    RefreshLists();
    RegisterHotkeys();
    if (!AppConfig->LastUsedClipFile.isEmpty())
        ShowStatus(AppConfig->LastUsedClipFile);
    SetUpClipRows(*grid.gridModel(), SaneClipRows(AppConfig->ClipRows));
    AppConfig->ClipRows = grid.RowCount();
    m_openFolder = m_saveFolder = AppConfig->LastUsedFolder;
    bResize = true;
    bCanClose = false;
    intR = 1;
    intC = 1;
    // A list auto-saved where older versions kept it moves to its place first.
    MoveOldTemporaryLists(OldTemporaryListFolder(), GetTempFolder(), AppConfig->LastUsedClipFile);
    if (QFileInfo(AppConfig->LastUsedClipFile).isFile())
        OpenList(AppConfig->LastUsedClipFile, false);
    Memo1->document()->setModified(false);
    grid.clearSelection();
    grid.SetModified(false);
    bChangeClipboard = false;
    bEditingList = false;
    TrimMemoryTimer.start();
    JoinClipboardWatch();
}

void TSHMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    FirstShown();
}

void TSHMainForm::FirstShown()
{
    // Only a window the user can see counts: after a minimized start the
    // first restore is the first showing.
    if (m_shownOnce || !isVisible() || isMinimized())
        return;
    m_shownOnce = true;
    // After the window is on the screen, so that the tip opens over it.
    QTimer::singleShot(0, this, &TSHMainForm::FormShow);
}

void TSHMainForm::FormShow()
{
    if (AppConfig->ShowTips && !m_closed)
        TipoftheDay1Click();
    // After the window is on screen, so that the check never delays it.
    if (AppConfig->AutoUpdate && !m_closed)
        QTimer::singleShot(0, this, [this] { CheckforNewVersion(false, true); });
}

void TSHMainForm::JoinClipboardWatch()
{
    m_watcher = new ClipboardWatcher(m_clipboard.get(),
                                     [this] { return bChangeClipboard || AppConfig->SuspendArchiving; }, this);
    connect(m_watcher, &ClipboardWatcher::captureRequested, this, &TSHMainForm::ArchiveClipboardText);
    connect(m_watcher, &ClipboardWatcher::captureTooLarge, this, &TSHMainForm::ClipboardTextTooLarge);
    connect(m_watcher, &ClipboardWatcher::captureNotSent, this, &TSHMainForm::ClipboardTextNotSent);
    m_watcher->start();
}

void TSHMainForm::ShowStatus(const QString &text)
{
    pnlStatus->setText(text);
}

void TSHMainForm::ReportError(const QString &message)
{
    // Reported after the handler returned, so that a hotkey or a paste is
    // never held up by the box.
    QTimer::singleShot(0, this, [this, message] { AppMessageBox(message, QMessageBox::Critical, QMessageBox::Ok, this); });
}

void TSHMainForm::SetTrayHint(const QString &hint)
{
    TrayIcon1->setToolTip(hint);
}

void TSHMainForm::FitClipColumn()
{
    // The clip column takes the width the title column leaves.
    const int title = StringGrid1->columnWidth(0);
    StringGrid1->setColumnWidth(1, std::max(40, StringGrid1->viewport()->width() - title));
}

bool TSHMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // The grid's visible area, not the window, decides the clip column's width.
    if (watched == StringGrid1->viewport() && event->type() == QEvent::Resize && bResize)
        FitClipColumn();
    if (event->type() == QEvent::Quit && watched == qApp) {
        m_quitting = true;
        bCanClose = true;
    }
    if (watched == StringGrid1->viewport() && ClipGridViewportEvent(event))
        return true;
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (Memo1KeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TSHMainForm::RefreshOptions()
{
    TConfig &config = *AppConfig;
    if (!config.AutoUpdate)
        UpdateCheckTimer.stop();
    else if (!UpdateCheckTimer.isActive())
        UpdateCheckTimer.start();
    QAction *stayOnTop = action(QStringLiteral("StayOnTop1"));
    if (stayOnTop->isChecked() != config.AlwaysOnTop)
        ApplyStayOnTop();
    stayOnTop->setChecked(config.AlwaysOnTop);

    // Where the desktop has no tray, hiding minimizes instead (see
    // MinimizeToTray), so the icon's absence never strands the window.
    TrayIcon1->setVisible(config.MinimizeToTray);

    if (config.GridEdits) {
        StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::AnyKeyPressed);
        StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    } else {
        StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
        StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
        StringGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }

    setFont(config.Font.drawable());

    ToolBar1->setVisible(config.ShowToolbar);
    statusBar()->setVisible(config.ShowStatusbar);
    const auto visible = DecodeToolBarMask(config.VisibleToolBarButtons);
    static const char *const buttons[] = {nullptr, "btnNew", "btnOpen", "btnSave", "btnExportClip", "btnZoom",
                                          "btnInsert", "btnDelete", "btnOptions", "btnSuspendArchiving",
                                          "btnAppendMode"};
    for (int n = 1; n <= 10; ++n)
        action(QString::fromLatin1(buttons[n]))->setVisible(visible[size_t(n)]);

    if (config.SuspendArchiving) {
        config.SuspendArchiving = false;
        SuspendClipArchiving1Click();
    }

    const int titleWidth = StringGrid1->columnWidth(0);
    if (config.ShowClipTitles && titleWidth == 0)
        StringGrid1->setColumnWidth(0, config.ClipTitleLength);
    else if (!config.ShowClipTitles && titleWidth > 0)
        StringGrid1->setColumnWidth(0, 0);
}

void TSHMainForm::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    if (!FormCloseQuery() || !FormClose()) {
        event->ignore();
        return;
    }
    m_closed = true;
    event->accept();
    emit closed();
}

bool TSHMainForm::FormCloseQuery()
{
    if (AppConfig->MinimizeToTray) {
        MinimizeToTray();
        return bCanClose;
    }
    return true;
}

bool TSHMainForm::FormClose()
{
    TrimMemoryTimer.stop();
    HideGridHint();
    bool saveFailed = false;
    try {
        UnregisterHotkeys();
        SetStaysOnTop(false);  // the save question must not hide behind the window
        // When the whole application quits (the session's end), the question
        // was put when the desktop asked for the data.
        const auto mayAsk = [this] { return !m_quitting && !m_endingWithoutQuestions; };
        saveFailed = SaveListOnClose(mayAsk);
        if (saveFailed && mayAsk() && !SaveAsAfterFailedSave()) {
            // The user stays with the list: the program goes on as before.
            RegisterHotkeys();
            SetStaysOnTop(AppConfig->AlwaysOnTop);
            TrimMemoryTimer.start();
            return false;
        }
        saveFailed = saveFailed && ListChanged();
        SaveWindowSettings();
    } catch (const SnapholdError &e) {
        ShowStatus(e.message());
        saveFailed = ListChanged();
    }
    // After the save decision: a "No" leaves nothing on the disk, while a
    // save that failed (a full disk) leaves the list in the journal for the
    // next start to offer back. So does an end that could not ask the save
    // question (a termination signal, the display gone); and a recovery
    // question such an end cut short stays in the journal as it is.
    const bool unasked = m_endingWithoutQuestions && ListChanged() && AppConfig->PromptToSaveChangesOnClose;
    if (saveFailed || unasked) {
        std::fprintf(stderr, saveFailed ? "snaphold: the clip list was not saved at the end; it stays in the recovery journal\n"
                                        : "snaphold: the run ended without asking to save; the changed clip list stays in the recovery journal\n");
        KeepRecoveryJournal();
    } else if (m_endingWithoutQuestions && !ListChanged()) {
        WaitForJournal();
    } else {
        EndRecoveryJournal();
    }
    if (m_watcher)
        m_watcher->stop();  // last: the list keeps capturing until the end
    return true;
}

void TSHMainForm::SaveWindowSettings()
{
    AppConfig->FormLeft = pos().x();
    AppConfig->FormTop = pos().y();
    AppConfig->FormWidth = width();
    AppConfig->FormHeight = height();
    QString error;
    if (!AppConfig->SaveOptions(&error))
        ShowStatus(error);
}

void TSHMainForm::CommitSessionData(QSessionManager *manager)
{
    // Desktops send this also for checkpoints of a session that goes on, so
    // the program must not end here.
    bool interacting = false;
    try {
        SaveListOnClose([&] {
            interacting = !manager || manager->allowsInteraction();
            return interacting;
        });
        SaveWindowSettings();
    } catch (const SnapholdError &e) {
        ShowStatus(e.message());
    }
    if (interacting && manager)
        manager->release();
}

void TSHMainForm::EndSession()
{
    bCanClose = true;
    close();
}

void TSHMainForm::EndWithoutQuestions()
{
    if (m_closed)
        return;
    m_endingWithoutQuestions = true;
    // A question open now goes unanswered; the command that asked it goes
    // on as after "No" and sees that the run is ending. (Other dialogs end
    // with the application's event loops.)
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *question = qobject_cast<QMessageBox *>(window); question && question->isVisible())
            question->reject();
    }
    QTimer::singleShot(0, this, &TSHMainForm::EndSession);
}

void TSHMainForm::Exit1Click()
{
    EndSession();
}

void TSHMainForm::Close1Click()
{
    EndSession();
}

void TSHMainForm::TrimMemoryTimerTimer()
{
    TrimWorkingSet();
}

