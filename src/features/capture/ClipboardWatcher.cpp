#include "features/capture/ClipboardWatcher.h"

#include "features/capture/ClipboardFilter.h"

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
        // The formats are checked where the text is read: on X11 on a thread
        // of its own, so an owner that never answers holds up nothing.
        m_clipboard->readText(MaxClipTextBytes, IsCapturableFormats);
    });
    connect(m_clipboard, &SystemClipboard::changed, this, &ClipboardWatcher::clipboardChanged);
    connect(m_clipboard, &SystemClipboard::textRead, this, [this](const QString &text) {
        if (takeRead())
            emit captureRequested(text);
    });
    connect(m_clipboard, &SystemClipboard::textNotSent, this, [this] {
        if (takeRead())
            emit captureNotSent();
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
    // What the content offers is asked only when it is read.
    return !m_blocked() && !m_clipboard->ownsClipboard();
}

void ClipboardWatcher::clipboardChanged()
{
    // A read on its way goes on: the owner answers with what it holds when
    // it answers, which was on the clipboard then (the reader drops the
    // answer of an owner that lost the clipboard meanwhile). Dropping it
    // would starve capture while a program copies without pause.
    if (!m_watching)
        return;
    if (!capturable()) {
        // A newer content that is not to be captured replaces the one waiting.
        m_settle.stop();
        return;
    }
    // A newer content that offers no text, or a secret, replaces the one
    // waiting too: the read at the end of the wait finds nothing to keep.
    // The wait runs from the first change: a newer copy meanwhile is what
    // the capture reads, and a program that copies without pause is still
    // captured once per wait, not starved until it stops.
    if (!m_settle.isActive())
        m_settle.start();
}
