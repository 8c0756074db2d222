/*
 * Collects event sound names by reading the freedesktop sound theme's index in each data location.
 * It lists the sound files in the directories that index names and keeps each file's name without
 * its extension.
 */
#include "core/shell/SoundAliases.h"

#include "core/settings/IniFile.h"
#include "core/shell/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

void GetSoundAliases(QStringList &list)
{
    list.clear();
    // The fallback theme every sound theme inherits from, in every data
    // folder from the user's own to the system's.
    for (const QString &base : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QDir theme(base + QStringLiteral("/sounds/freedesktop"));
        IniFile index(theme.filePath(QStringLiteral("index.theme")));
        try {
            index.load();
        } catch (const SnapholdError &) {
            // A data folder without a readable index is skipped instead of ending the search.
            continue;
        }
        const QStringList directories =
            index.readString(QStringLiteral("Sound Theme"), QStringLiteral("Directories"), QString())
                .split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &directory : directories) {
            const QDir dir(theme.filePath(directory.trimmed()));
            for (const QFileInfo &file : dir.entryInfoList({"*.oga", "*.ogg", "*.wav"}, QDir::Files))
                list << file.completeBaseName();
        }
    }
    list.sort();
    // Sorting first puts equal names side by side, and removeDuplicates then keeps one of each,
    // for example "bell" found in two data folders.
    list.removeDuplicates();
}
