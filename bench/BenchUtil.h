#pragma once

#include "document/ClipGrid.h"
#include "document/ClipList.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

// Points the home and the XDG folders at `home`, so that a benchmark never
// reads or writes the user's own settings, lists or journal. Before the
// application object is made.
inline void usePrivateHome(const QTemporaryDir &home)
{
    for (const char *var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(var, home.path().toLocal8Bit());
}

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

// A shown clip grid of `rows` clips of about 100 characters of words.
inline void fillShownClipGrid(ClipGrid &grid, int rows, QRandomGenerator &rng)
{
    ConfigureClipGrid(grid);
    grid.resize(600, 400);
    grid.show();
    ClipGridModel &model = *grid.gridModel();
    SetUpClipRows(model, rows + 1);
    for (int r = 1; r <= rows; ++r)
        model.setCell(1, r, randomClipText(rng, 100));
    QApplication::processEvents();
}
