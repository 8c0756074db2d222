#include "app/MainWindow.h"

#include "settings/AppGlobals.h"
#include "shell/Icons.h"
#include "app/StatusPanel.h"
#include "capture/CaptureCommands.h"
#include "cliplist/ClipList.h"
#include "cliplist/ClipListDocument.h"
#include "cliplist/EmptyListHint.h"
#include "cliplist/ClipGrid.h"
#include "dialogs/HelpCommands.h"
#include "files/AutoBackupRunner.h"
#include "files/AutoSave.h"
#include "files/ListCommands.h"
#include "files/ListRecovery.h"
#include "files/TemporaryLists.h"
#include "i18n/LanguageMenu.h"
#include "paste/PasteCommands.h"
#include "platform/WorkingSet.h"
#include "settings/Config.h"
#include "shell/Error.h"
#include "shell/FileUtils.h"
#include "shell/FormPlacement.h"
#include "shell/MessageBoxes.h"
#include "update/UpdateCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QMessageBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSessionManager>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdio>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("SHMainForm"));
    setWindowTitle(QStringLiteral("Snaphold"));
    m_iconNormal = TrayIconImage(TrayImage::Normal);
    setWindowIcon(m_iconNormal);
    createControls();
    createMenus();
    createFeatures();
    connectActions();
    createWindow();
}

MainWindow::~MainWindow()
{
    // The parts of the window are destroyed after this object has stopped
    // being a main window: none of their signals may reach it on the way
    // (the grid reports losing the focus as its editor goes, for one).
    qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
    for (QObject *part : findChildren<QObject *>())
        disconnect(part, nullptr, this, nullptr);
}

void MainWindow::createControls()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    clipGrid = new ClipGrid(central);
    ConfigureClipGrid(*clipGrid);
    new EmptyListHint(clipGrid);  // the grid's viewport owns it
    clipGrid->setToolTip(QStringLiteral("List of Clipboard Items"));
    clipGrid->setFrameShape(QFrame::NoFrame);
    listTextEditor = new QPlainTextEdit(central);
    listTextEditor->setObjectName(QStringLiteral("Memo1"));
    listTextEditor->hide();
    layout->addWidget(clipGrid);
    layout->addWidget(listTextEditor);
    m_document = new ClipListDocument(*clipGrid, *listTextEditor, this);
    setCentralWidget(central);

    statusPanel = new StatusPanel(this);
    statusPanel->setObjectName(QStringLiteral("pnlStatus"));
    statusBar()->addWidget(statusPanel, 1);
    statusBar()->setSizeGripEnabled(true);

    trayIcon = new QSystemTrayIcon(m_iconNormal, this);
    trayIcon->setObjectName(QStringLiteral("TrayIcon1"));
    trayIcon->setToolTip(QStringLiteral("Snaphold"));
    connect(trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            trayIconClicked();
    });

    trimMemoryTimer.setObjectName(QStringLiteral("TrimMemoryTimer"));
    trimMemoryTimer.setInterval(600000);
    connect(&trimMemoryTimer, &QTimer::timeout, this, &MainWindow::trimMemory);

    clipGrid->viewport()->installEventFilter(this);
    // A cell edited in place keeps its record equal to it; a row without a
    // record (appended by Delete, say) gets one first.
    connect(clipGrid->gridModel(), &ClipGridModel::cellEdited, this,
            [this](int, int row) { EnsureClipRecord(*clipGrid->gridModel(), row); });
    clipGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(clipGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        clipListMenu->popup(clipGrid->viewport()->mapToGlobal(pos));
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationInactive)
            windowDeactivated();
    });
    // The arrow keys move the current clip with the highlight, so that the
    // row commands act on the row the user sees.
    connect(clipGrid, &ClipGrid::keyboardMoved, this, [this](int col, int row) {
        if (row < clipGrid->fixedRows())
            return;
        m_document->setCurrentColumn(col);
        m_document->setCurrentRow(row);
    });
    // Features that own their state: the automatic backups after each save.
    auto *backups = new AutoBackupRunner(*AppConfig, this);
    connect(m_document, &ClipListDocument::listFileWritten, backups, &AutoBackupRunner::listSaved);
    connect(backups, &AutoBackupRunner::failed, this, &MainWindow::showStatus);
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager &manager) { commitSessionData(&manager); });
    // The session's end asks the application to quit; the window then closes
    // for good, tray option or not.
    qApp->installEventFilter(this);
}

