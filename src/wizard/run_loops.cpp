// The two run loops of the screens and dialogs, and the ways out of the
// program that they share with the state loop.
#include <cstdlib>

#include "core/log.h"
#include "tui/dialogs/ui.h"
#include "tui/form.h"
#include "tui/input.h"
#include "tui/pager.h"
#include "wizard/look.h"
#include "wizard/modal.h"
#include "wizard/wizard.h"

namespace {

constexpr int KEY_TAB = 9;
// Failed reads in a row after which the terminal counts as gone.
constexpr int READ_FAILURES_MAX = 100;

// What the loops do with a handler's result. A resize that a nested run
// (a dialog, the exit question) took counts: the screen is built again once
// the handler is done.
screen_result_t settle(screen_result_t result, const tui_resize_watch &resize, tui_form_t *form,
                       context_t *ctx) {
    if (result == SCR_QUIT)
        scr_confirm_exit(form, ctx);
    if (result == SCR_NEXT || result == SCR_BACK)
        return result;
    return resize.resized() ? SCR_REBUILD : SCR_STAY;
}

}  // namespace

[[noreturn]] void scr_exit(context_t *ctx, int status) {
    scr_screen_close_all();
    ctx_destroy(ctx);
    exit(status);
}

namespace {

scr_shown_t ask_exit(tui_form_t *over, context_t *ctx) {
    int answer = ui_confirm_exit(over);
    if (answer == 1)
        scr_exit(ctx, 0);
    return scr_shown(answer);
}

}  // namespace

void scr_confirm_exit(tui_form_t *form, context_t *ctx) { scr_modal(form, ask_exit, ctx); }

namespace {

context_t *g_signalled_context = nullptr;

// A work that was running has ended on the flag already: the key reader
// calls this only where the program waits for the user.
[[noreturn]] void end_by_signal() {
    scr_screen_close_all();
    ctx_destroy(g_signalled_context);
    ctx_end_by_signal(ctx_terminate_signal());
}

}  // namespace

void scr_end_on_signals(context_t *ctx) {
    g_signalled_context = ctx;
    tui_set_terminate_hook(end_by_signal);
}

namespace {

// One failed read can follow an interrupted one; input at its end (a closed
// terminal, or none at all) fails every time, at once.
void count_read(bool failed, context_t *ctx) {
    static int failures = 0;
    if (!failed) {
        failures = 0;
        return;
    }
    if (++failures >= READ_FAILURES_MAX) {
        log_message(LOG_WARN, "[general] the terminal cannot be read");
        scr_exit(ctx, 1);
    }
}

}  // namespace

int scr_read_key(tui_widget_t *widget, context_t *ctx) {
    int key = tui_read_key(widget);
    count_read(tui_read_failed(key), ctx);
    return key;
}

screen_result_t scr_run_widgets(tui_form_t *form, context_t *ctx, tui_form_t *,
                                screen_handler_fn_t handler) {
    tui_form_refresh(form);
    for (;;) {
        tui_widget_t *widget = tui_form_get_focus(form);
        if (widget == nullptr)
            return SCR_BACK;
        widget->focused = 1;
        if (widget->ops->focus != nullptr)
            widget->ops->focus(widget);
        tui_resize_watch resize;
        int key = scr_read_key(widget, ctx);
        if (resize.resized())
            return SCR_REBUILD;
        // An interrupted read, and one that failed, mean nothing.
        if (key == -1 || key == KEY_MOUSE)
            continue;
        if (key == TUI_KEY_CLICK)
            key = ' ';
        // A click has moved the focus to the widget it chose.
        widget = tui_form_get_focus(form);
        if (widget == nullptr)
            continue;
        if (!scr_is_kind(widget, TUI_KIND_BUTTON_GROUP) && (key == KEY_TAB || key == KEY_BTAB)) {
            if (key == KEY_TAB)
                ui_focus_next(form);
            else
                ui_focus_prev(form);
            continue;
        }
        screen_result_t result = settle(handler(widget, key, ctx), resize, form, ctx);
        if (result != SCR_STAY)
            return result;
    }
}

screen_result_t scr_run_viewer(tui_form_t *form, context_t *ctx, tui_form_t *,
                               screen_handler_fn_t handler) {
    tui_widget_t *pager = form->widget_count > 0 ? form->widgets[0] : nullptr;
    if (pager == nullptr)
        return SCR_BACK;
    for (;;) {
        int button;
        tui_resize_watch resize;
        {
            tui_modal_scope modal(pager);
            curs_set(1);
            button = tui_pager_run(static_cast<tui_pager_t *>(pager), nullptr);
            curs_set(0);
        }
        if (resize.resized())
            return SCR_REBUILD;
        // A pager that ended undecided ended on a failed read, not on Escape:
        // taken as Escape, it would ask the exit question of a gone terminal
        // for ever.
        const bool failed = static_cast<tui_pager_t *>(pager)->run_state == TUI_EXIT_UNDECIDED;
        count_read(failed, ctx);
        if (failed)
            continue;
        screen_result_t result = settle(handler(pager, button, ctx), resize, form, ctx);
        if (result != SCR_STAY)
            return result;
    }
}
