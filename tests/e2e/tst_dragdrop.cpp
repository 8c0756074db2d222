#include "AppFixture.h"
#include "GridFixture.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "core/shell/MessageBoxes.h"
#include "document/GridHintWindow.h"
#include "e2e/PasteReceiver.h"
#include "e2e/XdoTool.h"
#include "features/editing/GridMouse.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QTest>

// Drag and drop between real windows on the test's X server, driven by
// mouse events that xdotool sends through the server.
class TestDragDrop : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void clipDraggedOutIntoAnotherProgram();
    void escapeCancelsADrag();
    void textDroppedInFromAnotherProgram();
    void pressAndReleaseMovesAClip();
    void clicksGoThroughAShownHint();
    void shortcutInsertThenDeleteTakesOnlyTheNewRow();

private:
    void makeForm(const QStringList &texts);
    QPoint cellCentre(int row) const;
    // Runs one xdotool command line without waiting: our window must keep
    // handling events while the mouse moves (a drag runs its own loop).
    void runMouse(const QStringList &args);
    QString status() const { return m_form->statusText(); }

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<MainWindow> m_form;
    QProcess m_xdo;
};

void TestDragDrop::init()
{
    m_app = std::make_unique<AppFixture>();
}

void TestDragDrop::cleanup()
{
    if (m_xdo.state() != QProcess::NotRunning) {
        m_xdo.kill();
        m_xdo.waitForFinished();
    }
    m_form.reset();
    m_app.reset();
}

void TestDragDrop::makeForm(const QStringList &texts)
{
    m_app->config.ClipRows = int(texts.size()) + 1;
    m_app->config.FormLeft = 20;
    m_app->config.FormTop = 20;
    m_app->config.FormWidth = 400;
    m_app->config.FormHeight = 400;
    m_form = std::make_unique<MainWindow>();
    fillGrid(m_form->document().grid(), texts);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), Patience::deadline()));
}

QPoint TestDragDrop::cellCentre(int row) const
{
    ClipGrid &grid = m_form->document().grid();
    const QRect r = grid.visualRect(grid.gridModel()->viewIndex(1, row));
    return grid.viewport()->mapToGlobal(r.center());
}

void TestDragDrop::runMouse(const QStringList &args)
{
    m_xdo.start("xdotool", args);
    QVERIFY(m_xdo.waitForStarted());
}

namespace {

QStringList moveTo(QPoint p)
{
    return {"mousemove", QString::number(p.x()), QString::number(p.y())};
}

const QStringList settle{"sleep", "0.3"};

} // namespace

void TestDragDrop::clipDraggedOutIntoAnotherProgram()
{
    const QString clip = QString::fromUtf8("dragged out \u00E9 text");
    makeForm({"first", clip, ""});
    PasteReceiver receiver;
    const QPoint start = cellCentre(2);
    // The right button, more than 10 pixels, then over the receiver window.
    runMouse(moveTo(start) + settle + QStringList{"mousedown", "3"} + settle + moveTo(start + QPoint(12, 0)) + settle
             + moveTo(QPoint(830, 200)) + settle + moveTo(QPoint(850, 210)) + settle + QStringList{"mouseup", "3"});
    TRY_COMPARE(receiver.text(), clip);
    TRY_COMPARE(status(), QString("Copied successfully"));
    TRY_COMPARE(m_xdo.state(), QProcess::NotRunning);
    // The list is as it was.
    QCOMPARE(gridColumn(m_form->document().grid(), 1), (QStringList{"first", clip, ""}));

    // A drag over an empty clip never starts.
    m_form->findChild<QLabel *>("pnlStatus")->clear();
    const QPoint empty = cellCentre(3);
    runMouse(moveTo(empty) + settle + QStringList{"mousedown", "3"} + settle + moveTo(empty + QPoint(15, 0)) + settle
             + QStringList{"mouseup", "3"} + settle + QStringList{"key", "Escape"});
    TRY_COMPARE(m_xdo.state(), QProcess::NotRunning);
    QTest::qWait(300);
    QCOMPARE(status(), QString());
}

