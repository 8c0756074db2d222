// The version check commands: the Help menu item, the daily timer and the
// check when the window is first shown.
#include "features/update/UpdateCommands.h"

#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "document/ListWindow.h"
#include "features/update/VersionCheck.h"

// 86400000 ms is 24 hours. The timer is not started here; followAutoUpdateOption() starts it.
UpdateCommands::UpdateCommands(ListWindow &window) : m_window(window)
{
    m_updateCheckTimer.setObjectName(QStringLiteral("UpdateCheckTimer"));
    m_updateCheckTimer.setInterval(86400000);
    QObject::connect(&m_updateCheckTimer, &QTimer::timeout, &m_updateCheckTimer,
                     [this] { runScheduledUpdateCheck(); });
}

UpdateCommands::~UpdateCommands() = default;

void UpdateCommands::checkForNewVersion(bool quiet, bool automatic)
{
    // m_versionCheck is a QPointer and turns null once the finished check is deleted. While a
    // check runs, a manual request switches it to reporting as on demand, and a second automatic
    // request is dropped.
    if (m_versionCheck) {
        // The running check answers this request too.
        if (!automatic)
            m_versionCheck->AskedByUser();
        return;
    }
    m_versionCheck = new VersionCheck(m_window.dialogParent(), AppConfig->UpdateServer, AppConfig->UserDataPath,
                                      quiet, automatic);
    // Deletion on finished is what frees the slot for the next check.
    QObject::connect(m_versionCheck, &VersionCheck::finished, m_versionCheck, &QObject::deleteLater);
    m_versionCheck->start();
}

void UpdateCommands::checkForNewVersionNow()
{
    checkForNewVersion(false, false);
}

void UpdateCommands::runScheduledUpdateCheck()
{
    checkForNewVersion(false, true);
}

void UpdateCommands::followAutoUpdateOption()
{
    // Started only when inactive, so repeated calls do not restart the 24-hour countdown.
    if (!AppConfig->AutoUpdate)
        m_updateCheckTimer.stop();
    else if (!m_updateCheckTimer.isActive())
        m_updateCheckTimer.start();
}
