#pragma once

#include "Patience.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <QTest>

// Runs xdotool against the test's X server; returns its output, or a null
// array when it failed or did not finish in time.
inline QByteArray xdo(const QStringList &args, int timeoutMs = Patience::deadline())
{
    QProcess p;
    p.start("xdotool", args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    const QByteArray out = p.readAllStandardOutput().trimmed();
    return out.isEmpty() ? QByteArray("ok") : out;
}

// Whether the window is a splash screen, which carries the program's name
// as its caption too but goes away by itself a moment later.
inline bool isSplashWindow(const QByteArray &window)
{
    QProcess p;
    p.start("xprop", {"-id", QString::fromLatin1(window), "_NET_WM_WINDOW_TYPE"});
    if (!p.waitForFinished(Patience::deadline()))
        return false;
    return p.readAllStandardOutput().contains("_NET_WM_WINDOW_TYPE_SPLASH");
}

// The visible windows with exactly this caption, splash screens left out,
// waiting for one to appear. A search fails now and then while windows come
// and go (one vanishes while it is looked at, as a splash screen does): it
// is made again, until the deadline.
inline QList<QByteArray> waitForWindows(const QString &caption)
{
    for (QDeadlineTimer deadline(Patience::deadline()); !deadline.hasExpired(); QTest::qWait(100)) {
        const QByteArray out = xdo({"search", "--onlyvisible", "--name", "^" + caption + "$"});
        if (out.isNull())
            continue;
        QList<QByteArray> windows;
        for (const QByteArray &window : out.split('\n')) {
            if (!isSplashWindow(window))
                windows << window;
        }
        if (!windows.isEmpty())
            return windows;
    }
    return {};
}
