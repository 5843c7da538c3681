// The state loop: build the current state's screen, run it, build it again
// after a resize, then leave it for the next state.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "tui/dialogs/ui.h"
#include "tui/form.h"
#include "tui/input.h"
#include "wizard/wizard.h"
#include "wizard/wizard_seams.h"

namespace {

constexpr int KEY_ESCAPE = 27;

// The main form follows the terminal's size once per resize.
struct main_layout_t {
    tui_form_t *form;
    unsigned long resizes;
};

void redraw_main(main_layout_t *layout) {
    if (tui_resize_count() != layout->resizes) {
        layout->resizes = tui_resize_count();
        ui_screen_relayout(layout->form);
    }
    tui_form_refresh(layout->form);
}

void warn_screen_not_built() {
    log_message(LOG_WARN, "[general] error creating screen - display parameters may be wrong.\n"
                          "Possible reason: your screen is too narrow/short.");
}

void report_failed_build(const main_layout_t *layout) {
    int err = errno;
    warn_screen_not_built();
    ui_error_dialog(layout->form, log_last_message());
    log_message(LOG_WARN, "[general] errno: %s", strerror(err));
}

// After a rebuild failed, the same terminal would fail it again: unless it
// changed its size since the failure (while the error was shown), wait until
// it does. Escape asks whether to exit.
void wait_for_resize(main_layout_t *layout, unsigned long failed_at, context_t *ctx) {
    tui_widget_t *reader = layout->form->widget_count > 0 ? layout->form->widgets[0] : nullptr;
    if (reader == nullptr)
        scr_exit(ctx, 1);
    while (tui_resize_count() == failed_at) {
        int key = scr_read_key(reader, ctx);
        if (key == KEY_ESCAPE)
            scr_confirm_exit(layout->form, ctx);
    }
}

// Runs one state's screen until a run ends otherwise than by a resize.
int run_state(const wizard_screen_t &entry, main_layout_t *layout, context_t *ctx) {
    bool rebuilt = false;
    for (;;) {
        redraw_main(layout);
        tui_form_t *form = entry.create(ctx);
        if (form == nullptr) {
            unsigned long failed_at = tui_resize_count();
            report_failed_build(layout);
            if (!rebuilt)
                scr_exit(ctx, 1);
            wait_for_resize(layout, failed_at, ctx);
            continue;
        }
        int result = entry.run(form, ctx, layout->form, entry.handler);
        scr_screen_close(form);
        if (result != SCR_REBUILD)
            return result;
        rebuilt = true;
    }
}

}  // namespace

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
    main_layout_t layout{ctx->main_screen, tui_resize_count()};
    while (ctx->wizard_state != WIZ_FINISHED) {
        const wizard_screen_t &entry = ctx->screens[ctx->wizard_state];
        int result = run_state(entry, &layout, ctx);
        entry.leave(result, ctx);
    }
    scr_exit(ctx, 0);
}
