// The check list.
#include "tui/checklist.h"

#include <algorithm>
#include <new>
#include <string>

#include "tui/form.h"
#include "tui/frame.h"
#include "tui/kind.h"

namespace {

// The widget as a check list; on_mouse and run treat a null result as not one and do nothing.
tui_checklist_t *self(tui_widget_t *widget) {
    return tui_kind_cast<tui_checklist_t>(widget, TUI_KIND_CHECKLIST);
}

// Columns the texts show: inside the border, after the left bar and the
// marks. A bar on the right stands on the border or beside the list.
int text_width(const tui_checklist_t *list) {
    // For example, a boxed list 30 columns wide with a left bar of 1 and a widest mark of 3 leaves
    // 30 - 2 - 3 - 1 = 24 columns for text.
    return list->box_width - 2 * list->border_width - list->widest_mark - tui_list_left_bar(list);
}

// The range is never empty, because create refuses a mark_count below 1. With 2 marks, 5 becomes 1
// and -3 becomes 0.
int clamp_mark(const tui_checklist_t *list, int mark) {
    return std::clamp(mark, 0, list->mark_count - 1);
}

// The max keeps the upper bound at 0 or above when last_item is negative, so std::clamp always
// gets lo <= hi. With last_item 4, item 9 reads item 4.
int clamp_item(const tui_checklist_t *list, int item) {
    return std::clamp(item, 0, std::max(list->last_item, 0));
}

// Tab ends the list with 1, whichever item is current.
int tab_result(tui_list_widget_t *) { return 1; }

// Space and Enter: the current item's next mark, wrapping; a locked item or
// an empty list only beeps.
void next_mark(tui_list_widget_t *widget) {
    auto *list = static_cast<tui_checklist_t *>(widget);
    int k = list->current_item;
    if (list->item_count == 0 || list->item_modes[k] != 0)
        tui_beep();
    else
        list->item_marks[k] = (list->item_marks[k] + 1) % list->mark_count;
}

// The check list never passes the focus on: past either end it beeps.
void beep_at_end(tui_list_widget_t *, tui_list_move_t) { tui_beep(); }

void draw_items(tui_list_widget_t *widget) {
    tui_checklist_draw_items(static_cast<tui_checklist_t *>(widget));
}

// The hooks the shared list code calls for this kind.
const tui_list_kind_t CHECK_KIND = {
    .tab_result = tab_result,
    .choose = next_mark,
    .past_end = beep_at_end,
    .draw_items = draw_items,
};

// The mark strings, rendered once; a text that cannot be stays an empty
// mark.
int render_marks(tui_checklist_t *list, const char *const *marks, int mark_count) {
    // Both vectors are sized before anything else changes. If memory runs out, -1 comes back with
    // mark_count and widest_mark untouched.
    try {
        list->mark_cells.resize(mark_count);
        list->mark_lengths.assign(mark_count, 0);
    } catch (const std::bad_alloc &) {
        return -1;
    }
    list->mark_count = mark_count;
    list->widest_mark = 0;
    // Without a marks array every mark renders from null. widest_mark becomes the most columns any
    // mark takes, and it sets where the text starts.
    for (int i = 0; i < mark_count; ++i) {
        list->mark_cells[i].reset(tui_markup_to_cells(marks != nullptr ? marks[i] : nullptr,
                                                      &list->mark_lengths[i], nullptr));
        list->widest_mark = std::max(
            list->widest_mark, tui_cells_columns(list->mark_cells[i].get(), list->mark_lengths[i]));
    }
    return 0;
}

// Paints highlighted blanks from x up to, but not including, the last column of the box. With
// box_width 30 and x 5 that is 24 cells over columns 5 to 28. An x already at the last column
// paints nothing.
void fill_highlight(tui_checklist_t *list, int x, int y) {
    int end = list->box_width - 1;
    if (x >= end)
        return;
    std::string blanks(static_cast<size_t>(end - x), ' ');
    tui_put_chars_attr(list->window.get(), x, y, blanks.c_str(), list->highlight,
                       TUI_POS_HORIZONTAL, 0, end - x);
}

}  // namespace

