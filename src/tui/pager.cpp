// The pager kind: creation, drawing and the operation slots. Its lines are
// in pager_lines.cpp, its run and keys in pager_keys.cpp, the search and
// the popups in pager_search.cpp, the viewers in pager_show.cpp.
#include "tui/pager.h"

#include <algorithm>

#include "tui/form.h"
#include "tui/frame.h"
#include "tui/input.h"
#include "tui/kind.h"

namespace {

tui_pager_t *self(tui_widget_t *widget) {
    return tui_kind_cast<tui_pager_t>(widget, TUI_KIND_PAGER);
}

// The first row of lines: under the title rows, or under the top border
// when there is no title (the border would cover the first line).
int text_top(const tui_pager_t *pager) {
    // With two title rows and a border of 1 the lines start at row 2. With no title they start
    // under a border of 1, or at row 0 when there is no border.
    return std::max(pager->title_count, pager->border_width);
}

// Rows for lines: all but those above them, the separator, the button row
// and the bottom border.
void fit_rows(tui_pager_t *pager) {
    // With box_height 20 and text_top 2 there are 20-2-3 = 15 rows. This has to run again whenever
    // the title or the border changes, and it never goes below 0.
    pager->view.view_rows = std::max(0, pager->box_height - text_top(pager) - 3);
}

// Key codes 2 and 6, b/B and f/F page up and down, and '|' and '$' read as Home and End. The
// bindings are made for this pager only and are removed in tui_pager_destroy.
void bind_keys(tui_pager_t *pager) {
    const struct {
        int key;
        int reads_as;
    } keys[] = {
        {2, KEY_PPAGE}, {'b', KEY_PPAGE}, {'B', KEY_PPAGE}, {6, KEY_NPAGE},
        {'f', KEY_NPAGE}, {'F', KEY_NPAGE}, {'|', KEY_HOME}, {'$', KEY_END},
    };
    for (const auto &entry : keys)
        tui_bind_substitute(TUI_KIND_PAGER, pager, entry.key, entry.reads_as);
}

// Writes count copies of cell from row, column down or along, at most up
// to end (the row or column after the bar).
void bar(WINDOW *window, int row, int column, chtype cell, int count, int end, bool vertical) {
    // The count is cut so the bar stops before end. Starting at row 5 with end 10, a count of 8
    // becomes 5.
    count = std::min(count, end - (vertical ? row : column));
    if (count <= 0)
        return;
    if (vertical)
        mvwvline(window, row, column, cell, count);
    else
        mvwhline(window, row, column, cell, count);
}

// The vertical bar goes in the right border column, view_width+1. The horizontal bar goes on the
// row under the text rows.
void draw_scroll_bars(tui_pager_t *pager) {
    WINDOW *window = pager->window.get();
    const tui_line_view_t &view = pager->view;
    const chtype track = ACS_CKBOARD | COLOR_PAIR(5);
    const chtype thumb = ' ' | COLOR_PAIR(2);
    int top = text_top(pager);
    // The thumb's place is proportional. With 10 rows, top_line 50 and 200 lines it is 10*50/200 =
    // 2 rows below top. Requiring a count above 0 avoids dividing by zero.
    if (pager->vscroll_shown && view.line_count > 0) {
        int column = pager->view_width + 1;
        int end = top + view.view_rows;
        bar(window, top, column, track, view.view_rows, end, true);
        long long at = 1LL * view.view_rows * view.top_line / view.line_count + top;
        bar(window, static_cast<int>(std::max<long long>(at, top)), column, thumb,
            std::max(pager->vscroll_thumb, 1), end, true);
    }
    if (pager->hscroll_shown && view.widest_line > 0) {
        int row = top + view.view_rows;
        int end = 1 + pager->view_width;
        bar(window, row, 1, track, pager->view_width, end, false);
        // With view_width 40, left_offset 30 and widest_line 120 the thumb starts at 38*30/120+1 =
        // 10. Either thumb is at least one cell long.
        long long at = 1LL * (pager->view_width - 2) * view.left_offset / view.widest_line + 1;
        bar(window, row, static_cast<int>(std::max<long long>(at, 1)), thumb,
            std::max(pager->hscroll_thumb, 1), end, false);
    }
}

}  // namespace

// A pager has no result. keep_view and show_view save and restore its scroll position.
const tui_widget_ops_t TUI_PAGER_OPS = tui_kind_ops({
    .kind = TUI_KIND_PAGER,
    .result_kind = TUI_RESULT_NONE,
    .draw = tui_pager_draw,
    .on_mouse = tui_pager_on_mouse,
    .erase = tui_pager_erase,
    .move = tui_pager_move,
    .handle_key = tui_pager_handle_key,
    .focus = tui_pager_focus,
    .unfocus = tui_pager_unfocus,
    .save_result = tui_pager_save_result,
    .load_result = tui_pager_load_result,
    .destroy = tui_pager_destroy,
    .set_background = tui_pager_set_background,
    .keep_view = tui_pager_keep_view,
    .show_view = tui_pager_show_view,
});

