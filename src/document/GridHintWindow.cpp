/*
 * A tool-tip window that paints word-wrapped text inside a fixed margin. The static helpers
 * prepare that text: BoundedText cuts a clip to a line and length budget, PreviewText shrinks it
 * further to fit a box and ends it with an ellipsis, CalcHintRect sizes the window, and
 * PlaceOverCell keeps the rectangle on screen. ActivateHint then stores the text, moves the
 * window, shows it and repaints it.
 */
#include "document/GridHintWindow.h"

#include "platform/InputTransparency.h"

#include <QPainter>
#include <QToolTip>

#include <climits>

// The hint lies over the grid: clicks, moves and the wheel must reach the
// cells under it, which on X11 takes the window flag and an empty input
// region, not only the widget attribute.
GridHintWindow::GridHintWindow(QWidget *owner)
    : QWidget(owner, Qt::ToolTip | Qt::BypassGraphicsProxyWidget | Qt::WindowTransparentForInput)
{
    setObjectName(QStringLiteral("GridHintWnd"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setPalette(QToolTip::palette());
    // The owner's font is used, so text measured with the owner's metrics matches what is painted.
    setFont(owner->font());
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
}

QRect GridHintWindow::CalcHintRect(int maxWidth, int maxHeight, const QString &text) const
{
    // Each side is at least 1 pixel, so a maximum smaller than the margins still gives a valid
    // rectangle.
    const QRect bounds(0, 0, std::max(1, maxWidth - 2 * Margin), std::max(1, maxHeight - 2 * Margin));
    QRect r = fontMetrics().boundingRect(bounds, TextFlags, text);
    // boundingRect can exceed the bounds, for example with an unbreakable long word; clamping then
    // limits the window to maxWidth by maxHeight.
    r.setSize(QSize(std::min(r.width(), bounds.width()), std::min(r.height(), bounds.height())));
    return QRect(0, 0, r.width() + 2 * Margin, r.height() + 2 * Margin);
}

void GridHintWindow::ActivateHint(const QRect &rect, const QString &text)
{
    m_text = text;
    setGeometry(rect);
    show();
    MakeTransparentForInput(this);
    update();
}

QString GridHintWindow::BoundedText(const QString &text, int maxLines, qsizetype maxLength, bool *cut)
{
    QString bounded;
    qsizetype start = 0;
    bool whole = false;
    // Each pass copies one line; the loop stops at maxLines, at the length budget (the LFs count
    // toward it), or at the end of the text.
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
        // The line was cut short, so whole stays false.
        if (take < end - start)
            break;
        if (end >= text.size()) {
            whole = true;
            break;
        }
        // For "a\r\nb" the first line ends at index 1, CR LF moves start to 3, and the second line
        // reaches the end, giving "a\nb" with cut false.
        start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    }
    if (cut)
        *cut = !whole;
    return bounded;
}

QString GridHintWindow::PreviewText(const QFontMetrics &metrics, const QString &text, int maxWidth, int maxHeight)
{
    const int width = std::max(1, maxWidth - 2 * Margin);
    const int height = std::max(1, maxHeight - 2 * Margin);
    // No more than the area holds of the narrowest characters: the measuring
    // below then costs the same for any clip.
    const int lines = height / std::max(1, metrics.lineSpacing()) + 1;
    // For example, a 94-pixel-high area with a line spacing of 15 gives 7 lines, and a width of
    // 194 with an 'i' advance of 4 gives 49 characters per line, so the budget is 343.
    const int lineLength = width / std::max(1, metrics.horizontalAdvance(QLatin1Char('i'))) + 1;
    bool cut = false;
    const QString bounded = BoundedText(text, lines, qsizetype(lines) * lineLength, &cut);
    const auto fits = [&](const QString &candidate) {
        return metrics.boundingRect(QRect(0, 0, width, INT_MAX / 2), TextFlags, candidate).height() <= height;
    };
    // Everything fits uncut, so no ellipsis is added.
    if (!cut && fits(bounded))
        return bounded;
    // The longest start of the text that fits with the ellipsis after it.
    const QString ellipsis(QChar(0x2026));
    qsizetype low = 0;
    qsizetype high = bounded.size();
    while (low < high) {
        // Rounding up ensures low = middle always moves forward. low only ever takes lengths that
        // fit, and high only shrinks below lengths that do not.
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(bounded.left(middle) + ellipsis))
            low = middle;
        else
            high = middle - 1;
    }
    if (low > 0 && bounded[low - 1].isHighSurrogate())
        --low;  // never half a character
    QString preview = bounded.left(low);
    // Trailing spaces are dropped, so the ellipsis directly follows the last visible word.
    while (!preview.isEmpty() && preview.back().isSpace())
        preview.chop(1);
    return preview + ellipsis;
}

QRect GridHintWindow::PlaceOverCell(const QSize &size, const QPoint &cellTopLeft, const QRect &screen)
{
    // The size is first bounded to the screen's size, so shifting alone can bring the rectangle
    // inside. For example, a cell at x 1800 with a hint 300 wide ends at 2099 and is moved to span
    // 1620 to 1919.
    QRect placed(cellTopLeft, size.boundedTo(screen.size()));
    if (placed.right() > screen.right())
        placed.moveRight(screen.right());
    if (placed.bottom() > screen.bottom())
        placed.moveBottom(screen.bottom());
    placed.moveLeft(std::max(placed.left(), screen.left()));
    placed.moveTop(std::max(placed.top(), screen.top()));
    return placed;
}

void GridHintWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::ToolTipText));
    // The same margin and flags as CalcHintRect are used, so the painted text matches the measured
    // size.
    painter.drawText(rect().adjusted(Margin, Margin, -Margin, -Margin), TextFlags, m_text);
}
