// A badly behaved program on a Wayland desktop, for tests, through the
// compositor's clipboard-manager interface:
//   wayland_unruly_client silent      takes the clipboard (a text) and never
//                                     sends it when asked
//   wayland_unruly_client drip N      takes the clipboard and sends N bytes
//                                     of it, one every half second
//   wayland_unruly_client stuck       asks for the clipboard's text and never
//                                     reads it
// Says "ready" once it holds the clipboard (or has asked for it), "asked"
// when a program asks for its text and "given up" when that program closed
// the pipe before the end; ends when another program takes the clipboard
// over, or with its input.
#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct State {
    wl_seat *seat = nullptr;
    zwlr_data_control_manager_v1 *manager = nullptr;
    std::vector<int> asked;   // pipes of readers that asked us
    zwlr_data_control_offer_v1 *offer = nullptr;
    bool replaced = false;
    bool stuck = false;
    int held = -1;            // the pipe we asked for and never read
};

void global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *state = static_cast<State *>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !state->seat)
        state->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0)
        state->manager = static_cast<zwlr_data_control_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
}
void globalRemove(void *, wl_registry *, uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

void send(void *data, zwlr_data_control_source_v1 *, const char *, int32_t fd)
{
    static_cast<State *>(data)->asked.push_back(fd);
    say("asked");
}
void cancelled(void *data, zwlr_data_control_source_v1 *)
{
    static_cast<State *>(data)->replaced = true;
}
const zwlr_data_control_source_v1_listener sourceListener = {send, cancelled};

void offerFormat(void *, zwlr_data_control_offer_v1 *, const char *) {}
const zwlr_data_control_offer_v1_listener offerListener = {offerFormat};

void dataOffer(void *, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
{
    zwlr_data_control_offer_v1_add_listener(offer, &offerListener, nullptr);
}
void selection(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
{
    auto *state = static_cast<State *>(data);
    if (!state->stuck || !offer || state->held >= 0)
        return;
    int fds[2];
    if (::pipe(fds) != 0)
        std::exit(2);
    zwlr_data_control_offer_v1_receive(offer, "text/plain;charset=utf-8", fds[1]);
    ::close(fds[1]);
    state->held = fds[0];
}
void finished(void *, zwlr_data_control_device_v1 *) {}
void primary(void *, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *) {}
const zwlr_data_control_device_v1_listener deviceListener = {dataOffer, selection, finished, primary};

} // namespace

int main(int argc, char *argv[])
{
    const char *mode = argc > 1 ? argv[1] : "";
    const int dripBytes = argc > 2 ? std::atoi(argv[2]) : 0;
    // A reader that gave up closes its pipe: our next write must just fail.
    std::signal(SIGPIPE, SIG_IGN);
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return 2;
    State state;
    state.stuck = std::strcmp(mode, "stuck") == 0;
    wl_registry_add_listener(wl_display_get_registry(display), &registryListener, &state);
    wl_display_roundtrip(display);
    if (!state.seat || !state.manager)
        return 3;
    zwlr_data_control_device_v1 *device = zwlr_data_control_manager_v1_get_data_device(state.manager, state.seat);
    zwlr_data_control_device_v1_add_listener(device, &deviceListener, &state);
    if (!state.stuck) {
        zwlr_data_control_source_v1 *source = zwlr_data_control_manager_v1_create_data_source(state.manager);
        zwlr_data_control_source_v1_add_listener(source, &sourceListener, &state);
        zwlr_data_control_source_v1_offer(source, "text/plain;charset=utf-8");
        zwlr_data_control_source_v1_offer(source, "text/plain");
        zwlr_data_control_device_v1_set_selection(device, source);
    }
    wl_display_roundtrip(display);
    if (state.stuck && state.held < 0)
        return 4;
    say("ready");
    int sent = 0;
    while (!state.replaced) {
        // The readers' pipes are watched for their closing (an error on the
        // writing end).
        std::vector<pollfd> fds = {{wl_display_get_fd(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        for (const int fd : state.asked)
            fds.push_back({fd, 0, 0});
        wl_display_flush(display);
        const int ready = ::poll(fds.data(), fds.size(), 500);
        if (ready > 0 && fds[1].revents)
            break;  // the test closed our input: time to go
        for (size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents) {
                say("given up");
                ::close(fds[i].fd);
                std::erase(state.asked, fds[i].fd);
            }
        }
        if (ready > 0 && fds[0].revents && wl_display_dispatch(display) < 0)
            break;
        if (ready == 0 && std::strcmp(mode, "drip") == 0 && sent < dripBytes) {
            for (const int fd : state.asked)
                [[maybe_unused]] const ssize_t n = ::write(fd, "d", 1);
            if (++sent == dripBytes) {
                for (const int fd : state.asked)
                    ::close(fd);
                state.asked.clear();
            }
        }
    }
    for (const int fd : state.asked)
        ::close(fd);
    if (state.held >= 0)
        ::close(state.held);
    wl_display_disconnect(display);
    return 0;
}
