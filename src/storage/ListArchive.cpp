#include "storage/ListArchive.h"

#include "core/i18n/Localizer.h"
#include "core/shell/Error.h"
#include "storage/WorkProgress.h"
#include "storage/ZipSupport.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QtEndian>

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace {

using namespace zipsupport;

// A source over bytes the caller keeps alive; writable, so that an archive
// opened on it is written back into it.
Source bufferSource(const QByteArray &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(bytes.isEmpty() ? nullptr : bytes.constData(),
                                                    zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        const QString why = zipMessage(&error);
        zip_error_fini(&error);
        throw SnapholdError(why);
    }
    zip_error_fini(&error);
    return Source(source);
}

Archive openOn(Source &source, int flags)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_t *archive = zip_open_from_source(source.get(), flags, &error);
    if (!archive) {
        const QString why = zipMessage(&error);
        zip_error_fini(&error);
        throw archiveError(text("The archive cannot be read:"), why);
    }
    zip_error_fini(&error);
    zip_source_keep(source.get());  // the archive holds a reference of its own now
    return Archive(archive);
}

QString typeProblem(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return {};
    const zip_uint32_t type = (attributes >> 16) & S_IFMT;
    const bool unixOther = system == ZIP_OPSYS_UNIX && type != 0 && type != S_IFREG;
    if (unixOther || (attributes & 0x10) != 0)  // 0x10: the folder bit every system sets
        return text("it is a link, folder or device, not a file");
    return {};
}

// Reads one entry whole, never more than `limit` bytes; the reason when the
// entry is damaged or unpacks to more than it declares.
QString readEntry(zip_t *archive, zip_uint64_t index, qint64 limit, QByteArray *data, WorkProgress *progress)
{
    zip_file_t *file = zip_fopen_index(archive, index, 0);
    if (!file)
        return text("it cannot be unpacked:") + QLatin1Char(' ') + QString::fromLocal8Bit(zip_strerror(archive));
    QString problem;
    data->reserve(qsizetype(std::min<qint64>(limit, qint64(1) << 24)));  // a stated size is only a claim
    char chunk[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
        if (n < 0) {
            problem = text("it is damaged:") + QLatin1Char(' ') + QString::fromLocal8Bit(zip_file_strerror(file));
            break;
        }
        if (n == 0)
            break;
        if (data->size() + n > limit) {
            problem = text("it unpacks to more than its stated size");
            break;
        }
        data->append(chunk, qsizetype(n));
        if (progress) {
            progress->done += n;
            if (progress->cancelled)
                break;
        }
    }
    zip_fclose(file);
    if (progress && progress->cancelled)
        throw WorkCancelled(text("The restore was cancelled."));
    if (!problem.isEmpty())
        data->clear();
    return problem;
}

// Reads `length` bytes of the archive at `offset`; fewer at its end.
using ReadAt = std::function<QByteArray(qint64 offset, qint64 length)>;

template <typename T>
T field(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<T>(bytes.constData() + at);
}

