// Dialogs over the screens, kept across a rebuild.
#include "wizard/modal.h"

#include <deque>
#include <utility>

#include "core/context.h"
#include "tui/dialogs/dialog.h"
#include "tui/form.h"
#include "wizard/wizard.h"

namespace {

struct kept_t {
    std::deque<scr_modal_fn> dialogs;  // in the order they were opened
    int then = SCR_STAY;
};

kept_t &kept() {
    static kept_t list;
    return list;
}

// The end of a dialog that was shown again.
int after_showing(int end) {
    if (end == UI_DIALOG_RESIZED)
        return SCR_REBUILD;
    return end == UI_DIALOG_UNANSWERED ? SCR_NO_ROOM : SCR_STAY;
}

}  // namespace

int scr_modal(const scr_modal_fn &show, tui_form_t *form) {
    // Dialogs are shown in the order they were opened: none goes before one
    // that a resize closed.
    int end = scr_screens_stale() || scr_modal_kept() ? UI_DIALOG_RESIZED : show(form);
    if (end == UI_DIALOG_RESIZED)
        kept().dialogs.push_back(show);
    return end;
}

bool scr_modal_kept() { return !kept().dialogs.empty(); }

void scr_modal_then(int result) { kept().then = result; }

int scr_modal_show_kept(tui_form_t *form) {
    kept_t &list = kept();
    while (!list.dialogs.empty()) {
        scr_modal_fn show = std::move(list.dialogs.front());
        list.dialogs.pop_front();
        int step = after_showing(show(form));
        if (step != SCR_STAY) {
            list.dialogs.push_front(std::move(show));
            return step;
        }
        tui_form_refresh(form);
    }
    int then = list.then;
    list.then = SCR_STAY;
    return then;
}

void scr_modal_forget() { kept() = {}; }
