#include "AppFixture.h"
#include "GridFixture.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "e2e/PasteReceiver.h"
#include "e2e/XdoTool.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>

// Pasting clips into another program with the system-wide hotkeys, pressed
// through the X server.
class TestPaste : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rowPasteHotkeys();
    void rowPasteCountsFromTheCurrentRow();
    void seriesPasteDownAndUp_data();
    void seriesPasteDownAndUp();
    void aKeyHeldByAnotherProgramIsReported();
    void altShiftRowPastePastes();
    void restoreHotkeyHidesAndRestores();
    void copyAllGivesTheExactText();
    void pressingAClipCopiesIt();
    void copyClipAndMinimizeOnCopy();

private:
    void makeForm(const QStringList &clips);
    void pasteAndExpect(const QStringList &keys, const QString &expected);
    QString readClipboardFromOutside();

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<MainWindow> m_form;
    std::unique_ptr<PasteReceiver> m_receiver;
};

void TestPaste::init()
{
    m_app = std::make_unique<AppFixture>();
}

void TestPaste::cleanup()
{
    m_receiver.reset();
    m_form.reset();
    m_app.reset();
}

void TestPaste::makeForm(const QStringList &clips)
{
    m_app->config.ClipRows = int(clips.size()) + 1;
    m_form = std::make_unique<MainWindow>();
    for (int i = 0; i < clips.size(); ++i)
        m_form->document().grid().setCell(1, i + 1, clips[i]);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), Patience::deadline()));
    m_receiver = std::make_unique<PasteReceiver>();
    m_receiver->focus();
}

// Presses the keys and waits until the receiver's text is `expected`.
void TestPaste::pasteAndExpect(const QStringList &keys, const QString &expected)
{
    QVERIFY(!xdo(keys).isNull());
    TRY_COMPARE(m_receiver->text(), expected);
}

