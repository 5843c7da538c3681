// Rows of markup rendered to cell strings: the rows of a label, the message
// rows of a message box, the labels of a row of buttons, the lines of a
// scroll box and a pager. Each row keeps its length in cells, the columns
// it takes on the screen, its justification and its start column inside a
// width (justified by its columns).
//
// Ownership: the rows own their cell strings and arrays, which go with the
// record; the texts they are made from stay the caller's.
#pragma once

#include "tui/curses.h"

struct tui_text_rows_t {
    tui_text_rows_t() = default;
    ~tui_text_rows_t();
    tui_text_rows_t(const tui_text_rows_t &) = delete;
    tui_text_rows_t &operator=(const tui_text_rows_t &) = delete;

    // capacity entries and a none entry after them; a row that could not be
    // converted is none and counts as empty.
    chtype **cells = nullptr;
    int *lengths = nullptr;
    int *widths = nullptr;  // columns, as the writers draw the cells
    int *justifications = nullptr;  // TUI_POS_LEFT, _RIGHT, _CENTER or a column
    int *offsets = nullptr;         // start column from the justification
    int capacity = 0;               // fixed when the rows are made
    int count = 0;                  // rows in use, at most capacity
};

// Room for capacity rows, all empty, in place of the rows held; 0, or -1
// when memory runs out (the rows held then stay).
int tui_text_rows_alloc(tui_text_rows_t *rows, int capacity);
// Frees every row and the arrays: no room, count 0.
void tui_text_rows_free(tui_text_rows_t *rows);
void tui_text_rows_swap(tui_text_rows_t *a, tui_text_rows_t *b);

// Renders texts 0 to count - 1 into the rows (a none text, or a none array,
// gives an empty row); count becomes min(count, capacity). The offsets are
// 0 until tui_text_rows_justify. Returns the number of texts that found no
// room.
int tui_text_rows_set(tui_text_rows_t *rows, const char *const *texts, int count);

// Frees every row's cells; count 0, capacity kept.
void tui_text_rows_clear(tui_text_rows_t *rows);

// Each row's offset from its justification within width.
void tui_text_rows_justify(tui_text_rows_t *rows, int width);

// The widest row's columns, and the columns of all rows together.
int tui_text_rows_widest(const tui_text_rows_t *rows);
int tui_text_rows_total(const tui_text_rows_t *rows);

// Writes rows 0 to shown - 1 (at most count): row i at column x plus its
// offset, line y + i, cut at the window's edge by the writers.
void tui_text_rows_draw(WINDOW *window, const tui_text_rows_t *rows, int x, int y, int shown);

// Rows one at a time, for lists of lines that change in place. Each takes
// an index below capacity (others do nothing) and leaves count alone.
// Renders markup into row i in place of what it held, its offset from its
// justification within width; returns the row's columns.
int tui_text_rows_render(tui_text_rows_t *rows, int i, const char *markup, int width);
// Row i becomes the cells (the rows own them from now on), left-justified.
void tui_text_rows_put(tui_text_rows_t *rows, int i, chtype *cells, int length);
// Row i becomes empty.
void tui_text_rows_free_row(tui_text_rows_t *rows, int i);

// Room for capacity rows, the rows held kept; 0, or -1 when memory runs
// out (the rows then stay as they were). Never shrinks.
int tui_text_rows_grow(tui_text_rows_t *rows, int capacity);
// Frees rows first to first + n - 1 (within count) and closes the gap.
void tui_text_rows_remove(tui_text_rows_t *rows, int first, int n);
// Moves rows index to count - 1 one place down and leaves row index empty,
// count + 1; -1 when the rows are full or index is past count.
int tui_text_rows_insert(tui_text_rows_t *rows, int index);

// Writes rows first to first + shown - 1 (those below count) on lines y,
// y + 1, ..., scrolled left by left columns: a row's first column belongs
// at column x + offset - left, and the characters that would start left of
// column x are left out (a wide one cut there leaves a blank). Cut at the
// window's edge by the writers.
void tui_text_rows_draw_scrolled(WINDOW *window, const tui_text_rows_t *rows, int first,
                                 int shown, int left, int x, int y);
