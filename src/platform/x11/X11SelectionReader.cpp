#include "platform/x11/X11SelectionReader.h"

#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

namespace {

// How long the owner of the clipboard may take to answer, or to send the
// next part of a long text, before the read gives up.
constexpr int patienceMs = 3000;
// The most asked of the X server in one reply, in 32-bit units (1 MB).
constexpr uint32_t chunkWords = 256 * 1024;

// The text formats asked for, best first; an owner that refuses one is asked
// for the next. The first two and the last are UTF-8, the others Latin-1.
constexpr std::array<const char *, 5> targetNames{"UTF8_STRING", "text/plain;charset=utf-8", "STRING", "TEXT",
                                                   "text/plain"};
// The property of the requesting window that owners write into.
constexpr char propertyName[] = "SNAPHOLD_CLIPBOARD";

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

// The transfer itself, on the reader's thread: asks the clipboard's owner to
// convert the selection into a property of a hidden window, and reads the
// property, in one piece or incrementally (INCR) as the owner sends it.
//
// Every read asks through a window of its own, made for it: an owner still
// answering an older read (a late refusal, the next part of a long text)
// writes to a window that is gone, never into the current read. Changes of
// the clipboard's owner come on this same connection, in order with the
// owner's answers, and each carries the number of the last of our requests
// the X server had handled: a change that came after the server handed our
// question for the text to the owner leaves the read going - that owner
// answers for the content it held, which is kept before the newer one. A
// change before that starts the read afresh, on the new content, so a secret
// copied between the question for the formats and the one for the text is
// never fetched. A content already read is not read again.
class SelectionTransfer final : public QObject
{
public:
    using Outcome = X11SelectionReader::Outcome;

    // Null when the display cannot be reached.
    static std::unique_ptr<SelectionTransfer> open();
    ~SelectionTransfer() override;
    SelectionTransfer(const SelectionTransfer &) = delete;
    SelectionTransfer &operator=(const SelectionTransfer &) = delete;

    // On the transfer's thread, before any read.
    void begin(X11SelectionReader *reader);
    // Reads now, or after the reads asked before.
    void enqueue(qint64 maxBytes, const X11SelectionReader::FormatCheck &check);

private:
    enum class Stage { Idle, Formats, Converting, Incremental };
    struct Request {
        qint64 maxBytes;
        X11SelectionReader::FormatCheck check;
    };

    SelectionTransfer(xcb_connection_t *connection, xcb_window_t window, uint8_t ownerChangeEvent);
    void startNext();
    void start(const Request &request);
    void pump();
    void restart();
    void newRequestor();
    void handle(const xcb_generic_event_t *event);
    void selectionNotified(const xcb_selection_notify_event_t &event);
    void propertyChanged(const xcb_property_notify_event_t &event);
    void ask(Stage stage, xcb_atom_t target);
    void formatsArrived();
    bool takeProperty(xcb_atom_t *type);
    void finish(Outcome outcome, qint64 bytes = 0);
    bool stillWanted();
    xcb_window_t owner();
    QString decoded() const;

    xcb_connection_t *m_connection;
    xcb_window_t m_window;                      // hears of owner changes
    xcb_window_t m_requestor = XCB_WINDOW_NONE;  // asks, for the read under way
    xcb_window_t m_root;
    uint8_t m_ownerChangeEvent;
    xcb_atom_t m_clipboard;
    xcb_atom_t m_incr;
    xcb_atom_t m_targetsAtom;
    std::array<xcb_atom_t, targetNames.size()> m_targets{};
    xcb_atom_t m_property;
    X11SelectionReader *m_reader = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_patience = nullptr;
    bool m_lost = false;
    // Owner changes seen, and which content (counted so) the last text
    // handed over was read from.
    quint64 m_generation = 0;
    std::optional<quint64> m_deliveredGeneration;
    std::deque<Request> m_queue;  // reads asked while one was under way
    bool m_busy = false;          // a read is under way

    // The read under way.
    Stage m_stage = Stage::Idle;
    quint64 m_readGeneration = 0;  // the content it reads
    unsigned int m_askSequence = 0;  // our request that asked the owner
    bool m_ownerMoved = false;  // the owner lost the clipboard after it was asked
    qint64 m_maxBytes = 0;
    X11SelectionReader::FormatCheck m_check;
    size_t m_target = 0;
    xcb_atom_t m_type = XCB_ATOM_NONE;
    QByteArray m_bytes;
};

std::unique_ptr<SelectionTransfer> SelectionTransfer::open()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    // Owner changes come through XFixes; without it the toolkit reads.
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    const Reply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    if (!xfixes || !xfixes->present || !version) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    std::unique_ptr<SelectionTransfer> transfer(
        new SelectionTransfer(connection, window, uint8_t(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY)));
    if (xcb_connection_has_error(connection) || !transfer->m_clipboard)
        return nullptr;
    xcb_xfixes_select_selection_input(connection, window, transfer->m_clipboard,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(connection);
    return transfer;
}

SelectionTransfer::SelectionTransfer(xcb_connection_t *connection, xcb_window_t window, uint8_t ownerChangeEvent)
    : m_connection(connection), m_window(window),
      m_root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root), m_ownerChangeEvent(ownerChangeEvent),
      m_clipboard(internAtom(connection, "CLIPBOARD")), m_incr(internAtom(connection, "INCR")),
      m_targetsAtom(internAtom(connection, "TARGETS")), m_property(internAtom(connection, propertyName))
{
    for (size_t i = 0; i < targetNames.size(); ++i)
        m_targets[i] = internAtom(connection, targetNames[i]);
}

