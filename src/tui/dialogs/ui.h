// The program's dialogs over the toolkit: the modal dialog runner with the
// exit question, the error and the information dialogs, the focus moves
// that the wizard binds, the main form with the mouse connection, and the
// 24 x 80 viewer window.
//
// Ownership:
// - A modal dialog (ui_dialog_run and the dialogs over it) makes its message
//   box on the caller's form and destroys it before it returns. Every text,
//   list and hotkey string handed in stays the caller's and is not kept.
// - The main form (ui_screen_create) lies over the standard screen, which
//   it does not own. It ends through ui_screen_release (its widgets, the
//   form, then curses), which the wizard registers as the context's release
//   of its main screen.
// - A viewer form (ui_viewer_create) owns its window and the pager on it,
//   and belongs to the screen that made it, which ends it with
//   tui_form_destroy_all (or holds it in a form_ptr). The pager copies the
//   title, the labels and the lines, and its hotkey bindings carry button
//   indexes: the caller may free its vectors right after the call.
// Everything runs on the program's one thread.
#pragma once

#include "tui/dialogs/dialog.h"
#include "tui/dialogs/error_rows.h"
#include "tui/dialogs/focus.h"
#include "tui/dialogs/hotkeys.h"
#include "tui/dialogs/main_form.h"
#include "tui/dialogs/viewer.h"
