#pragma once

#include <QObject>

class ClipListDocument;
class FindReplaceDialog;
class ListWindow;

// Find and replace down the current column of the clip list, through the
// modeless find and replace dialogs, made on first use and kept for the next.
class FindCommands final : public QObject
{
    Q_OBJECT
public:
    FindCommands(ClipListDocument &document, ListWindow &window);

    void find();
    void findAndReplace();

    // The find dialog, once made.
    FindReplaceDialog *findDialog() const { return m_findDialog; }

private:
    FindReplaceDialog *findReplaceDialog(bool replacing);
    // The next row below the current one whose cell holds the dialog's text.
    void findNext(FindReplaceDialog *dialog);
    // The replace dialog's Replace (the next match) or Replace All.
    void replace(bool replaceAll);

    ClipListDocument &m_document;
    ListWindow &m_window;
    FindReplaceDialog *m_findDialog = nullptr;  // owned by the window
    FindReplaceDialog *m_replaceDialog = nullptr;
};
