/*
 * Tests backing up the top-level clip lists into a zip in the backup folder and restoring lists
 * from such zips, on real files under the fixture's home. Archives the program writes are checked
 * with the separate unzip tool. Malformed archives are built in memory by ZipBuilder through
 * libzip, and `zeros` supplies deflate data whose claimed size and checksum can be set freely.
 * snapshot records the whole tree before and after each run, so a refused, cancelled or failed
 * restore can be shown to leave every file, link and folder as it was. init gives each test a
 * fresh AppFixture, and cleanup destroys the window before that fixture.
 */
#include "AppFixture.h"
#include "GridFixture.h"
#include "SmallDisk.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "core/shell/Error.h"
#include "features/backup/BackupCommands.h"
#include "storage/ListArchive.h"
#include "storage/ListRestore.h"
#include "storage/SafeFiles.h"
#include "storage/WorkProgress.h"

#include <QDirIterator>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <sys/mount.h>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

namespace {

// Every file, link and folder under a root, with its content or target, to
// show that nothing changed.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    // Keyed by full path; QMap keeps its keys sorted, so two snapshots compare equal whatever
    // order the iterator visits entries in.
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // A link is recorded by its target and never followed, and a folder as "<dir>", so a new
        // empty folder or a re-pointed link still shows up as a change.
        files[path] = info.isSymLink() ? "-> " + info.symLinkTarget().toUtf8() : info.isDir() ? "<dir>" : readAll(path);
    }
    return files;
}

