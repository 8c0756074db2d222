#pragma once

#include <QPointer>
#include <QTimer>

class ListWindow;
class VersionCheck;

// The version check: the Help menu item, the daily check while automatic
// checks are on, and the check when the window is first shown.
class UpdateCommands final
{
public:
    explicit UpdateCommands(ListWindow &window);
    ~UpdateCommands();

    // Asks the update server for the current version and tells the user;
    // quiet: no message after the version file; automatic: a check the user
    // did not ask for, silent when up to date or when the server cannot be
    // asked. Runs in the background; one check at a time.
    void checkForNewVersion(bool quiet, bool automatic);
    void checkForNewVersionNow();
    void runScheduledUpdateCheck();
    // Starts or stops the daily check as the settings' automatic update says.
    void followAutoUpdateOption();
    // The daily check's timer.
    const QTimer &updateCheckTimer() const { return m_updateCheckTimer; }

private:
    ListWindow &m_window;
    QTimer m_updateCheckTimer;
    QPointer<VersionCheck> m_versionCheck;
};
