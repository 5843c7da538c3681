// Outer boxes of widgets: cut, place, open, shadow, move, erase.
#include "tui/frame.h"

#include <algorithm>

#include "tui/draw.h"
#include "tui/form.h"

// Only shrinks: a 100-column box in an 80-column parent becomes 80, a 40-column one stays 40.
void tui_frame_cut(WINDOW *parent, int *width, int *height) {
    if (parent == nullptr)
        return;
    *width = std::min(*width, getmaxx(parent));
    *height = std::min(*height, getmaxy(parent));
}

WINDOW *tui_frame_open(WINDOW *parent, int *x, int *y, int width, int height,
                       tui_frame_window_t where) {
    // Aligning comes before the size test, so x and y are resolved even when no window is made.
    tui_align_position(parent, x, y, width, height);
    if (width <= 0 || height <= 0)
        return nullptr;
    // A subwindow needs a parent; without one a window of its own is made even when a subwindow
    // was asked for.
    WINDOW *window = where == TUI_FRAME_SUBWINDOW && parent != nullptr
                         ? subwin(parent, height, width, *y, *x)
                         : tui_window_new(height, width, *y, *x);
    // Keypad lets curses turn function keys into key codes for the key reader.
    if (window != nullptr)
        keypad(window, TRUE);
    return window;
}

WINDOW *tui_frame_shadow(WINDOW *parent, int x, int y, int width, int height,
                         tui_frame_window_t where) {
    if (width <= 0 || height <= 0)
        return nullptr;
    // The shadow is not aligned: it lies exactly one row and one column past the given origin.
    if (where == TUI_FRAME_SUBWINDOW && parent != nullptr)
        return subwin(parent, height, width, y + 1, x + 1);
    return tui_window_new(height, width, y + 1, x + 1);
}

int tui_frame_make(tui_widget_t *widget, tui_frame_t *frame, WINDOW *parent, int *x, int *y,
                   int width, int height, tui_frame_window_t where) {
    // On failure window is left empty and parent, size and key_window keep their old values.
    frame->window.reset(tui_frame_open(parent, x, y, width, height, where));
    if (!frame->window)
        return -1;
    frame->parent_window = parent;
    frame->box_width = width;
    frame->box_height = height;
    // key_window only borrows the frame's window, which the frame still owns.
    widget->key_window = frame->window.get();
    return 0;
}

int tui_frame_make_shadow(tui_frame_t *frame, int shadow, int x, int y, tui_frame_window_t where,
                          int width, int height) {
    frame->shadow = shadow ? 1 : 0;
    if (!shadow)
        return 0;
    // A width or height of 0 or less falls back to the box's own.
    frame->shadow_window.reset(tui_frame_shadow(frame->parent_window, x, y,
                                                width > 0 ? width : frame->box_width,
                                                height > 0 ? height : frame->box_height, where));
    return frame->shadow_window ? 0 : -1;
}

int tui_frame_register(tui_form_t *form, tui_widget_t *widget) {
    if (tui_form_register(form, widget->ops->kind, widget) == 0)
        return 0;
    // After -1 the widget is already destroyed, so the caller must not touch it.
    tui_widget_destroy(widget);
    return -1;
}

void tui_frame_move(const tui_frame_t *frame, WINDOW *parent, int x, int y, int relative,
                    std::initializer_list<WINDOW *> windows) {
    WINDOW *window = frame->window.get();
    // Without a window the old origin is -1, so a relative move lands at x - 1, y - 1 before
    // aligning.
    int old_x = window != nullptr ? getbegx(window) : -1;
    int old_y = window != nullptr ? getbegy(window) : -1;
    if (relative) {
        x += old_x;
        y += old_y;
    }
    tui_align_position(parent, &x, &y, frame->box_width, frame->box_height);
    // Every window moves by the same delta, e.g. old x 10 with relative 3 gives 13, a shift of 3.
    for (WINDOW *w : windows)
        tui_window_shift(w, x - old_x, y - old_y);
    tui_window_refresh(parent);
}

void tui_frame_move_shadowed(tui_frame_t *frame, int x, int y, int relative,
                             std::initializer_list<WINDOW *> subwindows, int shadow_width) {
    // The old shadow is released before anything moves.
    frame->shadow_window.reset();
    WINDOW *window = frame->window.get();
    // The old origin is read before tui_frame_move shifts the window, so subwindows shift by the
    // same delta.
    int old_x = window != nullptr ? getbegx(window) : -1;
    int old_y = window != nullptr ? getbegy(window) : -1;
    tui_frame_move(frame, frame->parent_window, x, y, relative, {window});
    if (window == nullptr)
        return;
    for (WINDOW *w : subwindows)
        tui_window_shift(w, getbegx(window) - old_x, getbegy(window) - old_y);
    // The shadow is always remade as a window of its own; when that fails shadow stays 1, so a
    // later move tries again.
    if (frame->shadow)
        frame->shadow_window.reset(tui_frame_shadow(
            frame->parent_window, getbegx(window), getbegy(window),
            shadow_width > 0 ? shadow_width : frame->box_width, frame->box_height,
            TUI_FRAME_WINDOW));
}

void tui_frame_erase(const tui_widget_t *widget, std::initializer_list<WINDOW *> windows) {
    // A dead widget's windows are left untouched.
    if (!tui_widget_exists(widget))
        return;
    for (WINDOW *w : windows)
        tui_window_erase(w);
}

// Null entries are skipped, so windows a kind never made can be listed.
void tui_frame_background(std::initializer_list<WINDOW *> windows, chtype attr) {
    for (WINDOW *w : windows)
        if (w != nullptr)
            wbkgd(w, attr);
}
