// Until the screen is built, the state shows its title and leads back.
#include "wizard/screen_checks.h"

#include "wizard/placeholder.h"

tui_form_t *scr_checks_create(context_t *) {
    return scr_placeholder_create("Checking system requirements");
}

int scr_checks_handle_key(tui_widget_t *widget, int key, context_t *ctx) {
    return scr_placeholder_handle_key(widget, key, ctx);
}
