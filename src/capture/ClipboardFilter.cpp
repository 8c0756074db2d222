#include "capture/ClipboardFilter.h"

#include <QMimeData>
#include <QStringList>

bool IsCapturableClipboard(const QMimeData *data)
{
    if (!data)
        return false;
    const QStringList formats = data->formats();
    if (formats.isEmpty())
        return false;
    for (const QString &format : formats) {
        if (format == QLatin1String("Clipboard Viewer Ignore") || format == QLatin1String(OwnClipboardMark))
            return false;
        // Password managers mark what they copy; any value of the hint is
        // taken as a wish not to be recorded.
        if (format == QLatin1String("x-kde-passwordManagerHint"))
            return false;
    }
    return data->hasText();
}
