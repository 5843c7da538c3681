// The model of a vertical list of one-line items, shared by the radio list
// and the check list: which items the rows show, which item is current, the
// page and edge keys, the horizontal offset of the texts, the scroll bar's
// toggle and the item under a click. Plain state and pure functions, no
// curses, so that every rule can be tested as a table.
//
// Kept after every operation: 0 <= top_item <= max_top_item, current_row =
// current_item - top_item, and current_item an item of the list (0 in an
// empty list).
#pragma once

struct tui_list_view_t {
    int item_count = 0;
    int last_item = -1;  // item_count - 1
    int inner_rows = 0;  // the rows inside the border (the scroll bar's height)
    int view_rows = 0;   // rows in use: inner_rows, at most item_count
    int max_top_item = 0;
    int top_item = 0;      // item shown on the first row
    int current_item = 0;  // the item that keys act on
    int current_row = 0;   // current_item - top_item
    int left_offset = 0;   // columns the texts are scrolled to the left
    int max_left_offset = 0;
    float scrollbar_step = 1.0f;  // bar rows per item
    int toggle_size = 1;          // rows of the bar's toggle
    int toggle_row = 0;           // bar row at which the toggle starts
};

// What a key did to the model.
enum tui_list_move_t : int {
    TUI_LIST_MOVED = 0,      // handled (the view may be unchanged, as for Home at the top)
    TUI_LIST_BELL = 1,       // refused: past an end, or an empty list; nothing changed
    TUI_LIST_OFF_FIRST = 2,  // Up on item 0 (also in an empty list); nothing changed
    TUI_LIST_OFF_LAST = 3,   // Down on the last item; nothing changed
    TUI_LIST_NOT_MINE = 4,   // not a key of the model
};

// Sets the view up for item_count items in rows rows inside the border
// (negative counts are taken as 0). The current item and the top row are
// kept where they are still valid, else brought back into the list.
void tui_list_view_setup(tui_list_view_t *view, int item_count, int rows);

// Makes an item current: index <= 0 the first item at the top, index past
// the last the last item at the bottom; an item already on a row stays on
// it; any other item is scrolled to the top row as far as the list goes.
void tui_list_view_set_current(tui_list_view_t *view, int index);
// The view as it stood (top item, current item, left offset), as far as the
// list still has them: the current item, shown, and the top row the user
// had scrolled to where it still shows it.
void tui_list_view_show(tui_list_view_t *view, int top, int current, int left);
void tui_list_view_home(tui_list_view_t *view);
void tui_list_view_end(tui_list_view_t *view);

// Rows a page key moves: one less than the rows in use, and at least one.
int tui_list_view_page_step(const tui_list_view_t *view);

// Up, Down, Page Up, Page Down, Home, End, Left, Right, "$" (texts scrolled
// fully left) and "|" (back to column 0).
tui_list_move_t tui_list_view_key(tui_list_view_t *view, int key);

// The item shown on a row of the list (0 = the first row), or -1 for a row
// that shows no item.
int tui_list_view_item_at(const tui_list_view_t *view, int row);

// The toggle's first bar row for the current item, kept on the bar; also
// stored in toggle_row.
int tui_list_view_toggle(tui_list_view_t *view);

// The texts are widest cells at the most and the rows show width columns of
// them: the largest left offset reaches the end of the widest text (0 when
// every text fits), and the offset is kept within it.
void tui_list_view_set_width(tui_list_view_t *view, int widest, int width);
