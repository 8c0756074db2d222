/*
 * Moves a window back onto the primary screen when its rectangle overlaps no screen; any overlap
 * with any screen leaves it alone.
 */
#include "core/shell/FormPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CenterFormIfOffScreen(QWidget *form)
{
    if (!form)
        return;
    const QRect bounds(form->pos(), form->size());
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(bounds))
            return;
    }
    if (const QScreen *primary = QGuiApplication::primaryScreen()) {
        const QRect screen = primary->geometry();
        // Centring example: a 1920-wide screen at x 0 and an 800-wide window give x = (1920 - 800)
        // / 2 = 560.
        form->move(screen.x() + (screen.width() - bounds.width()) / 2,
                   screen.y() + (screen.height() - bounds.height()) / 2);
    }
}
