// A 100 MB clip list of 100,000 clips: reading it into the grid and writing it
// back, against reading and decoding the same file into one string, and
// encoding that string and writing it with a sync, in the same run; and the
// memory the list holds after reading and at the peak during reading.
#include "BenchMemory.h"
#include "BenchUtil.h"
#include "app/MainWindow.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "document/ClipGrid.h"
#include "features/lists/ListCommands.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    usePrivateHome(home);
    QApplication app(argc, argv);
    Config config;
    AppConfig = &config;
    config.Initialize(home.path(), QString());
    config.ClipRows = 100001;

    // 100,000 clips of about 1,000 bytes in lines of about 80 characters.
    const QString file = home.path() + "/big.clp";
    qint64 fileSize = 0;
    {
        QRandomGenerator rng(3);
        QByteArray bytes;
        bytes.reserve(105 * 1024 * 1024);
        for (int i = 0; i < 100000; ++i) {
            bytes += "\x01title " + QByteArray::number(i) + "\t1\t-16777211\t\r\n";
            for (int line = 0; line < 12; ++line)
                bytes += randomClipText(rng, 80).toUtf8() + "\r\n";
            bytes += "\x0c\r\n";
        }
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        fileSize = bytes.size();
        std::printf("list file: %.1f MB\n", double(fileSize) / 1e6);
    }
    const double fileMegabytes = double(fileSize) / 1048576.0;

    MainWindow form;
    // The first read into an empty list: what it holds and its peak.
    const double idle = residentMegabytes();
    resetPeakResident();
    const double firstRead = medianMicros(1, [&] { form.features().listFiles->readClipListFile(file, false); }) / 1000.0;
    const double held = residentMegabytes() - idle;
    const double peak = peakResidentMegabytes() - idle;

    // Each operation and its reference by turns, so that both meet the same
    // load on a shared machine; the fastest of five runs counts.
    const QString copy = home.path() + "/copy.clp";
    const QString plain = home.path() + "/plain.clp";
    QString whole;
    {
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        whole = QString::fromUtf8(in.readAll());
    }
    double read = 1e18, readReference = 1e18, write = 1e18, writeReference = 1e18;
    for (int round = 0; round < 5; ++round) {
        read = std::min(read, medianMicros(1, [&] { form.features().listFiles->readClipListFile(file, false); }) / 1000.0);
        readReference = std::min(readReference, medianMicros(1, [&] {
            QFile in(file);
            in.open(QIODevice::ReadOnly);
            const QString text = QString::fromUtf8(in.readAll());
        }) / 1000.0);
        write = std::min(write, medianMicros(1, [&] { form.features().listFiles->writeClipListFile(copy); }) / 1000.0);
        writeReference = std::min(writeReference, medianMicros(1, [&] {
            QFile out(plain);
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            out.write(whole.toUtf8());
            out.flush();
            fsync(out.handle());
        }) / 1000.0);
    }
    whole.clear();
    bool same = false;
    {
        QFile a(file), b(copy);
        a.open(QIODevice::ReadOnly);
        b.open(QIODevice::ReadOnly);
        same = a.readAll() == b.readAll();
    }
    std::printf("written back: %s\n", same ? "the same bytes" : "DIFFERENT BYTES");

    report("read into the grid, first (empty list)", firstRead, "ms");
    report("read into the grid, replacing the list (best of 5)", read, "ms");
    report("reference: read the file and decode it into one string", readReference, "ms");
    report("ratio read / reference", read / readReference, "x");
    report("write back (best of 5)", write, "ms");
    report("reference: encode the same text and write it with a sync", writeReference, "ms");
    report("ratio write / reference", write / writeReference, "x");
    report("memory held after reading, above idle", held, "MB");
    report("  as a multiple of the file size", held / fileMegabytes, "x");
    report("peak memory during reading, above idle", peak, "MB");
    report("  as a multiple of the file size", peak / fileMegabytes, "x");
    AppConfig = nullptr;
    return 0;
}
