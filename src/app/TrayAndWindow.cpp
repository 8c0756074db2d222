// How the main window hides into the tray, comes back, minimizes and stays
// on top.
#include "app/MainWindow.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"

#include <QAction>
#include <QApplication>
#include <QShowEvent>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindowStateChangeEvent>

void MainWindow::minimizeToTray()
{
    m_trayIcon->setVisible(true);
    m_minimizedToTray = true;
    // With a tray or without one, the window is hidden, never minimised: a
    // desktop without a tray often has no taskbar either (sway), and a
    // minimised window there cannot be brought back. Without a tray the
    // restore hotkey, "--restore" and a second start show it again.
    hide();
}

void MainWindow::minimizeToTaskbar()
{
    showMinimized();
    m_trayIcon->setVisible(false);
}

void MainWindow::restoreFromTray()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    m_minimizedToTray = false;
}

void MainWindow::restoreRequested()
{
    // Hidden in the tray or not, the window comes back the same way.
    restoreFromTray();
}

void MainWindow::trayIconClicked()
{
    if (isVisible() && !isMinimized())
        minimizeToTray();
    else
        restoreFromTray();
}

void MainWindow::restoreWindow()
{
    restoreFromTray();
}

void MainWindow::minimizeWindow()
{
    if (AppConfig->minimizeToTray)
        minimizeToTray();
    else
        minimizeToTaskbar();
}

void MainWindow::setStaysOnTop(bool onTop)
{
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == onTop)
        return;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible)
        show();  // changing the flag hides a visible window
}

void MainWindow::applyStayOnTop()
{
    setStaysOnTop(AppConfig->AlwaysOnTop);
}

void MainWindow::toggleStayOnTop()
{
    // The action's tick has already flipped.
    AppConfig->AlwaysOnTop = action(QStringLiteral("StayOnTop1"))->isChecked();
    applyStayOnTop();
}

void MainWindow::windowDeactivated()
{
    if (!AppConfig->MinimizeOnLoseFocus || !isVisible())
        return;
    if (AppConfig->minimizeToTray)
        minimizeToTray();
    else
        showMinimized();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto *change = static_cast<QWindowStateChangeEvent *>(event);
    const bool nowMinimized = isMinimized() && !(change->oldState() & Qt::WindowMinimized);
    if (nowMinimized) {
        // The window manager's minimize command: into the tray when the
        // tray option is on (after this event, not inside it).
        if (AppConfig->minimizeToTray)
            QTimer::singleShot(0, this, [this] {
                if (isMinimized())
                    minimizeToTray();
            });
        else
            m_trayIcon->setVisible(false);
    } else if ((change->oldState() & Qt::WindowMinimized) && !isMinimized()) {
        m_minimizedToTray = false;
        firstShown();  // the first restore after a minimized start
    }
}

