// Rows of markup rendered to cell strings: the rows of a label, the message
// rows of a message box, the labels of a row of buttons. Each row keeps its
// length in cells, its justification and its start column inside a width.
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
    int *justifications = nullptr;  // TUI_POS_LEFT, _RIGHT, _CENTER or a column
    int *offsets = nullptr;         // start column from the justification
    int capacity = 0;               // fixed when the rows are made
    int count = 0;                  // rows in use, at most capacity
};

// Room for capacity rows, all empty; 0, or -1 when memory runs out (the
// record then holds nothing).
int tui_text_rows_alloc(tui_text_rows_t *rows, int capacity);

// Renders texts 0 to count - 1 into the rows (a none text, or a none array,
// gives an empty row); count becomes min(count, capacity). The offsets are
// 0 until tui_text_rows_justify. Returns the number of texts that found no
// room.
int tui_text_rows_set(tui_text_rows_t *rows, const char *const *texts, int count);

// Frees every row's cells; count 0, capacity kept.
void tui_text_rows_clear(tui_text_rows_t *rows);

// Each row's offset from its justification within width.
void tui_text_rows_justify(tui_text_rows_t *rows, int width);

int tui_text_rows_widest(const tui_text_rows_t *rows);
int tui_text_rows_total(const tui_text_rows_t *rows);

// Writes rows 0 to shown - 1 (at most count): row i at column x plus its
// offset, line y + i, cut at the window's edge by the writers.
void tui_text_rows_draw(WINDOW *window, const tui_text_rows_t *rows, int x, int y, int shown);
