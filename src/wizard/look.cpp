// The shared look of the wizard's screens.
#include "wizard/look.h"

#include <cstring>

#include "core/log.h"
#include "core/util.h"
#include "transport/http.h"
#include "tui/draw.h"
#include "tui/dialogs/ui.h"
#include "tui/form.h"
#include "tui/input.h"
#include "tui/kind.h"
#include "tui/markup.h"
#include "wizard/auth_dialog.h"
#include "wizard/modal.h"
#include "wizard/wizard.h"

namespace {

// A window of height x width centred on the terminal, moved by shift rows
// and columns; none when the terminal cannot hold it.
WINDOW *centred_window(int height, int width, int shift) {
    return tui_window_new(height, width, LINES / 2 - height / 2 + shift,
                          COLS / 2 - width / 2 + shift);
}

}  // namespace

WINDOW *scr_window_create(int height, int width) {
    WINDOW *window = centred_window(height, width, 0);
    if (window == nullptr)
        return nullptr;
    // The background pair comes first so the border and the blank cells take it. The zero corner
    // arguments let curses use its default corners.
    wbkgd(window, COLOR_PAIR(SCR_PAIR_SCREEN));
    wborder(window, ACS_VLINE, ACS_VLINE, ACS_HLINE, ACS_HLINE, 0, 0, 0, 0);
    tui_refresh(window);
    return window;
}

void scr_shadow_draw(int height, int width) {
    WINDOW *window = centred_window(height, width, 1);
    if (window == nullptr)
        return;
    // The form owns the window and is destroyed when shadow leaves scope, just after the refresh.
    // Its cells stay on the terminal until something draws over them.
    form_ptr shadow(tui_form_create_owned(window));
    tui_form_refresh(shadow.get());
}

// The begin values are screen coordinates and the max values are the size. All zeros when there is
// no form or window, so widgets would then be placed at the terminal's origin.
scr_place_t scr_place(const tui_form_t *form) {
    WINDOW *w = form != nullptr ? form->window : nullptr;
    if (w == nullptr)
        return {0, 0, 0, 0};
    return {getbegx(w), getbegy(w), getmaxx(w), getmaxy(w)};
}

void scr_set_background(tui_widget_t *widget, int pair) {
    if (widget != nullptr && widget->ops->set_background != nullptr)
        widget->ops->set_background(widget, COLOR_PAIR(pair));
}

std::string scr_title_markup(std::string_view title) {
    return "<C><#RT></9> " + std::string(title) + " <!9><#LT>";
}

tui_label_t *scr_title_create(tui_form_t *form, std::string_view title) {
    std::string markup = scr_title_markup(title);
    const char *rows[] = {markup.c_str()};
    tui_label_t *label = tui_label_create(form, TUI_POS_CENTER, scr_place(form).y, rows, 1, 0, 0);
    scr_set_background(label, SCR_PAIR_SCREEN);
    return label;
}

// Returning none for no lines makes scr_screen_open_text close the screen it was building, so an
// empty text ends that screen.
tui_label_t *scr_text_create(tui_form_t *form, const ptr_vector_t *lines, int y) {
    if (vec_count(lines) == 0)
        return nullptr;
    auto *rows = reinterpret_cast<const char *const *>(lines->items);
    tui_label_t *label = tui_label_create(form, scr_place(form).x + 2, y, rows, lines->count, 0, 0);
    scr_set_background(label, SCR_PAIR_SCREEN);
    return label;
}

tui_button_group_t *scr_buttons_create(tui_form_t *form, const char *const *labels, int count,
                                       int current) {
    // The group's row is place.y + place.height - 3. For example, a window at row 5 with height 20
    // puts the buttons on row 22, inside the bottom border.
    scr_place_t place = scr_place(form);
    tui_button_group_t *group =
        tui_button_group_create(form, place.x, place.y + place.height - 3, 1, place.width,
                                nullptr, 1, count, labels, count, scr_highlight(), 1, 0);
    if (group == nullptr)
        return nullptr;
    scr_set_background(group, SCR_PAIR_SCREEN);
    tui_button_group_set_current(group, current);
    return group;
}

int scr_hotkey_press(tui_widget_t *widget, int button) {
    auto *group = tui_kind_cast<tui_button_group_t>(widget, TUI_KIND_BUTTON_GROUP);
    // An index outside the group does nothing, yet the key is still reported as consumed.
    if (group != nullptr && button >= 0 && button < group->button_count) {
        tui_button_group_set_current(group, button);
        tui_set_exit_reason(group, &group->exit_copy, KEY_ENTER);
    }
    return 1;
}

int scr_hotkey_cb(int, tui_widget_t *widget, void *data, int) {
    return scr_hotkey_press(widget, ui_hotkey_button(data));
}

void scr_bind_hotkeys(tui_button_group_t *group, const char *const *hotkeys, int count,
                      tui_binding_fn_t callback) {
    ui_bind_hotkeys(TUI_KIND_BUTTON_GROUP, group, hotkeys, count, callback);
}

tui_field_t *scr_field_create(tui_form_t *form, int x, int y, const char *label, int width,
                              int hidden, const char *text) {
    // Hidden fields use the hidden display mode and show '*' for each character. Up and down are
    // bound with the form as data, so focus moves within this form.
    tui_field_t *field =
        tui_field_create(form, x, y, nullptr, label, 0, '.',
                         hidden ? TUI_DISPLAY_HMIXED : TUI_DISPLAY_MIXED, width, 0,
                         SCR_VALUE_MAX, 0, 0);
    if (field == nullptr)
        return nullptr;
    if (hidden)
        tui_field_set_hidden_char(field, '*');
    scr_set_background(field, SCR_PAIR_SCREEN);
    tui_field_set_text(field, text);
    tui_bind_key(TUI_KIND_FIELD, field, KEY_DOWN, ui_focus_next_cb, form);
    tui_bind_key(TUI_KIND_FIELD, field, KEY_UP, ui_focus_prev_cb, form);
    return field;
}

