// A restore of a backup archive of four clip lists of 64 MiB each over four
// lists of the same names: the time of the whole restore (read and check
// every entry, keep the lists it replaces, write the new ones) and the
// memory it holds at its peak.
#include "BenchMemory.h"
#include "BenchUtil.h"
#include "app/AppGlobals.h"
#include "files/ListArchive.h"
#include "files/ListRestore.h"
#include "settings/Config.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    usePrivateHome(home);
    QApplication app(argc, argv);
    const QString clips = home.path() + QStringLiteral("/clips/");
    const QString backup = clips + QStringLiteral("Backup/");
    QDir().mkpath(clips);

    constexpr int lists = 4;
    constexpr qsizetype listBytes = qsizetype(64) << 20;
    QRandomGenerator rng(5);
    for (int i = 0; i < lists; ++i) {
        QByteArray bytes;
        bytes.reserve(listBytes + 4096);
        while (bytes.size() < listBytes)
            bytes += randomClipText(rng, 1000).toUtf8() + "\r\n\x0c\r\n";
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
        out.open(QIODevice::Append);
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
    return 0;
}
