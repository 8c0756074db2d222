// What the recovery journal costs a capture, and what it adds to an exit.
// Captured texts go to the main window (offscreen) with the journal running
// on a private state folder. Per list: the CPU of all the program's threads
// per capture (placing the clip and journaling it, up to the record synced)
// and the bytes written per capture, at a person's rate (one capture per
// record) and in a storm (captures back to back, which share records). A
// capture of a 10 MB text is measured on its own, and the captures after it.
// Then an orderly exit with a 100 MB list and one fresh capture, against a
// plain save of that list in the same run, and how much bigger a 10 MB
// capture leaves the program once its record is written.
#include "BenchMemory.h"
#include "BenchUtil.h"
#include "app/MainWindow.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/FileUtils.h"
#include "document/ClipGrid.h"
#include "document/GridListFile.h"
#include "features/capture/CaptureCommands.h"
#include "features/lists/ListRecovery.h"
#include "platform/WorkingSet.h"
#include "storage/ClipListFormat.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <ctime>

namespace {

double processCpuMs()
{
    timespec ts = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Bytes this process has handed to write calls so far.
qint64 bytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return 0;
}

struct ListShape {
    const char *name;
    int rows;
    int clipLength;
    qsizetype bigClip;  // one clip of this many characters; 0 for none
};

std::unique_ptr<MainWindow> makeForm(const ListShape &shape)
{
    Config &config = *AppConfig;
    config.ClipRows = shape.rows;
    QRandomGenerator rng(5);
    auto form = std::make_unique<MainWindow>();
    ClipGridModel &grid = *form->document().grid().gridModel();
    for (int r = 1; r < grid.gridRowCount(); ++r)
        grid.setCell(1, r, randomClipText(rng, shape.clipLength));
    // At the top: new captures push it down, and it stays in the list.
    if (shape.bigClip > 0)
        grid.setCell(1, 1, QString(shape.bigClip, QLatin1Char('x')));
    form->features().recovery->startRecoveryJournal();
    return form;
}

struct Cost {
    double cpuMs = 0;
    double bytes = 0;
};

// `count` captures; after each (person) or after all (storm) the record is
// written and synced.
Cost capture(MainWindow &form, QRandomGenerator &rng, int count, bool waitEach, int textLength = 100)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QStringLiteral("capture %1 ").arg(rng.generate()) + randomClipText(rng, textLength);
    const double cpu = processCpuMs();
    const qint64 bytes = bytesWritten();
    for (int i = 0; i < count; ++i) {
        form.features().capture->archiveClipboardText(texts[i]);
        if (waitEach)
            form.features().recovery->waitForJournal();
    }
    form.features().recovery->waitForJournal();
    return {(processCpuMs() - cpu) / count, double(bytesWritten() - bytes) / count};
}

void run(const ListShape &shape)
{
    QRandomGenerator rng(7);
    auto form = makeForm(shape);
    // The journal's first record, which holds the whole list.
    const Cost first = capture(*form, rng, 1, true);
    std::printf("%s:\n", shape.name);
    report("  first capture after the start (CPU, all threads)", first.cpuMs, "ms");
    report("  first capture after the start (bytes written)", first.bytes / 1024, "KB");
    const int people = 20;
    const Cost person = capture(*form, rng, people, true);
    report("  a capture at a person's rate (CPU, all threads)", person.cpuMs, "ms");
    report("  a capture at a person's rate (bytes written)", person.bytes / 1024, "KB");
    const Cost storm = capture(*form, rng, shape.rows > 10000 ? 200 : 1000, false);
    report("  a capture in a storm (CPU, all threads)", storm.cpuMs, "ms");
    report("  a capture in a storm (bytes written)", storm.bytes / 1024, "KB");
    form->features().recovery->endRecoveryJournal();
}

void runHugeCapture()
{
    QRandomGenerator rng(9);
    auto form = makeForm({"", 1001, 100, 0});
    capture(*form, rng, 1, true);
    std::printf("1,000 clips of 100 characters, then a 10 MB capture:\n");
    const Cost huge = capture(*form, rng, 1, true, 10 * 1000 * 1000);
    report("  the 10 MB capture (CPU, all threads)", huge.cpuMs, "ms");
    report("  the 10 MB capture (bytes written)", huge.bytes / 1024, "KB");
    const Cost later = capture(*form, rng, 20, true);
    report("  each capture after it (CPU, all threads)", later.cpuMs, "ms");
    report("  each capture after it (bytes written)", later.bytes / 1024, "KB");
    form->features().recovery->endRecoveryJournal();
}

