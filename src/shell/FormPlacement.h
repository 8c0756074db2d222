#pragma once

class QWidget;

// Centres a window on the primary screen when it lies on no screen (the
// settings may hold the bounds of a monitor that is gone).
void CenterFormIfOffScreen(QWidget *form);
