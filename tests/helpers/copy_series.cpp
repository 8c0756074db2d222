// Another program on the X desktop that copies several texts one after
// another, for tests of quick copies: every text is copied through a window
// of its own, a set interval after the one before, and each window answers
// for its own text - also a request that reached it just before it lost the
// clipboard, as a program that keeps each copy apart does.
//
//   copy_series INTERVAL_MS TEXT...
//
// Says "done" after the last copy and serves the last text until another
// program takes the clipboard over (or its input is closed).
#include <xcb/xcb.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

xcb_connection_t *c;
xcb_atom_t clipboardAtom, targetsAtom, utf8Atom;
std::map<xcb_window_t, std::string> texts;  // the text each copy's window serves

xcb_atom_t atom(const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, false, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

void answer(const xcb_selection_request_event_t &request)
{
    xcb_atom_t property = request.property;
    const auto text = texts.find(request.owner);
    if (text == texts.end()) {
        property = XCB_ATOM_NONE;
    } else if (request.target == targetsAtom) {
        const xcb_atom_t targets[] = {targetsAtom, utf8Atom};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32, 2, targets);
    } else if (request.target == utf8Atom) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, utf8Atom, 8,
                            uint32_t(text->second.size()), text->second.data());
    } else {
        property = XCB_ATOM_NONE;
    }
    xcb_selection_notify_event_t event{};
    event.response_type = XCB_SELECTION_NOTIFY;
    event.time = request.time;
    event.requestor = request.requestor;
    event.selection = request.selection;
    event.target = request.target;
    event.property = property;
    xcb_send_event(c, false, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 2;
    const int interval = std::atoi(argv[1]);
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    clipboardAtom = atom("CLIPBOARD");
    targetsAtom = atom("TARGETS");
    utf8Atom = atom("UTF8_STRING");

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    int next = 2;  // the argument copied next
    xcb_window_t last = XCB_WINDOW_NONE;
    for (;;) {
        int wait = -1;
        if (next < argc) {
            const Clock::time_point due = start + std::chrono::milliseconds(interval * (next - 2));
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
            if (left <= 0) {
                last = xcb_generate_id(c);
                xcb_create_window(c, XCB_COPY_FROM_PARENT, last, screen->root, 0, 0, 1, 1, 0,
                                  XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
                texts[last] = argv[next++];
                xcb_set_selection_owner(c, last, clipboardAtom, XCB_CURRENT_TIME);
                xcb_flush(c);
                if (next == argc) {
                    std::printf("done\n");
                    std::fflush(stdout);
                }
                continue;
            }
            wait = int(left);
        }
        pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        poll(fds, 2, wait);
        if (fds[1].revents & (POLLIN | POLLHUP))
            return 0;
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            const int type = event->response_type & 0x7f;
            if (type == XCB_SELECTION_REQUEST) {
                answer(*reinterpret_cast<xcb_selection_request_event_t *>(event));
            } else if (type == XCB_SELECTION_CLEAR && next == argc
                       && reinterpret_cast<xcb_selection_clear_event_t *>(event)->owner == last) {
                free(event);
                xcb_disconnect(c);
                return 0;
            }
            free(event);
        }
        xcb_flush(c);
        if (xcb_connection_has_error(c))
            return 1;
    }
}
