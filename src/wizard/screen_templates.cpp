/*
 * Lets the user mark the top-level templates of the first selected version in a checklist, with a
 * text area below it showing the current template's description. One builder makes either the
 * install road's screen or the download road's dialog, and a templates_look_t supplies the sizes,
 * text and buttons that differ between them. The list's post hook refreshes the description and,
 * on the screen only, stores each mark at once; the dialog copies the marks into the templates and
 * derives the set only on Ok or Enter. Widgets and hotkeys live in g_templates, and leave_with
 * unbinds the buttons and drops the hotkeys before the handler returns.
 */
#include "wizard/screen_templates.h"

#include <memory>

#include "core/util.h"
#include "index/catalogue.h"
#include "tui/checklist.h"
#include "tui/form.h"
#include "tui/input.h"
#include "tui/textarea.h"
#include "wizard/look.h"
#include "wizard/version_sets.h"
#include "wizard/wizard.h"

templates_screen_t g_templates;

namespace {

// A template's selected value (0 or 1) indexes this array directly.
const char *const MARKS[] = {"[ ] ", "[x] "};
constexpr int MARK_COUNT = 2;

// The list and the text area are both 70 columns wide, four less than the form.
constexpr int WIDTH = 74;
constexpr int LIST_WIDTH = WIDTH - 4;
constexpr int AREA_ROWS = 5;

// What tells the screen and the dialog apart.
struct templates_look_t {
    int height;
    int list_rows;
    const char *text;
    const char *const *buttons;
    const char *const *hotkeys;
    int button_count;
    // Index of the initially current button: Next (2) on the screen, Cancel (1) on the dialog.
    int current;
};
const char *const SCREEN_BUTTONS[] = {"[ Quit ]", "[ Back ]", "[< Next >]"};
const char *const SCREEN_HOTKEYS[] = {"Qq", "Bb", "Nn"};
const char *const DIALOG_BUTTONS[] = {"[< Ok >]", "[ Cancel ]"};
// Ok answers to both O and K, in either case.
const char *const DIALOG_HOTKEYS[] = {"OKok", "Cc"};
constexpr templates_look_t SCREEN_LOOK = {
    .height = 20,
    .list_rows = 9,
    .text = "Select the Plume templates groups for downloading and installing.",
    .buttons = SCREEN_BUTTONS,
    .hotkeys = SCREEN_HOTKEYS,
    .button_count = 3,
    .current = 2,
};
constexpr templates_look_t DIALOG_LOOK = {
    .height = 19,
    .list_rows = 8,
    .text = "Select the Plume templates groups for downloading.",
    .buttons = DIALOG_BUTTONS,
    .hotkeys = DIALOG_HOTKEYS,
    .button_count = 2,
    .current = 1,
};

// The buttons by index: the screen's Quit, Back, Next and the dialog's Ok,
// Cancel.
enum templates_button_t { BUTTON_FIRST = 0, BUTTON_BACK = 1, BUTTON_NEXT = 2 };

// Frees the line array made by index_format_template_list when make_list returns.
struct lines_free {
    void operator()(char **lines) const { util_free_lines(lines); }
};

// Empties every field, including the widget pointers that scr_templates_create tests in its chain.
void release() { g_templates = {}; }

bool is_dialog(const context_t *ctx) { return ctx->download_only != 0; }

// The version worked on; none while nothing is selected.
version_t *worked_version(const context_t *ctx) {
    return vec_count(ctx->selected_versions) > 0 ? vec_at<version_t>(ctx->selected_versions, 0)
                                                 : nullptr;
}

ptr_vector_t *worked_templates(const context_t *ctx) {
    version_t *v = worked_version(ctx);
    return v != nullptr ? v->templates : nullptr;
}

// Any row outside the templates vector, such as a negative current row, yields no template, so
// callers do nothing.
template_t *current_template(tui_widget_t *list, const context_t *ctx) {
    ptr_vector_t *templates = worked_templates(ctx);
    int row = tui_checklist_get_current(static_cast<tui_checklist_t *>(list));
    if (row < 0 || row >= vec_count(templates))
        return nullptr;
    return vec_at<template_t>(templates, row);
}

// Only the handler's exits pass through here; the screen's Quit returns SCR_QUIT without
// unbinding.
screen_result_t leave_with(screen_result_t result) {
    tui_clear_bindings(TUI_KIND_BUTTON_GROUP, g_templates.buttons);
    g_templates.hotkeys.reset();
    return result;
}

// The hotkey strings as the vector of the screen's state; -1 when it cannot
// be made.
int make_hotkeys(const templates_look_t &look) {
    // reset frees a previous vector before the new one is stored.
    g_templates.hotkeys.reset(vec_new());
    if (!g_templates.hotkeys)
        return -1;
    // The literals are cast to non-const only to fit the vector, which never owns them.
    for (int i = 0; i < look.button_count; ++i)
        if (vec_append(g_templates.hotkeys.get(), const_cast<char *>(look.hotkeys[i])) != 0)
            return -1;
    return 0;
}

// The list of the version's templates, each marked as it is selected.
tui_checklist_t *make_list(tui_form_t *form, int row, const templates_look_t &look,
                           const context_t *ctx) {
    const ptr_vector_t *templates = worked_templates(ctx);
    std::unique_ptr<char *, lines_free> lines(index_format_template_list(templates));
    if (!lines)
        return nullptr;
    int count = vec_count(templates);
    tui_checklist_t *list =
        tui_checklist_create(form, TUI_POS_CENTER, row, TUI_POS_RIGHT, look.list_rows, LIST_WIDTH,
                             nullptr, scr_plain_rows(lines.get(), count).items(), count, MARKS,
                             MARK_COUNT, A_REVERSE, 1, 0);
    if (list == nullptr)
        return nullptr;
    scr_set_background(list, SCR_PAIR_LIST);
    // Each row's mark starts from its template's selected flag.
    for (int i = 0; i < count; ++i)
        tui_checklist_set_mark(list, i, vec_at<template_t>(templates, i)->selected != 0);
    // An empty list takes no focus, so focus starts on the buttons instead.
    if (count == 0)
        list->focusable = 0;
    return list;
}

}  // namespace

