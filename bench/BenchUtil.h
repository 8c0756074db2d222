#pragma once

#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

// Runs fn `reps` times and returns the median time of one run in microseconds.
template <typename Fn>
double medianMicros(int reps, Fn &&fn)
{
    std::vector<double> times;
    times.reserve(size_t(reps));
    for (int i = 0; i < reps; ++i) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A text of about `length` characters of words, reproducible from the seed.
inline QString randomClipText(QRandomGenerator &rng, int length)
{
    static const char *words[] = {"copy", "paste", "Clip", "list", "text", "Snap", "hold", "row",
                                  "alpha", "Beta", "gamma", "delta", "x", "42", "the", "of"};
    QString text;
    while (text.size() < length) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QLatin1String(words[rng.bounded(16)]);
    }
    return text;
}

inline void report(const char *what, double value, const char *unit)
{
    std::printf("%-58s %12.3f %s\n", what, value, unit);
    std::fflush(stdout);
}
