// The scroll box kind: creation, lines, keys, drawing. Running a command and
// saving are in scrollbox_file.cpp.
#include "tui/scrollbox.h"

#include <algorithm>

#include "tui/form.h"
#include "tui/frame.h"
#include "tui/input.h"
#include "tui/kind.h"
#include "tui/util.h"

namespace {

// Casts the widget to a scroll box only when its kind is TUI_KIND_SCROLLBOX. Most entry points
// below treat a nullptr result as "not a live scroll box" and return before touching any field.
tui_scrollbox_t *self(tui_widget_t *widget) {
    return tui_kind_cast<tui_scrollbox_t>(widget, TUI_KIND_SCROLLBOX);
}

// The limits that adding and setting lines leave; replacing a line does
// not move them.
void fit_top(tui_scrollbox_t *box) {
    // view.line_count mirrors lines.count, and max_top_line follows the new count. For example, 50
    // lines in 10 view rows give a max_top_line of 40, and 4 lines in 10 rows give 0.
    box->view.line_count = box->lines.count;
    box->view.max_top_line = tui_line_view_max_top(box->lines.count, box->view.view_rows, 0);
}

// The usable width is box_width - 2. For example, a widest line of 100 cells in a box 42 wide
// gives a max_left_offset of 60.
void fit_left(tui_scrollbox_t *box) {
    box->view.max_left_offset =
        tui_line_view_max_left(box->view.widest_line, box->box_width - 2, 0);
}

// Makes room for one more line: the oldest goes when the box holds as many
// as it keeps (or more, after setting more lines than that), and the
// arrays grow when they have no room left (a box made to keep none).
bool room_for_one(tui_scrollbox_t *box) {
    if (box->lines.count > 0 && box->lines.count >= std::max(box->save_lines, 1))
        tui_text_rows_remove(&box->lines, 0, 1);
    // The arrays were sized by alloc_lines. A save_lines below 1 left no arrays at all, so the
    // first add always grows them.
    if (box->lines.count < box->lines.capacity)
        return true;
    // When growing fails, add_line returns without adding the text, and the lines already held
    // stay.
    return tui_text_rows_grow(&box->lines, box->lines.count + 1) == 0;
}

// Maps extra keys onto the paging and end keys that tui_line_view_key_move understands. 2 and 6
// are Ctrl-B and Ctrl-F, and '|' and '$' jump to the first and last column.
void bind_keys(tui_scrollbox_t *box) {
    const struct {
        int key;
        int reads_as;
    } keys[] = {
        {2, KEY_PPAGE},   {'b', KEY_PPAGE}, {'B', KEY_PPAGE}, {6, KEY_NPAGE},   {' ', KEY_NPAGE},
        {'f', KEY_NPAGE}, {'F', KEY_NPAGE}, {'|', KEY_HOME},  {'$', KEY_END},
    };
    for (const auto &entry : keys)
        tui_bind_substitute(TUI_KIND_SCROLLBOX, box, entry.key, entry.reads_as);
}

}  // namespace

// The TUI_RESULT_INT result kind matches result_value.number, which run and handle_key set to 1 or
// -1.
const tui_widget_ops_t TUI_SCROLLBOX_OPS = tui_kind_ops({
    .kind = TUI_KIND_SCROLLBOX,
    .result_kind = TUI_RESULT_INT,
    .draw = tui_scrollbox_draw,
    .on_mouse = tui_scrollbox_on_mouse,
    .erase = tui_scrollbox_erase,
    .move = tui_scrollbox_move,
    .handle_key = tui_scrollbox_handle_key,
    .focus = tui_scrollbox_focus,
    .unfocus = tui_scrollbox_unfocus,
    .save_result = tui_scrollbox_save_result,
    .load_result = tui_scrollbox_load_result,
    .destroy = tui_scrollbox_destroy,
    .set_background = tui_scrollbox_set_background,
    .keep_view = tui_scrollbox_keep_view,
    .show_view = tui_scrollbox_show_view,
});

