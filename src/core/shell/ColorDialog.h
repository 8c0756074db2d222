#pragma once

#include <QColor>

class QWidget;

// The colour chooser of the program. It opens with the colour chosen last
// time (`Color`); Execute is true on OK, with the choice in `Color`.
class ColorDialog final
{
public:
    QColor Color = Qt::black;
    bool Execute(QWidget *parent);
};

// Test seam: the next chooser is not shown but answered with `color`
// (an invalid colour for Cancel); the colour it opened with is kept.
namespace ColorDialogSeam {
void setNextColor(const QColor &color);
void reset();  // forget an answer that was not used
QColor lastInitialColor();
} // namespace ColorDialogSeam
