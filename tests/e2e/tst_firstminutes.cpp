/*
 * Drives the main window on a real X server under a window manager that is started once for the
 * whole run. Before each test, init makes a new AppFixture, and the test may change its config
 * before makeForm builds and shows a new MainWindow. openMenu opens a menu by clicking its title.
 * whenShown polls the top-level widgets for a window of a given type, waits for the manager to
 * frame it, checks it and closes it. cleanup closes any open popup, then destroys the form and
 * then the fixture, in that order.
 */
#include "AppFixture.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "WindowManager.h"
#include "app/MainWindow.h"
#include "app/StatusPanel.h"
#include "core/shell/FileDialogs.h"
#include "core/shell/MessageBoxes.h"
#include "document/ClipGrid.h"
#include "document/EmptyListHint.h"
#include "document/GridHintWindow.h"
#include "features/editing/GridMouse.h"
#include "features/find/FindReplaceDialog.h"
#include "features/help/AboutBox.h"
#include "features/options/OptionsDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <functional>

// What a new user meets in the first minutes, on a real X server with a
// window manager: menus opened by the mouse, windows placed by the desktop.
class TestFirstMinutes : public QObject
{
    Q_OBJECT
private slots:
    // The placement checks need a window manager, and a failed QVERIFY in initTestCase skips every
    // test.
    void initTestCase();
    void init();
    void cleanup();
    void listsMenuOpensEmptyAndAfterSaveAs();
    void dialogsOpenOverTheWindow_data();
    void dialogsOpenOverTheWindow();
    void hintOfALongClipStaysOnTheScreen_data();
    void hintOfALongClipStaysOnTheScreen();
    void emptyListSaysWhatToDo();
    void longStatusIsCutInTheMiddle();

private:
    void makeForm();
    // Runs `look` on the first visible top-level window of type T once
    // `open` shows it, then closes it; the window, or null when none showed.
    template <typename T>
    T *whenShown(const std::function<void()> &open, const std::function<void(T &)> &look);
    // Opens a menu of the menu bar with a click on its title; the popup shown.
    QMenu *openMenu(const QString &name);

    WindowManager m_wm;
    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<MainWindow> m_form;
};

void TestFirstMinutes::initTestCase()
{
    QVERIFY(m_wm.start());
}

void TestFirstMinutes::init()
{
    // A new fixture for each test, so config changes made by one test do not carry over to the
    // next.
    m_app = std::make_unique<AppFixture>();
    // Set before any form exists, since tests change cells and cleanup destroys the form.
    m_app->config.PromptToSaveChangesOnClose = false;
}

void TestFirstMinutes::cleanup()
{
    // A menu left open by a failed check is closed before the form that owns it goes.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    // The form is destroyed first, while the fixture it was built under still exists.
    m_form.reset();
    m_app.reset();
}

void TestFirstMinutes::makeForm()
{
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    // Geometry and mouse checks that follow need the window mapped, waiting at most
    // Patience::deadline().
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), Patience::deadline()));
}

QMenu *TestFirstMinutes::openMenu(const QString &name)
{
    QMenuBar *bar = m_form->menuBar();
    // Menus are found by object name, such as "Lists1"; callers check the null this returns when
    // none matches.
    QMenu *menu = bar->findChild<QMenu *>(name);
    if (!menu)
        return nullptr;
    // Clicks the centre of the title's rectangle in the bar, as a user would, instead of calling
    // popup().
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    // Null unless this very menu becomes the active popup and is visible before the wait ends.
    if (!Patience::waitFor([menu] { return QApplication::activePopupWidget() == menu && menu->isVisible(); }))
        return nullptr;
    return menu;
}

