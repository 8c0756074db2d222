// What the recovery journal costs a capture: captured texts arrive at a
// steady rate in the main window (offscreen) with the journal running on a
// private state folder. A journal record (the whole list,
// written and synced) is taken from the grid on the window's thread and
// written on the journal's own thread. Reported per list: the window's CPU
// per capture for placing the clip, the program's CPU per capture for
// journaling it (both threads), the records (syncs) per second, and the
// longest the window spent on one record. Run at a storm's rate (200 a
// second: many captures share a record) and at a person's rate (one capture
// per record).
#include "BenchUtil.h"
#include "app/AppGlobals.h"
#include "app/MainForm.h"
#include "cliplist/PZStringGrid.h"
#include "settings/Config.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <ctime>

namespace {

double cpuMs(clockid_t clock)
{
    timespec ts = {};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}
double threadCpuMs() { return cpuMs(CLOCK_THREAD_CPUTIME_ID); }
double processCpuMs() { return cpuMs(CLOCK_PROCESS_CPUTIME_ID); }

struct ListShape {
    const char *name;
    int rows;
    int clipLength;
    qsizetype bigClip;  // one clip of this many characters; 0 for none
};

void run(const ListShape &shape, int capturesPerSecond, int captures)
{
    TConfig &config = *AppConfig;
    config.ClipRows = shape.rows;
    config.BeepOnCopy = false;
    QRandomGenerator rng(5);
    TSHMainForm form;
    for (int r = 1; r < form.StringGrid1->RowCount(); ++r)
        form.StringGrid1->SetCell(1, r, randomClipText(rng, shape.clipLength));
    // At the top: new captures push it down, and it stays in the list.
    if (shape.bigClip > 0)
        form.StringGrid1->SetCell(1, 1, QString(shape.bigClip, QLatin1Char('x')));
    form.StartRecoveryJournal();

    // The journal's tick, timed on the window's thread; the journal's own
    // thread is what the process spends beyond the window's thread.
    form.WaitForJournal();
    int records = 0;
    double windowJournalCpu = 0;
    qint64 slowestRecordUs = 0;
    QObject::disconnect(&form.JournalTimer, &QTimer::timeout, &form, &TSHMainForm::FlushJournal);
    QObject::connect(&form.JournalTimer, &QTimer::timeout, &form, [&] {
        QElapsedTimer wall;
        wall.start();
        const double cpu = threadCpuMs();
        form.FlushJournal();
        windowJournalCpu += threadCpuMs() - cpu;
        slowestRecordUs = std::max(slowestRecordUs, wall.nsecsElapsed() / 1000);
        ++records;
    });
    const double processStart = processCpuMs();
    const double windowStart = threadCpuMs();

    int done = 0;
    double captureCpu = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer copies;
    copies.setInterval(1000 / capturesPerSecond);
    QObject::connect(&copies, &QTimer::timeout, &loop, [&] {
        const QString text = QStringLiteral("capture %1 ").arg(done) + randomClipText(rng, 100);
        const double cpu = threadCpuMs();
        form.ArchiveClipboardText(text);
        captureCpu += threadCpuMs() - cpu;
        if (++done == captures) {
            copies.stop();
            // The last record follows within a second.
            QTimer::singleShot(1500, &loop, &QEventLoop::quit);
        }
    });
    copies.start();
    loop.exec();
    form.WaitForJournal();
    const double seconds = elapsed.elapsed() / 1000.0;
    const double journalThreadCpu = (processCpuMs() - processStart) - (threadCpuMs() - windowStart);
    const double journalCpu = windowJournalCpu + journalThreadCpu;

    std::printf("%s, %d captures a second:\n", shape.name, capturesPerSecond);
    report("  placing a capture (window's CPU per capture)", captureCpu / captures, "ms");
    report("  journaling (program's CPU per capture)", journalCpu / captures, "ms");
    report("  journaling (program's CPU per record)", records ? journalCpu / records : 0, "ms");
    report("  records written and synced per second", records / seconds, "/s");
    report("  longest the window spent on a record", slowestRecordUs / 1000.0, "ms");
    form.EndRecoveryJournal();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    usePrivateHome(home);
    QApplication app(argc, argv);
    TConfig config;
    AppConfig = &config;
    config.Initialize(home.path(), QString());

    const ListShape shapes[] = {
        {"25 clips of 100 characters", 26, 100, 0},
        {"1,000 clips of 1,000 characters", 1001, 1000, 0},
        {"1,000 clips, one of them 10 MB", 1001, 100, qsizetype(10) * 1000 * 1000},
    };
    for (const ListShape &shape : shapes) {
        run(shape, 200, 1000);  // a storm: 1,000 captures in 5 s
        run(shape, 1, 5);       // a person copying: one capture per record
    }
    AppConfig = nullptr;
    return 0;
}
