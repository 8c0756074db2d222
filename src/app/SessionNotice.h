#pragma once

#include <QString>

class QWidget;
class MainWindow;

// The help topic on Wayland sessions and desktops without a tray.
constexpr int WaylandHelpTopic = 10030;

// Whether `notice` is met for the first time: true once per notice text for
// the user, false afterwards. What was met is kept in the private state
// folder, never in the settings file.
bool FirstTimeNoticed(const QString &notice);

// Shows the session's notice (already translated) in the status panel at
// every start; the first time, also whole in a box that is not modal, with a
// Help button that opens the help page on Wayland sessions.
void ShowSessionNotice(MainWindow &form, const QString &notice);
