#include "features/capture/ClipboardFilter.h"

#include <QStringList>

bool IsCapturableFormats(const QStringList &formats)
{
    bool plainText = false;
    for (const QString &format : formats) {
        // Password managers mark what they copy; any value of the hint is
        // taken as a wish not to be recorded.
        if (format == QLatin1String("Clipboard Viewer Ignore") || format == QLatin1String(OwnClipboardMark)
            || format == QLatin1String("x-kde-passwordManagerHint"))
            return false;
        // Plain text itself: Qt would also count a bare list of files as text.
        if (format == QLatin1String("text/plain") || format.startsWith(QLatin1String("text/plain;")))
            plainText = true;
    }
    return plainText;
}
