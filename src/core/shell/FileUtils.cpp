#include "core/shell/FileUtils.h"

#include "core/i18n/MessageText.h"
#include "core/shell/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QMutex>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path toPath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

// The folder and the wildcard part of a pattern such as "/a/b/*.clp".
QStringList matchingEntries(const QString &pattern, QString *folder)
{
    const QFileInfo info(pattern);
    *folder = IncludeTrailingSeparator(info.path());
    QDir dir(info.path());
    // No QDir::CaseSensitive: wildcard matching ignores case.
    return dir.entryList({info.fileName()},
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// 0 when the folder's entries are on the disk, else the error number. A file
// system that cannot sync a folder at all (EINVAL) has nothing to wait for.
int syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int result = 0;
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            result = errno == EINVAL ? 0 : errno;
            break;
        }
    }
    ::close(fd);
    return result;
}

} // namespace

QString IncludeTrailingSeparator(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString GetSpecialFolder(SpecialFolder id)
{
    QStandardPaths::StandardLocation location = QStandardPaths::DocumentsLocation;
    switch (id) {
    case SpecialFolder::Documents: location = QStandardPaths::DocumentsLocation; break;
    case SpecialFolder::RoamingAppData: location = QStandardPaths::GenericConfigLocation; break;
    case SpecialFolder::LocalAppData: location = QStandardPaths::GenericDataLocation; break;
    }
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        throw SnapholdError(LocalizeText(QStringLiteral("The folder %1 cannot be determined.")).arg(int(id)));
    return IncludeTrailingSeparator(path);
}

QString GetKnownFolder(const QUuid &id)
{
    QStandardPaths::StandardLocation location;
    if (id == KnownFolder::Downloads)
        location = QStandardPaths::DownloadLocation;
    else if (id == KnownFolder::Documents)
        location = QStandardPaths::DocumentsLocation;
    else if (id == KnownFolder::Desktop)
        location = QStandardPaths::DesktopLocation;
    else
        return {};
    const QString path = QStandardPaths::writableLocation(location);
    return path.isEmpty() ? QString() : IncludeTrailingSeparator(path);
}

namespace {

// A folder of this user that nobody else may enter; a link is not one.
bool isPrivateFolder(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_uid == ::geteuid() && (st.st_mode & 0077) == 0;
}

// The state folder the environment names, and the one used in its place
// when that one is not the user's alone.
struct StateFolders {
    QString wanted;
    QString used;
};

QMutex stateFolderMutex;
StateFolders lastStateFolders;

// Makes the folder when it is missing; one of the user's own that others may
// enter is made private (earlier versions followed the umask). True when
// it is private now.
bool takePrivateFolder(const QString &folder)
{
    MakePrivateFolder(folder);
    struct stat st = {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())
        ::chmod(QFile::encodeName(folder).constData(), S_IRWXU);
    return isPrivateFolder(folder);
}

// A private folder in place of one that another user could read or change:
// the default state folder, else a new folder of the user's own.
QString fallbackStateFolder(const QString &refused)
{
    const QString standard = QDir::homePath() + QStringLiteral("/.local/state/snaphold");
    if (QDir::cleanPath(standard) != QDir::cleanPath(refused) && takePrivateFolder(standard))
        return standard;
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !isPrivateFolder(base))
        base = QDir::tempPath();
    QByteArray pattern = QFile::encodeName(base + QStringLiteral("/snaphold-state-XXXXXX"));
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return QFile::decodeName(pattern);
}

} // namespace

