#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>

class ClipListDocument;
class GridHintWindow;
class ListWindow;
class QDropEvent;
class QMenu;

// The mouse over the clip grid: hints over cells whose text does not fit,
// dragging a clip out, dropping text in, moving a clip by pressing on it and
// releasing over another row, the pop-up menu on the right button's release,
// and zooming on a double-click. It watches the grid's viewport itself.
class GridMouse final : public QObject
{
    Q_OBJECT
public:
    // clipListMenu pops up on a right release that started no drag;
    // toggleZoom opens the zoom editor on a double-click.
    GridMouse(ClipListDocument &document, ListWindow &window, QMenu &clipListMenu, std::function<void()> toggleZoom);

    // Text dropped on the grid: into the current clip (asking before it
    // replaces one), or a new clip at the top.
    void dropText(const QString &text);
    // Every second while a hint is shown: the hint goes once the pointer has
    // left the grid.
    void showPendingHint();
    void hideGridHint();

    // The hint over a cell, while one is shown; the timer that watches it.
    GridHintWindow *gridHint() const { return m_gridHint; }
    const QTimer &hintTimer() const { return m_hintTimer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool clipGridViewportEvent(QEvent *event);
    void clipGridMouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void clipGridMouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    bool acceptTextDrop(QDropEvent *drop);
    void showGridHintAt(const QPoint &pos);

    ClipListDocument &m_document;
    ListWindow &m_window;
    QMenu &m_clipListMenu;
    std::function<void()> m_toggleZoom;
    QTimer m_hintTimer;
    GridHintWindow *m_gridHint = nullptr;  // owned by the window
    QPoint m_dragPoint;            // where the last plain press on a clip row was (grid viewport)
    bool m_dragStarted = false;    // the right press became a drag
    bool m_dropCopyOnly = false;   // after the first drag out, drops are copies only
};
