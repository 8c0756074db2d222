// What the recovery journal costs a capture: captures arrive at a steady rate
// into the main window (offscreen, its own clipboard) with the journal
// running on a private state folder; every journal record (one write and one
// sync of the whole list) is timed. Reported per list: the program's CPU per
// capture for placing the clip and for journaling it, the records (syncs)
// per second, and the slowest record. Run at a storm's rate (200 a second:
// many captures share a record) and at a person's rate (one capture per
// record).
#include "BenchUtil.h"
#include "app/AppGlobals.h"
#include "app/MainForm.h"
#include "cliplist/PZStringGrid.h"
#include "settings/Config.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <ctime>

namespace {

double threadCpuMs()
{
    timespec ts = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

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
    if (shape.bigClip > 0)
        form.StringGrid1->SetCell(1, form.StringGrid1->RowCount() - 1, QString(shape.bigClip, QLatin1Char('x')));
    form.StartRecoveryJournal();

    // The journal's tick, timed.
    int records = 0;
    double journalCpu = 0;
    qint64 slowestRecordUs = 0;
    QObject::disconnect(&form.JournalTimer, &QTimer::timeout, &form, &TSHMainForm::FlushJournal);
    QObject::connect(&form.JournalTimer, &QTimer::timeout, &form, [&] {
        QElapsedTimer wall;
        wall.start();
        const double cpu = threadCpuMs();
        form.FlushJournal();
        journalCpu += threadCpuMs() - cpu;
        slowestRecordUs = std::max(slowestRecordUs, wall.nsecsElapsed() / 1000);
        ++records;
    });

    int done = 0;
    double captureCpu = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer copies;
    copies.setInterval(1000 / capturesPerSecond);
    QObject::connect(&copies, &QTimer::timeout, &loop, [&] {
        QApplication::clipboard()->setText(QStringLiteral("capture %1 ").arg(done) + randomClipText(rng, 100));
        const double cpu = threadCpuMs();
        form.ArchiveClipboardText();
        captureCpu += threadCpuMs() - cpu;
        if (++done == captures) {
            copies.stop();
            // The last record follows within a second.
            QTimer::singleShot(1500, &loop, &QEventLoop::quit);
        }
    });
    copies.start();
    loop.exec();
    const double seconds = elapsed.elapsed() / 1000.0;

    std::printf("%s, %d captures a second:\n", shape.name, capturesPerSecond);
    report("  placing a capture (CPU per capture)", captureCpu / captures, "ms");
    report("  journaling (CPU per capture)", journalCpu / captures, "ms");
    report("  journaling (CPU per record)", records ? journalCpu / records : 0, "ms");
    report("  records written and synced per second", records / seconds, "/s");
    report("  slowest record, sync included", slowestRecordUs / 1000.0, "ms");
    form.EndRecoveryJournal();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    for (const char *var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(var, home.path().toLocal8Bit());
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