QString GetTempFolder()
{
    // Not the shared /tmp: other users must not see or pre-create our files.
    // Not the cache either, which cleaning tools empty: an auto-saved list is
    // data the user has not saved yet, so it lives in the user's state
    // folder and survives a reboot.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    const QString folder = base + QStringLiteral("/snaphold");
    if (takePrivateFolder(folder))
        return folder + QLatin1Char('/');

    // The folder belongs to someone else or is a link: what is in it could
    // have been planted, and what is written there could be read. The same
    // place stands in for it for the rest of the run.
    QMutexLocker locker(&stateFolderMutex);
    if (lastStateFolders.wanted != folder || !isPrivateFolder(lastStateFolders.used))
        lastStateFolders = {folder, fallbackStateFolder(folder)};
    return lastStateFolders.used.isEmpty() ? QString() : lastStateFolders.used + QLatin1Char('/');
}

std::optional<std::pair<QString, QString>> StateFolderReplaced()
{
    const QString used = GetTempFolder();
    QMutexLocker locker(&stateFolderMutex);
    if (lastStateFolders.used.isEmpty() || used != lastStateFolders.used + QLatin1Char('/'))
        return std::nullopt;
    return std::pair(lastStateFolders.wanted, lastStateFolders.used);
}

QString TempFileName(const QString &prefix, quint16 unique)
{
    // Up to three characters of the prefix, the number in hexadecimal.
    return GetTempFolder() + prefix.left(3) + QString::number(unique, 16).toUpper()
         + QStringLiteral(".tmp");
}

bool MakePrivateFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(clean).isDir())
        return true;
    // The missing folders, outermost first.
    QStringList missing;
    for (QString folder = clean; !QFileInfo::exists(folder);) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    for (const QString &folder : std::as_const(missing)) {
        const QByteArray name = QFile::encodeName(folder);
        // A folder made by another start at the same moment is fine too.
        if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST)
            return false;
    }
    return QFileInfo(clean).isDir();
}

bool MoveFileReplacing(const QString &source, const QString &target)
{
    const fs::path from = toPath(source);
    const fs::path to = toPath(target);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(from, ec)))
        return false;
    fs::rename(from, to, ec);
    if (!ec)
        return true;
    if (ec != std::errc::cross_device_link)
        return false;

    // Another file system: copy, then remove the source only when the copy is whole.
    if (fs::is_directory(from, ec)) {
        if (fs::exists(to, ec))
            return false;
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
        if (ec) {
            fs::remove_all(to, ec);
            return false;
        }
        fs::remove_all(from, ec);
        return !ec;
    }
    // Copy next to the target first so that the target is replaced in one step.
    const fs::path partial = to.string() + ".partial";
    fs::copy_file(from, partial, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(partial, to, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        return false;
    }
    fs::remove(from, ec);
    return !ec;
}

bool MoveFiles(const QString &pattern, const QString &targetFolder)
{
    MakePrivateFolder(targetFolder);
    if (!QFileInfo(targetFolder).isDir())
        return true;
    QString folder;
    const QStringList entries = matchingEntries(pattern, &folder);
    const QString target = IncludeTrailingSeparator(targetFolder);
    for (const QString &name : entries) {
        if (!MoveFileReplacing(folder + name, target + name))
            return false;
    }
    return true;
}

QString PathAfterFolderMove(const QString &file, const QString &oldFolder, const QString &newFolder)
{
    if (file.isEmpty())
        return file;
    const QFileInfo info(file);
    if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(QFileInfo(oldFolder).absoluteFilePath()))
        return file;
    const QString moved = IncludeTrailingSeparator(newFolder) + info.fileName();
    return QFileInfo::exists(moved) && !info.exists() ? moved : file;
}

bool FilesExist(const QString &pattern)
{
    QString folder;
    return !matchingEntries(pattern, &folder).isEmpty();
}

