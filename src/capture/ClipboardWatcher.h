#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class SystemClipboard;

// Watches the system clipboard and asks for a capture once a new content
// that may become a clip has settled. The settle wait runs on a timer, so the
// window stays responsive; when it ends the content is checked again, so a
// write of our own (or a secret) that arrived during the wait is never
// captured.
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
    // The clipboard holds a new text to capture.
    void captureRequested();

private:
    void clipboardChanged();
    bool capturable() const;

    SystemClipboard *m_clipboard;
    std::function<bool()> m_blocked;
    QTimer m_settle;
    bool m_watching = false;
};
