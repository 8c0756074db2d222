#pragma once

#include <QChar>
#include <QObject>

#include <memory>

// System-wide hotkeys and the paste keystroke, as the desktop provides them.
// Where the desktop has neither (no X server), available() is false,
// registrations fail quietly and nothing is sent.
class GlobalHotkeys : public QObject
{
    Q_OBJECT
public:
    enum Modifier { Alt = 1, Control = 2, Shift = 4, Super = 8 };

    // The implementation for the running desktop.
    static std::unique_ptr<GlobalHotkeys> create(QObject *parent = nullptr);

    using QObject::QObject;
    ~GlobalHotkeys() override = default;

    virtual bool available() const = 0;
    // Registers the key (a letter or a digit of the main keyboard) with the
    // modifiers under the id; false when another program holds it.
    virtual bool registerHotkey(int id, int modifiers, QChar key) = 0;
    virtual void unregisterHotkey(int id) = 0;
    // Makes the focused window paste: Shift (and any Alt or Super still held
    // from a hotkey) up, Control down, V down, V up, Control up.
    virtual void sendPasteKeystrokes() = 0;
    // Whether sendPasteKeystrokes() reaches the focused window; where it
    // cannot, the user pastes by hand.
    virtual bool sendsPasteKeystrokes() const { return true; }

signals:
    void activated(int id);
};
