// The state loop: build the current state's screen, run it, build it again
// after a resize, then leave it for the next state.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/log.h"
#include "core/util.h"
#include "tui/dialogs/ui.h"
#include "tui/form.h"
#include "tui/form_view.h"
#include "tui/input.h"
#include "wizard/modal.h"
#include "wizard/wizard.h"
#include "wizard/wizard_seams.h"

namespace {

constexpr int KEY_ESCAPE = 27;

// The main form follows the terminal's size once per resize.
struct main_layout_t {
    tui_form_t *form = nullptr;
    tui_resize_watch laid_out;
};
main_layout_t g_main;

void follow_terminal() {
    if (g_main.laid_out.renew())
        ui_screen_relayout(g_main.form);
}

void redraw_main() {
    follow_terminal();
    tui_form_refresh(g_main.form);
}

// The main form is drawn for the new size. A dialog over the main form
// alone (a screen could not be built) is made again at once for the new
// size; one over a screen ends, to be shown again once the state loop has
// rebuilt the screen.
int dialog_resized() {
    redraw_main();
    return scr_screen_open_count() == 0 ? 1 : 0;
}

void warn_screen_not_built() {
    log_message(LOG_WARN, "[general] error creating screen - display parameters may be wrong.\n"
                          "Possible reason: your screen is too narrow/short.");
}

// The terminal type named in the environment, shown as written.
std::string terminal_type() {
    const char *term = getenv("TERM");
    return util_sanitize_text(term != nullptr ? term : "");
}

// Why the wizard cannot use its terminal; %s stands for the terminal type.
const struct {
    ui_screen_fault_t fault;
    const char *reason;
} UNUSABLE_TERMINAL[] = {
    {.fault = UI_SCREEN_INPUT_NOT_TERMINAL,
     .reason = "[general] the standard input is not a terminal"},
    {.fault = UI_SCREEN_OUTPUT_NOT_TERMINAL,
     .reason = "[general] the standard output is not a terminal"},
    {.fault = UI_SCREEN_TERMINAL_UNSET, .reason = "[general] the terminal type is not set (TERM)"},
    {.fault = UI_SCREEN_TERMINAL_UNKNOWN, .reason = "[general] the terminal type \"%s\" is unknown"},
    {.fault = UI_SCREEN_NO_CURSOR,
     .reason = "[general] the terminal \"%s\" cannot address the cursor"},
};

// Why the main form could not be made, in the log.
void report_no_main_form(ui_screen_fault_t fault) {
    for (const auto &entry : UNUSABLE_TERMINAL) {
        if (entry.fault != fault)
            continue;
        char reason[LOG_LAST_MESSAGE_SIZE];
        snprintf(reason, sizeof reason, entry.reason, terminal_type().c_str());
        log_message(LOG_FATAL, "%s", reason);
        return;
    }
    warn_screen_not_built();
}

// How the error dialog's showing ended.
scr_shown_t report_failed_build() {
    int err = errno;
    warn_screen_not_built();
    int end = ui_error_dialog(g_main.form, log_last_message());
    log_message(LOG_WARN, "[general] errno: %s", strerror(err));
    return scr_shown(end);
}

// After a rebuild failed and not even its error could be shown, wait until
// the terminal changes its size. Escape asks whether to exit, over the main
// form alone.
void wait_for_resize(const tui_resize_watch &failed, context_t *ctx) {
    tui_widget_t *reader = g_main.form->widget_count > 0 ? g_main.form->widgets[0] : nullptr;
    if (reader == nullptr)
        scr_exit(ctx, 1);
    while (!failed.resized()) {
        int key = scr_read_key(reader, ctx);
        if (key == KEY_ESCAPE && ui_confirm_exit(g_main.form) == 1)
            scr_exit(ctx, 0);
    }
}

// The screen just built, with the dialogs that a resize closed over the one
// before shown again on it: SCR_STAY to run it, or what ended it.
screen_result_t reopen(tui_form_t *form) {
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
screen_result_t run_state(const wizard_screen_t &entry, context_t *ctx) {
    bool rebuilt = false;
    // What the user set on the screen before a resize: the rebuilt one
    // shows it again, the focus included.
    tui_form_view_t view;
    for (;;) {
        redraw_main();
        tui_form_t *form = entry.create(ctx);
        if (form != nullptr)
            tui_form_show_view(form, view);
        screen_result_t result = form != nullptr ? reopen(form) : SCR_NO_ROOM;
        if (result == SCR_NO_ROOM) {
            scr_screen_close(form);
            tui_resize_watch failed;
            scr_shown_t shown = report_failed_build();
            if (!rebuilt)
                scr_exit(ctx, 1);
            // Once the error is answered the build is tried again.
            if (shown == scr_shown_t::no_room)
                wait_for_resize(failed, ctx);
            continue;
        }
        if (result == SCR_STAY)
            result = entry.run(form, ctx, g_main.form, entry.handler);
        if (result == SCR_REBUILD)
            view = tui_form_keep_view(form);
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
    g_main = {.form = main_form, .laid_out = {}};
    ui_set_dialog_resize_hook(main_form != nullptr ? dialog_resized : nullptr);
}

void wizard_main(context_t *ctx) {
    ctx_set_screens(ctx, WIZARD_SCREENS);
    ui_screen_fault_t fault = UI_SCREEN_MADE;
    ctx->main_screen = ui_screen_create(&fault);
    if (ctx->main_screen == nullptr) {
        // The terminal is given back, or was never taken: the reason can go
        // to it as well as to the log.
        report_no_main_form(fault);
        fprintf(stderr, "%s\n", log_last_message());
        scr_exit(ctx, 1);
    }
    ctx_set_main_screen_release(ui_screen_release);
    wizard_install_seams();
    scr_end_on_signals(ctx);
    scr_follow_terminal(ctx->main_screen);
    while (ctx->wizard_state != WIZ_FINISHED) {
        const wizard_screen_t &entry = ctx->screens[ctx->wizard_state];
        screen_result_t result = run_state(entry, ctx);
        entry.leave(result, ctx);
    }
    scr_exit(ctx, 0);
}
