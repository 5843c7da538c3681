// Outer boxes of widgets: cut, place, open, shadow, move, erase.
#include "tui/frame.h"

#include <algorithm>

#include "tui/draw.h"
#include "tui/form.h"

void tui_frame_cut(WINDOW *parent, int *width, int *height) {
    if (parent == nullptr)
        return;
    *width = std::min(*width, getmaxx(parent));
    *height = std::min(*height, getmaxy(parent));
}

WINDOW *tui_frame_open(WINDOW *parent, int *x, int *y, int width, int height, int subwindow) {
    tui_align_position(parent, x, y, width, height);
    if (width <= 0 || height <= 0)
        return nullptr;
    WINDOW *window = subwindow && parent != nullptr ? subwin(parent, height, width, *y, *x)
                                                    : tui_window_new(height, width, *y, *x);
    if (window != nullptr)
        keypad(window, TRUE);
    return window;
}

WINDOW *tui_frame_shadow(WINDOW *parent, int x, int y, int width, int height, int subwindow) {
    if (width <= 0 || height <= 0)
        return nullptr;
    if (subwindow && parent != nullptr)
        return subwin(parent, height, width, y + 1, x + 1);
    return tui_window_new(height, width, y + 1, x + 1);
}

void tui_frame_move(WINDOW *parent, WINDOW *window, int box_width, int box_height, int x, int y,
                    int relative, std::initializer_list<WINDOW *> windows) {
    int old_x = window != nullptr ? getbegx(window) : -1;
    int old_y = window != nullptr ? getbegy(window) : -1;
    if (relative) {
        x += old_x;
        y += old_y;
    }
    tui_align_position(parent, &x, &y, box_width, box_height);
    for (WINDOW *w : windows)
        tui_window_shift(w, x - old_x, y - old_y);
    tui_window_refresh(parent);
}

void tui_frame_move_shadowed(WINDOW *parent, WINDOW *window, window_ptr *shadow, int shadowed,
                             int box_width, int box_height, int x, int y, int relative,
                             std::initializer_list<WINDOW *> subwindows, int shadow_width) {
    shadow->reset();
    int old_x = window != nullptr ? getbegx(window) : -1;
    int old_y = window != nullptr ? getbegy(window) : -1;
    tui_frame_move(parent, window, box_width, box_height, x, y, relative, {window});
    if (window == nullptr)
        return;
    for (WINDOW *w : subwindows)
        tui_window_shift(w, getbegx(window) - old_x, getbegy(window) - old_y);
    if (shadowed)
        shadow->reset(tui_frame_shadow(parent, getbegx(window), getbegy(window),
                                       shadow_width > 0 ? shadow_width : box_width, box_height,
                                       0));
}

void tui_frame_erase(const tui_widget_t *widget, std::initializer_list<WINDOW *> windows) {
    if (!tui_widget_exists(widget))
        return;
    for (WINDOW *w : windows)
        tui_window_erase(w);
}

void tui_frame_background(std::initializer_list<WINDOW *> windows, chtype attr) {
    for (WINDOW *w : windows)
        if (w != nullptr)
            wbkgd(w, attr);
}
