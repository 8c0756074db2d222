#include "files/RecoveryJournal.h"

#include "shell/Error.h"
#include "shell/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// A record: the mark, the payload's length and CRC-32 (little-endian), the
// payload: the list file's name (length, UTF-8), then the list's bytes.
constexpr char recordMark[4] = {'S', 'H', 'J', '1'};
constexpr qsizetype headerSize = 12;

// A journal holding many records is rewritten with only the last one once it
// grows past this many times the record, and past a megabyte.
constexpr qint64 compactFactor = 4;
constexpr qint64 compactMinimum = qint64(1) << 20;

quint32 checksum(QByteArrayView bytes)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {  // zlib takes 32-bit lengths
        const uInt n = uInt(std::min<qsizetype>(left, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef *>(p), n);
        p += n;
        left -= n;
    }
    return quint32(crc);
}

void putLE32(QByteArray &out, quint32 value)
{
    char b[4];
    qToLittleEndian(value, b);
    out.append(b, 4);
}

} // namespace

RecoveryJournal::RecoveryJournal(QString path) : m_path(std::move(path)) {}

RecoveryJournal::~RecoveryJournal()
{
    closeFile();
}

QString RecoveryJournal::DefaultPath()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    const QString folder = base + QStringLiteral("/snaphold");
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), S_IRWXU);
    return folder + QStringLiteral("/journal");
}

bool RecoveryJournal::acquire()
{
    auto lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);  // stale only when its owner is gone
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    return true;
}

QByteArray RecoveryJournal::encodeRecord(const Snapshot &snapshot)
{
    QByteArray payload;
    const QByteArray name = snapshot.listFile.toUtf8();
    payload.reserve(4 + name.size() + snapshot.clips.size());
    putLE32(payload, quint32(name.size()));
    payload += name;
    payload += snapshot.clips;

    QByteArray record;
    record.reserve(headerSize + payload.size());
    record.append(recordMark, 4);
    putLE32(record, quint32(payload.size()));
    putLE32(record, checksum(payload));
    record += payload;
    return record;
}

std::optional<RecoveryJournal::Snapshot> RecoveryJournal::lastWholeRecord(const QByteArray &journal)
{
    std::optional<Snapshot> last;
    qsizetype pos = 0;
    while (journal.size() - pos >= headerSize) {
        const char *h = journal.constData() + pos;
        if (memcmp(h, recordMark, 4) != 0)
            break;
        const quint32 length = qFromLittleEndian<quint32>(h + 4);
        const quint32 crc = qFromLittleEndian<quint32>(h + 8);
        if (qint64(length) > journal.size() - pos - headerSize)
            break;  // torn: the rest never reached the disk
        const QByteArrayView payload(h + headerSize, length);
        if (checksum(payload) != crc || length < 4)
            break;
        const quint32 nameLength = qFromLittleEndian<quint32>(payload.data());
        if (nameLength > length - 4)
            break;
        last = Snapshot{QString::fromUtf8(payload.sliced(4, nameLength)),
                        payload.sliced(4 + nameLength).toByteArray()};
        pos += headerSize + length;
    }
    return last;
}

std::optional<RecoveryJournal::Snapshot> RecoveryJournal::recover() const
{
    if (!QFile::exists(m_path))
        return std::nullopt;
    try {
        return lastWholeRecord(ReadWholeFile(m_path, MaxListFileBytes * compactFactor));
    } catch (const SnapholdError &) {
        return std::nullopt;
    }
}

bool RecoveryJournal::openForAppend(QString *error)
{
    if (m_fd >= 0)
        return true;
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(m_path, qt_error_string(errno));
        return false;
    }
    ::fchmod(m_fd, S_IRUSR | S_IWUSR);
    struct stat st = {};
    m_size = ::fstat(m_fd, &st) == 0 ? st.st_size : 0;
    return true;
}

void RecoveryJournal::closeFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool RecoveryJournal::append(const Snapshot &snapshot, QString *error)
{
    const QByteArray record = encodeRecord(snapshot);
    if (m_size > 0 && m_size + record.size() > std::max(compactMinimum, compactFactor * record.size())) {
        // Only the last record counts: start afresh with it, in one step.
        closeFile();
        if (!WriteFileAtomically(m_path, record, error))
            return false;
        return openForAppend(error);
    }
    if (!openForAppend(error))
        return false;
    auto fail = [&](int code) {
        // A record half written would hide every later one: cut it off.
        if (::ftruncate(m_fd, m_size) != 0)
            closeFile();
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(m_path, qt_error_string(code));
        return false;
    };
    qsizetype done = 0;
    while (done < record.size()) {
        const ssize_t n = ::write(m_fd, record.constData() + done, size_t(record.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : ENOSPC);
        done += n;
    }
    while (::fdatasync(m_fd) != 0) {
        if (errno != EINTR)
            return fail(errno);
    }
    m_size += record.size();
    return true;
}

void RecoveryJournal::clear()
{
    if (m_fd >= 0) {
        if (::ftruncate(m_fd, 0) == 0) {
            ::fdatasync(m_fd);
            m_size = 0;
            return;
        }
        closeFile();
    }
    if (QFile::exists(m_path))
        QFile::remove(m_path);
}

void RecoveryJournal::remove()
{
    closeFile();
    QFile::remove(m_path);
    m_size = 0;
}