SelectionTransfer::~SelectionTransfer()
{
    if (m_requestor != XCB_WINDOW_NONE)
        xcb_destroy_window(m_connection, m_requestor);
    xcb_destroy_window(m_connection, m_window);
    xcb_disconnect(m_connection);
}

// A window of its own for the read that starts; the last read's goes, and
// with it whatever its owner still sends.
void SelectionTransfer::newRequestor()
{
    if (m_requestor != XCB_WINDOW_NONE)
        xcb_destroy_window(m_connection, m_requestor);
    m_requestor = xcb_generate_id(m_connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_requestor, m_root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
}

void SelectionTransfer::begin(X11SelectionReader *reader)
{
    m_reader = reader;
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    QObject::connect(m_notifier, &QSocketNotifier::activated, this, &SelectionTransfer::pump);
    m_patience = new QTimer(this);
    m_patience->setSingleShot(true);
    m_patience->setInterval(patienceMs);
    QObject::connect(m_patience, &QTimer::timeout, this, [this] {
        if (stillWanted())
            finish(Outcome::Stalled);  // nothing half-read is kept
    });
}

void SelectionTransfer::enqueue(qint64 maxBytes, const X11SelectionReader::FormatCheck &check)
{
    m_queue.push_back({maxBytes, check});
    startNext();
}

void SelectionTransfer::startNext()
{
    // A read may end at once (nothing new to read): the next starts then.
    while (!m_busy && !m_queue.empty()) {
        Request request = std::move(m_queue.front());
        m_queue.pop_front();
        start(request);
    }
}

void SelectionTransfer::start(const Request &request)
{
    m_busy = true;
    m_stage = Stage::Idle;
    m_patience->stop();
    m_maxBytes = request.maxBytes;
    m_check = request.check;
    if (m_lost) {
        finish(Outcome::ConnectionLost);
        return;
    }
    if (!stillWanted()) {
        m_busy = false;
        return;
    }
    // Asking for the owner is a round trip: every owner change before it
    // has arrived and is counted once the events waiting are handled.
    owner();
    while (xcb_generic_event_t *event = xcb_poll_for_queued_event(m_connection)) {
        handle(event);
        std::free(event);
    }
    if (m_deliveredGeneration == m_generation) {
        finish(Outcome::Nothing);  // read already, and the clipboard has not changed since
        return;
    }
    restart();
}

// Reads the current content from the start, through a new window.
void SelectionTransfer::restart()
{
    m_readGeneration = m_generation;
    m_ownerMoved = false;
    m_target = 0;
    m_bytes = QByteArray();
    newRequestor();
    ask(Stage::Formats, m_targetsAtom);  // the offered formats first, before any text
}

xcb_window_t SelectionTransfer::owner()
{
    const Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_clipboard), nullptr));
    return reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
}

// Asks the owner to convert the clipboard to `target` into our property.
void SelectionTransfer::ask(Stage stage, xcb_atom_t target)
{
    m_stage = stage;
    xcb_delete_property(m_connection, m_requestor, m_property);
    m_askSequence =
        xcb_convert_selection(m_connection, m_requestor, m_clipboard, target, m_property, XCB_CURRENT_TIME).sequence;
    xcb_flush(m_connection);
    m_patience->start();
}