void TestDragDrop::escapeCancelsADrag()
{
    makeForm({"some clip"});
    const QList<QByteArray> windows = waitForWindows("Snaphold");
    QVERIFY(!windows.isEmpty());
    QVERIFY(!xdo({"windowfocus", "--sync", windows.first()}).isNull());
    const QPoint start = cellCentre(1);
    runMouse(moveTo(start) + settle + QStringList{"mousedown", "3"} + settle + moveTo(start + QPoint(0, 10)) + settle
             + moveTo(start + QPoint(30, 10)) + settle + QStringList{"key", "Escape"} + settle
             + QStringList{"mouseup", "3"});
    TRY_COMPARE(status(), QString("Drop cancelled"));
    TRY_COMPARE(m_xdo.state(), QProcess::NotRunning);
}

void TestDragDrop::textDroppedInFromAnotherProgram()
{
    const QString text = QString::fromUtf8("from outside \u00FC");
    makeForm({"current", "other", ""});
    QProcess source;
    source.start(QStringLiteral(SNAPHOLD_HELPERS "/drag_source"), {text});
    QVERIFY(source.waitForStarted());
    QVERIFY(!waitForWindows("Drag Source").isEmpty());
    const QPoint from(900, 550);
    auto dropOnto = [&](int row) {
        runMouse(moveTo(from) + settle + QStringList{"mousedown", "1"} + settle + moveTo(from + QPoint(0, 20)) + settle
                 + moveTo(cellCentre(row) + QPoint(0, 2)) + settle + moveTo(cellCentre(row)) + settle
                 + QStringList{"mouseup", "1"});
    };
    ClipGrid &grid = m_form->document().grid();

    // The current clip has text; No: a new clip at the top, the current one kept.
    m_form->document().setCurrentRow(1);
    MessageBoxSeam::setNextAnswer(QMessageBox::No);
    dropOnto(2);  // where it lands does not matter
    TRY_COMPARE(gridColumn(grid, 1), (QStringList{text, "current", "other", ""}));
    QCOMPARE(MessageBoxSeam::lastText(), QString("Replace selected cell contents?"));
    QCOMPARE(gridTags(grid), (QList<int>{-1, 100, 101, 102}));
    TRY_COMPARE(m_xdo.state(), QProcess::NotRunning);

    // Yes: the current clip's text and record take the dropped text.
    m_form->document().setCurrentRow(3);
    MessageBoxSeam::setNextAnswer(QMessageBox::Yes);
    dropOnto(1);
    TRY_COMPARE(grid.cell(1, 3), text);
    QCOMPARE(grid.gridModel()->record(3)->text, text);
    TRY_COMPARE(m_xdo.state(), QProcess::NotRunning);

    // An empty current clip is filled without a question.
    m_form->document().setCurrentRow(4);
    MessageBoxSeam::setNextAnswer(QMessageBox::No);
    dropOnto(2);
    TRY_COMPARE(grid.cell(1, 4), text);
    QCOMPARE(grid.gridRowCount(), 5);
    MessageBoxSeam::reset();
    TRY_COMPARE(m_xdo.state(), QProcess::NotRunning);
    source.kill();
    source.waitForFinished();
}

void TestDragDrop::pressAndReleaseMovesAClip()
{
    makeForm({"c1", "c2", "c3", "c4", "c5", "c6"});
    ClipGrid &grid = m_form->document().grid();
    runMouse(moveTo(cellCentre(5)) + settle + QStringList{"mousedown", "1"} + settle + moveTo(cellCentre(3)) + settle
             + moveTo(cellCentre(2)) + settle + QStringList{"mouseup", "1"});
    TRY_COMPARE(gridColumn(grid, 1), (QStringList{"c1", "c5", "c2", "c3", "c4", "c6"}));
    QCOMPARE(gridTags(grid), (QList<int>{100, 104, 101, 102, 103, 105}));
    QCOMPARE(m_form->document().currentRow(), 2);
    QCOMPARE(grid.currentGridRow(), 2);
    QVERIFY(m_form->document().listChanged());
    TRY_COMPARE(m_xdo.state(), QProcess::NotRunning);

    // Released on the title row: nothing moves.
    m_form->document().setListChanged(false);
    const QPoint title = grid.horizontalHeader()->mapToGlobal(QPoint(grid.columnWidth(0) + 20, 5));
    runMouse(moveTo(cellCentre(4)) + settle + QStringList{"mousedown", "1"} + settle + moveTo(title) + settle
             + QStringList{"mouseup", "1"});
    TRY_COMPARE(m_xdo.state(), QProcess::NotRunning);
    QTest::qWait(300);
    QCOMPARE(gridColumn(grid, 1), (QStringList{"c1", "c5", "c2", "c3", "c4", "c6"}));
    QVERIFY(!m_form->document().listChanged());
}

