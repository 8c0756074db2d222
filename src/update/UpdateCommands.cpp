// The main window's version check commands: the Help menu item, the daily
// timer and the check when the window is first shown.
#include "settings/AppGlobals.h"
#include "app/MainWindow.h"
#include "settings/Config.h"
#include "update/VersionCheck.h"

void MainWindow::checkForNewVersion(bool Quiet, bool Auto)
{
    if (m_versionCheck) {
        // The running check answers this request too.
        if (!Auto)
            m_versionCheck->AskedByUser();
        return;
    }
    m_versionCheck = new VersionCheck(this, AppConfig->UpdateServer, AppConfig->UserDataPath, Quiet, Auto);
    connect(m_versionCheck, &VersionCheck::finished, m_versionCheck, &QObject::deleteLater);
    m_versionCheck->start();
}

void MainWindow::checkForNewVersionNow()
{
    checkForNewVersion(false, false);
}

void MainWindow::runScheduledUpdateCheck()
{
    checkForNewVersion(false, true);
}
