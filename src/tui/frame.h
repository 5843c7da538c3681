// The outer box of a widget: its size cut to the parent, its place, its
// window and shadow, and the move and erase that every kind does to all its
// windows at once. The kinds compute their own sizes from their contents
// (each kind's rule differs); everything after that is here.
#pragma once

#include <initializer_list>

#include "tui/draw.h"
#include "tui/widget.h"

// Where a box's window lies: a window of its own, or a subwindow of the
// parent's.
enum tui_frame_window_t : int { TUI_FRAME_WINDOW = 0, TUI_FRAME_SUBWINDOW = 1 };

// The outer box that every box kind holds (its record derives from it):
// its windows and size.
struct tui_frame_t {
    WINDOW *parent_window = nullptr;  // the form's window, borrowed
    window_ptr window;                // the box; the kind's key_window but a text kind's
    window_ptr shadow_window;         // one row down, one column right; none without
    int box_width = 0;
    int box_height = 0;
    int shadow = 0;  // 1 when made with a shadow
};

// Cuts a box to the parent window's size; a parent of none leaves it.
void tui_frame_cut(WINDOW *parent, int *width, int *height);

// Places a box of width x height inside parent (x and y as
// tui_align_position takes them, screen coordinates after) and makes its
// window, keypad on. None when curses cannot make it.
WINDOW *tui_frame_open(WINDOW *parent, int *x, int *y, int width, int height,
                       tui_frame_window_t where);

// A shadow of width x height one row down and one column right of a box
// whose origin is x, y (screen coordinates); none when it cannot be made,
// which leaves the box without a shadow.
WINDOW *tui_frame_shadow(WINDOW *parent, int x, int y, int width, int height,
                         tui_frame_window_t where);

// What every create does once the kind has its box's size: opens the
// frame's window (tui_frame_open) and records parent, size and the
// widget's key_window. -1, with nothing recorded, without a window.
int tui_frame_make(tui_widget_t *widget, tui_frame_t *frame, WINDOW *parent, int *x, int *y,
                   int width, int height, tui_frame_window_t where);
template <class Kind>
int tui_frame_make(Kind *kind, WINDOW *parent, int *x, int *y, int width, int height,
                   tui_frame_window_t where) {
    return tui_frame_make(static_cast<tui_widget_t *>(kind), static_cast<tui_frame_t *>(kind),
                          parent, x, y, width, height, where);
}
// Records shadow and, when set, makes the shadow of the box at x, y, width
// x height (0: the box's). -1 when it is wanted and cannot be made (the box
// is then without one).
int tui_frame_make_shadow(tui_frame_t *frame, int shadow, int x, int y, tui_frame_window_t where,
                          int width = 0, int height = 0);

// The last step of every create: registers the made widget in form under
// its kind. 0; -1 when that fails, the widget then destroyed.
int tui_frame_register(tui_form_t *form, tui_widget_t *widget);

// The body of every move slot: the new origin is x, y, or the frame's
// window's origin plus x, y when relative is set (-1 plus x, y without a
// window), aligned inside parent for the box; every window of the list is
// shifted by the difference from the window's old origin and parent is
// refreshed. The caller redraws when asked to.
void tui_frame_move(const tui_frame_t *frame, WINDOW *parent, int x, int y, int relative,
                    std::initializer_list<WINDOW *> windows);

// The move of a box that may have a shadow: the window moves as
// tui_frame_move moves it, and the shadow is made again beside its new
// place rather than shifted, so that a shadow that finds no room there (at
// the screen's edge) is dropped instead of staying behind where the box
// was; it comes back after a move to where there is room. The old shadow
// is erased first, so that the parent's refresh paints over it. The
// subwindows of the window move with it; the shadow is shadow_width wide
// (0: as wide as the box).
void tui_frame_move_shadowed(tui_frame_t *frame, int x, int y, int relative,
                             std::initializer_list<WINDOW *> subwindows = {},
                             int shadow_width = 0);

// The body of every erase slot: nothing unless the widget is live; then
// each window of the list is erased from the terminal, in the list's order.
void tui_frame_erase(const tui_widget_t *widget, std::initializer_list<WINDOW *> windows);

// wbkgd of every window of the list (none skipped).
void tui_frame_background(std::initializer_list<WINDOW *> windows, chtype attr);
