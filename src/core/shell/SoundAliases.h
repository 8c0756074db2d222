#pragma once

#include <QStringList>

// The event sounds the desktop's sound theme offers ("bell", "complete",
// "message", ...), sorted, each once: the names of the sound files of the
// freedesktop theme in every data folder. Replaces the list; an empty list
// when no theme is installed.
void GetSoundAliases(QStringList &list);
