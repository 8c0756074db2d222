#pragma once

#include <functional>

class ClipListDocument;
class ListWindow;
struct DialogFolders;

// The commands that move clips between the list and ordinary text files:
// import a text file as a list, load a text file into a clip, export a clip.
class TextFileCommands
{
public:
    // The dialogs start in the list commands' folders; promptToSaveChanges
    // asks whether the changed list is to be saved before it is replaced,
    // and says false when the import is to stop.
    TextFileCommands(ClipListDocument &document, ListWindow &window, const DialogFolders &folders,
                     std::function<bool()> promptToSaveChanges);

    void importTextFile();
    void loadTextFileIntoClip();
    void exportClipToFile();

private:
    ClipListDocument &m_document;
    ListWindow &m_window;
    const DialogFolders &m_folders;
    std::function<bool()> m_promptToSaveChanges;
};