tui_scrollbox_t *tui_scrollbox_create(tui_form_t *form, int x, int y, int height, int width,
                                      const char *title, int save_lines, int boxed, int shadow) {
    if (form == nullptr)
        return nullptr;
    WINDOW *parent = form->window;
    int parent_width = parent != nullptr ? getmaxx(parent) : -1;
    int parent_height = parent != nullptr ? getmaxy(parent) : -1;
    // Everything made after this point is undone through tui_widget_destroy on failure.
    auto *box = tui_widget_alloc<tui_scrollbox_t>(&TUI_SCROLLBOX_OPS);
    if (box == nullptr)
        return nullptr;
    tui_scrollbox_set_box(box, boxed);
    height = tui_resolve_size(parent_height, height, 0);
    // The title can widen the box. The returned width is what the frame and the list subwindow
    // use.
    int box_width = tui_widget_set_title(box, title, tui_resolve_size(parent_width, width, 0));
    // The sum is taken in long long so that a very large height plus the title rows and 1 cannot
    // overflow int before it is cut to the parent. For example, height 10 with 2 title rows gives
    // 13.
    long long box_height = 0LL + height + box->title_count + 1;
    int cut_width = box_width;
    int cut_height = static_cast<int>(std::min<long long>(box_height, parent_height));
    tui_frame_cut(parent, &cut_width, &cut_height);
    tui_frame_make(box, parent, &x, &y, cut_width, cut_height, TUI_FRAME_WINDOW);
    // These are the list rows below the title rows. For example, a cut height of 13 with 2 title
    // rows leaves 11 rows.
    int rows = cut_height - box->title_count;
    if (box->window != nullptr && rows > 0) {
        // subwin takes screen coordinates, so this uses the x and y that tui_frame_make has
        // updated, moved down past the title rows.
        box->list_window.reset(subwin(box->window.get(), rows, cut_width, y + box->title_count, x));
        // keypad makes curses decode arrow and page keys read from this window into KEY_* codes.
        if (box->list_window != nullptr)
            keypad(box->list_window.get(), TRUE);
    }
    // Both a failed window and a box with no room for list rows land here.
    if (box->list_window == nullptr) {
        tui_widget_destroy(box);
        return nullptr;
    }
    box->view.view_rows = rows;
    // -1 means no line has been rendered yet, so the first render_line always sets widest_line.
    box->view.widest_line = -1;
    box->save_lines = save_lines;
    box->focusable = 1;
    // A save_lines below 1 frees the arrays and still succeeds. room_for_one then grows them on
    // the first add.
    if (!tui_scrollbox_alloc_lines(box, save_lines)) {
        tui_widget_destroy(box);
        return nullptr;
    }
    tui_frame_make_shadow(box, shadow, x, y, TUI_FRAME_WINDOW);
    bind_keys(box);
    return tui_frame_register(form, box) == 0 ? box : nullptr;
}

void tui_scrollbox_add_line(tui_scrollbox_t *box, const char *text, int position) {
    if (self(box) == nullptr || !room_for_one(box))
        return;
    // Any position other than TUI_POS_TOP appends at the bottom.
    int n = position == TUI_POS_TOP ? 0 : box->lines.count;
    // Insert opens an empty slot at n, and render_line fills it next. render_line bounds n by
    // capacity, which room_for_one has made larger than the count.
    tui_text_rows_insert(&box->lines, n);
    tui_scrollbox_render_line(box, text, n);
    fit_top(box);
    fit_left(box);
    // The new line shows: on the first row, or on the last.
    box->view.top_line = position == TUI_POS_TOP ? 0 : box->view.max_top_line;
    // Only the list window is redrawn. The border and title stay as they were.
    tui_scrollbox_draw_lines(box);
}

void tui_scrollbox_replace_line(tui_scrollbox_t *box, const char *text, int n) {
    // Lines at line_count or beyond are ignored. max_left_offset is not refit here, even if the
    // line grows wider.
    if (self(box) != nullptr && n >= 0 && n < box->lines.count)
        tui_scrollbox_render_line(box, text, n);
}

int tui_scrollbox_render_line(tui_scrollbox_t *box, const char *text, int n) {
    if (self(box) == nullptr)
        return -1;
    // The check is against capacity, not count, so set_lines can fill slots before it sets
    // lines.count. widest_line only grows, and a shorter replacement never lowers it.
    if (n >= 0 && n < box->lines.capacity) {
        int length = tui_text_rows_render(&box->lines, n, text, box->box_width);
        box->view.widest_line = std::max(box->view.widest_line, length);
    }
    return box->view.widest_line;
}

void tui_scrollbox_set_lines(tui_scrollbox_t *box, const char *const *texts, int count) {
    if (self(box) == nullptr)
        return;
    // clear draws the emptied box. Nothing below draws again.
    tui_scrollbox_clear(box);
    count = std::max(count, 0);
    // When allocation fails, the box stays empty.
    if (!tui_scrollbox_alloc_lines(box, count))
        return;
    for (int i = 0; i < count && i < box->lines.capacity; ++i)
        tui_scrollbox_render_line(box, texts != nullptr ? texts[i] : nullptr, i);
    // The count is cut to the room actually allocated.
    box->lines.count = std::min(count, box->lines.capacity);
    fit_top(box);
    fit_left(box);
    box->view.top_line = 0;
    box->view.left_offset = 0;
}

