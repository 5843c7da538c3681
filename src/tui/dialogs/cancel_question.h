// The cancel question of the progress dialog: a Yes/No message box over the
// dialog that stays open while the work goes on and is answered one key at a
// time, as the keys come.
//
// Ownership: the open question is the dialog's. Its progress_dialog_t says
// that it is open (shown.asked) and, while the layout shows it, points at it
// (parts.cancel_question), a widget of the dialog's form; it ends with
// cancel_question_release only.
#pragma once

#include "tui/dialogs/progress_dialog.h"

// The buttons of the question and the one that stands first.
constexpr int UI_CANCEL_YES = 0;
constexpr int UI_CANCEL_NO = 1;

// Hands the dialog the keys that are waiting, without waiting for one: the
// key on the terminal and those that curses already holds (the rest of a key
// sequence read with it). Enter, Space, Escape or a click on the Abort button
// opens the question (text: one markup row) with "[ No ]" current; while it
// is open each key goes to it, but for a key that comes while the terminal
// has no room to show it: that one is used up and answers nothing. 1 at the
// moment the user answers "[ Yes ]", else 0 (also for a dialog of none).
int ui_progress_poll_cancel(tui_form_t *dialog, const char *question);

// A message box centred over form, with a separator, box and shadow, button
// current made current, drawn, not run; none when it can't be made.
tui_msgbox_t *ui_dialog_create(tui_form_t *form, const char *const *messages, int count,
                               const char *const *buttons, int button_count, const char *title,
                               int current);

// The cancel question with the row (markup) centred over form, button
// current made current, not drawn; none when it can't be made.
tui_msgbox_t *ui_cancel_question_make(tui_form_t *form, const char *text, int current);

// Ends the open question, if any: closed, and no longer on the dialog.
void cancel_question_release(progress_dialog_t *progress);
