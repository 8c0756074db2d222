/*
 * Shows the colour picker for TColorDialog unless a test has queued a colour through
 * ColorDialogSeam, which answers one call only; each call records its starting colour for tests to
 * read.
 */
#include "shell/ColorDialog.h"

#include <QColorDialog>

#include <optional>

namespace {

std::optional<QColor> g_next;
QColor g_lastInitial;

} // namespace

bool TColorDialog::Execute(QWidget *parent)
{
    g_lastInitial = Color;
    QColor chosen;
    if (g_next) {
        chosen = *g_next;
        g_next.reset();
    } else {
        chosen = QColorDialog::getColor(Color, parent);
    }
    // An invalid colour means Cancel, whether the picker or a test gave it, and Color then stays
    // as it was.
    if (!chosen.isValid())
        return false;
    Color = chosen;
    return true;
}

void ColorDialogSeam::setNextColor(const QColor &color)
{
    g_next = color;
}

void ColorDialogSeam::reset()
{
    g_next.reset();
}

QColor ColorDialogSeam::lastInitialColor()
{
    return g_lastInitial;
}
