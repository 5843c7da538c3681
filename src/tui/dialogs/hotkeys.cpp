// Hotkey bindings: the button index travels as the binding's data, so
// nothing of the caller's lists has to outlive the call.
#include "tui/dialogs/hotkeys.h"

#include <cstdint>

#include "tui/input.h"

void ui_bind_hotkeys(int kind, tui_widget_t *widget, const char *const *strings, int count,
                     tui_binding_fn_t callback) {
    for (int button = 0; button < count; ++button) {
        if (strings[button] == nullptr)
            continue;
        for (const char *c = strings[button]; *c != '\0'; ++c) {
            int key = static_cast<unsigned char>(*c);
            const tui_binding_t *entry = tui_binding_entry(widget, key);
            if (entry != nullptr && entry->callback == callback)
                continue;  // an earlier button has it
            tui_bind_key(kind, widget, key, callback,
                         reinterpret_cast<void *>(static_cast<intptr_t>(button)));
        }
    }
}

int ui_hotkey_button(const void *data) {
    return static_cast<int>(reinterpret_cast<intptr_t>(data));
}
