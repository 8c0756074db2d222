#include "files/RecoveryJournal.h"

#include "i18n/Localizer.h"
#include "shell/Error.h"
#include "shell/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QtEndian>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {

// A record: the mark, the payload's length and CRC-32 (little-endian), the
// payload. Records of the current kind ("SHJ2") hold the record's sequence
// number (64 bits), the list file's name (length, UTF-8), the number of
// clips, and for each clip a flag byte (1: a title, type and colour follow),
// then the title (length, UTF-8), type (16 bits) and colour (32 bits), and
// the text (length, UTF-8). Records of the first kind ("SHJ1"), which older
// versions wrote, hold the name and the list in the list file's bytes.
constexpr char recordMark[4] = {'S', 'H', 'J', '2'};
constexpr char firstKindMark[4] = {'S', 'H', 'J', '1'};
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

template <typename T>
void put(QByteArray &out, T value)
{
    char b[sizeof(T)];
    qToLittleEndian(value, b);
    out.append(b, sizeof(T));
}

void putText(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    put(out, quint32(utf8.size()));
    out += utf8;
}

// Reads a record's payload field by field; any field that would run past
// the end makes the whole payload unreadable.
class PayloadReader
{
public:
    explicit PayloadReader(QByteArrayView payload) : m_data(payload) {}
    bool ok() const { return m_ok; }
    qsizetype left() const { return m_data.size() - m_pos; }

    template <typename T>
    T get()
    {
        if (!take(sizeof(T)))
            return T();
        return qFromLittleEndian<T>(m_data.data() + m_pos - qsizetype(sizeof(T)));
    }
    QByteArrayView bytes(qsizetype n)
    {
        if (!take(n))
            return {};
        return m_data.sliced(m_pos - n, n);
    }
    QString text() { return QString::fromUtf8(bytes(get<quint32>())); }

private:
    bool take(qsizetype n)
    {
        if (!m_ok || n < 0 || n > left()) {
            m_ok = false;
            return false;
        }
        m_pos += n;
        return true;
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

// A whole record found in journal bytes.
struct FoundRecord {
    qsizetype offset = 0;
    qsizetype size = 0;  // header and payload
    bool firstKind = false;
    quint64 sequence = 0;
    QByteArrayView payload;
};

// The whole record at pos, if there is one there.
std::optional<FoundRecord> recordAt(QByteArrayView journal, qsizetype pos)
{
    if (journal.size() - pos < headerSize)
        return std::nullopt;
    const char *h = journal.data() + pos;
    const bool current = memcmp(h, recordMark, 4) == 0;
    if (!current && memcmp(h, firstKindMark, 4) != 0)
        return std::nullopt;
    const quint32 length = qFromLittleEndian<quint32>(h + 4);
    if (qint64(length) > journal.size() - pos - headerSize)
        return std::nullopt;  // torn: the rest never reached the disk
    const QByteArrayView payload(h + headerSize, length);
    if (checksum(payload) != qFromLittleEndian<quint32>(h + 8))
        return std::nullopt;
    FoundRecord found{pos, headerSize + qsizetype(length), !current, 0, payload};
    if (current) {
        if (length < 8)
            return std::nullopt;
        found.sequence = qFromLittleEndian<quint64>(payload.data());
    }
    return found;
}

// Every whole record of the journal bytes, in their order. Bytes that are
// not a whole record (a record torn by a power cut or a failed write) are
// passed over up to the next mark, so a damaged place hides nothing after it.
template <typename Visit>
void forEachWholeRecord(QByteArrayView journal, Visit visit)
{
    qsizetype pos = 0;
    while (pos < journal.size()) {
        if (const auto found = recordAt(journal, pos)) {
            visit(*found);
            pos += found->size;
            continue;
        }
        const qsizetype next = journal.indexOf(QByteArrayView(recordMark, 3), pos + 1);
        if (next < 0)
            break;
        pos = next;
    }
}

// The newest of the records: the highest sequence number, and of equal
// numbers (records of the first kind) the later one.
std::optional<FoundRecord> newestRecord(QByteArrayView journal)
{
    std::optional<FoundRecord> newest;
    forEachWholeRecord(journal, [&newest](const FoundRecord &found) {
        if (!newest || found.sequence >= newest->sequence)
            newest = found;
    });
    return newest;
}

std::optional<RecoveryJournal::Snapshot> decodeRecord(const FoundRecord &found)
{
    PayloadReader in(found.payload);
    RecoveryJournal::Snapshot snapshot;
    if (found.firstKind) {
        snapshot.listFile = in.text();
        const QByteArray list = in.bytes(in.left()).toByteArray();
        if (!in.ok())
            return std::nullopt;
        try {
            snapshot.clips = DecodeClipList(list, std::numeric_limits<int>::max());
        } catch (const SnapholdError &) {
            return std::nullopt;
        }
        std::erase_if(snapshot.clips, [](const ParsedClip &clip) { return IsBlankText(clip.text); });
        return snapshot;
    }
    in.get<quint64>();
    snapshot.listFile = in.text();
    const quint32 count = in.get<quint32>();
    // Each clip takes at least five bytes: no count can promise more.
    if (!in.ok() || qint64(count) * 5 > in.left())
        return std::nullopt;
    snapshot.clips.reserve(count);
    for (quint32 i = 0; i < count && in.ok(); ++i) {
        ParsedClip clip;
        clip.touched = true;
        if (in.get<quint8>() & 1) {
            TClipRecord meta;
            meta.ClipName = in.text();
            meta.ClipType = in.get<quint16>();
            meta.ClipColor = in.get<qint32>();
            clip.meta = meta;
        }
        clip.text = in.text();
        snapshot.clips.push_back(std::move(clip));
    }
    if (!in.ok() || in.left() != 0)
        return std::nullopt;
    return snapshot;
}

} // namespace

RecoveryJournal::RecoveryJournal(QString path) : m_path(std::move(path)) {}

RecoveryJournal::~RecoveryJournal()
{
    closeFile();
}

QString RecoveryJournal::DefaultPath()
{
    return GetTempFolder() + QStringLiteral("journal");
}

namespace {

// A file this user alone may read and write, not a link: only such a
// journal or lock is the user's own. Another user who could write into the
// folder could have planted anything else.
bool isOwnPrivateFile(const struct stat &st)
{
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 0077) == 0;
}

// Removes a file at the path that is not the user's own private file; false
// when such a file is there and stays.
bool removeForeignFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st = {};
    if (::lstat(name.constData(), &st) != 0 || isOwnPrivateFile(st))
        return true;
    std::fprintf(stderr, "snaphold: %s is not the user's own private file; it is not used\n", name.constData());
    return ::unlink(name.constData()) == 0;
}

} // namespace

