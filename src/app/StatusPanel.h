#pragma once

#include <QLabel>

// The status panel of the main window: one line that never widens the
// window. A text too long for it is cut in the middle, so that both the
// start and the end of a path stay readable, and its tool tip shows it whole.
class StatusPanel final : public QLabel
{
    Q_OBJECT
public:
    explicit StatusPanel(QWidget *parent = nullptr);

    // The text as the panel shows it at its current width.
    QString ShownText() const;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
