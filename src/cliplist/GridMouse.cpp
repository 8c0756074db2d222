// The mouse over the clip grid: hints over cells whose text does not fit,
// dragging a clip out, dropping text in, and moving a clip by pressing on it
// and releasing over another row.
#include "app/AppGlobals.h"
#include "app/MainForm.h"
#include "cliplist/GridHintWindow.h"
#include "cliplist/GridText.h"
#include "cliplist/PZStringGrid.h"
#include "i18n/Localizer.h"
#include "settings/Config.h"
#include "shell/MessageBoxes.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

namespace {

// How many characters of a clip are measured to tell whether it fits its
// cell: more than any column is wide.
constexpr qsizetype FitMeasureLength = 2000;

QString dragResultMessage(Qt::DropAction result)
{
    switch (result) {
    case Qt::CopyAction: return LocalizeText(QStringLiteral("Copied successfully"));
    case Qt::LinkAction: return LocalizeText(QStringLiteral("Scrap file created successfully"));
    case Qt::IgnoreAction: return LocalizeText(QStringLiteral("Drop cancelled"));
    default: return LocalizeText(QStringLiteral("Can't drop - unknown reason."));
    }
}

} // namespace

void TSHMainForm::SetUpClipGridMouse()
{
    QWidget *viewport = StringGrid1->viewport();
    viewport->setMouseTracking(true);
    viewport->setAcceptDrops(true);
    Memo1->installEventFilter(this);
    connect(&HintTimer, &QTimer::timeout, this, &TSHMainForm::HintTimerTimer);
    connect(StringGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        // Where a double-click edits the cell in place, it does not zoom.
        if (!(StringGrid1->editTriggers() & QAbstractItemView::DoubleClicked))
            btnZoomClick();
    });
    action(QStringLiteral("Contract1"))->setEnabled(false);
}

bool TSHMainForm::ClipGridViewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        int col, row;
        StringGrid1->MouseToCell(mouse->position().toPoint(), &col, &row);
        const bool plain = !(mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
        if (plain && row >= StringGrid1->FixedRows())
            DragPoint = mouse->position().toPoint();
        m_dragStarted = false;
        return false;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        StringGrid1MouseMove(mouse->buttons(), mouse->modifiers(), mouse->position().toPoint());
        return false;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        StringGrid1MouseUp(mouse->button(), mouse->modifiers(), mouse->position().toPoint());
        // The pop-up menu comes with the release, so that a right press can
        // start a drag instead.
        if (mouse->button() == Qt::RightButton && !m_dragStarted)
            popupClipList->popup(mouse->globalPosition().toPoint());
        return false;
    }
    case QEvent::ContextMenu:
        // The menu key still opens the menu; the mouse opens it on release.
        return static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        AcceptTextDrop(static_cast<QDropEvent *>(event));
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!AcceptTextDrop(drop))
            return true;
        const QString text = drop->mimeData()->text();
        // The question comes after the drop has ended, so that the other
        // program is not kept waiting for the answer.
        QTimer::singleShot(0, this, [this, text] { DropTextTarget1Drop(text); });
        return true;
    }
    default:
        return false;
    }
}

bool TSHMainForm::AcceptTextDrop(QDropEvent *drop)
{
    // Copy, move or link until the first drag out of the grid; copy only after it.
    const Qt::DropActions allowed = m_dropCopyOnly ? Qt::DropActions(Qt::CopyAction)
                                                   : Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const Qt::DropActions offered = drop->possibleActions() & allowed;
    if (!drop->mimeData()->hasText() || !offered) {
        drop->ignore();
        return false;
    }
    if (drop->proposedAction() & offered) {
        drop->acceptProposedAction();
        return true;
    }
    drop->setDropAction(offered & Qt::CopyAction ? Qt::CopyAction
                        : offered & Qt::MoveAction ? Qt::MoveAction
                                                   : Qt::LinkAction);
    drop->accept();
    return true;
}

