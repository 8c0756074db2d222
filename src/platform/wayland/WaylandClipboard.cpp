#include "platform/wayland/WaylandClipboard.h"

#include "platform/wayland/WaylandSession.h"
#include "platform/wayland/WaylandTransfers.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <QClipboard>
#include <QGuiApplication>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace {

// How long a fetch the caller waits for may take in all.
constexpr int fetchPatienceMs = 1000;
// How long a program that asked for our content may take to read it all.
constexpr int servePatienceMs = 10000;

// The text formats our own text is offered under: the MIME types Wayland
// programs ask for, and the names programs that come from X11 still use.
const char *const textFormats[] = {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "TEXT", "STRING"};

// The text format to ask an owner for, UTF-8 first; "" when none is offered.
QString textFormatOf(const QStringList &formats)
{
    for (const char *format : {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"}) {
        if (formats.contains(QLatin1String(format)))
            return QLatin1String(format);
    }
    return {};
}

// A bare text/plain is in the locale's encoding, the others in UTF-8.
QString decodeText(const QString &format, const QByteArray &bytes)
{
    return format == QLatin1String("text/plain") ? QString::fromLocal8Bit(bytes) : QString::fromUtf8(bytes);
}

} // namespace

const zwlr_data_control_device_v1_listener WaylandClipboard::deviceListener = {
    WaylandClipboard::dataOffer, WaylandClipboard::selection, WaylandClipboard::finished,
    WaylandClipboard::primarySelection};
const zwlr_data_control_offer_v1_listener WaylandClipboard::offerListener = {WaylandClipboard::offerFormat};
const zwlr_data_control_source_v1_listener WaylandClipboard::sourceListener = {WaylandClipboard::sourceSend,
                                                                               WaylandClipboard::sourceCancelled};

std::unique_ptr<WaylandClipboard> WaylandClipboard::create(QObject *parent)
{
    WaylandSession *session = WaylandSession::instance();
    if (!session)
        return nullptr;
    auto *device = zwlr_data_control_manager_v1_get_data_device(session->dataControl(), session->seat());
    std::unique_ptr<WaylandClipboard> clipboard(new WaylandClipboard(session, device, parent));
    // The current selection is announced at once.
    session->roundtrip();
    return clipboard;
}

WaylandClipboard::WaylandClipboard(WaylandSession *session, zwlr_data_control_device_v1 *device, QObject *parent)
    : SystemClipboard(parent), m_session(session), m_device(device), m_reader(new PipeReader(this))
{
    zwlr_data_control_device_v1_add_listener(m_device, &deviceListener, this);
    connect(m_reader, &PipeReader::finished, this, [this](const PipeRead &result) {
        const QString format = m_readFormats.empty() ? QString() : m_readFormats.front();
        if (!m_readFormats.empty())
            m_readFormats.pop_front();
        switch (result.outcome) {
        case PipeRead::Outcome::Done:
            emit textRead(decodeText(format, result.bytes));
            break;
        case PipeRead::Outcome::TooLarge:
            emit textTooLarge(result.size);
            break;
        case PipeRead::Outcome::Stalled:
            emit textNotSent();
            break;
        case PipeRead::Outcome::Cancelled:
            break;
        }
    });
}

WaylandClipboard::~WaylandClipboard()
{
    m_reader->cancel();
    destroyOwnSource();
    for (auto &offer : m_announced)
        zwlr_data_control_offer_v1_destroy(offer->offer);
    if (m_current)
        zwlr_data_control_offer_v1_destroy(m_current->offer);
    if (m_device)
        zwlr_data_control_device_v1_destroy(m_device);
    m_session->flush();
}

const QMimeData *WaylandClipboard::mimeData()
{
    return m_content.get();
}

QString WaylandClipboard::text()
{
    if (!m_content)
        return {};
    const QString format = textFormatOf(m_content->formats());
    return format.isEmpty() ? QString() : decodeText(format, fetch(format));
}

void WaylandClipboard::readText(qint64 maxBytes, const FormatCheck &check)
{
    // The owner is asked at once, while its content is the clipboard's: the
    // compositor hands our pipe to it, and it sends its text even once a
    // newer content replaced it. The reads already under way go on, and
    // every outcome comes in the order asked.
    // Our own content is never read (it is never a clip, and only this
    // thread could serve it).
    const QString format = m_content && !m_source ? textFormatOf(m_content->formats()) : QString();
    const int fd = format.isEmpty() || !check(m_content->formats()) ? -1 : receive(format);
    if (fd < 0) {
        m_readFormats.push_back(QString());
        m_reader->post(PipeRead{});  // no text
        return;
    }
    m_readFormats.push_back(format);
    m_reader->read(fd, maxBytes);
}

bool WaylandClipboard::writeTaken(const QString &)
{
    return m_source != nullptr && m_sourceSelected;
}

bool WaylandClipboard::ownsClipboard() const
{
    // Also what the toolkit wrote for a window of ours (a copy out of the
    // grid's editor), as on X11.
    return m_source != nullptr || QGuiApplication::clipboard()->ownsClipboard();
}

