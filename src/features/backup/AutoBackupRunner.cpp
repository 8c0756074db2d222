#include "features/backup/AutoBackupRunner.h"

#include "core/i18n/Localizer.h"
#include "core/settings/Config.h"
#include "core/shell/Error.h"
#include "core/shell/FileUtils.h"
#include "storage/AutoBackup.h"

#include <QMetaObject>

#include <algorithm>
#include <mutex>
#include <system_error>
#include <thread>

// What the run's thread and the window share: the backup with its memory of
// archives already read, and the window's runner while it lives.
struct AutoBackupRunner::Shared {
    std::mutex mutex;
    AutoBackupRunner *runner = nullptr;
    std::unique_ptr<AutoBackup> backup;
    QString clipFolder;
};

AutoBackupRunner::AutoBackupRunner(const Config &config, QObject *parent, Clock clock)
    : QObject(parent), m_config(config), m_clock(clock ? std::move(clock) : Clock(&QDateTime::currentDateTime)),
      m_shared(std::make_shared<Shared>())
{
    setObjectName(QStringLiteral("AutoBackup"));
    m_shared->runner = this;
}

AutoBackupRunner::~AutoBackupRunner()
{
    // A run still going finishes on its own and tells no one.
    const std::lock_guard lock(m_shared->mutex);
    m_shared->runner = nullptr;
}

bool AutoBackupRunner::running() const
{
    return m_running;
}

void AutoBackupRunner::listSaved()
{
    if (!m_config.AutoBackup || m_running)
        return;
    const QString clipFolder = IncludeTrailingSeparator(m_config.ClipFolderLocation);
    const QString backupFolder = clipFolder + QStringLiteral("Backup/");
    const int days = std::clamp(m_config.AutoBackupDays, 1, 366);
    const int weeks = std::clamp(m_config.AutoBackupWeeks, 0, 520);
    const QDateTime now = m_clock();
    // The translated texts are taken here: the language belongs to the window's thread.
    const QString failedText = LocalizeText(QStringLiteral("The automatic backup failed:"));
    m_running = true;
    const auto run = [shared = m_shared, clipFolder, backupFolder, days, weeks, now, failedText] {
        QString archive;
        QString error;
        try {
            if (!shared->backup || shared->clipFolder != clipFolder) {
                shared->backup = std::make_unique<AutoBackup>(clipFolder, backupFolder);
                shared->clipFolder = clipFolder;
            }
            shared->backup->run(now, days, weeks, &archive);
        } catch (const SnapholdError &e) {
            error = failedText + QLatin1Char(' ') + e.message();
        } catch (const std::exception &e) {
            error = failedText + QLatin1Char(' ') + QString::fromLocal8Bit(e.what());
        }
        const std::lock_guard lock(shared->mutex);
        if (shared->runner)
            QMetaObject::invokeMethod(shared->runner, [runner = shared->runner, archive, error] {
                runner->runEnded(archive, error);
            }, Qt::QueuedConnection);
    };
    try {
        std::thread(run).detach();
    } catch (const std::system_error &e) {
        // No thread to be had now: the next save tries again.
        runEnded(QString(), failedText + QLatin1Char(' ') + QString::fromLocal8Bit(e.what()));
    }
}

void AutoBackupRunner::runEnded(const QString &archive, const QString &error)
{
    m_running = false;
    if (!error.isEmpty()) {
        if (!m_failing)
            emit failed(error);
        m_failing = true;
    } else {
        m_failing = false;
    }
    emit finished(archive);
}
