// Writing backup archives of clip lists: built by libzip in a private
// temporary file beside the archive, each list read from its file only while
// it is packed, checked by reading the archive back one entry at a time, and
// renamed into place once it is known to be good.
#include "storage/ListArchive.h"

#include "core/shell/FileUtils.h"
#include "storage/SafeFiles.h"
#include "storage/ZipSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace zipsupport;

// The archive with no entries: only its end-of-directory record.
const QByteArray emptyArchive("PK\x05\x06" + QByteArray(18, '\0'));

// A list file as libzip reads it while it writes the archive: opened only
// then (a backup of thousands of lists holds one open at a time), without
// blocking (a pipe put in a list's place cannot hold the backup up), a
// regular file only, and never more than a restore would take.
struct ListFileSource {
    QByteArray path;
    int fd = -1;
    qint64 read = 0;
    zip_error_t error;

    explicit ListFileSource(const QString &file)
        : path(QFile::encodeName(file))
    {
        zip_error_init(&error);
    }
    ~ListFileSource()
    {
        if (fd >= 0)
            ::close(fd);
        zip_error_fini(&error);
    }
    zip_int64_t fail(int zipCode, int systemCode)
    {
        zip_error_set(&error, zipCode, systemCode);
        return -1;
    }
};

zip_int64_t listFileSource(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *source = static_cast<ListFileSource *>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN: {
        source->fd = ::open(source->path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat st{};
        if (source->fd < 0 || ::fstat(source->fd, &st) != 0)
            return source->fail(ZIP_ER_OPEN, errno);
        if (!S_ISREG(st.st_mode))
            return source->fail(ZIP_ER_OPEN, EINVAL);
        source->read = 0;
        return 0;
    }
    case ZIP_SOURCE_READ: {
        for (;;) {
            const ssize_t n = ::read(source->fd, data, size_t(std::min<zip_uint64_t>(length, 1 << 20)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return source->fail(ZIP_ER_READ, errno);
            source->read += n;
            if (source->read > MaxListEntrySize)
                return source->fail(ZIP_ER_READ, EFBIG);
            return n;
        }
    }
    case ZIP_SOURCE_CLOSE:
        if (source->fd >= 0)
            ::close(source->fd);
        source->fd = -1;
        return 0;
    case ZIP_SOURCE_STAT: {
        struct stat st{};
        if (::stat(source->path.constData(), &st) != 0)
            return source->fail(ZIP_ER_READ, errno);
        auto *zst = static_cast<zip_stat_t *>(data);
        zip_stat_init(zst);
        zst->size = zip_uint64_t(st.st_size);
        zst->mtime = st.st_mtime;
        zst->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        delete source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS, -1);
    default:
        return source->fail(ZIP_ER_OPNOTSUPP, 0);
    }
}

zip_source_t *entrySource(zip_t *archive, const ArchiveEntry &entry)
{
    if (entry.sourceFile.isEmpty())
        return zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
    auto *state = new ListFileSource(entry.sourceFile);
    zip_source_t *source = zip_source_function(archive, listFileSource, state);
    if (!source)
        delete state;
    return source;
}

// Adds the entries to the archive file at `path` (an empty file for a new
// archive); entries named in `stored` are not compressed.
void packInto(const QString &path, bool hasEntries, const std::vector<ArchiveEntry> &entries,
              const QSet<QString> &stored)
{
    int code = 0;
    Archive archive(zip_open(QFile::encodeName(path).constData(), hasEntries ? ZIP_CHECKCONS : ZIP_TRUNCATE, &code));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString why = zipMessage(&error);
        zip_error_fini(&error);
        throw archiveError(text("The archive cannot be read:"), path + QStringLiteral(": ") + why);
    }
    for (const ArchiveEntry &entry : entries) {
        zip_source_t *data = entrySource(archive.get(), entry);
        const zip_int64_t index = data ? zip_file_add(archive.get(), entry.name.toUtf8().constData(), data,
                                                      ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                                       : -1;
        if (index < 0) {
            zip_source_free(data);
            throw archiveError(entry.name + QLatin1Char(':'), QString::fromLocal8Bit(zip_strerror(archive.get())));
        }
        // A plain file, private to the user, whatever the archive is unpacked with.
        zip_file_set_external_attributes(archive.get(), zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(S_IFREG | S_IRUSR | S_IWUSR) << 16);
        // Deflated at zlib's usual level: libzip's default, the highest, made
        // a restore of four 64 MiB lists take 93 s instead of 21 s, for an
        // archive a tenth smaller.
        zip_set_file_compression(archive.get(), zip_uint64_t(index),
                                 stored.contains(entry.name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 stored.contains(entry.name) ? 0 : 6);
    }
    // libzip writes a new file beside `path` and renames it over it.
    if (zip_close(archive.get()) != 0) {
        const QString why = QString::fromLocal8Bit(zip_strerror(archive.get()));
        throw SnapholdError(LocalizeText(QStringLiteral("Cannot write %1: %2")).arg(path, why));
    }
    (void)archive.release();  // closed: freed by zip_close
}

// Makes the file the user's alone and its bytes durable before it is renamed
// into place; libzip neither syncs nor sets the mode we want.
void makePrivateAndSync(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
            error = errno;
        while (error == 0 && ::fsync(fd) != 0) {
            if (errno != EINTR)
                error = errno;
        }
        ::close(fd);
    }
    if (error != 0)
        throw SnapholdError(LocalizeText(QStringLiteral("Cannot write %1: %2")).arg(path, QString::fromLocal8Bit(strerror(error))));
}

} // namespace

void AddToListArchive(const QString &zipPath, const std::vector<ArchiveEntry> &entries)
{
    const bool existed = QFileInfo::exists(zipPath);
    QHash<QString, const ArchiveEntry *> wanted;
    for (const ArchiveEntry &entry : entries)
        wanted.insert(entry.name, &entry);
    QSet<QString> stored;
    // Built once more, with the offending entries stored as they are, when
    // an entry compresses so well that a restore would take it for a bomb.
    for (int pass = 0;; ++pass) {
        StagedFile staged(zipPath);
        if (existed)
            AppendRegularFile(staged, zipPath, MaxArchiveTotal);
        else if (entries.empty())
            staged.write(emptyArchive);  // libzip removes an archive left without entries
        staged.finish();
        if (existed || !entries.empty())
            packInto(staged.path(), existed, entries, stored);

        QSet<QString> overCompressed;
        QSet<QString> seen;
        ReadListArchive(staged.path(), nullptr, [&](ArchiveItem &item) {
            if (item.overCompressed) {
                overCompressed.insert(item.name);
                return;
            }
            if (!item.refusal.isEmpty())
                throw archiveError(item.name + QLatin1Char(':'), item.refusal);
            if (const ArchiveEntry *entry = wanted.value(item.name)) {
                const QByteArray expected = entry->sourceFile.isEmpty()
                                                ? entry->data
                                                : ReadRegularFile(entry->sourceFile, MaxListEntrySize);
                if (item.data != expected)
                    throw archiveError(item.name + QLatin1Char(':'), text("it did not read back as written"));
                seen.insert(item.name);
            }
            item.data = QByteArray();
        });
        if (!overCompressed.isEmpty() && pass == 0) {
            stored += overCompressed;
            continue;
        }
        if (!overCompressed.isEmpty())
            throw archiveError(*overCompressed.cbegin() + QLatin1Char(':'),
                               text("it is compressed more than %1 to 1").arg(MaxCompressionRatio));
        for (const ArchiveEntry &entry : entries) {
            if (!seen.contains(entry.name))
                throw archiveError(entry.name + QLatin1Char(':'), text("it did not read back as written"));
        }
        makePrivateAndSync(staged.path());
        QString error;
        if (!staged.commit(&error))
            throw SnapholdError(error);
        return;
    }
}

QString BackupFileName(const QDateTime &now)
{
    return now.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) + QStringLiteral(".zip");
}

