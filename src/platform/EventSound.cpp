/*
 * Plays sound-theme events through libcanberra, on one context that all calls share and that
 * carries the program's name.
 */
#include "platform/EventSound.h"

#include <canberra.h>

namespace {

ca_context *context()
{
    // The context is made once, on the first call; if that creation fails it stays null, so every
    // later play returns false.
    static ca_context *ctx = [] {
        ca_context *c = nullptr;
        if (ca_context_create(&c) != CA_SUCCESS)
            return static_cast<ca_context *>(nullptr);
        ca_context_change_props(c, CA_PROP_APPLICATION_NAME, "Snaphold", nullptr);
        return c;
    }();
    return ctx;
}

} // namespace

bool PlayEventSound(const QString &name)
{
    ca_context *ctx = context();
    if (!ctx || name.isEmpty())
        return false;
    return ca_context_play(ctx, 0, CA_PROP_EVENT_ID, name.toUtf8().constData(), nullptr) == CA_SUCCESS;
}