void WaylandClipboard::setMimeData(QMimeData *data)
{
    std::unique_ptr<QMimeData> owned(data);
    if (!m_device)
        return;
    destroyOwnSource();
    for (const QString &format : data->formats())
        m_sourceData.insert(format, data->data(format));
    if (data->hasText()) {
        const QByteArray text = data->text().toUtf8();
        for (const char *format : textFormats)
            m_sourceData.insert(QLatin1String(format), text);
    }
    m_source = zwlr_data_control_manager_v1_create_data_source(m_session->dataControl());
    zwlr_data_control_source_v1_add_listener(m_source, &sourceListener, this);
    for (auto it = m_sourceData.cbegin(); it != m_sourceData.cend(); ++it)
        zwlr_data_control_source_v1_offer(m_source, it.key().toUtf8().constData());
    zwlr_data_control_device_v1_set_selection(m_device, m_source);
    // The compositor's announcement of our own content is handled now, while
    // the caller still marks the write as ours.
    m_session->roundtrip();
}

void WaylandClipboard::clear()
{
    if (!m_device)
        return;
    destroyOwnSource();
    zwlr_data_control_device_v1_set_selection(m_device, nullptr);
    m_session->roundtrip();
}

void WaylandClipboard::destroyOwnSource()
{
    if (m_source)
        zwlr_data_control_source_v1_destroy(m_source);
    m_source = nullptr;
    m_sourceSelected = false;
    m_sourceData.clear();
}

int WaylandClipboard::receive(const QString &format)
{
    if (!m_current)
        return -1;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    zwlr_data_control_offer_v1_receive(m_current->offer, format.toUtf8().constData(), fds[1]);
    m_session->flush();
    ::close(fds[1]);
    return fds[0];
}

QByteArray WaylandClipboard::fetch(const QString &format)
{
    // Our own content is answered here: asking the compositor would make us
    // wait for a send that only this same thread could answer.
    if (m_source)
        return m_sourceData.value(format);
    const int fd = receive(format);
    if (fd < 0)
        return {};
    const PipeRead read = ReadPipe(fd, -1, fetchPatienceMs, fetchPatienceMs);
    ::close(fd);
    return read.bytes;
}

QVariant WaylandClipboard::OfferData::retrieveData(const QString &format, QMetaType) const
{
    if (!m_formats.contains(format))
        return {};
    return m_clipboard->fetch(format);
}

void WaylandClipboard::dataOffer(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
{
    auto *self = static_cast<WaylandClipboard *>(data);
    self->m_announced.push_back(std::make_unique<Offer>(Offer{offer, {}}));
    zwlr_data_control_offer_v1_add_listener(offer, &offerListener, self->m_announced.back().get());
}

void WaylandClipboard::offerFormat(void *data, zwlr_data_control_offer_v1 *, const char *format)
{
    static_cast<Offer *>(data)->formats << QString::fromUtf8(format);
}

void WaylandClipboard::selection(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
{
    auto *self = static_cast<WaylandClipboard *>(data);
    if (self->m_current)
        zwlr_data_control_offer_v1_destroy(self->m_current->offer);
    self->m_current.reset();
    // The selected offer becomes the content; any other announced offer is
    // of no further use.
    for (auto &announced : self->m_announced) {
        if (announced->offer == offer)
            self->m_current = std::move(announced);
        else
            zwlr_data_control_offer_v1_destroy(announced->offer);
    }
    self->m_announced.clear();
    // A text on its way from the owner before goes on: it was that content's.
    // Our own write is confirmed when the compositor selects an offer of
    // exactly our formats while our source still stands.
    if (self->m_source && self->m_current) {
        const QStringList offered = self->m_current->formats;
        self->m_sourceSelected = offered.size() == self->m_sourceData.size()
            && std::all_of(offered.cbegin(), offered.cend(),
                           [self](const QString &format) { return self->m_sourceData.contains(format); });
    }
    self->m_content.reset(self->m_current ? new OfferData(self, self->m_current->formats) : nullptr);
    emit self->changed();
}

void WaylandClipboard::primarySelection(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
{
    // Not asked for (version 1 is bound); an offer that comes anyway is let go.
    auto *self = static_cast<WaylandClipboard *>(data);
    std::erase_if(self->m_announced, [offer](const std::unique_ptr<Offer> &announced) {
        if (announced->offer != offer)
            return false;
        zwlr_data_control_offer_v1_destroy(offer);
        return true;
    });
}

void WaylandClipboard::finished(void *data, zwlr_data_control_device_v1 *)
{
    // The seat went away: the clipboard cannot be watched or written any more.
    auto *self = static_cast<WaylandClipboard *>(data);
    zwlr_data_control_device_v1_destroy(self->m_device);
    self->m_device = nullptr;
}

void WaylandClipboard::sourceSend(void *data, zwlr_data_control_source_v1 *source, const char *format, int32_t fd)
{
    auto *self = static_cast<WaylandClipboard *>(data);
    if (source != self->m_source) {
        ::close(fd);
        return;
    }
    // Served from the event loop: a reader that stops reading holds up
    // nothing, and is given up after a while.
    PipeWriter::serve(fd, self->m_sourceData.value(QString::fromUtf8(format)), servePatienceMs, self);
}

void WaylandClipboard::sourceCancelled(void *data, zwlr_data_control_source_v1 *source)
{
    // Another content replaced ours.
    auto *self = static_cast<WaylandClipboard *>(data);
    if (source == self->m_source)
        self->destroyOwnSource();
}