tui_pager_t *tui_pager_create(tui_form_t *form, int x, int y, int height, int width,
                              const char *const *buttons, int button_count, chtype highlight,
                              int boxed, int shadow) {
    if (form == nullptr || form->window == nullptr)
        return nullptr;
    WINDOW *parent = form->window;
    auto *pager = tui_widget_alloc<tui_pager_t>(&TUI_PAGER_OPS);
    if (pager == nullptr)
        return nullptr;
    tui_pager_set_box(pager, boxed);
    // Both sizes are resolved against the parent window's size before the frame is made.
    height = tui_resolve_size(getmaxy(parent), height, 0);
    width = tui_resolve_size(getmaxx(parent), width, 0);
    // A negative button count is taken as zero.
    button_count = std::max(button_count, 0);
    if (tui_frame_make(pager, parent, &x, &y, width, height, TUI_FRAME_WINDOW) != 0 ||
        tui_button_row_init(&pager->buttons, buttons, button_count) != 0) {
        tui_widget_destroy(pager);
        return nullptr;
    }
    pager->button_count = button_count;
    // Labels 6 and 8 wide on a window 40 wide give used = 16 and gap = 24/3 = 8. The row is placed
    // at height-2, starting at column 9. With no buttons the gap is the whole width.
    long long used = 0LL + tui_button_row_width(&pager->buttons) + button_count;
    int gap = static_cast<int>((width - used) / (button_count + 1));
    tui_button_row_place_line(&pager->buttons, height - 2, gap + 1, gap);
    pager->highlight = highlight;
    // Two columns are kept for the side borders.
    pager->view_width = width - 2;
    // A negative count keeps the vertical scroll bar from being drawn, since it needs a count
    // above 0.
    pager->view.line_count = -1;
    // The rows are fitted again here, now that the frame and its height exist.
    fit_rows(pager);
    // The shadow is one column wider than the window, and tui_pager_move uses the same width.
    if (tui_frame_make_shadow(pager, shadow, x, y, TUI_FRAME_WINDOW, width + 1) != 0) {
        tui_widget_destroy(pager);
        return nullptr;
    }
    // The keys are bound only once every step that could fail has succeeded.
    bind_keys(pager);
    return tui_frame_register(form, pager) == 0 ? pager : nullptr;
}

// The settings go in this order, and the lines come last. The return value is that of
// tui_pager_set_lines.
int tui_pager_set(tui_pager_t *pager, const char *title, const char *const *lines, int count,
                  chtype highlight, int interpret, int line_info, int boxed) {
    tui_pager_set_title(pager, title);
    tui_pager_set_highlight(pager, highlight);
    tui_pager_set_line_info(pager, line_info);
    tui_pager_set_box(pager, boxed);
    return tui_pager_set_lines(pager, lines, count, interpret);
}

void tui_pager_set_title(tui_pager_t *pager, const char *title) {
    if (self(pager) == nullptr)
        return;
    // The title is fitted to the full window width, view_width+2. The rows are refitted because
    // the title's row count moves text_top.
    tui_widget_set_title(pager, title, pager->view_width + 2);
    fit_rows(pager);
}

chtype **tui_pager_get_title(tui_pager_t *pager) {
    return self(pager) != nullptr ? pager->title_rows : nullptr;
}

void tui_pager_set_highlight(tui_pager_t *pager, chtype highlight) {
    if (pager != nullptr)
        pager->highlight = highlight;
}

chtype tui_pager_get_highlight(const tui_pager_t *pager) {
    return pager != nullptr ? pager->highlight : 0;
}

void tui_pager_set_line_info(tui_pager_t *pager, int line_info) {
    if (pager != nullptr)
        pager->show_line_info = line_info;
}

int tui_pager_get_line_info(const tui_pager_t *pager) {
    return pager != nullptr ? pager->show_line_info : 0;
}

int tui_pager_set_box(tui_pager_t *pager, int boxed) {
    // The border width is returned as tui_kind_set_box gives it. The rows are refitted because the
    // border can move text_top.
    int border = tui_kind_set_box(pager, boxed);
    if (pager != nullptr)
        fit_rows(pager);
    return border;
}

int tui_pager_get_box(const tui_pager_t *pager) { return pager != nullptr ? pager->boxed : 0; }

