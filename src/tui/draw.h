// Geometry (positions, sizes, justification), titles, boxes, shadows, the
// writers of characters and cells, and the window utilities.
#pragma once

#include <memory>

#include "tui/markup.h"
#include "tui/widget.h"

// Geometry.
// Turns position codes or absolute screen coordinates into the origin of a
// box of the given size inside parent (screen coordinates for newwin and
// subwin). An absolute position is moved just enough for the box to fit; a box
// larger than the parent goes to the parent's origin.
void tui_align_position(WINDOW *parent, int *x, int *y, int box_width, int box_height);
int tui_justify_offset(int width, int length, int justification);
int tui_resolve_size(int parent_size, int requested, int extra);

// Titles: one cell row per line of the title markup, justified inside the
// border. Returns the width the widget needs (at least width).
int tui_widget_set_title(tui_widget_t *widget, const char *title, int width);
void tui_widget_draw_title(WINDOW *window, tui_widget_t *widget);
void tui_widget_clear_title(tui_widget_t *widget);
void tui_widget_set_background_markup(tui_widget_t *widget, const char *markup);

// Boxes and lines.
void tui_draw_window_box(WINDOW *window, chtype attr);
void tui_draw_box(WINDOW *window, chtype ul, chtype ur, chtype ll, chtype lr, chtype horizontal,
                  chtype vertical, chtype attr);
void tui_widget_draw_box(WINDOW *window, tui_widget_t *widget);
void tui_draw_segment(WINDOW *window, int x1, int y1, int x2, int y2, chtype c);
void tui_refresh_shadow(WINDOW *window);

// Writers. direction TUI_POS_HORIZONTAL writes along a row, any other value
// along a column. The bytes of each run are decoded into characters by
// util_char_at, the run's first cell opening a text; a row's characters go
// out in sequence after one cursor move, and its room is counted in columns
// (a character that would cross the edge is left out). What cannot be shown
// as itself (a control, a byte that starts no valid character) shows as
// "?", so outside text never leaves its row. Zero cells are blanks in their
// attributes.
void tui_put_blanks(WINDOW *window, int x, int y, int direction, int start, int end);
void tui_put_chars(WINDOW *window, int x, int y, const char *text, int direction, int start,
                   int end);
void tui_put_chars_attr(WINDOW *window, int x, int y, const char *text, chtype attr,
                        int direction, int start, int end);
void tui_put_cells(WINDOW *window, int x, int y, const chtype *cells, int direction, int start,
                   int end);
void tui_put_cells_attr(WINDOW *window, int x, int y, const chtype *cells, chtype attr,
                        int direction, int start, int end);

// Measures of cell strings in columns, counted exactly as the writers draw
// the cells along a row: a character takes the columns util_char_at gives
// it (core/text_char.h: a combining one that follows another none, a wide
// one two, one shown as "?" one), a line-drawing cell and a zero cell one.
// Plain text is measured the same way by util_text_columns.
// The columns of cells 0 to n - 1.
int tui_cells_columns(const chtype *cells, int n);
// The number of cells of the longest start of the n cells that takes at most
// columns columns: a character is never cut in two, nor parted from the
// zero-width characters that follow it.
int tui_cells_fit(const chtype *cells, int n, int columns);
// For a row whose first columns columns are cut off (scrolled to the left):
// the first cell to write, that of the first character starting at that
// column or after it; blank gets the columns between the cut and it (1
// where a wide character was cut in two, which is left out). n when no
// character is left.
int tui_cells_skip(const chtype *cells, int n, int columns, int *blank);

// Window utilities; a window of none is ignored.
// Whether a box of height x width at row y, column x lies wholly on the
// terminal.
int tui_box_on_screen(int y, int x, int height, int width);
int tui_window_on_screen(const WINDOW *window);
// newwin, for a box that lies wholly on the terminal; none otherwise.
WINDOW *tui_window_new(int height, int width, int y, int x);
// wrefresh, for a window that lies wholly on the terminal. One that a
// resize has left outside it, until its owner rebuilds it, is not drawn:
// curses would read past the ends of the screen's lines.
void tui_refresh(WINDOW *window);
void tui_window_erase(WINDOW *window);
void tui_window_delete(WINDOW *window);
// Blanks the window and moves it by dx columns and dy rows (a subwindow
// inside its parent too). A move that would put any part of it off the
// screen, or a subwindow out of its parent, leaves it in place (blanked).
void tui_window_shift(WINDOW *window, int dx, int dy);

// The owner of a curses window: deleted (erased from the terminal first) when
// the owner goes. A kind deletes a window's subwindows before the window.
struct tui_window_deleter {
    void operator()(WINDOW *window) const { tui_window_delete(window); }
};
using window_ptr = std::unique_ptr<WINDOW, tui_window_deleter>;
