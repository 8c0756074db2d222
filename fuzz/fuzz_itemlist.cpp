// Fuzz target: the splitting of a language file's item list (the entries of a
// combo box, radio group or list box), on any text, as both kinds of list.
// Splitting only removes quotes and delimiters: the items together are never
// longer than the value, quoted item by item for a list box.
#include "core/i18n/Localizer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const bool listBox : {false, true}) {
        qsizetype total = 0;
        for (const QString &item : SplitItemList(value, listBox))
            total += item.size();
        // A list box value is first quoted: two quotes per delimiter, two around.
        if (total > value.size() + (listBox ? 2 * value.count(QLatin1Char(';')) + 2 : 0))
            std::abort();
    }
    return 0;
}
