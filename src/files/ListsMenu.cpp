/*
 * Builds the entries of a clip-list menu from a folder. Each top-level .clp entry becomes an
 * entry. Each subfolder whose name is only letters and digits, and which holds .clp entries,
 * becomes a submenu of them. Names are sorted and deduplicated without regard to case.
 */
#include "files/ListsMenu.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

QStringList clipListEntries(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.clp")},
                                  QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::NoSort);
}

} // namespace

bool IsLettersAndDigits(const QString &text)
{
    // An empty name passes, because all_of is true on an empty range.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

QList<ListsMenuEntry> CollectListsMenu(const QString &clipFolder)
{
    // A sorted list without regard to case that takes each name once.
    QStringList names = clipListEntries(clipFolder);
    // The .clp entries come first, and the sort is stable. When two names are equal ignoring case,
    // unique keeps the .clp entry.
    names += QDir(clipFolder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
                names.end());

    QList<ListsMenuEntry> entries;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names[i];
        // The folder is joined without a separator, so clipFolder must already end with one.
        const QString path = clipFolder + name;
        if (!QFileInfo(path).isDir()) {
            // The id uses the index among the merged, deduplicated names: the name at index 2 gets
            // MM2.
            entries.append({name, QStringLiteral("MM%1").arg(i), path, {}});
            continue;
        }
        if (!IsLettersAndDigits(name))
            continue;
        const QStringList lists = clipListEntries(path);
        if (lists.isEmpty())
            continue;
        ListsMenuEntry folder{name, QStringLiteral("SM%1%2").arg(name).arg(i), QString(), {}};
        // The folder name, its index and the child's index run together. For folder abc at index
        // 3, child 0 gives MMabc30. The name holds no percent sign, so the later arg calls fill
        // only %2 and %3.
        for (qsizetype j = 0; j < lists.size(); ++j)
            folder.children.append({lists[j], QStringLiteral("MM%1%2%3").arg(name).arg(i).arg(j),
                                    path + QLatin1Char('/') + lists[j], {}});
        entries.append(folder);
    }
    return entries;
}
