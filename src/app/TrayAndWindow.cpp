// How the main window hides into the tray, comes back, minimizes and stays
// on top.
#include "app/AppGlobals.h"
#include "app/MainForm.h"
#include "settings/Config.h"

#include <QAction>
#include <QApplication>
#include <QShowEvent>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindowStateChangeEvent>

void TSHMainForm::MinimizeToTray()
{
    TrayIcon1->setVisible(true);
    bMinimized = true;
    // With a tray or without one, the window is hidden, never minimised: a
    // desktop without a tray often has no taskbar either (sway), and a
    // minimised window there cannot be brought back. Without a tray the
    // restore hotkey, "--restore" and a second start show it again.
    hide();
}

void TSHMainForm::MinimizeToTaskbar()
{
    showMinimized();
    TrayIcon1->setVisible(false);
}

void TSHMainForm::RestoreFromTray()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    bMinimized = false;
}

void TSHMainForm::RestoreRequested()
{
    // Hidden in the tray or not, the window comes back the same way.
    RestoreFromTray();
}

void TSHMainForm::TrayIcon1Click()
{
    if (isVisible() && !isMinimized())
        MinimizeToTray();
    else
        RestoreFromTray();
}

void TSHMainForm::Restore1Click()
{
    RestoreFromTray();
}

void TSHMainForm::Minimize1Click()
{
    if (AppConfig->MinimizeToTray)
        MinimizeToTray();
    else
        MinimizeToTaskbar();
}

void TSHMainForm::SetStaysOnTop(bool onTop)
{
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == onTop)
        return;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible)
        show();  // changing the flag hides a visible window
}

void TSHMainForm::ApplyStayOnTop()
{
    SetStaysOnTop(AppConfig->AlwaysOnTop);
}

void TSHMainForm::StayOnTop1Click()
{
    // The action's tick has already flipped.
    AppConfig->AlwaysOnTop = action(QStringLiteral("StayOnTop1"))->isChecked();
    ApplyStayOnTop();
}

void TSHMainForm::FormDeactivate()
{
    if (!AppConfig->MinimizeOnLoseFocus || !isVisible())
        return;
    if (AppConfig->MinimizeToTray)
        MinimizeToTray();
    else
        showMinimized();
}

void TSHMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto *change = static_cast<QWindowStateChangeEvent *>(event);
    const bool nowMinimized = isMinimized() && !(change->oldState() & Qt::WindowMinimized);
    if (nowMinimized) {
        // The window manager's minimize command: into the tray when the
        // tray option is on (after this event, not inside it).
        if (AppConfig->MinimizeToTray)
            QTimer::singleShot(0, this, [this] {
                if (isMinimized())
                    MinimizeToTray();
            });
        else
            TrayIcon1->setVisible(false);
    } else if ((change->oldState() & Qt::WindowMinimized) && !isMinimized()) {
        bMinimized = false;
        FirstShown();  // the first restore after a minimized start
    }
}

