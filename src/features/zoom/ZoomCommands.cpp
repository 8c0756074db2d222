// The zoom editor: one clip's title or text in full in the document's text
// editor, in the grid's place.
#include "features/zoom/ZoomCommands.h"

#include "core/i18n/Localizer.h"
#include "core/shell/Error.h"
#include "core/shell/Icons.h"
#include "core/shell/MessageBoxes.h"
#include "document/ClipGrid.h"
#include "document/ClipList.h"
#include "document/ClipListDocument.h"
#include "document/ListWindow.h"
#include "document/ZoomText.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace {

constexpr int ZoomInImage = 3;
constexpr int ZoomOutImage = 4;

} // namespace

// Filtering the text editor's events lets Ctrl+A select all its text. The connection stores the
// zoom edit into its clip whenever the document calls for open editors.
ZoomCommands::ZoomCommands(ClipListDocument &document, ListWindow &window, QMenu &editMenu,
                           std::function<bool(const QString &)> saveEditedListText,
                           std::function<void(const QString &)> putTextOnClipboard)
    : m_document(document), m_window(window), m_editMenu(editMenu),
      m_saveEditedListText(std::move(saveEditedListText)), m_putTextOnClipboard(std::move(putTextOnClipboard))
{
    m_document.textEditor().installEventFilter(this);
    connect(&m_document, &ClipListDocument::editorsToBeTakenIn, this, &ZoomCommands::takeInOpenEditors);
}

bool ZoomCommands::isZoomed() const
{
    // The button's picture is the state: picture 4 is set exactly while the clip editor is shown.
    return m_zoomImage == ZoomOutImage;
}

void ZoomCommands::setZoomImage(int image)
{
    m_zoomImage = image;
    QAction *button = m_window.action(QStringLiteral("btnZoom"));
    button->setIcon(ToolbarImage(image));
    const QString hint = LocalizeText(image == ZoomOutImage ? QStringLiteral("Reduce Clip Contents")
                                                            : QStringLiteral("Expand Clip Contents"));
    button->setText(hint);
    button->setToolTip(hint);
}

void ZoomCommands::toggleZoom()
{
    ClipGrid &grid = m_document.grid();
    QPlainTextEdit &editor = m_document.textEditor();
    // A list file open as text in the memo is closed by the toggle too, so
    // that its unsaved text is never replaced by a clip's.
    const bool leaving = isZoomed() || m_document.editingListText();
    // Entering needs a clip row: a current row among the fixed header rows or past the grid's end
    // opens nothing.
    if (!leaving && (m_document.currentRow() < grid.fixedRows() || m_document.currentRow() >= grid.gridRowCount()))
        return;
    // Leaving with no current row does nothing, and the editor stays shown.
    if (leaving && m_document.currentRow() < 0)
        return;
    // A list file open as text and changed: its text is saved, given up, or
    // (Cancel, Escape, a save that failed) stays open in the editor.
    const bool textChanged = leaving && m_document.editingListText() && editor.document()->isModified();
    if (textChanged) {
        switch (AskToSaveChanges(LocalizeText(QStringLiteral("Save Clipboard List?")), m_window.dialogParent())) {
        case SaveChoice::Cancel:
            return;
        case SaveChoice::Save:
            if (!m_saveEditedListText(m_document.editedListFile()))
                return;  // the reason is in the status panel
            break;
        case SaveChoice::DontSave:
            break;
        }
    }

    // Expand and ZoomIn work only in the grid view and Contract only in the editor view; each
    // toggle swaps them.
    m_window.action(QStringLiteral("Expand1"))->setEnabled(leaving);
    m_window.action(QStringLiteral("ZoomIn1"))->setEnabled(leaving);
    m_window.action(QStringLiteral("Contract1"))->setEnabled(!leaving);
    // The view shown takes the focus first: a grid that lost its focus by
    // being hidden would move its current cell on to the next one.
    QWidget *shown = leaving ? static_cast<QWidget *>(&grid) : &editor;
    QWidget *hidden = leaving ? static_cast<QWidget *>(&editor) : &grid;
    shown->setVisible(true);
    shown->setFocus();
    hidden->setVisible(false);
    m_window.action(QStringLiteral("btnInsert"))->setEnabled(leaving);
    m_window.action(QStringLiteral("btnDelete"))->setEnabled(leaving);
    m_editMenu.menuAction()->setEnabled(leaving);

    if (!leaving) {
        setZoomImage(ZoomOutImage);
        editor.clear();
        // Column 0 opens the title and any other column opens the text. The clamp keeps an
        // out-of-range current column inside the grid; for example, with 2 columns a current
        // column of 5 becomes 1, the text.
        const int col = std::clamp(m_document.currentColumn(), 0, grid.gridColumnCount() - 1);
        const ClipRecord *record = grid.gridModel()->record(m_document.currentRow());
        // A row without a record shows its grid cell as it stands.
        const QString text = record ? (col == 0 ? record->title : record->text) : grid.cell(col, m_document.currentRow());
        editor.setPlainText(text);
        m_zoom.open(*grid.gridModel(), col, m_document.currentRow(), text, editor.document()->toRawText());
        // The modified flag is cleared after loading, so a clip left untouched counts as unchanged
        // when leaving.
        editor.document()->setModified(false);
        return;
    }

    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    // The text for the clipboard is taken before the edit is closed. A list file open as text
    // gives its plain memo text, and a clip gives what zoomText reports.
    const QString text = m_document.editingListText() ? PlainMemoText(editor.document()->toRawText()) : zoomText();
    // A changed list-file text has already been saved or given up above, so it is never stored
    // into a clip.
    if (!textChanged && m_zoom.isOpen())
        storeZoomEdit();
    setZoomImage(ZoomInImage);
    editor.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Leaving always clears the edited list file and closes the zoom edit, whether a clip or a
    // list file was shown.
    m_document.setEditedListFile({});
    m_zoom.close();
    // A clipboard failure does not undo leaving; it is only shown in the status panel.
    try {
        m_putTextOnClipboard(text);
    } catch (const SnapholdError &e) {
        m_window.showStatus(e.message());
    }
}

QString ZoomCommands::zoomText() const
{
    const QTextDocument &shown = *m_document.textEditor().document();
    return m_zoom.text(shown.toRawText(), shown.isModified());
}

void ZoomCommands::storeZoomEdit()
{
    const QTextDocument &shown = *m_document.textEditor().document();
    // A negative row from takeIn leaves the current row as it is.
    const int row = m_zoom.takeIn(m_document.model(), shown.toRawText(), shown.isModified());
    if (row >= 0)
        m_document.setCurrentRow(row);
}

void ZoomCommands::takeInOpenEditors()
{
    // Only a clip open in the zoom editor is stored; a list file open as text is left to its own
    // save.
    if (isZoomed() && m_zoom.isOpen() && !m_document.editingListText())
        storeZoomEdit();
}

bool ZoomCommands::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the document's text editor are looked at; every other event goes on to
    // the base filter.
    if (watched == &m_document.textEditor() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (textEditorKeyPressed(key->key(), key->modifiers()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool ZoomCommands::textEditorKeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    // Returning true swallows Ctrl+A, so the editor sees only the selectAll done here.
    if (key == Qt::Key_A && (modifiers & Qt::ControlModifier)) {
        m_document.textEditor().selectAll();
        return true;
    }
    return false;
}
