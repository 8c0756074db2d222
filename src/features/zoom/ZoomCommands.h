#pragma once

#include <QObject>

#include <functional>

#include "document/ZoomEdit.h"

class ClipListDocument;
class ListWindow;
class QMenu;

// The zoom editor: one clip's title or text in full in the document's text
// editor, in the grid's place. Leaving it stores the edit into its clip (or
// closes the list file open as text there) and puts the text on the
// clipboard. It answers the document's call to take in open editors.
class ZoomCommands final : public QObject
{
    Q_OBJECT
public:
    // editMenu is disabled while the editor is open. saveEditedListText
    // writes the list file open as text (reporting its own failure);
    // putTextOnClipboard throws SnapholdError when the clipboard cannot be set.
    ZoomCommands(ClipListDocument &document, ListWindow &window, QMenu &editMenu,
                 std::function<bool(const QString &)> saveEditedListText,
                 std::function<void(const QString &)> putTextOnClipboard);

    void toggleZoom();
    bool isZoomed() const;
    // The zoom button's picture and hint again, in the active language.
    void showZoomImage() { setZoomImage(m_zoomImage); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The document's call for open editors: takes the text of the zoom
    // editor into its clip, so that a save, the journal or the end of the
    // program sees what the user typed. (The cell editor writes its cell at
    // every change.)
    void takeInOpenEditors();
    // Stores the zoom editor's text into the clip it was opened on, wherever
    // that clip's row is now; it becomes the current clip row.
    void storeZoomEdit();
    bool textEditorKeyPressed(int key, Qt::KeyboardModifiers modifiers);
    void setZoomImage(int image);
    QString zoomText() const;

    ClipListDocument &m_document;
    ListWindow &m_window;
    QMenu &m_editMenu;
    std::function<bool(const QString &)> m_saveEditedListText;
    std::function<void(const QString &)> m_putTextOnClipboard;
    int m_zoomImage = 3;  // btnZoom's picture: 3 grid view, 4 editor view
    ZoomEdit m_zoom;      // the clip open in the zoom editor
};
