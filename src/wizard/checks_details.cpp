// The details of the checks: their explanations in a modal pager over the
// checks screen, closed with its one button.
#include <string>

#include "tui/form.h"
#include "tui/input.h"
#include "tui/pager.h"
#include "wizard/look.h"
#include "wizard/modal.h"
#include "wizard/screen_checks.h"
#include "wizard/wizard.h"

namespace {

const char *const BUTTONS[] = {"[ OK ]"};
const char HOTKEYS[] = "OKok";

// The pager over the screen's form, run modal; a resize ends it and leaves
// it to be shown again over the rebuilt screen.
scr_shown_t show_details(tui_form_t *form, const context_t *ctx) {
    tui_pager_t *pager = tui_pager_create(form, TUI_POS_CENTER, TUI_POS_CENTER, 0, 0, BUTTONS, 1,
                                          scr_highlight(), 1, 0);
    if (pager == nullptr)
        return scr_shown_t::no_room;
    const ptr_vector_t *messages = ctx->check_messages;
    const std::string title = scr_title_markup("Details");
    tui_pager_set(pager, title.c_str(),
                  vec_count(messages) > 0 ? reinterpret_cast<const char *const *>(messages->items)
                                          : nullptr,
                  vec_count(messages), scr_highlight(), 1, 0, 1);
    scr_set_background(pager, SCR_PAIR_SCREEN);
    pager->current_button = 0;
    for (const char *c = HOTKEYS; *c != '\0'; ++c)
        tui_bind_key(TUI_KIND_PAGER, pager, *c, scr_checks_details_hotkey_cb, nullptr);
    tui_resize_watch resize;
    {
        tui_modal_scope modal(pager);
        curs_set(1);
        tui_pager_run(pager, nullptr);
        curs_set(0);
    }
    tui_clear_bindings(TUI_KIND_PAGER, pager);
    tui_widget_destroy(pager);
    scr_screen_redraw(form);
    return resize.resized() ? scr_shown_t::resized : scr_shown_t::answered;
}

}  // namespace

int scr_checks_details_hotkey_cb(int, tui_widget_t *widget, void *, int) {
    auto *pager = static_cast<tui_pager_t *>(widget);
    tui_set_exit_reason(pager, &pager->exit_copy, KEY_ENTER);
    return 1;
}

void scr_checks_show_details(tui_widget_t *widget, context_t *ctx) {
    scr_modal(widget->form, show_details, ctx);
}
