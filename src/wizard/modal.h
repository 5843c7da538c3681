// The dialogs that the wizard shows over its screens (the exit question,
// errors, information, the template dialog, the details pagers), and how
// they outlive a resize: a screen is rebuilt after one, and a dialog that
// was open over it is shown again over the rebuilt screen, never over the
// old one, which the terminal may no longer hold.
//
// Ownership: a kept dialog is its show function, which owns copies of
// everything it shows; the kept list owns the functions until they have
// been shown and answered.
#pragma once

#include <functional>

struct tui_form_t;

// Shows a dialog over form and gives how it ended: a chosen button (or 0
// for a dialog without buttons of its own), or a ui_dialog_end_t, of which
// UI_DIALOG_RESIZED means that a resize closed it unanswered. It may be
// called again over the screen rebuilt for the new size.
using scr_modal_fn = std::function<int(tui_form_t *form)>;

// Shows the dialog over form (the screen it belongs to). When the screens
// were built before the terminal's last resize, or a resize closes the
// dialog before it is answered, the dialog is kept to be shown again once
// the screen is rebuilt, and the result is UI_DIALOG_RESIZED: the caller
// then leaves its screen alone and returns.
int scr_modal(const scr_modal_fn &show, tui_form_t *form);

// A kept dialog that the terminal has no room for: the state loop handles
// it as a screen that cannot be built.
constexpr int SCR_NO_ROOM = -1;

// Whether dialogs are kept for the rebuilt screen.
bool scr_modal_kept();
// The result (SCR_NEXT or SCR_BACK) of the run that kept them: handed on
// once they are answered.
void scr_modal_then(int result);
// Shows the kept dialogs in turn over the rebuilt screen's form, which is
// drawn again after each answer. SCR_REBUILD when a resize closed one again,
// SCR_NO_ROOM when one could not be shown (both leave it and those after it
// kept); otherwise the result given to scr_modal_then, or SCR_STAY.
int scr_modal_show_kept(tui_form_t *form);
// Drops every kept dialog and the kept result.
void scr_modal_forget();
