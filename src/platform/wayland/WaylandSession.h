#pragma once

#include <QObject>

#include <cstdint>

struct wl_display;
struct wl_registry;
struct wl_registry_listener;
struct wl_seat;
struct zwlr_data_control_manager_v1;
struct zwp_virtual_keyboard_manager_v1;
class QSocketNotifier;

// The program's own connection to the Wayland compositor, beside the
// toolkit's: it binds the seat, the clipboard-manager (data-control) and
// virtual-keyboard interfaces the compositor offers, and dispatches their
// events from the event loop through a socket notifier.
class WaylandSession final : public QObject
{
    Q_OBJECT
public:
    // The session of this run; null unless the toolkit runs on Wayland and
    // the compositor offers a seat and the data-control interface.
    static WaylandSession *instance();

    // Whether the compositor of WAYLAND_DISPLAY offers data-control; asked
    // on a short connection of its own, before the application starts.
    static bool compositorOffersDataControl();

    ~WaylandSession() override;

    wl_display *display() const { return m_display; }
    wl_seat *seat() const { return m_seat; }
    zwlr_data_control_manager_v1 *dataControl() const { return m_dataControl; }
    zwp_virtual_keyboard_manager_v1 *virtualKeyboards() const { return m_virtualKeyboards; }

    // Sends what is queued; false when the connection is lost.
    bool flush();
    // Waits until the compositor handled everything sent so far, handling the
    // events that came meanwhile; false when the connection is lost.
    bool roundtrip();

private:
    explicit WaylandSession(wl_display *display, QObject *parent);
    bool bindGlobals();
    void readEvents();

    static void global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version);
    static void globalRemove(void *data, wl_registry *registry, uint32_t name);
    static const wl_registry_listener registryListener;

    wl_display *m_display;
    wl_registry *m_registry = nullptr;
    wl_seat *m_seat = nullptr;
    zwlr_data_control_manager_v1 *m_dataControl = nullptr;
    zwp_virtual_keyboard_manager_v1 *m_virtualKeyboards = nullptr;
    QSocketNotifier *m_notifier = nullptr;
};
