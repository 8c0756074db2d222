/*
 * Prefers share/snaphold one level above the program folder when that directory exists, otherwise
 * the program folder; AppFolder, when set, replaces the application directory.
 */
#include "core/shell/DataFolder.h"

#include "core/settings/AppGlobals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString AppDataFolder()
{
    const QString programFolder = AppFolder.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/') : AppFolder;
    const QString installed = QDir::cleanPath(programFolder + QStringLiteral("../share/snaphold"));
    if (QFileInfo(installed).isDir())
        return installed + QLatin1Char('/');
    return programFolder;
}
