/*
 * Runs the colour chooser, or uses and clears a queued test answer instead, recording the starting
 * colour either way. Cancel, or an invalid queued colour, returns false and leaves Color as it
 * was; only a valid choice replaces it.
 */
#include "core/shell/ColorDialog.h"

#include "core/shell/DialogPlacement.h"

#include <QColorDialog>

#include <optional>

namespace {

std::optional<QColor> g_next;
QColor g_lastInitial;

} // namespace

bool ColorDialog::Execute(QWidget *parent)
{
    g_lastInitial = Color;
    QColor chosen;
    if (g_next) {
        chosen = *g_next;
        g_next.reset();
    } else {
        QColorDialog dialog(Color, parent);
        UseDialogFrame(&dialog);
        CentreOverWindow(&dialog, parent);
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.selectedColor();
    }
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
