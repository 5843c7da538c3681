// The markup language of every text the toolkit shows, and cell strings:
// zero-terminated chtype arrays, one cell per byte of the text, each the byte
// ORed with its attributes and colour pair.
//
// Ownership: every cell string and text returned here is malloc'ed and the
// caller's; cell strings go with tui_free_cells, texts with tui_free_chars.
#pragma once

#include "tui/curses.h"
#include "tui/markup_text.h"

// Positions and justifications; any other number is a coordinate or size.
enum tui_position_t : int {
    TUI_POS_LEFT = 9000,
    TUI_POS_RIGHT = 9001,
    TUI_POS_CENTER = 9002,
    TUI_POS_TOP = 9003,
    TUI_POS_BOTTOM = 9004,
    TUI_POS_HORIZONTAL = 9005,
    TUI_POS_VERTICAL = 9006,
    TUI_POS_FULL = 9007,
};

// The largest colour pair markup can give: items of two digits at most,
// combined bit by bit.
constexpr int TUI_MARKUP_MAX_PAIR = 127;

// Converts markup to a new cell string ended by two zero cells (one zero
// cell for an empty text). When no cell is written the first cell carries
// the attributes in force at the end ("</5>" gives pair 5 as background).
// None, with length 0, when memory runs out or the text would need more than
// an int of cells. length and justification may be none.
chtype *tui_markup_to_cells(const char *markup, int *length, int *justification);

// The attribute item after the "/" or "!" at index: a letter of BDKRSU, a
// two-digit or one-digit colour pair. Returns the index of the item's last
// character; attr 0 and the index unchanged when no item follows.
int tui_markup_attr(const char *text, int index, chtype *attr);

// The cells' characters (low 8 bits) as a plain new string.
char *tui_cells_to_text(const chtype *cells);
// Copies at most n characters, stopping at the first zero cell, and ends the
// buffer (n + 1 bytes) with a zero byte; n <= 0 writes nothing.
void tui_cells_copy_text(char *buffer, const chtype *cells, int n);
// First difference (text byte minus cell character); with none: 1 when the
// cells ended first, -1 otherwise (also when both end together).
int tui_cells_compare_text(const char *text, const chtype *cells);

// The reverse conversion: markup that converts back to the same characters,
// attributes and colour pairs (line-drawing cells come back as their plain
// characters). None for cells of a pair above TUI_MARKUP_MAX_PAIR, which no
// markup names. One limit: the language has no escape for a backslash
// itself, so a backslash cell followed by a change of attributes does not
// come back: the backslash escapes the tag's "<" and the tag shows as plain
// text.
char *tui_cells_to_markup(const chtype *cells);
// Writes the tags that turn the attribute set from into to at position
// (measures only when buffer is none); returns the position after them. A
// pair above 99 is written as parts that combine to it ("</64/36>" for 100);
// pair bits above TUI_MARKUP_MAX_PAIR are not written.
int tui_markup_attr_delta(char *buffer, int position, chtype from, chtype to);
