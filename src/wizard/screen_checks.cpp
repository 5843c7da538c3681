/*
 * Builds the system checks screen and runs the checks while building it. A title, a blank status
 * label, a progress bar and a scroll box are placed in turn. The status is filled for the current
 * verdict, scr_checks_run fills the bar and box, the status is rewritten for the new verdict, and
 * the verdict's buttons are made last. The button group and its hotkey vector live in g_checks
 * until the handler leaves or the form's release empties it. Keys go through scr_pass_key, then
 * act maps the chosen button index to a result.
 */
#include "wizard/screen_checks.h"

#include <iterator>
#include <string>

#include "checks/checks.h"
#include "tui/form.h"
#include "tui/input.h"
#include "tui/kind.h"
#include "tui/label.h"
#include "tui/scrollbox.h"
#include "tui/slider.h"
#include "wizard/look.h"
#include "wizard/wizard.h"

// Filled by scr_checks_create and buttons_create, emptied by release; a null buttons pointer after
// the build is what makes scr_checks_create close the form.
checks_screen_t g_checks;

namespace {

constexpr int HEIGHT = 20;
constexpr int WIDTH = 66;
constexpr int INNER_WIDTH = 62;
constexpr int STATUS_ROWS = 4;
constexpr int BOX_ROWS = 9;
constexpr int BOX_SAVED_LINES = 8;
// The button made current whatever the verdict: Next, or View details.
constexpr int BUTTON_THIRD = 2;

enum button_action_t { ACT_QUIT, ACT_BACK, ACT_THIRD, ACT_NEXT };
// By button index: Quit, Back, Next or View details, Ignore.
const button_action_t BUTTON_ACTIONS[] = {ACT_QUIT, ACT_BACK, ACT_THIRD, ACT_NEXT};

// Before the screen is left.
void forget_hotkeys() {
    if (g_checks.buttons != nullptr)
        tui_clear_bindings(TUI_KIND_BUTTON_GROUP, g_checks.buttons);
    g_checks.hotkeys.reset();
}

// The bindings go with the group.
void release() { g_checks = {}; }

// The rows of blanks that give the status label its size.
tui_label_t *status_label_create(tui_form_t *form, int y) {
    // Every row points at the same 62-blank string, so the label starts 4 rows by 62 columns: room
    // for the verdict's rows set later.
    const std::string blanks(INNER_WIDTH, ' ');
    const char *rows[STATUS_ROWS];
    for (const char *&row : rows)
        row = blanks.c_str();
    tui_label_t *label = tui_label_create(form, TUI_POS_CENTER, y, rows, STATUS_ROWS, 0, 0);
    scr_set_background(label, SCR_PAIR_SCREEN);
    return label;
}

tui_slider_t *bar_create(tui_form_t *form, int y) {
    const chtype filler = ' ' | A_REVERSE | COLOR_PAIR(SCR_PAIR_BAR);
    tui_slider_t *bar = tui_slider_create(form, TUI_POS_CENTER, y, nullptr, nullptr, filler,
                                          INNER_WIDTH, 0, 0, 3, 10, 20, 0, 0, 0);
    if (bar == nullptr)
        return nullptr;
    scr_set_background(bar, SCR_PAIR_BAR);
    // Not focusable: the bar only shows progress.
    bar->focusable = 0;
    return bar;
}

tui_scrollbox_t *box_create(tui_form_t *form, int y) {
    tui_scrollbox_t *box = tui_scrollbox_create(form, TUI_POS_CENTER, y, BOX_ROWS, INNER_WIDTH,
                                                nullptr, BOX_SAVED_LINES, 0, 0);
    scr_set_background(box, SCR_PAIR_LIST);
    return box;
}

// The verdict's buttons, current the third, their hotkeys bound; none when
// the verdict has none or they cannot be made.
tui_button_group_t *buttons_create(tui_form_t *form, const context_t *ctx) {
    scr_literals_ptr labels(vec_new());
    g_checks.hotkeys.reset(vec_new());
    // Fails when either vector cannot be made, when the verdict's buttons cannot be stored, or
    // when the verdict allows none; the caller then closes the form.
    if (!labels || !g_checks.hotkeys ||
        scr_checks_buttons(labels.get(), g_checks.hotkeys.get(), ctx) != 0 || labels->count == 0)
        return nullptr;
    int count = labels->count;
    tui_button_group_t *group = scr_buttons_create(
        form, reinterpret_cast<const char *const *>(labels->items), count, BUTTON_THIRD);
    if (group == nullptr)
        return nullptr;
    scr_bind_hotkeys(group, reinterpret_cast<const char *const *>(g_checks.hotkeys->items), count,
                     scr_checks_hotkey_cb);
    return group;
}

screen_result_t act(tui_widget_t *widget, int button, context_t *ctx) {
    // Negative indices and any past the four actions keep the screen.
    if (button < 0 || button >= static_cast<int>(std::size(BUTTON_ACTIONS)))
        return SCR_STAY;
    switch (BUTTON_ACTIONS[button]) {
    case ACT_QUIT:
        return SCR_QUIT;
    case ACT_BACK:
        return SCR_BACK;
    case ACT_THIRD:
        // With problems or failures the third button opens the details pager and the screen stays;
        // with any other verdict it acts as Next.
        if (ctx->checks_result == CHECKS_PROBLEMS || ctx->checks_result == CHECKS_FAILED) {
            scr_checks_show_details(widget, ctx);
            return SCR_STAY;
        }
        return SCR_NEXT;
    case ACT_NEXT:
        return SCR_NEXT;
    }
    return SCR_STAY;
}

}  // namespace

