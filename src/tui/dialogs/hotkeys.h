// Button hotkeys of the program's dialogs and viewers: each character of
// button i's string chooses button i.
#pragma once

#include "tui/curses.h"
#include "tui/kind.h"
#include "tui/widget.h"

// Binds every character of strings[0] to strings[count - 1] (none skipped)
// on the widget to callback, with the button's index as the binding's data:
// a character that two strings list chooses the first of them. The strings
// are not kept.
void ui_bind_hotkeys(int kind, tui_widget_t *widget, const char *const *strings, int count,
                     tui_binding_fn_t callback);
// The button index that a hotkey binding carries.
int ui_hotkey_button(const void *data);

// What a hotkey binding does on a box of buttons (a message box, a pager):
// the button its data names becomes current and the run ends as by Enter;
// another kind or a button past the last changes nothing.
template <class Box>
void ui_hotkey_choose(tui_widget_t *widget, int kind, const void *data) {
    Box *box = tui_kind_cast<Box>(widget, kind);
    int button = ui_hotkey_button(data);
    if (box != nullptr && button >= 0 && button < box->button_count) {
        box->current_button = button;
        tui_set_exit_reason(box, &box->exit_copy, KEY_ENTER);
    }
}
