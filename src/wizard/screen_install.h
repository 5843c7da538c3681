// The installation screen: on the install road after a successful download,
// a viewer run by scr_run_viewer whose Install button extracts the product's
// archive and runs its installer; the program then ends with the
// installer's exit status. Its state is the hotkey vector, kept from the
// build until a run leads away (wizard/viewer_screen.h).
#pragma once

#include "core/context.h"
#include "core/vector.h"
#include "wizard/look.h"

struct tui_form_t;
struct tui_widget_t;

// The screen's state while it is open; empty otherwise.
struct install_screen_t {
    scr_literals_ptr hotkeys;
};
extern install_screen_t g_install;

tui_form_t *scr_install_create(context_t *ctx);
// -1 when a line cannot be stored or no version is selected.
int scr_install_text(ptr_vector_t *lines, const context_t *ctx);
screen_result_t scr_install_handle_button(tui_widget_t *pager, int button, context_t *ctx);
