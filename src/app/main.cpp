#include "app/AppGlobals.h"
#include "app/MainForm.h"
#include "app/SingleInstance.h"
#include "dialogs/Splash.h"
#include "platform/TerminationSignals.h"
#include "settings/Config.h"
#include "shell/Error.h"
#include "shell/MessageBoxes.h"

#include <QApplication>
#include <QTimer>

#include <memory>

int main(int argc, char *argv[])
{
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
    std::unique_ptr<TfrmSplash> splash;
    try {
        AppConfig->Initialize(AppFolder, firstArgument);

        // A termination signal is handled like a log-off: the list and the
        // settings are saved as on exit. One that comes while the splash is
        // up is kept until the main window exists.
        TerminationSignals termination;
        bool terminationPending = false;
        const auto early = QObject::connect(&termination, &TerminationSignals::terminationRequested,
                                            [&terminationPending] { terminationPending = true; });
        splash = ShowSplashIfWanted();
        TSHMainForm mainForm;
        QObject::disconnect(early);
        QObject::connect(&termination, &TerminationSignals::terminationRequested, &mainForm,
                         &TSHMainForm::EndSession);
        if (terminationPending)
            QTimer::singleShot(0, &mainForm, &TSHMainForm::EndSession);
        QObject::connect(&instance, &SingleInstance::restoreRequested, &mainForm, &TSHMainForm::RestoreRequested);
        QObject::connect(&mainForm, &TSHMainForm::closed, &app, &QApplication::quit, Qt::QueuedConnection);
        // A list named on the command line (not a settings file) opens now.
        if (!firstArgument.isEmpty() && !firstArgument.contains(QLatin1String("/INI=")))
            mainForm.AutoOpenFile(firstArgument);
        splash.reset();  // the list is open: the splash has done its part
        if (!mainForm.StartsHidden())
            mainForm.show();
        result = QApplication::exec();
    } catch (const SnapholdError &e) {
        splash.reset();
        AppMessageBox(e.message(), QMessageBox::Critical);
        result = 1;
    }
    AppConfig = nullptr;
    return result;
}
