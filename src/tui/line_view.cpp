// The viewport over lines: limits and moves.
#include "tui/line_view.h"

#include <algorithm>

#include "tui/curses.h"

int tui_line_view_max_top(int line_count, int view_rows, int margin) {
    return line_count > view_rows ? line_count - view_rows + margin : 0;
}

int tui_line_view_max_left(int widest, int width, int margin) {
    return widest > width ? widest - width + margin : 0;
}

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
    for (const auto &entry : keys)
        if (entry.key == key)
            return entry.move;
    return TUI_VIEW_NO_MOVE;
}

int tui_line_view_move(tui_line_view_t *view, tui_view_move_t move) {
    int &top = view->top_line;
    int &left = view->left_offset;
    switch (move) {
    case TUI_VIEW_LINE_UP:
        if (top <= 0)
            return 0;
        --top;
        return 1;
    case TUI_VIEW_LINE_DOWN:
        if (top < 0 || top >= view->max_top_line)
            return 0;
        ++top;
        return 1;
    case TUI_VIEW_COLUMN_LEFT:
        if (left <= 0)
            return 0;
        --left;
        return 1;
    case TUI_VIEW_COLUMN_RIGHT:
        if (left >= view->max_left_offset)
            return 0;
        ++left;
        return 1;
    case TUI_VIEW_FIRST_COLUMN:
        left = 0;
        return 1;
    case TUI_VIEW_LAST_COLUMN:
        left = std::max(0, view->max_left_offset);
        return 1;
    case TUI_VIEW_PAGE_UP:
        if (top <= 0)
            return 0;
        top = std::max(0, top - tui_line_view_page_step(view));
        return 1;
    case TUI_VIEW_PAGE_DOWN:
        if (top >= view->max_top_line)
            return 0;
        top = top + view->view_rows < view->max_top_line ? top + tui_line_view_page_step(view)
                                                         : view->max_top_line;
        return 1;
    case TUI_VIEW_FIRST_LINE:
        top = 0;
        return 1;
    case TUI_VIEW_LAST_LINE:
        top = std::max(0, view->max_top_line);
        return 1;
    case TUI_VIEW_HALF_DOWN: {
        // In long long: a text of nearly INT_MAX lines does not overflow.
        long long half = (0LL + top + view->line_count) / 2;
        if (half >= view->max_top_line)
            return 0;
        top = static_cast<int>(half);
        return 1;
    }
    case TUI_VIEW_HALF_UP:
        top = std::max(0, top / 2);
        return 1;
    case TUI_VIEW_NO_MOVE:
        break;
    }
    return 0;
}

void tui_line_view_clamp(tui_line_view_t *view) {
    view->top_line = std::clamp(view->top_line, 0, std::max(0, view->max_top_line));
    view->left_offset = std::clamp(view->left_offset, 0, std::max(0, view->max_left_offset));
}
