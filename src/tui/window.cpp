// Window utilities: the screen's bounds, erase, delete, shift.
#include "tui/draw.h"

int tui_box_on_screen(int y, int x, int height, int width) {
    return height > 0 && width > 0 && y >= 0 && x >= 0 && y <= LINES - height &&
           x <= COLS - width;
}

int tui_window_on_screen(const WINDOW *window) {
    return window != nullptr &&
           tui_box_on_screen(getbegy(window), getbegx(window), getmaxy(window), getmaxx(window));
}

WINDOW *tui_window_new(int height, int width, int y, int x) {
    return tui_box_on_screen(y, x, height, width) ? newwin(height, width, y, x) : nullptr;
}

void tui_refresh(WINDOW *window) {
    if (tui_window_on_screen(window))
        wrefresh(window);
}

void tui_window_erase(WINDOW *window) {
    if (window == nullptr)
        return;
    werase(window);
    tui_refresh(window);
}

void tui_window_delete(WINDOW *window) {
    if (window == nullptr)
        return;
    tui_window_erase(window);
    delwin(window);
}

void tui_window_shift(WINDOW *window, int dx, int dy) {
    if (window == nullptr)
        return;
    werase(window);
    int old_y = getbegy(window);
    int old_x = getbegx(window);
    int y = old_y + dy;
    int x = old_x + dx;
    if (mvwin(window, y, x) == ERR)
        return;
    // A subwindow shares its parent's cells: its place in the parent moves
    // with it, or it would go on writing into the old place.
    if (WINDOW *parent = wgetparent(window)) {
        if (mvderwin(window, y - getbegy(parent), x - getbegx(parent)) == ERR)
            mvwin(window, old_y, old_x);
    }
}
