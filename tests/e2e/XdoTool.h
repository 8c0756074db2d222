#pragma once

#include <QProcess>
#include <QStringList>

// Runs xdotool against the test's X server; returns its output, or a null
// array when it failed or did not finish in time.
inline QByteArray xdo(const QStringList &args, int timeoutMs = 20000)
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

// The visible windows with exactly this caption, waiting for one to appear.
inline QList<QByteArray> waitForWindows(const QString &caption)
{
    const QByteArray out = xdo({"search", "--sync", "--onlyvisible", "--name", "^" + caption + "$"});
    return out.isNull() ? QList<QByteArray>() : out.split('\n');
}
