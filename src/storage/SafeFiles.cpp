/*
 * Reads outside files with a size limit, compares files, and writes private files through a
 * temporary beside the target. Reads use raw descriptors opened non-blocking, checked with fstat
 * to be regular files, and cut at a limit counted as the bytes arrive. A StagedFile is written,
 * then finish() syncs and closes it, then commit() renames it over the target and syncs the
 * folder. Until commit succeeds, its destructor deletes the temporary. WritePrivateFileAtomically
 * runs that sequence and turns a thrown error into false with a message.
 */
#include "storage/SafeFiles.h"

#include "core/i18n/Localizer.h"
#include "core/shell/Error.h"
#include "core/shell/FileUtils.h"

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

// Writes at most 1 MiB per call and resumes after partial writes and after signal interruptions; a
// write of zero bytes counts as failure, so the loop cannot spin.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(std::min<qint64>(size, 1 << 20)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// Reads up to `size` bytes, fewer only at the end; -1 on an error.
qint64 readPiece(int fd, char *data, qint64 size)
{
    // Loops because one read may return fewer bytes than asked before the end; SameFileContents
    // relies on a short result meaning end of file.
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data + got, size_t(size - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

} // namespace

// limit >> 20 gives whole MiB rounded down, so 64 << 20 shows as 64.
QString TooLargeMessage(const QString &path, qint64 limit)
{
    return LocalizeText(QStringLiteral("The file is too large:")) + QStringLiteral(" \"") + path + QStringLiteral("\". ")
         + LocalizeText(QStringLiteral("The limit is %1 MB.")).arg(limit >> 20);
}

// Without `truncated`, a size over the limit by fstat is refused before any byte is read; with it,
// reading goes on and stops at the limit.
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
    if (st.st_size > limit && !truncated)
        throw SnapholdError(TooLargeMessage(path, limit));
    // Counted as the bytes come: a file that grows meanwhile is still cut at
    // the limit.
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min<qint64>(st.st_size, limit) + 1));
    char chunk[65536];
    while (bytes.size() <= limit) {
        // Asks for at most limit + 1 bytes in all, so one byte beyond the limit proves the file is
        // longer: with limit 10 and an 11-byte file the loop stops at 11 bytes, longer is true and
        // 10 bytes are returned.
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
    bytes.truncate(qsizetype(std::min<qint64>(bytes.size(), limit)));
    return bytes;
}

bool SameFileContents(const QString &a, const QString &b)
{
    Descriptor first{::open(QFile::encodeName(a).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    Descriptor second{::open(QFile::encodeName(b).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat st1{}, st2{};
    if (first.fd < 0 || second.fd < 0 || ::fstat(first.fd, &st1) != 0 || ::fstat(second.fd, &st2) != 0
        || !S_ISREG(st1.st_mode) || !S_ISREG(st2.st_mode))
        return false;
    if (st1.st_size != st2.st_size)
        return false;
    static constexpr qint64 piece = 1 << 20;
    QByteArray x(piece, Qt::Uninitialized), y(piece, Qt::Uninitialized);
    for (;;) {
        // Each read returns a full piece until the end, so equal files give equal counts every
        // round; a file whose length changes while being read gives different counts and false.
        const qint64 n = readPiece(first.fd, x.data(), piece);
        const qint64 m = readPiece(second.fd, y.data(), piece);
        if (n < 0 || n != m || std::memcmp(x.constData(), y.constData(), size_t(n)) != 0)
            return false;
        if (n == 0)
            return true;
    }
}

StagedFile::StagedFile(const QString &target)
    : m_target(QFileInfo(target).absoluteFilePath())
{
    // CreateTemporaryBeside returns a negative descriptor on failure; the message then takes its
    // reason from errno.
    m_fd = CreateTemporaryBeside(m_target, &m_path);
    if (m_fd < 0)
        throw SnapholdError(LocalizeText(QStringLiteral("Cannot write %1: %2")).arg(target, systemError(errno)));
}

StagedFile::~StagedFile()
{
    // The descriptor is still open only when finish() never ran; an uncommitted temporary is
    // deleted so an abandoned write leaves no file.
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_committed)
        ::unlink(QFile::encodeName(m_path).constData());
}

void StagedFile::write(const char *data, qint64 size)
{
    // After finish() the descriptor is -1, so a later write fails with EBADF instead of using a
    // closed descriptor.
    if (m_fd < 0 || !writeAll(m_fd, data, size))
        throw SnapholdError(LocalizeText(QStringLiteral("Cannot write %1: %2")).arg(m_target, systemError(m_fd < 0 ? EBADF : errno)));
    m_size += size;
}

void StagedFile::finish()
{
    if (m_fd < 0)
        return;
    int error = 0;
    // The sync is retried only when a signal interrupts it. Close runs even after a failed sync,
    // and the descriptor is marked closed either way, so a second finish() does nothing. The first
    // error found is the one reported.
    while (::fsync(m_fd) != 0) {
        if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    if (::close(m_fd) != 0 && error == 0)
        error = errno;
    m_fd = -1;
    if (error != 0)
        throw SnapholdError(LocalizeText(QStringLiteral("Cannot write %1: %2")).arg(m_target, systemError(error)));
}

bool StagedFile::commit(QString *error)
{
    auto fail = [&](int code) {
        if (error)
            *error = LocalizeText(QStringLiteral("Cannot write %1: %2")).arg(m_target, systemError(code));
        return false;
    };
    try {
        finish();
    } catch (const SnapholdError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    // A second commit after a successful rename returns true without renaming again.
    if (m_committed)
        return true;
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(m_target).constData()) != 0)
        return fail(errno);
    // Set before the folder sync because the temporary no longer exists under its own name, so the
    // destructor must not unlink it.
    m_committed = true;
    const QByteArray folder = QFile::encodeName(QFileInfo(m_target).absolutePath());
    // Syncing the folder makes the rename itself durable; when it fails, the target already holds
    // the new bytes but false is returned.
    Descriptor dir{::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0 || ::fsync(dir.fd) != 0)
        return fail(errno);  // renamed, but not known to be on disk
    return true;
}

void AppendRegularFile(StagedFile &to, const QString &from, qint64 limit)
{
    Descriptor file{::open(QFile::encodeName(from).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat st{};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0)
        throw SnapholdError(LocalizeText(QStringLiteral("Cannot open file \"%1\". %2")).arg(from, systemError(errno)));
    if (!S_ISREG(st.st_mode))
        throw SnapholdError(LocalizeText(QStringLiteral("Cannot open file \"%1\". %2"))
                                .arg(from, LocalizeText(QStringLiteral("It is not a regular file."))));
    // The limit is checked against bytes read, not fstat's size, so a file that grows while copied
    // is still stopped; the crossing piece is not written, but earlier pieces stay in `to`.
    QByteArray piece(1 << 20, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        const qint64 n = readPiece(file.fd, piece.data(), piece.size());
        if (n < 0)
            throw SnapholdError(LocalizeText(QStringLiteral("Cannot read file \"%1\". %2")).arg(from, systemError(errno)));
        if (n == 0)
            return;
        copied += n;
        if (copied > limit)
            throw SnapholdError(TooLargeMessage(from, limit));
        to.write(piece.constData(), n);
    }
}

bool WritePrivateFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    try {
        // Any exit before commit succeeds leaves the file uncommitted, so its destructor deletes
        // the temporary and the old file stays as it was.
        StagedFile staged(path);
        staged.write(bytes);
        return staged.commit(error);
    } catch (const SnapholdError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}
