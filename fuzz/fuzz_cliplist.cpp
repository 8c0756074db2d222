// Fuzz target: the list file reader, on any bytes, then the writer and the
// reader again on what it wrote. (Written bytes are not always read back the
// same: a TAB in a title without quotes shifts the fields, as the format
// always did.)
#include "core/shell/Error.h"
#include "document/ClipGridModel.h"
#include "document/ClipList.h"
#include "document/GridListFile.h"
#include "storage/ClipListFormat.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const std::vector<ParsedClip> clips = DecodeClipList(bytes, 64);
        ClipGridModel grid;
        SetUpClipRows(grid, 65);
        ApplyParsedClips(grid, grid.fixedRows(), clips);
        ClipGridModel again;
        SetUpClipRows(again, 65);
        ApplyParsedClips(again, again.fixedRows(), DecodeClipList(EncodeClipList(grid), 64));
        EncodeClipList(again);
    } catch (const SnapholdError &) {
        // a number that does not fit: the whole read is refused
    }
    return 0;
}
