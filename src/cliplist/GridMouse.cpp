// The mouse over the clip grid: hints over cells whose text does not fit,
// dragging a clip out, dropping text in, and moving a clip by pressing on it
// and releasing over another row.
#include "settings/AppGlobals.h"
#include "app/MainWindow.h"
#include "cliplist/GridHintWindow.h"
#include "cliplist/GridText.h"
#include "cliplist/ClipGrid.h"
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

void MainWindow::setUpClipGridMouse()
{
    QWidget *viewport = clipGrid->viewport();
    viewport->setMouseTracking(true);
    viewport->setAcceptDrops(true);
    listTextEditor->installEventFilter(this);
    connect(&hintTimer, &QTimer::timeout, this, &MainWindow::showPendingHint);
    connect(clipGrid, &QAbstractItemView::doubleClicked, this, [this] {
        // Where a double-click edits the cell in place, it does not zoom.
        if (!(clipGrid->editTriggers() & QAbstractItemView::DoubleClicked))
            toggleZoom();
    });
    action(QStringLiteral("Contract1"))->setEnabled(false);
}

bool MainWindow::clipGridViewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        int col, row;
        clipGrid->cellAt(mouse->position().toPoint(), &col, &row);
        const bool plain = !(mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
        if (plain && row >= clipGrid->fixedRows())
            dragPoint = mouse->position().toPoint();
        m_dragStarted = false;
        return false;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        clipGridMouseMoved(mouse->buttons(), mouse->modifiers(), mouse->position().toPoint());
        return false;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        clipGridMouseReleased(mouse->button(), mouse->modifiers(), mouse->position().toPoint());
        // The pop-up menu comes with the release, so that a right press can
        // start a drag instead.
        if (mouse->button() == Qt::RightButton && !m_dragStarted)
            clipListMenu->popup(mouse->globalPosition().toPoint());
        return false;
    }
    case QEvent::ContextMenu:
        // The menu key still opens the menu; the mouse opens it on release.
        return static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        acceptTextDrop(static_cast<QDropEvent *>(event));
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!acceptTextDrop(drop))
            return true;
        const QString text = drop->mimeData()->text();
        // The question comes after the drop has ended, so that the other
        // program is not kept waiting for the answer.
        QTimer::singleShot(0, this, [this, text] { dropText(text); });
        return true;
    }
    default:
        return false;
    }
}

bool MainWindow::acceptTextDrop(QDropEvent *drop)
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

void MainWindow::clipGridMouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint &pos)
{
    if (AppConfig->ShowGridHints)
        showGridHintAt(pos);

    // Dragging a clip out: the right button alone, 10 pixels away from the press.
    if (std::abs(pos.x() - dragPoint.x()) < 10 && std::abs(pos.y() - dragPoint.y()) < 10)
        return;
    ClipGrid &grid = *clipGrid;
    int col, row;
    grid.cellAt(pos, &col, &row);
    if (row < 0 || row >= grid.gridRowCount())
        return;
    // One drag for each press: moves that arrive after a drag ended, with the
    // button not yet seen released, start no second one.
    if (m_dragStarted || buttons != Qt::RightButton
        || (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return;
    const QString text = grid.cell(1, row);
    if (text.isEmpty())
        return;
    m_dragStarted = true;
    hideGridHint();
    // The grid takes no drops while its own clip is dragged.
    grid.viewport()->setAcceptDrops(false);
    auto *data = new QMimeData;
    data->setText(text);
    auto *drag = new QDrag(&grid);
    drag->setMimeData(data);
    const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
    m_dropCopyOnly = true;
    grid.viewport()->setAcceptDrops(true);
    showStatus(dragResultMessage(result));
}

void MainWindow::clipGridMouseReleased(Qt::MouseButton, Qt::KeyboardModifiers modifiers, const QPoint &pos)
{
    if (pos.x() < 0 || pos.y() < 0 || (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier)
        || (modifiers & Qt::ControlModifier))
        return;
    ClipGrid &grid = *clipGrid;
    int col, row;
    grid.cellAt(pos, &col, &row);
    if (row < grid.fixedRows() || row >= grid.gridRowCount())
        return;
    if (m_document->currentRow() < grid.fixedRows() || m_document->currentRow() >= grid.gridRowCount() || m_document->currentRow() == row)
        return;
    // The clip moves with its record; the rows between shift by one.
    grid.exchangeRows(m_document->currentRow(), row);
    m_document->setCurrentRow(row);
    grid.setCurrentCell(grid.currentGridColumn(), row);
    grid.selectRow(row - grid.fixedRows());
}

void MainWindow::dropText(const QString &text)
{
    ClipGrid &grid = *clipGrid;
    const bool current = m_document->currentRow() >= grid.fixedRows() && m_document->currentRow() < grid.gridRowCount();
    if (current
        && (grid.cell(1, m_document->currentRow()).isEmpty()
            || ConfirmBox(LocalizeText(QStringLiteral("Replace selected cell contents?")), this))) {
        grid.setCell(1, m_document->currentRow(), text);
        return;
    }
    // A new clip at the top; every clip moves down one row with its record.
    grid.insertGridRow(grid.fixedRows());
    grid.setCell(1, grid.fixedRows(), text);
}

void MainWindow::showGridHintAt(const QPoint &pos)
{
    ClipGrid &grid = *clipGrid;
    int col, row;
    grid.cellAt(pos, &col, &row);
    if (col < 0 || row < 0) {
        hideGridHint();
        return;
    }
    const QString &text = grid.cell(col, row);
    const QRect cell = grid.visualRect(grid.gridModel()->viewIndex(col, row));
    const QString shown = DisplayGridText(text.left(FitMeasureLength));
    const bool wide = grid.fontMetrics().horizontalAdvance(shown) + 2 > grid.columnWidth(col);
    if (!wide || grid.isEditingCell()
        || QGuiApplication::applicationState() != Qt::ApplicationActive) {
        hideGridHint();
        return;
    }

    const QPoint cellTopLeft = grid.viewport()->mapToGlobal(cell.topLeft()) - QPoint(1, 1);
    QScreen *screen = grid.screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QFontMetrics metrics = grid.fontMetrics();
    // A preview wrapped at about half the screen (at least the cell's width),
    // a few lines long.
    const int maxWidth = std::min(area.width(), std::max(area.width() / 2, grid.columnWidth(col) + 2));
    const int maxHeight = std::min(area.height(), GridHintWindow::PreviewHeight(metrics));
    const QString hint = GridHintWindow::PreviewText(metrics, text, maxWidth, maxHeight);
    if (!gridHint) {
        gridHint = new GridHintWindow(this);
        hintTimer.start();
    }
    gridHint->setFont(grid.font());
    const QRect rect = GridHintWindow::PlaceOverCell(gridHint->CalcHintRect(maxWidth, maxHeight, hint).size(),
                                                      cellTopLeft, area);
    if (!gridHint->isVisible() || gridHint->geometry() != rect || gridHint->HintText() != hint)
        gridHint->ActivateHint(rect, hint);
}

void MainWindow::hideGridHint()
{
    if (!gridHint)
        return;
    delete gridHint;
    gridHint = nullptr;
    hintTimer.stop();
}

void MainWindow::showPendingHint()
{
    const QPoint mouse = mapFromGlobal(QCursor::pos());
    const QRect gridBounds(clipGrid->mapTo(this, QPoint(0, 0)), clipGrid->size());
    if (!gridBounds.contains(mouse))
        hideGridHint();
}
