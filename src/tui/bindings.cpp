// Per-widget key bindings: a table indexed by key code, 0 to 510.
#include <cstdlib>

#include "tui/input.h"

tui_widget_t *tui_widget_if_kind(int kind, tui_widget_t *widget) {
    return widget != nullptr && widget->ops != nullptr && widget->ops->kind == kind ? widget
                                                                                     : nullptr;
}

namespace {

tui_binding_t *entry_of(tui_widget_t *widget, int key) {
    if (widget == nullptr || key < 0 || key >= widget->binding_table_size)
        return nullptr;
    return &widget->bindings[key];
}

}  // namespace

const tui_binding_t *tui_binding_entry(const tui_widget_t *widget, int key) {
    return entry_of(const_cast<tui_widget_t *>(widget), key);
}

// Only a kind-matching widget and a key within 0 to TUI_BINDING_MAX_KEY are bound; anything else
// returns without a change. Key 0 never grows the table, so it is stored only once another key has
// made the table non-empty.
void tui_bind_key(int kind, tui_widget_t *widget, int key, tui_binding_fn_t callback, void *data) {
    widget = tui_widget_if_kind(kind, widget);
    if (widget == nullptr || key < 0 || key > TUI_BINDING_MAX_KEY)
        return;
    if (key != 0 && key >= widget->binding_table_size) {
        // The table grows to exactly key + 1 entries: with 3 entries, binding key 10 reallocs to
        // 11. When realloc fails the old table and size stay as they were and the binding is
        // dropped.
        void *grown = std::realloc(widget->bindings, sizeof(tui_binding_t) * (key + 1));
        if (grown == nullptr)
            return;
        widget->bindings = static_cast<tui_binding_t *>(grown);
        // Clears only the new slots from the old size up to key, so existing bindings survive the
        // growth.
        for (int k = widget->binding_table_size; k <= key; ++k)
            widget->bindings[k] = {nullptr, nullptr};
        widget->binding_table_size = key + 1;
    }
    if (tui_binding_t *entry = entry_of(widget, key))
        *entry = {callback, data};
}

void tui_unbind_key(int kind, tui_widget_t *widget, int key) {
    if (tui_binding_t *entry = entry_of(tui_widget_if_kind(kind, widget), key))
        *entry = {nullptr, nullptr};
}

// Frees the whole table; a later tui_bind_key regrows it from size 0.
void tui_clear_bindings(int kind, tui_widget_t *widget) {
    widget = tui_widget_if_kind(kind, widget);
    if (widget == nullptr)
        return;
    std::free(widget->bindings);
    widget->bindings = nullptr;
    widget->binding_table_size = 0;
}

// 0 when the kind does not match, the key is outside the table or its slot has no callback;
// otherwise whatever the callback returns.
int tui_run_binding(int kind, tui_widget_t *widget, int key) {
    widget = tui_widget_if_kind(kind, widget);
    tui_binding_t *entry = entry_of(widget, key);
    if (entry == nullptr || entry->callback == nullptr)
        return 0;
    return entry->callback(kind, widget, entry->data, key);
}

int tui_is_bound(int kind, tui_widget_t *widget, int key) {
    tui_binding_t *entry = entry_of(tui_widget_if_kind(kind, widget), key);
    return entry != nullptr && entry->callback != nullptr;
}

// Returns 0 whatever it is given.
int tui_key_substitute_cb(int, tui_widget_t *, void *, int) { return 0; }
