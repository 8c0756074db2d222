#pragma once

#include <QString>

// Plays a desktop event sound by its sound-theme name ("message",
// "complete", ...) without waiting for it. False when nothing could be
// played (no sound server, an unknown name); that is never an error of the
// program.
bool PlayEventSound(const QString &name);
