/*
 * Picks the hotkey implementation for the running desktop. X11 is chosen when the toolkit has an X
 * connection; otherwise a Wayland session is used where the build includes one. Failing both, an
 * implementation is returned that offers nothing and ignores every request.
 */
#include "platform/GlobalHotkeys.h"

#include "platform/x11/X11Hotkeys.h"
#ifdef SNAPHOLD_WAYLAND
#include "platform/wayland/WaylandHotkeys.h"
#include "platform/wayland/WaylandSession.h"
#endif

#include <QGuiApplication>

namespace {

// A desktop without an X server: no hotkeys, no keystrokes.
class NoHotkeys final : public GlobalHotkeys
{
public:
    using GlobalHotkeys::GlobalHotkeys;
    bool available() const override { return false; }
    bool registerHotkey(int, int, QChar) override { return false; }
    void unregisterHotkey(int) override {}
    bool sendsPasteKeystrokes() const override { return false; }
    void sendPasteKeystrokes() override {}
};

} // namespace

std::unique_ptr<GlobalHotkeys> GlobalHotkeys::create(QObject *parent)
{
    // qGuiApp is null before the application object exists, and then no X connection is found.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection())
        return std::make_unique<X11Hotkeys>(x11->connection(), parent);
#ifdef SNAPHOLD_WAYLAND
    // This is tried only after X11, so an X connection (XWayland's too) wins over a Wayland
    // session.
    if (WaylandSession *session = WaylandSession::instance())
        return std::make_unique<WaylandHotkeys>(session, parent);
#endif
    return std::make_unique<NoHotkeys>(parent);
}
