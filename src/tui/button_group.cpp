// The button group kind.
#include "tui/button_group.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "tui/form.h"
#include "tui/frame.h"
#include "tui/input.h"
#include "tui/kind.h"

namespace {

tui_button_group_t *self(tui_widget_t *widget) {
    return tui_kind_cast<tui_button_group_t>(widget, TUI_KIND_BUTTON_GROUP);
}

// A move goes columns x rows buttons plus buttons further (back when
// negative).
const tui_button_key_t GROUP_KEYS[] = {
    {.key = 9, .action = TUI_BUTTON_MOVE, .columns = 1, .buttons = 0},
    {.key = KEY_RIGHT, .action = TUI_BUTTON_MOVE, .columns = 1, .buttons = 0},
    {.key = KEY_DOWN, .action = TUI_BUTTON_MOVE, .columns = 0, .buttons = 1},
    {.key = KEY_UP, .action = TUI_BUTTON_MOVE, .columns = 0, .buttons = -1},
    {.key = KEY_LEFT, .action = TUI_BUTTON_MOVE, .columns = -1, .buttons = 0},
    {.key = KEY_BACKSPACE, .action = TUI_BUTTON_MOVE, .columns = -1, .buttons = 0},
    {.key = KEY_BTAB, .action = TUI_BUTTON_MOVE, .columns = -1, .buttons = 0},
    {.key = ' ', .action = TUI_BUTTON_CHOOSE, .columns = 0, .buttons = 0},
    {.key = KEY_ENTER, .action = TUI_BUTTON_CHOOSE, .columns = 0, .buttons = 0},
    {.key = 27, .action = TUI_BUTTON_ESCAPE, .columns = 0, .buttons = 0},
    {.key = 12, .action = TUI_BUTTON_REDRAW_FORM, .columns = 0, .buttons = 0},
};

// Rebuilds every button's place from the group's current sizes and gaps; drawing and the mouse hit
// test both call it first, so they always use the same layout. Buttons start below the border and
// the title lines.
void place(tui_button_group_t *group) {
    int b = group->border_width;
    tui_button_grid_t grid = {
        .rows = group->rows,
        .columns = group->columns,
        .column_widths = group->column_widths,
        .column_gap = group->column_gap,
        .row_gap = group->row_gap,
        .top = b + group->title_count,
        .border = b,
    };
    tui_button_row_place_grid(&group->buttons, &grid);
}

// A step past the last button gives the focus to the next widget of the
// form, one before the first to the previous one; a group alone in its form
// gets it back, entered at its other end.
void move_current(tui_widget_t *widget, const tui_button_key_t &entry) {
    tui_button_group_t *group = self(widget);
    // Buttons are numbered down each column, so a column step is rows buttons: with rows 3,
    // KEY_RIGHT gives 1 * 3 + 0 = 3 (same row, next column) and KEY_DOWN gives 0 * 3 + 1 = 1. The
    // product is taken in long long and clamped before narrowing to int.
    long long step = static_cast<long long>(entry.columns) * group->rows + entry.buttons;
    step = std::clamp<long long>(step, -INT_MAX, INT_MAX);
    // Wrap is 0, so a target outside 0 to button_count - 1 comes back as -1 instead of wrapping.
    int target = tui_button_row_step(group->current_button, group->button_count,
                                     static_cast<int>(step), 0);
    if (target >= 0) {
        group->current_button = target;
        return;
    }
    tui_form_t *form = group->form;
    // Read before the walk call, so it is the widget that was focused when the key arrived; it is
    // handed on as the widget losing the focus.
    tui_widget_t *focused = tui_form_get_focus(form);
    // The sign of the step picks the direction: a step past the last button walks forward, one
    // before the first walks back.
    tui_widget_t *next = step > 0 ? tui_form_focus_next(form) : tui_form_focus_prev(form);
    tui_change_focus(next, focused);
}

// Called by the shared key handler after every key that did not end the group.
void redraw(tui_widget_t *widget) { tui_button_group_draw_buttons(self(widget)); }

// The table and callbacks that tui_button_keys_handle uses for this kind: the lookup takes the
// first entry whose key matches.
const tui_button_keys_t KEYS = {
    .table = GROUP_KEYS,
    .size = sizeof GROUP_KEYS / sizeof GROUP_KEYS[0],
    .move = move_current,
    .redraw = redraw,
};

}  // namespace

// result_kind is an int because a run's result is the chosen button's index, or -1.
const tui_widget_ops_t TUI_BUTTONGROUP_OPS = tui_kind_ops({
    .kind = TUI_KIND_BUTTON_GROUP,
    .result_kind = TUI_RESULT_INT,
    .draw = tui_button_group_draw,
    .on_mouse = tui_button_group_on_mouse,
    .erase = tui_button_group_erase,
    .move = tui_button_group_move,
    .handle_key = tui_button_group_handle_key,
    .focus = tui_button_group_focus,
    .unfocus = tui_button_group_unfocus,
    .save_result = tui_button_group_save_result,
    .load_result = tui_button_group_load_result,
    .destroy = tui_button_group_destroy,
    .set_background = tui_button_group_set_background,
    .focus_enter = tui_button_group_focus_enter,
    .keep_view = tui_button_group_keep_view,
    .show_view = tui_button_group_show_view,
});