void tui_pager_draw_lines(tui_pager_t *pager) {
    if (self(pager) == nullptr)
        return;
    WINDOW *window = pager->window.get();
    // The whole window is erased, so the box, title, separator, bars and buttons are all drawn
    // again after the lines.
    werase(window);
    // The lines start at column 1 and at text_top, showing view_rows of them from top_line,
    // shifted by left_offset.
    tui_text_rows_draw_scrolled(window, &pager->lines, pager->view.top_line,
                                pager->view.view_rows, pager->view.left_offset, 1,
                                text_top(pager));
    if (pager->boxed) {
        tui_widget_draw_box(window, pager);
        tui_refresh(window);
    }
    tui_widget_draw_title(window, pager);
    // The separator is drawn only when there are buttons. It sits at box_height-3, directly above
    // the button row, and tees join it to the borders.
    if (pager->button_count > 0) {
        int row = pager->box_height - 3;
        chtype attr = pager->box_attr;
        mvwhline(window, row, 1, pager->line_horiz | attr, pager->view_width);
        mvwaddch(window, row, 0, ACS_LTEE | attr);
        mvwaddch(window, row, pager->view_width + 1, ACS_RTEE | attr);
    }
    draw_scroll_bars(pager);
    tui_pager_draw_buttons(pager);
    tui_refresh(window);
}

void tui_pager_draw_buttons(tui_pager_t *pager) {
    if (self(pager) == nullptr || pager->button_count == 0)
        return;
    WINDOW *window = pager->window.get();
    tui_button_row_draw(window, &pager->buttons, pager->current_button, pager->highlight);
    tui_refresh(window);
}

void tui_pager_draw(tui_widget_t *widget, int boxed) {
    tui_pager_t *pager = self(widget);
    if (pager == nullptr)
        return;
    // The shadow goes first. The box drawn here is drawn again inside tui_pager_draw_lines after
    // its erase.
    tui_refresh_shadow(pager->shadow_window.get());
    if (boxed) {
        tui_widget_draw_box(pager->window.get(), pager);
        tui_refresh(pager->window.get());
    }
    tui_pager_draw_lines(pager);
}

int tui_pager_on_mouse(tui_widget_t *widget, int x, int y, mmask_t) {
    tui_pager_t *pager = self(widget);
    // Only row box_height-2, where the buttons were placed, is taken. A hit makes that button
    // current and returns TUI_KEY_CLICK.
    if (pager == nullptr || y != pager->box_height - 2)
        return KEY_MOUSE;
    int hit = tui_button_row_hit(&pager->buttons, x, y);
    if (hit < 0)
        return KEY_MOUSE;
    pager->current_button = hit;
    tui_pager_draw_buttons(pager);
    return TUI_KEY_CLICK;
}

void tui_pager_erase(tui_widget_t *widget) {
    if (tui_pager_t *pager = self(widget))
        tui_frame_erase(pager, {pager->window.get(), pager->shadow_window.get()});
}

void tui_pager_move(tui_widget_t *widget, int x, int y, int relative, int refresh) {
    tui_pager_t *pager = self(widget);
    if (pager == nullptr)
        return;
    // The shadow width box_width+1 matches the one given when the pager was made.
    tui_frame_move_shadowed(pager, x, y, relative, {}, pager->box_width + 1);
    if (refresh)
        tui_pager_draw(pager, pager->boxed);
}

// No key chooses anything through this slot.
int tui_pager_handle_key(tui_widget_t *, int) { return 0; }

void tui_pager_focus(tui_widget_t *) {}

void tui_pager_unfocus(tui_widget_t *) {}

void tui_pager_save_result(tui_widget_t *) {}

void tui_pager_load_result(tui_widget_t *) {}

// The lines, labels, title and windows go with the record (the shadow
// before the window).
void tui_pager_destroy(tui_widget_t *widget) {
    if (widget == nullptr)
        return;
    // The pager's key substitutions are removed here together with its registration in the form.
    tui_clear_bindings(TUI_KIND_PAGER, widget);
    tui_form_unregister(TUI_KIND_PAGER, widget);
}

void tui_pager_set_background(tui_widget_t *widget, chtype attr) {
    if (tui_pager_t *pager = self(widget))
        tui_frame_background({pager->window.get()}, attr);
}

// Only the top line and the left offset are kept. tui_pager_show_view gives them back through
// tui_line_view_show.
void tui_pager_keep_view(const tui_widget_t *widget, tui_widget_view_t *view) {
    const auto *pager = static_cast<const tui_pager_t *>(widget);
    view->top = pager->view.top_line;
    view->left = pager->view.left_offset;
}

void tui_pager_show_view(tui_widget_t *widget, const tui_widget_view_t &view) {
    auto *pager = static_cast<tui_pager_t *>(widget);
    tui_line_view_show(&pager->view, view.top, view.left);
}
