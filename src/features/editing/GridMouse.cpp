// The mouse over the clip grid: hints over cells whose text does not fit,
// dragging a clip out, dropping text in, and moving a clip by pressing on it
// and releasing over another row.
#include "features/editing/GridMouse.h"

#include "core/i18n/Localizer.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/GridText.h"
#include "core/shell/MessageBoxes.h"
#include "document/ClipGrid.h"
#include "document/ClipListDocument.h"
#include "document/GridHintWindow.h"
#include "document/ListWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>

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

GridMouse::GridMouse(ClipListDocument &document, ListWindow &window, QMenu &clipListMenu,
                     std::function<void()> toggleZoom)
    : m_document(document), m_window(window), m_clipListMenu(clipListMenu), m_toggleZoom(std::move(toggleZoom))
{
    ClipGrid &grid = m_document.grid();
    QWidget *viewport = grid.viewport();
    viewport->setMouseTracking(true);
    viewport->setAcceptDrops(true);
    viewport->installEventFilter(this);
    m_hintTimer.setObjectName(QStringLiteral("HintTimer"));
    m_hintTimer.setInterval(1000);
    connect(&m_hintTimer, &QTimer::timeout, this, &GridMouse::showPendingHint);
    connect(&grid, &QAbstractItemView::doubleClicked, this, [this] {
        // Where a double-click edits the cell in place, it does not zoom.
        if (!(m_document.grid().editTriggers() & QAbstractItemView::DoubleClicked))
            m_toggleZoom();
    });
}

bool GridMouse::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_document.grid().viewport() && clipGridViewportEvent(event))
        return true;
    return QObject::eventFilter(watched, event);
}

bool GridMouse::clipGridViewportEvent(QEvent *event)
{
    ClipGrid &grid = m_document.grid();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        int col, row;
        grid.cellAt(mouse->position().toPoint(), &col, &row);
        const bool plain = !(mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
        if (plain && row >= grid.fixedRows())
            m_dragPoint = mouse->position().toPoint();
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
            m_clipListMenu.popup(mouse->globalPosition().toPoint());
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

bool GridMouse::acceptTextDrop(QDropEvent *drop)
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

void GridMouse::clipGridMouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint &pos)
{
    if (AppConfig->ShowGridHints)
        showGridHintAt(pos);

    // Dragging a clip out: the right button alone, 10 pixels away from the press.
    if (std::abs(pos.x() - m_dragPoint.x()) < 10 && std::abs(pos.y() - m_dragPoint.y()) < 10)
        return;
    ClipGrid &grid = m_document.grid();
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
    m_window.showStatus(dragResultMessage(result));
}

void GridMouse::clipGridMouseReleased(Qt::MouseButton, Qt::KeyboardModifiers modifiers, const QPoint &pos)
{
    if (pos.x() < 0 || pos.y() < 0 || (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier)
        || (modifiers & Qt::ControlModifier))
        return;
    ClipGrid &grid = m_document.grid();
    int col, row;
    grid.cellAt(pos, &col, &row);
    if (row < grid.fixedRows() || row >= grid.gridRowCount())
        return;
    if (m_document.currentRow() < grid.fixedRows() || m_document.currentRow() >= grid.gridRowCount() || m_document.currentRow() == row)
        return;
    // The clip moves with its record; the rows between shift by one.
    grid.exchangeRows(m_document.currentRow(), row);
    m_document.setCurrentRow(row);
    grid.setCurrentCell(grid.currentGridColumn(), row);
    grid.highlightRow(row);
}

void GridMouse::dropText(const QString &text)
{
    ClipGrid &grid = m_document.grid();
    const bool current = m_document.currentRow() >= grid.fixedRows() && m_document.currentRow() < grid.gridRowCount();
    if (current
        && (grid.cell(1, m_document.currentRow()).isEmpty()
            || ConfirmBox(LocalizeText(QStringLiteral("Replace selected cell contents?")), m_window.dialogParent()))) {
        grid.setCell(1, m_document.currentRow(), text);
        return;
    }
    // A new clip at the top; every clip moves down one row with its record.
    grid.insertGridRow(grid.fixedRows());
    grid.setCell(1, grid.fixedRows(), text);
}

void GridMouse::showGridHintAt(const QPoint &pos)
{
    ClipGrid &grid = m_document.grid();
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
    if (!m_gridHint) {
        m_gridHint = new GridHintWindow(m_window.dialogParent());
        m_hintTimer.start();
    }
    m_gridHint->setFont(grid.font());
    const QRect rect = GridHintWindow::PlaceOverCell(m_gridHint->CalcHintRect(maxWidth, maxHeight, hint).size(),
                                                     cellTopLeft, area);
    if (!m_gridHint->isVisible() || m_gridHint->geometry() != rect || m_gridHint->HintText() != hint)
        m_gridHint->ActivateHint(rect, hint);
}

void GridMouse::hideGridHint()
{
    if (!m_gridHint)
        return;
    delete m_gridHint;
    m_gridHint = nullptr;
    m_hintTimer.stop();
}

void GridMouse::showPendingHint()
{
    const QWidget &grid = m_document.grid();
    if (!grid.rect().contains(grid.mapFromGlobal(QCursor::pos())))
        hideGridHint();
}
