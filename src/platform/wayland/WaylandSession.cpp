#include "platform/wayland/WaylandSession.h"

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <poll.h>
#include <signal.h>
#include <wayland-client.h>

#include <cstring>

namespace {

constexpr char dataControlName[] = "zwlr_data_control_manager_v1";

// What a probe of the globals found.
struct Globals {
    bool dataControl = false;
};

void probeGlobal(void *data, wl_registry *, uint32_t, const char *interface, uint32_t)
{
    if (std::strcmp(interface, dataControlName) == 0)
        static_cast<Globals *>(data)->dataControl = true;
}

void probeGlobalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener probeListener = {probeGlobal, probeGlobalRemove};

} // namespace

bool WaylandSession::compositorOffersDataControl()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return false;
    Globals globals;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &probeListener, &globals);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return answered && globals.dataControl;
}

WaylandSession *WaylandSession::instance()
{
    // One connection for the run, made on first use and closed with the
    // application; a failed attempt is not repeated.
    static QPointer<WaylandSession> session;
    static bool tried = false;
    if (tried)
        return session;
    tried = true;
    if (!qGuiApp || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return nullptr;
    auto *created = new WaylandSession(display, qGuiApp);
    if (!created->bindGlobals()) {
        delete created;
        return nullptr;
    }
    session = created;
    return session;
}

const wl_registry_listener WaylandSession::registryListener = {WaylandSession::global, WaylandSession::globalRemove};

WaylandSession::WaylandSession(wl_display *display, QObject *parent) : QObject(parent), m_display(display)
{
    // A program that pastes may stop reading what we send it: its closed
    // pipe must fail the write, not end this program.
    ::signal(SIGPIPE, SIG_IGN);
}

WaylandSession::~WaylandSession()
{
    delete m_notifier;
    if (m_virtualKeyboards)
        zwp_virtual_keyboard_manager_v1_destroy(m_virtualKeyboards);
    if (m_dataControl)
        zwlr_data_control_manager_v1_destroy(m_dataControl);
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_registry)
        wl_registry_destroy(m_registry);
    wl_display_disconnect(m_display);
}

bool WaylandSession::bindGlobals()
{
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &registryListener, this);
    if (wl_display_roundtrip(m_display) < 0 || !m_seat || !m_dataControl)
        return false;
    m_notifier = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WaylandSession::readEvents);
    return true;
}

void WaylandSession::global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *self = static_cast<WaylandSession *>(data);
    // Version 1 of each has all that the program uses.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->m_seat)
        self->m_seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, dataControlName) == 0 && !self->m_dataControl)
        self->m_dataControl = static_cast<zwlr_data_control_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0 && !self->m_virtualKeyboards)
        self->m_virtualKeyboards = static_cast<zwp_virtual_keyboard_manager_v1 *>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}

void WaylandSession::globalRemove(void *, wl_registry *, uint32_t) {}

bool WaylandSession::flush()
{
    return wl_display_flush(m_display) >= 0;
}

bool WaylandSession::roundtrip()
{
    return wl_display_roundtrip(m_display) >= 0;
}

void WaylandSession::readEvents()
{
    // Events a roundtrip already read are handled first; then what the
    // socket holds is read without waiting.
    while (wl_display_prepare_read(m_display) != 0)
        wl_display_dispatch_pending(m_display);
    pollfd fd{wl_display_get_fd(m_display), POLLIN, 0};
    bool lost = false;
    if (::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
        lost = wl_display_read_events(m_display) < 0;
    } else {
        wl_display_cancel_read(m_display);
        lost = fd.revents != 0;  // hung up or failed, nothing to read
    }
    if (lost) {
        // The compositor went away: nothing more will come.
        m_notifier->setEnabled(false);
        return;
    }
    wl_display_dispatch_pending(m_display);
    wl_display_flush(m_display);
}
