#pragma once

#include <QString>

#include <functional>

// Where no paste keystroke can be sent (a Wayland desktop that offers
// ordinary programs no virtual keyboard), the clip waits on the clipboard
// for the user's own Ctrl+V. The status panel says so every time; since the
// window is usually behind the program pasted into, the first time in a run
// a desktop notification says it too, where a notification service answers.
void AskForPasteByHand(const std::function<void(const QString &)> &showStatus);
