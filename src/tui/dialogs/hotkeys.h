// Button hotkeys of the program's dialogs and viewers: each character of
// button i's string chooses button i.
#pragma once

#include "tui/widget.h"

// Binds every character of strings[0] to strings[count - 1] (none skipped)
// on the widget to callback, with the button's index as the binding's data:
// a character that two strings list chooses the first of them. The strings
// are not kept.
void ui_bind_hotkeys(int kind, tui_widget_t *widget, const char *const *strings, int count,
                     tui_binding_fn_t callback);
// The button index that a hotkey binding carries.
int ui_hotkey_button(const void *data);
