// The program's modal dialogs over any form: the runner, and on it the exit
// question, the error dialog and the information dialog.
#pragma once

#include "core/vector.h"
#include "tui/form.h"

// What a dialog gives besides the index of its chosen button.
enum ui_dialog_end_t : int {
    UI_DIALOG_ESCAPE = -1,  // Escape; also a dialog with nothing to show
    // A resize closed it unanswered: the resize hook left what lies under
    // it to be rebuilt, and the dialog to be shown again over that.
    UI_DIALOG_RESIZED = -2,
    // Nothing could be answered: the terminal has no room for the box, or
    // it cannot be read.
    UI_DIALOG_UNANSWERED = -3,
};

// Called when a resize ends a dialog's run, after the key reader has given
// curses the new size (and by the progress dialog once it has laid itself
// out anew, which ignores the answer): lays out anew and draws what lies
// under the dialog and gives 1 when the dialog is to be made again for the
// new size at once, 0 when it is to end unanswered (UI_DIALOG_RESIZED)
// because what lies under it is rebuilt by its owner first. Without a hook
// the dialog is made again.
using ui_dialog_resize_fn = int (*)();
void ui_set_dialog_resize_hook(ui_dialog_resize_fn hook);
// The hook's work after a resize, for any dialog: its answer, or -1 (and
// nothing laid out) without a hook.
int ui_dialog_lay_out_under();

// A message box over form, centred, with the rows and buttons (markup) and
// the title, default_button current; hotkeys is none or a none-terminated
// list of one string per button whose characters choose that button. The
// box is cut to the terminal (rows past its height left out, rows wider than
// it cut) so that its buttons stay on the screen, and it is never made
// outside the screen: over a form whose window the terminal no longer holds
// whole it is centred on the whole screen. The message box itself takes no
// notice of a resize; the runner ends the box's run on one and either makes
// it again for the new size, with the same current button, or ends as the
// resize hook says. The count of tui_resize_count tells the caller that the
// screen beneath wants rebuilding. The box is gone when it returns, and form
// is refreshed unless the dialog ended by a resize. The chosen button or a
// ui_dialog_end_t.
int ui_dialog_run(tui_form_t *form, const char *const *rows, int row_count,
                  const char *const *buttons, int button_count, const char *title,
                  int default_button, const char *const *hotkeys);
// The binding of ui_dialog_run's hotkeys (data: the button's index, as
// ui_bind_hotkeys gives it): that button becomes current and the box ends
// as by Enter. Takes every key: 1.
int ui_dialog_hotkey_cb(int kind, tui_widget_t *widget, void *data, int key);

// "Exit now?" with "[ Yes ]" and "[ No ]" (hotkeys Yy and Nn), No current:
// 1 for Yes; 0 for No or Escape; UI_DIALOG_RESIZED or UI_DIALOG_UNANSWERED
// when it was not answered.
int ui_confirm_exit(tui_form_t *form);
// The text (none: empty) in rows of ui_error_rows, shown as written (no
// markup of its own), with "[ OK ]" (OKok); as ui_dialog_run ends.
int ui_error_dialog(tui_form_t *form, const char *text);
// The lines (markup) with "[ OK ]" (OKok); the button index or -1.
int ui_info_dialog(tui_form_t *form, const ptr_vector_t *lines);