// Where each entry of the central directory lies in the archive: from its
// local header to the end of its compressed data, in the directory's order.
// Nothing when the directory cannot be read this way; libzip then tells
// what is wrong with the archive.
std::optional<std::vector<std::pair<quint64, quint64>>> entrySpans(const ReadAt &readAt, qint64 size)
{
    constexpr qint64 endRecordSize = 22;
    const qint64 tailStart = std::max<qint64>(0, size - endRecordSize - 65535);
    const QByteArray tail = readAt(tailStart, size - tailStart);
    const qsizetype end = tail.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    if (end < 0 || tail.size() - end < endRecordSize)
        return std::nullopt;
    quint64 count = field<quint16>(tail, end + 10);
    quint64 directorySize = field<quint32>(tail, end + 12);
    quint64 directoryOffset = field<quint32>(tail, end + 16);
    if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) {
        // The 64-bit end record, named by its locator just before the end record.
        if (end < 20 || tail.mid(end - 20, 4) != QByteArrayView("PK\x06\x07", 4))
            return std::nullopt;
        const QByteArray end64 = readAt(qint64(field<quint64>(tail, end - 20 + 8)), 56);
        if (end64.size() < 56 || !end64.startsWith(QByteArrayView("PK\x06\x06", 4)))
            return std::nullopt;
        count = field<quint64>(end64, 32);
        directorySize = field<quint64>(end64, 40);
        directoryOffset = field<quint64>(end64, 48);
    }
    if (count > quint64(MaxArchiveEntries) || directorySize > quint64(size) || directoryOffset > quint64(size))
        return std::nullopt;
    const QByteArray directory = readAt(qint64(directoryOffset), qint64(directorySize));
    std::vector<std::pair<quint64, quint64>> spans;
    qsizetype pos = 0;
    for (quint64 i = 0; i < count; ++i) {
        if (directory.size() - pos < 46 || directory.mid(pos, 4) != QByteArrayView("PK\x01\x02", 4))
            return std::nullopt;
        quint64 compressed = field<quint32>(directory, pos + 20);
        const quint64 unpacked = field<quint32>(directory, pos + 24);
        const quint16 nameLength = field<quint16>(directory, pos + 28);
        const quint16 extraLength = field<quint16>(directory, pos + 30);
        const quint16 commentLength = field<quint16>(directory, pos + 32);
        quint64 offset = field<quint32>(directory, pos + 42);
        const qsizetype next = pos + 46 + nameLength + extraLength + commentLength;
        if (next > directory.size())
            return std::nullopt;
        // 64-bit sizes and offset in the extra field, each only when its
        // 32-bit field is full.
        for (qsizetype e = pos + 46 + nameLength; e + 4 <= pos + 46 + nameLength + extraLength;) {
            const quint16 id = field<quint16>(directory, e);
            const quint16 length = field<quint16>(directory, e + 2);
            if (id == 0x0001) {
                qsizetype at = e + 4;
                const qsizetype stop = std::min<qsizetype>(e + 4 + length, pos + 46 + nameLength + extraLength);
                if (unpacked == 0xFFFFFFFF && at + 8 <= stop)
                    at += 8;
                if (compressed == 0xFFFFFFFF && at + 8 <= stop) {
                    compressed = field<quint64>(directory, at);
                    at += 8;
                }
                if (offset == 0xFFFFFFFF && at + 8 <= stop)
                    offset = field<quint64>(directory, at);
            }
            e += 4 + length;
        }
        // The local header is at least as long as its fixed part and the name.
        spans.emplace_back(offset, offset + 30 + nameLength + compressed);
        pos = next;
    }
    return spans;
}

// The entries whose bytes in the archive overlap another entry's: one
// compressed stream named by many entries would unpack many times over.
QSet<size_t> overlappingEntries(const std::vector<std::pair<quint64, quint64>> &spans)
{
    std::vector<size_t> order(spans.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&spans](size_t a, size_t b) { return spans[a].first < spans[b].first; });
    QSet<size_t> overlapping;
    size_t reaching = 0;  // the entry so far whose bytes reach furthest
    for (size_t k = 1; k < order.size(); ++k) {
        const size_t previous = order[k - 1];
        if (k == 1 || spans[previous].second > spans[reaching].second)
            reaching = previous;
        if (spans[order[k]].first < spans[reaching].second) {
            overlapping.insert(order[k]);
            overlapping.insert(reaching);
        }
    }
    return overlapping;
}

// The reason the entry is not taken, or empty with its bytes read into
// item.data; *total counts the bytes of the archive read so far.
QString checkAndRead(zip_t *archive, zip_uint64_t i, ArchiveItem &item, bool overlapping, bool nameTwice,
                     qint64 *total, WorkProgress *progress)
{
    if (QString problem = EntryNameProblem(item.name); !problem.isEmpty())
        return problem;
    if (overlapping)
        return text("its data overlaps that of another entry");
    if (QString problem = typeProblem(archive, i); !problem.isEmpty())
        return problem;
    if (nameTwice)
        return text("the archive holds this name more than once");
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return text("it is damaged:") + QLatin1Char(' ') + QString::fromLocal8Bit(zip_strerror(archive));
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        return text("it is encrypted");
    if (st.size > zip_uint64_t(MaxListEntrySize))
        return text("it unpacks to more than %1 MB").arg(MaxListEntrySize >> 20);
    if ((st.valid & ZIP_STAT_COMP_SIZE) && st.size > zip_uint64_t(RatioCheckFloor)
        && (st.comp_size == 0 || st.size / st.comp_size > zip_uint64_t(MaxCompressionRatio))) {
        item.overCompressed = true;
        return text("it is compressed more than %1 to 1").arg(MaxCompressionRatio);
    }
    if (*total + qint64(st.size) > MaxArchiveTotal)
        return text("the entries before it already fill %1 MB").arg(MaxArchiveTotal >> 20);
    QString problem = readEntry(archive, i, qint64(st.size), &item.data, progress);
    *total += item.data.size();
    item.size = item.data.size();
    return problem;
}

