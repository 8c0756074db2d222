/*
 * Shows a text over the grid in a tooltip-styled window that takes no input. CalcHintRect measures
 * the text within a size limit. ActivateHint stores the text, places and shows the window, then
 * makes it transparent for input. paintEvent draws the stored text inside the margin, and
 * BoundedText trims a text to a line and length budget.
 */
#include "cliplist/GridHintWindow.h"

#include "platform/InputTransparency.h"

#include <QPainter>
#include <QToolTip>

// The hint lies over the grid: clicks, moves and the wheel must reach the
// cells under it, which on X11 takes the window flag and an empty input
// region, not only the widget attribute.
TGridHintWindow::TGridHintWindow(QWidget *owner)
    : QWidget(owner, Qt::ToolTip | Qt::BypassGraphicsProxyWidget | Qt::WindowTransparentForInput)
{
    setObjectName(QStringLiteral("GridHintWnd"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setPalette(QToolTip::palette());
    setFont(owner->font());
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
}

QRect TGridHintWindow::CalcHintRect(int maxWidth, int maxHeight, const QString &text) const
{
    // The bounds leave Margin on each side and never fall below 1 pixel, so a tiny limit still
    // gives a valid rectangle.
    const QRect bounds(0, 0, std::max(1, maxWidth - 2 * Margin), std::max(1, maxHeight - 2 * Margin));
    QRect r = fontMetrics().boundingRect(bounds, TextFlags, text);
    // The measured text can exceed the bounds when it does not fit; trimming keeps the hint within
    // maxWidth and maxHeight.
    r.setSize(QSize(std::min(r.width(), bounds.width()), std::min(r.height(), bounds.height())));
    return QRect(0, 0, r.width() + 2 * Margin, r.height() + 2 * Margin);
}

void TGridHintWindow::ActivateHint(const QRect &rect, const QString &text)
{
    m_text = text;
    setGeometry(rect);
    show();
    MakeTransparentForInput(this);
    update();
}

QString TGridHintWindow::BoundedText(const QString &text, int maxLines, qsizetype maxLength)
{
    QString bounded;
    qsizetype start = 0;
    // Line breaks count toward maxLength. Example: "ab\r\ncd" with 2 lines and length 4 gives
    // "ab\nc", the second line getting 4 - 3 = 1 character.
    for (int line = 0; line < maxLines && bounded.size() < maxLength; ++line) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        if (line > 0)
            bounded += QLatin1Char('\n');
        qsizetype take = std::min(end - start, maxLength - bounded.size());
        if (take > 0 && take < end - start && text[start + take - 1].isHighSurrogate())
            --take;  // never half a character
        bounded += QStringView(text).sliced(start, std::max<qsizetype>(take, 0));
        if (end >= text.size())
            break;
        // A CR LF pair counts as one break; a lone CR or LF also ends a line.
        start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    }
    return bounded;
}

void TGridHintWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::ToolTipText));
    // The same flags and margin as CalcHintRect, so the drawn text fits the measured rectangle.
    painter.drawText(rect().adjusted(Margin, Margin, -Margin, -Margin), TextFlags, m_text);
}