// Saving and loading the result share one slot.
const tui_widget_ops_t TUI_CHECKLIST_OPS = tui_kind_ops({
    .kind = TUI_KIND_CHECKLIST,
    .result_kind = TUI_RESULT_INT,
    .draw = tui_checklist_draw,
    .on_mouse = tui_checklist_on_mouse,
    .erase = tui_checklist_erase,
    .move = tui_checklist_move,
    .handle_key = tui_checklist_handle_key,
    .focus = tui_checklist_focus,
    .unfocus = tui_checklist_unfocus,
    .save_result = tui_checklist_save_result,
    .load_result = tui_checklist_load_result,
    .destroy = tui_checklist_destroy,
    .set_background = tui_checklist_set_background,
    .focus_enter = nullptr,
    .keep_view = tui_list_keep_view_slot,
    .show_view = tui_list_show_view_slot,
});

tui_checklist_t *tui_checklist_create(tui_form_t *form, int x, int y, int scrollbar_position,
                                      int height, int width, const char *title,
                                      const char *const *items, int item_count,
                                      const char *const *marks, int mark_count, chtype highlight,
                                      int boxed, int shadow) {
    // Checked before allocating, so clamp_mark always has at least one mark to clamp to.
    if (mark_count < 1 || form == nullptr)
        return nullptr;
    auto *list = tui_widget_alloc<tui_checklist_t>(&TUI_CHECKLIST_OPS);
    if (list == nullptr)
        return nullptr;
    list->list_kind = &CHECK_KIND;
    item_count = std::max(item_count, 0);
    // The box is set before measuring, because the next line reads the border width it decides.
    tui_checklist_set_box(list, boxed);
    int b = list->border_width;
    WINDOW *parent = form->window;
    tui_list_measure(list, parent, &width, &height, 0, title, item_count);
    list->box_width = width;
    list->box_height = height;
    // The cut may shrink box_width and box_height. The shadow further down still gets the measured
    // width and height.
    tui_frame_cut(parent, &list->box_width, &list->box_height);
    tui_checklist_set_view(list, item_count);
    // The bar is drawn only when the items outnumber the rows the view shows.
    list->scrollbar_needed = list->view_rows < item_count;
    // On either failure the partly built widget is destroyed and nothing is registered.
    if (tui_list_open(list, parent, &x, &y) != 0 || render_marks(list, marks, mark_count) != 0) {
        tui_widget_destroy(list);
        return nullptr;
    }
    int rows = tui_checklist_view_height(list);
    // On the right the bar is a window of its own at column x + box_width - b. Boxed (b 1), that
    // is the right border column; unboxed, it is the column just beside the list. On the left it
    // is a subwindow inside the list, after the border.
    if (rows > 0 && scrollbar_position == TUI_POS_RIGHT)
        list->scrollbar_window.reset(tui_window_new(rows, 1, y + b, x + list->box_width - b));
    else if (rows > 0 && scrollbar_position == TUI_POS_LEFT)
        list->scrollbar_window.reset(subwin(list->window.get(), rows, 1, y + b, x + b));
    list->scrollbar_position = scrollbar_position;
    list->highlight = highlight;
    tui_checklist_set_current(list, 0);

    // Items given but a widest width of 0 means none of them has a cell, which counts as a
    // failure.
    int widest = tui_checklist_build_items(list, items, item_count);
    if (widest < 0 || (widest == 0 && item_count != 0)) {
        tui_widget_destroy(list);
        return nullptr;
    }
    tui_list_view_set_width(list, widest, text_width(list));
    tui_frame_make_shadow(list, shadow, x, y, TUI_FRAME_WINDOW, width, height);
    return tui_list_register(list, form) == 0 ? list : nullptr;
}

