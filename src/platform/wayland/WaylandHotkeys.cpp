#include "platform/wayland/WaylandHotkeys.h"

#include "platform/wayland/WaylandSession.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <QElapsedTimer>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr uint32_t keymapFormatXkbV1 = 1;
constexpr uint32_t released = 0;
constexpr uint32_t pressed = 1;

// The keymap handed to the compositor as a file in memory.
int keymapFile(const QByteArray &text)
{
    const int fd = ::memfd_create("snaphold-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::write(fd, text.constData(), size_t(text.size())) != ssize_t(text.size())) {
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
    std::optional<PasteKeymap> keymap = CompilePasteKeymap();
    if (!keymap)
        return;
    const int fd = keymapFile(keymap->text);
    if (fd < 0)
        return;
    m_keymap = std::move(*keymap);
    m_keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(session->virtualKeyboards(), session->seat());
    zwp_virtual_keyboard_v1_keymap(m_keyboard, keymapFormatXkbV1, fd, uint32_t(m_keymap.text.size()));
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
    zwp_virtual_keyboard_v1_key(m_keyboard, milliseconds(), m_keymap.controlKey, pressed);
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, m_keymap.controlMask, 0, 0, 0);
    zwp_virtual_keyboard_v1_key(m_keyboard, milliseconds(), m_keymap.vKey, pressed);
    zwp_virtual_keyboard_v1_key(m_keyboard, milliseconds(), m_keymap.vKey, released);
    zwp_virtual_keyboard_v1_key(m_keyboard, milliseconds(), m_keymap.controlKey, released);
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, 0, 0, 0, 0);
    m_session->flush();
}
