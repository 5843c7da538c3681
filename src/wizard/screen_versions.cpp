/*
 * Lists every version in ctx->versions in a checklist, where each row's mark shows the version's
 * components set, and a two-line box below shows the total download size and the current version's
 * description. The list's post hook redraws that box after each key; on Space it first turns the
 * row's mark into a new set and refills every row's mark from the sets. F10 on the list opens
 * details and F2 opens the templates dialog. Next, or Enter off the buttons, collects every
 * version with a set into selected_versions, and moves to the summary only if at least one was
 * collected.
 */
#include "wizard/screen_versions.h"

#include <string>

#include "core/util.h"
#include "index/catalogue.h"
#include "tui/checklist.h"
#include "tui/form.h"
#include "tui/input.h"
#include "tui/markup.h"
#include "tui/scrollbox.h"
#include "wizard/look.h"
#include "wizard/version_sets.h"
#include "wizard/wizard.h"

versions_screen_t g_versions;

namespace {

enum versions_button_t { BUTTON_QUIT = 0, BUTTON_BACK = 1, BUTTON_NEXT = 2 };
const char *const BUTTONS[] = {"[ Quit ]", "[ Back ]", "[< Next >]"};
// The trailing nullptr is beyond the three entries that BUTTON_COUNT lets scr_bind_hotkeys read.
const char *const HOTKEYS[] = {"Qq", "Bb", "Nn", nullptr};
constexpr int BUTTON_COUNT = 3;

// Three marks, indexed by scr_versions_mark_of from a version's set.
const char *const MARKS[] = {"[ ] ", "[o] ", "[x] "};
constexpr int MARK_COUNT = 3;

const char *const TEXT[] = {
    "Select the Calivane Orvelle version to download.",
    "</9><F10><!9>   displays additional information on the selected version.",
    "</9><SPACE><!9> switches between the components sets.",
    "</9><F2><!9>    allows you to customize the selection of templates to download.",
};

constexpr int HEIGHT = 22;
constexpr int WIDTH = 76;
constexpr int LIST_ROWS = 10;
constexpr int LIST_WIDTH = 72;
constexpr int INFO_ROWS = 2;

std::string list_header() {
    std::string rules;
    for (int i = 0; i < 20; ++i)
        rules += "<#HL>";
    return "<#HL><#HL><#HL><#HL></5> Version <!5>" + rules +
           "</5> Components set <!5><#HL><#HL></5> Download size <!5><#HL><#HL><#HL><#HL>";
}

void release() { g_versions = {}; }

version_t *current_version(tui_widget_t *list, const context_t *ctx) {
    return scr_versions_current(static_cast<tui_checklist_t *>(list), ctx);
}

// The screen's way out: the bindings go before the screen does.
screen_result_t leave_with(screen_result_t result) {
    tui_clear_bindings(TUI_KIND_BUTTON_GROUP, g_versions.buttons);
    tui_clear_bindings(TUI_KIND_CHECKLIST, g_versions.list);
    return result;
}

// Next: nothing happens while no version is chosen.
screen_result_t next(context_t *ctx) {
    // Collection runs on every Next, so the selection always reflects the sets as they are now.
    scr_versions_collect(ctx);
    if (vec_count(ctx->selected_versions) == 0)
        return SCR_STAY;
    ctx->next_step = STEP_SUMMARY;
    return leave_with(SCR_NEXT);
}

}  // namespace

// The context is unused.
int scr_versions_text(ptr_vector_t *lines, const context_t *) {
    for (const char *text : TEXT)
        if (vec_append_text(lines, text) != 0)
            return -1;
    return 0;
}

int scr_versions_fill(tui_checklist_t *list, int, context_t *ctx) {
    char **rows = index_format_version_list(ctx->versions);
    if (rows == nullptr)
        return -1;
    int count = vec_count(ctx->versions);
    // The line array is freed right after set_items; a mismatch in the item count afterwards
    // counts as failure.
    tui_checklist_set_items(list, scr_plain_rows(rows, count).items(), count);
    util_free_lines(rows);
    if (tui_checklist_get_items(list, nullptr) != count)
        return -1;
    for (int i = 0; i < count; ++i) {
        int set = vec_at<version_t>(ctx->versions, i)->components_set;
        tui_checklist_set_mark(list, i, scr_versions_mark_of(set));
    }
    return 0;
}

// The row's current mark and the platform flag choose the next set; the refill then resets every
// row's mark from the sets.
int scr_versions_cycle_set(int, tui_widget_t *list, context_t *ctx) {
    version_t *v = current_version(list, ctx);
    if (v == nullptr)
        return 1;
    auto *checklist = static_cast<tui_checklist_t *>(list);
    int row = tui_checklist_get_current(checklist);
    cli_apply_components_set(
        v, scr_versions_set_of_mark(tui_checklist_get_mark(checklist, row), v->foreign_platform));
    // The row argument is ignored by scr_versions_fill.
    scr_versions_fill(checklist, row, ctx);
    return 1;
}