void runExit(const QString &folder)
{
    Config &config = *AppConfig;
    config.AutoSaveOnClose = true;
    config.PromptToSaveChangesOnClose = false;
    config.minimizeToTray = false;
    const ListShape shape{"", 100001, 1000, 0};
    QRandomGenerator rng(11);
    // Three rounds, each a plain save and an exit of the same list; the
    // medians are reported, as the machine may be busy with other work.
    std::vector<double> saves;
    std::vector<double> exits;
    for (int round = 0; round < 3; ++round) {
        auto form = makeForm(shape);
        capture(*form, rng, 1, true);
        // A plain save of the list, as File > Save writes it.
        QElapsedTimer wall;
        wall.start();
        QString error;
        WriteFileAtomically(folder + QStringLiteral("/plain.clp"), EncodeClipList(*form->document().grid().gridModel()), &error);
        saves.push_back(double(wall.nsecsElapsed()) / 1e6);
        // One fresh capture, then at once an orderly exit that saves the list.
        config.LastUsedClipFile = folder + QStringLiteral("/exit.clp");
        form->features().capture->archiveClipboardText(QStringLiteral("one fresh capture %1").arg(round));
        wall.restart();
        form->close();
        const double closed = double(wall.nsecsElapsed()) / 1e6;
        form.reset();
        exits.push_back(double(wall.nsecsElapsed()) / 1e6);
        std::printf("  round %d: save %.0f ms, close %.0f ms, exit %.0f ms\n", round + 1, saves.back(), closed, exits.back());
        config.LastUsedClipFile.clear();
    }
    std::sort(saves.begin(), saves.end());
    std::sort(exits.begin(), exits.end());
    std::printf("an exit with a 100 MB list and one fresh capture (medians of 3):\n");
    report("  a plain save of the list", saves[1], "ms");
    report("  the orderly exit (save, journal, window)", exits[1], "ms");
    report("  exit / plain save", exits[1] / saves[1], "x");
    config.AutoSaveOnClose = false;
}

void runSettledMemory()
{
    QRandomGenerator rng(13);
    auto form = makeForm({"", 1001, 100, 0});
    capture(*form, rng, 1, true);
    QCoreApplication::processEvents();
    const double before = residentMegabytes();
    {
        // As the clipboard reader gets it: the bytes, then the text.
        QByteArray bytes(10 * 1000 * 1000, 'a');
        for (qsizetype i = 79; i < bytes.size(); i += 80)
            bytes[i] = '\n';
        const QString text = QString::fromUtf8(bytes);
        bytes = QByteArray();
        form->features().capture->archiveClipboardText(text);
    }
    form->features().recovery->waitForJournal();
    QCoreApplication::processEvents();
    std::printf("a 10 MB ASCII capture into 1,000 clips, its record written:\n");
    report("  the program's growth once settled", residentMegabytes() - before, "MB");
    form->features().recovery->endRecoveryJournal();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ReturnLargeBuffersWhenFreed();  // as the program does at its start
    QTemporaryDir home;
    usePrivateHome(home);
    QApplication app(argc, argv);
    Config config;
    AppConfig = &config;
    config.Initialize(home.path(), QString());
    config.BeepOnCopy = false;

    const ListShape shapes[] = {
        {"25 clips of 100 characters", 26, 100, 0},
        {"1,000 clips of 1,000 characters", 1001, 1000, 0},
        {"100,000 clips of 1,000 characters (100 MB)", 100001, 1000, 0},
        {"1,000 clips, one of them 10 MB", 1001, 100, qsizetype(10) * 1000 * 1000},
    };
    // "exit" runs the exit benchmark alone.
    const bool exitOnly = argc > 1 && qstrcmp(argv[1], "exit") == 0;
    if (!exitOnly) {
        runSettledMemory();
        for (const ListShape &shape : shapes)
            run(shape);
        runHugeCapture();
    }
    runExit(home.path());
    AppConfig = nullptr;
    return 0;
}
