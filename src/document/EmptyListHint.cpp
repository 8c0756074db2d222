/*
 * Draws a grey placeholder line inside the grid's viewport while no clip row holds any text. Model
 * signals and viewport resizes or shows only start a zero-interval single-shot timer, so refresh
 * reads the model once it has settled. refresh then either hides the widget or lays it over the
 * first clip row and repaints it.
 */
#include "document/EmptyListHint.h"

#include "core/i18n/Localizer.h"
#include "document/ClipGrid.h"
#include "document/ClipGridModel.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int Indent = 4;

// Only rows from fixedRows on are scanned, in every column; rows whose cells are all empty count
// as no clip, while a cell holding only spaces counts as a clip.
bool hasClip(const ClipGridModel &model)
{
    for (int row = model.fixedRows(); row < model.gridRowCount(); ++row) {
        for (int col = 0; col < model.gridColumnCount(); ++col) {
            if (!model.cell(col, row).isEmpty())
                return true;
        }
    }
    return false;
}

} // namespace

EmptyListHint::EmptyListHint(ClipGrid *grid) : QWidget(grid->viewport()), m_grid(grid)
{
    setObjectName(QStringLiteral("EmptyListHint"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(0);
    connect(&m_refresh, &QTimer::timeout, this, &EmptyListHint::refresh);
    // Restarting a single-shot timer that is already running does not queue a second timeout, so a
    // burst of signals ends in one refresh.
    const auto later = [this] { m_refresh.start(); };
    ClipGridModel *model = grid->gridModel();
    connect(model, &QAbstractItemModel::modelReset, this, later);
    connect(model, &QAbstractItemModel::layoutChanged, this, later);
    connect(model, &QAbstractItemModel::dataChanged, this, later);
    connect(model, &QAbstractItemModel::rowsInserted, this, later);
    connect(model, &QAbstractItemModel::rowsRemoved, this, later);
    grid->viewport()->installEventFilter(this);
    // The first refresh runs at once, so the hint is already shown or hidden when construction
    // ends.
    refresh();
}

QString EmptyListHint::Text() const
{
    return LocalizeText(QStringLiteral("Copy any text: it appears here…"));
}

bool EmptyListHint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        m_refresh.start();
    // The base result is returned, so the viewport still receives the event.
    return QWidget::eventFilter(watched, event);
}

void EmptyListHint::refresh()
{
    const ClipGridModel &model = *m_grid->gridModel();
    // Hidden when there is no clip row to lay it over, or when any clip cell holds text.
    if (model.gridRowCount() <= model.fixedRows() || hasClip(model)) {
        hide();
        return;
    }
    // Over the first clip row, across the visible width of the list.
    const QRect firstRow = m_grid->visualRect(model.viewIndex(0, model.fixedRows()));
    // With a viewport 300 wide the hint sits at x 4 and is 292 wide; a viewport narrower than 8
    // gives width 0, not a negative one. The height is at least one font line.
    setGeometry(Indent, firstRow.top(), std::max(0, m_grid->viewport()->width() - 2 * Indent),
                std::max(firstRow.height(), fontMetrics().height()));
    show();
    raise();
    update();
}

void EmptyListHint::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // Elided to the widget's width, so a narrow list shows the start of the hint followed by an
    // ellipsis.
    const QString text = fontMetrics().elidedText(Text(), Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
}
