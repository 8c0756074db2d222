/*
 * Makes at most one automatic backup archive of the clip folder's lists per day, and rotates older
 * automatic archives out. run lists the backup folder and stops when the newest automatic archive
 * is from today. Otherwise it reads all lists and skips writing when their digest matches that
 * archive's. If not, it writes a new time-named archive and then deletes the automatic archives
 * that ArchivesRotatedOut no longer keeps. Kinds come from the file names: a time stamp plus "
 * auto.zip" or " replaced.zip"; anything else is Manual. Digests of archives already read are
 * cached by path in m_digests.
 */
#include "files/AutoBackup.h"

#include "files/ListArchive.h"
#include "files/SafeFiles.h"
#include "i18n/Localizer.h"
#include "shell/Error.h"
#include "shell/FileUtils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

const QString TimeFormat = QStringLiteral("yyyy-MM-dd_hh-mm-ss");
const QString AutoSuffix = QStringLiteral(" auto.zip");
const QString ReplacedSuffix = QStringLiteral(" replaced.zip");

// The lists as one digest: names and bytes, in name order.
QByteArray listsDigest(const std::vector<ArchiveEntry> &entries)
{
    std::vector<const ArchiveEntry *> sorted;
    for (const ArchiveEntry &entry : entries)
        sorted.push_back(&entry);
    // Sorting by name makes the digest independent of the order in which the folder or archive
    // gives the lists.
    std::sort(sorted.begin(), sorted.end(), [](auto *a, auto *b) { return a->name < b->name; });
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const ArchiveEntry *entry : sorted) {
        const QByteArray name = entry->name.toUtf8();
        // Each name and data block is prefixed by its byte length, so moving bytes between them
        // changes the digest. Example: a 3-byte list named a.Clp adds "5:a.Clp3:" followed by its
        // data.
        hash.addData(QByteArray::number(name.size()) + ':' + name + QByteArray::number(entry->data.size()) + ':');
        hash.addData(entry->data);
    }
    return hash.result();
}

std::vector<ArchiveEntry> readLists(const QString &clipFolder)
{
    std::vector<ArchiveEntry> entries;
    // Reading stops as soon as the lists together pass MaxArchiveTotal; the message gives the
    // limit in MB, the byte count shifted right by 20.
    qint64 total = 0;
    for (const QString &name : ClipListFiles(clipFolder)) {
        QByteArray data = ReadRegularFile(IncludeTrailingSeparator(clipFolder) + name, MaxListEntrySize);
        total += data.size();
        if (total > MaxArchiveTotal)
            throw SnapholdError(LocalizeText(QStringLiteral("The clip lists together are larger than the backup limit:"))
                                + QStringLiteral(" %1 MB").arg(MaxArchiveTotal >> 20));
        entries.push_back({name, std::move(data)});
    }
    return entries;
}

} // namespace

QString AutoBackupFileName(const QDateTime &now)
{
    return now.toString(TimeFormat) + AutoSuffix;
}

std::vector<BackupArchive> ListBackupArchives(const QString &backupFolder)
{
    std::vector<BackupArchive> archives;
    const QDir folder(backupFolder);
    for (const QFileInfo &info : folder.entryInfoList({QStringLiteral("*.zip")}, QDir::Files | QDir::Hidden)) {
        BackupArchive archive;
        archive.path = info.absoluteFilePath();
        const QString name = info.fileName();
        // The time is read only from the name's first TimeFormat-length characters. A name without
        // a valid stamp there takes the file's modification time and is always Manual.
        archive.time = QDateTime::fromString(name.left(TimeFormat.size()), TimeFormat);
        const bool named = archive.time.isValid();
        if (!named)
            archive.time = info.lastModified();
        const QString rest = name.mid(TimeFormat.size());
        archive.kind = named && rest == AutoSuffix       ? BackupArchive::Kind::Automatic
                     : named && rest == ReplacedSuffix   ? BackupArchive::Kind::Replaced
                                                         : BackupArchive::Kind::Manual;
        archives.push_back(std::move(archive));
    }
    // Newest first; equal times fall back to path order, so the result never depends on the
    // folder's listing order.
    std::stable_sort(archives.begin(), archives.end(), [](const BackupArchive &a, const BackupArchive &b) {
        return a.time != b.time ? a.time > b.time : a.path > b.path;
    });
    return archives;
}