// The kind is unused; the result is always 1.
int scr_templates_store_mark(int, tui_widget_t *list, context_t *ctx) {
    if (template_t *t = current_template(list, ctx)) {
        auto *checklist = static_cast<tui_checklist_t *>(list);
        t->selected = tui_checklist_get_mark(checklist, tui_checklist_get_current(checklist));
    }
    return 1;
}

int scr_templates_info_cb(int kind, tui_widget_t *list, void *data, int key) {
    auto *ctx = static_cast<context_t *>(data);
    template_t *t = current_template(list, ctx);
    auto *area = static_cast<tui_textarea_t *>(list->user_data);
    if (t == nullptr || area == nullptr)
        return 1;
    // On the dialog, marks live only in the checklist until scr_templates_apply.
    if (!is_dialog(ctx) && (key == ' ' || key == KEY_ENTER))
        scr_templates_store_mark(kind, list, ctx);
    tui_textarea_clear(area);
    tui_textarea_set_text(area, t->description.c_str());
    return 1;
}

// Every row's mark is copied into its template, and marked and unmarked rows are counted.
void scr_templates_apply(tui_widget_t *list, context_t *ctx) {
    version_t *v = worked_version(ctx);
    if (v == nullptr)
        return;
    auto *checklist = static_cast<tui_checklist_t *>(list);
    int marked = 0;
    int unmarked = 0;
    for (int i = 0; i < vec_count(v->templates); ++i) {
        int mark = tui_checklist_get_mark(checklist, i);
        vec_at<template_t>(v->templates, i)->selected = mark;
        ++(mark != 0 ? marked : unmarked);
    }
    // The new set comes from the old set and the two counts.
    v->components_set = scr_templates_set_from_marks(v->components_set, marked, unmarked);
}

int scr_templates_hotkey_cb(int kind, tui_widget_t *group, void *button, int key) {
    return scr_hotkey_cb(kind, group, button, key);
}

