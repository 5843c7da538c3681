// The viewport over lines: limits and moves.
#include "tui/line_view.h"

#include <algorithm>

#include "tui/curses.h"

// Example: 100 lines, 20 rows and margin 1 give 81, which leaves one empty row under the last line
// at the furthest scroll. 15 lines give 0.
int tui_line_view_max_top(int line_count, int view_rows, int margin) {
    return line_count > view_rows ? line_count - view_rows + margin : 0;
}

// Example: widest 120, width 80 and margin 0 give 40.
int tui_line_view_max_left(int widest, int width, int margin) {
    return widest > width ? widest - width + margin : 0;
}

// One line of the old page stays in view: 20 rows step 19. A view of one row, or none, still steps
// 1.
int tui_line_view_page_step(const tui_line_view_t *view) {
    return std::max(1, view->view_rows - 1);
}

tui_view_move_t tui_line_view_key_move(int key) {
    static const struct {
        int key;
        tui_view_move_t move;
    } keys[] = {
        {KEY_UP, TUI_VIEW_LINE_UP},          {KEY_DOWN, TUI_VIEW_LINE_DOWN},
        {KEY_LEFT, TUI_VIEW_COLUMN_LEFT},    {KEY_RIGHT, TUI_VIEW_COLUMN_RIGHT},
        {KEY_HOME, TUI_VIEW_FIRST_COLUMN},   {KEY_END, TUI_VIEW_LAST_COLUMN},
        {KEY_PPAGE, TUI_VIEW_PAGE_UP},       {KEY_NPAGE, TUI_VIEW_PAGE_DOWN},
        {'1', TUI_VIEW_FIRST_LINE},          {'<', TUI_VIEW_FIRST_LINE},
        {'g', TUI_VIEW_FIRST_LINE},          {'>', TUI_VIEW_LAST_LINE},
        {'G', TUI_VIEW_LAST_LINE},
    };
    // Scanned in order; any key not listed gives TUI_VIEW_NO_MOVE.
    for (const auto &entry : keys)
        if (entry.key == key)
            return entry.move;
    return TUI_VIEW_NO_MOVE;
}

namespace {

// One move each: 1 when taken, 0 when refused at an end of the text.
int line_up(tui_line_view_t *view) {
    if (view->top_line <= 0)
        return 0;
    --view->top_line;
    return 1;
}

int line_down(tui_line_view_t *view) {
    // A negative top line is refused rather than moved towards 0.
    if (view->top_line < 0 || view->top_line >= view->max_top_line)
        return 0;
    ++view->top_line;
    return 1;
}

int column_left(tui_line_view_t *view) {
    if (view->left_offset <= 0)
        return 0;
    --view->left_offset;
    return 1;
}

int column_right(tui_line_view_t *view) {
    if (view->left_offset >= view->max_left_offset)
        return 0;
    ++view->left_offset;
    return 1;
}

int first_column(tui_line_view_t *view) {
    view->left_offset = 0;
    return 1;
}

int last_column(tui_line_view_t *view) {
    // The max with 0 keeps a negative limit from leaving a negative offset.
    view->left_offset = std::max(0, view->max_left_offset);
    return 1;
}

int page_up(tui_line_view_t *view) {
    if (view->top_line <= 0)
        return 0;
    // Example: top 5 with step 19 gives max(0, -14), which is 0.
    view->top_line = std::max(0, view->top_line - tui_line_view_page_step(view));
    return 1;
}

int page_down(tui_line_view_t *view) {
    int &top = view->top_line;
    if (top >= view->max_top_line)
        return 0;
    // A full page is taken only while top + view_rows is below the limit. Example: 20 rows and
    // limit 81: top 50 goes to 69, and top 70 goes straight to 81.
    top = top + view->view_rows < view->max_top_line ? top + tui_line_view_page_step(view)
                                                     : view->max_top_line;
    return 1;
}

int first_line(tui_line_view_t *view) {
    view->top_line = 0;
    return 1;
}

int last_line(tui_line_view_t *view) {
    view->top_line = std::max(0, view->max_top_line);
    return 1;
}

int half_down(tui_line_view_t *view) {
    // In long long: a text of nearly INT_MAX lines does not overflow.
    long long half = (0LL + view->top_line + view->line_count) / 2;
    // Example: top 10 of 100 lines gives a half of 55. The move is refused only when that reaches
    // or passes max_top_line.
    if (half >= view->max_top_line)
        return 0;
    view->top_line = static_cast<int>(half);
    return 1;
}

int half_up(tui_line_view_t *view) {
    // Never refused: top 9 goes to 4, and top 0 stays 0 but still counts as taken.
    view->top_line = std::max(0, view->top_line / 2);
    return 1;
}

// Each move appears once, and the first match runs.
const struct {
    tui_view_move_t move;
    int (*apply)(tui_line_view_t *view);
} MOVES[] = {
    {.move = TUI_VIEW_LINE_UP, .apply = line_up},
    {.move = TUI_VIEW_LINE_DOWN, .apply = line_down},
    {.move = TUI_VIEW_COLUMN_LEFT, .apply = column_left},
    {.move = TUI_VIEW_COLUMN_RIGHT, .apply = column_right},
    {.move = TUI_VIEW_FIRST_COLUMN, .apply = first_column},
    {.move = TUI_VIEW_LAST_COLUMN, .apply = last_column},
    {.move = TUI_VIEW_PAGE_UP, .apply = page_up},
    {.move = TUI_VIEW_PAGE_DOWN, .apply = page_down},
    {.move = TUI_VIEW_FIRST_LINE, .apply = first_line},
    {.move = TUI_VIEW_LAST_LINE, .apply = last_line},
    {.move = TUI_VIEW_HALF_DOWN, .apply = half_down},
    {.move = TUI_VIEW_HALF_UP, .apply = half_up},
};

}  // namespace

int tui_line_view_move(tui_line_view_t *view, tui_view_move_t move) {
    for (const auto &entry : MOVES)
        if (entry.move == move)
            return entry.apply(view);
    // TUI_VIEW_NO_MOVE and any unlisted value give 0, the same as a refused move.
    return 0;
}

void tui_line_view_clamp(tui_line_view_t *view) {
    // Both upper bounds are raised to at least 0 first, since std::clamp needs its low bound not
    // above its high bound.
    view->top_line = std::clamp(view->top_line, 0, std::max(0, view->max_top_line));
    view->left_offset = std::clamp(view->left_offset, 0, std::max(0, view->max_left_offset));
}

// The values are stored first and clamped after, so any top or left may be passed in.
void tui_line_view_show(tui_line_view_t *view, int top, int left) {
    view->top_line = top;
    view->left_offset = left;
    tui_line_view_clamp(view);
}
