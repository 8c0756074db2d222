// Another program on a Wayland desktop that copies several texts one after
// another through the compositor's clipboard-manager interface, for tests of
// quick copies and slow owners: every text is a content of its own, copied a
// set interval after the one before, and each content sends its own text to
// whoever asked for it - also once a newer content replaced it, as a program
// does that already had the request in hand.
//
//   wayland_copy_series [--slow-first MS] INTERVAL_MS TEXT...
//
// --slow-first  the first content sends its text only MS milliseconds after
//               it was asked for it (a slow program)
//
// Says "asked" when the first content is asked for its text, "done" after
// the last copy, and ends once the last content was replaced and every text
// asked for was sent (or with its input).
#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A text asked for and not sent yet.
struct Pending {
    int fd;
    const std::string *text;
    Clock::time_point due;
};

struct State {
    wl_seat *seat = nullptr;
    zwlr_data_control_manager_v1 *manager = nullptr;
    std::vector<Pending> pending;
    int slowMs = 0;
    int cancelled = 0;  // contents replaced so far
};
State state;

struct Copy {
    std::string text;
    bool first = false;
};

void global(void *, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !state.seat)
        state.seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0)
        state.manager = static_cast<zwlr_data_control_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
}
void globalRemove(void *, wl_registry *, uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

void send(void *data, zwlr_data_control_source_v1 *, const char *, int32_t fd)
{
    const auto *copy = static_cast<const Copy *>(data);
    const int delay = copy->first ? state.slowMs : 0;
    state.pending.push_back({fd, &copy->text, Clock::now() + std::chrono::milliseconds(delay)});
    if (copy->first) {
        std::printf("asked\n");
        std::fflush(stdout);
    }
}
void cancelled(void *, zwlr_data_control_source_v1 *source)
{
    ++state.cancelled;
    zwlr_data_control_source_v1_destroy(source);
}
const zwlr_data_control_source_v1_listener sourceListener = {send, cancelled};

// Sends what is due; the time until the next is due (-1: nothing waits).
int sendDue()
{
    int wait = -1;
    const Clock::time_point now = Clock::now();
    for (auto it = state.pending.begin(); it != state.pending.end();) {
        if (it->due <= now) {
            [[maybe_unused]] const ssize_t n = ::write(it->fd, it->text->data(), it->text->size());
            ::close(it->fd);
            it = state.pending.erase(it);
            continue;
        }
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(it->due - now).count()) + 1;
        wait = wait < 0 ? left : std::min(wait, left);
        ++it;
    }
    return wait;
}

} // namespace

int main(int argc, char *argv[])
{
    int arg = 1;
    if (arg + 1 < argc && std::strcmp(argv[arg], "--slow-first") == 0) {
        state.slowMs = std::atoi(argv[arg + 1]);
        arg += 2;
    }
    if (arg + 1 >= argc)
        return 2;
    const int interval = std::atoi(argv[arg++]);
    std::vector<Copy> copies;
    for (; arg < argc; ++arg)
        copies.push_back({argv[arg], copies.empty()});

    // A reader that gave up closes its pipe: our write must just fail.
    std::signal(SIGPIPE, SIG_IGN);
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return 2;
    wl_registry_add_listener(wl_display_get_registry(display), &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!state.seat || !state.manager)
        return 3;
    zwlr_data_control_device_v1 *device = zwlr_data_control_manager_v1_get_data_device(state.manager, state.seat);

    const Clock::time_point start = Clock::now();
    size_t next = 0;
    for (;;) {
        int wait = sendDue();
        if (next < copies.size()) {
            const Clock::time_point due = start + std::chrono::milliseconds(interval * int(next));
            const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count());
            if (left <= 0) {
                zwlr_data_control_source_v1 *source = zwlr_data_control_manager_v1_create_data_source(state.manager);
                zwlr_data_control_source_v1_add_listener(source, &sourceListener, &copies[next]);
                zwlr_data_control_source_v1_offer(source, "text/plain;charset=utf-8");
                zwlr_data_control_source_v1_offer(source, "text/plain");
                zwlr_data_control_device_v1_set_selection(device, source);
                wl_display_flush(display);
                if (++next == copies.size()) {
                    std::printf("done\n");
                    std::fflush(stdout);
                }
                continue;
            }
            wait = wait < 0 ? left : std::min(wait, left);
        } else if (state.cancelled == int(copies.size()) && state.pending.empty()) {
            break;  // the last content was replaced, and every text asked for went out
        }
        wl_display_dispatch_pending(display);
        wl_display_flush(display);
        pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        const int ready = ::poll(fds, 2, wait);
        if (ready > 0 && (fds[1].revents & (POLLIN | POLLHUP)))
            break;
        if (ready > 0 && fds[0].revents && wl_display_dispatch(display) < 0)
            break;
    }
    for (const Pending &p : state.pending)
        ::close(p.fd);
    wl_display_disconnect(display);
    return 0;
}
