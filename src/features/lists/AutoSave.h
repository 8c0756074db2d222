#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class ClipListDocument;
class ListCommands;
class ListWindow;

// Saving a changed list every five minutes, when the option is on, and when
// the program closes or the desktop asks for its data.
class AutoSave final : public QObject
{
public:
    // isZoomed tells whether the zoom editor shows a clip (its keystrokes
    // change the list).
    AutoSave(ClipListDocument &document, ListWindow &window, ListCommands &listFiles,
             std::function<bool()> isZoomed);

    // The periodic save: the list file open as text, or the changed list
    // (under a temporary name when it has none).
    void autoSaveList();
    // Nothing is left to save until the list changes again.
    void stop() { m_timer.stop(); }
    // A free name for a temporary list in the clip folder; empty (with the
    // reason in the status panel) when all are taken.
    QString newTempClipFileName();
    // What the save at the end came to: nothing was left to save (saved, not
    // changed, Don't Save, or no question allowed); the user chose to stay
    // (Cancel in the question or in the save dialog); or a save was wanted
    // and failed, and the list is still changed.
    enum class CloseOutcome { Done, Stay, Failed };
    // The save at the end. mayAsk, when given, is asked before the save
    // question is put. A list without a file saved at the end is the list
    // opened at the next start.
    CloseOutcome saveListOnClose(const std::function<bool()> &mayAsk = {});
    // After a save at the end failed: says so and offers Save As until the
    // list is saved (true) or the user cancels (false).
    bool saveAsAfterFailedSave();

private:
    ClipListDocument &m_document;
    ListWindow &m_window;
    ListCommands &m_listFiles;
    QTimer m_timer;  // runs while the periodic save is on and the list changes
};
