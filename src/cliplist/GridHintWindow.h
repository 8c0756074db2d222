#pragma once

#include <QWidget>

// The hint laid over a grid cell whose text does not fit: a tool-tip window
// with the hint colours showing the text wrapped, as much as the screen
// holds. The text kept and shown is bounded, so a huge clip costs no more
// than a screenful.
class TGridHintWindow final : public QWidget
{
    Q_OBJECT
public:
    explicit TGridHintWindow(QWidget *owner);

    // The rectangle (at the origin) that shows `text` wrapped at maxWidth,
    // no taller than maxHeight.
    QRect CalcHintRect(int maxWidth, int maxHeight, const QString &text) const;
    // Shows the text in the rectangle (screen coordinates).
    void ActivateHint(const QRect &rect, const QString &text);
    const QString &HintText() const { return m_text; }

    // The part of a text a hint shows at most: its first maxLines lines,
    // no more than maxLength characters in all; line breaks become LF.
    static QString BoundedText(const QString &text, int maxLines, qsizetype maxLength);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int Margin = 3;
    static constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;
    QString m_text;
};
