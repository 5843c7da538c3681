// The check list: a vertical list of one-line items, each behind a mark, one
// of the mark strings given at creation (an empty and a ticked box, say).
// Space and Enter advance the current item's mark to the next string,
// wrapping after the last; an item whose mode is not 0 is locked and only
// beeps. Tab ends the list with 1, Escape with -1. A title goes over the top
// rows, on the top border of a boxed list.
#pragma once

#include "tui/list_widget.h"

struct tui_checklist_t : tui_list_widget_t {
    std::vector<cells_ptr> mark_cells;  // the rendered mark strings
    std::vector<int> mark_lengths;
    int mark_count = 0;  // at least 1
    int widest_mark = 0;
    std::vector<int> item_marks;  // per item, 0 to mark_count - 1
    std::vector<int> item_modes;  // per item; not 0 locks its mark
    int scrollbar_needed = 0;     // the items outnumber the rows: the bar is drawn
};

extern const tui_widget_ops_t TUI_CHECKLIST_OPS;

// A list at x, y (as tui_align_position takes them) of height x width (as
// tui_resolve_size takes them) with item_count items and mark_count mark
// strings of markup, registered in the form. None when mark_count is below
// 1, when memory or the window runs out, or when items are given and none
// of them has a cell.
tui_checklist_t *tui_checklist_create(tui_form_t *form, int x, int y, int scrollbar_position,
                                      int height, int width, const char *title,
                                      const char *const *items, int item_count,
                                      const char *const *marks, int mark_count, chtype highlight,
                                      int boxed, int shadow);

// The operation slots; those that both lists fill alike are the shared ones.
inline constexpr auto &tui_checklist_draw = tui_list_draw_slot;
int tui_checklist_on_mouse(tui_widget_t *list, int x, int y, mmask_t state);
inline constexpr auto &tui_checklist_erase = tui_list_erase_slot;
inline constexpr auto &tui_checklist_move = tui_list_move_slot;
inline constexpr auto &tui_checklist_handle_key = tui_list_handle_key_slot;
inline constexpr auto &tui_checklist_focus = tui_list_focus_slot;
inline constexpr auto &tui_checklist_unfocus = tui_list_unfocus_slot;
inline constexpr auto &tui_checklist_save_result = tui_list_result_slot;
inline constexpr auto &tui_checklist_load_result = tui_list_result_slot;
void tui_checklist_destroy(tui_widget_t *list);
inline constexpr auto &tui_checklist_set_background = tui_list_background_slot;

// Runs the list on keys (zero-terminated; 0 when they run out without an
// end) or, without keys, on keys read for it: 1 after Tab, -1 after Escape
// or a binding that ended it.
int tui_checklist_run(tui_checklist_t *list, const int *keys);

// Replaces the items, every mark and mode 0 again; the current item, the
// top row and the offset stay where the new items still have them. Nothing
// changes when memory runs out.
void tui_checklist_set_items(tui_checklist_t *list, const char *const *items, int item_count);
// out[i] = a new plain string per item (out may be none); the item count.
int tui_checklist_get_items(tui_checklist_t *list, char **out);
// A title (none: nothing) justified within the list's width.
void tui_checklist_set_title(tui_checklist_t *list, const char *title);
// A new plain string of the first title row; none without a title.
char *tui_checklist_get_title(tui_checklist_t *list);

// Marks are kept within 0 to mark_count - 1 and item indices within the
// list (a list without items reads 0 and takes no mode). None of the
// setters redraws.
void tui_checklist_set(tui_checklist_t *list, chtype highlight, const int *marks, int boxed);
inline constexpr auto &tui_checklist_set_highlight = tui_list_set_highlight;
inline constexpr auto &tui_checklist_get_highlight = tui_list_get_highlight;
// marks and modes: one entry per item.
void tui_checklist_set_marks(tui_checklist_t *list, const int *marks);
int *tui_checklist_get_marks(tui_checklist_t *list);
// An index that names no item changes nothing.
void tui_checklist_set_mark(tui_checklist_t *list, int item, int mark);
int tui_checklist_get_mark(const tui_checklist_t *list, int item);
void tui_checklist_set_modes(tui_checklist_t *list, const int *modes);
int *tui_checklist_get_modes(tui_checklist_t *list);
void tui_checklist_set_mode(tui_checklist_t *list, int item, int mode);
int tui_checklist_get_mode(const tui_checklist_t *list, int item);
// Returns the border width it set: 1 when boxed, else 0.
inline constexpr auto &tui_checklist_set_box = tui_list_set_box;
inline constexpr auto &tui_checklist_get_box = tui_list_get_box;
// Makes the item current, scrolled into view; no mark changes.
void tui_checklist_set_current(tui_checklist_t *list, int index);
inline constexpr auto &tui_checklist_get_current = tui_list_get_current;

// Steps of the operations above, for the kind's own use.
inline constexpr auto &tui_checklist_view_height = tui_list_inner_rows;
void tui_checklist_set_view(tui_checklist_t *list, int item_count);
// Renders the items for the list's width, every mark and mode 0: the
// widest item's cells, 0 for no items, -1 when memory runs out (the old
// items stay).
int tui_checklist_build_items(tui_checklist_t *list, const char *const *items, int item_count);
void tui_checklist_free_items(tui_checklist_t *list);
void tui_checklist_draw_items(tui_checklist_t *list);
inline constexpr auto &tui_checklist_place_cursor = tui_list_place_cursor;
