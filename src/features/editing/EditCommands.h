#pragma once

#include <QObject>

#include <functional>

#include "core/shell/ColorDialog.h"

class ClipListDocument;
class ListWindow;

// Changing the clip list row by row: insert, delete, remove duplicates,
// move, sort, clear and the row colour; and the grid's Insert and Delete
// keys and title-column width, which it follows on its own.
class EditCommands final : public QObject
{
    Q_OBJECT
public:
    // fitClipColumn gives the clip column the width the title column leaves.
    EditCommands(ClipListDocument &document, ListWindow &window, std::function<void()> fitClipColumn);

    void insertClip();
    void deleteClips();
    void removeDuplicates();
    void moveClipDown();
    void moveClipUp();
    void sortAscending();
    void sortDescending();
    void clearClipList();
    void changeClipColor();

private:
    void clipGridKeyPressed(int key, Qt::KeyboardModifiers modifiers);
    void clipGridColumnWidthsChanged();

    ClipListDocument &m_document;
    ListWindow &m_window;
    std::function<void()> m_fitClipColumn;
    ColorDialog m_colorDialog;  // opens with the colour chosen last
};