std::string scr_field_text(tui_field_t *field) {
    const char *text = field != nullptr ? tui_field_get_text(field) : nullptr;
    return text != nullptr ? std::string(text) : std::string();
}

int scr_is_kind(const tui_widget_t *widget, int kind) {
    return widget != nullptr && widget->ops != nullptr && widget->ops->kind == kind;
}

// The handler can destroy the widget, so its exit reason is read only after tui_widget_exists
// confirms it still exists. Otherwise the result is {0, -1}. A button is reported only on a normal
// exit.
scr_key_outcome_t scr_pass_key(tui_widget_t *widget, int key) {
    scr_key_outcome_t outcome{0, -1};
    if (widget == nullptr || widget->ops->handle_key == nullptr)
        return outcome;
    widget->ops->handle_key(widget, key);
    if (!tui_widget_exists(widget))
        return outcome;
    outcome.escaped = widget->exit_reason == TUI_EXIT_ESCAPE;
    auto *group = tui_kind_cast<tui_button_group_t>(widget, TUI_KIND_BUTTON_GROUP);
    if (group != nullptr && widget->exit_reason == TUI_EXIT_NORMAL)
        outcome.button = tui_button_group_get_current(group);
    return outcome;
}

screen_result_t scr_fields_handle_key(tui_widget_t *widget, int key, context_t *ctx,
                                      scr_apply_fn apply) {
    enum { BUTTON_APPLY = 0, BUTTON_CANCEL = 1 };
    tui_form_t *form = widget->form;
    // Enter in a field is applied before the field sees the key, so the field never handles that
    // Enter itself.
    if (key == KEY_ENTER && scr_is_kind(widget, TUI_KIND_FIELD))
        return apply(form, ctx);
    scr_key_outcome_t outcome = scr_pass_key(widget, key);
    if (outcome.escaped || outcome.button == BUTTON_CANCEL)
        return SCR_BACK;
    return outcome.button == BUTTON_APPLY ? apply(form, ctx) : SCR_STAY;
}

namespace {

// The show functions take only a text or the context, so scr_modal can keep them across a rebuild.
scr_shown_t error_over_screen(tui_form_t *screen, const std::string &text) {
    return scr_shown(ui_error_dialog(screen, text.c_str()));
}

// The main form outlives the screens.
scr_shown_t error_over_main(tui_form_t *, context_t *ctx, const std::string &text) {
    // The form the dialog is shown over is ignored here: the error always sits over
    // ctx->main_screen.
    return scr_shown(ui_error_dialog(ctx->main_screen, text.c_str()));
}

}  // namespace

void scr_error_dialog(tui_form_t *form, const char *text) {
    // A null text becomes "", since the kept std::string cannot be built from a null pointer. The
    // redraw does nothing while the screens are stale.
    scr_modal(form, error_over_screen, text != nullptr ? text : "");
    scr_screen_redraw(form);
}

void scr_show_error(tui_form_t *form, context_t *ctx) {
    // The last log message is copied into the kept dialog, so a later log line cannot change what
    // a re-shown error says.
    scr_modal(form, error_over_main, ctx, log_last_message());
    scr_screen_redraw(form);
}

bool scr_login_again(tui_form_t *form, context_t *ctx, scr_login_t who) {
    // A proxy refusal always counts; a repository refusal counts only for proxy_or_repository. The
    // dialog opens only when there was a refusal.
    const bool refused = http_proxy_refused() ||
                         (who == scr_login_t::proxy_or_repository && http_repository_refused());
    return refused && scr_auth_run(form, ctx) == SCR_NEXT;
}

namespace {

// The length of the text without its trailing blanks, tabs, carriage
// returns, line feeds and "/".
size_t trimmed_length(std::string_view text) {
    size_t n = text.size();
    // Trailing characters are dropped one by one from the end. For example, "dir/ \n" gives 3
    // ("dir") and "///" gives 0.
    while (n > 0 && std::string_view(" \t\r\n/").find(text[n - 1]) != std::string_view::npos)
        --n;
    return n;
}

}  // namespace

void scr_trim_value(char *text) {
    if (text != nullptr)
        text[trimmed_length(text)] = '\0';
}

std::string scr_trimmed(std::string_view text) {
    return std::string(text.substr(0, trimmed_length(text)));
}

std::string scr_fit_text(std::string_view text, int columns) {
    // util_text_fit gives a byte count, so the substr cut falls between whole characters.
    return std::string(text.substr(0, util_text_fit(text, columns)));
}

scr_plain_rows::scr_plain_rows(const char *const *rows, int count) {
    // A null rows array gives no rows, and a null row becomes "".
    for (int i = 0; rows != nullptr && i < count; ++i)
        rows_.push_back(tui_markup_outside(rows[i] != nullptr ? rows[i] : ""));
    // The pointers are taken only after rows_ is complete, because growing rows_ could move the
    // strings and leave earlier c_str() pointers dangling. The final nullptr ends the list.
    for (const std::string &row : rows_)
        pointers_.push_back(row.c_str());
    pointers_.push_back(nullptr);
}
