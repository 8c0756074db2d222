#include "platform/SystemClipboard.h"

#include "platform/x11/X11SelectionReader.h"

#ifdef SNAPHOLD_WAYLAND
#include "platform/wayland/WaylandClipboard.h"
#endif

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

namespace {

// How long a write on a Wayland compositor may take to be announced back.
constexpr int writeAnnouncedMs = 200;

// The toolkit's clipboard: X11 selections (event-driven through XFixes).
// On X11 the text to capture is read on a connection and a thread of our
// own, since the toolkit reads it on the window's thread and a long text (or
// a stalled owner) would freeze the window meanwhile.
class ToolkitClipboard final : public SystemClipboard
{
public:
    explicit ToolkitClipboard(QObject *parent)
        : SystemClipboard(parent), m_clipboard(QGuiApplication::clipboard()),
          m_onWayland(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            m_reader = X11SelectionReader::create();
        connect(m_clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            if (mode != QClipboard::Clipboard)
                return;
            m_announced = true;
            emit changed();
        });
        if (!m_reader)
            return;
        connect(m_reader.get(), &X11SelectionReader::textRead, this, &SystemClipboard::textRead);
        connect(m_reader.get(), &X11SelectionReader::textTooLarge, this, &SystemClipboard::textTooLarge);
        connect(m_reader.get(), &X11SelectionReader::ownerStalled, this, &SystemClipboard::textNotSent);
        connect(m_reader.get(), &X11SelectionReader::connectionLost, this,
                [this] { SystemClipboard::readText(m_maxBytes, m_check); });
    }
    const QMimeData *mimeData() override { return m_clipboard->mimeData(); }
    QString text() override { return m_clipboard->text(); }
    void readText(qint64 maxBytes, const FormatCheck &check) override
    {
        m_maxBytes = maxBytes;
        m_check = check;
        if (m_reader && m_reader->usable())
            m_reader->read(maxBytes, check);
        else
            SystemClipboard::readText(maxBytes, check);
    }
    bool ownsClipboard() const override { return m_clipboard->ownsClipboard(); }
    void setMimeData(QMimeData *data) override
    {
        m_clipboard->setMimeData(data);
        m_announced = false;  // the toolkit's own notice of the write came already
    }
    bool writeTaken(const QString &text) override
    {
        if (!m_onWayland)
            return SystemClipboard::writeTaken(text);
        // The toolkit takes any write for done, but the compositor announces
        // the new selection (to a window with the focus) only when it took
        // it: without data-control that announcement is the only proof.
        if (!m_announced) {
            QEventLoop wait;
            QTimer::singleShot(writeAnnouncedMs, &wait, &QEventLoop::quit);
            connect(m_clipboard, &QClipboard::changed, &wait, &QEventLoop::quit);
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        }
        return m_announced && ownsClipboard();
    }
    void clear() override { m_clipboard->clear(); }

private:
    QClipboard *m_clipboard;
    std::unique_ptr<X11SelectionReader> m_reader;  // null: the toolkit reads
    qint64 m_maxBytes = 0;
    FormatCheck m_check;
    const bool m_onWayland;
    bool m_announced = false;  // the clipboard changed since the last write
};

} // namespace

void SystemClipboard::readText(qint64 maxBytes, const FormatCheck &check)
{
    const QMimeData *data = mimeData();
    if (!data || !check(data->formats())) {
        emit textRead(QString());
        return;
    }
    const QString text = this->text();
    // Three bytes of UTF-8 at most for each UTF-16 unit: only a text that
    // long can be too long.
    if (text.size() > maxBytes / 3) {
        if (const qint64 bytes = text.toUtf8().size(); bytes > maxBytes) {
            emit textTooLarge(bytes);
            return;
        }
    }
    emit textRead(text);
}

std::unique_ptr<SystemClipboard> SystemClipboard::create(QObject *parent)
{
#ifdef SNAPHOLD_WAYLAND
    if (auto wayland = WaylandClipboard::create(parent))
        return wayland;
#endif
    return std::make_unique<ToolkitClipboard>(parent);
}