QStringList ArchivesRotatedOut(const std::vector<BackupArchive> &archives, int days, int weeks)
{
    std::vector<const BackupArchive *> automatic;
    for (const BackupArchive &archive : archives) {
        if (archive.kind == BackupArchive::Kind::Automatic)
            automatic.push_back(&archive);
    }
    // Newest first, so the archive kept for each day or week is the newest one in it.
    std::sort(automatic.begin(), automatic.end(), [](auto *a, auto *b) { return a->time > b->time; });
    QSet<QDate> daysSeen;
    QSet<QPair<int, int>> weeksSeen;
    QStringList removed;
    for (const BackupArchive *archive : automatic) {
        const QDate day = archive->time.date();
        int weekYear = 0;
        // Week numbers are paired with their week year, so week 1 of different years counts as two
        // weeks.
        const int week = day.weekNumber(&weekYear);
        bool keep = false;
        // An archive stays when it is the newest of one of the newest `days` days, or of one of
        // the newest `weeks` weeks. Example: days 2, weeks 1, and archives from Wednesday, Tuesday
        // and Monday of one week. Wednesday stays by day and by week, Tuesday by day, and Monday
        // is removed.
        if (!daysSeen.contains(day) && daysSeen.size() < days) {
            daysSeen.insert(day);
            keep = true;
        }
        if (!weeksSeen.contains({weekYear, week}) && weeksSeen.size() < weeks) {
            weeksSeen.insert({weekYear, week});
            keep = true;
        }
        if (!keep)
            removed << archive->path;
    }
    return removed;
}

AutoBackup::AutoBackup(QString clipFolder, QString backupFolder)
    : m_clipFolder(std::move(clipFolder)), m_backupFolder(IncludeTrailingSeparator(std::move(backupFolder)))
{
}

QByteArray AutoBackup::archiveDigest(const QString &path)
{
    // A cached digest spares reopening an archive that has already been read.
    if (const auto known = m_digests.constFind(path); known != m_digests.constEnd())
        return *known;
    std::vector<ArchiveEntry> entries;
    try {
        for (ArchiveItem &item : ReadListArchive(path)) {
            if (!item.refusal.isEmpty())
                return {};  // an archive not whole is no reason to skip a backup
            entries.push_back({item.name, std::move(item.data)});
        }
    } catch (const SnapholdError &) {
        // An unreadable archive gives an empty digest, which no SHA-256 result equals, so a backup
        // is made. Such a result is not cached.
        return {};
    }
    const QByteArray digest = listsDigest(entries);
    m_digests.insert(path, digest);
    return digest;
}

AutoBackup::Outcome AutoBackup::run(const QDateTime &now, int days, int weeks, QString *archive)
{
    const std::vector<BackupArchive> before = ListBackupArchives(m_backupFolder);
    const auto newest = std::find_if(before.begin(), before.end(), [](const BackupArchive &a) {
        return a.kind == BackupArchive::Kind::Automatic;
    });
    // The first automatic entry of the newest-first list is the newest automatic archive. One from
    // today's date means there is nothing to do.
    if (newest != before.end() && newest->time.date() == now.date())
        return Outcome::NotDue;
    std::vector<ArchiveEntry> lists = readLists(m_clipFolder);
    if (lists.empty())
        return Outcome::NothingToBackUp;
    // Lists unchanged since the newest automatic archive make no new one, even on a later day.
    if (newest != before.end() && archiveDigest(newest->path) == listsDigest(lists))
        return Outcome::Unchanged;
    if (!MakePrivateFolder(m_backupFolder))
        throw SnapholdError(LocalizeText(QStringLiteral("The backup folder cannot be created:")) + QLatin1Char(' ')
                            + m_backupFolder);
    const QString path = m_backupFolder + AutoBackupFileName(now);
    AddToListArchive(path, lists);
    // The cache key is the absolute path, the same form ListBackupArchives gives, so the next run
    // finds this digest.
    m_digests.insert(QFileInfo(path).absoluteFilePath(), listsDigest(lists));
    if (archive)
        *archive = path;
    // Only now that the new archive is whole do older ones go.
    for (const QString &old : ArchivesRotatedOut(ListBackupArchives(m_backupFolder), days, weeks)) {
        QFile::remove(old);
        // Removed archives leave the cache under the same absolute-path key.
        m_digests.remove(old);
    }
    return Outcome::Made;
}
