/*
 * Paints the label's text itself, cut in the middle to fit the width. It reports a zero minimum
 * width, so a long message never widens the window.
 */
#include "app/StatusPanel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// One line: line breaks in a message are shown as spaces.
QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

StatusPanel::StatusPanel(QWidget *parent) : QLabel(parent)
{
    // Plain text, so markup in a file name or message shows as written.
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString StatusPanel::ShownText() const
{
    return fontMetrics().elidedText(oneLine(text()), Qt::ElideMiddle, contentsRect().width());
}

QSize StatusPanel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

bool StatusPanel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (ShownText() != oneLine(text()))
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        // The event is taken in both cases, so the label's own tool tip never shows.
        return true;
    }
    return QLabel::event(event);
}

void StatusPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, ShownText());
}