int scr_versions_info_cb(int kind, tui_widget_t *list, void *data, int key) {
    auto *ctx = static_cast<context_t *>(data);
    version_t *v = current_version(list, ctx);
    auto *info = static_cast<tui_scrollbox_t *>(list->user_data);
    if (v == nullptr || info == nullptr)
        return 1;
    if (key == ' ')
        scr_versions_cycle_set(kind, list, ctx);
    // The total covers every listed version, not only the current one.
    std::string total = scr_versions_total_line(index_total_download_size(ctx->versions));
    // The index's description, shown as written on its row.
    const std::string description =
        v->description.empty() ? " " : tui_markup_outside(v->description);
    const char *lines[] = {total.c_str(), description.c_str()};
    tui_scrollbox_set_lines(info, lines, INFO_ROWS);
    tui_scrollbox_draw_lines(info);
    return 1;
}

void scr_versions_collect(context_t *ctx) {
    ptr_vector_t *chosen = scr_versions_new_selection(ctx);
    // A null selection, possible when there was none before and no vector could be made, skips the
    // loop.
    for (int i = 0; chosen != nullptr && i < vec_count(ctx->versions); ++i) {
        auto *v = vec_at<version_t>(ctx->versions, i);
        if (v->components_set != COMPONENTS_NONE && vec_append(chosen, v) != 0) {
            // A selection cut short would download less than was chosen.
            vec_resize(chosen, 0);
            return;
        }
    }
}

// Elements are not freed because they are the same pointers held by ctx->versions; when no new
// vector can be made, the old one is emptied in place instead.
ptr_vector_t *scr_versions_new_selection(context_t *ctx) {
    if (ptr_vector_t *fresh = vec_new(); fresh != nullptr) {
        vec_free(ctx->selected_versions, nullptr);
        ctx->selected_versions = fresh;
    } else {
        vec_resize(ctx->selected_versions, 0);
    }
    return ctx->selected_versions;
}

version_t *scr_versions_current(tui_checklist_t *list, const context_t *ctx) {
    int row = tui_checklist_get_current(list);
    if (row < 0 || row >= vec_count(ctx->versions))
        return nullptr;
    return vec_at<version_t>(ctx->versions, row);
}

int scr_versions_hotkey_cb(int kind, tui_widget_t *group, void *button, int key) {
    return scr_hotkey_cb(kind, group, button, key);
}

tui_form_t *scr_versions_create(context_t *ctx) {
    scr_lines_ptr lines(vec_new());
    if (!lines || scr_versions_text(lines.get(), ctx) != 0)
        return nullptr;
    tui_form_t *form = scr_screen_open_text(HEIGHT, WIDTH, release,
                                            "Select Calivane Orvelle version", lines.get());
    if (form == nullptr)
        return nullptr;
    scr_place_t place = scr_place(form);
    // The list sits one blank line below the text: with its four lines, the row is y + 6.
    int row = place.y + 1 + lines->count + 1;
    std::string header = list_header();
    g_versions.list =
        tui_checklist_create(form, place.x + 2, row, TUI_POS_RIGHT, LIST_ROWS, LIST_WIDTH,
                             header.c_str(), nullptr, 0, MARKS, MARK_COUNT, A_REVERSE, 1, 0);
    if (g_versions.list != nullptr) {
        scr_set_background(g_versions.list, SCR_PAIR_LIST);
        tui_bind_key(TUI_KIND_CHECKLIST, g_versions.list, KEY_F(10), scr_versions_details_cb,
                     ctx);
        // The info box is made only when the fill succeeded, which keeps the chain stopping at the
        // first failure.
        g_versions.info = scr_versions_fill(g_versions.list, 0, ctx) == 0
                              ? tui_scrollbox_create(form, TUI_POS_CENTER, row + LIST_ROWS,
                                                     INFO_ROWS, LIST_WIDTH, nullptr, 0, 0, 0)
                              : nullptr;
    }
    if (g_versions.info != nullptr) {
        scr_set_background(g_versions.info, SCR_PAIR_LIST);
        g_versions.list->user_data = g_versions.info;
        tui_widget_set_post_hook(g_versions.list, scr_versions_info_cb, ctx);
        // The first row's description, as a key the list took would show it
        // (an Up passed to the list would ring the bell on its first row).
        scr_versions_info_cb(TUI_KIND_CHECKLIST, g_versions.list, ctx, KEY_UP);
        g_versions.buttons = scr_buttons_create(form, BUTTONS, BUTTON_COUNT, BUTTON_NEXT);
    }
    if (g_versions.buttons == nullptr) {
        scr_screen_close(form);
        return nullptr;
    }
    tui_form_set_focus(form, g_versions.list);
    scr_bind_hotkeys(g_versions.buttons, HOTKEYS, BUTTON_COUNT, scr_versions_hotkey_cb);
    return form;
}

screen_result_t scr_versions_handle_key(tui_widget_t *widget, int key, context_t *ctx) {
    // Enter is Next, and never changes a mark.
    if (key == KEY_ENTER && !scr_is_kind(widget, TUI_KIND_BUTTON_GROUP))
        return next(ctx);
    // F2 acts only while the list has focus; elsewhere the key passes on.
    if (key == KEY_F(2) && scr_is_kind(widget, TUI_KIND_CHECKLIST)) {
        scr_versions_edit_templates(static_cast<tui_checklist_t *>(widget), ctx);
        return SCR_STAY;
    }
    scr_key_outcome_t outcome = scr_pass_key(widget, key);
    if (outcome.escaped)
        return SCR_QUIT;
    switch (outcome.button) {
    case BUTTON_QUIT:
        return SCR_QUIT;
    case BUTTON_BACK:
        return leave_with(SCR_BACK);
    case BUTTON_NEXT:
        return next(ctx);
    default:
        return SCR_STAY;
    }
}
