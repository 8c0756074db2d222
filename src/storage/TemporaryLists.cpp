/*
 * Moves lists out of the old cache folder into a new folder, keeping the remembered last-used list
 * pointing at its file wherever it moved.
 */
#include "storage/TemporaryLists.h"

#include "core/shell/FileUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString OldTemporaryListFolder()
{
    // When Qt reports no cache location, the home folder's .cache is used.
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/snaphold/tmp/");
}

bool MoveOldTemporaryLists(const QString &oldFolder, const QString &newFolder, QString &lastUsedClipFile)
{
    QDir old(oldFolder);
    if (!old.exists())
        return true;
    bool allMoved = true;
    // Compared as absolute paths so a relative lastUsedClipFile still matches its file.
    const QString lastUsed = lastUsedClipFile.isEmpty() ? QString() : QFileInfo(lastUsedClipFile).absoluteFilePath();
    for (const QFileInfo &file : old.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString target = IncludeTrailingSeparator(newFolder) + file.fileName();
        const bool isLastUsed = file.absoluteFilePath() == lastUsed;
        // A name already present in newFolder is skipped, leaving both files and making the result
        // false.
        if (QFileInfo::exists(target) || !MoveFileReplacing(file.filePath(), target)) {
            allMoved = false;
            continue;
        }
        if (isLastUsed)
            lastUsedClipFile = target;
    }
    old.rmdir(old.absolutePath());  // only when empty
    return allMoved;
}
