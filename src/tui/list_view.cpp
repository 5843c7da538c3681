// The list model: rows, current item, paging, offsets, scroll bar, clicks.
#include "tui/list_view.h"

#include <algorithm>

#include "tui/curses.h"  // the key codes only

namespace {

// Rows that the current item moves within: the rows in use, and one row for
// a list whose box leaves none, so that the top row still follows it.
int shown_rows(const tui_list_view_t *view) { return std::max(view->view_rows, 1); }

// Every move goes through here so that current_row stays equal to current_item - top_item.
void place(tui_list_view_t *view, int top, int current) {
    view->top_item = top;
    view->current_item = current;
    view->current_row = current - top;
}

// The OFF_LAST check comes first, so Down on the last item is reported as such even when the view
// could not scroll.
tui_list_move_t down(tui_list_view_t *view) {
    if (view->item_count > 0 && view->current_item == view->last_item)
        return TUI_LIST_OFF_LAST;
    if (view->item_count == 0)
        return TUI_LIST_BELL;
    // On the bottom row the list scrolls one item along with the current item. Example: 10 rows,
    // top 0, current 9 becomes top 1, current 10.
    if (view->current_row >= shown_rows(view) - 1) {
        if (view->top_item >= view->max_top_item)
            return TUI_LIST_BELL;
        place(view, view->top_item + 1, view->current_item + 1);
    } else {
        place(view, view->top_item, view->current_item + 1);
    }
    return TUI_LIST_MOVED;
}

// In an empty list current_item is 0, so Up there gives OFF_FIRST rather than the bell.
tui_list_move_t up(tui_list_view_t *view) {
    if (view->current_item == 0)
        return TUI_LIST_OFF_FIRST;
    if (view->current_row <= 0) {
        if (view->top_item <= 0)
            return TUI_LIST_BELL;
        place(view, view->top_item - 1, view->current_item - 1);
    } else {
        place(view, view->top_item, view->current_item - 1);
    }
    return TUI_LIST_MOVED;
}

tui_list_move_t page_down(tui_list_view_t *view) {
    if (view->item_count == 0 || view->top_item >= view->max_top_item)
        return TUI_LIST_BELL;
    // Example: 50 items in 10 rows give max_top 40 and step 9. From top 35 the step would pass 40,
    // so the list ends on item 49 with top 40. From top 20 it moves to top 29, and the current
    // item moves 9 down.
    int step = tui_list_view_page_step(view);
    if (view->top_item + step > view->max_top_item)
        tui_list_view_end(view);
    else
        place(view, view->top_item + step, view->current_item + step);
    return TUI_LIST_MOVED;
}

tui_list_move_t page_up(tui_list_view_t *view) {
    if (view->item_count == 0 || view->top_item <= 0)
        return TUI_LIST_BELL;
    int step = tui_list_view_page_step(view);
    // A top below one step goes home, to item 0 on the first row, not just as far as the step
    // reaches.
    if (view->top_item < step)
        tui_list_view_home(view);
    else
        place(view, view->top_item - step, view->current_item - step);
    return TUI_LIST_MOVED;
}

tui_list_move_t shift(tui_list_view_t *view, int by) {
    int to = view->left_offset + by;
    // Example: with max_left_offset 3 and offset 3, Right is refused with the bell.
    if (view->item_count == 0 || to < 0 || to > view->max_left_offset)
        return TUI_LIST_BELL;
    view->left_offset = to;
    return TUI_LIST_MOVED;
}

tui_list_move_t go_home(tui_list_view_t *view) {
    tui_list_view_home(view);
    return TUI_LIST_MOVED;
}

tui_list_move_t go_end(tui_list_view_t *view) {
    tui_list_view_end(view);
    return TUI_LIST_MOVED;
}

tui_list_move_t go_left(tui_list_view_t *view) { return shift(view, -1); }

tui_list_move_t go_right(tui_list_view_t *view) { return shift(view, 1); }

// Never refused, even in an empty list or already at the limit.
tui_list_move_t all_left(tui_list_view_t *view) {
    view->left_offset = view->max_left_offset;
    return TUI_LIST_MOVED;
}

tui_list_move_t no_offset(tui_list_view_t *view) {
    view->left_offset = 0;
    return TUI_LIST_MOVED;
}

struct list_key_t {
    int key;
    tui_list_move_t (*act)(tui_list_view_t *view);
};

// Keys are matched in order, and the first entry for a key wins.
const list_key_t LIST_KEYS[] = {
    {.key = KEY_DOWN, .act = down},       {.key = KEY_UP, .act = up},
    {.key = KEY_NPAGE, .act = page_down}, {.key = KEY_PPAGE, .act = page_up},
    {.key = KEY_HOME, .act = go_home},    {.key = KEY_END, .act = go_end},
    {.key = KEY_LEFT, .act = go_left},    {.key = KEY_RIGHT, .act = go_right},
    {.key = '$', .act = all_left},        {.key = '|', .act = no_offset},
};

}  // namespace

