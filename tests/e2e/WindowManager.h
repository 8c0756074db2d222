#pragma once

#include "Patience.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

// A window manager on the test's X server, so that windows take the focus,
// minimize and hide as they do on a desktop. It ends with the object.
class WindowManager
{
public:
    WindowManager() = default;
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;
    ~WindowManager()
    {
        m_process.terminate();
        m_process.waitForFinished(Patience::deadline());
    }

    // Starts openbox and waits until it manages the screen.
    bool start()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start("openbox", {"--sm-disable"});
        if (!m_process.waitForStarted())
            return false;
        for (QDeadlineTimer deadline(Patience::deadline()); !deadline.hasExpired(); QTest::qWait(50)) {
            QProcess xprop;
            xprop.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
            xprop.waitForFinished(Patience::deadline());
            if (xprop.readAllStandardOutput().contains("window id"))
                return true;
        }
        return false;
    }

private:
    QProcess m_process;
};