QStringList ClipListFiles(const QString &clipFolder)
{
    // Name filters match without regard to case; QDir::Files takes regular
    // files (and links to them), never folders, pipes or devices.
    return QDir(clipFolder).entryList({QStringLiteral("*.clp")}, QDir::Files | QDir::Hidden, QDir::Name);
}

std::vector<ArchiveEntry> ClipListEntries(const QString &clipFolder)
{
    std::vector<ArchiveEntry> entries;
    qint64 total = 0;
    for (const QString &name : ClipListFiles(clipFolder)) {
        const QString path = IncludeTrailingSeparator(clipFolder) + name;
        const qint64 size = QFileInfo(path).size();
        if (size > MaxListEntrySize)
            throw SnapholdError(TooLargeMessage(path, MaxListEntrySize));
        total += size;
        if (total > MaxArchiveTotal)
            throw archiveError(text("The clip lists together are larger than the backup limit:"),
                               QStringLiteral("%1 MB").arg(MaxArchiveTotal >> 20));
        entries.push_back({name, {}, path});
    }
    return entries;
}

QString BackupClipLists(const QString &clipFolder, const QString &backupFolder, const QDateTime &now)
{
    const std::vector<ArchiveEntry> entries = ClipListEntries(clipFolder);
    if (entries.empty())
        return QString();  // an archive of nothing would only look like a backup
    if (!MakePrivateFolder(backupFolder))
        throw archiveError(text("The backup folder cannot be created:"), backupFolder);
    const QString zipPath = IncludeTrailingSeparator(backupFolder) + BackupFileName(now);
    AddToListArchive(zipPath, entries);
    return zipPath;
}
