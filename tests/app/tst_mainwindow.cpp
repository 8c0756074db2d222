/*
 * Builds the real MainWindow in a fresh AppFixture for each test function, so each test sets
 * m_app->config first and constructs the window afterwards. The tests then drive the window
 * through its actions, its close paths and its session hooks. They check the grid, the geometry,
 * the closed signal and what reached the settings file on disk. Questions are answered through
 * MessageBoxSeam rather than by a user, and the test runs under a QApplication.
 */
#include "AppFixture.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "app/SessionNotice.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/MessageBoxes.h"
#include "document/ClipGrid.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>

// The main window's life cycle on its own (no X server): set-up from the
// settings, the close rules with and without the tray option, stay on top.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void setUpFollowsTheSettings();
    void closeRules_data();
    void closeRules();
    void stayOnTopFollowsTheTrayItem();
    void offScreenBoundsAreCentred();
    void sessionCheckpointSavesAndGoesOn();
    void sessionNoticeIsShownWholeOnce();

private:
    std::unique_ptr<AppFixture> m_app;
};

// A new fixture per test function keeps one test's config changes and written files out of the
// next; each window is a local of its test, so it is gone before cleanup resets the fixture.
void TestMainWindow::init()
{
    m_app = std::make_unique<AppFixture>();
}

void TestMainWindow::cleanup()
{
    m_app.reset();
}

void TestMainWindow::setUpFollowsTheSettings()
{
    m_app->config.ClipRows = 0;  // unusable: brought into range
    m_app->config.ShowClipTitles = true;
    m_app->config.ClipTitleLength = 100;
    m_app->config.ShowToolbar = false;
    m_app->config.VisibleToolBarButtons = 2;
    MainWindow form;
    // A stored row count of 0 is raised to 2 (the title row and one clip row), and the window
    // writes the corrected count back into config.
    QCOMPARE(form.document().grid().gridRowCount(), 2);
    QCOMPARE(m_app->config.ClipRows, 2);
    // Each clip row, from row 1 on, must already have a record when the window is built.
    for (int r = 1; r < form.document().grid().gridRowCount(); ++r)
        QVERIFY(form.document().grid().gridModel()->record(r));
    QCOMPARE(form.document().grid().columnWidth(0), 100);
    QCOMPARE(form.document().currentRow(), 1);
    QCOMPARE(form.document().currentColumn(), 1);
    QVERIFY(!form.document().listChanged());
    // With VisibleToolBarButtons at 2, btnNew stays visible while btnOpen is hidden.
    QVERIFY(form.action("btnNew")->isVisible());
    QVERIFY(!form.action("btnOpen")->isVisible());
    QCOMPARE(form.pos(), QPoint(222, 158));
    QCOMPARE(form.size(), QSize(331, 297));
    QCOMPARE(form.windowTitle(), QString("Snaphold"));
    QVERIFY(form.findChild<QObject *>("pnlStatus"));
    QVERIFY(form.findChild<QObject *>("StringGrid1"));
}

// With the tray option only the window's close button hides it to the tray; Exit1, the tray's
// Close2 and a session end all end the program. Without the option the close button ends it too.
void TestMainWindow::closeRules_data()
{
    QTest::addColumn<bool>("trayOption");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("ends");
    QTest::newRow("tray: close button hides") << true << "close" << false;
    QTest::newRow("tray: Exit ends") << true << "Exit1" << true;
    QTest::newRow("tray: tray Close ends") << true << "Close2" << true;
    QTest::newRow("tray: log-off ends") << true << "session" << true;
    QTest::newRow("no tray: close button ends") << false << "close" << true;
}

void TestMainWindow::closeRules()
{
    QFETCH(bool, trayOption);
    QFETCH(QString, how);
    QFETCH(bool, ends);
    m_app->config.minimizeToTray = trayOption;
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, Patience::deadline()));
    // The window is moved after it is shown, so Left=300 in the saved file shows that the position
    // at close time is what gets saved.
    form.move(300, 200);
    QSignalSpy closed(&form, &MainWindow::closed);
    if (how == "close")
        form.close();
    else if (how == "session")
        form.endSession();
    else
        form.action(how)->trigger();
    // closed is emitted once when the program ends and never when the window only goes to the
    // tray.
    QCOMPARE(closed.size(), ends ? 1 : 0);
    const QString ini = m_app->config.UserIniFile;
    if (ends) {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray saved = f.readAll();
        QVERIFY(saved.contains("Left=300\n"));
        QVERIFY(saved.contains(trayOption ? "Tray=1\n" : "Tray=0\n"));
    } else {
        QVERIFY(form.isMinimizedToTray());
        QVERIFY(!QFile::exists(ini));
        form.restoreFromTray();
        QVERIFY(!form.isMinimizedToTray());
        QVERIFY(form.isVisible() && !form.isMinimized());
    }
}