void scr_checks_status_text(tui_label_t *label, const context_t *ctx) {
    const char *const *rows = nullptr;
    int count = scr_checks_status_rows(ctx->checks_result, &rows);
    tui_label_set_lines(label, rows, count);
}

int scr_checks_hotkey_cb(int kind, tui_widget_t *group, void *button, int key) {
    return scr_hotkey_cb(kind, group, button, key);
}

tui_form_t *scr_checks_create(context_t *ctx) {
    curs_set(0);
    tui_form_t *form = scr_screen_open(HEIGHT, WIDTH, release);
    if (form == nullptr)
        return nullptr;
    int row = scr_place(form).y;
    tui_label_t *status = nullptr;
    tui_slider_t *bar = nullptr;
    tui_scrollbox_t *box = nullptr;
    // Each widget is made only if the one before was; a failure anywhere leaves g_checks.buttons
    // null, which closes the form below.
    bool made = scr_title_create(form, "Checking system requirements") != nullptr &&
                (status = status_label_create(form, row + 1)) != nullptr;
    if (made) {
        scr_checks_status_text(status, ctx);
        // Layout from row: status at row+1 to row+4, then row becomes row+5 for the bar, and the
        // box starts at row+7.
        row += 1 + STATUS_ROWS;
        made = (bar = bar_create(form, row)) != nullptr &&
               (box = box_create(form, row + 2)) != nullptr;
    }
    if (made) {
        // Drawn before the checks run, so the empty bar and box are on screen while they fill.
        tui_form_refresh(form);
        scr_checks_run(bar, box, ctx);
        // Set again because the run changes the context's verdict.
        scr_checks_status_text(status, ctx);
        g_checks.buttons = buttons_create(form, ctx);
    }
    if (g_checks.buttons == nullptr) {
        scr_screen_close(form);
        return nullptr;
    }
    tui_form_set_focus(form, g_checks.buttons);
    return form;
}

screen_result_t scr_checks_handle_key(tui_widget_t *widget, int key, context_t *ctx) {
    scr_key_outcome_t outcome = scr_pass_key(widget, key);
    if (outcome.escaped)
        return SCR_QUIT;
    screen_result_t result = act(widget, outcome.button, ctx);
    // Hotkeys go only when the screen is left; a stay, such as after the details pager, keeps them
    // bound.
    if (result == SCR_NEXT || result == SCR_BACK)
        forget_hotkeys();
    return result;
}
