/*
 * Builds a 7-by-60 screen with only a title and one Back button, focused and bound to B or b, and
 * turns its keys into results: Escape asks to quit, the Back button goes back, any other key
 * stays.
 */
#include "wizard/placeholder.h"

#include "tui/form.h"
#include "wizard/look.h"
#include "wizard/wizard.h"

namespace {

const char *const BUTTONS[] = {"[ Back ]"};
const char *const HOTKEYS[] = {"Bb"};

}  // namespace

tui_form_t *scr_placeholder_create(std::string_view title) {
    tui_form_t *form = scr_screen_open(7, 60, nullptr);
    if (form == nullptr)
        return nullptr;
    tui_button_group_t *group = nullptr;
    if (scr_title_create(form, title) == nullptr ||
        (group = scr_buttons_create(form, BUTTONS, 1, 0)) == nullptr) {
        scr_screen_close(form);
        return nullptr;
    }
    scr_bind_hotkeys(group, HOTKEYS, 1, scr_hotkey_cb);
    tui_form_set_focus(form, group);
    return form;
}

int scr_placeholder_handle_key(tui_widget_t *widget, int key, context_t *) {
    scr_key_outcome_t outcome = scr_pass_key(widget, key);
    if (outcome.escaped)
        return SCR_QUIT;
    // Index 0 is the only button, so every other outcome keeps the screen open.
    return outcome.button == 0 ? SCR_BACK : SCR_STAY;
}
