#include "platform/wayland/WaylandHotkeys.h"

#include "platform/wayland/WaylandSession.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <QElapsedTimer>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace {

// Evdev key codes (the XKB key codes less 8) and the modifier mask of the
// keymap below.
constexpr uint32_t keyLeftControl = 29;
constexpr uint32_t keyV = 47;
constexpr uint32_t controlMask = 1u << 2;  // Shift, Lock, Control: the third real modifier
constexpr uint32_t keymapFormatXkbV1 = 1;
constexpr uint32_t released = 0;
constexpr uint32_t pressed = 1;

// Self-contained, so that it compiles in any client without the system's
// keyboard descriptions.
constexpr char keymapText[] = R"(xkb_keymap {
xkb_keycodes "snaphold" {
    minimum = 8;
    maximum = 255;
    <LCTL> = 37;
    <AB04> = 55;
};
xkb_types "snaphold" {
    type "ONE_LEVEL" {
        modifiers = none;
        level_name[Level1] = "Any";
    };
    type "ALPHABETIC" {
        modifiers = Shift+Lock;
        map[Shift] = Level2;
        map[Lock] = Level2;
        level_name[Level1] = "Base";
        level_name[Level2] = "Caps";
    };
};
xkb_compatibility "snaphold" {
    interpret Control_L {
        action = SetMods(modifiers=Control);
    };
};
xkb_symbols "snaphold" {
    key <LCTL> { type = "ONE_LEVEL", [ Control_L ] };
    key <AB04> { type = "ALPHABETIC", [ v, V ] };
    modifier_map Control { <LCTL> };
};
};
)";

// The keymap handed to the compositor as a file in memory.
int keymapFile()
{
    const int fd = ::memfd_create("snaphold-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::write(fd, keymapText, sizeof keymapText) != ssize_t(sizeof keymapText)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

uint32_t milliseconds()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return uint32_t(clock.elapsed());
}

} // namespace

WaylandHotkeys::WaylandHotkeys(WaylandSession *session, QObject *parent) : GlobalHotkeys(parent), m_session(session)
{
    if (!session->virtualKeyboards())
        return;
    const int fd = keymapFile();
    if (fd < 0)
        return;
    m_keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(session->virtualKeyboards(), session->seat());
    zwp_virtual_keyboard_v1_keymap(m_keyboard, keymapFormatXkbV1, fd, uint32_t(sizeof keymapText));
    ::close(fd);  // the request carries its own copy of the descriptor
    m_session->flush();
}

WaylandHotkeys::~WaylandHotkeys()
{
    if (m_keyboard) {
        zwp_virtual_keyboard_v1_destroy(m_keyboard);
        m_session->flush();
    }
}

void WaylandHotkeys::sendPasteKeystrokes()
{
    if (!m_keyboard)
        return;
    // The keyboard that types becomes the seat's: its modifiers, none, are
    // what the focused window sees, so Shift, Alt or Super still held on the
    // real keyboard from a hotkey are let go for the paste.
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, 0, 0, 0, 0);
    zwp_virtual_keyboard_v1_key(m_keyboard, milliseconds(), keyLeftControl, pressed);
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, controlMask, 0, 0, 0);
    zwp_virtual_keyboard_v1_key(m_keyboard, milliseconds(), keyV, pressed);
    zwp_virtual_keyboard_v1_key(m_keyboard, milliseconds(), keyV, released);
    zwp_virtual_keyboard_v1_key(m_keyboard, milliseconds(), keyLeftControl, released);
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, 0, 0, 0, 0);
    m_session->flush();
}