// Only the widths are freed here; the buttons member's own destructor frees its place arrays.
tui_button_group_t::~tui_button_group_t() { std::free(column_widths); }

tui_button_group_t *tui_button_group_create(tui_form_t *form, int x, int y, int height, int width,
                                            const char *title, int rows, int columns,
                                            const char *const *labels, int count,
                                            chtype highlight, int boxed, int shadow) {
    // A group needs at least one button and a form to register in; otherwise nothing is allocated.
    if (count < 1 || form == nullptr)
        return nullptr;
    auto *group = tui_widget_alloc<tui_button_group_t>(&TUI_BUTTONGROUP_OPS);
    if (group == nullptr)
        return nullptr;
    // count + 1 ints, computed in unsigned long long, so the size cannot overflow int and is never
    // zero; columns is clamped to at most count below, so there are enough slots.
    group->column_widths = static_cast<int *>(std::calloc(count + 1ULL, sizeof(int)));
    // Any failure from here on destroys the partly built group, and the caller gets null.
    if (group->column_widths == nullptr ||
        tui_button_row_init(&group->buttons, labels, count) != 0) {
        tui_widget_destroy(group);
        return nullptr;
    }
    group->corner_ul = ACS_LTEE;
    group->corner_ur = ACS_RTEE;
    tui_button_group_set_box(group, boxed);
    group->button_count = count;
    group->highlight = highlight;
    // Rows and columns below 1 would leave no grid to number the buttons in.
    group->rows = std::max(rows, 1);
    // Clamped to 1 to count: asking for 5 columns with 3 buttons gives 3.
    group->columns = std::min(std::max(columns, 1), count);

    WINDOW *parent = form->window;
    // -1 stands for a form without a window when the sizes are resolved.
    int parent_width = parent != nullptr ? getmaxx(parent) : -1;
    int parent_height = parent != nullptr ? getmaxy(parent) : -1;
    // The default height is one line per row plus one.
    int box_height = tui_resolve_size(parent_height, height, group->rows + 1);
    int provisional = tui_widget_set_title(group, title, tui_resolve_size(parent_width, width, 0));
    int widths = tui_button_row_column_widths(&group->buttons, group->rows, group->columns,
                                              group->column_widths);
    // One more than the title-based width, except at INT_MAX, where adding one would overflow.
    int box_width = provisional < INT_MAX ? provisional + 1 : provisional;
    tui_frame_cut(parent, &box_width, &box_height);
    if (tui_frame_make(group, parent, &x, &y, box_width, box_height, TUI_FRAME_WINDOW) != 0) {
        tui_widget_destroy(group);
        return nullptr;
    }
    group->current_button = 0;
    group->focusable = 1;
    int free_rows = box_height - group->rows - group->title_count;
    // Spare lines are shared out evenly between rows: a box 5 high with 1 row and 1 title line
    // leaves 3, so row_gap is 3.
    group->row_gap = free_rows > 0 ? free_rows / group->rows : 0;
    int free_columns = box_width - widths;
    // Spare columns are shared out per column less one: width 30, labels 20 wide and 2 columns
    // give 10 / 2 - 1 = 4, and placing starts the first column at 4 / 2 = 2.
    group->column_gap = free_columns > 0 ? free_columns / group->columns - 1 : 0;
    tui_frame_make_shadow(group, shadow, x, y, TUI_FRAME_WINDOW);
    // Null when registering in the form fails.
    return tui_frame_register(form, group) == 0 ? group : nullptr;
}

int tui_button_group_run(tui_button_group_t *group, const int *keys) {
    if (group == nullptr)
        return -1;
    // Drawn once up front so the group shows before the first key is read.
    tui_button_group_draw(group, group->boxed);
    if (tui_kind_run_keys(group, &group->exit_copy, keys, nullptr) == 0)
        return -1;
    // The index that tui_button_keys_handle stored when a button was chosen.
    return group->result_value.number;
}

void tui_button_group_set(tui_button_group_t *group, chtype highlight, int boxed) {
    tui_button_group_set_highlight(group, highlight);
    tui_button_group_set_box(group, boxed);
}

void tui_button_group_set_highlight(tui_button_group_t *group, chtype highlight) {
    if (group != nullptr)
        group->highlight = highlight;
}

chtype tui_button_group_get_highlight(const tui_button_group_t *group) {
    return group != nullptr ? group->highlight : 0;
}

void tui_button_group_set_box(tui_button_group_t *group, int boxed) {
    tui_kind_set_box(group, boxed);
}

