// A 100 MB clip list of 100,000 clips: reading it into the grid and writing it
// back, against the time `wc -l` takes to read and split the same file.
#include "BenchUtil.h"
#include "app/AppGlobals.h"
#include "app/MainForm.h"
#include "cliplist/PZStringGrid.h"
#include "settings/Config.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

long peakMegabytes()
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

double wcMilliseconds(const QString &file)
{
    return medianMicros(5, [&] {
        QProcess wc;
        wc.start("wc", {"-l", file});
        wc.waitForFinished(-1);
    }) / 1000.0;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    for (const char *var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(var, home.path().toLocal8Bit());
    QApplication app(argc, argv);
    TConfig config;
    AppConfig = &config;
    config.Initialize(home.path(), QString());
    config.ClipRows = 100001;

    // 100,000 clips of about 1,000 bytes in lines of about 80 characters.
    const QString file = home.path() + "/big.clp";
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
        std::printf("list file: %.1f MB\n", bytes.size() / 1048576.0);
    }
    const long baseline = peakMegabytes();
    TSHMainForm form;
    const double wc = wcMilliseconds(file);
    const double read = medianMicros(3, [&] { form.ReadClipListFile(file, false); }) / 1000.0;
    const long afterRead = peakMegabytes();
    const QString copy = home.path() + "/copy.clp";
    const double write = medianMicros(3, [&] { form.WriteClipListFile(copy); }) / 1000.0;
    std::printf("written back: %s\n", QFile(copy).size() == QFile(file).size() ? "same size" : "DIFFERENT SIZE");
    // What it costs only to read the file and decode it into fresh memory.
    const double plainDecode = medianMicros(3, [&] {
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(in.readAll());
    }) / 1000.0;
    report("reference: readAll + decode into one new QString", plainDecode, "ms");
    report("wc -l on the same file (warm cache)", wc, "ms");
    report("read into the grid", read, "ms");
    report("write back", write, "ms");
    report("ratio read / wc -l", read / wc, "x");
    report("ratio write / wc -l", write / wc, "x");
    report("peak memory before the list was read", double(baseline), "MB");
    report("peak memory after reading (list in memory)", double(afterRead), "MB");
    report("peak memory at the end", double(peakMegabytes()), "MB");
    AppConfig = nullptr;
    return 0;
}
