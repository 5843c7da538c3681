// The widget part of the radio and check lists.
#include "tui/list_widget.h"

#include <algorithm>
#include <new>

#include "tui/form.h"
#include "tui/frame.h"
#include "tui/input.h"
#include "tui/kind.h"

namespace {

struct letter_key_t {
    int key;
    int becomes;
};

// In the order they are bound.
const letter_key_t LETTER_KEYS[] = {
    {.key = 2, .becomes = KEY_PPAGE},  {.key = 6, .becomes = KEY_NPAGE},
    {.key = 'g', .becomes = KEY_HOME}, {.key = '1', .becomes = KEY_HOME},
    {.key = 'G', .becomes = KEY_END},  {.key = '<', .becomes = KEY_HOME},
    {.key = '>', .becomes = KEY_END},
};

// Tab's action: it records the exit reason and writes the kind's tab_result into r, then returns
// 1, so tui_list_handle_key treats the key as ending the list.
int end_normal(tui_list_widget_t *list, const tui_list_kind_t *kind, int *r) {
    tui_set_exit_reason(list, &list->exit_copy, 9);
    *r = kind->tab_result(list);
    return 1;
}

// Escape records its exit reason but leaves r alone. r keeps the -1 that tui_list_handle_key
// starts it at, so the list ends with no result and handle_key returns 0.
int end_escape(tui_list_widget_t *list, const tui_list_kind_t *, int *) {
    tui_set_exit_reason(list, &list->exit_copy, 27);
    return 1;
}

// Space and Enter hand the choice to the kind and return 0. The list keeps running, so
// tui_list_handle_key still runs the post hook and draws the items again.
int choose(tui_list_widget_t *list, const tui_list_kind_t *kind, int *) {
    kind->choose(list);
    return 0;
}

// Ctrl-L (12) repaints the whole form. It never ends the list.
int redraw_form(tui_list_widget_t *list, const tui_list_kind_t *, int *) {
    tui_list_redraw_form(list);
    return 0;
}

struct own_key_t {
    int key;
    // 1 when the key ends the list; r is its result.
    int (*act)(tui_list_widget_t *list, const tui_list_kind_t *kind, int *r);
};

// own_key scans this table before the view model sees the key, so these keys never reach
// tui_list_view_key. If a key appeared twice, only its first entry would act.
const own_key_t OWN_KEYS[] = {
    {.key = 9, .act = end_normal},     {.key = 27, .act = end_escape},  {.key = ' ', .act = choose},
    {.key = KEY_ENTER, .act = choose}, {.key = 12, .act = redraw_form},
};

// After a miss in OWN_KEYS, the view model reads the key. A move off either end goes to the kind's
// past_end, a refused move beeps, and any other outcome is silent. This path always returns 0, so
// only Tab and Escape can end the list.
int own_key(tui_list_widget_t *list, int key, const tui_list_kind_t *kind, int *r) {
    for (const own_key_t &entry : OWN_KEYS)
        if (entry.key == key)
            return entry.act(list, kind, r);
    tui_list_move_t move = tui_list_view_key(list, key);
    if (move == TUI_LIST_OFF_LAST || move == TUI_LIST_OFF_FIRST)
        kind->past_end(list, move);
    else if (move == TUI_LIST_BELL)
        tui_beep();
    return 0;
}

// A live radio or check list, else none.
tui_list_widget_t *live_list(tui_widget_t *widget) {
    // Existence is checked before ops is read. The cast is made only for the two list kinds, so
    // each slot that uses live_list does nothing for any other widget.
    if (!tui_widget_exists(widget))
        return nullptr;
    int kind = widget->ops->kind;
    return kind == TUI_KIND_RADIOLIST || kind == TUI_KIND_CHECKLIST
               ? static_cast<tui_list_widget_t *>(widget)
               : nullptr;
}

}  // namespace

