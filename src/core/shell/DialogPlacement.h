#pragma once

#include <QRect>

class QWidget;

// Where the program's dialogs open: centred over the window they belong to,
// or centred on its screen, and always inside that screen's work area.

// The rect of `size` centred over `over`, moved as little as needed to lie
// inside `screen`; a size larger than the screen starts at its top-left
// corner. An empty `over` centres on the screen.
QRect CentredInside(const QSize &size, const QRect &over, const QRect &screen);

// The work area of the screen that holds the centre of `window`'s top-level
// window; the primary screen's when there is no window.
QRect WorkAreaOf(const QWidget *window);

// Moves `dialog` (not yet shown, or shown again) centred over the top-level
// window of `owner` when that is shown, otherwise centred on its screen.
void CentreOverWindow(QWidget *dialog, const QWidget *owner);

// Moves `dialog` centred on the screen of `owner`'s window.
void CentreOnScreen(QWidget *dialog, const QWidget *owner);

// The frame of a dialog: a title and a close button, no minimise or
// maximise button. Keeps a stay-on-top flag the dialog already has.
void UseDialogFrame(QWidget *dialog);
