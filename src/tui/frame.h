// The outer box of a widget: its size cut to the parent, its place, its
// window and shadow, and the move and erase that every kind does to all its
// windows at once. The kinds compute their own sizes from their contents
// (each kind's rule differs); everything after that is here.
#pragma once

#include <initializer_list>

#include "tui/draw.h"
#include "tui/widget.h"

// Cuts a box to the parent window's size; a parent of none leaves it.
void tui_frame_cut(WINDOW *parent, int *width, int *height);

// Places a box of width x height inside parent (x and y as
// tui_align_position takes them, screen coordinates after) and makes its
// window: a subwindow of parent when subwindow is set, else a new window.
// keypad is on for it. None when curses cannot make it.
WINDOW *tui_frame_open(WINDOW *parent, int *x, int *y, int width, int height, int subwindow);

// A shadow of width x height one row down and one column right of a box
// whose origin is x, y (screen coordinates); none when it cannot be made,
// which leaves the box without a shadow.
WINDOW *tui_frame_shadow(WINDOW *parent, int x, int y, int width, int height, int subwindow);

// The body of every move slot: the new origin is x, y, or the window's
// origin plus x, y when relative is set (-1 plus x, y without a window),
// aligned inside parent for a box_width x box_height box; every window of the
// list is shifted by the difference from the window's old origin and parent
// is refreshed. The caller redraws when asked to.
void tui_frame_move(WINDOW *parent, WINDOW *window, int box_width, int box_height, int x, int y,
                    int relative, std::initializer_list<WINDOW *> windows);

// The move of a box that may have a shadow (shadowed set): the window moves
// as tui_frame_move moves it, and the shadow is made again beside its new
// place rather than shifted, so that a shadow that finds no room there (at
// the screen's edge) is dropped instead of staying behind where the box
// was; it comes back after a move to where there is room. The old shadow
// is erased first, so that the parent's refresh paints over it. The
// subwindows of window move with it; the shadow is shadow_width wide (0:
// as wide as the box).
void tui_frame_move_shadowed(WINDOW *parent, WINDOW *window, window_ptr *shadow, int shadowed,
                             int box_width, int box_height, int x, int y, int relative,
                             std::initializer_list<WINDOW *> subwindows = {},
                             int shadow_width = 0);

// The body of every erase slot: nothing unless the widget is live; then
// each window of the list is erased from the terminal, in the list's order.
void tui_frame_erase(const tui_widget_t *widget, std::initializer_list<WINDOW *> windows);

// wbkgd of every window of the list (none skipped).
void tui_frame_background(std::initializer_list<WINDOW *> windows, chtype attr);
