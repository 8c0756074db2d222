#include "app/AppGlobals.h"
#include "app/MainForm.h"
#include "app/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "settings/Config.h"
#include "shell/Error.h"
#include "shell/FileUtils.h"
#include "shell/MessageBoxes.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

// Removes what saves killed in an earlier run left beside the settings and
// the lists.
void removeSaveLeftovers(const TConfig &config, const QDateTime &started)
{
    const QString settingsName = QFileInfo(config.UserIniFile).fileName();
    QStringList folders = {QFileInfo(config.UserIniFile).absolutePath(), config.ClipFolderLocation, GetTempFolder()};
    if (!config.LastUsedClipFile.isEmpty())
        folders << QFileInfo(config.LastUsedClipFile).absolutePath();
    for (QString &folder : folders)
        folder = QDir::cleanPath(folder);
    folders.removeDuplicates();
    for (const QString &folder : std::as_const(folders))
        RemoveSaveLeftovers(folder, settingsName, started);
}

} // namespace

int main(int argc, char *argv[])
{
    // A termination signal from the very start is answered by closing in
    // order once the window exists, never by dying half-way through start-up.
    TerminationSignals::install();
    const QDateTime started = QDateTime::currentDateTime();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Snaphold"));
    QApplication::setDesktopFileName(QStringLiteral("snaphold"));
    // Only the main window's close ends the run: hiding it into the tray, or
    // closing a dialog while it is hidden, does not.
    QApplication::setQuitOnLastWindowClosed(false);

    // One copy per user, unless the user asks for another.
    SingleInstance instance;
    if (!instance.acquire()
        && !ConfirmBox(QStringLiteral("Snaphold is already running, Are you sure you want to start another copy?"))) {
        SingleInstance::requestRestore();
        return 0;
    }

    const QStringList args = QApplication::arguments();
    const QString firstArgument = args.size() > 1 ? args.at(1) : QString();
    AppFolder = QApplication::applicationDirPath() + QLatin1Char('/');
    auto config = std::make_unique<TConfig>();
    AppConfig = config.get();
    int result = 0;
    try {
        AppConfig->Initialize(AppFolder, firstArgument);
        removeSaveLeftovers(*AppConfig, started);

        TSHMainForm mainForm;
        TerminationSignals termination;
        // A termination signal is handled like a log-off: the list and the
        // settings are saved as on exit.
        QObject::connect(&termination, &TerminationSignals::terminationRequested, &mainForm,
                         &TSHMainForm::EndSession);
        QObject::connect(&instance, &SingleInstance::restoreRequested, &mainForm, &TSHMainForm::RestoreRequested);
        QObject::connect(&mainForm, &TSHMainForm::closed, &app, &QApplication::quit, Qt::QueuedConnection);
        // A list named on the command line (not a settings file) opens now.
        if (!firstArgument.isEmpty() && !firstArgument.contains(QLatin1String("/INI=")))
            mainForm.AutoOpenFile(firstArgument);
        mainForm.StartRecoveryJournal();
        if (!mainForm.StartsHidden())
            mainForm.show();
        result = QApplication::exec();
    } catch (const SnapholdError &e) {
        AppMessageBox(e.message(), QMessageBox::Critical);
        result = 1;
    }
    AppConfig = nullptr;
    return result;
}
