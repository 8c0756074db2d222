// Another program on the desktop that owns the clipboard through the X
// protocol itself, for tests of the ways owners differ. It serves the bytes
// of a file as one text format, in one piece or in parts (INCR), and can
// hold its answers back.
//
//   selection_owner FILE [--target NAME] [--also NAME] [--chunk BYTES] [--announce BYTES] [--hold]
//
// --target   the only text format offered (default UTF8_STRING)
// --also     one more format offered beside the text (a mark such as a
//            password manager's hint); asking for it is refused
// --chunk    send the text in parts of this size (INCR), however short
// --announce the length announced for a text sent in parts (default: its own)
// --hold     say "asked" for every request of the text and answer only when a
//            line comes on stdin - or late, once another program took the
//            clipboard, as a slow owner does
//
// Says "ready" once it owns the clipboard and ends when another program
// takes it.
#include <xcb/xcb.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

xcb_connection_t *c;
xcb_window_t window;
xcb_atom_t clipboardAtom, targetsAtom, incrAtom, textAtom;
xcb_atom_t alsoAtom = XCB_ATOM_NONE;
std::string text;
size_t chunk = 0;
size_t announced = 0;

// A text sent in parts: the next part goes when the requestor deleted the
// property.
struct Transfer {
    xcb_window_t requestor;
    xcb_atom_t property;
    size_t offset;
};
std::vector<Transfer> transfers;
std::vector<xcb_selection_request_event_t> held;

xcb_atom_t atom(const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, false, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

void notify(const xcb_selection_request_event_t &request, xcb_atom_t property)
{
    xcb_selection_notify_event_t event{};
    event.response_type = XCB_SELECTION_NOTIFY;
    event.time = request.time;
    event.requestor = request.requestor;
    event.selection = request.selection;
    event.target = request.target;
    event.property = property;
    xcb_send_event(c, false, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
}

void answer(const xcb_selection_request_event_t &request, bool whole)
{
    if (chunk == 0 || whole) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, textAtom, 8,
                            uint32_t(text.size()), text.data());
    } else {
        const uint32_t length = uint32_t(announced ? announced : text.size());
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, request.requestor, XCB_CW_EVENT_MASK, &mask);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, incrAtom, 32, 1, &length);
        transfers.push_back({request.requestor, request.property, 0});
    }
    notify(request, request.property);
}

void selectionRequested(const xcb_selection_request_event_t &request, bool hold)
{
    if (request.target == targetsAtom) {
        const xcb_atom_t targets[] = {targetsAtom, textAtom, alsoAtom};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM, 32,
                            alsoAtom == XCB_ATOM_NONE ? 2 : 3, targets);
        notify(request, request.property);
    } else if (request.target != textAtom) {
        notify(request, XCB_ATOM_NONE);
    } else if (hold) {
        held.push_back(request);
        std::printf("asked\n");
        std::fflush(stdout);
    } else {
        answer(request, false);
    }
}

void propertyDeleted(const xcb_property_notify_event_t &event)
{
    for (auto it = transfers.begin(); it != transfers.end(); ++it) {
        if (it->requestor != event.window || it->property != event.atom)
            continue;
        const size_t length = std::min(chunk, text.size() - it->offset);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, it->requestor, it->property, textAtom, 8, uint32_t(length),
                            text.data() + it->offset);
        it->offset += length;
        if (length == 0)
            transfers.erase(it);  // the empty part that ends the text was sent
        return;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    std::ifstream in(argv[1], std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::string target = "UTF8_STRING";
    std::string also;
    bool hold = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--target" && i + 1 < argc)
            target = argv[++i];
        else if (arg == "--also" && i + 1 < argc)
            also = argv[++i];
        else if (arg == "--chunk" && i + 1 < argc)
            chunk = std::strtoul(argv[++i], nullptr, 10);
        else if (arg == "--announce" && i + 1 < argc)
            announced = std::strtoul(argv[++i], nullptr, 10);
        else if (arg == "--hold")
            hold = true;
    }

    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    clipboardAtom = atom("CLIPBOARD");
    targetsAtom = atom("TARGETS");
    incrAtom = atom("INCR");
    textAtom = atom(target.c_str());
    if (!also.empty())
        alsoAtom = atom(also.c_str());
    xcb_set_selection_owner(c, window, clipboardAtom, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboardAtom), nullptr);
    const bool owned = owner && owner->owner == window;
    free(owner);
    if (!owned)
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);

    for (;;) {
        pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        poll(fds, hold ? 2 : 1, -1);
        if (hold && (fds[1].revents & (POLLIN | POLLHUP))) {
            char line[64];
            if (read(STDIN_FILENO, line, sizeof line) <= 0)
                hold = false;  // stdin closed: answer from now on
            for (const auto &request : held)
                answer(request, false);
            held.clear();
        }
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            switch (event->response_type & 0x7f) {
            case XCB_SELECTION_REQUEST:
                selectionRequested(*reinterpret_cast<xcb_selection_request_event_t *>(event), hold);
                break;
            case XCB_PROPERTY_NOTIFY: {
                const auto *change = reinterpret_cast<xcb_property_notify_event_t *>(event);
                if (change->state == XCB_PROPERTY_DELETE)
                    propertyDeleted(*change);
                break;
            }
            case XCB_SELECTION_CLEAR:
                // A slow owner's answers still go out, too late.
                for (const auto &request : held)
                    answer(request, true);
                // A round trip, so that the server has handled the answers
                // before it sees this program go.
                free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
                free(event);
                xcb_disconnect(c);
                return 0;
            default:
                break;
            }
            free(event);
        }
        xcb_flush(c);
        if (xcb_connection_has_error(c))
            return 1;
    }
}
