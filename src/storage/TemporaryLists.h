#pragma once

#include <QString>

// Lists not saved yet were once auto-saved into the user's cache folder,
// which cleaning tools empty. At start they move to the state folder.

// The old folder: the cache folder's snaphold/tmp/, with a trailing separator.
QString OldTemporaryListFolder();

// Moves every file of oldFolder into newFolder (a file of the same name there
// is kept, and so is the old one then), removes oldFolder when it is left
// empty, and points lastUsedClipFile at its file's new place when it named a
// file that moved. False when a file could not be moved.
bool MoveOldTemporaryLists(const QString &oldFolder, const QString &newFolder, QString &lastUsedClipFile);
