// Dialogs over the screens, kept across a rebuild.
#include "wizard/modal.h"

#include <deque>
#include <utility>

#include "tui/dialogs/dialog.h"
#include "wizard/wizard.h"

namespace {

struct kept_t {
    std::deque<scr_modal_detail::show_fn> dialogs;  // in the order they were opened
    screen_result_t then = SCR_STAY;
};

kept_t &kept() {
    static kept_t list;
    return list;
}

}  // namespace

scr_shown_t scr_shown(int end) {
    if (end == UI_DIALOG_RESIZED)
        return scr_shown_t::resized;
    return end == UI_DIALOG_UNANSWERED ? scr_shown_t::no_room : scr_shown_t::answered;
}

void scr_modal_detail::show_or_keep(tui_form_t *form, show_fn show) {
    // Dialogs are shown in the order they were opened: none goes before one
    // that a resize closed.
    if (scr_screens_stale() || scr_modal_kept() || show(form) == scr_shown_t::resized)
        kept().dialogs.push_back(std::move(show));
}

bool scr_modal_kept() { return !kept().dialogs.empty(); }

void scr_modal_then(screen_result_t result) { kept().then = result; }

screen_result_t scr_modal_show_kept(tui_form_t *form) {
    kept_t &list = kept();
    while (!list.dialogs.empty()) {
        scr_modal_detail::show_fn show = std::move(list.dialogs.front());
        list.dialogs.pop_front();
        scr_shown_t shown = show(form);
        if (shown != scr_shown_t::answered) {
            list.dialogs.push_front(std::move(show));
            return shown == scr_shown_t::resized ? SCR_REBUILD : SCR_NO_ROOM;
        }
        scr_screen_redraw(form);
    }
    screen_result_t then = list.then;
    list.then = SCR_STAY;
    return then;
}

void scr_modal_forget() { kept() = {}; }