void MainWindow::createWindow()
{
    ClipGrid &grid = *clipGrid;
    features().language->translateAtStart();
    trayIcon->setContextMenu(trayMenu);

    // Window bounds from the settings; a window on no screen is centred.
    move(AppConfig->FormLeft, AppConfig->FormTop);
    resize(AppConfig->FormWidth, AppConfig->FormHeight);
    CenterFormIfOffScreen(this);
    refreshOptions();

    if (AppConfig->StartMinimized) {
        m_startHidden = true;
        if (AppConfig->minimizeToTray)
            minimizeToTray();
        else
            minimizeToTaskbar();
    }

    canClose = false;
    resizeFitsColumn = false;
    fitClipColumn();
    features().language->fill(findChild<QMenu *>(QStringLiteral("Language2")));
    features().listFiles->refreshLists();
    features().paste->registerHotkeys();
    if (!AppConfig->LastUsedClipFile.isEmpty())
        showStatus(AppConfig->LastUsedClipFile);
    SetUpClipRows(*grid.gridModel(), SaneClipRows(AppConfig->ClipRows));
    AppConfig->ClipRows = grid.gridRowCount();
    resizeFitsColumn = true;
    canClose = false;
    m_document->setCurrentRow(1);
    m_document->setCurrentColumn(1);
    features().listFiles->openLastUsedList();
    listTextEditor->document()->setModified(false);
    grid.clearSelection();
    grid.setModified(false);
    m_document->setEditedListFile({});
    trimMemoryTimer.start();
    features().capture->startWatching();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    firstShown();
}

void MainWindow::firstShown()
{
    // Only a window the user can see counts: after a minimized start the
    // first restore is the first showing.
    if (m_shownOnce || !isVisible() || isMinimized())
        return;
    m_shownOnce = true;
    // After the window is on the screen, so that the tip opens over it.
    QTimer::singleShot(0, this, &MainWindow::windowShown);
}

void MainWindow::windowShown()
{
    if (AppConfig->ShowTips && !m_closed)
        features().help->showTipOfTheDay();
    // After the window is on screen, so that the check never delays it.
    if (AppConfig->AutoUpdate && !m_closed)
        QTimer::singleShot(0, this, [this] { features().update->checkForNewVersion(false, true); });
}

void MainWindow::showStatus(const QString &text)
{
    statusPanel->setText(text);
}

void MainWindow::reportError(const QString &message)
{
    // Reported after the handler returned, so that a hotkey or a paste is
    // never held up by the box.
    QTimer::singleShot(0, this, [this, message] { AppMessageBox(message, QMessageBox::Critical, QMessageBox::Ok, this); });
}

void MainWindow::setTrayHint(const QString &hint)
{
    trayIcon->setToolTip(hint);
}

void MainWindow::setTrayIcon(const QIcon &icon)
{
    trayIcon->setIcon(icon);
}

