// Window utilities: erase, delete, shift.
#include "tui/draw.h"

void tui_window_erase(WINDOW *window) {
    if (window == nullptr)
        return;
    werase(window);
    wrefresh(window);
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
