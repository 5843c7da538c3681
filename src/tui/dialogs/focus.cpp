// Focus moves for the program's bindings and run loops.
#include "tui/dialogs/focus.h"

// Moves a form's focus to the next or previous focusable widget, taking it from the widget focused
// before; the binding callbacks get the form as their data and always return 1, taking the key.
tui_widget_t *ui_focus_next(tui_form_t *form) {
    tui_widget_t *focused = tui_form_get_focus(form);
    return tui_change_focus(tui_form_focus_next(form), focused);
}

tui_widget_t *ui_focus_prev(tui_form_t *form) {
    tui_widget_t *focused = tui_form_get_focus(form);
    return tui_change_focus(tui_form_focus_prev(form), focused);
}

int ui_focus_next_cb(int, tui_widget_t *, void *data, int) {
    ui_focus_next(static_cast<tui_form_t *>(data));
    return 1;
}

int ui_focus_prev_cb(int, tui_widget_t *, void *data, int) {
    ui_focus_prev(static_cast<tui_form_t *>(data));
    return 1;
}