// A click makes the item under it current and redraws, but leaves its mark as it is. A click
// beside the items returns 0.
int tui_checklist_on_mouse(tui_widget_t *widget, int x, int y, mmask_t) {
    tui_checklist_t *list = self(widget);
    if (list == nullptr)
        return 0;
    int item = tui_list_click_item(list, x, y, 0);
    if (item < 0)
        return 0;
    tui_checklist_set_current(list, item);
    list->ops->draw(list, list->boxed);
    return TUI_KEY_CLICK;
}

void tui_checklist_destroy(tui_widget_t *widget) {
    // Called once the list has left the registry: no live check here.
    auto *list = static_cast<tui_checklist_t *>(widget);
    list->mark_cells.clear();
    list->mark_lengths.clear();
    tui_checklist_free_items(list);
    tui_list_release(list);
}

// A widget of another kind gives -1 without running.
int tui_checklist_run(tui_checklist_t *list, const int *keys) {
    if (self(list) == nullptr)
        return -1;
    return tui_list_run(list, keys, 0);
}

void tui_checklist_set_items(tui_checklist_t *list, const char *const *items, int item_count) {
    if (list == nullptr)
        return;
    item_count = std::max(item_count, 0);
    // The items are rebuilt first. If that fails, the function returns before the view or the rows
    // change.
    int widest = tui_checklist_build_items(list, items, item_count);
    if (widest < 0)
        return;
    tui_checklist_set_view(list, item_count);
    list->scrollbar_needed = list->view_rows < item_count;
    // Every row, also those that a longer list used before.
    tui_list_blank_rows(list);
    tui_list_view_set_width(list, widest, text_width(list));
}

int tui_checklist_get_items(tui_checklist_t *list, char **out) {
    return list != nullptr ? tui_list_item_texts(list, out) : 0;
}

void tui_checklist_set_title(tui_checklist_t *list, const char *title) {
    if (list == nullptr || title == nullptr)
        return;
    // A negative width asks for exactly 1 - width columns: the list's own.
    tui_widget_set_title(list, title, 1 - list->box_width);
    // The view is set up again for the same item count after the title changes.
    tui_checklist_set_view(list, list->item_count);
}

char *tui_checklist_get_title(tui_checklist_t *list) {
    if (list == nullptr || list->title_count == 0)
        return nullptr;
    // Only the first title row comes back, as plain text without attributes.
    return tui_cells_to_text(list->title_rows[0]);
}

void tui_checklist_set(tui_checklist_t *list, chtype highlight, const int *marks, int boxed) {
    tui_checklist_set_marks(list, marks);
    tui_checklist_set_highlight(list, highlight);
    tui_checklist_set_box(list, boxed);
}

// marks must have one entry per item. Each value is clamped into the mark range.
void tui_checklist_set_marks(tui_checklist_t *list, const int *marks) {
    if (list == nullptr || marks == nullptr)
        return;
    for (size_t i = 0; i < list->item_marks.size(); ++i)
        list->item_marks[i] = clamp_mark(list, marks[i]);
}

// Points into the list's own storage, which the next build_items replaces.
int *tui_checklist_get_marks(tui_checklist_t *list) {
    return list != nullptr && !list->item_marks.empty() ? list->item_marks.data() : nullptr;
}

// An out-of-range item is ignored here, whereas set_mode and get_mark clamp the index instead.
void tui_checklist_set_mark(tui_checklist_t *list, int item, int mark) {
    if (list == nullptr || item < 0 || static_cast<size_t>(item) >= list->item_marks.size())
        return;
    list->item_marks[item] = clamp_mark(list, mark);
}

int tui_checklist_get_mark(const tui_checklist_t *list, int item) {
    if (list == nullptr || list->item_marks.empty())
        return 0;
    return list->item_marks[clamp_item(list, item)];
}

// Modes are copied as given, one per item, with no clamping: any value other than 0 locks.
void tui_checklist_set_modes(tui_checklist_t *list, const int *modes) {
    if (list == nullptr || modes == nullptr)
        return;
    std::copy(modes, modes + list->item_modes.size(), list->item_modes.begin());
}

