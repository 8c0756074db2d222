/*
 * Runs AutoBackup over simulated days inside an AppFixture whose clip folder holds the .clp lists
 * and whose Backup/ subfolder receives the archives. Each test writes lists with writeFile and
 * clipFile, then calls AutoBackup::run or an AutoBackupRunner at a chosen time. It then inspects
 * the folder through backupNames and ReadListArchive. Automatic archives are told apart by the "
 * auto.zip" ending of their stamped names, and manual or replaced ones must survive rotation. init
 * gives each test a fresh fixture and cleanup destroys it, so no archive carries over from one
 * test to the next.
 */
#include "AppFixture.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "core/settings/IniFile.h"
#include "core/shell/Error.h"
#include "document/ClipGrid.h"
#include "features/backup/AutoBackupRunner.h"
#include "features/lists/ListCommands.h"
#include "storage/AutoBackup.h"
#include "storage/ListArchive.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

// Automatic backups of the clip lists over simulated days: when an archive
// is made, which ones rotation keeps, and what a failure leaves.
class TestAutoBackup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rotation_data();
    void rotation();
    void madeOnlyWhenDueAndChanged();
    void failedWriteKeepsOlderArchives();
    void archivesAreListedNewestFirstByKind();
    void runnerReportsAFailureOnceAndRetries();
    void aSaveMakesTheDaysBackup();
    void settingsAreWrittenOnlyWhenChanged();

private:
    QStringList backupNames() const;
    static QDateTime day(int offset, int hour = 9);

    // Recreated by init and reset in cleanup, so each test starts from its own config and folders.
    std::unique_ptr<AppFixture> m_app;
    // Clip folder from the fixture's config; it ends in a slash, since file names are appended to
    // it directly.
    QString m_clips;
    // Backup folder inside the clip folder; runnerReportsAFailureOnceAndRetries chops its trailing
    // slash to put a plain file at the folder's own path.
    QString m_backup;
};

void TestAutoBackup::init()
{
    m_app = std::make_unique<AppFixture>();
    m_app->config.PromptToSaveChangesOnClose = false;
    m_clips = m_app->config.ClipFolderLocation;
    m_backup = m_clips + "Backup/";
}

void TestAutoBackup::cleanup()
{
    m_app.reset();
}

QStringList TestAutoBackup::backupNames() const
{
    // Hidden files are listed too, so a stray partial file would show up; sorting by name puts
    // stamped names oldest first.
    return QDir(m_backup).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Monday 4 March 2024 plus `offset` days.
QDateTime TestAutoBackup::day(int offset, int hour)
{
    // Day 0 is a Monday, so offsets 6, 13 and 20 are the Sundays that close the first three weeks.
    return QDateTime(QDate(2024, 3, 4).addDays(offset), QTime(hour, 0));
}

void TestAutoBackup::rotation_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("weeks");
    QTest::addColumn<int>("span");               // days simulated from Monday 4 March
    QTest::addColumn<QList<int>>("unchanged");   // days on which no list changed
    QTest::addColumn<QStringList>("kept");       // dates of the automatic archives left
    // Read the expected dates as offsets from day(0). Archives exist for offsets 0 to 9, and the
    // seven newest, 3 to 9, stay. The newest of each week, 6 and 9, are already among them.
    QTest::newRow("ten days: the last 7, the older weeks' newest already among them")
        << 7 << 4 << 10 << QList<int>{}
        << QStringList{"03-07", "03-08", "03-09", "03-10", "03-11", "03-12", "03-13"};
    // Daily keeps offsets 23 to 29. The four newest Monday-to-Sunday weeks end at 29, 27, 20 and
    // 13, so only 13 and 20 are added.
    QTest::newRow("thirty days: 7 daily and the newest of 4 weeks")
        << 7 << 4 << 30 << QList<int>{}
        << QStringList{"03-17", "03-24", "03-27", "03-28", "03-29", "03-30", "03-31", "04-01", "04-02"};
    // Archives are made only on offsets 0, 2, 5 and 6. Keeping 3 counts archives, not days, and
    // leaves 2, 5 and 6, and 6 is also the one week's newest.
    QTest::newRow("unchanged days make no archive and are not counted")
        << 3 << 1 << 7 << QList<int>{1, 3, 4}
        << QStringList{"03-06", "03-09", "03-10"};
    QTest::newRow("two days, no weeks") << 2 << 0 << 5 << QList<int>{} << QStringList{"03-07", "03-08"};
    // One daily archive, offset 20, plus the newest of three weeks: 20, 13 and 6.
    QTest::newRow("weeks reach back past the days")
        << 1 << 3 << 21 << QList<int>{}
        << QStringList{"03-10", "03-17", "03-24"};
}

