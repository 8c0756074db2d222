#include "capture/ClipboardWatcher.h"

#include "capture/ClipboardFilter.h"

#include "platform/SystemClipboard.h"

ClipboardWatcher::ClipboardWatcher(SystemClipboard *clipboard, std::function<bool()> blocked, QObject *parent)
    : QObject(parent), m_clipboard(clipboard), m_blocked(std::move(blocked))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMilliseconds());
    connect(&m_settle, &QTimer::timeout, this, [this] {
        if (!m_watching || !capturable())
            return;
        m_reading = true;
        m_clipboard->readText(MaxClipTextBytes);
    });
    connect(m_clipboard, &SystemClipboard::changed, this, &ClipboardWatcher::clipboardChanged);
    connect(m_clipboard, &SystemClipboard::textRead, this, [this](const QString &text) {
        if (takeRead())
            emit captureRequested(text);
    });
    connect(m_clipboard, &SystemClipboard::textTooLarge, this, [this](qint64 bytes) {
        if (takeRead())
            emit captureTooLarge(bytes);
    });
}

int ClipboardWatcher::settleMilliseconds()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("SNAPHOLD_CAPTURE_SETTLE_MS", &ok);
    return ok && ms >= 0 ? ms : 1000;
}

void ClipboardWatcher::start()
{
    m_watching = true;
}

void ClipboardWatcher::stop()
{
    m_watching = false;
    m_reading = false;
    m_settle.stop();
}

bool ClipboardWatcher::takeRead()
{
    const bool wanted = m_reading;
    m_reading = false;
    // Capture may have been switched off while the text was on its way.
    return wanted && m_watching && !m_blocked();
}

bool ClipboardWatcher::capturable() const
{
    // Our own writes are emitted while we own the clipboard (X11 and
    // Wayland's data-control tell us synchronously); they are never clips.
    return !m_blocked() && !m_clipboard->ownsClipboard() && IsCapturableClipboard(m_clipboard->mimeData());
}

void ClipboardWatcher::clipboardChanged()
{
    m_reading = false;  // what is on its way is the older content's text
    if (!m_watching)
        return;
    if (!capturable()) {
        // A newer content that is not to be captured replaces the one waiting.
        m_settle.stop();
        return;
    }
    // The wait runs from the first change: a newer copy meanwhile is what
    // the capture reads, and a program that copies without pause is still
    // captured once per wait, not starved until it stops.
    if (!m_settle.isActive())
        m_settle.start();
}
