#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// The keymap the virtual keyboard types the paste keystroke with, and the
// keys of Control and V in it. It is a complete keymap (the desktop's
// keycodes, types and symbols), since toolkits match their paste binding
// against the keymap of the keyboard that types: a keymap of just two keys
// is not one every toolkit accepts.
struct PasteKeymap {
    QByteArray text;           // the keymap in xkb's text format, ending in a NUL
    uint32_t controlKey = 0;   // evdev key codes (xkb key codes less 8)
    uint32_t vKey = 0;
    uint32_t controlMask = 0;  // the Control modifier in the keymap's modifier mask
};

// Compiles the user's keymap (XKB_DEFAULT_RULES, _MODEL, _LAYOUT, _VARIANT
// and _OPTIONS, as every xkb client reads them; evdev, pc105, us without
// them), or the plain US keymap where the user's has no V in its first
// layout. Nothing when no keymap compiles (the keyboard descriptions are
// missing).
std::optional<PasteKeymap> CompilePasteKeymap();
