// Fuzz target: the running copy's reader of requests from another start, on
// any bytes. What it accepts is exactly what a sender writes: the line of the
// parsed request is the line read, byte for byte.
#include "app/RemoteRequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray line(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<RemoteRequest> request = ParseRemoteRequest(line)) {
        if (RemoteRequestLine(*request) != line)
            std::abort();
        if (ParseRemoteRequest(RemoteRequestLine(*request)) != request)
            std::abort();
    }
    return 0;
}