// Permission bits of the file a path resolves to, or -1 if stat fails, so a missing file never
// compares equal to 0600.
int mode(const QString &path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Entry names as the external tool lists them, one per output line.
QStringList unzipNames(const QString &zip)
{
    QProcess unzip;
    unzip.start("unzip", {"-Z1", zip});
    if (!unzip.waitForFinished(Patience::deadline()) || unzip.exitCode() != 0)
        return {"unzip failed: " + QString::fromUtf8(unzip.readAllStandardError())};
    return QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// An entry's data given as already deflated bytes, with the sizes and
// checksum it claims, so that a test can build what no honest writer would.
struct Deflated {
    // Raw deflate bytes with no zlib header, stored as the entry's compressed data.
    QByteArray compressed;
    // Uncompressed size the entry claims, which need not match what the bytes inflate to.
    zip_uint64_t size = 0;
    zip_uint32_t crc = 0;
    // Read cursor; it is reset on each open so libzip can read the data more than once.
    qint64 position = 0;
};

// libzip source callback over one heap-allocated Deflated. Its stat reports deflate with the
// claimed size and checksum, so the bytes go into the archive as already compressed data.
zip_int64_t deflatedSource(void *userdata, void *data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto *d = static_cast<Deflated *>(userdata);
    switch (cmd) {
    case ZIP_SOURCE_OPEN: d->position = 0; return 0;
    case ZIP_SOURCE_READ: {
        // Copies at most len bytes from the cursor; once the cursor reaches the end, 0 is returned
        // and the read ends.
        const qint64 n = std::min<qint64>(qint64(len), d->compressed.size() - d->position);
        memcpy(data, d->compressed.constData() + d->position, size_t(n));
        d->position += n;
        return n;
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
        auto *st = static_cast<zip_stat_t *>(data);
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
        st->size = d->size;
        st->comp_size = zip_uint64_t(d->compressed.size());
        st->comp_method = ZIP_CM_DEFLATE;
        st->crc = d->crc;
        st->encryption_method = ZIP_EM_NONE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
    // addDeflated hands over the Deflated with the source, and it is deleted here when libzip
    // frees that source.
    case ZIP_SOURCE_FREE: delete d; return 0;
    case ZIP_SOURCE_SUPPORTS:
        // The -1 ends the list of commands this source handles.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS, -1);
    default: return -1;
    }
}

// A deflate stream of `mebibytes` MiB of zeros, built from one flushed
// block repeated, so that gigabytes cost only their compressed size.
Deflated zeros(qint64 mebibytes)
{
    // Window bits of -15 give a raw deflate stream, the form zip entries store.
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray in(1 << 20, '\0');
    QByteArray block(1 << 16, '\0');
    z.next_in = reinterpret_cast<Bytef *>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef *>(block.data());
    z.avail_out = uInt(block.size());
    // A full flush ends the block on a byte boundary and drops any reference to earlier data. Each
    // copy of `block` therefore decodes alone to the same 1 MiB of zeros and can be concatenated
    // any number of times.
    deflate(&z, Z_FULL_FLUSH);
    block.truncate(block.size() - z.avail_out);
    QByteArray tail(64, '\0');
    z.next_out = reinterpret_cast<Bytef *>(tail.data());
    z.avail_out = uInt(tail.size());
    // With no input left, finishing only adds the closing block, which the 64-byte buffer holds.
    deflate(&z, Z_FINISH);
    tail.truncate(tail.size() - z.avail_out);
    deflateEnd(&z);

    Deflated d;
    const uLong blockCrc = crc32(0, reinterpret_cast<const Bytef *>(in.constData()), uInt(in.size()));
    d.compressed.reserve(block.size() * mebibytes + tail.size());
    uLong crc = 0;
    for (qint64 i = 0; i < mebibytes; ++i) {
        d.compressed += block;
        // Combines checksums instead of hashing the data, so zeros(10 * 1024) gets the checksum of
        // 10 GiB of zeros without producing them.
        crc = crc32_combine(crc, blockCrc, in.size());
    }
    d.compressed += tail;
    // Size in bytes, e.g. 8 MiB gives 8 << 20 = 8388608.
    d.size = zip_uint64_t(mebibytes) << 20;
    d.crc = zip_uint32_t(crc);
    return d;
}

// Builds an archive in memory, entry by entry.
class ZipBuilder
{
public:
    ZipBuilder()
    {
        // The archive is written into an in-memory buffer source instead of a file.
        m_source = zip_source_buffer_create(nullptr, 0, 0, nullptr);
        m_zip = zip_open_from_source(m_source, ZIP_TRUNCATE, nullptr);
        // zip_close frees the archive and the reference it holds, so this extra reference keeps
        // the buffer alive for bytes() to read back; the destructor drops it.
        zip_source_keep(m_source);
    }
    ~ZipBuilder() { zip_source_free(m_source); }

    // Returns the new entry's index.
    zip_int64_t add(const QByteArray &name, const QByteArray &data)
    {
        // Copies the data into a std::list, whose elements never move. libzip reads the buffer
        // only at zip_close, and the 0 tells it not to free the buffer.
        m_data.push_back(data);
        return zip_file_add(m_zip, name.constData(), zip_source_buffer(m_zip, m_data.back().constData(), data.size(), 0),
                            0);
    }
    void addLink(const QByteArray &name, const QByteArray &target)
    {
        const zip_int64_t i = add(name, target);
        // The high 16 bits of the external attributes hold the Unix mode; S_IFLNK makes the entry
        // a symbolic link whose data is the target path.
        zip_file_set_external_attributes(m_zip, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    void addDeflated(const QByteArray &name, Deflated d)
    {
        // The Deflated moves to the heap, and deflatedSource deletes it on ZIP_SOURCE_FREE.
        zip_source_t *s = zip_source_function(m_zip, deflatedSource, new Deflated(std::move(d)));
        zip_file_add(m_zip, name.constData(), s, 0);
    }
    // Closes the archive and returns its bytes, so it is called once per builder. On failure it
    // returns the error text, which then fails to read as an archive.
    QByteArray bytes()
    {
        if (zip_close(m_zip) != 0)
            return "close failed: " + QByteArray(zip_strerror(m_zip));
        QByteArray out;
        zip_source_open(m_source);
        char chunk[65536];
        zip_int64_t n;
        while ((n = zip_source_read(m_source, chunk, sizeof chunk)) > 0)
            out.append(chunk, n);
        zip_source_close(m_source);
        return out;
    }

private:
    zip_source_t *m_source = nullptr;
    zip_t *m_zip = nullptr;
    std::list<QByteArray> m_data;
};

} // namespace

// Backups of the clip folder and restores from them, on real files, with
// archives checked by an independent tool and hostile archives built here.
class TestListArchive : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void backupTakesTheTopLevelListsOnly();
    void twoBackupsInOneSecondShareTheArchive();
    void namesAreStoredAsUtf8();
    void backupOfAFolderWithoutLists();
    void failedBackupsLeaveNoArchive();
    void backupCommandReportsThePath();
    void backupOfNoListWritesNothing();
    void restoreReplacesKeepsAndReloads();
    void restoreRunsOffTheWindowThread();
    void cancelledRestoreChangesNothing();
    void repetitiveListsStayRestorable();
    void restoreNeverWritesThroughALink();
    void restoreOnAFullDiskChangesNothing();
    void hostileArchivesChangeNothing_data();
    void hostileArchivesChangeNothing();
    void entryNames_data();
    void entryNames();
    void listCheck_data();
    void listCheck();

private:
    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<MainWindow> m_form;
    QString m_clips;
    QString m_backup;
    // A fixed moment, so the archive name each backup produces is known in advance.
    const QDateTime m_when{QDate(2024, 3, 7), QTime(14, 5, 9)};
};

void TestListArchive::init()
{
    m_app = std::make_unique<AppFixture>();
    // Set before any MainWindow is created, as the window reads the configuration when it starts.
    m_app->config.PromptToSaveChangesOnClose = false;
    m_app->config.ClipRows = 6;
    m_clips = m_app->config.ClipFolderLocation;
    // The clip folder path ends in a separator; file names are appended to it directly.
    m_backup = m_clips + "Backup/";
}

void TestListArchive::cleanup()
{
    m_form.reset();
    m_app.reset();
}

void TestListArchive::backupTakesTheTopLevelListsOnly()
{
    // A list file is matched by its extension in any case, and only at the top level.
    writeFile(m_clips + "a.clp", clipFile({"from a"}));
    writeFile(m_clips + "b.CLP", clipFile({"from b"}));
    writeFile(m_clips + "notes.txt", "not a list");
    writeFile(m_clips + "Work/c.clp", clipFile({"from c"}));
    QDir().mkpath(m_clips + "folder.clp");
    // A link to a list is backed up, a folder named like a list is not, and neither is the named
    // pipe.
    QVERIFY(QFile::link(m_clips + "a.clp", m_clips + "link.clp"));
    ::mkfifo(QFile::encodeName(m_clips + "pipe.clp").constData(), 0600);

    const QString zip = BackupClipLists(m_clips, m_backup, m_when);
    QCOMPARE(zip, m_backup + "2024-03-07_14-05-09.zip");
    // Entries appear in name order, so items[0] and items[1] are a.clp and b.CLP.
    QCOMPARE(unzipNames(zip), (QStringList{"a.clp", "b.CLP", "link.clp"}));
    QCOMPARE(QProcess::execute("unzip", {"-tqq", zip}), 0);  // every entry's checksum, by another tool
    // The archive is readable by its owner alone.
    QCOMPARE(mode(zip), 0600);
    const std::vector<ArchiveItem> items = ReadListArchive(zip);
    QCOMPARE(items[0].data, clipFile({"from a"}));
    QCOMPARE(items[1].data, clipFile({"from b"}));
}

void TestListArchive::twoBackupsInOneSecondShareTheArchive()
{
    writeFile(m_clips + "a.clp", clipFile({"first a"}));
    writeFile(m_clips + "b.clp", clipFile({"b"}));
    const QString zip = BackupClipLists(m_clips, m_backup, m_when);
    writeFile(m_clips + "a.clp", clipFile({"second a"}));
    writeFile(m_clips + "d.clp", clipFile({"d"}));
    // A second backup at the same moment replaces the archive and holds the folder as it is now:
    // a.clp changed, b.clp kept, d.clp added.
    QCOMPARE(BackupClipLists(m_clips, m_backup, m_when), zip);
    QCOMPARE(QDir(m_backup).entryList(QDir::Files), QStringList{"2024-03-07_14-05-09.zip"});
    QCOMPARE(unzipNames(zip), (QStringList{"a.clp", "b.clp", "d.clp"}));
    QCOMPARE(ReadListArchive(zip)[0].data, clipFile({"second a"}));
}

void TestListArchive::namesAreStoredAsUtf8()
{
    writeFile(m_clips + QString::fromUtf8("Caf\u00e9 \u00fcber.clp"), clipFile({"x"}));
    const QString zip = BackupClipLists(m_clips, m_backup, m_when);
    QCOMPARE(unzipNames(zip), QStringList{QString::fromUtf8("Caf\u00e9 \u00fcber.clp")});
    // The central directory entry carries general-purpose flag bit 11 (UTF-8).
    const QByteArray bytes = readAll(zip);
    const qsizetype central = bytes.indexOf("PK\x01\x02");
    QVERIFY(central > 0);
    QVERIFY(quint8(bytes[central + 9]) & 0x08);
}

void TestListArchive::backupOfAFolderWithoutLists()
{
    // Nothing to back up: no archive, and no backup folder either.
    QCOMPARE(BackupClipLists(m_clips + "missing/", m_clips + "missing/Backup/", m_when), QString());
    // Even the folder given as the clip folder is not created.
    QVERIFY(!QFileInfo::exists(m_clips + "missing"));
    // An archive without entries, as another program may write it, still reads.
    writeFile(m_clips + "none.zip", QByteArray("PK\x05\x06") + QByteArray(18, '\0'));
    QCOMPARE(ReadListArchive(m_clips + "none.zip").size(), size_t(0));
    // A backup folder it makes is the user's alone whatever the umask.
    writeFile(m_clips + "some/one.clp", "one");
    // With a umask of 0 the file and folder would get broad permissions unless the backup sets
    // them itself.
    const mode_t oldUmask = ::umask(0);
    const QString zip = BackupClipLists(m_clips + "some/", m_clips + "some/Backup/", m_when);
    ::umask(oldUmask);
    QCOMPARE(ReadListArchive(zip).size(), size_t(1));
    QCOMPARE(mode(zip), 0600);
    QCOMPARE(mode(m_clips + "some/Backup"), 0700);
}

void TestListArchive::failedBackupsLeaveNoArchive()
{
    // A list beyond what a restore would take.
    writeFile(m_clips + "a.clp", clipFile({"a"}));
    QFile huge(m_clips + "huge.clp");
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // One byte over the limit a restore accepts.
    QVERIFY(huge.resize(MaxListEntrySize + 1));  // sparse: costs no disk
    huge.close();
    try {
        BackupClipLists(m_clips, m_backup, m_when);
        QFAIL("backup succeeded");
    } catch (const SnapholdError &e) {
        QVERIFY2(e.message().contains("huge.clp") && e.message().contains("too large"), qPrintable(e.message()));
    }
    // No archive and no hidden temporary file is left behind after the failure.
    QVERIFY(QDir(m_backup).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QFile::remove(m_clips + "huge.clp");

    // A disk that fills up while the archive is written.
    QTemporaryDir mountPoint;
    // Needs the right to mount; without it the test stops here.
    if (::mount("tmpfs", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", 0, "size=96k") != 0)
        QSKIP("no permission to mount a small file system here");
    // Detaches the small file system on every later way out of the test.
    struct Unmount {
        QString path;
        ~Unmount() { ::umount2(QFile::encodeName(path).constData(), MNT_DETACH); }
    } unmount{mountPoint.path()};
    const QString clips = mountPoint.path() + "/";
    QByteArray noise;
    quint32 seed = 12345;
    for (int i = 0; i < 70 * 1024; ++i) {
        seed = seed * 1664525u + 1013904223u;
        noise += char('a' + (seed >> 16) % 26);
    }
    // 70 KiB of random letters fill most of the 96 KiB; even compressed, the archive cannot fit in
    // what is left.
    writeFile(clips + "big.clp", noise);  // compresses poorly
    try {
        BackupClipLists(clips, clips + "Backup/", m_when);
        QFAIL("backup succeeded");
    } catch (const SnapholdError &e) {
        QVERIFY2(e.message().contains("Cannot write"), qPrintable(e.message()));
    }
    QVERIFY(QDir(clips + "Backup").entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestListArchive::backupCommandReportsThePath()
{
    writeFile(m_clips + "a.clp", clipFile({"a"}));
    m_form = std::make_unique<MainWindow>();
    // The backup command is enabled once a saved list exists.
    QVERIFY(m_form->action("BackupClipLists1")->isEnabled());
    MessageBoxSeam::setNextAnswer(QMessageBox::Ok);
    m_form->action("BackupClipLists1")->trigger();
    const QStringList zips = QDir(m_backup).entryList({"*.zip"});
    QCOMPARE(zips.size(), 1);
    // The message names the full path of the new archive.
    QCOMPARE(MessageBoxSeam::lastText(), "Clip files backed up to " + m_backup + zips.first());
}

void TestListArchive::backupOfNoListWritesNothing()
{
    // Lists in subfolders and files that only look like lists are not backed up.
    writeFile(m_clips + "Work/x.clp", clipFile({"x"}));
    // A folder whose name ends in .clp is not a list either.
    QDir().mkpath(m_clips + "folder.clp");
    m_form = std::make_unique<MainWindow>();
    MessageBoxSeam::setNextAnswer(QMessageBox::Ok);
    m_form->action("BackupClipLists1")->trigger();
    QCOMPARE(MessageBoxSeam::lastText(), QString("There is no saved clip list to back up."));
    // No backup folder is created when there is nothing to back up.
    QVERIFY(!QFileInfo::exists(m_backup));
    QCOMPARE(BackupClipLists(m_clips, m_backup, m_when), QString());
    QVERIFY(!QFileInfo::exists(m_backup));
}

void TestListArchive::restoreReplacesKeepsAndReloads()
{
    writeFile(m_clips + "a.clp", clipFile({"saved a"}));
    writeFile(m_clips + "b.clp", clipFile({"saved b"}));
    const QString zip = BackupClipLists(m_clips, m_backup, m_when);
    writeFile(m_clips + "a.clp", clipFile({"changed a"}));
    QFile::remove(m_clips + "b.clp");

    // The window opens a.clp when it starts, so the restore must reload the open list.
    m_app->config.LastUsedClipFile = m_clips + "a.clp";
    m_form = std::make_unique<MainWindow>();
    QCOMPARE(gridColumn(m_form->document().grid(), 1).first(), QString("changed a"));
    QMenu *lists = m_form->menuBar()->findChild<QMenu *>("Lists1");
    // One entry in the Lists menu for the one top-level list; b.clp coming back adds the second.
    QCOMPARE(lists->actions().size(), 1);

    FileDialogSeam::setNextFileName(zip);
    MessageBoxSeam::setNextAnswer(QMessageBox::Ok);
    m_form->action("RestoreClipLists1")->trigger();
    QCOMPARE(readAll(m_clips + "a.clp"), clipFile({"saved a"}));
    QCOMPARE(readAll(m_clips + "b.clp"), clipFile({"saved b"}));
    // A restored file is readable by its owner alone.
    QCOMPARE(mode(m_clips + "b.clp"), 0600);
    QCOMPARE(gridColumn(m_form->document().grid(), 1).first(), QString("saved a"));  // the open list reloaded
    QCOMPARE(lists->actions().size(), 2);
    // The replaced list is kept, and the message says where.
    const QStringList kept = QDir(m_backup).entryList({"* replaced.zip"});
    QCOMPARE(kept.size(), 1);
    const std::vector<ArchiveItem> safety = ReadListArchive(m_backup + kept.first());
    // The safety archive holds only lists the restore overwrote; b.clp did not exist, so it is not
    // in it.
    QCOMPARE(safety.size(), size_t(1));
    QCOMPARE(safety[0].name, QString("a.clp"));
    QCOMPARE(safety[0].data, clipFile({"changed a"}));
    const QString message = MessageBoxSeam::lastText();
    QVERIFY2(message.contains("a.clp, b.clp") && message.contains(m_backup + kept.first()), qPrintable(message));
    QVERIFY(!message.contains("refused"));
    // The lists were unpacked into temporary files first: none is left.
    for (const QString &path : snapshot(m_app->home.path()).keys())
        QVERIFY2(!path.contains("snaphold-tmp"), qPrintable(path));
}

void TestListArchive::restoreRunsOffTheWindowThread()
{
    // Lists of several MB: while they are read, checked and written, the
    // window's thread goes on running its timers.
    QRandomGenerator rng(11);
    // Four lists of 2000 clips of 400 words each, several MB apiece.
    for (int i = 0; i < 4; ++i) {
        QStringList clips;
        for (int c = 0; c < 2000; ++c) {
            QString text;
            for (int w = 0; w < 400; ++w)
                text += QString::number(rng.generate(), 36) + ' ';
            clips << text;
        }
        writeFile(m_clips + QString("list%1.clp").arg(i), clipFile(clips));
    }
    const QString zip = BackupClipLists(m_clips, m_backup, m_when);
    for (int i = 0; i < 4; ++i)
        writeFile(m_clips + QString("list%1.clp").arg(i), clipFile({"changed"}));
    m_form = std::make_unique<MainWindow>();

    int ticks = 0;
    QTimer tick;
    // The timer fires only while the window thread runs its event loop; ticks counted before
    // trigger() returns show the restore did not block that thread.
    connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(1);
    FileDialogSeam::setNextFileName(zip);
    MessageBoxSeam::setNextAnswer(QMessageBox::Ok);
    m_form->action("RestoreClipLists1")->trigger();
    QVERIFY(ticks > 0);
    QVERIFY2(MessageBoxSeam::lastText().startsWith("Clip lists restored: list0.clp, list1.clp, list2.clp, list3.clp"),
             qPrintable(MessageBoxSeam::lastText()));
    // The restored content replaced the short "changed" list.
    QVERIFY(readAll(m_clips + "list3.clp").size() > 1000000);
}

void TestListArchive::cancelledRestoreChangesNothing()
{
    writeFile(m_clips + "a.clp", clipFile({"saved a"}));
    const QString zip = BackupClipLists(m_clips, m_backup, m_when);
    writeFile(m_clips + "a.clp", clipFile({"changed a"}));
    const auto before = snapshot(m_app->home.path());
    WorkProgress reading;
    reading.cancelled = true;
    // Cancelled while reading the archive: planning throws before anything is written.
    QVERIFY_THROWS_EXCEPTION(SnapholdError, PlanRestore(zip, m_clips, &reading));
    QCOMPARE(snapshot(m_app->home.path()), before);
    // Cancelled after reading: nothing is kept or written either, and the
    // unpacked lists waiting to be put in place go with the plan.
    {
        const std::vector<ArchiveItem> plan = PlanRestore(zip, m_clips);
        // The plan keeps each unpacked list in a temporary file until the plan is destroyed at the
        // end of this block.
        QVERIFY(QFileInfo::exists(plan[0].staged->path()));
        WorkProgress writing;
        writing.cancelled = true;
        try {
            ApplyRestore(plan, m_clips, m_backup, m_when, &writing);
            QFAIL("a cancelled restore went on");
        } catch (const SnapholdError &e) {
            QCOMPARE(e.message(), QString("The restore was cancelled."));
        }
    }
    // Compared after the block, so the staged files must be gone as well.
    QCOMPARE(snapshot(m_app->home.path()), before);
}

void TestListArchive::repetitiveListsStayRestorable()
{
    // Compresses far beyond the ratio a restore accepts: the backup stores it as it is.
    const QByteArray same = clipFile({QString(4 << 20, 'x')});
    writeFile(m_clips + "same.clp", same);
    const QString zip = BackupClipLists(m_clips, m_backup, m_when);
    const std::vector<ArchiveItem> plan = PlanRestore(zip, m_clips);
    QCOMPARE(plan.size(), size_t(1));
    // The plan takes the list: no refusal, and the staged copy matches byte for byte.
    QCOMPARE(plan[0].refusal, QString());
    QCOMPARE(readAll(plan[0].staged->path()), same);
}

void TestListArchive::restoreNeverWritesThroughALink()
{
    // A link in the clip folder named like an entry points outside it.
    const QString outside = m_app->home.path() + "/outside.clp";
    writeFile(outside, "outside");
    QDir().mkpath(m_clips);
    // A restore writing to this name would reach the file outside the clip folder.
    QVERIFY(QFile::link(outside, m_clips + "linked.clp"));
    ZipBuilder b;
    b.add("linked.clp", clipFile({"evil"}));
    b.add("fine.clp", clipFile({"fine"}));
    const QString zip = m_app->home.path() + "/in.zip";
    writeFile(zip, b.bytes());
    const RestoreReport report = ApplyRestore(PlanRestore(zip, m_clips), m_clips, m_backup, m_when);
    QCOMPARE(report.restored, QStringList{"fine.clp"});
    // Only the link's entry is refused; the other list is still restored.
    QCOMPARE(report.refused.size(), 1);
    QCOMPARE(report.refused[0].first, QString("linked.clp"));
    QCOMPARE(readAll(outside), QByteArray("outside"));
    QVERIFY(QFileInfo(m_clips + "linked.clp").isSymLink());
    QCOMPARE(readAll(m_clips + "fine.clp"), clipFile({"fine"}));
    // fine.clp was new and nothing was overwritten, so no safety archive is written.
    QVERIFY(report.safetyArchive.isEmpty());
}

void TestListArchive::restoreOnAFullDiskChangesNothing()
{
    QTemporaryDir mountPoint;
    // A 96 KiB file system, unmounted by SmallDisk itself.
    const SmallDisk disk(mountPoint.path(), 96 * 1024);
    if (!disk.mounted())
        QSKIP("no permission to mount a small file system here");
    // Each byte is drawn from 0x20 to 0xFF, so deflate gains little.
    auto noise = [](quint32 seed, int size) {  // text in an 8-bit encoding that hardly compresses
        QByteArray bytes;
        for (int i = 0; i < size; ++i) {
            seed = seed * 1664525u + 1013904223u;
            bytes += char(0x20 + (seed >> 16) % 0xE0);
        }
        return bytes;
    };
    const QString clips = mountPoint.path() + "/";
    const QString zip = m_app->home.path() + "/in.zip";
    writeFile(clips + "a.clp", noise(1, 40 * 1024));

    // A list larger than the free space: unpacking it fails, and the lists
    // unpacked before it are gone again.
    ZipBuilder big;
    big.add("small.clp", clipFile({"small"}));
    // 200 KiB is more than the whole disk, let alone what a.clp leaves free.
    big.add("big.clp", noise(2, 200 * 1024));
    writeFile(zip, big.bytes());
    const auto before = snapshot(clips);
    try {
        PlanRestore(zip, clips);
        QFAIL("a restore beyond the free space went on");
    } catch (const SnapholdError &e) {
        QVERIFY2(e.message().contains("Cannot write") && e.message().contains("big.clp"), qPrintable(e.message()));
    }
    // small.clp, unpacked first, is removed again when big.clp fails.
    QCOMPARE(snapshot(clips), before);

    // The new list fits, but the safety archive of the one it replaces does
    // not: nothing is replaced.
    ZipBuilder fits;
    // 40 KiB fits beside the old a.clp, but not together with a safety archive of the old one.
    fits.add("a.clp", noise(3, 40 * 1024));
    writeFile(zip, fits.bytes());
    {
        const std::vector<ArchiveItem> plan = PlanRestore(zip, clips);
        QCOMPARE(plan[0].refusal, QString());
        // The safety archive is written before any list is replaced, so its failure stops the
        // restore with a.clp untouched.
        QVERIFY_THROWS_EXCEPTION(SnapholdError, ApplyRestore(plan, clips, clips + "Backup/", m_when));
    }
    QCOMPARE(readAll(clips + "a.clp"), noise(1, 40 * 1024));
    for (const QString &path : snapshot(clips).keys())
        QVERIFY2(!path.contains("snaphold-tmp") && !path.endsWith(".zip"), qPrintable(path));
}

void TestListArchive::hostileArchivesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("zip");
    QTest::addColumn<QString>("said");  // what the message must name
    // An empty string is contained in any message, so a row that needs one check leaves this
    // empty.
    QTest::addColumn<QString>("alsoSaid");
    auto one = [](const QByteArray &name, const QByteArray &data) {
        ZipBuilder b;
        b.add(name, data);
        return b.bytes();
    };
    const QByteArray list = clipFile({"evil"});
    QTest::newRow("a parent folder") << one("../x.clp", list) << "../x.clp: it is not a plain file name" << "";
    QTest::newRow("an absolute path") << one("/tmp/snaphold-absolute.clp", list)
                                      << "/tmp/snaphold-absolute.clp: it is not a plain file name" << "";
    QTest::newRow("a backslash path") << one("..\\x.clp", list) << "..\\x.clp: it is not a plain file name" << "";
    QTest::newRow("a drive letter") << one("C:x.clp", list) << "C:x.clp: it is not a plain file name" << "";
    QTest::newRow("in a subfolder") << one("Work/x.clp", list) << "Work/x.clp: it is not a plain file name" << "";
    QTest::newRow("not a list name") << one("x.txt", list) << "x.txt: it is not a clip list (*.clp)" << "";
    QTest::newRow("a non-list named .clp")
        << one("x.clp", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20)) << "x.clp: it is not a clip list" << "";
    QTest::newRow("an overflowing colour") << one("x.clp", "\x01T\t1\t-99999999999\t\r\nx\r\n\x0c\r\n")
                                           << "x.clp: it is not a clip list" << "";
    {
        // The link is made, then the file is written through it: both are refused.
        ZipBuilder b;
        b.addLink("x.clp", "../../outside.clp");
        b.add("y.clp", list);
        QByteArray bytes = b.bytes();
        // Both names are five bytes, so the replace renames the second entry in its local header
        // and in the central directory without moving any offset.
        bytes.replace("y.clp", "x.clp");
        QTest::newRow("a link, then a file of the same name")
            << bytes << "x.clp: it is a link, folder or device" << "x.clp: the archive holds this name more than once";
    }
    {
        ZipBuilder b;
        b.addDeflated("x.clp", zeros(10 * 1024));
        // 10 GiB stored in a few MiB, far beyond the size cap.
        QTest::newRow("an entry inflating to 10 GB") << b.bytes() << "x.clp: it unpacks to more than 256 MB" << "";
    }
    {
        Deflated d = zeros(64);
        // The data still inflates to 64 MiB; the message is only required to name the entry,
        // whichever check stops it.
        d.size = 1000;  // claims to be small
        ZipBuilder b;
        b.addDeflated("x.clp", d);
        QTest::newRow("an entry lying about its size") << b.bytes() << "x.clp: it" << "";
    }
    {
        ZipBuilder b;
        b.addDeflated("x.clp", zeros(8));
        // 8 MiB is below the size cap, but its compressed data is far smaller than 1/200 of that.
        QTest::newRow("a bomb within the size cap") << b.bytes() << "x.clp: it is compressed more than 200 to 1" << "";
    }
    {
        // Two entries of the directory name the same compressed stream: each
        // passes every check of its own, together they unpack it twice.
        ZipBuilder b;
        b.add("x.clp", list);
        b.add("y.clp", clipFile({"other"}));
        QByteArray bytes = b.bytes();
        const qsizetype first = bytes.indexOf("PK\x01\x02");
        const qsizetype second = bytes.indexOf("PK\x01\x02", first + 4);
        bytes.replace(second + 10, 6, bytes.mid(first + 10, 6));  // method, time and date
        bytes.replace(second + 16, 12, bytes.mid(first + 16, 12));  // checksum and sizes
        bytes.replace(second + 42, 4, bytes.mid(first + 42, 4));    // where its data is
        QTest::newRow("entries sharing their data") << bytes << "x.clp: its data overlaps that of another entry"
                                                    << "y.clp: its data overlaps that of another entry";
    }
    const QByteArray whole = one("x.clp", list);
    // Half an archive loses its central directory, so the archive cannot be read at all.
    QTest::newRow("a truncated archive") << whole.left(whole.size() / 2) << "The restore failed; no clip list was changed"
                                         << "The archive cannot be read";
    QTest::newRow("not an archive") << QByteArray("PK but nothing else") << "The archive cannot be read" << "";
}

void TestListArchive::hostileArchivesChangeNothing()
{
    QFETCH(QByteArray, zip);
    QFETCH(QString, said);
    QFETCH(QString, alsoSaid);
    QTemporaryDir elsewhere;
    const QString archive = elsewhere.path() + "/hostile.zip";
    writeFile(archive, zip);
    writeFile(m_clips + "x.clp", clipFile({"mine"}));
    writeFile(m_app->home.path() + "/outside.clp", "outside");
    // The window opens x.clp, so the test can check that the open list still shows "mine".
    m_app->config.LastUsedClipFile = m_clips + "x.clp";
    m_form = std::make_unique<MainWindow>();
    const auto before = snapshot(m_app->home.path());

    FileDialogSeam::setNextFileName(archive);
    MessageBoxSeam::setNextAnswer(QMessageBox::Ok);
    // Calls the restore directly instead of through the menu action.
    m_form->features().backups->restoreClipLists();
    const QString message = MessageBoxSeam::lastText();
    QVERIFY2(message.contains(said) && message.contains(alsoSaid), qPrintable(message));
    QCOMPARE(snapshot(m_app->home.path()), before);
    // The absolute-path entry left no file where its name points.
    QVERIFY(!QFile::exists("/tmp/snaphold-absolute.clp"));
    QCOMPARE(gridColumn(m_form->document().grid(), 1).first(), QString("mine"));
}

void TestListArchive::entryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("a list") << "a.clp" << true;
    QTest::newRow("upper case") << "A.CLP" << true;
    QTest::newRow("spaces and accents") << QString::fromUtf8("Mes list\u00e9s.clp") << true;
    QTest::newRow("dot dot inside a name") << "a..clp" << true;
    QTest::newRow("parent") << "../a.clp" << false;
    QTest::newRow("deeper parent") << "a/../../a.clp" << false;
    QTest::newRow("absolute") << "/a.clp" << false;
    QTest::newRow("backslash") << "..\\a.clp" << false;
    QTest::newRow("drive") << "C:a.clp" << false;
    QTest::newRow("control character") << "a\nb.clp" << false;
    QTest::newRow("folder entry") << "Work/" << false;
    QTest::newRow("empty") << "" << false;
    // 264 characters in all, over the length a plain name may have.
    QTest::newRow("too long") << QString(260, 'a') + ".clp" << false;
}

void TestListArchive::entryNames()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    // An empty result from EntryNameProblem means the name is accepted.
    QCOMPARE(EntryNameProblem(name).isEmpty(), plain);
}

void TestListArchive::listCheck_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("isList");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("a saved list") << clipFile({"a", QString::fromUtf8("caf\u00e9\r\nline two")}) << true;
    QTest::newRow("edited, no metadata, no final separator") << QByteArray("just text\r\nmore") << true;
    // UTF-16 little-endian behind its byte order mark is taken as a list.
    QTest::newRow("utf-16 with its mark") << QByteArray("\xFF\xFEh\0i\0\r\0\n\0", 10) << true;
    QTest::newRow("a nul byte") << QByteArray("a\0b", 3) << false;
    // A byte above 0x7F that is not valid UTF-8 is still accepted.
    QTest::newRow("another 8-bit encoding") << QByteArray("caf\xE9\r\n") << true;
    // A type too large for its field makes the bytes no list.
    QTest::newRow("an overflowing type") << QByteArray("\x01T\t99999999999\t255\t\r\nx\r\n") << false;
}

void TestListArchive::listCheck()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, isList);
    // An empty result from ListFileProblem means the bytes read as a clip list.
    QCOMPARE(ListFileProblem(bytes).isEmpty(), isList);
}

SNAPHOLD_TEST_MAIN(TestListArchive)
#include "tst_listarchive.moc"
