#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// Automatic backups of the clip lists: at most one archive a day, made only
// when a list changed since the newest automatic archive, in the backup
// folder beside the manual ones and in the same format. Older automatic
// archives rotate out; manual backups and the copies a restore keeps are
// never removed. Needs no window; the caller gives the time.

// One archive of the backup folder.
struct BackupArchive {
    enum class Kind { Automatic, Manual, Replaced };
    QString path;
    QDateTime time;  // from its name; the file's own time when the name has none
    Kind kind = Kind::Manual;
};

// "yyyy-MM-dd_hh-mm-ss auto.zip": the name of an automatic archive.
QString AutoBackupFileName(const QDateTime &now);

// The zip archives of the backup folder, newest first.
std::vector<BackupArchive> ListBackupArchives(const QString &backupFolder);

// The automatic archives that rotation removes: it keeps the newest archive
// of each of the last `days` days that have one and the newest of each of the
// last `weeks` calendar weeks (Monday to Sunday) that have one. Others are
// never named.
QStringList ArchivesRotatedOut(const std::vector<BackupArchive> &archives, int days, int weeks);

class AutoBackup final
{
public:
    enum class Outcome {
        Made,            // a new archive was written (and older ones rotated out)
        NotDue,          // today already has an automatic archive
        Unchanged,       // the lists are those of the newest automatic archive
        NothingToBackUp, // the clip folder holds no list
    };

    AutoBackup(QString clipFolder, QString backupFolder);

    // Backs up the lists when due, then rotates; the archive's path goes to
    // *archive. Throws SnapholdError when the archive could not be written
    // (no archive is removed then) or a list could not be read.
    Outcome run(const QDateTime &now, int days, int weeks, QString *archive = nullptr);

private:
    QByteArray archiveDigest(const QString &path);

    QString m_clipFolder;
    QString m_backupFolder;
    QHash<QString, QByteArray> m_digests;  // of archives already read, by path
};