void TestAutoBackup::rotation()
{
    QFETCH(int, days);
    QFETCH(int, weeks);
    QFETCH(int, span);
    QFETCH(QList<int>, unchanged);
    QFETCH(QStringList, kept);
    // A manual backup and the copy a restore kept are never removed.
    writeFile(m_clips + "a.clp", clipFile({"first"}));
    // A manual backup thirty days before the simulation; the end of the test checks that rotation
    // left it alone.
    QVERIFY(!BackupClipLists(m_clips, m_backup, day(-30)).isEmpty());
    // A byte copy of that backup under a "replaced" name, the kind a restore leaves.
    writeFile(m_backup + "2024-02-03_10-00-00 replaced.zip", readAll(m_backup + BackupFileName(day(-30))));

    AutoBackup backup(m_clips, m_backup);
    for (int d = 0; d < span; ++d) {
        // Rewriting the list only on changed days is what makes the 9:00 run see a change.
        if (!unchanged.contains(d))
            writeFile(m_clips + "a.clp", clipFile({QString("day %1").arg(d)}));
        // On an unchanged day both runs report Unchanged, because no archive of that day exists to
        // make the later one NotDue.
        QCOMPARE(backup.run(day(d), days, weeks), unchanged.contains(d) ? AutoBackup::Outcome::Unchanged
                                                                          : AutoBackup::Outcome::Made);
        // A later save the same day finds the day's archive made.
        QCOMPARE(backup.run(day(d, 18), days, weeks), unchanged.contains(d) ? AutoBackup::Outcome::Unchanged
                                                                               : AutoBackup::Outcome::NotDue);
    }
    QStringList expected;
    for (const QString &date : kept)
        expected << "2024-" + date;
    // Keep the date part, the first ten characters, of automatic names only; backupNames sorts by
    // name, so dates come out oldest first as in `kept`.
    QStringList autoDates;
    for (const QString &name : backupNames()) {
        if (name.endsWith(" auto.zip"))
            autoDates << name.left(10);
    }
    autoDates.removeDuplicates();
    QCOMPARE(autoDates, expected);
    // Manual and replaced archives outlive every rotation in the loop.
    QVERIFY(backupNames().contains(BackupFileName(day(-30))));
    QVERIFY(backupNames().contains("2024-02-03_10-00-00 replaced.zip"));
}

void TestAutoBackup::madeOnlyWhenDueAndChanged()
{
    AutoBackup backup(m_clips, m_backup);
    // No list: nothing, not even the backup folder.
    QCOMPARE(backup.run(day(0), 7, 4), AutoBackup::Outcome::NothingToBackUp);
    // run creates the backup folder only when it has lists to put in it.
    QVERIFY(!QFileInfo::exists(m_backup));

    writeFile(m_clips + "a.clp", clipFile({"alpha"}));
    writeFile(m_clips + "b.clp", clipFile({"beta"}));
    // A list in a subfolder is not taken; the archive below holds only a.clp and b.clp.
    writeFile(m_clips + "Work/c.clp", clipFile({"not taken"}));
    QString archive;
    QCOMPARE(backup.run(day(0), 7, 4, &archive), AutoBackup::Outcome::Made);
    // The returned path is named from the run time, 9:00 on day 0.
    QCOMPARE(archive, m_backup + "2024-03-04_09-00-00 auto.zip");
    // The archive must not be readable by group or others, nor writable by group.
    QCOMPARE(QFileInfo(archive).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup), 0);
    const std::vector<ArchiveItem> items = ReadListArchive(archive);
    // Items come in name order, a.clp first.
    QCOMPARE(items.size(), size_t(2));
    QCOMPARE(items[0].name, QString("a.clp"));
    QCOMPARE(items[0].data, clipFile({"alpha"}));
    QCOMPARE(items[1].data, clipFile({"beta"}));

    // The next days: unchanged lists make nothing, also for the next run of
    // the program, which reads the newest archive to compare.
    QCOMPARE(backup.run(day(1), 7, 4), AutoBackup::Outcome::Unchanged);
    // A fresh AutoBackup has no memory of earlier runs; it finds the lists unchanged by reading
    // the newest archive.
    AutoBackup nextRun(m_clips, m_backup);
    QCOMPARE(nextRun.run(day(2), 7, 4), AutoBackup::Outcome::Unchanged);
    QCOMPARE(backupNames(), QStringList{"2024-03-04_09-00-00 auto.zip"});
    // A list removed is a change too.
    QFile::remove(m_clips + "b.clp");
    // With b.clp gone the lists differ from the newest archive, so day 3 gets an archive holding
    // only a.clp.
    QCOMPARE(nextRun.run(day(3), 7, 4), AutoBackup::Outcome::Made);
    QCOMPARE(ReadListArchive(m_backup + AutoBackupFileName(day(3))).size(), size_t(1));
    // A manual backup is no reason to skip or make the next automatic one.
    writeFile(m_clips + "a.clp", clipFile({"alpha 2"}));
    // This manual backup at 8:00 already holds "alpha 2", yet the 9:00 run still makes the day's
    // automatic archive.
    BackupClipLists(m_clips, m_backup, day(4, 8));
    QCOMPARE(nextRun.run(day(4), 7, 4), AutoBackup::Outcome::Made);
}

