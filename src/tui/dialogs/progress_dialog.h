// The progress dialog: a framed 60-column window over the current screen with
// its title on the top border, an optional overall text and bar, an optional
// current-file text, the file bar, an optional message window and an Abort
// button. The long operations create, update and remove it; the transfer
// loops hand it their keys through ui_progress_poll_cancel
// (tui/dialogs/cancel_question.h).
//
// Ownership: a dialog is its form, which owns its window and the widgets of
// its layout (tui/dialogs/progress_layout.h); the form's first widget, the
// title label, keeps the dialog's progress_dialog_t in its user_data. The
// record owns the parts of the layout in use; ui_progress_destroy releases
// all of it. Texts and lists handed to the operations stay the caller's:
// the widgets copy them, and the record keeps copies (shown) to lay the
// dialog out again after a resize.
#pragma once

#include "core/vector.h"
#include "tui/dialogs/progress_layout.h"
#include "tui/form.h"
#include "tui/input.h"

struct progress_dialog_t {
    // The layout in use: the whole dialog, or for a terminal too small for
    // it the notice that stands in its place. Each layout replaces them all.
    progress_parts_t parts;
    tui_resize_watch laid_out;  // since the dialog was laid out for the terminal
    progress_content_t shown;
};

// The dialog's form, drawn with its focused widget shown focused; none when a
// window, form or widget can't be made. messages: markup lines or none.
tui_form_t *ui_progress_create(const ptr_vector_t *messages, const char *title, int with_file_line,
                               int with_total, int with_abort);
// Everything: title, overall part, file line, file bar, messages when given,
// Abort.
tui_form_t *ui_progress_create_full(const ptr_vector_t *messages, const char *title);
// Title, file line, file bar and Abort.
tui_form_t *ui_progress_create_simple(const char *title);

// The record of a dialog; none for a form that is no progress dialog.
progress_dialog_t *ui_progress_of(tui_form_t *dialog);

// Each replaces one row (markup) and draws only what it changed; a part the
// dialog was made without is left alone.
void ui_progress_set_title(tui_form_t *dialog, const char *text);
void ui_progress_set_file_text(tui_form_t *dialog, const char *text);
void ui_progress_set_total_text(tui_form_t *dialog, const char *text);
// bar: {total, done}. Out-of-range values are clamped without a bell.
void ui_progress_set_file_bar(tui_form_t *dialog, const float bar[2]);
void ui_progress_set_total_bar(tui_form_t *dialog, const float bar[2]);
// The message window's lines become the messages (markup), drawn.
void ui_progress_set_messages(tui_form_t *dialog, const ptr_vector_t *messages);

// After a group of updates: puts the open question back on top, or shows the
// focused widget focused. A terminal resize that came meanwhile moves the
// dialog to the middle of the new screen first.
void ui_progress_redraw(tui_form_t *dialog);

// Releases the dialog. The caller then refreshes its own form; a resize
// while the dialog was up stays counted (tui_resize_count) for the caller,
// whose screen needs laying out anew.
void ui_progress_destroy(tui_form_t *dialog);

// After the terminal's size changed: the dialog and an open question are
// laid out anew, whole and at their own size, in the middle of the new
// screen, and drawn there over what lies under them (laid out anew by the
// dialog resize hook, tui/dialogs/dialog.h, else the screen's background).
// On a terminal too small for the dialog, a notice of the reason with the
// Abort button stands in its place until the terminal has room again. The
// open question shows where it finds room, over the dialog or inside the
// notice; elsewhere it stays open unseen and takes no key. A layout that
// cannot be made is logged with the reason, and nothing of the dialog shows
// (the one before, made for another size, goes) until the next resize.
void ui_progress_place(tui_form_t *dialog);
// When the terminal was resized since the dialog was laid out (a read
// anywhere took the resize): ui_progress_place, and true.
bool ui_progress_follow_resize(tui_form_t *dialog);
// Shows the dialog's focused widget focused (cursor on, its focus slot).
void ui_progress_show_focus(tui_form_t *dialog);
// Whether a layout of the dialog is shown; not while the one for the
// terminal's size could not be made.
bool ui_progress_shown(tui_form_t *dialog);