// With no parent, -1 goes to tui_resolve_size for both sizes. The width is resolved before the
// title, so a wide title can still widen it. Example: title_count 3, height 2, 20 items and border
// 1 give height 3 + 8 + 2 = 13.
void tui_list_measure(tui_list_widget_t *list, WINDOW *parent, int *width, int *height, int extra,
                      const char *title, int item_count) {
    int parent_columns = parent != nullptr ? getmaxx(parent) : -1;
    int parent_rows = parent != nullptr ? getmaxy(parent) : -1;
    *height = tui_resolve_size(parent_rows, *height, 0);
    *width = tui_resolve_size(parent_columns, *width, extra);
    *width = tui_widget_set_title(list, title, *width);
    if (list->title_count > *height)
        *height = list->title_count + std::min(item_count, 8) + 2 * list->border_width;
}

// The frame is made from box_width and box_height, which must already be set. The list becomes
// focusable only when the frame succeeds.
int tui_list_open(tui_list_widget_t *list, WINDOW *parent, int *x, int *y) {
    if (tui_frame_make(list, parent, x, y, list->box_width, list->box_height, TUI_FRAME_WINDOW) !=
        0)
        return -1;
    list->focusable = 1;
    return 0;
}

// The letter substitutions are bound before the list joins the form.
int tui_list_register(tui_list_widget_t *list, tui_form_t *form) {
    tui_list_bind_letters(list);
    return tui_frame_register(form, list);
}

void tui_list_set_highlight(tui_list_widget_t *list, chtype highlight) {
    if (list != nullptr)
        list->highlight = highlight;
}

chtype tui_list_get_highlight(const tui_list_widget_t *list) {
    return list != nullptr ? list->highlight : 0;
}

int tui_list_set_box(tui_list_widget_t *list, int boxed) { return tui_kind_set_box(list, boxed); }

int tui_list_get_box(const tui_list_widget_t *list) { return list != nullptr ? list->boxed : 0; }

int tui_list_get_current(const tui_list_widget_t *list) {
    return list != nullptr ? list->current_item : 0;
}

// Example: box_height 10 with border 1 leaves 8 rows.
int tui_list_inner_rows(const tui_list_widget_t *list) {
    return list->box_height - 2 * list->border_width;
}

int tui_list_left_bar(const tui_list_widget_t *list) {
    return list->scrollbar_position == TUI_POS_LEFT ? 1 : 0;
}

// A count below 1 clears all four vectors and returns 0, even when items is null; tui_list_release
// relies on this. Everything else is built in locals, so any failure returns -1 and leaves the old
// items untouched. Item columns stay 0 until tui_list_place_items runs. The widest value is
// measured in screen columns by tui_cells_columns.
int tui_list_render_items(tui_list_widget_t *list, const char *const *items, int count) {
    if (count < 1) {
        list->item_cells.clear();
        list->item_lengths.clear();
        list->item_columns.clear();
        list->item_justifications.clear();
        return 0;
    }
    if (items == nullptr)
        return -1;
    std::vector<cells_ptr> cells;
    std::vector<int> lengths, columns, justifications;
    int widest = 0;
    // resize can throw bad_alloc, which is turned into the -1 return here.
    try {
        cells.resize(count);
        lengths.resize(count);
        columns.resize(count);
        justifications.resize(count);
    } catch (const std::bad_alloc &) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        cells[i].reset(tui_markup_to_cells(items[i], &lengths[i], &justifications[i]));
        // On a failed conversion, the cells_ptr owners free every item already converted.
        if (!cells[i])
            return -1;
        widest = std::max(widest, tui_cells_columns(cells[i].get(), lengths[i]));
    }
    // The swaps commit all four vectors together, and the old items are freed with the locals.
    list->item_cells.swap(cells);
    list->item_lengths.swap(lengths);
    list->item_columns.swap(columns);
    list->item_justifications.swap(justifications);
    return widest;
}

// This must follow tui_list_render_items, because it reads item_cells and item_lengths and
// overwrites the zero-filled item_columns.
void tui_list_place_items(tui_list_widget_t *list, int base, int width) {
    for (size_t i = 0; i < list->item_columns.size(); ++i)
        list->item_columns[i] =
            base + tui_justify_offset(width,
                                      tui_cells_columns(list->item_cells[i].get(),
                                                        list->item_lengths[i]),
                                      list->item_justifications[i]);
}

// out needs one slot per rendered item. The return value is the model's item_count, not the vector
// size.
int tui_list_item_texts(const tui_list_widget_t *list, char **out) {
    if (out != nullptr)
        for (size_t i = 0; i < list->item_cells.size(); ++i)
            out[i] = tui_cells_to_text(list->item_cells[i].get());
    return list->item_count;
}

