#pragma once

#include <QString>

// The kind of desktop session the program runs in.
namespace SessionType {

// True on a Wayland session (the session says so, or a Wayland display is
// set).
bool IsWayland();

// Capture, hotkeys and paste need X11 or a compositor that offers the
// clipboard-manager (data-control) interface: on a Wayland session whose
// compositor offers it the program asks the toolkit for its Wayland platform,
// on any other for its X11 platform where XWayland's X server answers (else
// for Wayland again), unless the user chose a platform. Call before the application object exists; true when it chose X11.
bool PreferXWayland();

// Whether global hotkeys are out of the program's reach (a Wayland platform)
// and the desktop binds keys to the remote-control commands instead.
bool HotkeysBoundByDesktop();

// What the program can and cannot do in this session, said once in the
// status panel; empty outside Wayland sessions. Call once the application
// object exists.
QString Notice();

} // namespace SessionType
