#include "platform/InputTransparency.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

void MakeTransparentForInput(QWidget *window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window || !window->windowHandle())
        return;
    // The native window as it is now: the toolkit may have made it anew
    // since the widget first had one.
    const auto id = xcb_window_t(window->windowHandle()->winId());
    // The toolkit's connection has asked for XFixes already; an empty
    // region as the input shape takes the window out of hit-testing.
    const xcb_xfixes_region_t region = xcb_generate_id(connection);
    xcb_xfixes_create_region(connection, region, 0, nullptr);
    xcb_xfixes_set_window_shape_region(connection, id, XCB_SHAPE_SK_INPUT, 0, 0, region);
    xcb_xfixes_destroy_region(connection, region);
    xcb_flush(connection);
}
