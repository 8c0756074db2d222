/*
 * Builds the keymap a virtual keyboard types Control+V with. It compiles the user's xkb keymap, or
 * the plain US one when the user's does not compile or cannot be described. It then finds the keys
 * that type Control_L and v on the first level of the first layout. The result holds the keymap
 * text, both keys' evdev codes and Control's mask bit; unique_ptr deleters release the context and
 * keymaps.
 */
#include "platform/wayland/PasteKeymap.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct ContextFree {
    void operator()(xkb_context *context) const { xkb_context_unref(context); }
};
struct KeymapFree {
    void operator()(xkb_keymap *keymap) const { xkb_keymap_unref(keymap); }
};
using Keymap = std::unique_ptr<xkb_keymap, KeymapFree>;

// The first key whose first level in the first layout types `keysym`; 0
// when none does.
xkb_keycode_t keyTyping(xkb_keymap *keymap, xkb_keysym_t keysym)
{
    // Keycodes are scanned in rising order, so the lowest matching key wins; a keysym found only
    // on a higher (shifted) level is never matched.
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap); ++key) {
        const xkb_keysym_t *syms = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap, key, 0, 0, &syms);
        for (int i = 0; i < count; ++i) {
            if (syms[i] == keysym)
                return key;
        }
    }
    return 0;
}

std::optional<PasteKeymap> describe(xkb_keymap *keymap)
{
    constexpr xkb_keycode_t evdevOffset = 8;
    const xkb_keycode_t control = keyTyping(keymap, XKB_KEY_Control_L);
    const xkb_keycode_t v = keyTyping(keymap, XKB_KEY_v);
    const xkb_mod_index_t controlIndex = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_CTRL);
    // xkb keycodes are evdev codes plus 8, so a keycode below 8, including the 0 returned when no
    // key matches, has no evdev code; xkb 37 for Control becomes evdev 29.
    if (control < evdevOffset || v < evdevOffset || controlIndex == XKB_MOD_INVALID)
        return std::nullopt;
    const std::unique_ptr<char, decltype(&free)> text(xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1),
                                                      &free);
    if (!text)
        return std::nullopt;
    PasteKeymap result;
    // The compositor is told the size with the terminating NUL.
    result.text = QByteArray(text.get(), qsizetype(std::strlen(text.get())) + 1);
    result.controlKey = control - evdevOffset;
    result.vKey = v - evdevOffset;
    // Control at modifier index 2, for example, gives the mask 4.
    result.controlMask = 1u << controlIndex;
    return result;
}

} // namespace

std::optional<PasteKeymap> CompilePasteKeymap()
{
    const std::unique_ptr<xkb_context, ContextFree> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context)
        return std::nullopt;
    if (Keymap user{xkb_keymap_new_from_names(context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS)}) {
        if (auto keymap = describe(user.get()))
            return keymap;
    }
    const xkb_rule_names us{"evdev", "pc105", "us", "", ""};
    if (Keymap plain{xkb_keymap_new_from_names(context.get(), &us, XKB_KEYMAP_COMPILE_NO_FLAGS)})
        return describe(plain.get());
    return std::nullopt;
}
