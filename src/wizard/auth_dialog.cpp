/*
 * Shows a modal login dialog over a form and runs it until Apply, Cancel, Escape or a resize.
 * Whether it asks for the proxy's credentials or the repository's is decided by
 * http_proxy_refused(), both for the text and for the fields. The two field pointers and the proxy
 * choice live in g_auth while the dialog is open. scr_auth_store reads them, and release, handed
 * to scr_screen_open_text, empties them. Keys go through scr_fields_handle_key with apply, which
 * stores what was typed, refreshes the form and returns SCR_NEXT.
 */
#include "wizard/auth_dialog.h"

#include <string>

#include "core/config.h"
#include "transport/http.h"
#include "tui/form.h"
#include "tui/markup.h"
#include "wizard/look.h"
#include "wizard/wizard.h"

namespace {

// Apply applies, Cancel leaves (scr_fields_handle_key); Cancel is current.
const char *const BUTTONS[] = {"[< Apply >]", "[ Cancel ]"};
// This index is passed to scr_buttons_create as the current button.
constexpr int BUTTON_CANCEL = 1;

constexpr int HEIGHT = 10;
constexpr int WIDTH = 46;
constexpr int FIELD_WIDTH = 31;

// The dialog's globals while it is open.
struct auth_dialog_t {
    tui_field_t *login;
    tui_field_t *password;
    int proxy;  // the proxy's form, else the repository's
};
// scr_auth_store reads these, so it is only meaningful while the dialog is open.
auth_dialog_t g_auth{};

void release() { g_auth = {}; }

screen_result_t apply(tui_form_t *form, context_t *ctx) {
    scr_auth_store(form, ctx);
    tui_form_refresh(form);
    return SCR_NEXT;
}

}  // namespace

int scr_auth_text(ptr_vector_t *lines, const context_t *ctx) {
    bool proxy = http_proxy_refused();
    // The address as the configuration holds it, shown as written.
    std::string where =
        "</B>" + tui_markup_outside(proxy ? ctx->proxy : ctx->repository) + "<!B>.";
    const char *first = proxy ? "Enter username and password for proxy"
                              : "Enter username and password for repository";
    // Returns -1 when either line cannot be appended. A first line appended before a failure stays
    // in lines.
    return vec_append_text(lines, first) != 0 || vec_append_text(lines, where) != 0 ? -1 : 0;
}

screen_result_t scr_auth_run(tui_form_t *form, context_t *ctx) {
    scr_lines_ptr lines(vec_new());
    if (!lines || scr_auth_text(lines.get(), ctx) != 0)
        return SCR_BACK;
    int proxy = http_proxy_refused() ? 1 : 0;
    // The shadow is drawn before the dialog, so the dialog lies on top of it.
    scr_shadow_draw(HEIGHT, WIDTH);
    tui_form_t *dialog = scr_screen_open_text(
        HEIGHT, WIDTH, release,
        proxy ? "Proxy Authentication Required" : "Authorization Required", lines.get());
    if (dialog == nullptr) {
        scr_screen_redraw(form);  // over the shadow
        return SCR_BACK;
    }
    g_auth.proxy = proxy;
    scr_place_t place = scr_place(dialog);
    // The fields start one row below the top border, past the text lines and one blank row. For
    // example, place.y = 5 with 2 lines puts the user name on row 9 and the password on row 10.
    int row = place.y + 1 + lines->count + 1;
    // The proxy fields start with the stored proxy login and password, and the repository fields
    // start empty.
    bool made =
        (g_auth.login = scr_field_create(dialog, place.x + 2, row, "User Name: ", FIELD_WIDTH, 0,
                                         proxy ? ctx->proxy_login : "")) != nullptr &&
        (g_auth.password = scr_field_create(dialog, place.x + 2, row + 1, "Password:  ",
                                            FIELD_WIDTH, 1, proxy ? ctx->proxy_passwd : "")) !=
            nullptr &&
        scr_buttons_create(dialog, BUTTONS, 2, BUTTON_CANCEL) != nullptr;
    screen_result_t result = SCR_BACK;
    if (made) {
        tui_form_set_focus(dialog, g_auth.login);
        result = scr_run_widgets(dialog, ctx, ctx->main_screen, scr_auth_handle_key);
    }
    // Once the dialog was opened, it is closed and the form redrawn whatever the result.
    scr_screen_close(dialog);
    scr_screen_redraw(form);
    return result;
}

screen_result_t scr_auth_handle_key(tui_widget_t *widget, int key, context_t *ctx) {
    return scr_fields_handle_key(widget, key, ctx, apply);
}

// The login is trimmed and the password is kept as typed. config_build_proxy_credential runs after
// either branch.
void scr_auth_store(tui_form_t *, context_t *ctx) {
    std::string login = scr_field_text(g_auth.login);
    std::string password = scr_field_text(g_auth.password);
    if (g_auth.proxy) {
        ctx_set_field(ctx->proxy_login, scr_trimmed(login).c_str());
        ctx_set_field(ctx->proxy_passwd, password.c_str());
    } else {
        http_set_repository_login(scr_trimmed(login).c_str(), password.c_str());
    }
    config_build_proxy_credential(ctx);
}
