// The paste menu: opening it over 10,000 clips, and filtering 100,000 clips
// at each keystroke as a word is typed (the list the filter runs over, and
// the popup's whole refresh).
#include "BenchUtil.h"
#include "features/paste/ClipFilter.h"
#include "features/paste/PasteMenuPopup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>

namespace {

// Times each keystroke of typing `word` into the filter: the median and the
// slowest over the keystrokes, each keystroke the median of `reps` runs.
void typeWord(const char *what, const ClipGridModel &grid, const QString &word, int reps)
{
    ClipFilter filter;
    std::vector<double> perKey;
    for (qsizetype n = 1; n <= word.size(); ++n) {
        const QString typed = word.left(n);
        perKey.push_back(medianMicros(reps, [&] {
            filter.setText(typed);
            volatile size_t found = filter.firstMatches(grid, PasteMenuPopup::Lines).size();
            (void)found;
        }));
    }
    std::sort(perKey.begin(), perKey.end());
    char line[128];
    std::snprintf(line, sizeof line, "%s, median keystroke", what);
    report(line, perKey[perKey.size() / 2] / 1000.0, "ms");
    std::snprintf(line, sizeof line, "%s, slowest keystroke", what);
    report(line, perKey.back() / 1000.0, "ms");
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    usePrivateHome(home);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QRandomGenerator rng(31);

    ClipGrid small;
    fillShownClipGrid(small, 10000, rng);
    const double shown = medianMicros(20, [&] {
        QPointer<PasteMenuPopup> popup = new PasteMenuPopup(*small.gridModel());
        popup->popUpAtPointer();
        QApplication::processEvents();
        popup->close();
        QApplication::processEvents();
    });
    report("Paste menu opened and shown, 10,000 clips", shown / 1000.0, "ms");

    ClipGrid grid;
    fillShownClipGrid(grid, 100000, rng);
    const ClipGridModel &model = *grid.gridModel();
    // Words of the clip texts match at once; rare and absent words search
    // the whole list at every keystroke.
    // Each word is timed with a filter of its own; the first of the runs of
    // its first keystroke makes the folded copy, the median leaves it out.
    typeWord("Filter 100,000 clips, a common word (\"paste\")", model, "paste", 5);
    typeWord("Filter 100,000 clips, two words (\"gamma delta\")", model, "gamma delta", 5);
    typeWord("Filter 100,000 clips, no match (\"zebra\")", model, "zebra", 5);
    typeWord("Filter 100,000 clips, no match, common letters (\"tata\")", model, "tata", 5);
    typeWord("Filter 100,000 clips, no match, non-ASCII (\"grüße\")", model, QString::fromUtf8("grüße"), 5);

    // The popup's refresh at a keystroke: filter and list lines redrawn.
    PasteMenuPopup popup(model);
    QElapsedTimer opening;
    opening.start();
    popup.popUpAtPointer();
    QApplication::processEvents();  // shown, then the list made ready to filter
    report("Paste menu opened and made ready, 100,000 clips", double(opening.nsecsElapsed()) / 1e6, "ms");
    std::vector<double> perKey;
    for (int rep = 0; rep < 5; ++rep) {
        QString typed;
        for (const QChar c : QStringLiteral("zebra")) {
            typed += c;
            QElapsedTimer timer;
            timer.start();
            popup.filterEdit()->setText(typed);
            QApplication::processEvents();
            perKey.push_back(double(timer.nsecsElapsed()) / 1000.0);
        }
        popup.filterEdit()->clear();
        QApplication::processEvents();
    }
    std::sort(perKey.begin(), perKey.end());
    report("Paste menu keystroke, 100,000 clips, no match, median", perKey[perKey.size() / 2] / 1000.0, "ms");
    report("Paste menu keystroke, 100,000 clips, no match, slowest", perKey.back() / 1000.0, "ms");
    return 0;
}
