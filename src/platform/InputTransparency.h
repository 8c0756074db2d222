#pragma once

class QWidget;

// Makes a top-level window let every press, move and wheel event through to
// what lies under it. On X11 the toolkit's flag alone leaves the window's
// input shape covering it, so the window gets an empty input region of its
// own (XFixes); elsewhere the toolkit's flag is all there is.
void MakeTransparentForInput(QWidget *window);
