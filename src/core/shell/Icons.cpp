/*
 * Maps a toolbar picture number or a tray state to an icon in the program's resources, each
 * picture being an SVG file named after its number and action.
 */
#include "core/shell/Icons.h"

#include <QString>

QIcon ToolbarImage(int index)
{
    static const char *const names[] = {"00-new",     "01-open",   "02-save",      "03-zoom-in",    "04-zoom-out",
                                        "05-delete",  "06-insert", "07-options",   "08-suspend",    "09-resume",
                                        "10-append-on", "11-append-off", "12-export"};
    // An index outside the table gives a null icon instead of reading past the array; with 13
    // names, 0 to 12 are valid.
    if (index < 0 || index >= int(std::size(names)))
        return {};
    return QIcon(QStringLiteral(":/icons/toolbar/%1.svg").arg(QLatin1String(names[index])));
}

QIcon TrayIconImage(TrayImage image)
{
    switch (image) {
    case TrayImage::Suspended: return QIcon(QStringLiteral(":/icons/snaphold-suspended.svg"));
    case TrayImage::Append: return QIcon(QStringLiteral(":/icons/snaphold-append.svg"));
    case TrayImage::Normal: break;
    }
    // Normal falls through to here, and so would any value outside the enum.
    return QIcon(QStringLiteral(":/icons/snaphold.svg"));
}