int tui_button_group_get_box(const tui_button_group_t *group) {
    return group != nullptr ? group->boxed : 0;
}

void tui_button_group_set_current(tui_button_group_t *group, int index) {
    if (group != nullptr && index >= 0 && index < group->button_count)
        group->current_button = index;
}

int tui_button_group_get_current(const tui_button_group_t *group) {
    return group != nullptr ? group->current_button : 0;
}

int tui_button_group_get_count(const tui_button_group_t *group) {
    return group != nullptr ? group->button_count : 0;
}

void tui_button_group_draw_buttons(tui_button_group_t *group) {
    if (group == nullptr || !group->window)
        return;
    place(group);
    // The current button gets the highlight attribute only while focused is 1; otherwise it is
    // drawn with attribute 0, like the others.
    tui_button_row_draw(group->window.get(), &group->buttons, group->current_button,
                        group->focused == 1 ? group->highlight : 0);
    tui_refresh(group->window.get());
}

// The shadow is refreshed first, then the box and title go into the window, and the buttons are
// drawn last.
void tui_button_group_draw(tui_widget_t *widget, int boxed) {
    tui_button_group_t *group = self(widget);
    if (group == nullptr)
        return;
    WINDOW *window = group->window.get();
    tui_refresh_shadow(group->shadow_window.get());
    if (boxed)
        tui_widget_draw_box(window, group);
    tui_widget_draw_title(window, group);
    tui_button_group_draw_buttons(group);
}

int tui_button_group_on_mouse(tui_widget_t *widget, int x, int y, mmask_t) {
    tui_button_group_t *group = self(widget);
    if (group == nullptr)
        return 0;
    // Places first so the hit test sees the layout the group was last drawn with.
    place(group);
    int hit = tui_button_row_hit(&group->buttons, x, y);
    if (hit < 0)
        return 0;
    tui_button_group_set_current(group, hit);
    // A click only makes the button current; choosing it is left to whoever handles TUI_KEY_CLICK.
    return TUI_KEY_CLICK;
}

void tui_button_group_erase(tui_widget_t *widget) {
    tui_button_group_t *group = self(widget);
    if (group != nullptr)
        tui_frame_erase(group, {group->window.get(), group->shadow_window.get()});
}

void tui_button_group_move(tui_widget_t *widget, int x, int y, int relative, int refresh) {
    tui_button_group_t *group = self(widget);
    if (group == nullptr || !group->window)
        return;
    // Moves the window together with its shadow; with refresh set the group redraws with its own
    // boxed flag.
    tui_frame_move_shadowed(group, x, y, relative);
    if (refresh)
        tui_button_group_draw(group, group->boxed);
}

int tui_button_group_handle_key(tui_widget_t *widget, int key) {
    tui_button_group_t *group = self(widget);
    if (group == nullptr)
        return 0;
    // The current index is passed by value; it becomes result_value when the key chooses.
    return tui_button_keys_handle(group, &group->exit_copy, group->current_button, &KEYS, key);
}

void tui_button_group_focus(tui_widget_t *widget) {
    // Shows the cursor, which drawing leaves at the start of the current button; the redraw brings
    // the highlight in line with the focused flag.
    curs_set(1);
    if (tui_button_group_t *group = self(widget))
        tui_button_group_draw(group, group->boxed);
}

void tui_button_group_unfocus(tui_widget_t *widget) {
    // Hides the cursor again before the redraw.
    curs_set(0);
    if (tui_button_group_t *group = self(widget))
        tui_button_group_draw(group, group->boxed);
}

// A group keeps no edited value: its result is set by key handling alone.
void tui_button_group_save_result(tui_widget_t *) {}

void tui_button_group_load_result(tui_widget_t *) {}

// Clears the key bindings and leaves the form; the column widths are freed by the destructor.
void tui_button_group_destroy(tui_widget_t *widget) {
    if (widget == nullptr)
        return;
    tui_clear_bindings(TUI_KIND_BUTTON_GROUP, widget);
    tui_form_unregister(TUI_KIND_BUTTON_GROUP, widget);
}

void tui_button_group_set_background(tui_widget_t *widget, chtype attr) {
    // Only the main window takes the attribute, not the shadow.
    if (tui_button_group_t *group = self(widget))
        tui_frame_background({group->window.get()}, attr);
}

void tui_button_group_focus_enter(tui_widget_t *widget, tui_focus_entry_t entry) {
    if (tui_button_group_t *group = self(widget))
        group->current_button = entry == TUI_ENTER_LAST ? group->button_count - 1 : 0;
}

void tui_button_group_keep_view(const tui_widget_t *widget, tui_widget_view_t *view) {
    view->current = static_cast<const tui_button_group_t *>(widget)->current_button;
}

void tui_button_group_show_view(tui_widget_t *widget, const tui_widget_view_t &view) {
    // Goes through set_current, so an index that is no longer a button is ignored.
    tui_button_group_set_current(self(widget), view.current);
}
