// One copy of a 1 MB and of a 10 MB text by another program, captured by the
// real main window over the X clipboard: the window's CPU time, its memory
// peak above idle, and the longest time its event loop did not run, against
// what `xclip -o` needs to read the same text. Needs an X server: ./dev bench
// runs it under a private Xvfb.
#include "BenchMemory.h"
#include "BenchUtil.h"
#include "app/MainWindow.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "document/ClipGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A log-like text of `bytes` ASCII characters in lines of about 80.
QByteArray logText(qsizetype bytes)
{
    QRandomGenerator rng(11);
    QByteArray text;
    text.reserve(bytes + 100);
    int line = 0;
    while (text.size() < bytes) {
        text += "2026-12-13 01:" + QByteArray::number(line % 60) + " INFO ";
        text += randomClipText(rng, 60).toLatin1() + '\n';
        ++line;
    }
    text.truncate(bytes);
    return text;
}

// Spins the event loop for `ms`, sleeping while nothing happens.
void idleFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("bench_hugeclip: needs an X server (run it through tests/with-xvfb); skipped\n");
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("SNAPHOLD_CAPTURE_SETTLE_MS", "0");
    QTemporaryDir home;
    usePrivateHome(home);
    QApplication app(argc, argv);
    Config config;
    AppConfig = &config;
    config.Initialize(home.path(), QString());
    config.BeepOnCopy = false;
    config.ShowTips = false;  // the tip of the day would wait for a person
    config.AutoUpdate = false;

    MainWindow form;
    form.resize(800, 600);
    form.show();
    idleFor(500);

    // The longest gap between two ticks of a 5 ms timer: how long the window
    // could not have repainted.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
    });

    for (qsizetype megabytes : {1, 10}) {
        const QByteArray text = logText(megabytes * 1000 * 1000);
        const QString file = home.path() + QStringLiteral("/clip%1.txt").arg(megabytes);
        {
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write(text);
        }
        idleFor(200);
        const double idle = residentMegabytes();
        resetPeakResident();
        const double cpuBefore = cpuMilliseconds();
        QElapsedTimer wall;
        wall.start();
        sinceTick.start();
        longestGap = 0;
        ticker.start();

        QProcess copy;
        copy.setStandardOutputFile(QProcess::nullDevice());
        copy.start("xclip", {"-selection", "clipboard", "-i", file});
        ClipGridModel &grid = *form.document().grid().gridModel();
        while (grid.cell(1, 1).size() != text.size() && wall.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double captured = double(wall.elapsed());
        idleFor(300);  // the repaint and whatever else the capture scheduled
        ticker.stop();
        const double cpu = cpuMilliseconds() - cpuBefore;
        const double peak = peakResidentMegabytes() - idle;
        const bool exact = grid.cell(1, 1) == QString::fromLatin1(text);
        copy.waitForFinished(5000);

        // Another process reading the same text over X.
        std::vector<double> readerCpu;
        const double readerWall = medianMicros(3, [&] {
            const double before = cpuMilliseconds(RUSAGE_CHILDREN);
            QProcess reader;
            reader.setStandardOutputFile(QProcess::nullDevice());
            reader.start("xclip", {"-selection", "clipboard", "-o"});
            reader.waitForFinished(30000);
            readerCpu.push_back(cpuMilliseconds(RUSAGE_CHILDREN) - before);
        }) / 1000.0;
        std::sort(readerCpu.begin(), readerCpu.end());

        std::printf("--- one copy of a %lld MB text (%s)\n", qlonglong(megabytes),
                    exact ? "captured exactly" : "CAPTURED TEXT DIFFERS");
        report("  window CPU time, copy to repainted", cpu, "ms");
        report("  wall time from the copy to the captured clip", captured, "ms");
        report("  longest time the event loop did not run", double(longestGap), "ms");
        report("  peak memory above idle", peak, "MB");
        report("  memory held afterwards above idle", residentMegabytes() - idle, "MB");
        report("  reference: xclip -o wall time (median of 3)", readerWall, "ms");
        report("  reference: xclip -o CPU time (median of 3)", readerCpu[1], "ms");
        report("  ratio window CPU / xclip -o wall", cpu / readerWall, "x");
    }
    AppConfig = nullptr;
    return 0;
}
