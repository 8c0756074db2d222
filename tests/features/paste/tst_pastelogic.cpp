/*
 * Checks the helpers behind pasting by calling them directly with plain numbers, a filled grid or
 * callbacks: which modifiers a pair of setting values names, which row a digit pastes, how a
 * series paste steps through the list, the text made from all clips at once, and how a write is
 * retried with pauses between tries.
 */
#include "GridFixture.h"
#include "TestMain.h"
#include "features/paste/PasteLogic.h"
#include "platform/GlobalHotkeys.h"

#include <QTest>

class TestPasteLogic : public QObject
{
    Q_OBJECT
private slots:
    void modifiers_data();
    void modifiers();
    void rowPasteRow_data();
    void rowPasteRow();
    void seriesSteps();
    void allClipsText();
    void retries_data();
    void retries();
};

void TestPasteLogic::modifiers_data()
{
    QTest::addColumn<int>("key1");
    QTest::addColumn<int>("key2");
    QTest::addColumn<int>("modifiers");
    // The rows show the mapping: 1 is Alt, 2 Control, 3 Shift and 4 Super; the two values are
    // combined, so equal values give one modifier.
    QTest::newRow("Control+Shift (defaults)") << 2 << 3 << (GlobalHotkeys::Control | GlobalHotkeys::Shift);
    QTest::newRow("Control twice") << 2 << 2 << int(GlobalHotkeys::Control);
    QTest::newRow("Alt+Super") << 1 << 4 << (GlobalHotkeys::Alt | GlobalHotkeys::Super);
    // A 0 in either place turns row paste off entirely, not just that half.
    QTest::newRow("first is 0: no row paste") << 0 << 3 << 0;
    QTest::newRow("second is 0: no row paste") << 2 << 0 << 0;
    // 9 names no modifier but does not turn row paste off, so only Shift is left.
    QTest::newRow("unknown value names nothing") << 9 << 3 << int(GlobalHotkeys::Shift);
}

void TestPasteLogic::modifiers()
{
    QFETCH(int, key1);
    QFETCH(int, key2);
    QFETCH(int, modifiers);
    QCOMPARE(RowPasteModifiers(quint16(key1), quint16(key2)), modifiers);
}

void TestPasteLogic::rowPasteRow_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("rowPaste");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("row");
    // id is the digit plus one; without row paste the row is id - 1, so id 2 gives row 1 and id 1
    // gives row 0.
    QTest::newRow("digit 1 is the top clip") << 2 << false << 1 << 25 << 1;
    QTest::newRow("digit 9") << 10 << false << 1 << 25 << 9;
    QTest::newRow("digit 0 is the title row") << 1 << false << 1 << 25 << 0;
    // id 8 would give row 7, but with 5 rows the last row is 4.
    QTest::newRow("past the end: last row") << 8 << false << 1 << 5 << 4;
    // With row paste the row is currentRow + id - 1: current 3 with id 3 gives 5, and id 8 would
    // give 10, so it is cut to 4.
    QTest::newRow("from current, digit 0") << 1 << true << 3 << 25 << 3;
    QTest::newRow("from current, digit 2") << 3 << true << 3 << 25 << 5;
    QTest::newRow("from current, past the end") << 8 << true << 3 << 5 << 4;
    // With no current clip, row paste gives -1, so nothing is pasted.
    QTest::newRow("no current clip") << 3 << true << -1 << 25 << -1;
    QTest::newRow("title row current") << 1 << true << 0 << 25 << 0;
}

void TestPasteLogic::rowPasteRow()
{
    QFETCH(int, id);
    QFETCH(bool, rowPaste);
    QFETCH(int, currentRow);
    QFETCH(int, rowCount);
    QFETCH(int, row);
    QCOMPARE(RowPasteRow(id, rowPaste, currentRow, rowCount), row);
}

void TestPasteLogic::seriesSteps()
{
    // Down from row 1 in a list of 24 slots: 1, 2, ..., 24, 24, 24.
    int r = 1;
    QList<int> down;
    for (int i = 0; i < 26; ++i) {
        down << r;
        // Direction 1 steps down and stops at row 24, one below the row count of 25.
        r = SeriesPasteNext(r, 1, 25);
    }
    QCOMPARE(down.mid(22), (QList<int>{23, 24, 24, 24}));
    // Up from row 3: 3, 2, 1, 1.
    r = 3;
    QList<int> up;
    for (int i = 0; i < 4; ++i) {
        up << r;
        // Direction 0 steps up and stops at row 1, so it never reaches row 0.
        r = SeriesPasteNext(r, 0, 25);
    }
    QCOMPARE(up, (QList<int>{3, 2, 1, 1}));
    // Direction 2 leaves the row where it is.
    QCOMPARE(SeriesPasteNext(5, 2, 25), 5);
}

void TestPasteLogic::allClipsText()
{
    ClipGrid grid;
    // Empty clips are skipped, each break (\n, \r\n or a lone \r) becomes \r\n, and each clip ends
    // with \r\n; "\n\rodd" holds two breaks, so four \r\n follow "trailing".
    fillGrid(grid, {"A", "", "B1\nB2\r\nB3\rB4", "trailing\n", "\n\rodd"});
    QCOMPARE(AllClipsText(*grid.gridModel()),
             QString("A\r\nB1\r\nB2\r\nB3\r\nB4\r\ntrailing\r\n\r\n\r\n\r\nodd\r\n"));
    fillGrid(grid, {"", ""});
    // With only empty clips the result is an empty string.
    QCOMPARE(AllClipsText(*grid.gridModel()), QString());
}

void TestPasteLogic::retries_data()
{
    QTest::addColumn<int>("failuresBeforeSuccess");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QList<int>>("pauses");
    QTest::newRow("first try") << 0 << true << QList<int>{};
    QTest::newRow("second try") << 1 << true << QList<int>{100};
    QTest::newRow("third try") << 2 << true << QList<int>{100, 200};
    QTest::newRow("never") << 99 << false << QList<int>{100, 200};
}

void TestPasteLogic::retries()
{
    QFETCH(int, failuresBeforeSuccess);
    QFETCH(bool, written);
    QFETCH(QList<int>, pauses);
    int attempts = 0;
    QList<int> paused;
    // The attempt succeeds on call number failuresBeforeSuccess + 1; the pause callback records
    // each wait: 100 ms after the first failure, 200 ms after the second, none after the third.
    const bool ok = WriteWithRetries([&] { return attempts++ >= failuresBeforeSuccess; },
                                     [&](int ms) { paused << ms; });
    QCOMPARE(ok, written);
    QCOMPARE(paused, pauses);
    // Even with 99 failures planned, at most three attempts are made.
    QVERIFY(attempts <= 3);
}

SNAPHOLD_TEST_MAIN(TestPasteLogic)
#include "tst_pastelogic.moc"
