#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/SessionNotice.h"
#include "app/SingleInstance.h"
#include "app/Splash.h"
#include "core/i18n/Localizer.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/DataFolder.h"
#include "core/shell/Error.h"
#include "core/shell/FileUtils.h"
#include "core/shell/Icons.h"
#include "core/shell/MessageBoxes.h"
#include "core/shell/Version.h"
#include "features/lists/ListCommands.h"
#include "features/lists/ListRecovery.h"
#include "platform/SessionType.h"
#include "platform/TerminationSignals.h"
#include "platform/WorkingSet.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <unistd.h>
#include <memory>

namespace {

QStringList rawArguments(int argc, char *argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

// The forms that print, or talk to the running copy, and end: no window and
// no display are needed.
int runWithoutWindow(int argc, char *argv[], const CommandLine &commandLine)
{
    QCoreApplication app(argc, argv);
    switch (commandLine.mode) {
    case CommandLine::Mode::Help:
        std::fputs(qPrintable(CommandLineUsage(AppDataFolder())), stdout);
        return ExitOk;
    case CommandLine::Mode::Version:
        std::printf("Snaphold %.2f\n", SnapholdVersion);
        return ExitOk;
    case CommandLine::Mode::Invalid:
        std::fprintf(stderr, "snaphold: %s\n%sTry 'snaphold --help' for more information.\n",
                     qPrintable(commandLine.error), qPrintable(CommandLineUsageLines()));
        return ExitUsage;
    case CommandLine::Mode::Remote: {
        QString reason;
        switch (SingleInstance::sendRequest(commandLine.request, &reason)) {
        case SingleInstance::SendResult::Done:
            return ExitOk;
        case SingleInstance::SendResult::Refused:
            std::fprintf(stderr, "snaphold: %s\n", qPrintable(reason));
            return ExitRefused;
        case SingleInstance::SendResult::NotRunning:
            std::fprintf(stderr, "snaphold: Snaphold is not running\n");
            return ExitNotRunning;
        }
        break;
    }
    case CommandLine::Mode::Run:
        break;
    }
    return ExitOk;
}

// Removes what saves killed in an earlier run left beside the settings and
// the lists. The names of earlier versions' leftovers are names users give
// too, so they are only looked for in the state folder, where the program
// alone writes.
void removeSaveLeftovers(const Config &config, const QDateTime &started)
{
    const QString stateFolder = QDir::cleanPath(GetTempFolder());
    // The Backup folder: a restore keeps the lists it replaces in an archive
    // written there under a temporary name first.
    QStringList folders = {QFileInfo(config.UserIniFile).absolutePath(), config.ClipFolderLocation,
                           IncludeTrailingSeparator(config.ClipFolderLocation) + QStringLiteral("Backup")};
    if (!config.LastUsedClipFile.isEmpty())
        folders << QFileInfo(config.LastUsedClipFile).absolutePath();
    for (QString &folder : folders)
        folder = QDir::cleanPath(folder);
    folders.removeDuplicates();
    folders.removeAll(stateFolder);
    for (const QString &folder : std::as_const(folders))
        RemoveSaveLeftovers(folder, started);
    RemoveSaveLeftovers(stateFolder, started, QFileInfo(config.UserIniFile).fileName());
}

} // namespace

int main(int argc, char *argv[])
{
    const CommandLine commandLine = ParseCommandLine(rawArguments(argc, argv));
    if (commandLine.mode != CommandLine::Mode::Run)
        return runWithoutWindow(argc, argv, commandLine);

    // A termination signal from the very start is answered by closing in
    // order once the window exists, never by dying half-way through start-up.
    TerminationSignals::install();
    ReturnLargeBuffersWhenFreed();
    SessionType::PreferXWayland();
    const QDateTime started = QDateTime::currentDateTime();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Snaphold"));
    QApplication::setDesktopFileName(QStringLiteral("com.tarnwell.snaphold"));
    // Every window and dialog carries the program's icon.
    QApplication::setWindowIcon(TrayIconImage(TrayImage::Normal));
    // Only the main window's close ends the run: hiding it into the tray, or
    // closing a dialog while it is hidden, does not.
    QApplication::setQuitOnLastWindowClosed(false);

    int result = 0;
    {
        // One copy per user, unless the user asks for another.
        SingleInstance instance;
        const bool firstCopy = instance.acquire();
        // A copy whose window is out of sight (a desktop without a tray
        // leaves no other way to it) shows it, and nothing is asked.
        if (!firstCopy && SingleInstance::requestShowHidden())
            return 0;
        if (!firstCopy) {
            bool terminated = false;
            bool another = false;
            {
                // A termination signal while the question waits ends this
                // copy at once, as it would end a running one.
                TerminationSignals termination;
                QObject::connect(&termination, &TerminationSignals::terminationRequested, [&terminated] {
                    terminated = true;
                    QCoreApplication::exit(0);  // leaves the question's own loop too
                });
                another = ConfirmBox(
                    QStringLiteral("Snaphold is already running, Are you sure you want to start another copy?"));
            }
            if (terminated)
                return 0;
            if (!another) {
                SingleInstance::requestRestore();
                return 0;
            }
        }

        const QString firstArgument = commandLine.firstArgument;
        AppFolder = QApplication::applicationDirPath() + QLatin1Char('/');
        auto config = std::make_unique<Config>();
        AppConfig = config.get();
        std::unique_ptr<TfrmSplash> splash;
        try {
            AppConfig->Initialize(AppFolder, firstArgument);
            removeSaveLeftovers(*AppConfig, started);
            // The toolkit's own settings (the file dialogs' history of folders)
            // are kept in the private state folder, not readable beside the
            // user's other settings.
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, GetTempFolder());
            QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, GetTempFolder());
            // Its file is made the user's alone before the toolkit first writes
            // it; the toolkit's rewrites keep that mode.
            MakePrivateFile(IncludeTrailingSeparator(GetTempFolder()) + QStringLiteral("QtProject.conf"));

            // A termination signal is handled like a log-off: the list and the
            // settings are saved as on exit. One that comes while the splash is
            // up is kept until the main window exists.
            TerminationSignals termination;
            bool terminationPending = false;
            const auto early = QObject::connect(&termination, &TerminationSignals::terminationRequested,
                                                [&terminationPending] { terminationPending = true; });
            splash = ShowSplashIfWanted();
            MainWindow mainForm;
            QObject::disconnect(early);
            QObject::connect(&termination, &TerminationSignals::terminationRequested, &mainForm,
                             &MainWindow::endWithoutQuestions);
            if (terminationPending)
                QTimer::singleShot(0, &mainForm, &MainWindow::endWithoutQuestions);
            QObject::connect(&instance, &SingleInstance::restoreRequested, &mainForm, &MainWindow::restoreRequested);
            instance.setRequestHandler([&mainForm](const RemoteRequest &request) { return mainForm.runRemoteRequest(request); });
            QObject::connect(&mainForm, &MainWindow::closed, &app, &QApplication::quit, Qt::QueuedConnection);
            if (const QString notice = SessionType::Notice(); !notice.isEmpty())
                ShowSessionNotice(mainForm, LocalizeText(notice));
            if (const auto replaced = StateFolderReplaced()) {
                const QString notice = LocalizeText(QStringLiteral("The state folder %1 is not yours alone; lists not saved yet are kept in %2"))
                                           .arg(replaced->first, replaced->second);
                std::fprintf(stderr, "snaphold: %s\n", qPrintable(notice));
                mainForm.showStatus(notice);
            }
            // A list named on the command line (not a settings file) opens now.
            if (!firstArgument.isEmpty() && !firstArgument.contains(QLatin1String("/INI=")))
                mainForm.features().listFiles->autoOpenFile(firstArgument);
            splash.reset();  // the list is open: the splash has done its part
            mainForm.features().recovery->startRecoveryJournal();
            if (!mainForm.startsHidden())
                mainForm.show();
            result = QApplication::exec();
        } catch (const SnapholdError &e) {
            splash.reset();
            AppMessageBox(e.message(), QMessageBox::Critical);
            result = 1;
        }
        instance.setRequestHandler({});
        AppConfig = nullptr;
    }
    // Everything of the run is saved and closed by now. The toolkit's Wayland
    // platform (Qt 6.4) can hang for ever in its own teardown (its event
    // thread waits for a read that never comes), so on Wayland the program
    // ends here without it.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(nullptr);
        ::_exit(result);
    }
    return result;
}