// The offered formats are in m_bytes (a list of atoms): their names, as the
// toolkit gives them, decide whether the text is asked for.
void SelectionTransfer::formatsArrived()
{
    const qsizetype count = m_bytes.size() / qsizetype(sizeof(xcb_atom_t));
    std::vector<xcb_get_atom_name_cookie_t> cookies;
    cookies.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        xcb_atom_t atom = XCB_ATOM_NONE;
        std::memcpy(&atom, m_bytes.constData() + i * qsizetype(sizeof atom), sizeof atom);
        cookies.push_back(xcb_get_atom_name(m_connection, atom));
    }
    m_bytes = QByteArray();
    QStringList formats;
    for (const xcb_get_atom_name_cookie_t cookie : cookies) {
        const Reply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(m_connection, cookie, nullptr));
        if (!reply)
            continue;
        const QString name = QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                                                 xcb_get_atom_name_name_length(reply.get()));
        // The toolkit offers the X text targets as plain text.
        const bool xText = name == QLatin1String("UTF8_STRING") || name == QLatin1String("STRING")
            || name == QLatin1String("TEXT") || name == QLatin1String("COMPOUND_TEXT");
        formats << (xText ? QStringLiteral("text/plain") : name);
    }
    if (xcb_connection_has_error(m_connection)) {
        finish(Outcome::ConnectionLost);
        return;
    }
    if (!m_check || !m_check(formats)) {
        finish(Outcome::Nothing);  // nothing to keep, or a secret: never fetched
        return;
    }
    ask(Stage::Converting, m_targets[m_target]);
}

void SelectionTransfer::pump()
{
    // Replies waited for while handling an event may bring further events
    // along; they are handled here too, as the socket will not signal them.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        handle(event);
        std::free(event);
    }
    if (!m_lost && xcb_connection_has_error(m_connection)) {
        m_lost = true;
        m_notifier->setEnabled(false);
        if (m_stage != Stage::Idle)
            finish(Outcome::ConnectionLost);
    }
}

void SelectionTransfer::handle(const xcb_generic_event_t *event)
{
    if ((event->response_type & 0x7f) == m_ownerChangeEvent) {
        ++m_generation;
        if (m_stage == Stage::Idle || m_ownerMoved || !stillWanted())
            return;
        // The server had handled our question for the text when the owner
        // changed: the owner had it while it held the content, and its
        // answer (or the rest of a long text) is that content's.
        const bool askedBefore = int32_t(event->full_sequence - m_askSequence) >= 0;
        if (m_stage == Stage::Incremental || (m_stage == Stage::Converting && askedBefore)) {
            m_ownerMoved = true;
            return;
        }
        // Otherwise the read asks the new content afresh.
        restart();
        return;
    }
    switch (event->response_type & 0x7f) {
    case XCB_SELECTION_NOTIFY:
        selectionNotified(*reinterpret_cast<const xcb_selection_notify_event_t *>(event));
        break;
    case XCB_PROPERTY_NOTIFY:
        propertyChanged(*reinterpret_cast<const xcb_property_notify_event_t *>(event));
        break;
    default:
        break;  // errors of requests nobody waits for, and events not asked for
    }
}

bool SelectionTransfer::stillWanted()
{
    if (!m_reader->m_stopping.load())
        return true;
    // The reader goes: an incremental owner that finds its part never taken
    // gives up on its own.
    m_stage = Stage::Idle;
    m_patience->stop();
    m_bytes = QByteArray();
    m_queue.clear();
    m_busy = false;
    return false;
}

void SelectionTransfer::selectionNotified(const xcb_selection_notify_event_t &event)
{
    const bool formats = m_stage == Stage::Formats;
    if ((!formats && m_stage != Stage::Converting) || event.requestor != m_requestor
        || event.selection != m_clipboard || event.target != (formats ? m_targetsAtom : m_targets[m_target])
        || !stillWanted())
        return;
    if (event.property == XCB_ATOM_NONE) {
        // Refused (or nobody owns the clipboard): no formats offered means no
        // text either; a text format refused leaves the next, if any - but
        // not once the owner lost the clipboard, as the next question would
        // go to the new owner.
        if (!formats && !m_ownerMoved && ++m_target < m_targets.size())
            ask(Stage::Converting, m_targets[m_target]);
        else
            finish(Outcome::Nothing);
        return;
    }
    if (event.property != m_property)
        return;
    xcb_atom_t type = XCB_ATOM_NONE;
    if (!takeProperty(&type))
        return;
    if (formats) {
        if (type == XCB_ATOM_ATOM)
            formatsArrived();
        else
            finish(Outcome::Nothing);  // not a list of formats
        return;
    }
    if (type != m_incr) {
        m_type = type;
        finish(Outcome::Text);
        return;
    }
    // A long text comes in parts. The INCR value is a lower bound of its
    // length; taking (deleting) the property asked for the first part.
    uint32_t announced = 0;
    if (m_bytes.size() >= 4)
        std::memcpy(&announced, m_bytes.constData(), sizeof announced);
    m_bytes = QByteArray();
    if (announced > m_maxBytes) {
        finish(Outcome::TooLarge, announced);
        return;
    }
    m_bytes.reserve(announced);
    m_stage = Stage::Incremental;
    m_patience->start();
}

void SelectionTransfer::propertyChanged(const xcb_property_notify_event_t &event)
{
    if (m_stage != Stage::Incremental || event.window != m_requestor || event.atom != m_property
        || event.state != XCB_PROPERTY_NEW_VALUE || !stillWanted())
        return;
    const qsizetype before = m_bytes.size();
    xcb_atom_t type = XCB_ATOM_NONE;
    if (!takeProperty(&type))
        return;
    if (m_bytes.size() == before) {
        finish(Outcome::Text);  // an empty part ends the text
        return;
    }
    m_type = type;
    m_patience->start();
}