// StayOnTop1 starts checked from AlwaysOnTop, and triggering it clears both the setting and the
// window's stays-on-top flag.
void TestMainWindow::stayOnTopFollowsTheTrayItem()
{
    m_app->config.AlwaysOnTop = true;
    MainWindow form;
    QVERIFY(form.action("StayOnTop1")->isChecked());
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    form.action("StayOnTop1")->trigger();
    QVERIFY(!m_app->config.AlwaysOnTop);
    QVERIFY(!(form.windowFlags() & Qt::WindowStaysOnTopHint));
}

// Saved coordinates far outside any screen are not used; the window is placed so that its centre
// lies on the primary screen.
void TestMainWindow::offScreenBoundsAreCentred()
{
    m_app->config.FormLeft = -5000;
    m_app->config.FormTop = 9000;
    MainWindow form;
    QVERIFY(QGuiApplication::primaryScreen()->geometry().contains(form.geometry().center()));
}

void TestMainWindow::sessionCheckpointSavesAndGoesOn()
{
    // Desktops ask for the data at log-off and at checkpoints of a session
    // that goes on; only the session's end (the application asked to quit)
    // ends the program, with the tray option too.
    m_app->config.minimizeToTray = true;
    // With auto-save off and the prompt on, commitSessionData must ask about saving, and the seam
    // answers Save.
    m_app->config.AutoSaveOnClose = false;
    m_app->config.PromptToSaveChangesOnClose = true;
    const QString list = m_app->config.ClipFolderLocation + "session.clp";
    m_app->config.LastUsedClipFile = list;
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, Patience::deadline()));
    QSignalSpy closed(&form, &MainWindow::closed);
    form.document().grid().setCell(1, 1, "kept");
    form.document().setListChanged(true);

    MessageBoxSeam::setNextAnswer(QMessageBox::Save);
    // A checkpoint saves the list and the settings but neither emits closed nor hides the window,
    // even with the tray option on.
    form.commitSessionData(nullptr);
    QCOMPARE(MessageBoxSeam::lastText(), QString("Save Clipboard List?"));
    QVERIFY(QFile(list).size() > 0);
    QVERIFY(!form.document().listChanged());
    QVERIFY(QFile::exists(m_app->config.UserIniFile));
    QCOMPARE(closed.size(), 0);
    QVERIFY(form.isVisible());

    // The session ends: the application is asked to quit from its event loop.
    QCOMPARE(quitFromEventLoop(), 0);
    QCOMPARE(closed.size(), 1);
}

// The notice goes to the status panel every time, but a non-modal box named SessionNotice, with a
// Help button, appears only the first time a given text is shown; a different text gets its own
// first box.
void TestMainWindow::sessionNoticeIsShownWholeOnce()
{
    MainWindow form;
    const QString notice = "Wayland session: a notice far longer than the status panel of the window, "
                           "with commands to bind in the desktop's shortcut settings.";
    // Only visible boxes are counted, so the first box, once closed, does not count on the later
    // calls.
    auto shownBoxes = [&form] {
        QList<QMessageBox *> shown;
        for (QMessageBox *box : form.findChildren<QMessageBox *>("SessionNotice")) {
            if (box->isVisible())
                shown << box;
        }
        return shown;
    };
    ShowSessionNotice(form, notice);
    QCOMPARE(form.statusText(), notice);
    QList<QMessageBox *> boxes = shownBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->text(), notice);
    QVERIFY(!boxes.first()->isModal());
    QVERIFY(boxes.first()->findChild<QPushButton *>("btnHelp"));
    boxes.first()->close();

    // The next start: the status panel only.
    ShowSessionNotice(form, notice);
    QCOMPARE(form.statusText(), notice);
    QVERIFY(shownBoxes().isEmpty());
    // Another kind of session is told once too.
    ShowSessionNotice(form, "Another notice");
    QCOMPARE(shownBoxes().size(), 1);
    // What was told is kept out of the settings file.
    QVERIFY(!QFile::exists(m_app->config.UserIniFile));
    // FirstTimeNoticed is false for a text already shown, and no settings file was written to hold
    // that.
    QVERIFY(!FirstTimeNoticed(notice));
}

SNAPHOLD_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
