// The zoom editor: one clip's title or text in full in listTextEditor, in the grid's
// place; and the row colour command.
#include "settings/AppGlobals.h"
#include "shell/Icons.h"
#include "app/MainWindow.h"
#include "cliplist/ClipList.h"
#include "cliplist/ClipGrid.h"
#include "cliplist/ZoomText.h"
#include "files/ListCommands.h"
#include "i18n/Localizer.h"
#include "shell/Error.h"
#include "shell/MessageBoxes.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

namespace {

// Toolbar image indices passed to ToolbarImage; the one last set also serves as the zoom state, so
// isZoomed is true exactly while the out image is shown.
constexpr int ZoomInImage = 3;
constexpr int ZoomOutImage = 4;

} // namespace

bool MainWindow::isZoomed() const
{
    return m_zoomImage == ZoomOutImage;
}

void MainWindow::setZoomImage(int image)
{
    m_zoomImage = image;
    QAction *button = action(QStringLiteral("btnZoom"));
    button->setIcon(ToolbarImage(image));
    // The button's text and tool tip name what the next click does: reduce while zoomed, expand
    // otherwise.
    const QString hint = LocalizeText(image == ZoomOutImage ? QStringLiteral("Reduce Clip Contents")
                                                            : QStringLiteral("Expand Clip Contents"));
    button->setText(hint);
    button->setToolTip(hint);
}

void MainWindow::toggleZoom()
{
    ClipGrid &grid = *clipGrid;
    // A list file open as text in the memo is closed by the toggle too, so
    // that its unsaved text is never replaced by a clip's.
    const bool leaving = isZoomed() || m_document->editingListText();
    // Entering needs a current clip row; a title row or a row past the grid leaves nothing to
    // zoom.
    if (!leaving && (m_document->currentRow() < grid.fixedRows() || m_document->currentRow() >= grid.gridRowCount()))
        return;
    // Leaving with no current row at all does nothing, and the editor stays shown.
    if (leaving && m_document->currentRow() < 0)
        return;

    // After the toggle, the expand commands work only when not zoomed and the contract command
    // only while zoomed.
    action(QStringLiteral("Expand1"))->setEnabled(leaving);
    action(QStringLiteral("ZoomIn1"))->setEnabled(leaving);
    action(QStringLiteral("Contract1"))->setEnabled(!leaving);
    // The view shown takes the focus first: a grid that lost its focus by
    // being hidden would move its current cell on to the next one.
    QWidget *shown = leaving ? static_cast<QWidget *>(&grid) : listTextEditor;
    QWidget *hidden = leaving ? static_cast<QWidget *>(listTextEditor) : &grid;
    shown->setVisible(true);
    shown->setFocus();
    hidden->setVisible(false);
    // Insert, delete and the Edit menu act on grid rows, so they are off while the editor is
    // shown.
    action(QStringLiteral("btnInsert"))->setEnabled(leaving);
    action(QStringLiteral("btnDelete"))->setEnabled(leaving);
    if (QMenu *edit = menuBar()->findChild<QMenu *>(QStringLiteral("Edit1")))
        edit->menuAction()->setEnabled(leaving);

    if (!leaving) {
        setZoomImage(ZoomOutImage);
        listTextEditor->clear();
        // The column is clamped into the grid: a current column of 5 in a 2-column grid opens
        // column 1.
        const int col = std::clamp(m_document->currentColumn(), 0, grid.gridColumnCount() - 1);
        const ClipRecord *record = grid.gridModel()->record(m_document->currentRow());
        // A row with a record shows its full title (column 0) or full text; a row without one
        // falls back to the cell's text.
        const QString text = record ? (col == 0 ? record->title : record->text) : grid.cell(col, m_document->currentRow());
        listTextEditor->setPlainText(text);
        // m_zoom is given the cell's place, the text and the editor's raw text as loaded, for
        // zoomText and storeZoomEdit to use later.
        m_zoom.open(*grid.gridModel(), col, m_document->currentRow(), text, listTextEditor->document()->toRawText());
        // Cleared after loading, so the modified flag reflects only the user's own edits.
        listTextEditor->document()->setModified(false);
        return;
    }

    listTextEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Read before anything is stored: it decides whether a list file edited as text is offered for
    // saving.
    const bool modified = listTextEditor->document()->isModified();
    // The text put on the clipboard at the end: the list file's memo text, or the zoomed clip's
    // text as m_zoom gives it.
    const QString text = m_document->editingListText() ? PlainMemoText(listTextEditor->document()->toRawText()) : zoomText();
    // An unchanged list file is not offered for saving; when no changed list file is being edited,
    // an open zoom stores its edit back into the grid.
    if (modified && m_document->editingListText()) {
        if (ConfirmBox(LocalizeText(QStringLiteral("Save Clipboard List?")), this))
            features().listFiles->saveEditedListText(m_document->editedListFile());  // reports its own failure
    } else if (m_zoom.isOpen()) {
        storeZoomEdit();
    }
    setZoomImage(ZoomInImage);
    listTextEditor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Clearing the edited list file ends list-text editing, so the next toggle enters zoom rather
    // than leaving it.
    m_document->setEditedListFile({});
    m_zoom.close();
    // A clipboard failure is only shown in the status bar; the zoom has already been left.
    try {
        putTextOnClipboard(text);
    } catch (const SnapholdError &e) {
        showStatus(e.message());
    }
}

QString MainWindow::zoomText() const
{
    return m_zoom.text(listTextEditor->document()->toRawText(), listTextEditor->document()->isModified());
}

void MainWindow::storeZoomEdit()
{
    const int row = m_zoom.takeIn(*clipGrid->gridModel(), listTextEditor->document()->toRawText(),
                                  listTextEditor->document()->isModified());
    // takeIn gives the grid row the edit was stored in, negative when nothing was stored; only
    // then does the current row follow it.
    if (row >= 0)
        m_document->setCurrentRow(row);
}

void MainWindow::takeInOpenEditors()
{
    // A list file open as text is not a clip edit, so it is left to its own save question in
    // toggleZoom.
    if (isZoomed() && m_zoom.isOpen() && !m_document->editingListText())
        storeZoomEdit();
}

bool MainWindow::listTextEditorKeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    // Ctrl+A selects all the editor's text; true tells the caller the key was handled, false lets
    // it through.
    if (key == Qt::Key_A && (modifiers & Qt::ControlModifier)) {
        listTextEditor->selectAll();
        return true;
    }
    return false;
}

void MainWindow::changeClipColor()
{
    ClipGrid &grid = *clipGrid;
    if (m_document->currentRow() < grid.fixedRows() || m_document->currentRow() >= grid.gridRowCount())
        return;
    // A cancelled colour dialog changes nothing.
    if (!colorDialog.Execute(this))
        return;
    const QColor chosen = colorDialog.Color;
    // Stored as the list files keep it: 0x00BBGGRR.
    EnsureClipRecord(*grid.gridModel(), m_document->currentRow());
    // Example: red 0x12, green 0x34, blue 0x56 gives 0x563412.
    grid.gridModel()->setClipColor(m_document->currentRow(), qint32(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16)));
}
