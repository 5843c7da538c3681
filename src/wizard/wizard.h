// The interactive wizard: a state machine of eight screens over the main
// form, walked by wizard_main, which also installs the dialog operations of
// the download driver and the transports (wizard/wizard_seams.h).
//
// Ownership:
// - The context holds the state table (wizard_main copies WIZARD_SCREENS into
//   it) and the main form, which the context's destroy releases (the wizard
//   registers the release with ctx_set_main_screen_release).
// - A screen or dialog is an open screen from scr_screen_open (or
//   scr_screen_adopt, for a form made elsewhere such as a viewer) until
//   scr_screen_close. Its form owns its window and, through the toolkit,
//   every widget on it: closing ends widgets, form and window in that order.
// - A screen's globals (pointers to its widgets, borrowed from its form, and
//   whatever it made for them: vectors, texts) live in one record of the
//   screen's own. Its release function, handed to scr_screen_open, frees
//   what the record owns and resets it; scr_screen_close runs it once, before
//   the form goes. Every way out passes there exactly once: main closes the
//   screen after each run (next, back, rebuild), a create that fails midway
//   closes what it opened, and a confirmed exit closes every open screen,
//   innermost first, before the context is destroyed.
// - Hotkey bindings (scr_bind_hotkeys) carry their button's index, not the
//   strings: a hotkey vector may go as soon as it is bound, and one that a
//   screen keeps longer is one of its globals. The bindings themselves go
//   with their widget.
// - A dialog shown from a screen's handler (authentication, templates) is an
//   open screen of its own, closed by the function that showed it before it
//   returns.
//
// How a screen plugs in:
// - create (screen_create_fn_t): opens its screen with scr_screen_open (or
//   builds a viewer and adopts it), makes its widgets with the look helpers
//   (wizard/look.h), keeps in its globals what the handler needs, and
//   returns the form; none when something cannot be made, after closing it.
// - handler (screen_handler_fn_t): gets the focused widget, the key and the
//   context from the run loop (a click as Space to the widget it focused)
//   and returns a screen_result_t; scr_pass_key is its first step. Errors
//   go to scr_show_error (the error dialog over the main form with the last
//   log message, then the screen drawn again) and the screen stays.
// - its row of WIZARD_SCREENS (wizard_table.cpp): create, run loop, handler
//   and the state's leave function. The leave functions are the wizard's and
//   follow one table (leave.cpp).
// - A nested run (a dialog's own loop) ends on a terminal resize (the rule
//   of every run, tui_run_read_key); the run loops keep a tui_resize_watch
//   over each read and handler call, so the resize rebuilds the screen once
//   the handler returns. A dialog over the screen goes through scr_modal
//   (wizard/modal.h): one that a resize closes is shown again over the
//   rebuilt screen, and a handler draws nothing more on its screen then
//   (scr_screen_redraw).
#pragma once

#include <string_view>

#include "core/context.h"
#include "core/vector.h"

struct tui_widget_t;
struct tui_form_t;

// The states' rows, indexed by wizard_state_t.
extern const wizard_screen_t WIZARD_SCREENS[WIZ_SCREEN_COUNT];

// The state loop over the main form; ends the program (status 0 when the
// wizard finished, 1 when a screen could not be built the first time).
[[noreturn]] void wizard_main(context_t *ctx);
// From now on the main form (none: no more) is laid out anew once for each
// resize, and a dialog that a resize closes over a screen is left to be
// shown again over the rebuilt screen; one over the main form alone is made
// again at once for the new size.
void scr_follow_terminal(tui_form_t *main_form);

// The two run loops; each returns SCR_NEXT, SCR_BACK or SCR_REBUILD and ends
// the program with status 0 when the user confirms the exit question. The
// viewer loop runs the pager that is the form's first widget. A form with
// no widget to read keys for gives SCR_BACK at once.
screen_result_t scr_run_widgets(tui_form_t *form, context_t *ctx, tui_form_t *main_form,
                                screen_handler_fn_t handler);
screen_result_t scr_run_viewer(tui_form_t *form, context_t *ctx, tui_form_t *main_form,
                               screen_handler_fn_t handler);

// The exit question over form; on Yes the program ends with status 0.
void scr_confirm_exit(tui_form_t *form, context_t *ctx);
// Ends the program: every open screen closed, the context destroyed (the
// terminal restored with it), then exit with the status.
[[noreturn]] void scr_exit(context_t *ctx, int status);
// From now on a termination signal (ctx_set_terminate_signals) ends the
// program at the next key that it waits for, as scr_exit does, then by the
// signal itself. The work that runs meanwhile (a download, the extraction)
// sees the flag and ends as its cancel does first.
void scr_end_on_signals(context_t *ctx);
// A key read for the widget, or -1 after a failed read; a terminal that can
// no longer be read (its reads fail again and again) ends the program with
// status 1.
int scr_read_key(tui_widget_t *widget, context_t *ctx);

// The leave functions: the next state after a run of the screen.
void scr_welcome_leave(screen_result_t result, context_t *ctx);
void scr_settings_leave(screen_result_t result, context_t *ctx);
void scr_components_leave(screen_result_t result, context_t *ctx);
void scr_checks_leave(screen_result_t result, context_t *ctx);
void scr_versions_leave(screen_result_t result, context_t *ctx);
void scr_templates_leave(screen_result_t result, context_t *ctx);
void scr_summary_leave(screen_result_t result, context_t *ctx);
void scr_install_leave(screen_result_t result, context_t *ctx);

// What the leave rules look at.
struct scr_leave_facts_t {
    int download_only;
    int can_install;
    int custom;  // the template set is TEMPLATE_SET_CUSTOM
    int next_step;
};
scr_leave_facts_t scr_leave_facts(const context_t *ctx);
// The state that follows a run of state's screen with result; the state
// itself when the result or the facts lead nowhere else.
int scr_next_state(int state, screen_result_t result, const scr_leave_facts_t &facts);

// Open screens.
using scr_release_fn = void (*)();
// A window of height x width centred on the terminal (row LINES/2 - height/2,
// column COLS/2 - width/2), in colour pair 57 with a line border, drawn, and
// a form that owns it, open until scr_screen_close; release (or none) resets
// the screen's globals. None when the window or the form cannot be made (a
// terminal too small for it among them); release is not called then.
tui_form_t *scr_screen_open(int height, int width, scr_release_fn release);
// The same screen with its title in the top border and the lines as its
// text from the row under the border on; none, after closing what was made,
// when any of it cannot be made.
tui_form_t *scr_screen_open_text(int height, int width, scr_release_fn release,
                                 std::string_view title, const ptr_vector_t *lines);
// Makes a form built elsewhere (a viewer) an open screen; none when it can't
// be recorded, after closing the form and running release.
tui_form_t *scr_screen_adopt(tui_form_t *form, scr_release_fn release);
// Runs the screen's release, then ends its form with everything on it. A
// form that is no open screen is ended all the same.
void scr_screen_close(tui_form_t *form);
// Closes every open screen, the last opened first.
void scr_screen_close_all();
int scr_screen_open_count();
// Whether an open screen was made before the terminal's last resize: the
// terminal may no longer hold its windows, and nothing is drawn on it until
// the state loop has rebuilt it.
bool scr_screens_stale();
// What lies under a dialog that has gone (a screen, or the main form) is
// drawn again, unless a resize came: the screens are then stale and are
// rebuilt, and drawn, by the state loop.
void scr_screen_redraw(tui_form_t *form);
