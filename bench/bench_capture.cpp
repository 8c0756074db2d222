// The work of one capture once the settle wait is over (reading the text,
// placing it, selecting the new clip) on a list of 100,000 rows.
#include "BenchUtil.h"
#include "app/MainWindow.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "document/ClipGrid.h"
#include "features/capture/CaptureCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    usePrivateHome(home);
    QApplication app(argc, argv);
    Config config;
    AppConfig = &config;
    config.Initialize(home.path(), QString());
    config.ShowTips = false;  // the tip of the day would wait for a person
    config.AutoUpdate = false;

    QRandomGenerator rng(7);
    for (bool fromBottom : {false, true}) {
        config.ClipRows = 100001;
        config.CopyFromBottom = fromBottom;
        MainWindow form;
        form.show();
        for (int r = 1; r < form.document().grid().gridRowCount(); ++r)
            form.document().grid().setCell(1, r, randomClipText(rng, 100));
        QApplication::processEvents();
        int n = 0;
        std::vector<double> times;
        for (int i = 0; i < 500; ++i) {
            const QString text = QStringLiteral("capture %1 ").arg(++n) + randomClipText(rng, 100);
            times.push_back(medianMicros(1, [&] { form.features().capture->archiveClipboardText(text); }));
        }
        std::sort(times.begin(), times.end());
        report(fromBottom ? "capture into a full list, filling from the bottom (median)"
                          : "capture at the top of a 100,000-row list (median)",
               times[times.size() / 2], "us");
        report("  slowest of 500", times.back(), "us");
    }
    AppConfig = nullptr;
    return 0;
}
