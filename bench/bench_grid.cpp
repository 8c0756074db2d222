// Clip grid at 100,000 rows: the capture pattern, sorting against std::sort
// with the same comparison, and the row operations.
#include "BenchUtil.h"
#include "core/shell/GridText.h"
#include "document/ClipGrid.h"
#include "document/ClipList.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int rows = 100000;
    QRandomGenerator rng(1234);

    ClipGrid grid;
    fillShownClipGrid(grid, rows, rng);
    ClipGridModel &model = *grid.gridModel();

    // A capture at the top: a new empty row 1, the last row dropped, row 1 filled.
    const QString captured = randomClipText(rng, 100);
    const double capture = medianMicros(2000, [&] {
        grid.insertGridRow(1);
        grid.deleteGridRow(grid.gridRowCount() - 1);
        EnsureClipRecord(model, 1);
        model.setCell(1, 1, captured);
    });
    report("capture (insert row 1, drop last, fill) at 100,000 rows", capture, "us");

    const double insert = medianMicros(2000, [&] { grid.insertGridRow(1); grid.deleteGridRow(1); });
    report("InsertRow(1) + DeleteRow(1) at 100,000 rows", insert, "us");
    const double exchange = medianMicros(2000, [&] { grid.exchangeRows(grid.gridRowCount() - 1, 1); });
    report("ExchangeRows(last, 1) at 100,000 rows", exchange, "us");
    std::vector<void *> handles(rows);
    const double handleMove = medianMicros(2000, [&] {
        std::rotate(handles.begin(), handles.end() - 1, handles.end());
    });
    report("reference: rotating 100,000 plain pointers by one", handleMove, "us");

    // The same operations on the model alone, without a view to notify.
    ClipGridModel bare;
    bare.setGridRowCount(rows + 1);
    const double bareCapture = medianMicros(2000, [&] {
        bare.insertGridRow(1);
        bare.deleteRowAt(bare.gridRowCount() - 1);
        EnsureClipRecord(bare, 1);
        bare.setCell(1, 1, captured);
    });
    report("capture on the model alone", bareCapture, "us");
    const double bareExchange = medianMicros(2000, [&] { bare.exchangeRows(bare.gridRowCount() - 1, 1); });
    report("ExchangeRows(last, 1) on the model alone", bareExchange, "us");

    // Sort: the grid against std::sort of the same strings, same comparison.
    std::vector<QString> texts;
    for (int r = 1; r <= rows; ++r)
        texts.push_back(model.cell(1, r));
    const double sortGrid = medianMicros(5, [&] {
        for (int r = 1; r <= rows; ++r)
            model.setCell(1, r, texts[size_t(r - 1)]);
        grid.sortRows(1, true);
    });
    // The refill is included above; measure it alone and subtract.
    const double refill = medianMicros(5, [&] {
        for (int r = 1; r <= rows; ++r)
            model.setCell(1, r, texts[size_t(r - 1)]);
    });
    const double stdSort = medianMicros(5, [&] {
        std::vector<QString> copy = texts;
        std::sort(copy.begin(), copy.end(),
                  [](const QString &a, const QString &b) { return CompareGridText(a, b) < 0; });
    });
    const double copyCost = medianMicros(5, [&] { std::vector<QString> copy = texts; });
    report("Sort of 100,000 clips of ~100 characters", (sortGrid - refill) / 1000.0, "ms");
    report("std::sort of the same strings, same comparison", (stdSort - copyCost) / 1000.0, "ms");
    report("ratio grid Sort / std::sort", (sortGrid - refill) / (stdSort - copyCost), "x");

    // Duplicate removal: 100,000 clips drawn from 1,000 different texts.
    std::vector<QString> pool;
    for (int i = 0; i < 1000; ++i)
        pool.push_back(randomClipText(rng, 100));
    auto fillFromPool = [&](auto pick) {
        model.beginBulkUpdate();
        for (int r = 1; r <= rows; ++r)
            model.setCell(1, r, pick(r));
        model.endBulkUpdate();
    };
    std::vector<double> times;
    for (int rep = 0; rep < 5; ++rep) {
        fillFromPool([&](int) { return pool[size_t(rng.bounded(1000))]; });
        times.push_back(medianMicros(1, [&] { model.removeRowsKeepingCount(DuplicateClipRows(model)); }));
    }
    std::sort(times.begin(), times.end());
    const double dedupe = times[2];
    // Every other row a duplicate: the most separate places to close up.
    fillFromPool([&](int r) { return r % 2 ? pool[size_t(r / 2 % 1000)] : pool[0]; });
    const double alternating = medianMicros(1, [&] { model.removeRowsKeepingCount(DuplicateClipRows(model)); });
    report("remove duplicates, every other row a duplicate", alternating / 1000.0, "ms");
    report("remove duplicates, 100,000 rows of 1,000 texts", dedupe / 1000.0, "ms");
    return 0;
}
