// The zoom editor: one clip's title or text in full in Memo1, in the grid's
// place; and the row colour command.
#include "app/AppGlobals.h"
#include "app/Icons.h"
#include "app/MainForm.h"
#include "cliplist/ClipList.h"
#include "cliplist/PZStringGrid.h"
#include "cliplist/ZoomText.h"
#include "i18n/Localizer.h"
#include "shell/Error.h"
#include "shell/MessageBoxes.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

namespace {

constexpr int ZoomInImage = 3;
constexpr int ZoomOutImage = 4;

} // namespace

bool TSHMainForm::IsZoomed() const
{
    return m_zoomImage == ZoomOutImage;
}

void TSHMainForm::SetZoomImage(int image)
{
    m_zoomImage = image;
    QAction *button = action(QStringLiteral("btnZoom"));
    button->setIcon(ToolbarImage(image));
    const QString hint = LocalizeText(image == ZoomOutImage ? QStringLiteral("Reduce Clip Contents")
                                                            : QStringLiteral("Expand Clip Contents"));
    button->setText(hint);
    button->setToolTip(hint);
}

void TSHMainForm::btnZoomClick()
{
    TPZStringGrid &grid = *StringGrid1;
    // A list file open as text in the memo is closed by the toggle too, so
    // that its unsaved text is never replaced by a clip's.
    const bool leaving = IsZoomed() || bEditingList;
    if (!leaving && (intR < grid.FixedRows() || intR >= grid.RowCount()))
        return;
    if (leaving && intR < 0)
        return;

    action(QStringLiteral("Expand1"))->setEnabled(leaving);
    action(QStringLiteral("ZoomIn1"))->setEnabled(leaving);
    action(QStringLiteral("Contract1"))->setEnabled(!leaving);
    // The view shown takes the focus first: a grid that lost its focus by
    // being hidden would move its current cell on to the next one.
    QWidget *shown = leaving ? static_cast<QWidget *>(&grid) : Memo1;
    QWidget *hidden = leaving ? static_cast<QWidget *>(Memo1) : &grid;
    shown->setVisible(true);
    shown->setFocus();
    hidden->setVisible(false);
    action(QStringLiteral("btnInsert"))->setEnabled(leaving);
    action(QStringLiteral("btnDelete"))->setEnabled(leaving);
    if (QMenu *edit = menuBar()->findChild<QMenu *>(QStringLiteral("Edit1")))
        edit->menuAction()->setEnabled(leaving);

    if (!leaving) {
        SetZoomImage(ZoomOutImage);
        Memo1->clear();
        const int col = std::clamp(intC, 0, grid.ColCount() - 1);
        const TClipRecord *record = grid.gridModel()->Record(intR);
        const QString text = record ? (col == 0 ? record->ClipName : record->ClipText) : grid.Cell(col, intR);
        Memo1->setPlainText(text);
        m_zoom.open(*grid.gridModel(), col, intR, text, Memo1->document()->toRawText());
        Memo1->document()->setModified(false);
        return;
    }

    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    const bool modified = Memo1->document()->isModified();
    const QString text = bEditingList ? PlainMemoText(Memo1->document()->toRawText()) : ZoomText();
    if (modified && bEditingList) {
        if (ConfirmBox(LocalizeText(QStringLiteral("Save Clipboard List?")), this))
            SaveEditedListText(m_editedListFile);  // reports its own failure
    } else if (m_zoom.isOpen()) {
        StoreZoomEdit();
    }
    SetZoomImage(ZoomInImage);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    bEditingList = false;
    m_zoom.close();
    try {
        PutTextOnClipboard(text);
    } catch (const SnapholdError &e) {
        ShowStatus(e.message());
    }
}

QString TSHMainForm::ZoomText() const
{
    return m_zoom.text(Memo1->document()->toRawText(), Memo1->document()->isModified());
}

void TSHMainForm::StoreZoomEdit()
{
    const int row = m_zoom.takeIn(*StringGrid1->gridModel(), Memo1->document()->toRawText(),
                                  Memo1->document()->isModified());
    if (row >= 0)
        intR = row;
}

void TSHMainForm::TakeInOpenEditors()
{
    if (IsZoomed() && m_zoom.isOpen() && !bEditingList)
        StoreZoomEdit();
}

bool TSHMainForm::Memo1KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_A && (modifiers & Qt::ControlModifier)) {
        Memo1->selectAll();
        return true;
    }
    return false;
}

void TSHMainForm::ChangeColor1Click()
{
    TPZStringGrid &grid = *StringGrid1;
    if (intR < grid.FixedRows() || intR >= grid.RowCount())
        return;
    if (!ColorDialog1.Execute(this))
        return;
    const QColor chosen = ColorDialog1.Color;
    // Stored as the list files keep it: 0x00BBGGRR.
    EnsureClipRecord(*grid.gridModel(), intR);
    grid.gridModel()->SetClipColor(intR, qint32(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16)));
}
