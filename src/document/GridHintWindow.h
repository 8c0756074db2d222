#pragma once

#include <QWidget>

// The hint laid over a grid cell whose text does not fit: a tool-tip window
// with the hint colours showing a preview of the text, wrapped at about half
// the screen's width, a few lines long and ending in "…" when cut. The text
// kept and shown is bounded, so a huge clip costs no more than a short one.
class GridHintWindow final : public QWidget
{
    Q_OBJECT
public:
    explicit GridHintWindow(QWidget *owner);

    // The rectangle (at the origin) that shows `text` wrapped at maxWidth,
    // no taller than maxHeight.
    QRect CalcHintRect(int maxWidth, int maxHeight, const QString &text) const;
    // Shows the text in the rectangle (screen coordinates).
    void ActivateHint(const QRect &rect, const QString &text);
    const QString &HintText() const { return m_text; }

    // The part of a text a hint shows at most: its first maxLines lines,
    // no more than maxLength characters in all; line breaks become LF.
    // `cut` tells whether anything was left out.
    static QString BoundedText(const QString &text, int maxLines, qsizetype maxLength, bool *cut = nullptr);

    // The preview of `text` that fits, wrapped, into maxWidth by maxHeight
    // (margins included) in the font of `metrics`: as much as fits, ending
    // in "…" when anything is left out.
    static QString PreviewText(const QFontMetrics &metrics, const QString &text, int maxWidth, int maxHeight);

    // The hint's rectangle for a cell whose top-left corner is `cellTopLeft`
    // (screen coordinates): the hint's own size laid over the cell, moved
    // as little as needed to stay inside `screen`.
    static QRect PlaceOverCell(const QSize &size, const QPoint &cellTopLeft, const QRect &screen);

    // The height of the longest preview, PreviewLines lines, in the font of `metrics`.
    static constexpr int PreviewLines = 12;
    static int PreviewHeight(const QFontMetrics &metrics) { return PreviewLines * metrics.lineSpacing() + 2 * Margin; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int Margin = 3;
    static constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;
    QString m_text;
};
