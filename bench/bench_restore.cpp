// A restore of a backup archive of four clip lists of 256 MiB each (the
// largest a restore takes; another size in MiB as the first argument) over four
// lists of the same names: the time of the whole restore (read and check
// every entry, keep the lists it replaces, write the new ones) and the
// memory it holds at its peak; then the same restore from the main window's
// command, with the longest time the window's thread did not answer.
#include "BenchMemory.h"
#include "BenchUtil.h"
#include "app/MainWindow.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/FileDialogs.h"
#include "core/shell/MessageBoxes.h"
#include "storage/ListArchive.h"
#include "storage/ListRestore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    usePrivateHome(home);
    QApplication app(argc, argv);
    Config config;
    AppConfig = &config;
    config.Initialize(home.path() + QLatin1Char('/'), QString());
    config.PromptToSaveChangesOnClose = false;
    const QString clips = config.ClipFolderLocation;
    const QString backup = clips + QStringLiteral("Backup/");
    QDir().mkpath(clips);

    constexpr int lists = 4;
    const qsizetype listBytes = qsizetype(argc > 1 ? std::max(1, std::atoi(argv[1])) : 256) << 20;
    QRandomGenerator rng(5);
    for (int i = 0; i < lists; ++i) {
        QByteArray bytes;
        bytes.reserve(listBytes + 4096);
        for (;;) {  // at most the size, as a restore takes no larger list
            const QByteArray clip = randomClipText(rng, 1000).toUtf8() + "\r\n\x0c\r\n";
            if (bytes.size() + clip.size() > listBytes)
                break;
            bytes += clip;
        }
        QFile out(clips + QStringLiteral("list%1.clp").arg(i));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
    }
    const QString zip = BackupClipLists(clips, backup, QDateTime::currentDateTime());
    std::printf("archive: %d lists of %lld MiB, %.1f MB on disk\n", lists, qint64(listBytes >> 20),
                double(QFileInfo(zip).size()) / 1e6);
    // The lists change, so the restore replaces each and keeps the old ones.
    for (int i = 0; i < lists; ++i) {
        QFile out(clips + QStringLiteral("list%1.clp").arg(i));
        out.open(QIODevice::ReadWrite);
        out.write("changed\r\n\x0c\r\n");
    }

    const double idle = residentMegabytes();
    resetPeakResident();
    const auto start = std::chrono::steady_clock::now();
    const std::vector<ArchiveItem> plan = PlanRestore(zip, clips);
    const RestoreReport done = ApplyRestore(plan, clips, backup, QDateTime::currentDateTime().addSecs(1));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    report("restore (read, check, keep the replaced lists, write)", ms, "ms");
    report("memory peak during the restore", peakResidentMegabytes() - idle, "MB");
    report("lists restored", double(done.restored.size()), "");

    for (int i = 0; i < lists; ++i) {
        QFile out(clips + QStringLiteral("list%1.clp").arg(i));
        out.open(QIODevice::ReadWrite);
        out.write("again\r\n\x0c\r\n");
    }
    MainWindow form;
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.restart());
    });
    FileDialogSeam::setNextFileName(zip);
    MessageBoxSeam::setNextAnswer(QMessageBox::Ok);
    const auto commandStart = std::chrono::steady_clock::now();
    sinceTick.start();
    tick.start(10);
    form.action(QStringLiteral("RestoreClipLists1"))->trigger();
    longest = std::max(longest, sinceTick.elapsed());
    const double commandMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - commandStart).count();
    report("restore command in the main window", commandMs, "ms");
    report("longest the window did not answer during it", double(longest), "ms");
    return 0;
}
