// Replace All down the clip column of a 100,000-row list, with the grid
// view attached as in the main window.
#include "BenchUtil.h"
#include "document/ClipGrid.h"
#include "document/ClipList.h"
#include "document/FindReplace.h"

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

    // Each run replaces every "clip" (any case) and the next one puts them back.
    int replaced = 0;
    bool forth = true;
    const double all = medianMicros(10, [&] {
        const ReplaceOutcome outcome = forth ? ReplaceInClipColumn(model, 1, 1, "clip", "Item", false, true)
                                             : ReplaceInClipColumn(model, 1, 1, "Item", "Clip", true, true);
        replaced = outcome.count;
        forth = !forth;
        QApplication::processEvents();
    });
    report("Replace All, 100,000 rows of 100 characters (ASCII case off)", all / 1000.0, "ms");
    std::printf("  (%d replacements per run)\n", replaced);

    const double none = medianMicros(10, [&] { ReplaceInClipColumn(model, 1, 1, "absent", "x", false, true); });
    report("Replace All with no match, 100,000 rows", none / 1000.0, "ms");
    const double find = medianMicros(10, [&] { FindClipRow(model, 1, 1, "absent", true); });
    report("Find Next with no match, 100,000 rows (match case)", find / 1000.0, "ms");
    return 0;
}
