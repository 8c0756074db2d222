// Fuzz target: the checks a restore makes on a backup archive, on any bytes.
// An entry that passes them has a plain list file name, fits the caps, and
// is a list the list reader takes.
#include "core/shell/Error.h"
#include "storage/ListArchive.h"
#include "storage/ListRestore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const std::vector<ArchiveItem> items
            = ReadListArchive(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        if (items.size() > size_t(MaxArchiveEntries))
            std::abort();
        qint64 total = 0;
        for (const ArchiveItem &item : items) {
            if (!item.refusal.isEmpty()) {
                if (!item.data.isEmpty())
                    std::abort();
                continue;
            }
            if (!EntryNameProblem(item.name).isEmpty() || item.data.size() > MaxListEntrySize)
                std::abort();
            total += item.data.size();
            ListFileProblem(item.data);
        }
        if (total > MaxArchiveTotal)
            std::abort();
    } catch (const SnapholdError &) {
        // the archive as a whole cannot be read: refused with a message
    }
    return 0;
}
