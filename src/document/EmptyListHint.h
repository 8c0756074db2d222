#pragma once

#include <QTimer>
#include <QWidget>

class ClipGrid;

// A grey line in the first clip row of an empty clip list that tells a new
// user what the list is for; it goes with the first clip and comes back when
// the list is emptied. Clicks pass through it to the grid.
class EmptyListHint final : public QWidget
{
    Q_OBJECT
public:
    explicit EmptyListHint(ClipGrid *grid);

    QString Text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    ClipGrid *m_grid;
    QTimer m_refresh;  // one look at the list per turn of the event loop, however many cells changed
};
