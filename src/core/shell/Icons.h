#pragma once

#include <QIcon>

// The toolbar's pictures by their number (0 new list, 1 open, 2 save,
// 3 zoom in, 4 zoom out, 5 delete, 6 insert, 7 options, 8 suspend,
// 9 resume, 10 append mode on, 11 append mode off, 12 export).
QIcon ToolbarImage(int index);

// The tray and window icons: normal, archiving suspended, append mode.
enum class TrayImage { Normal, Suspended, Append };
QIcon TrayIconImage(TrayImage image);
