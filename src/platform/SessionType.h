#pragma once

// The kind of desktop session the program runs in.
namespace SessionType {

// True on a Wayland session (the session says so, or a Wayland display is
// set).
bool IsWayland();

// Capture, hotkeys and paste need X11: on a Wayland session with XWayland the
// program asks the toolkit for its X11 platform, unless the user chose a
// platform. Call before the application object exists; true when it did.
bool PreferXWayland();

} // namespace SessionType
