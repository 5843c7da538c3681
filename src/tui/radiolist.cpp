// The radio list.
#include "tui/radiolist.h"

#include <algorithm>

#include "tui/form.h"
#include "tui/frame.h"
#include "tui/kind.h"

namespace {

// The columns before an item's text: the left brace, the choice column and
// the right brace.
constexpr int BRACES = 3;

// The list when widget is a radio list, else none, so the calls that start with it do nothing to
// other widgets.
tui_radiolist_t *self(tui_widget_t *widget) {
    return tui_kind_cast<tui_radiolist_t>(widget, TUI_KIND_RADIOLIST);
}

// 1 only when the list has a bar and it stands at the right; tui_list_click_item takes this.
int right_bar(const tui_radiolist_t *list) {
    return list->has_scrollbar && list->scrollbar_position == TUI_POS_RIGHT ? 1 : 0;
}

// Columns the texts show: inside the border, after the braces, beside the
// bar.
int text_width(const tui_radiolist_t *list) {
    // Any bar takes one column, on either side: box_width 30 and border 1 give 30 - 2 - 3 = 25
    // columns, 24 with a bar.
    return list->box_width - 2 * list->border_width - BRACES - list->has_scrollbar;
}

// The window column of item k's text, moved left by the columns scrolled off: border 1, no left
// bar, item column 3 and left_offset 2 give column 2.
int text_column(const tui_radiolist_t *list, int k) {
    return list->border_width + tui_list_left_bar(list) + list->item_columns[k] - list->left_offset;
}

// The braces sit at fixed columns inside the border and do not scroll with left_offset; the middle
// column shows choice_char only on the selected item.
void put_braces(tui_radiolist_t *list, int k, int y) {
    WINDOW *window = list->window.get();
    int x = list->border_width + tui_list_left_bar(list);
    mvwaddch(window, y, x, list->left_brace);
    mvwaddch(window, y, x + 1, k == list->selected_item ? list->choice_char : ' ');
    mvwaddch(window, y, x + 2, list->right_brace);
}

// Down on the last item and Up on the first: the focus goes to the next or
// the previous widget of the form, which the walk resets.
void pass_focus(tui_list_widget_t *list, tui_list_move_t move) {
    tui_form_t *form = list->form;
    if (form == nullptr)
        return;
    // The focus is read before the walk moves it, so both the old and the new widget reach
    // tui_change_focus.
    tui_widget_t *old = tui_form_get_focus(form);
    tui_widget_t *to =
        move == TUI_LIST_OFF_LAST ? tui_form_focus_next(form) : tui_form_focus_prev(form);
    tui_change_focus(to, old);
}

// A radio list's tab result is its selected item, not the current one.
int selected(tui_list_widget_t *list) {
    return static_cast<tui_radiolist_t *>(list)->selected_item;
}

void select_current(tui_list_widget_t *list) {
    static_cast<tui_radiolist_t *>(list)->selected_item = list->current_item;
}

// The list kind's drawing hook takes no box flag, so the list's own boxed setting is used.
void draw_with_box(tui_list_widget_t *widget) {
    auto *list = static_cast<tui_radiolist_t *>(widget);
    tui_radiolist_draw_items(list, list->boxed);
}

// Writes the chtype member the pointer-to-member names; a null list is left alone, and the getter
// below gives 0 for one.
template <chtype tui_radiolist_t::*Field>
void set_char(tui_radiolist_t *list, chtype c) {
    if (list != nullptr)
        list->*Field = c;
}

template <chtype tui_radiolist_t::*Field>
chtype get_char(const tui_radiolist_t *list) {
    return list != nullptr ? list->*Field : 0;
}

// The hooks through which the shared list code takes a radio list's result, its choice, its moves
// past either end and its drawing.
const tui_list_kind_t RADIO_KIND = {
    .tab_result = selected,
    .choose = select_current,
    .past_end = pass_focus,
    .draw_items = draw_with_box,
};

}  // namespace

const tui_widget_ops_t TUI_RADIOLIST_OPS = tui_kind_ops({
    .kind = TUI_KIND_RADIOLIST,
    .result_kind = TUI_RESULT_INT,
    .draw = tui_radiolist_draw,
    .on_mouse = tui_radiolist_on_mouse,
    .erase = tui_radiolist_erase,
    .move = tui_radiolist_move,
    .handle_key = tui_radiolist_handle_key,
    .focus = tui_radiolist_focus,
    .unfocus = tui_radiolist_unfocus,
    .save_result = tui_radiolist_save_result,
    .load_result = tui_radiolist_load_result,
    .destroy = tui_radiolist_destroy,
    .set_background = tui_radiolist_set_background,
    .focus_enter = tui_radiolist_focus_enter,
    .keep_view = tui_list_keep_view_slot,
    .show_view = tui_list_show_view_slot,
});