void tui_scrollbox_set(tui_scrollbox_t *box, const char *const *texts, int count, int boxed) {
    tui_scrollbox_set_lines(box, texts, count);
    tui_scrollbox_set_box(box, boxed);
}

// The returned array stays owned by the box and changes with later adds, trims and clears.
chtype **tui_scrollbox_get_lines(tui_scrollbox_t *box, int *count) {
    bool live = self(box) != nullptr;
    if (count != nullptr)
        *count = live ? box->lines.count : 0;
    return live ? box->lines.cells : nullptr;
}

int tui_scrollbox_set_box(tui_scrollbox_t *box, int boxed) { return tui_kind_set_box(box, boxed); }

// This checks only for null, not for the widget's kind.
int tui_scrollbox_get_box(const tui_scrollbox_t *box) { return box != nullptr ? box->boxed : 0; }

void tui_scrollbox_clear(tui_scrollbox_t *box) {
    if (self(box) == nullptr)
        return;
    tui_text_rows_clear(&box->lines);
    // left_offset and view_rows survive the reset of every other view field.
    int left = box->view.left_offset;
    int rows = box->view.view_rows;
    box->view = tui_line_view_t{};
    box->view.view_rows = rows;
    box->view.left_offset = left;
    tui_scrollbox_draw(box, box->boxed);
}

void tui_scrollbox_jump_to(tui_scrollbox_t *box, int line) {
    if (self(box) == nullptr)
        return;
    int count = box->lines.count;
    int last = count - box->view.view_rows;  // the top that shows the last line on the last row
    int top;
    if (line == TUI_POS_TOP)
        top = 0;
    else if (line == TUI_POS_BOTTOM || line >= count)
        top = last;
    else if (line < 1)
        top = 0;
    else
        top = line + box->view.view_rows >= count ? last : line;
    box->view.top_line = std::max(top, 0);
    tui_scrollbox_draw(box, box->boxed);
}

void tui_scrollbox_trim(tui_scrollbox_t *box, int first, int last) {
    if (self(box) == nullptr || box->lines.count == 0)
        return;
    int end = box->lines.count - 1;
    first = std::clamp(first, 0, end);
    last = std::clamp(last, 0, end);
    if (first > last)
        return;
    tui_text_rows_remove(&box->lines, first, last - first + 1);
    // The view keeps within the lines that are left.
    fit_top(box);
    // max_top_line shrank with the count, so the clamp pulls top_line back within it.
    tui_line_view_clamp(&box->view);
    tui_scrollbox_draw(box, box->boxed);
}

void tui_scrollbox_free_line(tui_scrollbox_t *box, int n) {
    // The row's cells are freed, but lines.count and the view stay as they were.
    if (self(box) != nullptr && n >= 0 && n < box->lines.count)
        tui_text_rows_free_row(&box->lines, n);
}

void tui_scrollbox_free_lines(tui_scrollbox_t *box) {
    if (self(box) == nullptr)
        return;
    tui_text_rows_free(&box->lines);
    box->view.line_count = 0;
}

int tui_scrollbox_alloc_lines(tui_scrollbox_t *box, int n) {
    if (self(box) == nullptr)
        return 0;
    // Asking for no room frees the arrays and still counts as success.
    if (n < 1) {
        tui_scrollbox_free_lines(box);
        return 1;
    }
    // On failure the lines held stay as they were, and line_count is left untouched.
    if (tui_text_rows_alloc(&box->lines, n) != 0)
        return 0;
    box->view.line_count = 0;
    return 1;
}

void tui_scrollbox_run(tui_scrollbox_t *box, const int *keys) {
    if (self(box) == nullptr)
        return;
    tui_scrollbox_draw(box, box->boxed);
    // -1 stays the result unless Tab or Enter ends the run.
    box->result_value.number = -1;
    tui_kind_run_keys(box, &box->exit_copy, keys, nullptr);
}

void tui_scrollbox_draw_lines(tui_scrollbox_t *box) {
    if (self(box) == nullptr)
        return;
    WINDOW *list = box->list_window.get();
    // The window is erased first so that rows past the last line, or past a short line, show
    // blank.
    werase(list);
    tui_text_rows_draw_scrolled(list, &box->lines, box->view.top_line, box->view.view_rows,
                                box->view.left_offset, 0, 0);
    tui_refresh(list);
}

void tui_scrollbox_draw(tui_widget_t *widget, int boxed) {
    tui_scrollbox_t *box = self(widget);
    if (box == nullptr)
        return;
    WINDOW *window = box->window.get();
    // The shadow is refreshed before the box so that the box is drawn over it.
    tui_refresh_shadow(box->shadow_window.get());
    if (boxed)
        tui_widget_draw_box(window, box);
    // Only a box with something to scroll takes the focus.
    box->focusable = box->lines.count > box->view.view_rows ? 1 : 0;
    tui_widget_draw_title(window, box);
    tui_refresh(window);
    tui_scrollbox_draw_lines(box);
}