int *tui_checklist_get_modes(tui_checklist_t *list) {
    return list != nullptr && !list->item_modes.empty() ? list->item_modes.data() : nullptr;
}

// An index past either end writes to the nearest item. With five items, item 9 sets item 4's mode.
void tui_checklist_set_mode(tui_checklist_t *list, int item, int mode) {
    if (list == nullptr || list->item_modes.empty())
        return;
    list->item_modes[clamp_item(list, item)] = mode;
}

int tui_checklist_get_mode(const tui_checklist_t *list, int item) {
    if (list == nullptr || list->item_modes.empty())
        return 0;
    return list->item_modes[clamp_item(list, item)];
}

void tui_checklist_set_current(tui_checklist_t *list, int index) {
    if (list != nullptr)
        tui_list_view_set_current(list, index);
}

void tui_checklist_set_view(tui_checklist_t *list, int item_count) {
    tui_list_view_setup(list, item_count, tui_checklist_view_height(list));
}

int tui_checklist_build_items(tui_checklist_t *list, const char *const *items, int item_count) {
    // The new vectors are allocated before rendering, so running out of memory leaves the old
    // items, marks and modes in place.
    std::vector<int> marks, modes;
    try {
        marks.assign(std::max(item_count, 0), 0);
        modes.assign(std::max(item_count, 0), 0);
    } catch (const std::bad_alloc &) {
        return -1;
    }
    int widest = tui_list_render_items(list, items, item_count);
    if (widest < 0)
        return -1;
    // Swapping installs marks and modes of 0 for every new item. The old vectors are freed when
    // the locals go out of scope.
    list->item_marks.swap(marks);
    list->item_modes.swap(modes);
    // Item text is placed after the border and the widest mark.
    tui_list_place_items(list, list->border_width + list->widest_mark, text_width(list));
    return widest;
}

void tui_checklist_free_items(tui_checklist_t *list) {
    // Building zero items empties the items, marks and modes; the view is then set up for none.
    tui_checklist_build_items(list, nullptr, 0);
    tui_checklist_set_view(list, 0);
}

void tui_checklist_draw_items(tui_checklist_t *list) {
    WINDOW *window = list->window.get();
    if (window == nullptr)
        return;
    int b = list->border_width;
    int s = tui_list_left_bar(list);
    int text_left = b + s + list->widest_mark;
    // An unfocused list highlights no row.
    int cur = list->focused ? list->current_item : -1;
    tui_list_blank_rows(list);
    for (int i = 0; i < list->view_rows; ++i) {
        int k = list->top_item + i;
        int y = b + i;
        // The item's column shifted left by the horizontal offset and right past the left bar; it
        // can fall left of text_left.
        int c = list->item_columns[k] - list->left_offset + s;
        if (k == cur)
            fill_highlight(list, std::max(c, text_left), y);
        tui_list_put_item(list, k, c, y, k == cur ? list->highlight : 0);
        // The bar's column and the marks' go over whatever of the text
        // lies left of its column.
        tui_put_blanks(window, b, y, TUI_POS_HORIZONTAL, 0, text_left - b);
        int mark = list->item_marks[k];
        // The mark drawn is item k's mark string. With b 1, a left bar of 1 and marks of 3
        // columns, columns 1 to 4 are blanked and the mark is written from column 2.
        tui_put_cells(window, b + s, y, list->mark_cells[mark].get(), TUI_POS_HORIZONTAL, 0,
                      list->mark_lengths[mark]);
    }
    if (list->boxed)
        tui_widget_draw_box(window, list);
    tui_widget_draw_title(window, list);
    if (list->scrollbar_needed)
        tui_list_draw_bar(list, COLOR_PAIR(2) | ' ');
    // The cursor is placed last, after the box, title and bar are drawn.
    tui_checklist_place_cursor(list);
}