void TestDragDrop::clicksGoThroughAShownHint()
{
    // Hints are on (as by default): the hint lies over the cell it explains,
    // a multi-line one over the rows below it too. Every click goes through
    // it to the grid, the first one included.
    const QString longClip = QString("a clip far too long for its cell ").repeated(8);
    const QString lines = QString("first line\nsecond line\nthird line\n").repeated(3) + longClip;
    makeForm({lines, "below", longClip});
    QVERIFY(m_app->config.ShowGridHints);
    const QList<QByteArray> windows = waitForWindows("Snaphold");
    QVERIFY(!windows.isEmpty());
    QVERIFY(!xdo({"windowfocus", "--sync", windows.first()}).isNull());
    m_form->activateWindow();
    TRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);

    const GridMouse &mouse = *m_form->features().gridMouse;
    auto hintShown = [&mouse] { return mouse.gridHint() && mouse.gridHint()->isVisible(); };
    // A click on the long clip through its own hint.
    runMouse(moveTo(cellCentre(3) + QPoint(0, 1)) + settle + moveTo(cellCentre(3)));
    TRY_VERIFY(hintShown());
    TRY_COMPARE(m_xdo.state(), QProcess::NotRunning);
    QVERIFY(mouse.gridHint()->geometry().contains(cellCentre(3)));
    runMouse({"click", "1"});
    TRY_COMPARE(QGuiApplication::clipboard()->text(), longClip);
    QCOMPARE(m_form->document().currentRow(), 3);

    // A click on the row below a multi-line hint.
    TRY_COMPARE(m_xdo.state(), QProcess::NotRunning);
    runMouse(moveTo(cellCentre(1) + QPoint(0, 1)) + settle + moveTo(cellCentre(1)));
    TRY_VERIFY(hintShown() && mouse.gridHint()->geometry().contains(cellCentre(2)));
    TRY_COMPARE(m_xdo.state(), QProcess::NotRunning);
    runMouse(QStringList{"mousemove", "--sync"} + moveTo(cellCentre(2)).mid(1) + settle + QStringList{"click", "1"});
    TRY_COMPARE(QGuiApplication::clipboard()->text(), QString("below"));
    QCOMPARE(m_form->document().currentRow(), 2);
}

void TestDragDrop::shortcutInsertThenDeleteTakesOnlyTheNewRow()
{
    // Ctrl+Ins, then Ctrl+Del, typed through the X server after a click on a
    // clip: the held Ctrl must not add the new empty row to the clicked one,
    // so the delete takes the empty row and no clip.
    makeForm({"one", "two", "three"});
    const QList<QByteArray> windows = waitForWindows("Snaphold");
    QVERIFY(!windows.isEmpty());
    QVERIFY(!xdo({"windowfocus", "--sync", windows.first()}).isNull());
    m_form->activateWindow();
    TRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
    ClipGrid &grid = m_form->document().grid();
    runMouse(moveTo(cellCentre(2)) + settle + QStringList{"click", "1"});
    TRY_COMPARE(QGuiApplication::clipboard()->text(), QString("two"));
    TRY_COMPARE(m_xdo.state(), QProcess::NotRunning);
    QCOMPARE(m_form->document().currentRow(), 2);

    QVERIFY(!xdo({"key", "ctrl+Insert"}).isNull());
    TRY_COMPARE(gridColumn(grid, 1), (QStringList{"one", "", "two", "three"}));
    QVERIFY(!xdo({"key", "ctrl+Delete"}).isNull());
    TRY_COMPARE(gridColumn(grid, 1), (QStringList{"one", "two", "three", ""}));
}

SNAPHOLD_TEST_MAIN(TestDragDrop)
#include "tst_dragdrop.moc"