void TSHMainForm::StringGrid1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint &pos)
{
    if (AppConfig->ShowGridHints)
        ShowGridHintAt(pos);

    // Dragging a clip out: the right button alone, 10 pixels away from the press.
    if (std::abs(pos.x() - DragPoint.x()) < 10 && std::abs(pos.y() - DragPoint.y()) < 10)
        return;
    TPZStringGrid &grid = *StringGrid1;
    int col, row;
    grid.MouseToCell(pos, &col, &row);
    if (row < 0 || row >= grid.RowCount())
        return;
    // One drag for each press: moves that arrive after a drag ended, with the
    // button not yet seen released, start no second one.
    if (m_dragStarted || buttons != Qt::RightButton
        || (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return;
    const QString text = grid.Cell(1, row);
    if (text.isEmpty())
        return;
    m_dragStarted = true;
    HideGridHint();
    // The grid takes no drops while its own clip is dragged.
    grid.viewport()->setAcceptDrops(false);
    auto *data = new QMimeData;
    data->setText(text);
    auto *drag = new QDrag(&grid);
    drag->setMimeData(data);
    const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
    m_dropCopyOnly = true;
    grid.viewport()->setAcceptDrops(true);
    ShowStatus(dragResultMessage(result));
}

void TSHMainForm::StringGrid1MouseUp(Qt::MouseButton, Qt::KeyboardModifiers modifiers, const QPoint &pos)
{
    if (pos.x() < 0 || pos.y() < 0 || (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier)
        || (modifiers & Qt::ControlModifier))
        return;
    TPZStringGrid &grid = *StringGrid1;
    int col, row;
    grid.MouseToCell(pos, &col, &row);
    if (row < grid.FixedRows() || row >= grid.RowCount())
        return;
    if (intR < grid.FixedRows() || intR >= grid.RowCount() || intR == row)
        return;
    // The clip moves with its record; the rows between shift by one.
    grid.ExchangeRows(intR, row);
    intR = row;
    grid.SetCurrent(grid.Col(), row);
    grid.selectRow(row - grid.FixedRows());
}

void TSHMainForm::DropTextTarget1Drop(const QString &text)
{
    TPZStringGrid &grid = *StringGrid1;
    const bool current = intR >= grid.FixedRows() && intR < grid.RowCount();
    if (current
        && (grid.Cell(1, intR).isEmpty()
            || ConfirmBox(LocalizeText(QStringLiteral("Replace selected cell contents?")), this))) {
        grid.SetCell(1, intR, text);
        return;
    }
    // A new clip at the top; every clip moves down one row with its record.
    grid.InsertRow(grid.FixedRows());
    grid.SetCell(1, grid.FixedRows(), text);
}

void TSHMainForm::ShowGridHintAt(const QPoint &pos)
{
    TPZStringGrid &grid = *StringGrid1;
    int col, row;
    grid.MouseToCell(pos, &col, &row);
    if (col < 0 || row < 0) {
        HideGridHint();
        return;
    }
    const QString &text = grid.Cell(col, row);
    const QRect cell = grid.visualRect(grid.gridModel()->viewIndex(col, row));
    const QString shown = DisplayGridText(text.left(FitMeasureLength));
    const bool wide = grid.fontMetrics().horizontalAdvance(shown) + 2 > grid.columnWidth(col);
    if (!wide || grid.EditorMode()
        || QGuiApplication::applicationState() != Qt::ApplicationActive) {
        HideGridHint();
        return;
    }

    const QPoint cellTopLeft = grid.viewport()->mapToGlobal(cell.topLeft()) - QPoint(1, 1);
    QScreen *screen = grid.screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QFontMetrics metrics = grid.fontMetrics();
    // A preview wrapped at about half the screen (at least the cell's width),
    // a few lines long.
    const int maxWidth = std::min(area.width(), std::max(area.width() / 2, grid.columnWidth(col) + 2));
    const int maxHeight = std::min(area.height(), TGridHintWindow::PreviewHeight(metrics));
    const QString hint = TGridHintWindow::PreviewText(metrics, text, maxWidth, maxHeight);
    if (!GridHintWnd) {
        GridHintWnd = new TGridHintWindow(this);
        HintTimer.start();
    }
    GridHintWnd->setFont(grid.font());
    const QRect rect = TGridHintWindow::PlaceOverCell(GridHintWnd->CalcHintRect(maxWidth, maxHeight, hint).size(),
                                                      cellTopLeft, area);
    if (!GridHintWnd->isVisible() || GridHintWnd->geometry() != rect || GridHintWnd->HintText() != hint)
        GridHintWnd->ActivateHint(rect, hint);
}

void TSHMainForm::HideGridHint()
{
    if (!GridHintWnd)
        return;
    delete GridHintWnd;
    GridHintWnd = nullptr;
    HintTimer.stop();
}

void TSHMainForm::HintTimerTimer()
{
    const QPoint mouse = mapFromGlobal(QCursor::pos());
    const QRect gridBounds(StringGrid1->mapTo(this, QPoint(0, 0)), StringGrid1->size());
    if (!gridBounds.contains(mouse))
        HideGridHint();
}
