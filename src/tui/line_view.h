// The viewport over a list of lines that the scroll box and the pager share:
// which line stands on the first row, how far the lines are scrolled to
// the left, how far each may go, and the moves of the scrolling keys. Pure
// state: drawing and bells belong to the kinds.
#pragma once

struct tui_line_view_t {
    int line_count = 0;       // lines held
    int view_rows = 0;        // rows that show lines
    int top_line = 0;         // line on the first row
    int max_top_line = 0;     // the furthest the line moves reach
    int left_offset = 0;      // columns scrolled to the left
    int max_left_offset = 0;  // the furthest the column moves reach
    int widest_line = 0;      // cells of the longest line
};

// The largest top line: line_count - view_rows + margin when the lines do
// not all fit, else 0 (margin empty rows show under the last line there).
int tui_line_view_max_top(int line_count, int view_rows, int margin);
// The largest left offset: widest - width + margin when the widest line is
// wider than width, else 0.
int tui_line_view_max_left(int widest, int width, int margin);

// How far a page moves: one row less than the view, at least one row.
int tui_line_view_page_step(const tui_line_view_t *view);

enum tui_view_move_t : int {
    TUI_VIEW_NO_MOVE = 0,
    TUI_VIEW_LINE_UP,
    TUI_VIEW_LINE_DOWN,
    TUI_VIEW_COLUMN_LEFT,
    TUI_VIEW_COLUMN_RIGHT,
    TUI_VIEW_FIRST_COLUMN,
    TUI_VIEW_LAST_COLUMN,  // as far as the column moves reach
    TUI_VIEW_PAGE_UP,
    TUI_VIEW_PAGE_DOWN,
    TUI_VIEW_FIRST_LINE,
    TUI_VIEW_LAST_LINE,
    TUI_VIEW_HALF_DOWN,  // halfway from the top line to the end of the text
    TUI_VIEW_HALF_UP,    // halfway from the top line to the start
};

// The scrolling keys that both kinds read the same way: the arrows, Home
// and End, the page keys, '1', '<' and 'g' for the first line, '>' and 'G'
// for the last. TUI_VIEW_NO_MOVE for any other key.
tui_view_move_t tui_line_view_key_move(int key);

// Applies a move. 1 when it was taken (also when it leaves the view where
// it was, as the first line from the top does), 0 when it is refused at an
// end of the text: the kinds ring the bell then, and nothing changed.
int tui_line_view_move(tui_line_view_t *view, tui_view_move_t move);

// Puts the top line and the left offset back within their limits.
void tui_line_view_clamp(tui_line_view_t *view);
// The view scrolled as it stood (top line, left offset), within the limits.
void tui_line_view_show(tui_line_view_t *view, int top, int left);
