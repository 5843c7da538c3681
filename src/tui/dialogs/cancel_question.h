// The cancel question of the progress dialog: a Yes/No message box over the
// dialog that stays open while the work goes on and is answered one key at a
// time, as the keys come.
//
// Ownership: the open question belongs to the dialog's progress_dialog_t
// (cancel_question); cancel_question_release is the one way it ends, and it
// clears that pointer.
#pragma once

#include "tui/dialogs/progress_dialog.h"

// The buttons of the question and the one that stands first.
constexpr int UI_CANCEL_YES = 0;
constexpr int UI_CANCEL_NO = 1;

// Hands the dialog the keys that are waiting, without waiting for one: the
// key on the terminal and those that curses already holds (the rest of a key
// sequence read with it). Enter, Space, Escape or a click on the Abort button
// opens the question (text: one markup row) with "[ No ]" current; while it
// is open each key goes to it. 1 at the moment the user answers "[ Yes ]",
// else 0 (also for a dialog of none).
int ui_progress_poll_cancel(tui_form_t *dialog, const char *question);

// A message box centred over form, with a separator, box and shadow, button
// current made current, drawn, not run; none when it can't be made.
tui_msgbox_t *ui_dialog_create(tui_form_t *form, const char *const *messages, int count,
                               const char *const *buttons, int button_count, const char *title,
                               int current);

// The cancel question with the row (markup) over the dialog's form, button
// current made current, drawn; none when it can't be made.
tui_msgbox_t *ui_cancel_question_create(tui_form_t *dialog, const char *text, int current);

// Ends the open question, if any, and clears the record's pointer to it.
void cancel_question_release(progress_dialog_t *progress);
