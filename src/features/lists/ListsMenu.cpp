/*
 * Builds the Lists menu from a clip folder. Its .clp entries and its subfolders are merged into
 * one sorted list. Files become menu items, and qualifying subfolders become submenus holding the
 * .clp files directly inside them. Object names come from each entry's position in that sorted
 * list.
 */
#include "features/lists/ListsMenu.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

QStringList clipListEntries(const QString &folder)
{
    // Hidden and system entries count too. AllEntries also matches a folder whose name ends in
    // .clp, and the caller does the sorting.
    return QDir(folder).entryList({QStringLiteral("*.clp")},
                                  QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::NoSort);
}

} // namespace

bool IsLettersAndDigits(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

QList<ListsMenuEntry> CollectListsMenu(const QString &clipFolder)
{
    // A list sorted without regard to case that takes each name once. Names
    // that differ only in case are different files here, and both are shown.
    QStringList names = clipListEntries(clipFolder);
    names += QDir(clipFolder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        // Ties under case-insensitive order fall back to exact order, so "b.clp", "a.clp", "A.clp"
        // become "A.clp", "a.clp", "b.clp". Only exact duplicates end up adjacent for unique to
        // drop, such as a folder x.clp that both listings return.
        return order != 0 ? order < 0 : a < b;
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());

    QList<ListsMenuEntry> entries;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names[i];
        const QString path = clipFolder + name;
        if (!QFileInfo(path).isDir()) {
            entries.append({name, QStringLiteral("MM%1").arg(i), path, {}});
            continue;
        }
        if (!IsLettersAndDigits(name))
            continue;
        const QStringList lists = clipListEntries(path);
        if (lists.isEmpty())
            continue;
        ListsMenuEntry folder{name, QStringLiteral("SM%1%2").arg(name).arg(i), QString(), {}};
        for (qsizetype j = 0; j < lists.size(); ++j)
            folder.children.append({lists[j], QStringLiteral("MM%1%2%3").arg(name).arg(i).arg(j),
                                    path + QLatin1Char('/') + lists[j], {}});
        entries.append(folder);
    }
    return entries;
}
