#pragma once

#include "core/shell/FileUtils.h"

#include <QObject>
#include <QTimer>

#include <functional>

class SystemClipboard;

// The longest clipboard text that becomes a clip (UTF-8 bytes): a list that
// holds it must still open, and list files are read up to MaxListFileBytes.
inline constexpr qint64 MaxClipTextBytes = MaxListFileBytes - (qint64(1) << 20);

// Watches the system clipboard and asks for a capture a while after a new
// content arrived. The wait runs on a timer from the first change (so a
// program that copies without pause is still captured once per wait), and
// the window stays responsive; when it ends, capture is checked again, so a
// write of our own that arrived during the wait is never captured. Only then
// are the offered formats asked and, unless they mark a secret or hold no
// text, the text read - off the window's thread where the desktop allows. A
// read under way goes on when the content changes.
class ClipboardWatcher final : public QObject
{
    Q_OBJECT
public:
    // `blocked` tells whether capture is off right now (the program is
    // writing the clipboard, or archiving is suspended).
    ClipboardWatcher(SystemClipboard *clipboard, std::function<bool()> blocked, QObject *parent = nullptr);

    // The wait before a capture; 1000 ms unless the environment variable
    // SNAPHOLD_CAPTURE_SETTLE_MS (for tests) says otherwise.
    static int settleMilliseconds();

    void start();  // joins: changes are watched from now on
    void stop();   // leaves: nothing more is captured

signals:
    // The clipboard holds a new text to capture; "" when its owner did not
    // send it.
    void captureRequested(const QString &text);
    // The clipboard holds a new text longer than MaxClipTextBytes (`bytes`
    // long, or at least that); it was not read.
    void captureTooLarge(qint64 bytes);
    // The program holding the new content did not send its text in time.
    void captureNotSent();

private:
    void clipboardChanged();
    bool capturable() const;
    // Whether the text now arriving is still to be captured.
    bool takeRead();

    SystemClipboard *m_clipboard;
    std::function<bool()> m_blocked;
    QTimer m_settle;
    bool m_watching = false;
    bool m_reading = false;  // the text of the settled content is on its way
};