// Every click is reported the same way, whatever its position or buttons.
int tui_scrollbox_on_mouse(tui_widget_t *, int, int, mmask_t) { return TUI_KEY_CLICK; }

void tui_scrollbox_erase(tui_widget_t *widget) {
    if (tui_scrollbox_t *box = self(widget))
        tui_frame_erase(box, {box->window.get(), box->shadow_window.get()});
}

void tui_scrollbox_move(tui_widget_t *widget, int x, int y, int relative, int refresh) {
    tui_scrollbox_t *box = self(widget);
    if (box == nullptr)
        return;
    // The list subwindow is moved along with the frame and shadow so it stays under the title
    // rows.
    tui_frame_move_shadowed(box, x, y, relative, {box->list_window.get()});
    if (refresh)
        tui_scrollbox_draw(box, box->boxed);
}

int tui_scrollbox_handle_key(tui_widget_t *widget, int key) {
    tui_scrollbox_t *box = self(widget);
    if (box == nullptr)
        return 0;
    // The whole box is redrawn on each key, and this also updates focusable before the key is
    // handled.
    tui_scrollbox_draw(box, box->boxed);
    box->result_value.number = -1;
    // Keys that the common key handling swallows only redraw the lines. Any step other than
    // TUI_KEY_OWN ends the call with 0.
    tui_key_step_t step = tui_key_begin(box, &box->exit_copy, key);
    if (step == TUI_KEY_SWALLOWED)
        tui_scrollbox_draw_lines(box);
    if (step != TUI_KEY_OWN)
        return 0;
    // 9 is Tab and 27 is Escape. Tab and Enter give result 1 and return 1. Escape gives result -1
    // and returns 0.
    if (key == 9 || key == KEY_ENTER || key == 27) {
        tui_set_exit_reason(box, &box->exit_copy, key);
        box->result_value.number = key == 27 ? -1 : 1;
        return key == 27 ? 0 : 1;
    }
    // 12 (Ctrl-L) repaints the whole form.
    if (key == 12) {
        tui_form_repaint(box->form);
    } else if (tui_view_move_t move = tui_line_view_key_move(key); move != TUI_VIEW_NO_MOVE) {
        // A move the view refuses, such as paging down at the bottom, beeps instead.
        if (!tui_line_view_move(&box->view, move))
            tui_beep();
    }
    tui_key_end(box, key);
    tui_scrollbox_draw_lines(box);
    // Resetting the exit reason to 0 lets a running loop read another key.
    tui_set_exit_reason(box, &box->exit_copy, 0);
    return 0;
}

void tui_scrollbox_focus(tui_widget_t *widget) {
    if (tui_scrollbox_t *box = self(widget))
        tui_scrollbox_draw(box, box->boxed);
}

void tui_scrollbox_unfocus(tui_widget_t *widget) {
    if (tui_scrollbox_t *box = self(widget))
        tui_scrollbox_draw(box, box->boxed);
}

// The result is set in handle_key, so saving and loading have nothing to do.
void tui_scrollbox_save_result(tui_widget_t *) {}

void tui_scrollbox_load_result(tui_widget_t *) {}

// The lines, the title and the windows go with the record: the lines, the
// shadow, the list before the window it lies in.
void tui_scrollbox_destroy(tui_widget_t *widget) {
    if (widget == nullptr)
        return;
    // Bindings are cleared while the widget is still registered, before the form lets go of it.
    tui_clear_bindings(TUI_KIND_SCROLLBOX, widget);
    tui_form_unregister(TUI_KIND_SCROLLBOX, widget);
}

void tui_scrollbox_set_background(tui_widget_t *widget, chtype attr) {
    // Both the frame window and the list subwindow get the attribute, so the rows under the title
    // match the border area.
    if (tui_scrollbox_t *box = self(widget))
        tui_frame_background({box->window.get(), box->list_window.get()}, attr);
}

void tui_scrollbox_keep_view(const tui_widget_t *widget, tui_widget_view_t *view) {
    // This slot does no kind check, so the widget must be a scroll box.
    const auto *box = static_cast<const tui_scrollbox_t *>(widget);
    view->top = box->view.top_line;
    view->left = box->view.left_offset;
}

void tui_scrollbox_show_view(tui_widget_t *widget, const tui_widget_view_t &view) {
    auto *box = static_cast<tui_scrollbox_t *>(widget);
    // tui_line_view_show applies the saved top line and left offset.
    tui_line_view_show(&box->view, view.top, view.left);
}
