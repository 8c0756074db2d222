#pragma once

#include "core/shell/FileUtils.h"

#include <QObject>
#include <QTimer>

#include <functional>

class SystemClipboard;

// The longest clipboard text that becomes a clip (UTF-8 bytes): a list that
// holds it must still open, and list files are read up to MaxListFileBytes.
inline constexpr qint64 MaxClipTextBytes = MaxListFileBytes - (qint64(1) << 20);

// Watches the system clipboard and captures every new content another
// program puts there, in the order they came. A new content is read after a
// short merge window from its first change, so that a program that writes the
// clipboard in steps (one content replaced by the next within a few
// milliseconds) gives one clip, while copies a tenth of a second apart each
// give their own. Capture is checked again when the window ends, so a write
// of our own that arrived meanwhile is never captured. Only then are the
// offered formats asked and, unless they mark a secret or hold no text, the
// text read - off the window's thread where the desktop allows. A read under
// way is never dropped for a newer content: it finishes (or is given up at
// its own deadline) and its text comes before the newer one's.
class ClipboardWatcher final : public QObject
{
    Q_OBJECT
public:
    // `writing` tells whether the program itself is writing the clipboard
    // right now, `suspended` whether archiving is suspended.
    ClipboardWatcher(SystemClipboard *clipboard, std::function<bool()> writing, std::function<bool()> suspended,
                     QObject *parent = nullptr);

    // The merge window before a new content is read; a few milliseconds
    // unless the environment variable SNAPHOLD_CAPTURE_SETTLE_MS (for tests)
    // says otherwise.
    static int settleMilliseconds();
    static constexpr int DefaultSettleMs = 5;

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
    // Whether the text now arriving (the oldest read asked for) is still to
    // be captured.
    bool takeRead();

    SystemClipboard *m_clipboard;
    std::function<bool()> m_writing;
    std::function<bool()> m_suspended;
    QTimer m_settle;
    bool m_watching = false;
    int m_reading = 0;  // reads asked for whose text has not arrived yet
};
