// Boxes, segments, shadows and the writers of characters and cells.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tui/draw.h"
#include "tui/form.h"

namespace {

// A zero cell would show as "^@"; it is written as a blank in its attributes.
chtype printable(chtype cell) { return (cell & A_CHARTEXT) == 0 ? (cell | ' ') : cell; }

// Writes n cells from cell(i) along a row, in sequence after one move, or
// down a column one position at a time. Positions before the window's start
// are skipped; along a row nothing goes past the window's edge.
template <class CellAt>
void write_run(WINDOW *window, int x, int y, int direction, int n, CellAt cell) {
    if (window == nullptr || n <= 0)
        return;
    if (direction == TUI_POS_HORIZONTAL) {
        n = std::min(n, getmaxx(window) - x);
        int first = std::max(0, -x);
        if (first >= n || y < 0 || y >= getmaxy(window) || wmove(window, y, x + first) == ERR)
            return;
        for (int i = first; i < n; ++i)
            waddch(window, cell(i));
        return;
    }
    for (int i = std::max(0, -y); i < n; ++i)
        if (wmove(window, y + i, x) != ERR)
            waddch(window, cell(i));
}

}  // namespace

void tui_draw_window_box(WINDOW *window, chtype attr) {
    tui_draw_box(window, ACS_ULCORNER, ACS_URCORNER, ACS_LLCORNER, ACS_LRCORNER, ACS_HLINE,
                 ACS_VLINE, attr);
}

void tui_draw_box(WINDOW *window, chtype ul, chtype ur, chtype ll, chtype lr, chtype horizontal,
                  chtype vertical, chtype attr) {
    if (window == nullptr)
        return;
    int rows = getmaxy(window);
    int columns = getmaxx(window);
    bool drawn = false;
    if (horizontal != 0) {
        mvwhline(window, 0, 0, horizontal | attr, columns);
        mvwhline(window, rows - 1, 0, horizontal | attr, columns);
        drawn = true;
    }
    if (vertical != 0) {
        mvwvline(window, 0, 0, vertical | attr, rows);
        mvwvline(window, 0, columns - 1, vertical | attr, rows);
        drawn = true;
    }
    const struct {
        chtype c;
        int y, x;
    } corners[] = {
        {ul, 0, 0}, {ur, 0, columns - 1}, {ll, rows - 1, 0}, {lr, rows - 1, columns - 1}};
    for (const auto &corner : corners) {
        if (corner.c == 0)
            continue;
        // The lower-right corner of a window cannot be written with waddch
        // without scrolling; mvwaddch there writes it and reports ERR.
        mvwaddch(window, corner.y, corner.x, corner.c | attr);
        drawn = true;
    }
    if (drawn)
        wrefresh(window);
}

void tui_widget_draw_box(WINDOW *window, tui_widget_t *widget) {
    if (widget == nullptr)
        return;
    tui_draw_box(window, widget->corner_ul, widget->corner_ur, widget->corner_ll,
                 widget->corner_lr, widget->line_horiz, widget->line_vert, widget->box_attr);
}

void tui_draw_segment(WINDOW *window, int x1, int y1, int x2, int y2, chtype c) {
    if (window == nullptr)
        return;
    if (y1 == y2) {
        if (x2 > x1)
            mvwhline(window, y1, x1, c, x2 - x1);
        return;
    }
    if (x1 == x2) {
        if (y2 > y1)
            mvwvline(window, y1, x1, c, y2 - y1);
        return;
    }
    // Slanted: both coordinates step towards the end point, the shorter axis
    // following the slope; it stops before either reaches the end point's.
    int dx = std::abs(x2 - x1);
    int dy = std::abs(y2 - y1);
    int steps = std::max(dx, dy);
    for (int k = 0; k < steps; ++k) {
        int x = x1 + (x2 > x1 ? 1 : -1) * (k * dx + steps / 2) / steps;
        int y = y1 + (y2 > y1 ? 1 : -1) * (k * dy + steps / 2) / steps;
        if (x == x2 || y == y2)
            break;
        mvwaddch(window, y, x, c);
    }
}

void tui_refresh_shadow(WINDOW *window) { tui_window_refresh(window); }

void tui_put_blanks(WINDOW *window, int x, int y, int direction, int start, int end) {
    if (start >= end)
        return;
    std::string blanks(static_cast<size_t>(end - start), ' ');
    tui_put_chars(window, x, y, blanks.c_str(), direction, 0, end - start);
}

void tui_put_chars(WINDOW *window, int x, int y, const char *text, int direction, int start,
                   int end) {
    tui_put_chars_attr(window, x, y, text, 0, direction, start, end);
}

void tui_put_chars_attr(WINDOW *window, int x, int y, const char *text, chtype attr,
                        int direction, int start, int end) {
    if (window == nullptr || text == nullptr || start < 0)
        return;
    // At most the last column (or row) index, whatever the start position;
    // never past the end of the text.
    int limit = direction == TUI_POS_HORIZONTAL ? getmaxx(window) - 1 : getmaxy(window) - 1;
    int n = std::min(end - start, limit);
    size_t available = strnlen(text, static_cast<size_t>(start) + std::max(n, 0));
    n = std::min<long long>(n, static_cast<long long>(available) - start);
    write_run(window, x, y, direction, n, [&](int i) {
        return static_cast<chtype>(static_cast<unsigned char>(text[start + i])) | attr;
    });
}

void tui_put_cells(WINDOW *window, int x, int y, const chtype *cells, int direction, int start,
                   int end) {
    tui_put_cells_attr(window, x, y, cells, 0, direction, start, end);
}

void tui_put_cells_attr(WINDOW *window, int x, int y, const chtype *cells, chtype attr,
                        int direction, int start, int end) {
    if (window == nullptr || cells == nullptr || start < 0)
        return;
    int room = direction == TUI_POS_HORIZONTAL ? getmaxx(window) - x : getmaxy(window) - y;
    int n = std::min(end - start, room);
    write_run(window, x, y, direction, n,
              [&](int i) { return printable(cells[start + i] | attr); });
}
