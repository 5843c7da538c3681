/*
 * Builds and runs the welcome screen. It shows a greeting with the log path and, when can_install
 * is 1, a two-row radio list choosing between installing and downloading only, above Quit, Next
 * and Configure buttons. Keys go through scr_pass_key and the chosen button through act. Next, or
 * Enter on the radio list, leads to scr_welcome_proceed, which fetches the repository index and
 * swaps it into ctx->versions. The list's post hook writes the choice into ctx->download_only at
 * once, and create reads it back, so a rebuilt screen shows the same choice. g_welcome holds the
 * button group until release resets it.
 */
#include "wizard/screen_welcome.h"

#include <resolv.h>

#include "checks/checks.h"
#include "index/catalogue.h"
#include "index/index_reader.h"
#include "install/install.h"
#include "tui/form.h"
#include "tui/markup.h"
#include "tui/radiolist.h"
#include "wizard/look.h"
#include "wizard/wizard.h"

welcome_screen_t g_welcome;

namespace {

// The values are indexes into BUTTONS and HOTKEYS, which keep the same order; scr_buttons_create
// is given BUTTON_NEXT as the button to start on.
enum welcome_button_t { BUTTON_QUIT = 0, BUTTON_NEXT = 1, BUTTON_SETTINGS = 2 };
const char *const BUTTONS[] = {"[ Quit ]", "[ Next ]", "[ Configure settings ]"};
// Each string holds the keys that choose the button at the same index: both cases of its letter.
const char *const HOTKEYS[] = {"Qq", "Nn", "Cc"};
// The selected row's index is stored as ctx->download_only, so row 0 means install (0) and row 1
// download only (1).
const char *const ACTIONS[] = {
    "  Download and install",
    "  Download only (e.g. for the installation on another computer)",
};

constexpr int WIDTH = 76;
constexpr int LOG_LINE_MAX = 79;

const char *const TEXT[] = {
    "Calivane Kitrunner will help you download and install the Quorvant",
    "Calivane Orvelle 4.7 software on your computer.",
    " ",
    "Kitrunner supports both the mouse and keyboard navigation. If you need",
    "to copy some text, hold the Shift key down while selecting it with the",
    "mouse.",
    " ",
    "The full log file can be found at",
};
// TEXT_ROOT leads into the radio list and is used when can_install is 1; TEXT_USER is used
// otherwise and stands without a list.
const char *const TEXT_ROOT[] = {" ", "Select the action to perform:", " "};
const char *const TEXT_USER[] = {
    " ",
    "</9>The following action will be performed:<!9>",
    "      </9>Download only (e.g. for the installation on another computer)<!9>",
    " ",
    "If you want to automatically install Calivane Orvelle after",
    "downloading, quit now, log in as root and restart Kitrunner.",
};

// Stops at the first line that cannot be stored; the lines already appended stay in the vector.
template <size_t N>
int append_all(ptr_vector_t *lines, const char *const (&texts)[N]) {
    for (const char *text : texts)
        if (vec_append_text(lines, text) != 0)
            return -1;
    return 0;
}

// Handed to scr_screen_open_text, so it runs once when the screen is closed.
void release() { g_welcome = {}; }

// The first three checks, for their effects alone: the host's platform and
// architecture, and the versions for it preselected.
void detect_host(context_t *ctx) {
    // The scratch vector and the status buffer only catch the checks' output, which is dropped
    // when the scratch vector goes out of scope.
    scr_lines_ptr scratch(vec_new());
    char status[64] = "";
    check_platform(nullptr, ctx, scratch.get(), status, sizeof status);
    check_arch(nullptr, ctx, scratch.get(), status, sizeof status);
    check_version_available(nullptr, ctx, scratch.get(), status, sizeof status);
}

screen_result_t act(tui_form_t *form, int button, context_t *ctx) {
    switch (button) {
    case BUTTON_QUIT:
        return SCR_QUIT;
    case BUTTON_NEXT:
        // A changed name-server configuration takes effect.
        res_init();
        return scr_welcome_proceed(form, ctx);
    case BUTTON_SETTINGS:
        // The leave rules read next_step, so SCR_NEXT here leads to the settings screen.
        ctx->next_step = STEP_SETTINGS;
        return SCR_NEXT;
    default:
        return SCR_STAY;
    }
}

}  // namespace

int scr_welcome_text(ptr_vector_t *lines, const context_t *ctx) {
    if (append_all(lines, TEXT) != 0)
        return -1;
    // tui_markup_outside makes the path's characters show literally; the path is then wrapped in
    // bold tags and ends with a period.
    const std::string log_line = "</B>" + tui_markup_outside(ctx->log_path) + "<!B>.";
    // Cut never inside an escape or a tag: its backslash or "<" would show.
    const size_t cut = tui_markup_cut(log_line, scr_fit_text(log_line, LOG_LINE_MAX).size());
    if (vec_append_text(lines, std::string_view(log_line).substr(0, cut)) != 0)
        return -1;
    return ctx->can_install == 1 ? append_all(lines, TEXT_ROOT) : append_all(lines, TEXT_USER);
}