tui_radiolist_t *tui_radiolist_create(tui_form_t *form, int x, int y, int scrollbar_position,
                                      int height, int width, const char *title,
                                      const char *const *items, int item_count, chtype choice_char,
                                      int default_item, chtype highlight, int boxed, int shadow) {
    if (form == nullptr)
        return nullptr;
    auto *list = tui_widget_alloc<tui_radiolist_t>(&TUI_RADIOLIST_OPS);
    if (list == nullptr)
        return nullptr;
    list->list_kind = &RADIO_KIND;
    item_count = std::max(item_count, 0);
    // The box comes first: b, read next, is the border width it sets.
    tui_radiolist_set_box(list, boxed);
    int b = list->border_width;
    WINDOW *parent = form->window;
    // 5 more columns for the braces and a margin.
    tui_list_measure(list, parent, &width, &height, 5, title, item_count);
    list->scrollbar_position = scrollbar_position;
    // Only a left or a right position gives a bar, and the bar adds one column to the measured
    // width.
    list->has_scrollbar = scrollbar_position == TUI_POS_LEFT || scrollbar_position == TUI_POS_RIGHT;
    if (list->has_scrollbar)
        width += 1;
    list->box_width = width;
    list->box_height = height;
    tui_frame_cut(parent, &list->box_width, &list->box_height);

    // The view is set up before the items are built and placed, which use text_width.
    tui_radiolist_set_view(list, item_count);
    int widest = tui_radiolist_build_items(list, items, item_count);
    // Fails when rendering fails, when items were given but none is wider than 0, or when the
    // windows cannot be opened; the half-made list is destroyed.
    if (widest < 0 || (widest == 0 && item_count != 0) || tui_list_open(list, parent, &x, &y)) {
        tui_widget_destroy(list);
        return nullptr;
    }
    tui_list_view_set_width(list, widest, text_width(list));
    int rows = tui_radiolist_view_height(list);
    if (list->has_scrollbar && rows > 0) {
        // The bar sits just inside the border: on the right, x 10, box_width 30 and b 1 give
        // column 38; on the left, column x + b.
        int bar_x = scrollbar_position == TUI_POS_RIGHT ? x + list->box_width - b - 1 : x + b;
        list->scrollbar_window.reset(subwin(list->window.get(), rows, 1, y + b, bar_x));
    }
    list->highlight = highlight;
    list->choice_char = choice_char;
    list->default_item = default_item;
    // Current and selected both start at item 0; default_item is only stored here.
    tui_radiolist_set_current(list, 0);
    // The shadow is one column wider than width, which already counts any bar.
    tui_frame_make_shadow(list, shadow, x, y, TUI_FRAME_WINDOW, width + 1, height);
    return tui_list_register(list, form) == 0 ? list : nullptr;
}

int tui_radiolist_on_mouse(tui_widget_t *widget, int x, int y, mmask_t) {
    tui_radiolist_t *list = self(widget);
    if (list == nullptr)
        return 0;
    // A click on no item gives a negative index and is ignored; a click on an item makes it
    // current and selected and is returned as a key for the run.
    int item = tui_list_click_item(list, x, y, right_bar(list));
    if (item < 0)
        return 0;
    tui_radiolist_set_current(list, item);
    return TUI_KEY_CLICK;
}

void tui_radiolist_destroy(tui_widget_t *widget) {
    // Called once the list has left the registry: no live check here.
    tui_list_release(static_cast<tui_radiolist_t *>(widget));
}

void tui_radiolist_focus_enter(tui_widget_t *widget, tui_focus_entry_t entry) {
    tui_radiolist_t *list = self(widget);
    if (list == nullptr)
        return;
    // Entering from the last side shows the end of the list; every other entry shows the top.
    if (entry == TUI_ENTER_LAST)
        tui_list_view_end(list);
    else
        tui_list_view_home(list);
}

int tui_radiolist_run(tui_radiolist_t *list, const int *keys) {
    if (self(list) == nullptr)
        return -1;
    return tui_list_run(list, keys, -1);
}

