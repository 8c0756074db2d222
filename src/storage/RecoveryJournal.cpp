#include "storage/RecoveryJournal.h"

#include "core/i18n/Localizer.h"
#include "core/shell/Error.h"
#include "core/shell/FileUtils.h"
#include "storage/JournalBytes.h"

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
// payload. Records of the current kind ("SHJ3") hold the record's sequence
// number (64 bits), what the record holds (a byte: the whole list, changes,
// or the list saved), the list file's name, then the list (JournalList) or
// the changes. Records of the kinds older versions wrote hold a whole list:
// "SHJ2" its clips (for each a flag byte, then a title, type and colour when
// the flag is 1, and the text), "SHJ1" the list file's bytes.
constexpr char recordMark[4] = {'S', 'H', 'J', '3'};
constexpr char secondKindMark[4] = {'S', 'H', 'J', '2'};
constexpr char firstKindMark[4] = {'S', 'H', 'J', '1'};
constexpr qsizetype headerSize = 12;

enum class Holds : quint8 { WholeList = 0, Edits = 1, Saved = 2 };

// A journal holding many whole lists is rewritten with only the last one
// once it grows past this many times that list, and past a megabyte; one
// whose changes have grown past twice its list starts afresh with the list.
constexpr qint64 compactFactor = 4;
constexpr qint64 editsFactor = 2;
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

// A record's start: room for the header, then the payload's number, kind
// and list file. The rest of the payload is appended, then sealRecord()
// fills in the header.
QByteArray recordHead(quint64 sequence, Holds holds, const QString &listFile, qsizetype reserve)
{
    QByteArray record(headerSize, '\0');
    record.reserve(headerSize + reserve + 16 + listFile.size() * 3);
    putField(record, sequence);
    putField(record, quint8(holds));
    putText(record, listFile);
    return record;
}

QByteArray sealRecord(QByteArray record)
{
    char *h = record.data();
    const QByteArrayView payload(h + headerSize, record.size() - headerSize);
    memcpy(h, recordMark, 4);
    qToLittleEndian(quint32(payload.size()), h + 4);
    qToLittleEndian(checksum(payload), h + 8);
    return record;
}

QByteArray listRecord(quint64 sequence, const QString &listFile, const JournalList &list)
{
    QByteArray record = recordHead(sequence, Holds::WholeList, listFile, list.encodedSizeHint());
    list.encode(record);
    return sealRecord(std::move(record));
}

// A whole record found in journal bytes.
struct FoundRecord {
    qsizetype offset = 0;
    qsizetype size = 0;  // header and payload
    char kind = '3';     // the mark's last character
    quint64 sequence = 0;
    Holds holds = Holds::WholeList;
    QByteArrayView payload;
};

