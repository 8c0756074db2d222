#pragma once

class QAction;
class QIcon;
class QString;
class QWidget;

// What a feature may ask of the window it works in. A feature is given this
// and the clip list document, never the window itself.
class ListWindow
{
public:
    // A line in the status panel.
    virtual void showStatus(const QString &text) = 0;
    virtual QString statusText() const = 0;
    // An error in a box of its own, shown after the running command has
    // returned, so that a hotkey or a paste is never held up by it.
    virtual void reportError(const QString &message) = 0;
    // The parent of the feature's dialogs and questions.
    virtual QWidget *dialogParent() = 0;
    // A menu or toolbar action by its object name ("SaveClipList1").
    virtual QAction *action(const QString &name) const = 0;

    // --- the tray icon
    virtual void setTrayHint(const QString &hint) = 0;
    virtual void setTrayIcon(const QIcon &icon) = 0;

    // --- the window's states
    virtual bool isMinimizedToTray() const = 0;
    virtual void minimizeToTray() = 0;
    virtual void restoreFromTray() = 0;
    // Puts the window into the stay-on-top layer or takes it out (so that a
    // question is not hidden behind it), keeping it shown or hidden.
    virtual void setStaysOnTop(bool onTop) = 0;
    // The window has closed for good.
    virtual bool isClosed() const = 0;
    // A termination signal or the display going away ends the run: nothing
    // may be asked any more.
    virtual bool isEndingWithoutQuestions() const = 0;

protected:
    ~ListWindow() = default;
};