// Example: border 1 and a 10 by 20 box blank rows 1 to 8, 18 columns each from column 1.
void tui_list_blank_rows(tui_list_widget_t *list) {
    int b = list->border_width;
    for (int y = b; y < b + tui_list_inner_rows(list); ++y)
        tui_put_blanks(list->window.get(), b, y, TUI_POS_HORIZONTAL, 0, list->box_width - 2 * b);
}

// An index outside the rendered items draws nothing.
void tui_list_put_item(tui_list_widget_t *list, int k, int x, int y, chtype attr) {
    if (k < 0 || static_cast<size_t>(k) >= list->item_cells.size())
        return;
    tui_put_cells_attr(list->window.get(), x, y, list->item_cells[k].get(), attr,
                       TUI_POS_HORIZONTAL, 0, list->item_lengths[k]);
}

// The toggle's length is capped at the rows below its start so it cannot pass the bar's bottom.
// Example: 10 rows, start 8 and toggle_size 4 draw 2 cells.
void tui_list_draw_bar(tui_list_widget_t *list, chtype toggle) {
    WINDOW *bar = list->scrollbar_window.get();
    if (bar == nullptr)
        return;
    int rows = getmaxy(bar);
    int from = tui_list_view_toggle(list);
    mvwvline(bar, 0, 0, ACS_CKBOARD, rows);
    mvwvline(bar, from, 0, toggle, std::min(list->toggle_size, rows - from));
    tui_refresh(bar);
}

// The row is relative to the top visible item. Example: border 1, current_item 12 and top_item 10
// put the cursor on row 3, one column further right when the bar is on the left.
void tui_list_place_cursor(tui_list_widget_t *list) {
    int b = list->border_width;
    WINDOW *window = list->key_window;
    if (window == nullptr)
        return;
    wmove(window, b + list->current_item - list->top_item, b + tui_list_left_bar(list));
    tui_refresh(window);
}

void tui_list_bind_letters(tui_list_widget_t *list) {
    for (const letter_key_t &entry : LETTER_KEYS)
        tui_bind_substitute(list->ops->kind, list, entry.key, entry.becomes);
}

// r = -1 means no result. A TUI_KEY_BOUND step counts as ended without consulting own_key, and a
// TUI_KEY_SWALLOWED step skips tui_key_end. The exit reason is reset only when the key did not end
// the list, so the run loop sees the reason an ending key set. result_value.number receives r even
// when it is -1.
int tui_list_handle_key(tui_list_widget_t *list, int key) {
    const tui_list_kind_t *kind = list->list_kind;
    int r = -1;
    kind->draw_items(list);
    tui_key_step_t step = tui_key_begin(list, &list->exit_copy, key);
    bool ended = step == TUI_KEY_BOUND;
    if (step == TUI_KEY_OWN)
        ended = own_key(list, key, kind, &r) != 0;
    if (!ended) {
        if (step != TUI_KEY_SWALLOWED)
            tui_key_end(list, key);
        kind->draw_items(list);
        tui_set_exit_reason(list, &list->exit_copy, 0);
    }
    tui_list_place_cursor(list);
    list->result_value.number = r;
    return r != -1 ? 1 : 0;
}

// With scripted keys, the loop stops at the first key after which exit_copy is no longer
// TUI_EXIT_UNDECIDED. It returns that key's result only when handle_key reported one.
// Interactively it reads until exit_copy is decided, and a read returning TUI_RUN_ENDS_UNDECIDED
// stores and returns -1.
int tui_list_run(tui_list_widget_t *list, const int *keys, int out_of_keys) {
    list->ops->draw(list, list->boxed);
    if (keys != nullptr) {
        for (; *keys != 0; ++keys) {
            int got = list->ops->handle_key(list, *keys);
            if (list->exit_copy != TUI_EXIT_UNDECIDED)
                return got ? list->result_value.number : -1;
        }
        tui_set_exit_reason(list, &list->exit_copy, 0);
        return out_of_keys;
    }
    do {
        tui_list_place_cursor(list);
        int key = tui_run_read_key(list, &list->exit_copy);
        if (key == TUI_RUN_ENDS_UNDECIDED) {
            list->result_value.number = -1;
            return -1;
        }
        list->ops->handle_key(list, key);
    } while (list->exit_copy == TUI_EXIT_UNDECIDED);
    return list->result_value.number;
}

