#pragma once

#include "features/paste/ClipFilter.h"

#include <QFrame>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class ClipGridModel;
class QLineEdit;
class QListWidget;

// The paste menu: a small frameless popup at the pointer that lists the first
// clips of the list, numbered 1 to 9 and 0, and a filter line above them.
// Typing filters the whole list; Up and Down move; Enter, a click or a digit
// chooses a clip; Escape or a click elsewhere closes it with nothing chosen.
// It only chooses: the window pastes.
class PasteMenuPopup final : public QFrame
{
    Q_OBJECT
public:
    static constexpr int Lines = 10;

    explicit PasteMenuPopup(const ClipGridModel &grid, QWidget *parent = nullptr);

    // Shows the popup at the pointer, inside the work area of its screen.
    void popUpAtPointer();
    // The top-left corner of a popup of `size` at `pointer`: below and right
    // of it where there is room, otherwise above or left, and never outside
    // `screen`.
    static QPoint PlaceAt(const QPoint &pointer, const QSize &size, const QRect &screen);

    // The grid rows listed, top to bottom.
    const std::vector<int> &shownRows() const { return m_rows; }
    QLineEdit *filterEdit() const { return m_filter; }
    QListWidget *clipLines() const { return m_lines; }

signals:
    // A clip was chosen; the popup is closed by then.
    void chosen(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refilter();
    void choose(int line);

    const ClipGridModel &m_grid;
    ClipFilter m_clipFilter;
    std::vector<int> m_rows;
    QLineEdit *m_filter = nullptr;
    QListWidget *m_lines = nullptr;
    bool m_choosing = false;
};