namespace {

SnapholdError cannotOpen(const QString &path, const QString &why)
{
    return SnapholdError(LocalizeText(QStringLiteral("Cannot open file \"%1\". %2")).arg(path, why));
}

QString tooLarge(qint64 maxBytes)
{
    return LocalizeText(QStringLiteral("It is larger than %1 MB, the most a file of this kind may hold."))
        .arg(maxBytes >> 20);
}

// The reason a file of this kind and size is refused; empty when it is not.
QString refusal(const struct stat &st, qint64 maxBytes)
{
    if (S_ISDIR(st.st_mode))
        return LocalizeText(QStringLiteral("It is a folder."));
    if (!S_ISREG(st.st_mode))
        return LocalizeText(QStringLiteral("It is not a regular file."));
    if (st.st_size > maxBytes)
        return tooLarge(maxBytes);
    return {};
}

class FdCloser
{
public:
    explicit FdCloser(int fd) : m_fd(fd) {}
    ~FdCloser() { ::close(m_fd); }
    FdCloser(const FdCloser &) = delete;
    FdCloser &operator=(const FdCloser &) = delete;

private:
    int m_fd;
};

} // namespace

void CheckRegularFile(const QString &path, qint64 maxBytes)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        throw cannotOpen(path, qt_error_string(errno));
    if (const QString why = refusal(st, maxBytes); !why.isEmpty())
        throw cannotOpen(path, why);
}

void OpenFileForReading(QFile &file, qint64 maxBytes)
{
    const QString path = file.fileName();
    CheckRegularFile(path, maxBytes);
    if (!file.open(QIODevice::ReadOnly))
        throw cannotOpen(path, file.errorString());
}

QByteArray ReadWholeFile(const QString &path, qint64 maxBytes)
{
    CheckRegularFile(path, maxBytes);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw cannotOpen(path, qt_error_string(errno));
    const FdCloser closer(fd);
    // The same checks on what was opened: the name may point elsewhere now.
    struct stat st = {};
    if (::fstat(fd, &st) != 0)
        throw cannotOpen(path, qt_error_string(errno));
    if (const QString why = refusal(st, maxBytes); !why.isEmpty())
        throw cannotOpen(path, why);

    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size())  // the file grew while it was read
            bytes.resize(std::min<qint64>(used + (qint64(1) << 20), maxBytes + 1));
        const ssize_t n = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw SnapholdError(
                LocalizeText(QStringLiteral("Cannot read file \"%1\". %2")).arg(path, qt_error_string(errno)));
        if (n == 0)
            break;
        used += n;
        if (used > maxBytes)
            throw cannotOpen(path, tooLarge(maxBytes));
    }
    bytes.truncate(used);
    return bytes;
}

namespace {

// Marks the temporary files of WriteFileAtomically. With the leading dot it
// gives names no user writes, so that only these are ever swept away.
const QString temporaryMarker = QStringLiteral(".snaphold-tmp-");

// Opens a new temporary file beside the target for writing: ".<name>" and
// the marker and six random letters and digits. A new file is created with
// `mode` (less the umask); -1 with errno on failure.
int openTemporaryBeside(const QString &target, mode_t mode, QString *temporary)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i)
            suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
        *temporary = info.absolutePath() + QLatin1String("/.") + info.fileName() + temporaryMarker + suffix;
        const int fd = ::open(QFile::encodeName(*temporary).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool MakePrivateFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    struct stat st = {};
    const bool mine = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid();
    const bool done = mine && ((st.st_mode & 07777) == (S_IRUSR | S_IWUSR) || ::fchmod(fd, S_IRUSR | S_IWUSR) == 0);
    ::close(fd);
    return done;
}

