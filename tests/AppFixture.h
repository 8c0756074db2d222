#pragma once

#include "Patience.h"
#include "TestHome.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/FileDialogs.h"
#include "core/shell/MessageBoxes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

// What a main window needs around it in a test: a private home, a program
// folder and the settings object, loaded as at a first start. Unused answers
// for dialogs and questions are forgotten when it ends.
class AppFixture
{
public:
    AppFixture()
    {
        config.Initialize(appFolder.path(), QString());
        config.ShowTips = false;  // the tip of the day would wait for a person
        config.AutoUpdate = false;  // no test asks the update server unless it means to
        config.AutoBackup = false;  // nor makes backups behind its back
        AppConfig = &config;
    }
    ~AppFixture()
    {
        AppConfig = nullptr;
        FileDialogSeam::reset();
        MessageBoxSeam::reset();
    }
    AppFixture(const AppFixture &) = delete;
    AppFixture &operator=(const AppFixture &) = delete;

    TestHome home;
    QTemporaryDir appFolder;
    Config config;
};

// The session's end as the desktop brings it: the application is asked to
// quit from its event loop. Returns the loop's exit code; 1 when the quit is
// refused until the common deadline (Patience.h), so that a refused quit
// cannot hang the test.
inline int quitFromEventLoop()
{
    QTimer::singleShot(0, qApp, [] {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(Patience::deadline());
    return QCoreApplication::exec();
}