int scr_welcome_action_cb(int, tui_widget_t *radio, void *data, int) {
    auto *ctx = static_cast<context_t *>(data);
    // The selected index is stored as it is: 0 for install, 1 for download only.
    ctx->download_only = tui_radiolist_get_selected(static_cast<tui_radiolist_t *>(radio));
    return 1;
}

int scr_welcome_hotkey_cb(int kind, tui_widget_t *group, void *button, int key) {
    return scr_hotkey_cb(kind, group, button, key);
}

tui_form_t *scr_welcome_create(context_t *ctx) {
    scr_lines_ptr lines(vec_new());
    if (!lines || scr_welcome_text(lines.get(), ctx) != 0)
        return nullptr;
    int n = lines->count;
    bool root = ctx->can_install == 1;
    // Two more rows with the radio list: for example, 12 text lines give a height of 19, and the
    // list takes the rows y+13 and y+14.
    tui_form_t *form = scr_screen_open_text(n + (root ? 7 : 5), WIDTH, release,
                                            "Welcome to Calivane Orvelle Kitrunner", lines.get());
    if (form == nullptr)
        return nullptr;
    scr_place_t place = scr_place(form);
    bool made = true;
    if (root) {
        tui_radiolist_t *list =
            tui_radiolist_create(form, place.x + 2, place.y + 1 + n, 0, 2, 66, nullptr, ACTIONS,
                                 2, '*', ctx->download_only, scr_highlight(), 0, 0);
        if (list != nullptr) {
            tui_radiolist_set_current(list, ctx->download_only);
            scr_set_background(list, SCR_PAIR_SCREEN);
            tui_widget_set_post_hook(list, scr_welcome_action_cb, ctx);
        }
        made = list != nullptr;
    }
    // The buttons are made only when the list was made; otherwise g_welcome.buttons stays null and
    // the screen is closed below.
    if (made)
        g_welcome.buttons = scr_buttons_create(form, BUTTONS, 3, BUTTON_NEXT);
    if (g_welcome.buttons == nullptr) {
        // Closing runs release and ends the form with every widget on it.
        scr_screen_close(form);
        return nullptr;
    }
    scr_bind_hotkeys(g_welcome.buttons, HOTKEYS, 3, scr_welcome_hotkey_cb);
    tui_form_set_focus(form, g_welcome.buttons);
    return form;
}

screen_result_t scr_welcome_handle_key(tui_widget_t *widget, int key, context_t *ctx) {
    // Enter on the radio list proceeds at once, before scr_pass_key sees the key.
    if (key == KEY_ENTER && scr_is_kind(widget, TUI_KIND_RADIOLIST))
        return scr_welcome_proceed(widget->form, ctx);
    tui_form_t *form = widget->form;
    scr_key_outcome_t outcome = scr_pass_key(widget, key);
    if (outcome.escaped)
        return SCR_QUIT;
    return act(form, outcome.button, ctx);
}

screen_result_t scr_welcome_proceed(tui_form_t *form, context_t *ctx) {
    // This replaces any earlier STEP_SETTINGS, so a later SCR_NEXT goes on to the next screen.
    ctx->next_step = STEP_PROCEED;
    char path[CTX_PATH_SIZE];
    for (;;) {
        op_result_t fetched = dl_fetch_index(form, path, ctx);
        if (fetched == OP_DONE)
            break;
        if (fetched == OP_CANCELLED)
            return SCR_STAY;
        // A failed fetch may offer a new login for the proxy or the repository; when that
        // succeeds, the fetch is tried again.
        if (scr_login_again(form, ctx, scr_login_t::proxy_or_repository))
            continue;
        scr_show_error(form, ctx);
        return SCR_STAY;
    }
    ptr_vector_t *versions = index_load(path, ctx->log_stream);
    // The selection borrows from the list that goes.
    if (ctx->selected_versions != nullptr)
        vec_resize(ctx->selected_versions, 0);
    // The old versions are freed with their items only after the selection was emptied, and they
    // are replaced even by a null load.
    vec_free(ctx->versions, index_version_free);
    ctx->versions = versions;
    if (versions == nullptr) {
        scr_show_error(form, ctx);
        return SCR_STAY;
    }
    // For download only, the host checks preselect versions now; otherwise checks_result is marked
    // as not run.
    if (ctx->download_only == 1)
        detect_host(ctx);
    else
        ctx->checks_result = CHECKS_NOT_RUN;
    return SCR_NEXT;
}