bool RecoveryJournal::acquire()
{
    const QString lockPath = m_path + QStringLiteral(".lock");
    // A lock or journal planted by someone else would switch recovery off,
    // or offer their clips and take this user's: neither is used.
    if (!removeForeignFile(lockPath) || !removeForeignFile(m_path))
        return false;
    auto lock = std::make_unique<QLockFile>(lockPath);
    lock->setStaleLockTime(0);  // stale only when its owner is gone
    // The lock file is made the user's alone, as the journal is.
    const mode_t oldUmask = ::umask(S_IRWXG | S_IRWXO);
    const bool locked = lock->tryLock(0);
    ::umask(oldUmask);
    if (!locked)
        return false;
    m_lock = std::move(lock);
    return true;
}

QByteArray RecoveryJournal::encodeRecord(const QString &listFile, const std::vector<ClipRowCopy> &rows,
                                         quint64 sequence)
{
    qsizetype worst = 16 + listFile.size() * 3;
    for (const ClipRowCopy &row : rows)
        worst += 15 + row.text.size() * 3 + (row.meta ? row.meta->ClipName.size() * 3 : 0);
    QByteArray payload;
    payload.reserve(worst);
    put(payload, sequence);
    putText(payload, listFile);
    const qsizetype countAt = payload.size();
    put(payload, quint32(0));
    quint32 count = 0;
    for (const ClipRowCopy &row : rows) {
        // As in a list file, only rows with text are clips.
        if (IsBlankText(row.text))
            continue;
        ++count;
        put(payload, quint8(row.meta ? 1 : 0));
        if (row.meta) {
            putText(payload, row.meta->ClipName);
            put(payload, quint16(row.meta->ClipType));
            put(payload, qint32(row.meta->ClipColor));
        }
        putText(payload, row.text);
    }
    qToLittleEndian(count, payload.data() + countAt);

    QByteArray record;
    record.reserve(headerSize + payload.size());
    record.append(recordMark, 4);
    put(record, quint32(payload.size()));
    put(record, checksum(payload));
    record += payload;
    return record;
}

std::optional<RecoveryJournal::Snapshot> RecoveryJournal::lastWholeRecord(const QByteArray &journal)
{
    const auto newest = newestRecord(journal);
    return newest ? decodeRecord(*newest) : std::nullopt;
}

