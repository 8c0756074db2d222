/*
 * Makes at most one automatic zip backup of the clip lists per day and thins out older automatic
 * backups. run takes the newest automatic archive from ListBackupArchives and does nothing when it
 * is from today. Otherwise it compares a SHA-256 digest of the list files with a digest of that
 * archive's contents and writes a new archive only when they differ. m_digests caches archive
 * digests by absolute path between calls. After a new archive is written, ArchivesRotatedOut picks
 * the automatic archives to delete; manual and replaced archives are not deleted here.
 */
#include "storage/AutoBackup.h"

#include "core/i18n/Localizer.h"
#include "core/shell/Error.h"
#include "core/shell/FileUtils.h"
#include "storage/ListArchive.h"
#include "storage/SafeFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

// Names made by AutoBackupFileName begin with this time, and ListBackupArchives parses exactly
// that many leading characters back into it.
const QString TimeFormat = QStringLiteral("yyyy-MM-dd_hh-mm-ss");
const QString AutoSuffix = QStringLiteral(" auto.zip");
const QString ReplacedSuffix = QStringLiteral(" replaced.zip");

// Each list's name with the digest of its bytes.
using ListDigests = std::vector<std::pair<QString, QByteArray>>;

// The lists as one digest: names and the digests of their bytes, in name
// order, so that the lists and an archive of them compare whatever the
// order of its entries.
QByteArray listsDigest(ListDigests lists)
{
    std::sort(lists.begin(), lists.end());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const auto &[name, digest] : lists) {
        const QByteArray utf8 = name.toUtf8();
        // The length before each name marks where the name ends, so a name and the digest after it
        // cannot be read as a different pair.
        hash.addData(QByteArray::number(utf8.size()) + ':' + utf8 + digest);
    }
    return hash.result();
}

// The digest of every list file, each read a piece at a time.
QByteArray filesDigest(const std::vector<ArchiveEntry> &entries)
{
    ListDigests lists;
    for (const ArchiveEntry &entry : entries) {
        QFile file(entry.sourceFile);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // Reading through the device hashes the file in pieces, so a large list is never held
        // whole in memory.
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
            throw SnapholdError(LocalizeText(QStringLiteral("Cannot read file \"%1\". %2"))
                                    .arg(entry.sourceFile, file.errorString()));
        lists.emplace_back(entry.name, hash.result());
    }
    return listsDigest(std::move(lists));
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
        // A name that does not begin with a valid time is a Manual archive, dated by its file's
        // modification time.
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
    std::stable_sort(archives.begin(), archives.end(), [](const BackupArchive &a, const BackupArchive &b) {
        // Newest first, with ties broken by path, so the order does not depend on the order of the
        // folder listing.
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
    std::sort(automatic.begin(), automatic.end(), [](auto *a, auto *b) { return a->time > b->time; });
    QSet<QDate> daysSeen;
    QSet<QPair<int, int>> weeksSeen;
    QStringList removed;
    for (const BackupArchive *archive : automatic) {
        const QDate day = archive->time.date();
        int weekYear = 0;
        const int week = day.weekNumber(&weekYear);
        bool keep = false;
        // With days 2 and weeks 1, and archives from Wednesday, Tuesday and Monday of one week,
        // Wednesday takes a new day and the new week, Tuesday takes the second day, and Monday
        // adds nothing and is removed.
        if (!daysSeen.contains(day) && daysSeen.size() < days) {
            daysSeen.insert(day);
            keep = true;
        }
        // The week-year goes with the week, so week 1 of two different years counts as two weeks.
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
    // Archives are never rewritten under the same path, so a cached digest stays valid until the
    // file is removed.
    if (const auto known = m_digests.constFind(path); known != m_digests.constEnd())
        return *known;
    ListDigests lists;
    bool whole = true;
    try {
        // Entry by entry: only one list of the archive is in memory at a time.
        ReadListArchive(path, nullptr, [&](ArchiveItem &item) {
            // Any refused entry marks the archive as not whole; its data is dropped once hashed,
            // so only one list is held at a time.
            whole = whole && item.refusal.isEmpty();
            lists.emplace_back(item.name, QCryptographicHash::hash(item.data, QCryptographicHash::Sha256));
            item.data = QByteArray();
        });
    } catch (const SnapholdError &) {
        return {};
    }
    if (!whole)
        return {};  // an archive not whole is no reason to skip a backup
    const QByteArray digest = listsDigest(std::move(lists));
    m_digests.insert(path, digest);
    return digest;
}

AutoBackup::Outcome AutoBackup::run(const QDateTime &now, int days, int weeks, QString *archive)
{
    const std::vector<BackupArchive> before = ListBackupArchives(m_backupFolder);
    const auto newest = std::find_if(before.begin(), before.end(), [](const BackupArchive &a) {
        return a.kind == BackupArchive::Kind::Automatic;
    });
    // The first automatic entry is the newest, because ListBackupArchives sorts newest first.
    if (newest != before.end() && newest->time.date() == now.date())
        return Outcome::NotDue;
    const std::vector<ArchiveEntry> lists = ClipListEntries(m_clipFolder);
    if (lists.empty())
        return Outcome::NothingToBackUp;
    const QByteArray digest = filesDigest(lists);
    // A failed archive digest is empty and never equals the lists' digest, so an unreadable newest
    // archive leads to a new backup.
    if (newest != before.end() && archiveDigest(newest->path) == digest)
        return Outcome::Unchanged;
    if (!MakePrivateFolder(m_backupFolder))
        throw SnapholdError(LocalizeText(QStringLiteral("The backup folder cannot be created:")) + QLatin1Char(' ')
                            + m_backupFolder);
    const QString path = m_backupFolder + AutoBackupFileName(now);
    AddToListArchive(path, lists);
    // The key is the absolute path, the same form ListBackupArchives gives, so the next run finds
    // this digest in the cache.
    m_digests.insert(QFileInfo(path).absoluteFilePath(), digest);
    if (archive)
        *archive = path;
    // Only now that the new archive is whole do older ones go.
    for (const QString &old : ArchivesRotatedOut(ListBackupArchives(m_backupFolder), days, weeks)) {
        QFile::remove(old);
        m_digests.remove(old);
    }
    return Outcome::Made;
}
