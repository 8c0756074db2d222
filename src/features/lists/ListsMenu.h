#pragma once

#include <QList>
#include <QString>

// One entry of the Lists menu: a list file, or a subfolder of the clip
// folder with the lists it holds.
struct ListsMenuEntry {
    QString caption;     // the file or folder name
    QString objectName;  // "MM" + index for a list, "SM" + folder + index for a folder
    QString path;        // the list file; empty for a folder
    QList<ListsMenuEntry> children;
};

// The Lists menu for a clip folder (trailing separator): its .clp files and,
// one level down, the folders named with letters and digits only that hold
// .clp files; names sorted without regard to case.
QList<ListsMenuEntry> CollectListsMenu(const QString &clipFolder);

// Every character a letter or a digit; true for the empty text.
bool IsLettersAndDigits(const QString &text);