// Appends the value of the current property to the text and deletes the
// property, which tells an incremental owner to send the next part. False
// when the read ended here (the text is too long, or the connection broke).
bool SelectionTransfer::takeProperty(xcb_atom_t *type)
{
    for (uint32_t offset = 0;;) {
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, false, m_requestor, m_property, XCB_GET_PROPERTY_TYPE_ANY, offset, chunkWords),
            nullptr));
        if (!reply) {
            finish(xcb_connection_has_error(m_connection) ? Outcome::ConnectionLost : Outcome::Nothing);
            return false;
        }
        const int length = xcb_get_property_value_length(reply.get());
        const qint64 total = m_bytes.size() + length + qint64(reply->bytes_after);
        if (total > m_maxBytes && reply->type != m_incr) {
            xcb_delete_property(m_connection, m_requestor, m_property);
            xcb_flush(m_connection);
            finish(Outcome::TooLarge, total);
            return false;
        }
        m_bytes.append(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
        *type = reply->type;
        if (reply->bytes_after == 0)
            break;
        offset += uint32_t(length) / 4;
    }
    xcb_delete_property(m_connection, m_requestor, m_property);
    xcb_flush(m_connection);
    return true;
}

QString SelectionTransfer::decoded() const
{
    // Owners may end the text with a NUL, which is no part of it.
    QByteArrayView bytes(m_bytes);
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    const bool utf8 = m_type == m_targets[0] || m_type == m_targets[1] || m_type == m_targets[4];
    return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

void SelectionTransfer::finish(Outcome outcome, qint64 bytes)
{
    // The text is that of the content the read started on: an owner that
    // lost the clipboard after it was asked still answers for what it held.
    if (outcome == Outcome::Text)
        m_deliveredGeneration = m_readGeneration;
    m_stage = Stage::Idle;
    m_patience->stop();
    // Decoded here, so that the window only receives the finished text.
    const QString text = outcome == Outcome::Text ? decoded() : QString();
    m_bytes = QByteArray();
    m_busy = false;
    m_reader->deliver(outcome, text, bytes);
    // The next read starts from the event loop, not inside the handling of
    // the event that ended this one.
    if (!m_queue.empty())
        QMetaObject::invokeMethod(this, [this] { startNext(); }, Qt::QueuedConnection);
}

std::unique_ptr<X11SelectionReader> X11SelectionReader::create(QObject *parent)
{
    std::unique_ptr<SelectionTransfer> transfer = SelectionTransfer::open();
    if (!transfer)
        return nullptr;
    return std::unique_ptr<X11SelectionReader>(new X11SelectionReader(std::move(transfer), parent));
}

X11SelectionReader::X11SelectionReader(std::unique_ptr<SelectionTransfer> transfer, QObject *parent)
    : QObject(parent), m_transfer(transfer.release())
{
    m_thread.setObjectName(QStringLiteral("clipboard reader"));
    m_transfer->moveToThread(&m_thread);
    // Both run on the reader's thread: set-up before any read, and the
    // transfer's end after the last.
    connect(&m_thread, &QThread::started, m_transfer, [this] { m_transfer->begin(this); }, Qt::DirectConnection);
    connect(&m_thread, &QThread::finished, m_transfer, [this] { delete m_transfer; }, Qt::DirectConnection);
    m_thread.start();
}

X11SelectionReader::~X11SelectionReader()
{
    m_stopping = true;
    m_thread.quit();
    m_thread.wait();
}

void X11SelectionReader::read(qint64 maxBytes, const FormatCheck &check)
{
    QMetaObject::invokeMethod(
        m_transfer, [transfer = m_transfer, maxBytes, check] { transfer->enqueue(maxBytes, check); },
        Qt::QueuedConnection);
}

void X11SelectionReader::deliver(Outcome outcome, const QString &text, qint64 bytes)
{
    // Handed over in the order the reads ended, which is the order asked.
    QMetaObject::invokeMethod(
        this,
        [this, outcome, text, bytes] {
            if (outcome == Outcome::ConnectionLost)
                m_broken = true;
            if (m_stopping.load())
                return;
            switch (outcome) {
            case Outcome::Text:
                emit textRead(text);
                break;
            case Outcome::Stalled:
                emit ownerStalled();
                break;
            case Outcome::Nothing:
                emit textRead(QString());
                break;
            case Outcome::TooLarge:
                emit textTooLarge(bytes);
                break;
            case Outcome::ConnectionLost:
                emit connectionLost();
                break;
            }
        },
        Qt::QueuedConnection);
}
