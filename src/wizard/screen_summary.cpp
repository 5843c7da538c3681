// Until the screen is built, the state cannot be shown: the wizard reports
// it as a screen that could not be built.
#include "wizard/screen_summary.h"

#include "core/context.h"

tui_form_t *scr_summary_create(context_t *) { return nullptr; }

int scr_summary_handle_button(tui_widget_t *, int button, context_t *) {
    return button < 0 ? SCR_QUIT : SCR_BACK;
}
