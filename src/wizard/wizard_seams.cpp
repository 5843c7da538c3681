// The dialog operations of the wizard.
#include "wizard/wizard_seams.h"

#include "tui/dialogs/cancel_question.h"
#include "tui/dialogs/dialog.h"
#include "tui/dialogs/main_form.h"
#include "tui/dialogs/progress_dialog.h"
#include "tui/input.h"
#include "tui/markup.h"
#include "wizard/look.h"
#include "wizard/wizard.h"

namespace {

void destroy_dialog(tui_form_t *dialog, tui_form_t *form) {
    ui_progress_destroy(dialog);
    scr_screen_redraw(form);
}

// The layers below hand plain message lines (names from the index among
// them): each becomes markup that shows it as written, on one row. None
// for no lines, or when memory runs out.
scr_lines_ptr message_rows(const ptr_vector_t *messages) {
    if (messages == nullptr)
        return nullptr;
    scr_lines_ptr rows(vec_new());
    for (int i = 0; rows && i < vec_count(messages); ++i)
        if (vec_append_text(rows.get(), tui_markup_outside(vec_text(messages, i))) != 0)
            rows.reset();
    return rows;
}

tui_form_t *create_full(const ptr_vector_t *messages, const char *title) {
    scr_lines_ptr rows = message_rows(messages);
    if (messages != nullptr && !rows)
        return nullptr;
    return ui_progress_create_full(rows.get(), title);
}

// Rows that cannot be made leave the dialog's messages as they were.
void set_messages(tui_form_t *dialog, const ptr_vector_t *messages) {
    if (scr_lines_ptr rows = message_rows(messages))
        ui_progress_set_messages(dialog, rows.get());
}

// The descriptor curses reads the keys from.
int keyboard_fd() { return tui_input_fd(); }

// The console mouse server's connection when the main form found one.
int mouse_connection() { return g_extra_input_fd; }

void hide_cursor() { curs_set(0); }

void follow_stop() { tui_take_stop(); }

}  // namespace

const install_dialog_ops_t WIZARD_INSTALL_DIALOG_OPS = {
    .create_full = create_full,
    .create_simple = ui_progress_create_simple,
    .set_messages = set_messages,
    .set_title = ui_progress_set_title,
    .set_file_text = ui_progress_set_file_text,
    .set_total_text = ui_progress_set_total_text,
    .set_file_bar = ui_progress_set_file_bar,
    .set_total_bar = ui_progress_set_total_bar,
    .redraw = ui_progress_redraw,
    .destroy = destroy_dialog,
    .error_dialog = scr_error_dialog,
};

const transfer_dialog_ops_t WIZARD_TRANSFER_DIALOG_OPS = {
    .poll_cancel = ui_progress_poll_cancel,
    .extra_input_fd = mouse_connection,
    .hide_cursor = hide_cursor,
    .keyboard_fd = keyboard_fd,
    .follow_stop = follow_stop,
};

void wizard_install_seams() {
    inst_set_dialog_ops(&WIZARD_INSTALL_DIALOG_OPS);
    transfer_set_dialog_ops(&WIZARD_TRANSFER_DIALOG_OPS);
}

void wizard_remove_seams() {
    inst_set_dialog_ops(nullptr);
    transfer_set_dialog_ops(nullptr);
}
