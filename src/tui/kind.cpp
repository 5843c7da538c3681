// The shared first and last steps of every kind's handle_key.
#include "tui/kind.h"

#include <cerrno>

#include "tui/input.h"

int tui_kind_set_box(tui_widget_t *widget, int boxed) {
    if (widget == nullptr)
        return 0;
    widget->boxed = boxed;
    widget->border_width = boxed ? 1 : 0;
    return widget->border_width;
}

// The exit reason is cleared first; a pre hook that returns 0 stops the key there, and a 0 from
// tui_run_binding gives TUI_KEY_OWN.
tui_key_step_t tui_key_begin(tui_widget_t *widget, tui_exit_reason_t *exit_copy, int key) {
    tui_set_exit_reason(widget, exit_copy, 0);
    int kind = widget->ops->kind;
    if (widget->pre_hook != nullptr &&
        widget->pre_hook(kind, widget, widget->pre_hook_data, key) == 0)
        return TUI_KEY_SWALLOWED;
    if (tui_run_binding(kind, widget, key) == 0)
        return TUI_KEY_OWN;
    // A set binding_exit goes to both the widget and the caller's copy.
    if (widget->binding_exit != TUI_EXIT_NONE) {
        if (exit_copy != nullptr)
            *exit_copy = widget->binding_exit;
        widget->exit_reason = widget->binding_exit;
    }
    return TUI_KEY_BOUND;
}

void tui_key_end(tui_widget_t *widget, int key) {
    if (widget->post_hook != nullptr)
        widget->post_hook(widget->ops->kind, widget, widget->post_hook_data, key);
}

// A bare KEY_MOUSE is skipped (0) and a routed click acts as Enter.
int tui_modal_run_filter(int *key) {
    if (*key == KEY_MOUSE)
        return 0;
    if (*key == TUI_KEY_CLICK)
        *key = KEY_ENTER;
    return 1;
}

int tui_run_read_key(tui_widget_t *widget, tui_exit_reason_t *exit_copy, int *function_key) {
    for (;;) {
        int key = tui_read_key_with_flag(widget, function_key);
        // An interrupted read is read again; any other -1 or a resize ends the run undecided with
        // the exit reason cleared.
        if (key == -1 && errno == EINTR)
            continue;
        if (key != -1 && key != KEY_RESIZE)
            return key;
        tui_set_exit_reason(widget, exit_copy, 0);
        return TUI_RUN_ENDS_UNDECIDED;
    }
}

// exit_copy must point to storage, as each key's result is judged by it. A zero-terminated keys
// array is replayed without reading and without the filter; the loop ends once handle leaves a
// decided exit reason.
int tui_kind_run_keys(tui_widget_t *widget, tui_exit_reason_t *exit_copy, const int *keys,
                      tui_run_filter_fn_t filter, tui_run_handler_fn_t handle) {
    if (handle == nullptr)
        handle = widget->ops->handle_key;
    for (;;) {
        int key;
        if (keys != nullptr) {
            key = *keys++;
            if (key == 0) {
                tui_set_exit_reason(widget, exit_copy, 0);
                return 0;
            }
        } else {
            key = tui_run_read_key(widget, exit_copy);
            if (key == TUI_RUN_ENDS_UNDECIDED)
                return 0;
            if (filter != nullptr && filter(&key) == 0)
                continue;
        }
        int result = handle(widget, key);
        if (*exit_copy != TUI_EXIT_UNDECIDED)
            return result;
    }
}
