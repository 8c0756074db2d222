/*
 * Tests the clip-list grid helpers on a standalone ClipGrid. ConfigureClipGrid sets up the grid's
 * shape and behaviour, and SetUpClipRows or ApplyClipRows set its row count. ClearClipRows empties
 * clips in place, EnsureClipRecord attaches a record to a row, and SaneClipRows clamps a stored
 * row count. Row 0 is the title row and clips start at row 1; each clip row may carry a ClipRecord
 * holding its title, text, type and colour.
 */
#include "GridFixture.h"
#include "TestMain.h"
#include "document/ClipList.h"

#include <QTest>

class TestClipList : public QObject
{
    Q_OBJECT
private slots:
    void configuredGrid();
    void applyClipRowsDownAndUp();
    void clearClipRowsKeepsRecords();
    void ensureClipRecord();
    void saneRowCounts_data();
    void saneRowCounts();
};

void TestClipList::configuredGrid()
{
    ClipGrid grid;
    ConfigureClipGrid(grid);
    SetUpClipRows(*grid.gridModel(), 25);
    QCOMPARE(grid.objectName(), QString("StringGrid1"));
    QCOMPARE(grid.gridRowCount(), 25);  // 24 clip slots and the title row
    QCOMPARE(grid.gridColumnCount(), 2);
    QCOMPARE(grid.newRowOnKeyDown, ClipGrid::kdNever);
    QCOMPARE(grid.sortOnTitleClick, ClipGrid::tcBoth);
    QVERIFY(!grid.eolToSpace());
    QVERIFY(!grid.modified());
    QCOMPARE(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    // Every clip row from 1 on has a record after setup; row 0, the title row, is not checked.
    for (int r = 1; r < grid.gridRowCount(); ++r)
        QVERIFY(grid.gridModel()->record(r));
}

void TestClipList::applyClipRowsDownAndUp()
{
    ClipGrid grid;
    ConfigureClipGrid(grid);
    ClipGridModel &model = *grid.gridModel();
    ApplyClipRows(model, 25);
    for (int r = 1; r < 25; ++r) {
        EnsureClipRecord(model, r);
        model.setClipColor(r, 0x00FF00);
        if (r < 10)
            model.setCell(1, r, QString("clip %1").arg(r));
    }
    // Fewer rows: only empty rows go, never a clip or a title.
    model.setCell(0, 12, "a title");
    // Shrinking stops at the last row that still holds a title or text: row 12 has a title, so
    // rows 0..12 stay, giving 13 rather than 5.
    ApplyClipRows(model, 5);
    QCOMPARE(model.gridRowCount(), 13);
    QCOMPARE(model.cell(0, 12), QString("a title"));
    model.setCell(0, 12, QString());
    ApplyClipRows(model, 5);
    // With the title gone, row 9 is the last row with clip text, so rows 0..9 remain: 10 rows.
    QCOMPARE(model.gridRowCount(), 10);
    QCOMPARE(model.cell(1, 9), QString("clip 9"));

    // Growing back keeps rows 1..9 with their records, colour included; the rows added get new
    // records.
    ApplyClipRows(model, 25);
    QCOMPARE(model.gridRowCount(), 25);
    QCOMPARE(model.cell(1, 9), QString("clip 9"));
    QCOMPARE(model.record(9)->color, 0x00FF00);
    for (int r = 10; r < 25; ++r) {
        QVERIFY(model.cell(1, r).isEmpty());
        QCOMPARE(model.record(r)->color, clWindow);  // fresh records
        QCOMPARE(model.record(r)->type, quint16(1));
    }
}

void TestClipList::clearClipRowsKeepsRecords()
{
    ClipGrid grid;
    fillGrid(grid, {"a", "b", "c"}, {"t1", "t2", "t3"});
    ClipGridModel &model = *grid.gridModel();
    model.setClipColor(2, 0x123456);
    model.insertGridRow(4);  // a row without a record is left as it is
    ClearClipRows(model);
    // Clearing removes no rows: the title row, three emptied clips and the inserted row make 5.
    QCOMPARE(model.gridRowCount(), 5);
    for (int r = 1; r <= 3; ++r) {
        QVERIFY(model.cell(0, r).isEmpty());
        QVERIFY(model.cell(1, r).isEmpty());
        const ClipRecord *record = model.record(r);
        QVERIFY(record);
        QVERIFY(record->title.isEmpty());
        QVERIFY(record->text.isEmpty());
        QCOMPARE(record->type, quint16(1));
        QCOMPARE(record->color, clWindow);
    }
    // ClearClipRows resets only existing records and creates none for the recordless row.
    QVERIFY(!model.record(4));
}

void TestClipList::ensureClipRecord()
{
    ClipGrid grid;
    ClipGridModel &model = *grid.gridModel();
    model.setGridRowCount(3);
    model.setCell(0, 2, "title");
    model.setCell(1, 2, "text");
    QVERIFY(!model.record(2));
    // The record is built from the row's current title and text cells.
    const ClipRecord &record = EnsureClipRecord(model, 2);
    QCOMPARE(record.title, QString("title"));  // the record mirrors its cells
    QCOMPARE(record.text, QString("text"));
    // A second call returns the same record instead of making another.
    QCOMPARE(&EnsureClipRecord(model, 2), &record);
    model.setCell(1, 2, "edited");
    // Editing the cell afterwards updates the record that was already returned.
    QCOMPARE(record.text, QString("edited"));
}

void TestClipList::saneRowCounts_data()
{
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<int>("used");
    QTest::newRow("default") << qint64(25) << 25;
    QTest::newRow("zero") << qint64(0) << MinClipRows;
    // A single row would be the title row alone, so it counts as too few.
    QTest::newRow("one: no clip row") << qint64(1) << MinClipRows;
    QTest::newRow("negative") << qint64(-5) << MinClipRows;
    QTest::newRow("largest integer") << qint64(2147483647) << MaxClipRows;
}

void TestClipList::saneRowCounts()
{
    QFETCH(qint64, stored);
    QFETCH(int, used);
    QCOMPARE(SaneClipRows(stored), used);
    // ApplyClipRows itself also clamps: given the largest int directly, the grid still gets
    // MaxClipRows rows.
    if (stored == 2147483647) {
        ClipGrid grid;
        ApplyClipRows(*grid.gridModel(), int(stored));
        QCOMPARE(grid.gridRowCount(), MaxClipRows);
    }
}

SNAPHOLD_TEST_MAIN(TestClipList)
#include "tst_cliplist.moc"