// Checks and reads every entry; with a sink, each entry goes to it as soon
// as it is read, so that the sink can take its bytes away before the next.
std::vector<ArchiveItem> readItems(zip_t *archive, const std::optional<std::vector<std::pair<quint64, quint64>>> &spans,
                                   WorkProgress *progress = nullptr, const EntrySink &sink = {})
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count > MaxArchiveEntries)
        throw archiveError(text("The archive holds too many entries:"), QString::number(count));
    std::vector<ArchiveItem> items(size_t(std::max<zip_int64_t>(count, 0)));
    QHash<QString, int> names;  // without regard to case
    for (zip_uint64_t i = 0; i < items.size(); ++i) {
        const char *name = zip_get_name(archive, i, ZIP_FL_ENC_GUESS);
        items[i].name = QString::fromUtf8(name ? name : "");
        ++names[items[i].name.toCaseFolded()];
    }
    const QSet<size_t> overlapping =
        spans && spans->size() == items.size() ? overlappingEntries(*spans) : QSet<size_t>();
    if (progress) {
        qint64 stated = 0;
        for (zip_uint64_t i = 0; i < items.size(); ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(archive, i, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
                stated += qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(MaxListEntrySize)));
        }
        progress->total = stated;
    }
    qint64 total = 0;
    for (zip_uint64_t i = 0; i < items.size(); ++i) {
        ArchiveItem &item = items[i];
        item.refusal = checkAndRead(archive, i, item, overlapping.contains(size_t(i)),
                                    names.value(item.name.toCaseFolded()) > 1, &total, progress);
        if (sink)
            sink(item);
    }
    return items;
}

} // namespace

QString EntryNameProblem(const QString &name)
{
    const bool path = name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
                   || name.contains(QLatin1Char(':')) || name == QLatin1String(".") || name == QLatin1String("..");
    if (path)
        return text("it is not a plain file name");
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return text("it is not a plain file name");
    }
    // A name with nothing before its extension, or one that would hide
    // itself, is no list a user made.
    if (!name.endsWith(QLatin1String(".clp"), Qt::CaseInsensitive) || name.startsWith(QLatin1Char('.')))
        return text("it is not a clip list (*.clp)");
    if (name.toUtf8().size() > 255)
        return text("its name is too long");
    return {};
}

std::vector<ArchiveItem> ReadListArchive(const QByteArray &zipBytes)
{
    Source source = bufferSource(zipBytes);
    Archive archive = openOn(source, ZIP_RDONLY);
    const auto readAt = [&zipBytes](qint64 offset, qint64 length) { return zipBytes.mid(offset, length); };
    return readItems(archive.get(), entrySpans(readAt, zipBytes.size()));
}

std::vector<ArchiveItem> ReadListArchive(const QString &zipPath, WorkProgress *progress, const EntrySink &sink)
{
    struct stat st{};
    if (::stat(QFile::encodeName(zipPath).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        throw archiveError(text("The archive cannot be read:"), zipPath);
    int code = 0;
    Archive archive(zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &code));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString why = zipMessage(&error);
        zip_error_fini(&error);
        throw archiveError(text("The archive cannot be read:"), zipPath + QStringLiteral(": ") + why);
    }
    QFile file(zipPath);
    const bool opened = file.open(QIODevice::ReadOnly);
    const auto readAt = [&file](qint64 offset, qint64 length) {
        return file.seek(offset) ? file.read(length) : QByteArray();
    };
    return readItems(archive.get(), opened ? entrySpans(readAt, file.size()) : std::nullopt, progress, sink);
}