std::optional<RecoveryJournal::Snapshot> RecoveryJournal::recover() const
{
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !isOwnPrivateFile(st) || st.st_size > MaxListFileBytes * compactFactor
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    return lastWholeRecord(file.readAll());
}

bool RecoveryJournal::openForAppend(QString *error)
{
    if (m_fd >= 0)
        return true;
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        if (error)
            *error = LocalizeText(QStringLiteral("Cannot write %1: %2")).arg(m_path, qt_error_string(errno));
        return false;
    }
    struct stat st = {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        // Another user's file: nothing of this user's goes into it.
        closeFile();
        if (error)
            *error = LocalizeText(QStringLiteral("Cannot write %1: it is not the user's own file")).arg(m_path);
        return false;
    }
    ::fchmod(m_fd, S_IRUSR | S_IWUSR);
    // What an earlier run left: new records go after its last whole record,
    // numbered after its newest, and a torn end is cut off.
    m_size = 0;
    m_newestOffset = -1;
    if (st.st_size > 0) {
        QByteArray bytes(qsizetype(std::min<qint64>(st.st_size, MaxListFileBytes * compactFactor)), Qt::Uninitialized);
        const ssize_t got = ::pread(m_fd, bytes.data(), size_t(bytes.size()), 0);
        bytes.truncate(std::max<ssize_t>(got, 0));
        forEachWholeRecord(bytes, [this](const FoundRecord &found) {
            m_size = found.offset + found.size;
            if (m_newestOffset < 0 || found.sequence >= m_sequence) {
                m_sequence = std::max(m_sequence, found.sequence);
                m_newestOffset = found.offset;
            }
        });
        if (m_size < st.st_size && ::ftruncate(m_fd, m_size) != 0)
            m_size = st.st_size;
    }
    return true;
}

void RecoveryJournal::closeFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

namespace {

// Writes all the bytes at the offset; 0, or the error number.
int writeAt(int fd, const QByteArray &bytes, qint64 offset)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    return 0;
}

int syncData(int fd)
{
    while (::fdatasync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

} // namespace

bool RecoveryJournal::append(const QString &listFile, const std::vector<ClipRowCopy> &rows, QString *error)
{
    auto fail = [&](int code) {
        if (error)
            *error = LocalizeText(QStringLiteral("Cannot write %1: %2")).arg(m_path, qt_error_string(code));
        return false;
    };
    if (!openForAppend(error))
        return false;
    const QByteArray record = encodeRecord(listFile, rows, m_sequence + 1);
    if (m_size > 0 && m_size + record.size() > std::max(compactMinimum, compactFactor * record.size())) {
        // Only the newest record counts: start afresh with it, in one step.
        closeFile();
        QString ignored;
        const bool rewritten = WriteFileAtomically(m_path, record, &ignored);
        if (!openForAppend(error))
            return false;
        if (rewritten)
            return true;  // the reopened journal holds it as its newest
        // No room for a second copy beside the journal (a full disk): the
        // record is appended, or written over the older ones, below.
    }
    if (const int code = writeAt(m_fd, record, m_size)) {
        // A record half written is cut off, then the older records make room.
        if (::ftruncate(m_fd, m_size) != 0)
            closeFile();
        if (m_fd >= 0 && compactInPlace(record))
            return true;
        return fail(code);
    }
    ++m_sequence;
    m_newestOffset = m_size;
    m_size += record.size();
    // A failed sync (EIO) leaves the record whole in the file, where a later
    // read may still find it; cutting it off would lose it for sure.
    if (const int code = syncData(m_fd))
        return fail(code);
    return true;
}

bool RecoveryJournal::compactInPlace(const QByteArray &record)
{
    // Only the room before the newest record may be written over: it stays,
    // whole, until the new record is on the disk.
    if (m_newestOffset < record.size() || writeAt(m_fd, record, 0) != 0 || syncData(m_fd) != 0)
        return false;
    ++m_sequence;
    m_newestOffset = 0;
    // The older records go; should that fail, the new record is still the
    // newest whole one, and the next record goes after the old ones.
    if (::ftruncate(m_fd, record.size()) == 0) {
        syncData(m_fd);
        m_size = record.size();
    }
    return true;
}

void RecoveryJournal::clear()
{
    if (m_fd >= 0) {
        if (::ftruncate(m_fd, 0) == 0) {
            ::fdatasync(m_fd);
            m_size = 0;
            m_newestOffset = -1;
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
    m_newestOffset = -1;
}
