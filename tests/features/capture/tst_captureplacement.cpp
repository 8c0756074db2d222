#include "GridFixture.h"
#include "TestMain.h"
#include "document/ClipList.h"
#include "features/capture/CapturePlacement.h"
#include "features/capture/ClipboardFilter.h"

#include <QMimeData>
#include <QTest>

class TestCapturePlacement : public QObject
{
    Q_OBJECT
private slots:
    void topInsertion();
    void bottomFilling();
    void appendMode();
    void appendWithoutCurrentClipCapturesNormally();
    void filter_data();
    void filter();
};

namespace {

struct List {
    ClipGrid grid;
    ClipGridModel &model = *grid.gridModel();
    explicit List(int rows) { SetUpClipRows(model, rows); }
};

} // namespace

void TestCapturePlacement::topInsertion()
{
    List list(5);  // four clip slots
    const QStringList messages{"", "", "", msgLastRowUsed, msgLastRowOverwritten};
    for (int i = 0; i < 5; ++i) {
        const CaptureOutcome outcome = PlaceCapturedText(list.model, QString("clip %1").arg(i + 1), {});
        QCOMPARE(outcome.row, 1);
        QCOMPARE(outcome.message, messages[i]);
    }
    QCOMPARE(list.model.gridRowCount(), 5);
    QCOMPARE(gridColumn(list.grid, 1), (QStringList{"clip 5", "clip 4", "clip 3", "clip 2"}));
    for (int r = 1; r < 5; ++r)
        QCOMPARE(list.model.record(r)->text, list.model.cell(1, r));
}

void TestCapturePlacement::bottomFilling()
{
    List list(5);
    const QStringList messages{"", "", "", msgLastRowUsed, msgLastRowOverwritten};
    const QList<int> rows{1, 2, 3, 4, 4};
    for (int i = 0; i < 5; ++i) {
        const CaptureOutcome outcome
            = PlaceCapturedText(list.model, QString("clip %1").arg(i + 1), {false, true, 1});
        QCOMPARE(outcome.row, rows[i]);
        QCOMPARE(outcome.message, messages[i]);
    }
    // The list's order is the order of capture; the oldest clip went.
    QCOMPARE(gridColumn(list.grid, 1), (QStringList{"clip 2", "clip 3", "clip 4", "clip 5"}));
    QCOMPARE(list.model.gridRowCount(), 5);
    QVERIFY(list.model.record(4));
}

void TestCapturePlacement::appendMode()
{
    List list(5);
    list.model.setCell(1, 2, "A");
    CaptureOutcome outcome = PlaceCapturedText(list.model, "B", {true, false, 2});
    QCOMPARE(outcome.row, 2);
    QCOMPARE(list.model.cell(1, 2), QString("A\r\nB"));
    QCOMPARE(list.model.record(2)->text, QString("A\r\nB"));
    // An empty current clip: the result starts with the line break.
    list.model.setRecord(3, nullptr);
    outcome = PlaceCapturedText(list.model, "C", {true, false, 3});
    QCOMPARE(list.model.cell(1, 3), QString("\r\nC"));
    QVERIFY(list.model.record(3));
    QCOMPARE(gridColumn(list.grid, 1), (QStringList{"", "A\r\nB", "\r\nC", ""}));
}

void TestCapturePlacement::appendWithoutCurrentClipCapturesNormally()
{
    for (int current : {0, -1, 99}) {
        List list(4);
        const CaptureOutcome outcome = PlaceCapturedText(list.model, "new", {true, false, current});
        QCOMPARE(outcome.row, 1);
        QCOMPARE(list.model.cell(1, 1), QString("new"));
        QVERIFY(list.model.cell(1, 0).isEmpty());  // never the title row
    }
}

void TestCapturePlacement::filter_data()
{
    QTest::addColumn<QStringList>("formats");
    QTest::addColumn<bool>("capturable");
    QTest::newRow("plain text") << QStringList{"text/plain"} << true;
    QTest::newRow("viewer ignore mark") << QStringList{"text/plain", "Clipboard Viewer Ignore"} << false;
    QTest::newRow("password manager secret") << QStringList{"text/plain", "x-kde-passwordManagerHint"} << false;
    QTest::newRow("our own write") << QStringList{"text/plain", OwnClipboardMark} << false;
    QTest::newRow("image only") << QStringList{"image/png"} << false;
    QTest::newRow("file list only") << QStringList{"text/uri-list"} << false;
    QTest::newRow("nothing") << QStringList{} << false;
}

void TestCapturePlacement::filter()
{
    QFETCH(QStringList, formats);
    QFETCH(bool, capturable);
    QMimeData data;
    for (const QString &format : formats)
        data.setData(format, format == "x-kde-passwordManagerHint" ? "secret" : "x");
    QCOMPARE(IsCapturableFormats(data.formats()), capturable);
}

SNAPHOLD_TEST_MAIN(TestCapturePlacement)
#include "tst_captureplacement.moc"