// The whole record at pos, if there is one there.
std::optional<FoundRecord> recordAt(QByteArrayView journal, qsizetype pos)
{
    if (journal.size() - pos < headerSize)
        return std::nullopt;
    const char *h = journal.data() + pos;
    if (memcmp(h, recordMark, 3) != 0 || (h[3] != recordMark[3] && h[3] != secondKindMark[3] && h[3] != firstKindMark[3]))
        return std::nullopt;
    const quint32 length = qFromLittleEndian<quint32>(h + 4);
    if (qint64(length) > journal.size() - pos - headerSize)
        return std::nullopt;  // torn: the rest never reached the disk
    const QByteArrayView payload(h + headerSize, length);
    if (checksum(payload) != qFromLittleEndian<quint32>(h + 8))
        return std::nullopt;
    FoundRecord found{pos, headerSize + qsizetype(length), h[3], 0, Holds::WholeList, payload};
    if (found.kind != firstKindMark[3]) {
        if (length < 8)
            return std::nullopt;
        found.sequence = qFromLittleEndian<quint64>(payload.data());
    }
    if (found.kind == recordMark[3]) {
        if (length < 9 || quint8(payload[8]) > quint8(Holds::Saved))
            return std::nullopt;
        found.holds = Holds(quint8(payload[8]));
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

// A whole list of the kinds older versions wrote.
std::optional<RecoveryJournal::Snapshot> decodeOlderKind(const FoundRecord &found)
{
    PayloadReader in(found.payload);
    RecoveryJournal::Snapshot snapshot;
    if (found.kind == firstKindMark[3]) {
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
            ClipRecord meta;
            meta.title = in.text();
            meta.type = in.get<quint16>();
            meta.color = in.get<qint32>();
            clip.meta = meta;
        }
        clip.text = in.text();
        snapshot.clips.push_back(std::move(clip));
    }
    if (!in.ok() || in.left() != 0)
        return std::nullopt;
    return snapshot;
}

// The reader of a current record, past its number and kind, and its list file.
PayloadReader currentPayload(const FoundRecord &found, QString &listFile)
{
    PayloadReader in(found.payload);
    in.get<quint64>();
    in.get<quint8>();
    listFile = in.text();
    return in;
}

// The newest whole list and the changes after it, as far as they follow
// each other without a gap. A record found beyond that point, or one that
// cannot be replayed, is damage: what came before it is the list.
std::optional<RecoveryJournal::Snapshot> replay(QByteArrayView journal)
{
    std::vector<FoundRecord> records;
    forEachWholeRecord(journal, [&records](const FoundRecord &found) { records.push_back(found); });
    // The newest whole list: the highest number, and of equal numbers
    // (records of the first kind) the later one.
    const FoundRecord *base = nullptr;
    for (const FoundRecord &found : records) {
        if (found.holds == Holds::WholeList && (!base || found.sequence >= base->sequence))
            base = &found;
    }
    if (!base)
        return std::nullopt;
    if (base->kind != recordMark[3])
        return decodeOlderKind(*base);

    RecoveryJournal::Snapshot snapshot;
    PayloadReader in = currentPayload(*base, snapshot.listFile);
    JournalList list = JournalList::decode(in);
    if (!in.ok() || in.left() != 0)
        return std::nullopt;
    std::vector<const FoundRecord *> later;
    for (const FoundRecord &found : records) {
        if (found.kind == recordMark[3] && found.holds != Holds::WholeList && found.sequence > base->sequence)
            later.push_back(&found);
    }
    std::stable_sort(later.begin(), later.end(),
                     [](const FoundRecord *a, const FoundRecord *b) { return a->sequence < b->sequence; });
    quint64 next = base->sequence + 1;
    bool saved = false;
    for (const FoundRecord *found : later) {
        if (found->sequence < next)
            continue;  // the same record twice
        if (found->sequence > next)
            break;
        QString listFile;
        PayloadReader changes = currentPayload(*found, listFile);
        if (found->holds == Holds::Edits && !list.applyEncodedEdits(changes))
            break;
        if (!changes.ok() || changes.left() != 0)
            break;
        snapshot.listFile = listFile;
        saved = found->holds == Holds::Saved;
        ++next;
    }
    snapshot.damaged = std::any_of(later.begin(), later.end(),
                                   [next](const FoundRecord *found) { return found->sequence >= next; });
    if (snapshot.damaged)
        std::fprintf(stderr, "snaphold: the recovery journal is damaged; the changes after the damage are lost\n");
    if (saved)
        return std::nullopt;
    snapshot.clips = list.clips();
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
    return listRecord(sequence, listFile, JournalList::fromRows(rows));
}

std::optional<RecoveryJournal::Snapshot> RecoveryJournal::lastWholeRecord(const QByteArray &journal)
{
    return replay(journal);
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
    return replay(file.readAll());
}

bool RecoveryJournal::openForAppend(QString *error, bool readEnd)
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
    if (!readEnd)
        return true;
    // What an earlier run left: new records go after its last whole record,
    // numbered after its newest, and a torn end is cut off. Its changes
    // belong to its own list: this run starts with a whole list.
    m_size = 0;
    m_baseOffset = -1;
    m_needsWholeList = true;
    if (st.st_size > 0) {
        QByteArray bytes(qsizetype(std::min<qint64>(st.st_size, MaxListFileBytes * compactFactor)), Qt::Uninitialized);
        const ssize_t got = ::pread(m_fd, bytes.data(), size_t(bytes.size()), 0);
        bytes.truncate(std::max<ssize_t>(got, 0));
        forEachWholeRecord(bytes, [this](const FoundRecord &found) {
            m_size = found.offset + found.size;
            m_sequence = std::max(m_sequence, found.sequence);
            if (found.holds == Holds::WholeList && found.sequence >= m_sequence) {
                m_baseOffset = found.offset;
                m_baseSize = found.size;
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
    return appendList(listFile, JournalList::fromRows(rows), error);
}

bool RecoveryJournal::appendList(const QString &listFile, JournalList list, QString *error)
{
    m_list = std::move(list);
    m_listFile = listFile;
    m_saved = false;
    m_needsWholeList = true;
    return writeWholeList(error);
}

bool RecoveryJournal::appendEdits(const QString &listFile, const std::vector<ListEdit> &edits, QString *error)
{
    if (!m_list) {
        if (error)
            *error = QStringLiteral("Cannot write %1: the list to change is not known").arg(m_path);
        return false;
    }
    for (const ListEdit &edit : edits) {
        if (!m_list->apply(edit)) {
            m_list.reset();
            if (error)
                *error = QStringLiteral("Cannot write %1: a change does not fit the list").arg(m_path);
            return false;
        }
    }
    if (edits.empty() && !m_saved && listFile == m_listFile)
        return true;  // nothing to tell
    m_listFile = listFile;
    m_saved = false;
    if (m_needsWholeList || m_baseOffset < 0)
        return writeWholeList(error);
    QByteArray head = recordHead(m_sequence + 1, Holds::Edits, listFile, 64);
    JournalList::encodeEdits(head, edits);
    const QByteArray record = sealRecord(std::move(head));
    // Changes grown past twice the list: the list alone takes their place.
    if (m_size + record.size() > std::max(compactMinimum, editsFactor * m_baseSize))
        return writeWholeList(error);
    return writeRecord(record, false, error);
}

QByteArray RecoveryJournal::wholeListRecord() const
{
    return listRecord(m_sequence + 1, m_listFile, *m_list);
}

bool RecoveryJournal::writeWholeList(QString *error)
{
    m_needsWholeList = true;  // until the list is written
    if (!openForAppend(error))
        return false;
    const QByteArray record = wholeListRecord();
    if (m_size > 0 && m_size + record.size() > std::max(compactMinimum, compactFactor * record.size())) {
        // Start afresh with the list alone, in one step.
        closeFile();
        QString ignored;
        const bool rewritten = WriteFileAtomically(m_path, record, &ignored);
        if (rewritten && openForAppend(error, false)) {
            ++m_sequence;
            m_size = record.size();
            m_baseOffset = 0;
            m_baseSize = record.size();
            m_needsWholeList = false;
            return true;
        }
        if (!openForAppend(error))
            return false;
        // No room for a second copy beside the journal (a full disk): the
        // record is appended, or written over the older ones, below.
    }
    return writeRecord(record, true, error);
}

bool RecoveryJournal::writeRecord(const QByteArray &record, bool wholeList, QString *error)
{
    auto fail = [&](int code) {
        if (error)
            *error = LocalizeText(QStringLiteral("Cannot write %1: %2")).arg(m_path, qt_error_string(code));
        return false;
    };
    if (const int code = writeAt(m_fd, record, m_size)) {
        // A record half written is cut off, then the older records make
        // room for the newest list.
        if (::ftruncate(m_fd, m_size) != 0)
            closeFile();
        if (m_fd >= 0 && compactInPlace(wholeList ? record : wholeListRecord()))
            return true;
        m_needsWholeList = true;
        return fail(code);
    }
    ++m_sequence;
    if (wholeList) {
        m_baseOffset = m_size;
        m_baseSize = record.size();
    }
    m_size += record.size();
    m_needsWholeList = false;
    // A failed sync (EIO) leaves the record whole in the file, where a later
    // read may still find it; cutting it off would lose it for sure.
    if (const int code = syncData(m_fd))
        return fail(code);
    return true;
}

bool RecoveryJournal::compactInPlace(const QByteArray &record)
{
    // Only the room before the newest whole list may be written over: it
    // and its changes stay, whole, until the new record is on the disk.
    if (m_baseOffset < record.size() || writeAt(m_fd, record, 0) != 0 || syncData(m_fd) != 0)
        return false;
    ++m_sequence;
    m_baseOffset = 0;
    m_baseSize = record.size();
    m_needsWholeList = false;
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
    // A journal that holds the list says so in a small record: the changes
    // after the save go on from that list, which is not written again.
    if (m_list && !m_needsWholeList && m_fd >= 0 && m_baseOffset >= 0) {
        if (m_saved)
            return;
        const QByteArray record = sealRecord(recordHead(m_sequence + 1, Holds::Saved, m_listFile, 0));
        if (writeAt(m_fd, record, m_size) == 0 && syncData(m_fd) == 0) {
            ++m_sequence;
            m_size += record.size();
            m_saved = true;
            return;
        }
    }
    truncate();
}

void RecoveryJournal::truncate()
{
    m_baseOffset = -1;
    m_needsWholeList = true;
    m_saved = true;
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
    m_baseOffset = -1;
    m_needsWholeList = true;
    m_saved = true;
}
