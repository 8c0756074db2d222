#pragma once

#include <QStringList>

// The mark the program puts on its own clipboard writes, so that their change
// notification - which on X11 may arrive after the write returned - is never
// taken for a copy by another program.
inline constexpr char OwnClipboardMark[] = "application/x-snaphold-own";

// Whether a clipboard content may become a clip, decided from the names of
// its offered formats alone (the toolkit's names: "text/plain" for the X11
// text targets) so that a secret is never fetched: no content, content that
// asks clipboard viewers to ignore it ("Clipboard Viewer Ignore", a password
// manager's secret hint), our own writes and content without text are left
// alone.
bool IsCapturableFormats(const QStringList &formats);