void TestAutoBackup::failedWriteKeepsOlderArchives()
{
    AutoBackup backup(m_clips, m_backup);
    // With 7 days and 0 weeks, seven archives fill the limit exactly, so an eighth would push the
    // oldest out.
    for (int d = 0; d < 7; ++d) {
        writeFile(m_clips + "a.clp", clipFile({QString("day %1").arg(d)}));
        QCOMPARE(backup.run(day(d), 7, 0), AutoBackup::Outcome::Made);
    }
    const QStringList before = backupNames();
    QCOMPARE(before.size(), 7);
    // The eighth day's archive cannot be written: a folder stands at its name.
    writeFile(m_clips + "a.clp", clipFile({"day 7"}));
    // A directory at the archive's path makes the write fail.
    QVERIFY(QDir().mkpath(m_backup + AutoBackupFileName(day(7))));
    // The failure reaches the caller as a SnapholdError thrown from run.
    QVERIFY_THROWS_EXCEPTION(SnapholdError, backup.run(day(7), 7, 0));
    // Removes the blocking directory so the listing compares files only.
    QDir(m_backup).rmdir(AutoBackupFileName(day(7)));
    QCOMPARE(backupNames(), before);  // nothing rotated out, no partial file
    for (const QString &name : before)
        QCOMPARE(ReadListArchive(m_backup + name).size(), size_t(1));
    // The next save tries again; only then does the oldest go.
    QCOMPARE(backup.run(day(7, 12), 7, 0), AutoBackup::Outcome::Made);
    // Rotation drops the oldest of the seven, the first in name order.
    QStringList after = before.mid(1);
    after << AutoBackupFileName(day(7, 12));
    QCOMPARE(backupNames(), after);
}

void TestAutoBackup::archivesAreListedNewestFirstByKind()
{
    QDir().mkpath(m_backup);
    // Covers each kind: stamped with " auto", stamped with no suffix, stamped with " replaced",
    // and an unstamped name.
    for (const char *name : {"2024-03-08_10-00-00 auto.zip", "2024-03-09_10-00-00.zip",
                             "2024-03-09_11-00-00 replaced.zip", "mine.zip", "2024-03-07_10-00-00 auto.zip"})
        writeFile(m_backup + name, "x");
    // Not a .zip, so ListBackupArchives leaves it out.
    writeFile(m_backup + "notes.txt", "not an archive");
    QFile mine(m_backup + "mine.zip");
    QVERIFY(mine.open(QIODevice::ReadWrite));
    // An unstamped name carries no time, so its modification time is used; noon on the middle auto
    // archive's day sorts it just before that 10:00 archive.
    QVERIFY(mine.setFileTime(QDateTime(QDate(2024, 3, 8), QTime(12, 0)), QFileDevice::FileModificationTime));
    mine.close();
    const std::vector<BackupArchive> archives = ListBackupArchives(m_backup);
    QStringList seen;
    for (const BackupArchive &archive : archives)
        seen << QFileInfo(archive.path).fileName() + " " + QString::number(int(archive.kind));
    // The expected order is newest first across all kinds, and a name without a known suffix
    // counts as Manual.
    const int automatic = int(BackupArchive::Kind::Automatic), manual = int(BackupArchive::Kind::Manual),
              replaced = int(BackupArchive::Kind::Replaced);
    QCOMPARE(seen, (QStringList{QString("2024-03-09_11-00-00 replaced.zip %1").arg(replaced),
                                QString("2024-03-09_10-00-00.zip %1").arg(manual),
                                QString("mine.zip %1").arg(manual),
                                QString("2024-03-08_10-00-00 auto.zip %1").arg(automatic),
                                QString("2024-03-07_10-00-00 auto.zip %1").arg(automatic)}));
    // Rotation never names anything but automatic archives.
    const QStringList out = ArchivesRotatedOut(archives, 1, 0);
    QCOMPARE(out, QStringList{m_backup + "2024-03-07_10-00-00 auto.zip"});
}

