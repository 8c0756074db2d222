#include "platform/SessionType.h"

#ifdef SNAPHOLD_WAYLAND
#include "platform/wayland/WaylandSession.h"
#endif

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <xcb/xcb.h>

namespace {

// Whether the X server of DISPLAY answers: a DISPLAY left over from another
// session names none, and the toolkit would end the program on it.
bool xServerAnswers()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool answers = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return answers;
}

} // namespace

namespace SessionType {

bool IsWayland()
{
    return qEnvironmentVariable("XDG_SESSION_TYPE").compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool PreferXWayland()
{
    if (!IsWayland() || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
#ifdef SNAPHOLD_WAYLAND
    // A compositor that lets a clipboard manager in is served natively; X11
    // stays the fallback should the toolkit's Wayland platform be missing.
    if (WaylandSession::compositorOffersDataControl()) {
        qputenv("QT_QPA_PLATFORM", "wayland;xcb");
        return false;
    }
#endif
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    if (!xServerAnswers()) {
        qputenv("QT_QPA_PLATFORM", "wayland");
        return false;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

bool HotkeysBoundByDesktop()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QString Notice()
{
    if (!IsWayland())
        return {};
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return QStringLiteral(
            "Wayland session: Snaphold runs through XWayland. Capture, hotkeys and paste work with programs "
            "that run through XWayland; bind \"snaphold --paste-row N\" in your desktop's shortcut settings "
            "where the hotkeys do not reach.");
#ifdef SNAPHOLD_WAYLAND
    if (WaylandSession::instance())
        return QStringLiteral(
            "Wayland session: hotkeys are bound by the desktop. Bind \"snaphold --paste-row N\", "
            "\"snaphold --series-paste\" and \"snaphold --restore\" in your desktop's shortcut settings.");
#endif
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return {};
    return QStringLiteral(
        "Wayland session without a clipboard-manager interface: Snaphold captures only while its window is "
        "active and cannot paste into other programs. Start it with QT_QPA_PLATFORM=xcb to run it through "
        "XWayland.");
}

} // namespace SessionType
