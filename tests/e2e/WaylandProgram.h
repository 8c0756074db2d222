#pragma once

#include "Patience.h"

#include <QProcess>
#include <QStringList>
#include <QTest>

// What the Wayland tests do with the real program from outside.
namespace WaylandProgram {

// Runs a remote-control command of the program: its exit code (-1 when it
// did not end), and what it printed.
inline int remote(const QStringList &args, QString *output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(SNAPHOLD_BINARY), args);
    if (!p.waitForFinished(Patience::deadline()))
        return -1;
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The clipboard as another program reads it.
inline QString clipboardFromOutside()
{
    QProcess paste;
    paste.start("wl-paste", {"--no-newline"});
    paste.waitForFinished(Patience::deadline());
    return QString::fromUtf8(paste.readAllStandardOutput());
}

// Ends the program as the desktop does at log-out. Now and then the
// toolkit's Wayland platform (Qt 6.4) hangs in its own teardown after the
// program has ended its run (its event thread waits for a read that never
// comes): that is told, not failed.
inline void end(QProcess &program)
{
    program.terminate();
    if (program.waitForFinished(Patience::deadline()))
        return;
    qWarning("the program hung in the toolkit's Wayland teardown; killed");
    program.kill();
    QVERIFY(program.waitForFinished(Patience::deadline()));
}

} // namespace WaylandProgram