void tui_list_view_setup(tui_list_view_t *view, int item_count, int rows) {
    // Negative counts are taken as 0.
    int n = std::max(item_count, 0);
    int r = std::max(rows, 0);
    view->item_count = n;
    view->last_item = n - 1;
    view->inner_rows = r;
    view->view_rows = std::min(r, n);
    // At least one row is subtracted, matching shown_rows, so a box of no rows still scrolls item
    // by item: 5 items give max_top 4.
    view->max_top_item = std::max(0, n - std::max(r, 1));
    if (n > 0 && r > 0) {
        // Example: 10 rows and 100 items give step 0.1, a toggle of 1 row and max_top 90. 10 rows
        // and 4 items give step 2.5 and a toggle of (10 + 3) / 4 = 3 rows.
        view->scrollbar_step = static_cast<float>(r) / static_cast<float>(n);
        view->toggle_size = n > r ? 1 : (r + n - 1) / n;
    } else {
        view->scrollbar_step = 1.0f;
        view->toggle_size = 1;
    }
    // A list that got fewer items keeps no current item or top row past
    // its end.
    view->top_item = std::clamp(view->top_item, 0, view->max_top_item);
    // Placed again through set_current so that current_row agrees with the clamped top.
    tui_list_view_set_current(view, std::clamp(view->current_item, 0, std::max(n - 1, 0)));
}

void tui_list_view_home(tui_list_view_t *view) { place(view, 0, 0); }

void tui_list_view_end(tui_list_view_t *view) {
    if (view->item_count == 0)
        tui_list_view_home(view);
    else
        place(view, view->max_top_item, view->last_item);
}

void tui_list_view_set_current(tui_list_view_t *view, int index) {
    // Empty lists, and indexes at or below 0, go home.
    if (index <= 0 || view->item_count == 0) {
        tui_list_view_home(view);
    } else if (index > view->last_item) {
        tui_list_view_end(view);
    } else if (index >= view->top_item && index < view->top_item + shown_rows(view)) {
        place(view, view->top_item, index);
    } else {
        // Example: max_top 90 and index 95 give top 90 with the item on row 5. Index 40 from top 0
        // goes to the top row.
        place(view, std::min(index, view->max_top_item), index);
    }
}

void tui_list_view_show(tui_list_view_t *view, int top, int current, int left) {
    // Set first, so the current item is valid and shown before the saved top is tried.
    tui_list_view_set_current(view, current);
    top = std::clamp(top, 0, view->max_top_item);
    // The saved top is kept only if it still shows the current item; otherwise the placement made
    // by set_current stands.
    if (view->current_item >= top && view->current_item < top + shown_rows(view))
        place(view, top, view->current_item);
    view->left_offset = std::clamp(left, 0, view->max_left_offset);
}

int tui_list_view_page_step(const tui_list_view_t *view) {
    return std::max(view->view_rows - 1, 1);
}

tui_list_move_t tui_list_view_key(tui_list_view_t *view, int key) {
    for (const list_key_t &entry : LIST_KEYS)
        if (entry.key == key)
            return entry.act(view);
    return TUI_LIST_NOT_MINE;
}

int tui_list_view_item_at(const tui_list_view_t *view, int row) {
    // Rows at or past view_rows, or past the last item (row 7 of a 5-item list, say), give -1.
    if (row < 0 || row >= view->view_rows || view->top_item + row > view->last_item)
        return -1;
    return view->top_item + row;
}

int tui_list_view_toggle(tui_list_view_t *view) {
    // Stays 0 for an empty list or a bar of no rows.
    int row = 0;
    // floor(rows / items x current), in integers so that no rounding of
    // the step moves the toggle a row up.
    if (view->inner_rows > 0 && view->item_count > 0)
        row = static_cast<int>(static_cast<long long>(view->inner_rows) * view->current_item /
                               view->item_count);
    // Kept on the bar's last row at most. Example: 10 rows, 100 items, current 57: 570 / 100 gives
    // row 5.
    view->toggle_row = std::clamp(row, 0, std::max(view->inner_rows - 1, 0));
    return view->toggle_row;
}

void tui_list_view_set_width(tui_list_view_t *view, int widest, int width) {
    // A negative width is taken as 0. Example: widest 50 and width 30 give a limit of 20, and an
    // offset of 25 drops to 20.
    view->max_left_offset = std::max(0, widest - std::max(width, 0));
    view->left_offset = std::clamp(view->left_offset, 0, view->max_left_offset);
}
