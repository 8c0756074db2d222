#include "app/MainWindow.h"

#include "app/StatusPanel.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/Error.h"
#include "core/shell/FormPlacement.h"
#include "core/shell/Icons.h"
#include "core/shell/MessageBoxes.h"
#include "document/ClipGrid.h"
#include "document/ClipList.h"
#include "document/ClipListDocument.h"
#include "document/EmptyListHint.h"
#include "features/backup/AutoBackupRunner.h"
#include "features/capture/CaptureCommands.h"
#include "features/editing/GridMouse.h"
#include "features/help/HelpCommands.h"
#include "features/language/LanguageMenu.h"
#include "features/lists/AutoSave.h"
#include "features/lists/ListCommands.h"
#include "features/lists/ListRecovery.h"
#include "features/paste/PasteCommands.h"
#include "features/update/UpdateCommands.h"
#include "platform/WorkingSet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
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
    m_clipGrid = new ClipGrid(central);
    ConfigureClipGrid(*m_clipGrid);
    new EmptyListHint(m_clipGrid);  // the grid's viewport owns it
    m_clipGrid->setToolTip(QStringLiteral("List of Clipboard Items"));
    m_clipGrid->setFrameShape(QFrame::NoFrame);
    m_listTextEditor = new QPlainTextEdit(central);
    m_listTextEditor->setObjectName(QStringLiteral("Memo1"));
    m_listTextEditor->hide();
    layout->addWidget(m_clipGrid);
    layout->addWidget(m_listTextEditor);
    m_document = new ClipListDocument(*m_clipGrid, *m_listTextEditor, this);
    setCentralWidget(central);

    m_statusPanel = new StatusPanel(this);
    m_statusPanel->setObjectName(QStringLiteral("pnlStatus"));
    statusBar()->addWidget(m_statusPanel, 1);
    statusBar()->setSizeGripEnabled(true);

    m_trayIcon = new QSystemTrayIcon(m_iconNormal, this);
    m_trayIcon->setObjectName(QStringLiteral("TrayIcon1"));
    m_trayIcon->setToolTip(QStringLiteral("Snaphold"));
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            trayIconClicked();
    });

    m_trimMemoryTimer.setObjectName(QStringLiteral("TrimMemoryTimer"));
    m_trimMemoryTimer.setInterval(600000);
    connect(&m_trimMemoryTimer, &QTimer::timeout, this, &MainWindow::trimMemory);

    m_clipGrid->viewport()->installEventFilter(this);
    // A cell edited in place keeps its record equal to it; a row without a
    // record (appended by Delete, say) gets one first.
    connect(m_clipGrid->gridModel(), &ClipGridModel::cellEdited, this,
            [this](int, int row) { EnsureClipRecord(*m_clipGrid->gridModel(), row); });
    m_clipGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_clipGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        m_clipListMenu->popup(m_clipGrid->viewport()->mapToGlobal(pos));
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationInactive)
            windowDeactivated();
    });
    // The arrow keys move the current clip with the highlight, so that the
    // row commands act on the row the user sees.
    connect(m_clipGrid, &ClipGrid::keyboardMoved, this, [this](int col, int row) {
        if (row < m_clipGrid->fixedRows())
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
    ClipGrid &grid = *m_clipGrid;
    features().language->translateAtStart();
    m_trayIcon->setContextMenu(m_trayMenu);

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

    m_canClose = false;
    m_resizeFitsColumn = false;
    fitClipColumn();
    features().language->fill(findChild<QMenu *>(QStringLiteral("Language2")));
    features().listFiles->refreshLists();
    features().paste->registerHotkeys();
    if (!AppConfig->LastUsedClipFile.isEmpty())
        showStatus(AppConfig->LastUsedClipFile);
    SetUpClipRows(*grid.gridModel(), SaneClipRows(AppConfig->ClipRows));
    AppConfig->ClipRows = grid.gridRowCount();
    m_resizeFitsColumn = true;
    m_canClose = false;
    m_document->setCurrentRow(1);
    m_document->setCurrentColumn(1);
    features().listFiles->openLastUsedList();
    m_listTextEditor->document()->setModified(false);
    grid.clearSelection();
    grid.setModified(false);
    m_document->setEditedListFile({});
    m_trimMemoryTimer.start();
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
    m_statusPanel->setText(text);
}

QString MainWindow::statusText() const
{
    return m_statusPanel->text();
}

void MainWindow::reportError(const QString &message)
{
    // Reported after the handler returned, so that a hotkey or a paste is
    // never held up by the box.
    QTimer::singleShot(0, this, [this, message] { AppMessageBox(message, QMessageBox::Critical, QMessageBox::Ok, this); });
}

void MainWindow::setTrayHint(const QString &hint)
{
    m_trayIcon->setToolTip(hint);
}

void MainWindow::setTrayIcon(const QIcon &icon)
{
    m_trayIcon->setIcon(icon);
}

void MainWindow::fitClipColumn()
{
    // The clip column takes the width the title column leaves.
    const int title = m_clipGrid->columnWidth(0);
    m_clipGrid->setColumnWidth(1, std::max(40, m_clipGrid->viewport()->width() - title));
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The grid's visible area, not the window, decides the clip column's width.
    if (watched == m_clipGrid->viewport() && event->type() == QEvent::Resize && m_resizeFitsColumn)
        fitClipColumn();
    if (event->type() == QEvent::Quit && watched == qApp) {
        m_quitting = true;
        m_canClose = true;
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
    m_trayIcon->setVisible(config.minimizeToTray);

    if (config.GridEdits) {
        m_clipGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::AnyKeyPressed);
        m_clipGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    } else {
        m_clipGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_clipGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_clipGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }

    setFont(config.Font.drawable());

    m_toolBar->setVisible(config.ShowToolbar);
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

    const int titleWidth = m_clipGrid->columnWidth(0);
    if (config.ShowClipTitles && titleWidth == 0)
        m_clipGrid->setColumnWidth(0, config.ClipTitleLength);
    else if (!config.ShowClipTitles && titleWidth > 0)
        m_clipGrid->setColumnWidth(0, 0);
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
    // Exit and the session's end close the window in place: hidden first,
    // it would put its save question over nothing.
    if (AppConfig->minimizeToTray && !m_canClose) {
        minimizeToTray();
        return false;
    }
    return true;
}

void MainWindow::showForQuestion()
{
    // A question about the list is asked over the list, never over a hidden
    // or minimised window.
    if (!isVisible() || isMinimized())
        restoreFromTray();
}

bool MainWindow::closeWindow()
{
    m_trimMemoryTimer.stop();
    m_features->gridMouse->hideGridHint();
    bool saveFailed = false;
    try {
        features().paste->unregisterHotkeys();
        setStaysOnTop(false);  // the save question must not hide behind the window
        // When the whole application quits (the session's end), the question
        // was put when the desktop asked for the data.
        const auto mayAsk = [this] { return !m_quitting && !m_endingWithoutQuestions; };
        const auto outcome = features().autoSave->saveListOnClose([&] {
            if (!mayAsk())
                return false;
            showForQuestion();
            return true;
        });
        bool stay = outcome == AutoSave::CloseOutcome::Stay && mayAsk();
        saveFailed = outcome == AutoSave::CloseOutcome::Failed;
        if (saveFailed && mayAsk()) {
            showForQuestion();
            stay = !features().autoSave->saveAsAfterFailedSave();
        }
        if (stay) {
            // The user stays with the list: the program goes on as before,
            // its window shown, and the close button hides it again.
            m_canClose = false;
            showForQuestion();
            features().paste->registerHotkeys();
            setStaysOnTop(AppConfig->AlwaysOnTop);
            m_trimMemoryTimer.start();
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
            if (interacting)
                showForQuestion();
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
    m_canClose = true;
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

void MainWindow::trimMemory()
{
    TrimWorkingSet();
}