int CreateTemporaryBeside(const QString &target, QString *temporary)
{
    const int fd = openTemporaryBeside(target, S_IRUSR | S_IWUSR, temporary);
    // The umask may take bits away, never add them; the mode is set as meant.
    if (fd >= 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(QFile::encodeName(*temporary).constData());
        errno = error;
        return -1;
    }
    return fd;
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error, NewFileAccess access)
{
    // A link is followed: the file it points at is replaced, the link stays.
    QString target = path;
    if (const QFileInfo info(path); info.isSymLink())
        target = info.symLinkTarget();

    QString temporary;
    int fd = -1;
    auto fail = [&](int errorNumber) {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(QFile::encodeName(temporary).constData());
        }
        if (error)
            *error = LocalizeText(QStringLiteral("Cannot write %1: %2")).arg(path, qt_error_string(errorNumber));
        return false;
    };

    // An existing file keeps its permissions; a new one is the user's alone,
    // or follows the umask.
    struct stat old = {};
    const bool exists = ::stat(QFile::encodeName(target).constData(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t newMode = access == NewFileAccess::UserOnly ? S_IRUSR | S_IWUSR : 0666;
    fd = openTemporaryBeside(target, exists ? S_IRUSR | S_IWUSR : newMode, &temporary);
    if (fd < 0)
        return fail(errno);
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0)
        return fail(errno);

    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        // A failed write (a full disk) must stop the commit, or an empty or
        // partial file would replace the good one.
        if (n < 0)
            return fail(errno);
        written += n;
    }
    // The bytes must be on the disk before the name points at them: a file
    // renamed into place unsynced can be empty after a power cut, and a
    // failed sync (EIO, ENOSPC) means the data may never get there.
    while (::fdatasync(fd) != 0) {
        if (errno != EINTR)
            return fail(errno);
    }
    if (::close(fd) != 0) {
        fd = -1;
        const int closeError = errno;
        ::unlink(QFile::encodeName(temporary).constData());
        return fail(closeError);
    }
    fd = -1;
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        const int renameError = errno;
        ::unlink(QFile::encodeName(temporary).constData());
        return fail(renameError);
    }
    if (const int folderError = syncFolder(QFileInfo(target).absolutePath())) {
        // The new file is in place, but the rename may not survive a power
        // cut: the save is not done until it is written again.
        if (error)
            *error = LocalizeText(QStringLiteral("Cannot write %1: the folder could not be synced to the disk: %2"))
                         .arg(path, qt_error_string(folderError));
        return false;
    }
    return true;
}

bool IsTemporaryWriteName(const QString &fileName)
{
    // ".<name>" and the marker and six letters or digits; an archive built
    // in such a file is written by libzip beside it first, under its name, a
    // dot and six more.
    static const QRegularExpression pattern(QStringLiteral("^\\..+") + QRegularExpression::escape(temporaryMarker)
                                            + QStringLiteral("[A-Za-z0-9]{6}(\\.[A-Za-z0-9]{6})?$"));
    return pattern.match(fileName).hasMatch();
}

bool IsSaveLeftoverName(const QString &fileName, const QString &settingsName)
{
    // The temporary name is the target's name, a dot and six random ASCII
    // letters. Words (all lower case, all upper case or capitalised, such as
    // "backup") are names a user gives, so they are never taken for one.
    static const QRegularExpression pattern(QStringLiteral("^(.+)\\.([A-Za-z]{6})$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return false;
    const QString target = match.captured(1);
    if (!target.endsWith(QLatin1String(".clp"), Qt::CaseInsensitive)
        && target != settingsName)
        return false;
    const QString suffix = match.captured(2);
    const bool word = suffix == suffix.toLower() || suffix == suffix.toUpper()
                   || (suffix.at(0).isUpper() && suffix.mid(1) == suffix.mid(1).toLower());
    return !word;
}

int RemoveSaveLeftovers(const QString &folder, const QDateTime &before, const QString &olderSettingsName)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return 0;
    int removed = 0;
    const uid_t me = ::getuid();
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!IsTemporaryWriteName(name)
            && (olderSettingsName.isEmpty() || !IsSaveLeftoverName(name, olderSettingsName)))
            continue;
        const QByteArray full = QFile::encodeName(dir.filePath(name));
        struct stat st = {};
        if (::lstat(full.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != me)
            continue;
        const QDateTime changed = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).addMSecs(st.st_mtim.tv_nsec / 1000000);
        if (changed >= before)
            continue;
        if (::unlink(full.constData()) == 0)
            ++removed;
    }
    return removed;
}
