// The radio list: a vertical list of one-line items, one of them selected
// (the choice character between braces before it) and one current (the
// highlight and the cursor). Arrows and page keys move the current item,
// Space and Enter select it, Tab ends the list with the selected item,
// Escape ends it with -1. Down on the last item and Up on the first pass the
// focus to the next and the previous widget of the form. The selection is
// always an item of the list (item 0 while it has none).
#pragma once

#include "tui/list_widget.h"

struct tui_radiolist_t : tui_list_widget_t {
    chtype choice_char = 0;
    chtype left_brace = '(';
    chtype right_brace = ')';
    int selected_item = 0;  // the list's value
    int has_scrollbar = 0;  // 1 with the bar on the left or the right
    int default_item = 0;   // kept as given; creation starts at item 0
};

extern const tui_widget_ops_t TUI_RADIOLIST_OPS;

// A list at x, y (as tui_align_position takes them) of height x width (as
// tui_resolve_size takes them; a width below the parent's gets 5 columns
// for the braces and margins) with item_count items of markup, registered
// in the form. None when memory or the window runs out, or when items are
// given and none of them has a cell.
tui_radiolist_t *tui_radiolist_create(tui_form_t *form, int x, int y, int scrollbar_position,
                                      int height, int width, const char *title,
                                      const char *const *items, int item_count, chtype choice_char,
                                      int default_item, chtype highlight, int boxed, int shadow);

// The operation slots; those that both lists fill alike are the shared ones.
inline constexpr auto &tui_radiolist_draw = tui_list_draw_slot;
int tui_radiolist_on_mouse(tui_widget_t *list, int x, int y, mmask_t state);
inline constexpr auto &tui_radiolist_erase = tui_list_erase_slot;
inline constexpr auto &tui_radiolist_move = tui_list_move_slot;
inline constexpr auto &tui_radiolist_handle_key = tui_list_handle_key_slot;
inline constexpr auto &tui_radiolist_focus = tui_list_focus_slot;
inline constexpr auto &tui_radiolist_unfocus = tui_list_unfocus_slot;
inline constexpr auto &tui_radiolist_save_result = tui_list_result_slot;
inline constexpr auto &tui_radiolist_load_result = tui_list_result_slot;
void tui_radiolist_destroy(tui_widget_t *list);
inline constexpr auto &tui_radiolist_set_background = tui_list_background_slot;
// The focus walks land on the first item (entering from above) or the last.
void tui_radiolist_focus_enter(tui_widget_t *list, tui_focus_entry_t entry);

// Runs the list on keys (zero-terminated; -1 when they run out without an
// end) or, without keys, on keys read for it; the result of the key that
// ended it, or -1.
int tui_radiolist_run(tui_radiolist_t *list, const int *keys);

// Replaces the items: the first item current and selected, no offset.
// Returns the new largest left offset; 0 and nothing changed when memory
// runs out.
int tui_radiolist_set_items(tui_radiolist_t *list, const char *const *items, int item_count);
// out[i] = a new plain string per item (out may be none); the item count.
int tui_radiolist_get_items(tui_radiolist_t *list, char **out);

// None of the setters redraws.
void tui_radiolist_set(tui_radiolist_t *list, chtype highlight, chtype choice_char, int boxed);
inline constexpr auto &tui_radiolist_set_highlight = tui_list_set_highlight;
inline constexpr auto &tui_radiolist_get_highlight = tui_list_get_highlight;
void tui_radiolist_set_choice_char(tui_radiolist_t *list, chtype choice_char);
chtype tui_radiolist_get_choice_char(const tui_radiolist_t *list);
void tui_radiolist_set_left_brace(tui_radiolist_t *list, chtype brace);
chtype tui_radiolist_get_left_brace(const tui_radiolist_t *list);
void tui_radiolist_set_right_brace(tui_radiolist_t *list, chtype brace);
chtype tui_radiolist_get_right_brace(const tui_radiolist_t *list);
// Returns the border width it set: 1 when boxed, else 0.
inline constexpr auto &tui_radiolist_set_box = tui_list_set_box;
inline constexpr auto &tui_radiolist_get_box = tui_list_get_box;
// Makes the item current (scrolled into view) and selects it; an index
// before the first item or past the last stands for that item.
void tui_radiolist_set_current(tui_radiolist_t *list, int index);
inline constexpr auto &tui_radiolist_get_current = tui_list_get_current;
// Selects an item without making it current; an index outside the list
// stands for its nearest end.
void tui_radiolist_set_selected(tui_radiolist_t *list, int index);
int tui_radiolist_get_selected(const tui_radiolist_t *list);

// Steps of the operations above, for the kind's own use.
inline constexpr auto &tui_radiolist_view_height = tui_list_inner_rows;
void tui_radiolist_set_view(tui_radiolist_t *list, int item_count);
// Renders the items for the list's width: the widest item's cells, 0 for
// no items, -1 when memory runs out (the old items stay).
int tui_radiolist_build_items(tui_radiolist_t *list, const char *const *items, int item_count);
void tui_radiolist_free_items(tui_radiolist_t *list);
void tui_radiolist_draw_items(tui_radiolist_t *list, int boxed);
inline constexpr auto &tui_radiolist_place_cursor = tui_list_place_cursor;
