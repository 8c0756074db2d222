// Backing up every clip list of the clip folder into a zip archive, and
// restoring lists from such an archive.
#include "features/backup/BackupCommands.h"

#include "core/i18n/Localizer.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/Error.h"
#include "core/shell/FileDialogs.h"
#include "core/shell/FileUtils.h"
#include "core/shell/MessageBoxes.h"
#include "document/ListWindow.h"
#include "features/backup/BackupChooser.h"
#include "features/backup/ProgressRun.h"
#include "features/lists/ListCommands.h"
#include "storage/ListArchive.h"
#include "storage/ListRestore.h"
#include "storage/TextTransfer.h"
#include "storage/WorkProgress.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// The trailing separator goes on first, so "Clips" and "Clips/" both end in "Clips/Backup/".
QString backupFolder()
{
    return IncludeTrailingSeparator(AppConfig->ClipFolderLocation) + QStringLiteral("Backup/");
}

// Builds one line per part: either the restored lists or a line saying none was restored, then the
// safety archive if one was written, then each refused entry, indented, with its reason. For
// example, restored {a, b} and one refusal give "Clip lists restored: a, b", "Entries refused:", "
// x: reason".
QString restoreMessage(const RestoreReport &report)
{
    QStringList parts;
    if (!report.restored.isEmpty())
        parts << LocalizeText(QStringLiteral("Clip lists restored:")) + QLatin1Char(' ')
                     + report.restored.join(QStringLiteral(", "));
    else
        parts << LocalizeText(QStringLiteral("No clip list was restored."));
    if (!report.safetyArchive.isEmpty())
        parts << LocalizeText(QStringLiteral("The lists it replaced were kept in")) + QLatin1Char(' ')
                     + report.safetyArchive;
    if (!report.refused.isEmpty()) {
        parts << LocalizeText(QStringLiteral("Entries refused:"));
        for (const auto &[name, reason] : report.refused)
            parts << QStringLiteral("  ") + name + QStringLiteral(": ") + reason;
    }
    return parts.join(QLatin1Char('\n'));
}

} // namespace

BackupCommands::BackupCommands(ListWindow &window, ListCommands &listFiles) : m_window(window), m_listFiles(listFiles)
{
}

// Unlike the restore, the backup runs on the window's thread, with no progress dialog.
void BackupCommands::backupClipLists()
{
    QWidget *parent = m_window.dialogParent();
    try {
        // An empty path means there was nothing to archive, which is an information message and
        // not a failure. Failures arrive as SnapholdError.
        const QString zip = BackupClipLists(AppConfig->ClipFolderLocation, backupFolder(), QDateTime::currentDateTime());
        if (zip.isEmpty()) {
            AppMessageBox(LocalizeText(QStringLiteral("There is no saved clip list to back up.")),
                          QMessageBox::Information, QMessageBox::Ok, parent);
            return;
        }
        AppMessageBox(LocalizeText(QStringLiteral("Clip files backed up to")) + QLatin1Char(' ') + zip,
                      QMessageBox::Information, QMessageBox::Ok, parent);
    } catch (const SnapholdError &e) {
        AppMessageBox(LocalizeText(QStringLiteral("The backup failed:")) + QLatin1Char(' ') + e.message(),
                      QMessageBox::Critical, QMessageBox::Ok, parent);
    }
}

void BackupCommands::restoreClipLists()
{
    QWidget *parent = m_window.dialogParent();
    // Archives in the Backup subfolder are offered first, and the open dialog starts in the
    // configured backup folder. An empty answer means Cancel at either step, and nothing has been
    // read.
    const QString zip = ChooseBackupArchive(parent, CommandTitle(parent, QStringLiteral("RestoreClipLists1")),
                                            backupFolder(), AppConfig->BackupFolderLocation);
    if (zip.isEmpty())
        return;
    const QString folder = IncludeTrailingSeparator(AppConfig->ClipFolderLocation);
    // The path is made absolute so it can be compared with each planned target made absolute the
    // same way. With no last-used file there is no open list to protect.
    const QString openListPath = AppConfig->LastUsedClipFile.isEmpty()
                                 ? QString()
                                 : QFileInfo(AppConfig->LastUsedClipFile).absoluteFilePath();
    try {
        // Reading and checking the archive, and writing the lists, run off
        // the window's thread: the window goes on answering and capturing.
        WorkProgress reading;
        std::vector<ArchiveItem> plan;
        RunWithProgress(parent, LocalizeText(QStringLiteral("Reading the backup archive...")), reading,
                        [&] { plan = PlanRestore(zip, folder, &reading); });
        bool replacesOpenList = false;
        // Refused items are skipped: only entries the plan will write can replace the open list's
        // file.
        for (const ArchiveItem &item : plan) {
            if (item.refusal.isEmpty() && !openListPath.isEmpty())
                replacesOpenList |= QFileInfo(folder + item.name).absoluteFilePath() == openListPath;
        }
        // Changes to the open list are saved (or given up) before its file
        // is replaced, so that the safety copy holds them.
        if (replacesOpenList && !m_listFiles.promptToSaveChanges())
            throw WorkCancelled(LocalizeText(QStringLiteral("The restore was cancelled.")));
        // Writing reports progress and takes Cancel through its own WorkProgress, not the one used
        // for reading.
        WorkProgress writing;
        RestoreReport report;
        const QDateTime now = QDateTime::currentDateTime();
        RunWithProgress(parent, LocalizeText(QStringLiteral("Restoring the clip lists...")), writing,
                        [&] { report = ApplyRestore(plan, folder, backupFolder(), now, &writing); });
        // The open list is reopened only when its file is among those actually restored. If it was
        // refused while writing, the window keeps the list as it was.
        if (replacesOpenList && report.restored.contains(QFileInfo(openListPath).fileName()))
            m_listFiles.openList(AppConfig->LastUsedClipFile, false);
        // Runs after every completed restore, so the Lists menu shows the lists that were written.
        m_listFiles.refreshLists();
        m_window.showStatus(LocalizeText(QStringLiteral("Clip lists restored:")) + QLatin1Char(' ')
                            + QString::number(report.restored.size()) + QStringLiteral(", ")
                            + LocalizeText(QStringLiteral("refused:")) + QLatin1Char(' ')
                            + QString::number(report.refused.size()));
        // The box is a warning whenever any entry was refused.
        AppMessageBox(restoreMessage(report),
                      report.refused.isEmpty() ? QMessageBox::Information : QMessageBox::Warning, QMessageBox::Ok, parent);
    } catch (const WorkCancelled &e) {
        // The user's own Cancel is no failure: the status panel says it.
        m_window.showStatus(e.message());
    } catch (const SnapholdError &e) {
        AppMessageBox(LocalizeText(QStringLiteral("The restore failed; no clip list was changed:")) + QLatin1Char(' ')
                          + e.message(),
                      QMessageBox::Critical, QMessageBox::Ok, parent);
    }
}
