#include "platform/x11/X11Hotkeys.h"

#include <QCoreApplication>

#include <xcb/xtest.h>

#define XK_MISCELLANY
#define XK_LATIN1
#include <X11/keysymdef.h>

#include <cstdlib>

namespace {

constexpr uint16_t lockMask = XCB_MOD_MASK_LOCK;
constexpr uint16_t modifierBits = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1
                                | XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5;

uint16_t xModifiers(int modifiers)
{
    uint16_t mask = 0;
    if (modifiers & GlobalHotkeys::Alt)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & GlobalHotkeys::Control)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & GlobalHotkeys::Shift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & GlobalHotkeys::Super)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// The keysym of the key that types `key` without Shift: letters by their
// small form, Latin-1 by its code, the rest by the Unicode keysym range.
quint32 keysymFor(QChar key)
{
    const char16_t c = key.toLower().unicode();
    return c < 0x100 ? quint32(c) : 0x01000000u + c;
}

} // namespace

X11Hotkeys::X11Hotkeys(xcb_connection_t *connection, QObject *parent)
    : GlobalHotkeys(parent), m_connection(connection), m_symbols(xcb_key_symbols_alloc(connection))
{
    m_root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

    // Which modifier bit NumLock sets (Mod2 on most servers).
    const xcb_keycode_t numLock = keycodeFor(XK_Num_Lock);
    auto *mapping = xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    if (mapping && numLock) {
        const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(mapping);
        const int perModifier = mapping->keycodes_per_modifier;
        for (int m = 0; m < 8; ++m)
            for (int k = 0; k < perModifier; ++k)
                if (codes[m * perModifier + k] == numLock)
                    m_numLockMask = uint16_t(1u << m);
    }
    std::free(mapping);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Hotkeys::~X11Hotkeys()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
    for (int id : m_grabs.keys())
        unregisterHotkey(id);
    xcb_key_symbols_free(m_symbols);
}

xcb_keycode_t X11Hotkeys::keycodeFor(quint32 keysym) const
{
    xcb_keycode_t *codes = xcb_key_symbols_get_keycode(m_symbols, keysym);
    const xcb_keycode_t code = codes ? codes[0] : XCB_NO_SYMBOL;
    std::free(codes);
    return code;
}

QList<uint16_t> X11Hotkeys::lockVariants() const
{
    // The hotkey must work whatever the state of NumLock and CapsLock.
    return {0, m_numLockMask, lockMask, uint16_t(m_numLockMask | lockMask)};
}

bool X11Hotkeys::registerHotkey(int id, int modifiers, QChar key)
{
    unregisterHotkey(id);
    const xcb_keycode_t keycode = keycodeFor(keysymFor(key));
    if (keycode == XCB_NO_SYMBOL)
        return false;
    const uint16_t mask = xModifiers(modifiers);
    QList<xcb_void_cookie_t> cookies;
    for (uint16_t variant : lockVariants())
        cookies << xcb_grab_key_checked(m_connection, 0, m_root, uint16_t(mask | variant), keycode,
                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    bool ok = true;
    for (const xcb_void_cookie_t &cookie : cookies) {
        // Another client's grab of the same key answers BadAccess.
        if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
            ok = false;
            std::free(error);
        }
    }
    if (!ok) {
        for (uint16_t variant : lockVariants())
            xcb_ungrab_key(m_connection, keycode, m_root, uint16_t(mask | variant));
        xcb_flush(m_connection);
        return false;
    }
    m_grabs.insert(id, {keycode, mask});
    return true;
}

void X11Hotkeys::unregisterHotkey(int id)
{
    const auto grab = m_grabs.find(id);
    if (grab == m_grabs.end())
        return;
    for (uint16_t variant : lockVariants())
        xcb_ungrab_key(m_connection, grab->keycode, m_root, uint16_t(grab->modifiers | variant));
    xcb_flush(m_connection);
    m_grabs.erase(grab);
}

bool X11Hotkeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto *press = static_cast<const xcb_key_press_event_t *>(message);
    // Only presses our grabs reported on the root window are hotkeys; typing
    // in our own windows never is.
    if (press->event != m_root)
        return false;
    const uint16_t state = press->state & modifierBits & ~uint16_t(m_numLockMask | lockMask);
    for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it) {
        if (it->keycode == press->detail && it->modifiers == state) {
            // While the key is down our grab holds the keyboard; let it go so
            // that the paste keystrokes reach the focused window.
            xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
            xcb_flush(m_connection);
            emit activated(it.key());
            return true;
        }
    }
    return false;
}

void X11Hotkeys::fakeKey(xcb_keycode_t keycode, bool press)
{
    if (keycode == XCB_NO_SYMBOL)
        return;
    xcb_test_fake_input(m_connection, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME,
                        XCB_NONE, 0, 0, 0);
}

void X11Hotkeys::sendPasteKeystrokes()
{
    // Modifiers still held from the hotkey would turn Control+V into another
    // shortcut: Shift first, then Alt, Meta, Super and AltGr, each only if down.
    auto *keymap = xcb_query_keymap_reply(m_connection, xcb_query_keymap(m_connection), nullptr);
    static const quint32 held[] = {XK_Shift_L, XK_Shift_R, XK_Alt_L,   XK_Alt_R,
                                   XK_Meta_L,  XK_Meta_R,  XK_Super_L, XK_Super_R,
                                   0xfe03 /* ISO_Level3_Shift, AltGr */};
    for (quint32 keysym : held) {
        const xcb_keycode_t code = keycodeFor(keysym);
        if (code == XCB_NO_SYMBOL || !keymap)
            continue;
        if (keymap->keys[code / 8] & (1u << (code % 8)))
            fakeKey(code, false);
    }
    std::free(keymap);
    const xcb_keycode_t control = keycodeFor(XK_Control_L);
    const xcb_keycode_t v = keycodeFor(XK_v);
    fakeKey(control, true);
    fakeKey(v, true);
    fakeKey(v, false);
    fakeKey(control, false);
    xcb_flush(m_connection);
}
