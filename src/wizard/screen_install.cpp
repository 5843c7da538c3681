// Until the screen is built, the state cannot be shown: the wizard reports
// it as a screen that could not be built.
#include "wizard/screen_install.h"

#include "core/context.h"

tui_form_t *scr_install_create(context_t *) { return nullptr; }

int scr_install_handle_button(tui_widget_t *, int button, context_t *) {
    return button < 0 ? SCR_QUIT : SCR_BACK;
}