void TestFirstMinutes::listsMenuOpensEmptyAndAfterSaveAs()
{
    makeForm();
    QMenu *lists = openMenu("Lists1");
    QVERIFY(lists);
    // With no saved lists, the menu holds one disabled placeholder item.
    QCOMPARE(lists->actions().size(), 1);
    QCOMPARE(lists->actions().first()->text(), QString("(no saved lists)"));
    QVERIFY(!lists->actions().first()->isEnabled());
    QTest::keyClick(lists, Qt::Key_Escape);
    TRY_VERIFY(!lists->isVisible());
    // A second Escape goes to the bar, which may still hold the keyboard highlight of its title
    // after the popup closed.
    QTest::keyClick(m_form->menuBar(), Qt::Key_Escape);

    // A changed cell gives Save As something to write.
    m_form->document().grid().setCell(1, 1, "kept");
    // The next file dialog answers with this name, so Save As writes into the clip folder without
    // showing a dialog.
    FileDialogSeam::setNextFileName(m_app->config.ClipFolderLocation + "First.clp");
    m_form->action("SaveAs1")->trigger();
    lists = openMenu("Lists1");
    QVERIFY(lists);
    QCOMPARE(lists->actions().size(), 1);
    QCOMPARE(lists->actions().first()->text(), QString("First.clp"));
    QVERIFY(lists->actions().first()->isEnabled());
    QTest::keyClick(lists, Qt::Key_Escape);

    // A list that arrives from outside the program shows the next time the menu opens.
    writeFile(m_app->config.ClipFolderLocation + "Second.clp", QByteArray());
    // Waits for the popup to close, so the next click opens it afresh.
    TRY_VERIFY(!lists->isVisible());
    lists = openMenu("Lists1");
    QVERIFY(lists);
    // First.clp and Second.clp, since the folder is read again each time the menu opens.
    QCOMPARE(lists->actions().size(), 2);
}

template <typename T>
T *TestFirstMinutes::whenShown(const std::function<void()> &open, const std::function<void(T &)> &look)
{
    // Set once; the check after it skips every later window when seen is not null.
    T *seen = nullptr;
    QTimer poll;
    poll.setInterval(50);
    // Polls from the event loop every 50 ms because open() may block in a modal exec(), and a
    // timer still runs during it.
    connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<T *>(w);
            if (!dialog || !dialog->isVisible() || seen)
                continue;
            seen = dialog;
            poll.stop();
            // Mapped and placed by the window manager before it is measured:
            // its frame is known once the manager has framed and placed it.
            QVERIFY(QTest::qWaitForWindowExposed(dialog, Patience::deadline()));
            // The frame differs from the client geometry only once the manager has decorated the
            // window; measuring sooner would read a window not yet placed.
            QVERIFY(Patience::waitFor([dialog] { return dialog->frameGeometry() != dialog->geometry(); }));
            look(*dialog);
            // Rejecting lets a modal exec() return, so open() can finish; other windows are simply
            // closed.
            if (auto *box = qobject_cast<QDialog *>(dialog))
                box->reject();
            else
                dialog->close();
        }
    });
    poll.start();
    open();
    // Null when no such window showed in time; a failed QVERIFY in the slot returns only from the
    // slot but still records the failure.
    return Patience::waitFor([&] { return seen != nullptr; }) ? seen : nullptr;
}

namespace {

// The main window's frame near a corner of the screen, or in its middle.
QPoint windowSpot(const QString &where, const QRect &screen, const QSize &size)
{
    // Example: screen 1920x1080 at 0,0 and window 800x600 give 1519,879, so half its width and two
    // thirds of its height lie off the screen.
    if (where == "bottom right, partly off")
        return screen.bottomRight() - QPoint(size.width() / 2, size.height() / 3);
    if (where == "top left")
        return screen.topLeft();
    // Any other name, such as "middle", centres the frame on the screen.
    return screen.center() - QPoint(size.width() / 2, size.height() / 2);
}

// The distance between the centres of two rectangles.
int offCentre(const QRect &a, const QRect &b)
{
    // Manhattan length: centres 10 px apart across and 15 px apart down give 25.
    return (a.center() - b.center()).manhattanLength();
}

} // namespace

void TestFirstMinutes::dialogsOpenOverTheWindow_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("middle") << "middle";
    QTest::newRow("top left") << "top left";
    QTest::newRow("bottom right, partly off") << "bottom right, partly off";
}

