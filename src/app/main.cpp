#include "app/AppGlobals.h"
#include "app/MainForm.h"
#include "platform/TerminationSignals.h"
#include "settings/Config.h"
#include "shell/Error.h"

#include <QApplication>
#include <QMessageBox>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Snaphold"));
    QApplication::setApplicationDisplayName(QStringLiteral("Snaphold"));
    // The main window closing ends the run; hiding it into the tray does not.
    QApplication::setQuitOnLastWindowClosed(false);

    const QStringList args = QApplication::arguments();
    const QString firstArgument = args.size() > 1 ? args.at(1) : QString();

    AppFolder = QApplication::applicationDirPath() + QLatin1Char('/');
    auto config = std::make_unique<TConfig>();
    AppConfig = config.get();
    int result = 0;
    try {
        AppConfig->Initialize(AppFolder, firstArgument);

        TSHMainForm mainForm;
        TerminationSignals termination;
        QObject::connect(&termination, &TerminationSignals::terminationRequested, &mainForm,
                         &TSHMainForm::EndSession);
        QObject::connect(&mainForm, &TSHMainForm::closed, &app, &QApplication::quit, Qt::QueuedConnection);
        mainForm.show();
        result = QApplication::exec();
    } catch (const SnapholdError &e) {
        QMessageBox::critical(nullptr, QStringLiteral("Stop"), e.message());
        result = 1;
    }
    AppConfig = nullptr;
    return result;
}
