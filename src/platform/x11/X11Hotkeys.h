/*
 * Declares a GlobalHotkeys backend that also filters Qt's native events; each registered id maps
 * in m_grabs to the keycode and modifier mask it was grabbed with. Copying is deleted, so two
 * objects never share the raw xcb connection pointer and the key-symbol table.
 */
#pragma once

#include "platform/GlobalHotkeys.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

// Hotkeys grabbed on the X server's root window, and keystrokes sent through
// the XTEST extension.
class X11Hotkeys final : public GlobalHotkeys, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    X11Hotkeys(xcb_connection_t *connection, QObject *parent = nullptr);
    ~X11Hotkeys() override;
    X11Hotkeys(const X11Hotkeys &) = delete;
    X11Hotkeys &operator=(const X11Hotkeys &) = delete;

    // Reports true unconditionally: a constructed object is taken as usable.
    bool available() const override { return true; }
    bool registerHotkey(int id, int modifiers, QChar key) override;
    void unregisterHotkey(int id) override;
    void sendPasteKeystrokes() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Grab {
        xcb_keycode_t keycode;
        uint16_t modifiers;
    };
    xcb_keycode_t keycodeFor(quint32 keysym) const;
    QList<uint16_t> lockVariants() const;
    void fakeKey(xcb_keycode_t keycode, bool press);

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    xcb_key_symbols_t *m_symbols;
    uint16_t m_numLockMask = 0;
    QHash<int, Grab> m_grabs;
};
