#pragma once

#include <QFile>

#include <sys/resource.h>
#include <sys/time.h>

// Memory and CPU figures of this process, from the kernel.

// A field of /proc/self/status ("VmRSS", "VmHWM") in megabytes.
inline double procStatusMegabytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

inline double residentMegabytes() { return procStatusMegabytes("VmRSS"); }
inline double peakResidentMegabytes() { return procStatusMegabytes("VmHWM"); }

// Starts a new peak: from now on VmHWM reports the peak since this call.
inline void resetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// User plus system CPU time of this process (or of its waited-for children).
inline double cpuMilliseconds(int who = RUSAGE_SELF)
{
    struct rusage usage = {};
    getrusage(who, &usage);
    auto ms = [](const timeval &t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}