// Example: border 1, no bar, box_width 20 and right_columns 4 accept x from 1 to 14. The view
// model maps the row after the border is subtracted.
int tui_list_click_item(const tui_list_widget_t *list, int x, int y, int right_columns) {
    int b = list->border_width;
    if (x < b + tui_list_left_bar(list) || x >= list->box_width - b - right_columns)
        return -1;
    return tui_list_view_item_at(list, y - b);
}

void tui_list_redraw_form(tui_list_widget_t *list) {
    tui_form_repaint(list->form);
}

// The boxed argument is ignored; the kind's draw_items does the drawing.
void tui_list_draw_slot(tui_widget_t *widget, int) {
    tui_list_widget_t *list = live_list(widget);
    if (list == nullptr || !list->window)
        return;
    tui_refresh_shadow(list->shadow_window.get());
    // All of the window goes over the shadow, the rows without items too.
    touchwin(list->window.get());
    list->list_kind->draw_items(list);
}

void tui_list_erase_slot(tui_widget_t *widget) {
    // A bar of its own, beside or on the border, goes with the list.
    if (tui_list_widget_t *list = live_list(widget))
        tui_frame_erase(
            list, {list->window.get(), list->scrollbar_window.get(), list->shadow_window.get()});
}

void tui_list_move_slot(tui_widget_t *widget, int x, int y, int relative, int refresh) {
    tui_list_widget_t *list = live_list(widget);
    if (list == nullptr)
        return;
    // Inside a form, the move is made relative to the form's window; otherwise it uses the list's
    // own parent window.
    WINDOW *parent = list->form != nullptr ? list->form->window : list->parent_window;
    tui_frame_move(list, parent, x, y, relative,
                   {list->window.get(), list->scrollbar_window.get(), list->shadow_window.get()});
    if (refresh)
        list->ops->draw(list, list->boxed);
}

int tui_list_handle_key_slot(tui_widget_t *widget, int key) {
    tui_list_widget_t *list = live_list(widget);
    return list != nullptr ? tui_list_handle_key(list, key) : 0;
}

// The cursor is shown even when the widget is not a live list.
void tui_list_focus_slot(tui_widget_t *widget) {
    curs_set(1);
    if (tui_list_widget_t *list = live_list(widget))
        list->list_kind->draw_items(list);
}

void tui_list_unfocus_slot(tui_widget_t *widget) {
    curs_set(0);
    if (tui_list_widget_t *list = live_list(widget))
        list->list_kind->draw_items(list);
}

// It does nothing for either slot, since the list's value lives in its own record.
void tui_list_result_slot(tui_widget_t *) {}

void tui_list_background_slot(tui_widget_t *widget, chtype attr) {
    if (tui_list_widget_t *list = live_list(widget))
        tui_frame_background({list->window.get(), list->scrollbar_window.get()}, attr);
}

// Rendering zero items empties the item vectors. The bar is reset before the window, as curses
// requires when the bar is a subwindow of it.
void tui_list_release(tui_list_widget_t *list) {
    tui_widget_clear_title(list);
    tui_list_render_items(list, nullptr, 0);
    list->scrollbar_window.reset();
    list->shadow_window.reset();
    list->window.reset();
    list->key_window = nullptr;
    tui_clear_bindings(list->ops->kind, list);
    tui_form_unregister(list->ops->kind, list);
}

// Only the current item, the top row and left_offset are copied; selections and marks are not.
void tui_list_keep_view_slot(const tui_widget_t *widget, tui_widget_view_t *view) {
    const auto *list = static_cast<const tui_list_widget_t *>(widget);
    view->current = list->current_item;
    view->top = list->top_item;
    view->left = list->left_offset;
}

void tui_list_show_view_slot(tui_widget_t *widget, const tui_widget_view_t &view) {
    if (tui_list_widget_t *list = live_list(widget))
        tui_list_view_show(list, view.top, view.current, view.left);
}
