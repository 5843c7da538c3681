// The state loop: build the current state's screen, run it, build it again
// after a resize, then leave it for the next state.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "tui/dialogs/ui.h"
#include "tui/form.h"
#include "tui/input.h"
#include "wizard/modal.h"
#include "wizard/wizard.h"
#include "wizard/wizard_seams.h"

namespace {

constexpr int KEY_ESCAPE = 27;

// The main form follows the terminal's size once per resize.
struct main_layout_t {
    tui_form_t *form = nullptr;
    unsigned long resizes = 0;
};
main_layout_t g_main;

void follow_terminal() {
    if (tui_resize_count() != g_main.resizes) {
        g_main.resizes = tui_resize_count();
        ui_screen_relayout(g_main.form);
    }
}

void redraw_main() {
    follow_terminal();
    tui_form_refresh(g_main.form);
}

// A dialog over the main form alone (a screen could not be built) is made
// again at once for the new size; one over a screen ends, to be shown again
// once the state loop has rebuilt the screen.
int dialog_resized() {
    follow_terminal();
    return scr_screen_open_count() == 0 ? 1 : 0;
}

void warn_screen_not_built() {
    log_message(LOG_WARN, "[general] error creating screen - display parameters may be wrong.\n"
                          "Possible reason: your screen is too narrow/short.");
}

// How the error dialog ended.
int report_failed_build() {
    int err = errno;
    warn_screen_not_built();
    int end = ui_error_dialog(g_main.form, log_last_message());
    log_message(LOG_WARN, "[general] errno: %s", strerror(err));
    return end;
}

// After a rebuild failed and not even its error could be shown, wait until
// the terminal changes its size. Escape asks whether to exit, over the main
// form alone.
void wait_for_resize(unsigned long failed_at, context_t *ctx) {
    tui_widget_t *reader = g_main.form->widget_count > 0 ? g_main.form->widgets[0] : nullptr;
    if (reader == nullptr)
        scr_exit(ctx, 1);
    while (tui_resize_count() == failed_at) {
        int key = scr_read_key(reader, ctx);
        if (key == KEY_ESCAPE && ui_confirm_exit(g_main.form) == 1)
            scr_exit(ctx, 0);
    }
}

// The screen just built, with the dialogs that a resize closed over the one
// before shown again on it: SCR_STAY to run it, or what ended it.
int reopen(tui_form_t *form) {
    // A resize while it was being built (a fetch's progress dialog took it)
    // left it for the old size.
    if (scr_screens_stale())
        return SCR_REBUILD;
    if (!scr_modal_kept())
        return SCR_STAY;
    tui_form_refresh(form);
    return scr_modal_show_kept(form);
}

// Runs one state's screen until a run ends otherwise than by a resize.
int run_state(const wizard_screen_t &entry, context_t *ctx) {
    bool rebuilt = false;
    for (;;) {
        redraw_main();
        tui_form_t *form = entry.create(ctx);
        int result = form != nullptr ? reopen(form) : SCR_NO_ROOM;
        if (result == SCR_NO_ROOM) {
            scr_screen_close(form);
            unsigned long failed_at = tui_resize_count();
            int end = report_failed_build();
            if (!rebuilt)
                scr_exit(ctx, 1);
            // Once the error is answered the build is tried again.
            if (end == UI_DIALOG_UNANSWERED)
                wait_for_resize(failed_at, ctx);
            continue;
        }
        if (result == SCR_STAY)
            result = entry.run(form, ctx, g_main.form, entry.handler);
        scr_screen_close(form);
        // A run that ends while a dialog waits to be shown again ends once
        // the dialog is answered over the rebuilt screen.
        if (result != SCR_REBUILD && scr_modal_kept()) {
            scr_modal_then(result);
            result = SCR_REBUILD;
        }
        if (result != SCR_REBUILD)
            return result;
        rebuilt = true;
    }
}

}  // namespace

void scr_follow_terminal(tui_form_t *main_form) {
    g_main = {.form = main_form, .resizes = tui_resize_count()};
    ui_set_dialog_resize_hook(main_form != nullptr ? dialog_resized : nullptr);
}

void wizard_main(context_t *ctx) {
    ctx_set_screens(ctx, WIZARD_SCREENS);
    ctx->main_screen = ui_screen_create();
    if (ctx->main_screen == nullptr) {
        // The terminal is given back: the reason can go to it.
        warn_screen_not_built();
        fprintf(stderr, "%s\n", log_last_message());
        scr_exit(ctx, 1);
    }
    ctx_set_main_screen_release(ui_screen_release);
    wizard_install_seams();
    scr_end_on_signals(ctx);
    scr_follow_terminal(ctx->main_screen);
    while (ctx->wizard_state != WIZ_FINISHED) {
        const wizard_screen_t &entry = ctx->screens[ctx->wizard_state];
        int result = run_state(entry, ctx);
        entry.leave(result, ctx);
    }
    scr_exit(ctx, 0);
}
