#include "storage/ListRestore.h"

#include "core/i18n/Localizer.h"
#include "core/shell/Error.h"
#include "core/shell/FileUtils.h"
#include "storage/ClipListFormat.h"
#include "storage/SafeFiles.h"
#include "storage/WorkProgress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <sys/stat.h>

#include <limits>

namespace {

QString text(const char *message)
{
    return LocalizeText(QString::fromUtf8(message));
}

// What stands at the path: nothing (ENOENT), a regular file, or anything else.
enum class Occupant { None, File, Other };

Occupant occupant(const QString &path)
{
    struct stat st{};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return Occupant::None;
    return S_ISREG(st.st_mode) ? Occupant::File : Occupant::Other;
}

QString safetyArchivePath(const QString &backupFolder, const QDateTime &now)
{
    const QString base = IncludeTrailingSeparator(backupFolder) + now.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"))
                       + QStringLiteral(" replaced");
    QString path = base + QStringLiteral(".zip");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QStringLiteral(" %1.zip").arg(n);
    return path;
}

} // namespace

QString ListFileProblem(const QByteArray &bytes)
{
    // A mark names the encoding; unmarked lists are in the list encoding.
    // Bytes that do not fit it are not refused: a list written in another
    // 8-bit encoding is still a list, and the reader opens it.
    const auto marked = QStringConverter::encodingForData(bytes);
    const QString decoded = QStringDecoder(marked.value_or(ListFileEncoding())).decode(bytes);
    for (QChar c : decoded) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != 0x0C && u != 0x01 && u != 0x1A)
            return text("it is not a clip list (it holds binary data)");
    }
    try {
        (void)DecodeClipList(bytes, std::numeric_limits<int>::max());
    } catch (const SnapholdError &e) {
        return text("it is not a clip list:") + QLatin1Char(' ') + e.message();
    }
    return {};
}

std::vector<ArchiveItem> PlanRestore(const QString &zipPath, const QString &clipFolder, WorkProgress *progress)
{
    const QString folder = IncludeTrailingSeparator(clipFolder);
    // Each list is checked as soon as it is unpacked and kept in a private
    // file beside its place in the clip folder, so that the restore holds
    // one list in memory at a time and can later put each in place by a
    // rename.
    return ReadListArchive(zipPath, progress, [&folder](ArchiveItem &item) {
        if (item.refusal.isEmpty())
            item.refusal = ListFileProblem(item.data);
        if (item.refusal.isEmpty() && occupant(folder + item.name) == Occupant::Other)
            item.refusal = text("a folder, link or other non-file has its name in the clip folder");
        if (item.refusal.isEmpty()) {
            if (!MakePrivateFolder(folder))
                throw SnapholdError(text("The clip folder cannot be created:") + QLatin1Char(' ') + folder);
            item.staged = std::make_shared<StagedFile>(folder + item.name);
            item.staged->write(item.data);
            item.staged->finish();
        }
        item.data = QByteArray();
    });
}

RestoreReport ApplyRestore(const std::vector<ArchiveItem> &plan, const QString &clipFolder,
                           const QString &backupFolder, const QDateTime &now, WorkProgress *progress)
{
    if (progress) {
        qint64 total = 0;
        for (const ArchiveItem &item : plan)
            total += item.refusal.isEmpty() ? item.size : 0;
        progress->total = total;
    }
    RestoreReport report;
    const QString folder = IncludeTrailingSeparator(clipFolder);
    if (!MakePrivateFolder(folder))
        throw SnapholdError(text("The clip folder cannot be created:") + QLatin1Char(' ') + folder);

    // The lists about to be replaced, kept before any of them is; each is
    // read from its file only while the safety archive is written.
    std::vector<ArchiveEntry> replaced;
    for (const ArchiveItem &item : plan) {
        if (!item.refusal.isEmpty() || !item.staged || occupant(folder + item.name) != Occupant::File)
            continue;
        if (!SameFileContents(folder + item.name, item.staged->path()))
            replaced.push_back({item.name, {}, folder + item.name});
    }
    // Up to here nothing has changed: a cancel still leaves every list as it was.
    if (progress && progress->cancelled)
        throw WorkCancelled(text("The restore was cancelled."));
    if (!replaced.empty()) {
        if (!MakePrivateFolder(backupFolder))
            throw SnapholdError(text("The backup folder cannot be created:") + QLatin1Char(' ') + backupFolder);
        report.safetyArchive = safetyArchivePath(backupFolder, now);
        AddToListArchive(report.safetyArchive, replaced);
    }

    for (const ArchiveItem &item : plan) {
        if (!item.refusal.isEmpty() || !item.staged) {
            report.refused.append({item.name, item.refusal.isEmpty() ? text("it was not unpacked") : item.refusal});
            continue;
        }
        QString error;
        if (item.staged->commit(&error))
            report.restored << item.name;
        else
            report.refused.append({item.name, error});
        if (progress)
            progress->done += item.size;
    }
    return report;
}
