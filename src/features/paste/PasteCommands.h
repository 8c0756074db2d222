#pragma once

#include <QObject>
#include <QString>

#include <memory>

class ClipListDocument;
class GlobalHotkeys;
class ListWindow;
class PasteMenu;
class SystemClipboard;

// Putting clips back on the clipboard, and pasting them into other programs
// with the system-wide hotkeys and the paste menu at the pointer. Owns the
// clipboard the program writes (capture watches the same one) and the
// hotkeys; a press on a clip row copies that clip.
class PasteCommands final : public QObject
{
    Q_OBJECT
public:
    PasteCommands(ClipListDocument &document, ListWindow &window);
    ~PasteCommands() override;

    // The desktop's clipboard, which capture watches.
    SystemClipboard &clipboard() const { return *m_clipboard; }
    // The program is writing the clipboard: the change is not a new clip.
    bool isWritingClipboard() const { return m_writingClipboard; }

    // Writes the text to the clipboard so that capture never takes it for a
    // new clip; throws SnapholdError("Cannot set clipboard") after three tries.
    void putTextOnClipboard(const QString &text);
    void copyCurrentClip();
    void copyAllClips();

    // The system-wide hotkeys of the settings; a status line for each that
    // another program holds.
    void registerHotkeys();
    void unregisterHotkeys();
    // What a hotkey does; an empty text when done, NothingToPaste when there
    // is no current clip, otherwise why it failed.
    QString runHotkeyAction(int id);
    static inline const QString NothingToPaste = QStringLiteral("There is no current clip to paste");
    // Pastes the clip of a grid row into the focused program, as a row-paste
    // hotkey does; an empty text when done, otherwise why it failed. An
    // empty row pastes nothing and leaves the clipboard as it is; the status
    // line says so.
    QString pasteClipOfRow(int row);
    // Puts the clip of a row on the clipboard, as a press on it does.
    QString copyClipOfRow(int row);

    // The paste menu at the pointer, which the paste menu hotkey opens.
    PasteMenu &pasteMenu() const { return *m_pasteMenu; }

private:
    void clipGridMousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int col, int row);
    void clipGridClicked();
    void hotkeyActivated(int id);
    void sendPaste();  // the paste keystroke after a clip went on the clipboard
    void reportFailure(const QString &failure);

    ClipListDocument &m_document;
    ListWindow &m_window;
    std::unique_ptr<SystemClipboard> m_clipboard;
    std::unique_ptr<GlobalHotkeys> m_hotkeys;
    std::unique_ptr<PasteMenu> m_pasteMenu;
    bool m_writingClipboard = false;
    QString m_notice;  // the last failure said in the status line
};
