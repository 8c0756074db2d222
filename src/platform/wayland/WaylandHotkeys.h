#pragma once

#include "platform/GlobalHotkeys.h"
#include "platform/wayland/PasteKeymap.h"

class WaylandSession;
struct zwp_virtual_keyboard_v1;

// Wayland has no global key grabs: the desktop binds keys to the
// remote-control commands instead, so no hotkey registers here. The paste
// keystroke goes through the compositor's virtual keyboard, with the user's
// keymap (see PasteKeymap).
class WaylandHotkeys final : public GlobalHotkeys
{
public:
    WaylandHotkeys(WaylandSession *session, QObject *parent = nullptr);
    ~WaylandHotkeys() override;

    bool available() const override { return false; }
    bool registerHotkey(int, int, QChar) override { return false; }
    void unregisterHotkey(int) override {}
    bool sendsPasteKeystrokes() const override { return m_keyboard != nullptr; }
    void sendPasteKeystrokes() override;

private:
    WaylandSession *m_session;
    zwp_virtual_keyboard_v1 *m_keyboard = nullptr;
    PasteKeymap m_keymap;
};
