#pragma once

#include <QPersistentModelIndex>
#include <QString>

class ClipGridModel;

// The clip open in the zoom editor. It belongs to the cell it was opened on
// and follows that clip wherever its row moves (a capture above it, an
// insert, a delete, a sort, a move); the editor's text can be taken into the
// list at any time, as often as needed, without leaving the editor.
class ZoomEdit
{
public:
    // Opens the cell (grid coordinates) with the text the editor shows and
    // the editor's raw document text for it.
    void open(ClipGridModel &model, int col, int row, const QString &text, const QString &shownText);
    void close();
    bool isOpen() const { return m_open; }

    // The clip text for the editor's raw document text now: the text it was
    // opened with where the user changed nothing, the edit merged in
    // otherwise (every untouched character and line break kept).
    QString text(const QString &shownNow, bool documentModified) const;

    // Stores the editor's text in its clip, marking the list changed when it
    // differs. When the clip was deleted meanwhile, an edited text becomes a
    // new clip at the top rather than going into another clip. The stored
    // text becomes the new starting point, so a later take-in or the end of
    // the editor writes nothing twice. Returns the clip's grid row, -1 when
    // nothing was stored and the clip is gone.
    int takeIn(ClipGridModel &model, const QString &shownNow, bool documentModified);

    // The grid row of the clip now; -1 when it was deleted.
    int row() const;
    int column() const { return m_column; }

private:
    bool m_open = false;
    QPersistentModelIndex m_cell;  // a view index: it follows the clip's row
    int m_column = 1;
    QString m_original;  // the clip's text at the last take-in (or opening)
    QString m_shown;     // the editor's raw document text at that moment
    QString m_opened;    // the editor's raw document text when it was opened
    const ClipGridModel *m_model = nullptr;
};