int tui_radiolist_set_items(tui_radiolist_t *list, const char *const *items, int item_count) {
    if (list == nullptr)
        return 0;
    item_count = std::max(item_count, 0);
    // A failed rendering returns 0 and leaves the view, current item and selection as they were.
    int widest = tui_radiolist_build_items(list, items, item_count);
    if (widest < 0)
        return 0;
    // The old rows are blanked, then the view is rebuilt, with the current item, the selection and
    // the horizontal scroll back at the first item and column.
    tui_list_blank_rows(list);
    tui_radiolist_set_view(list, item_count);
    tui_radiolist_set_current(list, 0);
    list->left_offset = 0;
    list->selected_item = 0;
    tui_list_view_set_width(list, widest, text_width(list));
    // The new max_left_offset, which the width just set gives.
    return list->max_left_offset;
}

int tui_radiolist_get_items(tui_radiolist_t *list, char **out) {
    return list != nullptr ? tui_list_item_texts(list, out) : 0;
}

void tui_radiolist_set(tui_radiolist_t *list, chtype highlight, chtype choice_char, int boxed) {
    tui_radiolist_set_highlight(list, highlight);
    tui_radiolist_set_choice_char(list, choice_char);
    tui_radiolist_set_box(list, boxed);
}

void tui_radiolist_set_choice_char(tui_radiolist_t *list, chtype choice_char) {
    set_char<&tui_radiolist_t::choice_char>(list, choice_char);
}

chtype tui_radiolist_get_choice_char(const tui_radiolist_t *list) {
    return get_char<&tui_radiolist_t::choice_char>(list);
}

void tui_radiolist_set_left_brace(tui_radiolist_t *list, chtype brace) {
    set_char<&tui_radiolist_t::left_brace>(list, brace);
}

chtype tui_radiolist_get_left_brace(const tui_radiolist_t *list) {
    return get_char<&tui_radiolist_t::left_brace>(list);
}

void tui_radiolist_set_right_brace(tui_radiolist_t *list, chtype brace) {
    set_char<&tui_radiolist_t::right_brace>(list, brace);
}

chtype tui_radiolist_get_right_brace(const tui_radiolist_t *list) {
    return get_char<&tui_radiolist_t::right_brace>(list);
}

void tui_radiolist_set_current(tui_radiolist_t *list, int index) {
    if (list == nullptr)
        return;
    tui_list_view_set_current(list, index);
    // The selection follows the item made current, never a number that
    // names no item.
    list->selected_item = list->current_item;
}

void tui_radiolist_set_selected(tui_radiolist_t *list, int index) {
    if (list != nullptr)
        list->selected_item = std::clamp(index, 0, std::max(list->last_item, 0));
}

int tui_radiolist_get_selected(const tui_radiolist_t *list) {
    return list != nullptr ? list->selected_item : 0;
}

void tui_radiolist_set_view(tui_radiolist_t *list, int item_count) {
    tui_list_view_setup(list, item_count, tui_radiolist_view_height(list));
}

int tui_radiolist_build_items(tui_radiolist_t *list, const char *const *items, int item_count) {
    // Items are placed only when rendering gave a width; negative means failure.
    int widest = tui_list_render_items(list, items, item_count);
    if (widest >= 0)
        tui_list_place_items(list, BRACES, text_width(list));
    return widest;
}

void tui_radiolist_free_items(tui_radiolist_t *list) {
    // Rendering no items frees those held, and the view is set up for none.
    tui_list_render_items(list, nullptr, 0);
    tui_radiolist_set_view(list, 0);
}

void tui_radiolist_draw_items(tui_radiolist_t *list, int boxed) {
    WINDOW *window = list->window.get();
    if (window == nullptr)
        return;
    int b = list->border_width;
    tui_list_blank_rows(list);
    // Each text first, then its braces over whatever of it lies left of
    // the text column; the bar and the box are drawn over its right end.
    for (int i = 0; i < list->view_rows; ++i) {
        int k = list->top_item + i;
        tui_list_put_item(list, k, text_column(list, k), b + i, 0);
        put_braces(list, k, b + i);
    }
    // The current item is drawn again with the highlight over its plain row, only while the list
    // has focus and its row lies in view.
    if (list->focused && list->item_count > 0 && list->current_row >= 0 &&
        list->current_row < list->view_rows) {
        int k = list->current_item;
        tui_list_put_item(list, k, text_column(list, k), b + list->current_row, list->highlight);
        put_braces(list, k, b + list->current_row);
    }
    if (list->has_scrollbar)
        tui_list_draw_bar(list, A_REVERSE | ' ');
    // The box is drawn after the rows and the bar so that its border stays on top; the title goes
    // last, over the box.
    if (boxed)
        tui_widget_draw_box(window, list);
    // The title goes over the top rows and the top border, after the box.
    tui_widget_draw_title(window, list);
    tui_radiolist_place_cursor(list);
}
