/*
 * Picks the data folder: ../share/snaphold next to the program if it exists, else the program's
 * folder, always ending in a slash.
 */
#include "app/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString AppDataFolder()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString installed = QDir::cleanPath(programFolder + QStringLiteral("/../share/snaphold"));
    if (QFileInfo(installed).isDir())
        return installed + QLatin1Char('/');
    return programFolder + QLatin1Char('/');
}
