#pragma once

#include <QIcon>
#include <QString>

#include <functional>
#include <memory>

class ClipboardWatcher;
class ClipListDocument;
class ListWindow;
class SystemClipboard;

// Turning new clipboard text into clips, and the commands that steer it:
// suspend archiving, append mode and clearing the clipboard. The tray icon
// shows the state (normal, suspended, appending).
class CaptureCommands final
{
public:
    // `writingClipboard` tells whether the program itself is writing the
    // clipboard (such a change is no new clip); `journalNow` writes a
    // pending record of the list to the recovery journal at once.
    CaptureCommands(ClipListDocument &document, ListWindow &window, SystemClipboard &clipboard,
                    std::function<bool()> writingClipboard, std::function<void()> journalNow);
    ~CaptureCommands();

    // Joins the clipboard's watch: new texts become clips from now on.
    void startWatching();
    // Leaves it: nothing more is captured.
    void stopWatching();

    // Turns the clipboard's new text into a clip.
    void archiveClipboardText(const QString &text);
    void toggleSuspendArchiving();
    // The suspend command's captions, hint and icons for the current state,
    // in the active language.
    void showArchivingState();
    void toggleAppendMode();
    void clearClipboard();

private:
    void clipboardTextTooLarge();
    void clipboardTextNotSent();

    ClipListDocument &m_document;
    ListWindow &m_window;
    SystemClipboard &m_clipboard;
    std::function<bool()> m_writingClipboard;
    std::function<void()> m_journalNow;
    std::unique_ptr<ClipboardWatcher> m_watcher;
    QIcon m_iconNormal, m_iconSuspended, m_iconAppend;
    bool m_appendMode = false;
};
