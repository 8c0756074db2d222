/*
 * Reads and writes files through raw descriptors. ReadRegularFile reads only a regular file and
 * caps it at a byte limit. It either throws SnapholdError or reports the cut through *truncated.
 * WritePrivateFileAtomically writes a user-only temporary file beside the target, syncs it,
 * renames it over the target and then syncs the folder. Descriptor closes each descriptor on every
 * early return or throw.
 */
#include "files/SafeFiles.h"

#include "i18n/Localizer.h"
#include "shell/Error.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        // Writes at most a megabyte per call. A short write just advances the pointer and loops.
        const ssize_t n = ::write(fd, data, size_t(std::min<qint64>(size, 1 << 20)));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes with bytes still left counts as a failure, or the loop would never
        // end.
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

QString TooLargeMessage(const QString &path, qint64 limit)
{
    // limit >> 20 gives whole megabytes rounded down: a limit of 3 MB plus one byte shows as 3 MB.
    return LocalizeText(QStringLiteral("The file is too large:")) + QStringLiteral(" \"") + path + QStringLiteral("\". ")
         + LocalizeText(QStringLiteral("The limit is %1 MB.")).arg(limit >> 20);
}

QByteArray ReadRegularFile(const QString &path, qint64 limit, bool *truncated)
{
    // Opened without blocking, so that a pipe named like a text file cannot
    // hold the program up; only a regular file is read.
    Descriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0)
        throw SnapholdError(LocalizeText(QStringLiteral("Cannot open file \"%1\". %2")).arg(path, systemError(errno)));
    struct stat st{};
    if (::fstat(file.fd, &st) != 0)
        throw SnapholdError(LocalizeText(QStringLiteral("Cannot open file \"%1\". %2")).arg(path, systemError(errno)));
    if (!S_ISREG(st.st_mode))
        throw SnapholdError(LocalizeText(QStringLiteral("Cannot open file \"%1\". %2"))
                                .arg(path, LocalizeText(QStringLiteral("It is not a regular file."))));
    // When truncated is given, an oversized file is read up to the limit instead of being
    // rejected.
    if (st.st_size > limit && !truncated)
        throw SnapholdError(TooLargeMessage(path, limit));
    // Counted as the bytes come: a file that grows meanwhile is still cut at
    // the limit.
    QByteArray bytes;
    // The extra byte is room for the one byte past the limit that tells a longer file apart.
    bytes.reserve(qsizetype(std::min<qint64>(st.st_size, limit) + 1));
    char chunk[65536];
    while (bytes.size() <= limit) {
        // Each read asks only for what is left up to limit + 1 bytes. With a limit of 10 and 10
        // bytes read, the next read asks for 1, so the loop never holds more than one byte past
        // the limit.
        const ssize_t n = ::read(file.fd, chunk, size_t(std::min<qint64>(sizeof chunk, limit + 1 - bytes.size())));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw SnapholdError(LocalizeText(QStringLiteral("Cannot read file \"%1\". %2")).arg(path, systemError(errno)));
        if (n == 0)
            break;
        bytes.append(chunk, n);
    }
    const bool longer = bytes.size() > limit;
    if (longer && !truncated)
        throw SnapholdError(TooLargeMessage(path, limit));
    if (truncated)
        *truncated = longer;
    // Drops that one extra byte, so the result never exceeds the limit.
    bytes.truncate(qsizetype(std::min<qint64>(bytes.size(), limit)));
    return bytes;
}

bool WritePrivateFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    QByteArray temporary = QFile::encodeName(info.absoluteFilePath()) + ".XXXXXX";
    auto fail = [&](int code) {
        if (error)
            *error = LocalizeText(QStringLiteral("Cannot write %1: %2")).arg(path, systemError(code));
        return false;
    };
    // mkstemp creates the file new, for the user alone (0600).
    Descriptor file{::mkostemp(temporary.data(), O_CLOEXEC)};
    if (file.fd < 0)
        return fail(errno);
    auto failAndRemove = [&](int code) {
        ::unlink(temporary.constData());
        return fail(code);
    };
    // The data is synced before the rename, so the target name never points at bytes that are not
    // yet on the disk.
    if (::fchmod(file.fd, S_IRUSR | S_IWUSR) != 0 || !writeAll(file.fd, bytes.constData(), bytes.size())
        || ::fsync(file.fd) != 0)
        return failAndRemove(errno);
    // The result of close is checked too, and fd is set to -1 so Descriptor does not close it a
    // second time.
    const int closed = ::close(file.fd);
    file.fd = -1;
    if (closed != 0)
        return failAndRemove(errno);
    // rename replaces the target in one step. On failure the temporary file is unlinked, so no
    // .XXXXXX file is left behind.
    if (::rename(temporary.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        return failAndRemove(errno);
    Descriptor dir{::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // Syncing the folder makes the new name itself last through a power cut. The temporary name no
    // longer exists here, so nothing is unlinked.
    if (dir.fd < 0 || ::fsync(dir.fd) != 0)
        return fail(errno);  // renamed, but not known to be on disk
    return true;
}
