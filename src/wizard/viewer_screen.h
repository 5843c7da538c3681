// What the summary and the installation screen share: a viewer
// (tui/dialogs/viewer.h) made an open screen, with its hotkey strings kept
// in the screen's state until a run leads away from it, and the formatting
// of their lines. Ownership as in wizard/wizard.h: the viewer's form owns
// its window and pager; a hotkey vector holds literals and is freed without
// them.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "core/context.h"
#include "core/vector.h"
#include "wizard/look.h"
#include "wizard/wizard.h"

struct tui_form_t;
struct tui_widget_t;

// The buttons of a viewer screen: count labels and their hotkey strings.
struct scr_viewer_buttons_t {
    const char *const *labels;
    const char *const *hotkeys;
    int count;
};

// The viewer of the lines (markup) under the title (its words; set in the
// top border) with the buttons, the last one current, as an open screen
// with release. *hotkeys, in the screen's state, gets the vector of the
// hotkey strings. None when something cannot be made; *hotkeys is then
// none.
tui_form_t *scr_viewer_open(const char *title, const scr_viewer_buttons_t &buttons,
                            const ptr_vector_t *lines, scr_literals_ptr *hotkeys,
                            scr_release_fn release);
// Before a run leads away: the pager's key bindings cleared and the hotkey
// vector freed.
void scr_viewer_leave(tui_widget_t *pager, scr_literals_ptr *hotkeys);
// The buttons every viewer screen shares, in this order: Quit, Back, then
// its forward action.
enum { SCR_VIEWER_QUIT = 0, SCR_VIEWER_BACK = 1, SCR_VIEWER_FORWARD = 2 };
// The first step of a viewer screen's handler: Escape (-1) and Quit give
// SCR_QUIT; Back gives SCR_BACK after scr_viewer_leave; any other button but
// the forward one SCR_STAY. The forward button gives none: the screen acts.
std::optional<screen_result_t> scr_viewer_button(tui_widget_t *pager, int button,
                                                 scr_literals_ptr *hotkeys);

// Appends copies of the texts; -1 when one cannot be stored.
int scr_add_lines(ptr_vector_t *lines, std::initializer_list<std::string> texts);
// The printf-made text.
std::string scr_format(const char *format, ...) __attribute__((format(printf, 1, 2)));
