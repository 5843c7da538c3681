// The progress dialog: a framed 60-column window over the current screen with
// its title on the top border, an optional overall text and bar, an optional
// current-file text, the file bar, an optional message window and an Abort
// button. The long operations create, update and remove it; the transfer
// loops hand it their keys through ui_progress_poll_cancel
// (tui/dialogs/cancel_question.h).
//
// Ownership: a dialog is its form, which owns its window; the form's first
// widget, the title label, keeps the dialog's progress_dialog_t in its
// user_data. The record owns the shadow form (and its window) and the open
// cancel question; ui_progress_destroy releases all of it. Texts and lists
// handed to the operations stay the caller's: the widgets copy them, and the
// record keeps copies (shown) to lay the dialog out again after a resize.
#pragma once

#include <string>
#include <vector>

#include "core/vector.h"
#include "tui/form.h"
#include "tui/input.h"
#include "tui/label.h"
#include "tui/msgbox.h"
#include "tui/scrollbox.h"
#include "tui/slider.h"

// What a dialog shows, kept so that it can be laid out again for another
// size of the terminal.
struct progress_content_t {
    std::string title;  // the title label's row (markup)
    std::string file_text;
    std::string total_text;
    bool file_bar_set = false;
    float file_bar[2] = {0, 0};  // {total, done}
    bool total_bar_set = false;
    float total_bar[2] = {0, 0};
    std::vector<std::string> messages;
    bool with_file_line = false;
    bool with_total = false;
    bool with_messages = false;
    bool with_abort = false;
    std::string question;  // the open cancel question's row
};

struct progress_dialog_t {
    // The parts of the layout in use; none for a part it was made without,
    // and for all but the title while the terminal is too small for the
    // dialog (a notice with the reason and the Abort button stands there).
    tui_label_t *file_line = nullptr;
    tui_label_t *total_line = nullptr;
    tui_slider_t *total_bar = nullptr;
    tui_slider_t *file_bar = nullptr;
    tui_scrollbox_t *message_box = nullptr;
    form_ptr shadow_form;  // over the dialog's shadow window; no widgets; none without room
    // The open cancel question, or none. Only cancel_question_release ends it.
    tui_msgbox_t *cancel_question = nullptr;
    int height = 0;  // rows of the whole dialog
    tui_resize_watch laid_out;  // since the dialog was laid out for the terminal
    progress_content_t shown;
};

// Columns of every progress dialog.
constexpr int UI_PROGRESS_WIDTH = 60;

// The dialog's form, drawn with its focused widget shown focused; none when a
// window, form or widget can't be made. messages: markup lines or none.
tui_form_t *ui_progress_create(const ptr_vector_t *messages, const char *title,
                               int with_file_line, int with_total, int with_abort);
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
// Abort button stands in its place until the terminal has room again. A
// layout that cannot be made leaves the one before.
void ui_progress_place(tui_form_t *dialog);
// When the terminal was resized since the dialog was laid out (a read
// anywhere took the resize): ui_progress_place, and true.
bool ui_progress_follow_resize(tui_form_t *dialog);
// Shows the dialog's focused widget focused (cursor on, its focus slot).
void ui_progress_show_focus(tui_form_t *dialog);
