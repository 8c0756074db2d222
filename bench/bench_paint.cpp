// Painting one screenful of the clip grid whose clips hold 10 bytes, a few
// hundred characters, 1 MB or 10 MB each. The first argument sets the grid's
// height in pixels (default 600).
#include "BenchUtil.h"
#include "document/ClipGrid.h"
#include "document/ClipList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

namespace {

// Lines of about 80 characters joined by CR LF, `length` characters in all.
QString clipOfLength(qsizetype length)
{
    QRandomGenerator rng(5);
    QString text;
    text.reserve(length + 100);
    while (text.size() < length)
        text += randomClipText(rng, 78) + QLatin1String("\r\n");
    text.truncate(length);
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int height = argc > 1 ? std::max(100, atoi(argv[1])) : 600;

    ClipGrid grid;
    ConfigureClipGrid(grid);
    grid.resize(800, height);
    grid.setColumnWidth(0, 100);
    grid.setColumnWidth(1, 680);
    grid.show();
    ClipGridModel &model = *grid.gridModel();
    const int rows = height / grid.rowHeight(0) + 2;
    SetUpClipRows(model, rows + 1);
    QImage image(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    std::printf("a screenful: %d rows in a %d x %d grid\n", rows, grid.width(), height);

    const std::pair<const char *, qsizetype> sizes[] = {
        {"10-byte clips", 10}, {"300-character clips", 300}, {"1 MB clips", 1000 * 1000}, {"10 MB clips", 10 * 1000 * 1000}};
    for (const auto &[name, length] : sizes) {
        // Every row its own text of the same length, as after that many copies.
        model.beginBulkUpdate();
        for (int r = 1; r <= rows; ++r) {
            QString text = clipOfLength(length);
            text[0] = QChar(u'A' + r % 26);
            model.setCell(1, r, text);
        }
        model.endBulkUpdate();
        // The first paint after a change, then repaints of the same clips;
        // a slow paint is measured fewer times.
        QElapsedTimer first;
        first.start();
        grid.viewport()->render(&image);
        const double firstMs = double(first.nsecsElapsed()) / 1e6;
        const int reps = firstMs > 1000 ? 1 : firstMs > 100 ? 3 : 50;
        const double again = medianMicros(reps, [&] { grid.viewport()->render(&image); }) / 1000.0;
        std::printf("--- %s\n", name);
        report("  first paint of the screenful after the clips changed", firstMs, "ms");
        report("  repaint of the screenful (median)", again, "ms");
    }
    return 0;
}
