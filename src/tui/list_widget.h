// What the radio list and the check list share as widgets: the record part
// that both begin with (the list model, their windows, the rendered items,
// the outer box), and what both do the same way: the steps of creation,
// the shared accessors, rendering the items, the scroll bar, the cursor,
// the letter keys, the frame of handle_key, the run loop, clicks, and the
// draw, move, erase, focus, background and destroy slots.
// Each kind keeps its own file for what makes it that kind.
//
// Ownership (as for every widget, tui/tui.h): the list owns its windows (the
// scroll bar is declared after the window it may be a subwindow of) and its
// rendered items; it keeps no pointer to the caller's texts.
#pragma once

#include <memory>
#include <vector>

#include "tui/draw.h"
#include "tui/frame.h"
#include "tui/list_view.h"
#include "tui/util.h"

// A cell string of the toolkit (tui_markup_to_cells) and its owner.
struct tui_cells_deleter {
    void operator()(chtype *cells) const { tui_free_cells(cells); }
};
using cells_ptr = std::unique_ptr<chtype, tui_cells_deleter>;

struct tui_list_widget_t;

// What each kind does its own way where both lists have the same keys and
// slots.
struct tui_list_kind_t {
    int (*tab_result)(tui_list_widget_t *list);  // Tab ends the list with this result
    void (*choose)(tui_list_widget_t *list);     // Space and Enter
    // Down on the last item (TUI_LIST_OFF_LAST) or Up on the first.
    void (*past_end)(tui_list_widget_t *list, tui_list_move_t move);
    void (*draw_items)(tui_list_widget_t *list);
};

struct tui_list_widget_t : tui_widget_t, tui_list_view_t, tui_frame_t {
    const tui_list_kind_t *list_kind = nullptr;
    window_ptr scrollbar_window;      // one column, or none
    // One entry per item: its cells, their count, the column its text
    // starts at (the kind's rule) and its justification.
    std::vector<cells_ptr> item_cells;
    std::vector<int> item_lengths;
    std::vector<int> item_columns;
    std::vector<int> item_justifications;
    int scrollbar_position = 0;  // TUI_POS_LEFT or TUI_POS_RIGHT; else no bar
    tui_exit_reason_t exit_copy = TUI_EXIT_NONE;  // what the run loops test
    chtype highlight = 0;  // ORed into the current item while the list has the focus
};

// The steps that both creations take. The size of a new list from its
// parent window: height and width as tui_resolve_size takes them (extra
// columns for a width below the parent's), the width widened for the title,
// and rows for the title and up to 8 items when the title is taller than
// the height.
void tui_list_measure(tui_list_widget_t *list, WINDOW *parent, int *width, int *height, int extra,
                      const char *title, int item_count);
// The list's window at x, y (as tui_align_position takes them; screen
// coordinates after), taking the keys and the focus. 0, or -1 when curses
// cannot make it.
int tui_list_open(tui_list_widget_t *list, WINDOW *parent, int *x, int *y);
// The letter keys bound and the list registered in the form: 0, or -1 when
// it cannot be (the list is destroyed then).
int tui_list_register(tui_list_widget_t *list, tui_form_t *form);

// Accessors that both kinds have; none of the setters redraws.
void tui_list_set_highlight(tui_list_widget_t *list, chtype highlight);
chtype tui_list_get_highlight(const tui_list_widget_t *list);
// Returns the border width it set: 1 when boxed, else 0.
int tui_list_set_box(tui_list_widget_t *list, int boxed);
int tui_list_get_box(const tui_list_widget_t *list);
int tui_list_get_current(const tui_list_widget_t *list);

// The rows inside the border.
int tui_list_inner_rows(const tui_list_widget_t *list);
// 1 when the scroll bar is on the left, where it takes the first column
// inside the border.
int tui_list_left_bar(const tui_list_widget_t *list);

// Renders items (count texts of markup, none entries as empty texts) in
// place of the old ones. Returns the widest item's length, 0 for no items,
// or -1 when memory runs out (the old items then stay).
int tui_list_render_items(tui_list_widget_t *list, const char *const *items, int count);
// Each item's text column: base plus its justified place in width columns.
void tui_list_place_items(tui_list_widget_t *list, int base, int width);
// out[i] = a new plain string of item i's characters (out may be none);
// returns the item count.
int tui_list_item_texts(const tui_list_widget_t *list, char **out);

// Blanks every row inside the border, from the first column inside it to
// the last.
void tui_list_blank_rows(tui_list_widget_t *list);
// Writes item k's cells from column x of row y with attr ORed in; the
// writer keeps them inside the window, whatever x.
void tui_list_put_item(tui_list_widget_t *list, int k, int x, int y, chtype attr);
// The whole bar in the checkerboard character, then the toggle in toggle
// cells from the current item's toggle row; refreshes the bar.
void tui_list_draw_bar(tui_list_widget_t *list, chtype toggle);
// The cursor on the current item's row, in the first column inside the
// border and the bar.
void tui_list_place_cursor(tui_list_widget_t *list);

// The seven letter keys of both lists, as substitutions: Ctrl-B Page Up,
// Ctrl-F Page Down, g, 1 and < Home, G and > End.
void tui_list_bind_letters(tui_list_widget_t *list);

// One key: the items drawn, the exit reason reset, the pre hook, the
// bindings, then the list's own key (Tab ends it with the kind's result,
// Escape with -1; Space and Enter choose; Ctrl-L draws the form again; the
// model's keys move it, a refused move beeps); then for a key that did not
// end the list the post hook, the items drawn again and the exit reason
// reset; the cursor placed and the result kept. 1 when the key ended the
// list with a result.
int tui_list_handle_key(tui_list_widget_t *list, int key);

// Draws the list, then hands it the keys (zero-terminated) until one ends
// it: that key's result, or -1 without one; out_of_keys when they run out.
// Without keys, reads keys for it until one ends it and returns the last
// result; a read that fails for good ends it as Escape (-1).
int tui_list_run(tui_list_widget_t *list, const int *keys, int out_of_keys);

// The item under a click at x, y of the window: on an item's row, between
// the border (or the left bar) and right_columns columns before the right
// border. -1 for a click on no item.
int tui_list_click_item(const tui_list_widget_t *list, int x, int y, int right_columns);

// Ctrl-L: the list's form erased and drawn again.
void tui_list_redraw_form(tui_list_widget_t *list);

// The slots that both kinds fill the same way; each does nothing unless
// the widget is a live list.
// The shadow, then all of the window over it, the items, box and title.
void tui_list_draw_slot(tui_widget_t *widget, int boxed);
void tui_list_erase_slot(tui_widget_t *widget);
void tui_list_move_slot(tui_widget_t *widget, int x, int y, int relative, int refresh);
int tui_list_handle_key_slot(tui_widget_t *widget, int key);
// Cursor shown or hidden, the items drawn.
void tui_list_focus_slot(tui_widget_t *widget);
void tui_list_unfocus_slot(tui_widget_t *widget);
// save_result and load_result: a list keeps its value itself.
void tui_list_result_slot(tui_widget_t *widget);
void tui_list_background_slot(tui_widget_t *widget, chtype attr);
// The current item, the top row and the texts' offset; the selection and
// the marks are the program's.
void tui_list_keep_view_slot(const tui_widget_t *widget, tui_widget_view_t *view);
void tui_list_show_view_slot(tui_widget_t *widget, const tui_widget_view_t &view);

// The destroy slot's work: title, items and windows (bar, shadow, window)
// freed, bindings cleared, the list unregistered from its form.
void tui_list_release(tui_list_widget_t *list);
