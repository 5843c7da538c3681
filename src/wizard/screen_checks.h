// The system checks screen: the five checks run one after another while the
// screen is built, each as a line of its name, dots and status under a
// progress bar, then the verdict and the buttons it allows; the details
// view shows the checks' explanations. The verdict and the lines stay in
// the context, so a rebuilt screen shows them without running the checks
// again.
//
// Ownership as in wizard/wizard.h: the widgets belong to the screen's form;
// the hotkey vector of g_checks (its strings are literals) is the screen's
// own, freed when the handler leaves the screen or, at the latest, by the
// screen's release.
#pragma once

#include <cstddef>

#include "core/context.h"
#include "core/vector.h"
#include "wizard/look.h"

struct tui_button_group_t;
struct tui_form_t;
struct tui_label_t;
struct tui_scrollbox_t;
struct tui_slider_t;
struct tui_widget_t;

// Characters of a check line, markup included.
constexpr int SCR_CHECK_LINE_WIDTH = 70;

// The screen's state while it is open: its buttons and their hotkey
// strings; empty otherwise.
struct checks_screen_t {
    tui_button_group_t *buttons = nullptr;
    scr_literals_ptr hotkeys;
};
extern checks_screen_t g_checks;

tui_form_t *scr_checks_create(context_t *ctx);
screen_result_t scr_checks_handle_key(tui_widget_t *widget, int key, context_t *ctx);

// Runs the five checks on screen into the bar and the box, or shows the
// saved lines when the checks have run.
void scr_checks_run(tui_slider_t *bar, tui_scrollbox_t *box, context_t *ctx);
// Name, dots and status in exactly length - 1 characters; when name and
// status leave no room, the status is cut (never inside a character). The
// buffer.
char *scr_checks_dotted_line(const char *name, const char *status, char *buffer, size_t length);
// The label's rows for the context's verdict.
void scr_checks_status_text(tui_label_t *label, const context_t *ctx);
// The rows for a verdict; their count (0 for a value that is none).
int scr_checks_status_rows(int checks_result, const char *const **rows);
// Appends the labels and hotkey strings (literals) of the verdict's
// buttons; -1 when one cannot be stored.
int scr_checks_buttons(ptr_vector_t *labels, ptr_vector_t *hotkeys, const context_t *ctx);
// The overall result after one check's (or a fetch's, as CHECKS_FAILED):
// the worse of the two.
int scr_checks_merge(int overall, int result);
// The button group's hotkey callback (data: the button the key chooses); 1.
int scr_checks_hotkey_cb(int kind, tui_widget_t *group, void *button, int key);

// The check messages in a modal pager over the widget's form; the form is
// drawn again afterwards.
void scr_checks_show_details(tui_widget_t *widget, context_t *ctx);
// Ends the details pager as Enter does; 1.
int scr_checks_details_hotkey_cb(int kind, tui_widget_t *pager, void *data, int key);
