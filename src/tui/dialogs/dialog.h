// The program's modal dialogs over any form: the runner, and on it the exit
// question, the error dialog and the information dialog.
#pragma once

#include "core/vector.h"
#include "tui/form.h"

// A message box over form, centred, with the rows and buttons (markup) and
// the title, default_button current; hotkeys is none or a none-terminated
// list of one string per button whose characters choose that button. The
// box is cut to the terminal (rows past its height left out, rows wider than
// it cut) so that its buttons stay on the screen. A resize while it runs
// draws it again for the new size, with the same current button; the count
// of tui_resize_count tells the caller that the screen beneath wants
// rebuilding. The box is gone and form refreshed when it returns. The
// chosen button; -1 on Escape, when the terminal cannot be read, or when
// the box cannot be made.
int ui_dialog_run(tui_form_t *form, const char *const *rows, int row_count,
                  const char *const *buttons, int button_count, const char *title,
                  int default_button, const char *const *hotkeys);
// The binding of ui_dialog_run's hotkeys (data: the button's index, as
// ui_bind_hotkeys gives it): that button becomes current and the box ends
// as by Enter. Takes every key: 1.
int ui_dialog_hotkey_cb(int kind, tui_widget_t *widget, void *data, int key);

// "Exit now?" with "[ Yes ]" and "[ No ]" (hotkeys Yy and Nn), No current:
// 1 for Yes; 0 for No, Escape or a dialog that could not be shown.
int ui_confirm_exit(tui_form_t *form);
// The text (none: empty) in rows of ui_error_rows, shown as written (no
// markup of its own), with "[ OK ]" (OKok).
void ui_error_dialog(tui_form_t *form, const char *text);
// The lines (markup) with "[ OK ]" (OKok); the button index or -1.
int ui_info_dialog(tui_form_t *form, const ptr_vector_t *lines);