QString TestPaste::readClipboardFromOutside()
{
    // Our event loop must keep running while xclip asks us for the text.
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-o"});
    QDeadlineTimer deadline(Patience::deadline());
    while (xclip.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(10);
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

void TestPaste::rowPasteHotkeys()
{
    makeForm({"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"});
    const QStringList before = gridColumn(m_form->document().grid(), 1);
    pasteAndExpect({"key", "ctrl+shift+2"}, "two");
    pasteAndExpect({"key", "ctrl+shift+9"}, "twonine");
    pasteAndExpect({"key", "ctrl+shift+1"}, "twonineone");
    pasteAndExpect({"key", "ctrl+shift+3"}, "twonineonethree");
    // Control+Shift+0 names the title row, which holds no clip: nothing is
    // pasted, the clipboard keeps the last clip, and the status line says why.
    QVERIFY(!xdo({"key", "ctrl+shift+0"}).isNull());
    TRY_COMPARE(m_form->statusText(), QString("Row 0 is empty"));
    QCOMPARE(QApplication::clipboard()->text(), QString("three"));
    QCOMPARE(m_receiver->text(), QString("twonineonethree"));
    // The list gained no clip, and capture kept its last text.
    QCOMPARE(gridColumn(m_form->document().grid(), 1), before);
    QVERIFY(m_app->config.LastText.isEmpty());
}

void TestPaste::rowPasteCountsFromTheCurrentRow()
{
    m_app->config.RowPaste = true;
    makeForm({"r1", "r2", "r3", "r4"});
    m_form->document().setCurrentRow(3);
    pasteAndExpect({"key", "ctrl+shift+0"}, "r3");
    pasteAndExpect({"key", "ctrl+shift+1"}, "r3r4");
    pasteAndExpect({"key", "ctrl+shift+7"}, "r3r4r4");  // past the end: the last row
    // With no current clip (a press outside the rows) nothing is pasted.
    m_form->document().setCurrentRow(-1);
    QApplication::clipboard()->setText("unchanged");
    QVERIFY(!xdo({"key", "ctrl+shift+2"}).isNull());
    QTest::qWait(300);
    QCOMPARE(m_receiver->text(), QString("r3r4r4"));
}

void TestPaste::seriesPasteDownAndUp_data()
{
    QTest::addColumn<int>("powerPaste");
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("pasted");
    QTest::newRow("down over the end") << 1 << 1 << QStringList{"a", "b", "c", "c", "c"};
    QTest::newRow("up over the top") << 0 << 3 << QStringList{"c", "b", "a", "a"};
    QTest::newRow("no step") << 7 << 2 << QStringList{"b", "b"};
}

void TestPaste::seriesPasteDownAndUp()
{
    QFETCH(int, powerPaste);
    QFETCH(int, start);
    QFETCH(QStringList, pasted);
    m_app->config.PowerPaste = quint16(powerPaste);
    makeForm({"a", "b", "c"});
    m_form->document().setCurrentRow(start);
    QString expected;
    for (const QString &clip : pasted) {
        expected += clip;
        pasteAndExpect({"key", "ctrl+shift+p"}, expected);
    }
}

void TestPaste::aKeyHeldByAnotherProgramIsReported()
{
    QProcess holder;
    holder.start(QStringLiteral(SNAPHOLD_HELPERS "/hotkey_holder"), {"3"});
    QVERIFY(holder.waitForStarted());
    QVERIFY(holder.waitForReadyRead(Patience::deadline()));
    QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("ready"));

    makeForm({"one", "two", "three"});
    QCOMPARE(m_form->statusText(), QString("Unable to assign 4 hotkey."));
    pasteAndExpect({"key", "ctrl+shift+2"}, "two");
    pasteAndExpect({"key", "ctrl+shift+p"}, "twoone");
    holder.kill();
    holder.waitForFinished();
}

void TestPaste::altShiftRowPastePastes()
{
    // Alt and Shift still held when the paste is sent must not spoil it.
    m_app->config.RowPasteKey1 = 1;
    m_app->config.RowPasteKey2 = 3;
    makeForm({"one", "two"});
    QVERIFY(!xdo({"keydown", "alt+shift+2"}).isNull());
    TRY_COMPARE(m_receiver->text(), QString("two"));
    QVERIFY(!xdo({"keyup", "alt+shift+2"}).isNull());
    // Control+Shift+digit is not a row paste with these modifiers.
    QVERIFY(!xdo({"key", "ctrl+shift+1"}).isNull());
    pasteAndExpect({"key", "ctrl+shift+p"}, "twoone");
}

void TestPaste::restoreHotkeyHidesAndRestores()
{
    m_app->config.minimizeToTray = false;  // the hotkey hides into the tray anyway
    makeForm({"one"});
    QVERIFY(!m_form->isMinimizedToTray());
    QVERIFY(!xdo({"key", "ctrl+shift+r"}).isNull());
    TRY_VERIFY(m_form->isMinimizedToTray());
    QVERIFY(!xdo({"key", "ctrl+shift+r"}).isNull());
    TRY_VERIFY(!m_form->isMinimizedToTray());
    QVERIFY(m_form->isVisible());
}

void TestPaste::copyAllGivesTheExactText()
{
    makeForm({"A", "", "B1\nB2\r\nB3\rB4", "C"});
    m_form->action("SelectAll1")->trigger();
    QCOMPARE(readClipboardFromOutside(), QString("A\r\nB1\r\nB2\r\nB3\r\nB4\r\nC\r\n"));
    QCOMPARE(gridColumn(m_form->document().grid(), 1), (QStringList{"A", "", "B1\nB2\r\nB3\rB4", "C"}));
}

void TestPaste::pressingAClipCopiesIt()
{
    makeForm({"first", "second", ""});
    ClipGrid &grid = m_form->document().grid();
    auto cellCenter = [&](int row) { return grid.visualRect(grid.gridModel()->viewIndex(1, row)).center(); };

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(2));
    QCOMPARE(readClipboardFromOutside(), QString("second"));
    QCOMPARE(m_form->document().currentRow(), 2);
    QCOMPARE(m_form->findChild<QSystemTrayIcon *>("TrayIcon1")->toolTip(), QString("Snaphold - 6 bytes"));

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, cellCenter(1));
    QCOMPARE(m_form->document().currentRow(), 2);  // a Control press only selects
    QCOMPARE(readClipboardFromOutside(), QString("second"));

    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, cellCenter(1));
    QCOMPARE(readClipboardFromOutside(), QString("first"));
    QCOMPARE(grid.selectionTop(), 1);

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(3));
    QCOMPARE(readClipboardFromOutside(), QString());  // an empty row copies an empty text
    QCOMPARE(gridColumn(grid, 1), (QStringList{"first", "second", ""}));
    QVERIFY(m_app->config.LastText.isEmpty());
}

void TestPaste::copyClipAndMinimizeOnCopy()
{
    makeForm({"first", "second"});
    ClipGrid &grid = m_form->document().grid();
    grid.selectRow(1);  // grid row 2
    m_form->action("SelectClip1")->trigger();
    QCOMPARE(m_form->document().currentRow(), 2);
    QCOMPARE(readClipboardFromOutside(), QString("second"));
    QVERIFY(!m_form->isMinimizedToTray());

    m_app->config.MinimizeOnCopy = true;
    const QRect cell = grid.visualRect(grid.gridModel()->viewIndex(1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(readClipboardFromOutside(), QString("first"));
    QVERIFY(m_form->isMinimizedToTray());  // a click copies, then hides
}

SNAPHOLD_TEST_MAIN(TestPaste)
#include "tst_paste.moc"
