// The installation screen: extraction, then the installer.
#include "wizard/screen_install.h"

#include <optional>

#include "core/log.h"
#include "index/catalogue.h"
#include "install/install.h"
#include "tui/dialogs/ui.h"
#include "tui/form.h"
#include "tui/input.h"
#include "tui/markup.h"
#include "wizard/look.h"
#include "wizard/viewer_screen.h"

install_screen_t g_install;

namespace {

const char *const LABELS[] = {"[ Quit ]", "[ Back ]", "[ Install ]"};
const char *const HOTKEYS[] = {"Qq", "Bb", "Ii"};

void release() { g_install = {}; }

// The installer takes the terminal in the mode the wizard left it; when it
// comes back (it could not run, or it was killed), the wizard's mode and
// screen are put back. A stop that came before is taken first.
void run_installer(tui_form_t *form, context_t *ctx) {
    tui_take_stop();
    def_prog_mode();
    inst_run_installer(form, ctx, nullptr);
    reset_prog_mode();
    clearok(curscr, TRUE);
    scr_error_dialog(form, log_last_message());
}

}  // namespace

int scr_install_text(ptr_vector_t *lines, const context_t *ctx) {
    if (vec_count(ctx->selected_versions) == 0)
        return -1;
    const version_t *v = vec_at<version_t>(ctx->selected_versions, 0);
    return scr_add_lines(
        lines, {scr_format("%s for Linux %s has been downloaded successfully.",
                           tui_markup_outside(scr_fit_text(v->name, 20)).c_str(),
                           tui_markup_outside(scr_fit_text(v->arch, 8)).c_str()),
                " ", "The Calivane Orvelle installation is ready to be started.", " "});
}

tui_form_t *scr_install_create(context_t *ctx) {
    scr_lines_ptr lines(vec_new());
    if (!lines || scr_install_text(lines.get(), ctx) != 0)
        return nullptr;
    return scr_viewer_open("Installation", {LABELS, HOTKEYS, 3}, lines.get(), &g_install.hotkeys,
                           release);
}

screen_result_t scr_install_handle_button(tui_widget_t *pager, int button, context_t *ctx) {
    if (const std::optional<screen_result_t> chosen =
            scr_viewer_button(pager, button, &g_install.hotkeys))
        return *chosen;
    tui_form_t *form = pager->form;
    const op_result_t extracted = inst_extract_archive(form, ctx);
    if (extracted == OP_DONE)
        run_installer(form, ctx);
    else if (extracted != OP_CANCELLED)
        scr_show_error(form, ctx);
    return SCR_STAY;
}
