#pragma once

class QWidget;

// Centres a window on the primary screen when it lies on no screen (the
// settings may hold the bounds of a monitor that is gone). A window that is
// partly visible on any screen stays where it is; null is ignored.
void CenterFormIfOffScreen(QWidget *form);
