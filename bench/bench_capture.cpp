// The work of one capture once the text is read (placing it, selecting the
// new clip) on a list of 100,000 rows; and, under an X server, the whole
// way from another program's copy to the clip: how many of ten copies made a
// set time apart become clips, and the processor time the program spends on
// each capture (its window's thread and the clipboard reader's together).
#include "BenchUtil.h"
#include "app/MainWindow.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "document/ClipGrid.h"
#include "features/capture/CaptureCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <ctime>

namespace {

double processCpuMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

// Copies from another program, a set time apart, through the real X
// clipboard (helpers/copy_series: every copy a window of its own).
int liveCapture(const char *copier)
{
    Config config;
    AppConfig = &config;
    QTemporaryDir folder;
    config.Initialize(folder.path(), QString());
    config.ShowTips = false;
    config.AutoUpdate = false;
    config.ClipRows = 11;
    for (const int spacingMs : {50, 100, 200, 500, 900}) {
        MainWindow form;
        form.show();
        QApplication::processEvents();
        QStringList texts;
        for (int i = 1; i <= 10; ++i)
            texts << QStringLiteral("copy %1 of 10, %2 ms apart").arg(i).arg(spacingMs);
        // Waits block in the event loop (a timer wakes it now and then), so
        // that the time measured is the program's work, not the waiting;
        // what the window spends idle for as long is taken off.
        QTimer wake;
        wake.start(250);
        QElapsedTimer wall;
        wall.start();
        const double cpuBefore = processCpuMicros();
        QProcess series;
        series.start(QString::fromLocal8Bit(copier), QStringList{QString::number(spacingMs)} + texts);
        QByteArray said;
        QDeadlineTimer deadline(60000);
        while (!said.contains("done") && !deadline.hasExpired()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            said += series.readAllStandardOutput();
        }
        // The last copy, or what stands for it, comes within a few seconds
        // at most (the slowest wait before a capture was a second).
        QDeadlineTimer settle(4000);
        while (form.document().grid().cell(1, 1) != texts.last() && !settle.hasExpired())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        double cpu = processCpuMicros() - cpuBefore;
        const qint64 elapsed = wall.elapsed();
        const double idleBefore = processCpuMicros();
        QDeadlineTimer idle(elapsed);
        while (!idle.hasExpired())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        cpu -= processCpuMicros() - idleBefore;
        int kept = 0;
        for (int row = 1; row < form.document().grid().gridRowCount(); ++row)
            kept += texts.contains(form.document().grid().cell(1, row)) ? 1 : 0;
        char what[80];
        std::snprintf(what, sizeof what, "copies kept of 10, %d ms apart", spacingMs);
        report(what, kept, "");
        std::snprintf(what, sizeof what, "  processor time per capture, %d ms apart", spacingMs);
        report(what, kept ? cpu / kept : 0, "us");
        series.closeWriteChannel();
        series.waitForFinished(5000);
    }
    AppConfig = nullptr;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef SNAPHOLD_COPY_SERIES
    // The whole way from a copy to a clip needs a real X server: a run of
    // its own on it.
    if (argc > 1 && qstrcmp(argv[1], "--live") == 0) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        QTemporaryDir home;
        usePrivateHome(home);
        QApplication app(argc, argv);
        return liveCapture(SNAPHOLD_COPY_SERIES);
    }
#endif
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
#ifdef SNAPHOLD_COPY_SERIES
    if (qEnvironmentVariableIsSet("DISPLAY")) {
        QProcess live;
        live.setProcessChannelMode(QProcess::ForwardedChannels);
        live.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--live")});
        live.waitForFinished(-1);
        return live.exitCode();
    }
#endif
    return 0;
}
