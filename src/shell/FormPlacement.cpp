/*
 * Moves a window whose rectangle touches no screen to the centre of the primary screen's available
 * area, keeping its size.
 */
#include "shell/FormPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CenterFormIfOffScreen(QWidget *form)
{
    const QRect bounds(form->pos(), form->size());
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(bounds))
            return;
    }
    if (const QScreen *primary = QGuiApplication::primaryScreen()) {
        QRect centred = bounds;
        centred.moveCenter(primary->availableGeometry().center());
        form->move(centred.topLeft());
    }
}