void TestFirstMinutes::dialogsOpenOverTheWindow()
{
    QFETCH(QString, where);
    makeForm();
    const QRect screen = m_form->screen()->availableGeometry();
    m_form->move(windowSpot(where, screen, m_form->frameGeometry().size()));
    // The manager may still move the window, so a fixed wait lets it settle before frameGeometry
    // is read.
    QTest::qWait(300);
    const QRect window = m_form->frameGeometry();
    // Inside the screen, and centred over the window as far as the screen allows.
    auto overWindow = [&](QWidget &dialog) {
        const QRect placed = dialog.frameGeometry();
        QVERIFY2(screen.contains(placed), qPrintable(QString("%1,%2 %3x%4").arg(placed.x()).arg(placed.y())
                                                         .arg(placed.width()).arg(placed.height())));
        // Only the middle row checks centring; near an edge the dialog may be pushed inward to
        // stay on the screen.
        if (where == "middle")
            QVERIFY2(offCentre(placed, window) <= 30, qPrintable(QString::number(offCentre(placed, window))));
        // No minimise or maximise button on a dialog's frame.
        QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // With CustomizeWindowHint set, the listed button hints decide which buttons show, rather
        // than the default title bar hints.
        QVERIFY(dialog.windowFlags() & Qt::CustomizeWindowHint);
    };

    QVERIFY(whenShown<AboutBox>([&] { m_form->action("About1")->trigger(); },
                                 [&](AboutBox &box) { overWindow(box); }));
    QVERIFY(whenShown<QMessageBox>(
        [&] { AppMessageBox("A message", QMessageBox::Information, QMessageBox::Ok, m_form.get()); },
        [&](QMessageBox &box) { overWindow(box); }));
    QVERIFY(whenShown<QFileDialog>([&] { m_form->action("RestoreClipLists1")->trigger(); },
                                   [&](QFileDialog &dialog) {
                                       overWindow(dialog);
                                       QCOMPARE(dialog.windowTitle(), QString("Restore Clip Lists"));
                                   }));
    // For Save As, only the title is checked, not where the dialog is placed.
    QVERIFY(whenShown<QFileDialog>([&] { m_form->action("SaveAs1")->trigger(); },
                                   [&](QFileDialog &dialog) { QCOMPARE(dialog.windowTitle(), QString("Save As")); }));
    auto *replace = whenShown<FindReplaceDialog>([&] { m_form->action("FindandReplace1")->trigger(); },
                                                  [&](FindReplaceDialog &dialog) { overWindow(dialog); });
    QVERIFY(replace);
    // The returned pointer lets the test confirm that the close done in whenShown really hid the
    // dialog.
    QVERIFY(!replace->isVisible());
    // The options dialog is centred on the screen, whatever the window.
    QVERIFY(whenShown<OptionsDialog>([&] { m_form->action("Options1")->trigger(); }, [&](OptionsDialog &dialog) {
        const QRect placed = dialog.frameGeometry();
        QVERIFY(screen.contains(placed));
        QVERIFY2(offCentre(placed, screen) <= 30, qPrintable(QString::number(offCentre(placed, screen))));
        QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }));
}

void TestFirstMinutes::hintOfALongClipStaysOnTheScreen_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("middle") << "middle";
    QTest::newRow("bottom right, partly off") << "bottom right, partly off";
}