void TestAutoBackup::runnerReportsAFailureOnceAndRetries()
{
    int offset = 0;
    // The clock reads `offset` by reference, so changing the variable moves the runner to another
    // day.
    AutoBackupRunner runner(m_app->config, nullptr, [&offset] { return day(offset); });
    QSignalSpy failed(&runner, &AutoBackupRunner::failed);
    QSignalSpy finished(&runner, &AutoBackupRunner::finished);
    // Each save emits finished once, whether it failed or not; saveAndWait waits for that count to
    // rise by one.
    const auto saveAndWait = [&] {
        const qsizetype runs = finished.size();
        runner.listSaved();
        TRY_COMPARE(finished.size(), runs + 1);
    };
    m_app->config.AutoBackup = true;
    writeFile(m_clips + "a.clp", clipFile({"one"}));
    // A plain file at the backup folder's path, without the trailing slash, so the folder cannot
    // be created.
    writeFile(m_backup.chopped(1), "a file where the backup folder belongs");
    saveAndWait();
    QCOMPARE(failed.size(), 1);
    // The message is the runner's prefix followed by the error AutoBackup raised.
    QVERIFY2(failed.first().first().toString().startsWith("The automatic backup failed: The backup folder cannot be created:"),
             qPrintable(failed.first().first().toString()));
    saveAndWait();
    QCOMPARE(failed.size(), 1);  // said once
    QFile::remove(m_backup.chopped(1));
    saveAndWait();
    // finished carries the archive path; the first success is day 0's archive.
    QCOMPARE(finished.last().first().toString(), m_backup + AutoBackupFileName(day(0)));
    QCOMPARE(failed.size(), 1);
    // Switched off: a save starts nothing.
    m_app->config.AutoBackup = false;
    offset = 1;
    writeFile(m_clips + "a.clp", clipFile({"two"}));
    // With the option off, listSaved returns with nothing running, so no wait is needed before
    // checking.
    runner.listSaved();
    QVERIFY(!runner.running());
    // Still only day 0's archive.
    QCOMPARE(backupNames().size(), 1);
}

void TestAutoBackup::aSaveMakesTheDaysBackup()
{
    m_app->config.AutoBackup = true;
    MainWindow form;
    // The window owns its AutoBackupRunner as a child object, which is how the test reaches it.
    auto *runner = form.findChild<AutoBackupRunner *>();
    QVERIFY(runner);
    QSignalSpy finished(runner, &AutoBackupRunner::finished);
    form.document().grid().setCell(1, 1, "saved clip");
    // Writing a list file is the save that starts the runner.
    QVERIFY(form.features().listFiles->writeClipListFile(m_clips + "list.clp"));
    TRY_COMPARE(finished.size(), 1);
    const QString archive = finished.first().first().toString();
    QVERIFY2(archive.startsWith(m_backup) && archive.endsWith(" auto.zip"), qPrintable(archive));
    const std::vector<ArchiveItem> items = ReadListArchive(archive);
    QCOMPARE(items.size(), size_t(1));
    // The archive holds exactly the bytes just written.
    QCOMPARE(items[0].data, readAll(m_clips + "list.clp"));
}

void TestAutoBackup::settingsAreWrittenOnlyWhenChanged()
{
    Config &config = m_app->config;
    config.AutoBackup = true;
    // true is AutoBackup's default here, so saving writes neither key.
    QVERIFY(config.SaveOptions());
    QByteArray saved = readAll(config.UserIniFile);
    QVERIFY(!saved.contains("AutoBackup") && !saved.contains("PasteMenuHK"));
    config.AutoBackupWeeks = 8;
    config.PasteMenuHotKey = "Ctrl+Shift+Y";
    QVERIFY(config.SaveOptions());
    saved = readAll(config.UserIniFile);
    // Only changed options appear: AutoBackupWeeks under an [AutoBackup] section, and the hot key
    // under the key name PasteMenuHK.
    QVERIFY2(saved.contains("[AutoBackup]\nAutoBackupWeeks=8\n") && saved.contains("PasteMenuHK=Ctrl+Shift+Y\n"),
             saved.constData());
    // AutoBackupDays and the AutoBackup switch, still at their defaults, stay out of the file.
    QVERIFY(!saved.contains("AutoBackupDays") && !saved.contains("AutoBackup=1"));
    // Set back to the default, the key stays, now with the default.
    config.AutoBackupWeeks = 4;
    QVERIFY(config.SaveOptions());
    QVERIFY(readAll(config.UserIniFile).contains("AutoBackupWeeks=4\n"));
    // Reloading restores the written values and gives the unwritten AutoBackupDays its default of
    // 7.
    config.LoadOptions();
    QCOMPARE(config.AutoBackupWeeks, 4);
    QCOMPARE(config.PasteMenuHotKey, QString("Ctrl+Shift+Y"));
    QCOMPARE(config.AutoBackupDays, 7);
}

SNAPHOLD_TEST_MAIN(TestAutoBackup)
#include "tst_autobackup.moc"
