#pragma once

class ListCommands;
class ListWindow;

// Backing up every clip list of the clip folder into a zip archive, and
// restoring lists from such an archive.
class BackupCommands
{
public:
    // The list commands save the open list before its file is replaced,
    // open it again afterwards and show the restored lists in the Lists menu.
    BackupCommands(ListWindow &window, ListCommands &listFiles);

    void backupClipLists();
    void restoreClipLists();

private:
    ListWindow &m_window;
    ListCommands &m_listFiles;
};