void MainWindow::fitClipColumn()
{
    // The clip column takes the width the title column leaves.
    const int title = clipGrid->columnWidth(0);
    clipGrid->setColumnWidth(1, std::max(40, clipGrid->viewport()->width() - title));
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The grid's visible area, not the window, decides the clip column's width.
    if (watched == clipGrid->viewport() && event->type() == QEvent::Resize && resizeFitsColumn)
        fitClipColumn();
    if (event->type() == QEvent::Quit && watched == qApp) {
        m_quitting = true;
        canClose = true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::refreshOptions()
{
    Config &config = *AppConfig;
    features().update->followAutoUpdateOption();
    QAction *stayOnTop = action(QStringLiteral("StayOnTop1"));
    if (stayOnTop->isChecked() != config.AlwaysOnTop)
        applyStayOnTop();
    stayOnTop->setChecked(config.AlwaysOnTop);

    // Where the desktop has no tray, hiding minimizes instead (see
    // minimizeToTray), so the icon's absence never strands the window.
    trayIcon->setVisible(config.minimizeToTray);

    if (config.GridEdits) {
        clipGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::AnyKeyPressed);
        clipGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    } else {
        clipGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        clipGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
        clipGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }

    setFont(config.Font.drawable());

    toolBar->setVisible(config.ShowToolbar);
    statusBar()->setVisible(config.ShowStatusbar);
    const auto visible = DecodeToolBarMask(config.VisibleToolBarButtons);
    static const char *const buttons[] = {nullptr, "btnNew", "btnOpen", "btnSave", "btnExportClip", "btnZoom",
                                          "btnInsert", "btnDelete", "btnOptions", "btnSuspendArchiving",
                                          "btnAppendMode"};
    for (int n = 1; n <= 10; ++n)
        action(QString::fromLatin1(buttons[n]))->setVisible(visible[size_t(n)]);

    if (config.SuspendArchiving) {
        config.SuspendArchiving = false;
        features().capture->toggleSuspendArchiving();
    }

    const int titleWidth = clipGrid->columnWidth(0);
    if (config.ShowClipTitles && titleWidth == 0)
        clipGrid->setColumnWidth(0, config.ClipTitleLength);
    else if (!config.ShowClipTitles && titleWidth > 0)
        clipGrid->setColumnWidth(0, 0);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    if (!mayClose() || !closeWindow()) {
        event->ignore();
        return;
    }
    m_closed = true;
    event->accept();
    emit closed();
}

bool MainWindow::mayClose()
{
    if (AppConfig->minimizeToTray) {
        minimizeToTray();
        return canClose;
    }
    return true;
}

bool MainWindow::closeWindow()
{
    trimMemoryTimer.stop();
    m_features->gridMouse->hideGridHint();
    bool saveFailed = false;
    try {
        features().paste->unregisterHotkeys();
        setStaysOnTop(false);  // the save question must not hide behind the window
        // When the whole application quits (the session's end), the question
        // was put when the desktop asked for the data.
        const auto mayAsk = [this] { return !m_quitting && !m_endingWithoutQuestions; };
        saveFailed = features().autoSave->saveListOnClose(mayAsk);
        if (saveFailed && mayAsk() && !features().autoSave->saveAsAfterFailedSave()) {
            // The user stays with the list: the program goes on as before.
            features().paste->registerHotkeys();
            setStaysOnTop(AppConfig->AlwaysOnTop);
            trimMemoryTimer.start();
            return false;
        }
        saveFailed = saveFailed && m_document->listChanged();
        saveWindowSettings();
    } catch (const SnapholdError &e) {
        showStatus(e.message());
        saveFailed = m_document->listChanged();
    }
    // After the save decision: a "No" leaves nothing on the disk, while a
    // save that failed (a full disk) leaves the list in the journal for the
    // next start to offer back. So does an end that could not ask the save
    // question (a termination signal, the display gone); and a recovery
    // question such an end cut short stays in the journal as it is.
    const bool unasked = m_endingWithoutQuestions && m_document->listChanged() && AppConfig->PromptToSaveChangesOnClose;
    if (saveFailed || unasked) {
        std::fprintf(stderr, saveFailed ? "snaphold: the clip list was not saved at the end; it stays in the recovery journal\n"
                                        : "snaphold: the run ended without asking to save; the changed clip list stays in the recovery journal\n");
        features().recovery->keepRecoveryJournal();
    } else if (m_endingWithoutQuestions && !m_document->listChanged()) {
        features().recovery->waitForJournal();
    } else {
        features().recovery->endRecoveryJournal();
    }
    features().capture->stopWatching();  // last: the list keeps capturing until the end
    return true;
}

void MainWindow::saveWindowSettings()
{
    AppConfig->FormLeft = pos().x();
    AppConfig->FormTop = pos().y();
    AppConfig->FormWidth = width();
    AppConfig->FormHeight = height();
    QString error;
    if (!AppConfig->SaveOptions(&error))
        showStatus(error);
}

void MainWindow::commitSessionData(QSessionManager *manager)
{
    // Desktops send this also for checkpoints of a session that goes on, so
    // the program must not end here.
    bool interacting = false;
    try {
        features().autoSave->saveListOnClose([&] {
            interacting = !manager || manager->allowsInteraction();
            return interacting;
        });
        saveWindowSettings();
    } catch (const SnapholdError &e) {
        showStatus(e.message());
    }
    if (interacting && manager)
        manager->release();
}

void MainWindow::endSession()
{
    canClose = true;
    close();
}

void MainWindow::endWithoutQuestions()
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
    QTimer::singleShot(0, this, &MainWindow::endSession);
}

void MainWindow::exitProgram()
{
    endSession();
}

void MainWindow::closeFromTray()
{
    endSession();
}

void MainWindow::trimMemory()
{
    TrimWorkingSet();
}