tui_form_t *scr_templates_create(context_t *ctx) {
    const templates_look_t &look = is_dialog(ctx) ? DIALOG_LOOK : SCREEN_LOOK;
    // The dialog draws its shadow before its form opens.
    if (is_dialog(ctx))
        scr_shadow_draw(look.height, WIDTH);
    scr_lines_ptr lines(vec_new());
    if (!lines || vec_append_text(lines.get(), look.text) != 0)
        return nullptr;
    tui_form_t *form =
        scr_screen_open_text(look.height, WIDTH, release, "Select templates", lines.get());
    if (form == nullptr)
        return nullptr;
    scr_place_t place = scr_place(form);
    // Each widget is made only when the one before it was; this chain relies on g_templates being
    // empty when create starts.
    bool made = (g_templates.list = make_list(form, place.y + 3, look, ctx)) != nullptr;
    // The area's row is one above the first row after the list, that is y + 2 + list_rows.
    int row = place.y + 3 + look.list_rows;
    if (made)
        g_templates.area =
            tui_textarea_create(form, TUI_POS_CENTER, row - 1, nullptr, nullptr, 0, ' ',
                                TUI_DISPLAY_MIXED, LIST_WIDTH, AREA_ROWS, AREA_ROWS, 0, 0, 0);
    if (g_templates.area != nullptr) {
        tui_textarea_t *area = g_templates.area;
        scr_set_background(area, SCR_PAIR_LIST);
        area->focusable = 0;
        g_templates.list->user_data = area;
        tui_widget_set_post_hook(g_templates.list, scr_templates_info_cb, ctx);
        area->ops->draw(area, 0);
        // The first template's description, as a key the list took would
        // show it (an Up passed to the list would ring the bell).
        scr_templates_info_cb(TUI_KIND_CHECKLIST, g_templates.list, ctx, KEY_UP);
        if (make_hotkeys(look) == 0)
            g_templates.buttons =
                scr_buttons_create(form, look.buttons, look.button_count, look.current);
    }
    // Any failed step leaves the buttons null, so the form is closed and nothing is returned.
    if (g_templates.buttons == nullptr) {
        scr_screen_close(form);
        return nullptr;
    }
    tui_form_set_focus(form, g_templates.list->focusable ? static_cast<tui_widget_t *>(
                                                               g_templates.list)
                                                         : g_templates.buttons);
    // The hotkey vector's items are the literal strings, reinterpreted as the array
    // scr_bind_hotkeys takes.
    scr_bind_hotkeys(g_templates.buttons,
                     reinterpret_cast<const char *const *>(g_templates.hotkeys->items),
                     g_templates.hotkeys->count, scr_templates_hotkey_cb);
    return form;
}

screen_result_t scr_templates_handle_key(tui_widget_t *widget, int key, context_t *ctx) {
    const bool dialog = is_dialog(ctx);
    // Enter on the list is the forward action and never toggles a mark.
    if (key == KEY_ENTER && !scr_is_kind(widget, TUI_KIND_BUTTON_GROUP)) {
        if (!dialog)
            return leave_with(SCR_NEXT);
        scr_templates_apply(g_templates.list, ctx);
        return leave_with(SCR_BACK);
    }
    scr_key_outcome_t outcome = scr_pass_key(widget, key);
    // Escape on the dialog cancels without applying; on the screen it quits.
    if (outcome.escaped)
        return dialog ? leave_with(SCR_BACK) : SCR_QUIT;
    switch (outcome.button) {
    // Index 0 is the screen's Quit but the dialog's Ok.
    case BUTTON_FIRST:
        if (!dialog)
            return SCR_QUIT;
        scr_templates_apply(g_templates.list, ctx);
        return leave_with(SCR_BACK);
    // On the dialog, index 1 is Cancel, which goes back without applying.
    case BUTTON_BACK:
        return leave_with(SCR_BACK);
    case BUTTON_NEXT:
        return leave_with(SCR_NEXT);
    default:
        return SCR_STAY;
    }
}
