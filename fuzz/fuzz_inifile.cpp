// Fuzz target: the settings file reader, on any bytes, then the writer.
#include "core/settings/IniFile.h"

#include <cstddef>
#include <cstdint>

// Any crash or sanitizer report while loading, reading or writing is the finding; the results are
// discarded and 0 is always returned.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    IniFile ini;
    ini.loadFromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    ini.readString(QStringLiteral("Options"), QStringLiteral("Language"), QString());
    ini.readInteger(QStringLiteral("Options"), QStringLiteral("Rows"), 25);
    ini.readBool(QStringLiteral("Options"), QStringLiteral("Tray"), false);
    // Writes into a section read above and into a second one, then serializes both.
    ini.writeString(QStringLiteral("Options"), QStringLiteral("Language"), QStringLiteral("English"));
    ini.writeInteger(QStringLiteral("New"), QStringLiteral("Rows"), 7);
    ini.toBytes();
    return 0;
}
