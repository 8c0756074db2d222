#include "features/capture/ClipboardWatcher.h"

#include "features/capture/ClipboardFilter.h"

#include "platform/SystemClipboard.h"

ClipboardWatcher::ClipboardWatcher(SystemClipboard *clipboard, std::function<bool()> writing,
                                   std::function<bool()> suspended, QObject *parent)
    : QObject(parent), m_clipboard(clipboard), m_writing(std::move(writing)), m_suspended(std::move(suspended))
{
    m_settle.setSingleShot(true);
    m_settle.setTimerType(Qt::PreciseTimer);
    m_settle.setInterval(settleMilliseconds());
    connect(&m_settle, &QTimer::timeout, this, [this] {
        if (!m_watching || !capturable())
            return;
        ++m_reading;
        // The formats are checked where the text is read: on X11 on a thread
        // of its own, so an owner that never answers holds up nothing. The
        // reads are answered in the order they were asked.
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
    return ok && ms >= 0 ? ms : DefaultSettleMs;
}

void ClipboardWatcher::start()
{
    m_watching = true;
}

void ClipboardWatcher::stop()
{
    m_watching = false;
    m_reading = 0;
    m_settle.stop();
}

bool ClipboardWatcher::takeRead()
{
    if (m_reading == 0)
        return false;  // asked before the watch was left
    --m_reading;
    // Archiving may have been suspended while the text was on its way. A
    // write of our own under way does not drop it: the text is another
    // program's, asked for before, and our own content is never read (it
    // carries our mark).
    return m_watching && !m_suspended();
}

bool ClipboardWatcher::capturable() const
{
    // Our own writes are emitted while we own the clipboard (X11 and
    // Wayland's data-control tell us synchronously); they are never clips.
    // What the content offers is asked only when it is read.
    return !m_writing() && !m_suspended() && !m_clipboard->ownsClipboard();
}

void ClipboardWatcher::clipboardChanged()
{
    if (!m_watching)
        return;
    if (!capturable()) {
        // A newer content that is not to be captured replaces the one
        // waiting in the merge window.
        m_settle.stop();
        return;
    }
    // The window runs from the first change: a newer copy within it is what
    // the read takes (a write in steps), and a program that copies without
    // pause is still captured once per window, never starved.
    if (!m_settle.isActive())
        m_settle.start();
}
