#pragma once

#include "features/lists/DialogFolders.h"

#include <QObject>
#include <QString>

#include <functional>

class ClipListDocument;
class ListRecovery;
class ListWindow;
class QMenu;

// The commands on whole clip lists: new, open, save, save as, edit a list
// file as text, append, the Lists menu and a list named on the command
// line; and reading and writing list files for the other commands.
class ListCommands final : public QObject
{
public:
    // lists is the Lists menu; listSaved is called when a save leaves
    // nothing for the auto-save.
    ListCommands(ClipListDocument &document, ListWindow &window, QMenu &lists, ListRecovery &recovery,
                 std::function<void()> listSaved);

    // Where the open and save dialogs start (the text file commands' too).
    const DialogFolders &folders() const { return m_folders; }

    // What a save asked for came to.
    enum class SaveResult { Saved, Cancelled, Failed };

    // --- the menu's commands
    void newClipList();
    void openClipList();
    // Cancelled when the save dialog was cancelled; Failed (with the reason
    // in the status panel) when the file could not be written.
    SaveResult saveClipList();
    void saveListAs();
    void editClipListAsText();
    void appendClipList();
    // Fills the Lists menu with the lists of the clip folder (also each
    // time it opens).
    void refreshLists();
    void openListFromMenu(const QString &file);
    // A list named on the command line; one that cannot be read is named in
    // the status panel, and so is a missing one (the list shown stays).
    void autoOpenFile(const QString &fileName);
    // At start: the dialogs start in the last used folder, and the list last
    // used opens again.
    void openLastUsedList();

    // --- list files, for the other commands
    // Writes the list; false (with the reason in the status panel) when the
    // file could not be written whole. The old file is kept then.
    bool writeClipListFile(const QString &fileName);
    // Reads a list into the grid, replacing it or after its last clip;
    // throws SnapholdError and leaves the list as it was when the file
    // cannot be read.
    void readClipListFile(const QString &fileName, bool append);
    // As readClipListFile, with the reason in the status panel; false when
    // the file could not be read.
    bool openList(const QString &fileName, bool append);
    // Before the list is replaced: asks whether the changed list is to be
    // saved (Save, Don't Save, Cancel) and saves it. False when the command
    // that asks is to stop: Cancel, or Save and the list was not saved.
    bool promptToSaveChanges();
    // Saves the grid list, also while a list file is open as text (whose
    // text is saved first).
    SaveResult saveChangedList();
    // Writes the list file open as text under the name.
    bool saveEditedListText(const QString &fileName);

private:
    void endListEditing();
    void saveSettings();

    ClipListDocument &m_document;
    ListWindow &m_window;
    QMenu &m_lists;
    ListRecovery &m_recovery;
    std::function<void()> m_listSaved;
    DialogFolders m_folders;
};