void TestFirstMinutes::hintOfALongClipStaysOnTheScreen()
{
    QFETCH(QString, where);
    m_app->config.ShowGridHints = true;
    makeForm();
    QString clip;
    // Example: "word0 word1 " and so on, with a line break after every fortieth word, until there
    // are at least 10,000 characters, then cut to exactly 10,000.
    for (int i = 0; clip.size() < 10000; ++i)
        clip += QString("word%1 ").arg(i) + (i % 40 == 39 ? "\n" : "");
    clip.truncate(10000);
    ClipGrid &grid = m_form->document().grid();
    grid.setCell(1, 1, clip);
    const QRect screen = m_form->screen()->availableGeometry();
    m_form->move(windowSpot(where, screen, m_form->frameGeometry().size()));
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get(), Patience::deadline()));
    const QRect cell = grid.visualRect(grid.gridModel()->viewIndex(1, 1));
    // Two moves, so that the pointer moves even when it already stood there.
    QTest::mouseMove(grid.viewport(), cell.center() + QPoint(0, 2));
    QTest::mouseMove(grid.viewport(), cell.center());
    const GridMouse &mouse = *m_form->features().gridMouse;
    // The hint shows after a hover delay, so the check polls.
    TRY_VERIFY(mouse.gridHint() && mouse.gridHint()->isVisible());

    const QRect hint = mouse.gridHint()->geometry();
    const QString text = mouse.gridHint()->HintText();
    QVERIFY2(screen.contains(hint), qPrintable(QString("%1,%2 %3x%4").arg(hint.x()).arg(hint.y())
                                                   .arg(hint.width()).arg(hint.height())));
    // At most half the screen wide, or the column plus 2 px when the column is wider.
    QVERIFY(hint.width() <= std::max(screen.width() / 2, grid.columnWidth(1) + 2));
    QVERIFY(hint.height() <= GridHintWindow::PreviewHeight(grid.fontMetrics()));
    QVERIFY(text.startsWith("word0 word1 "));
    // Elided with U+2026, far shorter than the 10,000-character clip.
    QVERIFY(text.endsWith(QChar(0x2026)));
    QVERIFY(text.size() < 2000);
    if (where == "middle")  // laid over the cell where the screen has room
        QCOMPARE(hint.topLeft(), grid.viewport()->mapToGlobal(cell.topLeft()) - QPoint(1, 1));
}

void TestFirstMinutes::emptyListSaysWhatToDo()
{
    makeForm();
    // The hint lives as a child of the grid's viewport.
    auto *hint = m_form->document().grid().viewport()->findChild<EmptyListHint *>();
    QVERIFY(hint);
    TRY_VERIFY(hint->isVisible());
    QCOMPARE(hint->Text(), QString("Copy any text: it appears here…"));
    // Any cell text hides it, and clearing the only text shows it again.
    m_form->document().grid().setCell(1, 3, "the first clip");
    TRY_VERIFY(!hint->isVisible());
    m_form->document().grid().setCell(1, 3, QString());
    TRY_VERIFY(hint->isVisible());
    // Text in row 0 alone is enough to hide it.
    m_form->document().grid().setCell(0, 2, "a title alone");
    TRY_VERIFY(!hint->isVisible());
}

void TestFirstMinutes::longStatusIsCutInTheMiddle()
{
    makeForm();
    const int width = m_form->width();
    // Example: 21 + 8×26 + 8 gives 237 characters, too long for the panel.
    const QString path = "/home/user/Documents/" + QString("a folder with a long name/").repeated(8) + "list.clp";
    m_form->showStatus(path);
    // Gives the layout a moment to react before the width is compared.
    QTest::qWait(100);
    QCOMPARE(m_form->width(), width);  // the window does not grow
    auto *panel = qobject_cast<StatusPanel *>(m_form->findChild<QLabel *>("pnlStatus"));
    QVERIFY(panel);
    // text() keeps the whole path, while ShownText() holds what fits, cut in the middle.
    QCOMPARE(panel->text(), path);
    const QString shown = panel->ShownText();
    QVERIFY2(shown.startsWith("/home/") && shown.endsWith("list.clp") && shown.contains(QChar(0x2026)),
             qPrintable(shown));
    // The whole text in its tool tip.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), panel->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(panel, &help);
    TRY_COMPARE(QToolTip::text(), path);
    QToolTip::hideText();
    // A short text is shown whole and needs no tool tip.
    m_form->showStatus("Saved");
    QCOMPARE(panel->ShownText(), QString("Saved"));
}

SNAPHOLD_TEST_MAIN(TestFirstMinutes)
#include "tst_firstminutes.moc"
