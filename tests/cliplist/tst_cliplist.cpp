/*
 * Tests the helpers that shape the clip grid: its set-up, changes to its row count, clearing its
 * rows, making a row's record, and bringing a stored row count into range. Each test builds its
 * own TPZStringGrid and works on its model. Row 0 is the title row, so clip rows start at 1. The
 * grid is a widget, so the test runs under a QApplication.
 */
#include "cliplist/ClipList.h"
#include "cliplist/GridFixture.h"
#include "TestMain.h"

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
    TPZStringGrid grid;
    ConfigureClipGrid(grid);
    SetUpClipRows(*grid.gridModel(), 25);
    QCOMPARE(grid.objectName(), QString("StringGrid1"));
    QCOMPARE(grid.RowCount(), 25);  // 24 clip slots and the title row
    QCOMPARE(grid.ColCount(), 2);
    QCOMPARE(grid.NewRowOnKeyDown, TPZStringGrid::kdNever);
    QCOMPARE(grid.SortOnTitleClick, TPZStringGrid::tcBoth);
    QVERIFY(!grid.EOLToSpace());
    QVERIFY(!grid.Modified());
    QCOMPARE(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    for (int r = 1; r < grid.RowCount(); ++r)
        QVERIFY(grid.gridModel()->Record(r));
}

void TestClipList::applyClipRowsDownAndUp()
{
    TPZStringGrid grid;
    ConfigureClipGrid(grid);
    PZGridModel &model = *grid.gridModel();
    ApplyClipRows(model, 25);
    for (int r = 1; r < 25; ++r) {
        EnsureClipRecord(model, r);
        model.SetClipColor(r, 0x00FF00);
        if (r < 10)
            model.SetCell(1, r, QString("clip %1").arg(r));
    }
    // Fewer rows: only empty rows go, never a clip or a title.
    model.SetCell(0, 12, "a title");
    ApplyClipRows(model, 5);
    QCOMPARE(model.RowCount(), 13);
    QCOMPARE(model.Cell(0, 12), QString("a title"));
    model.SetCell(0, 12, QString());
    ApplyClipRows(model, 5);
    QCOMPARE(model.RowCount(), 10);
    QCOMPARE(model.Cell(1, 9), QString("clip 9"));

    // Growing back keeps row 9's text and colour and gives rows 10 to 24 fresh records of type 1
    // with colour clWindow.
    ApplyClipRows(model, 25);
    QCOMPARE(model.RowCount(), 25);
    QCOMPARE(model.Cell(1, 9), QString("clip 9"));
    QCOMPARE(model.Record(9)->ClipColor, 0x00FF00);
    for (int r = 10; r < 25; ++r) {
        QVERIFY(model.Cell(1, r).isEmpty());
        QCOMPARE(model.Record(r)->ClipColor, clWindow);  // fresh records
        QCOMPARE(model.Record(r)->ClipType, quint16(1));
    }
}

void TestClipList::clearClipRowsKeepsRecords()
{
    TPZStringGrid grid;
    fillGrid(grid, {"a", "b", "c"}, {"t1", "t2", "t3"});
    PZGridModel &model = *grid.gridModel();
    model.SetClipColor(2, 0x123456);
    // With rows 0 to 3 filled, the row inserted at 4 has no record, and ClearClipRows must leave
    // it without one.
    model.InsertRow(4);  // a row without a record is left as it is
    // The cells and records of rows 1 to 3 are reset to a new clip's values, and the row count
    // stays at 5.
    ClearClipRows(model);
    QCOMPARE(model.RowCount(), 5);
    for (int r = 1; r <= 3; ++r) {
        QVERIFY(model.Cell(0, r).isEmpty());
        QVERIFY(model.Cell(1, r).isEmpty());
        const TClipRecord *record = model.Record(r);
        QVERIFY(record);
        QVERIFY(record->ClipName.isEmpty());
        QVERIFY(record->ClipText.isEmpty());
        QCOMPARE(record->ClipType, quint16(1));
        QCOMPARE(record->ClipColor, clWindow);
    }
    QVERIFY(!model.Record(4));
}

void TestClipList::ensureClipRecord()
{
    TPZStringGrid grid;
    PZGridModel &model = *grid.gridModel();
    model.SetRowCount(3);
    model.SetCell(0, 2, "title");
    model.SetCell(1, 2, "text");
    QVERIFY(!model.Record(2));
    // The first call makes the record from the row's cells; a later call returns the same record,
    // which then follows edits to its cells.
    const TClipRecord &record = EnsureClipRecord(model, 2);
    QCOMPARE(record.ClipName, QString("title"));  // the record mirrors its cells
    QCOMPARE(record.ClipText, QString("text"));
    QCOMPARE(&EnsureClipRecord(model, 2), &record);
    model.SetCell(1, 2, "edited");
    QCOMPARE(record.ClipText, QString("edited"));
}

void TestClipList::saneRowCounts_data()
{
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<int>("used");
    QTest::newRow("default") << qint64(25) << 25;
    // Counts below MinClipRows, including 1, which leaves no clip row, are raised to MinClipRows;
    // counts above MaxClipRows are lowered to it.
    QTest::newRow("zero") << qint64(0) << MinClipRows;
    QTest::newRow("one: no clip row") << qint64(1) << MinClipRows;
    QTest::newRow("negative") << qint64(-5) << MinClipRows;
    QTest::newRow("largest integer") << qint64(2147483647) << MaxClipRows;
}

void TestClipList::saneRowCounts()
{
    QFETCH(qint64, stored);
    QFETCH(int, used);
    QCOMPARE(SaneClipRows(stored), used);
    // Only for the largest value is the grid itself checked, to show that ApplyClipRows holds to
    // the same upper bound.
    if (stored == 2147483647) {
        TPZStringGrid grid;
        ApplyClipRows(*grid.gridModel(), int(stored));
        QCOMPARE(grid.RowCount(), MaxClipRows);
    }
}

SNAPHOLD_TEST_MAIN(TestClipList)
#include "tst_cliplist.moc"
