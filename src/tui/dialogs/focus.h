// Moving the focus of a form from key bindings and run loops.
#pragma once

#include "tui/form.h"

// The next (previous) focusable widget of the form takes the focus from the
// focused one; the widget that has it afterwards (none when the form has
// no focusable widget).
tui_widget_t *ui_focus_next(tui_form_t *form);
tui_widget_t *ui_focus_prev(tui_form_t *form);
// Bindings (data: the form) that do the same; they take the key: 1.
int ui_focus_next_cb(int kind, tui_widget_t *widget, void *data, int key);
int ui_focus_prev_cb(int kind, tui_widget_t *widget, void *data, int key);
