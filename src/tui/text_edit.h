// The text behind text fields and text areas: a zero-terminated text in a
// buffer of fixed size, edited at a cursor, with the shared paste buffer.
// Pure logic, no curses: the kinds draw, ring the bell and read keys.
//
// Positions count characters. A character is a unit of the current locale
// (core/text_char.h) together with the zero-width characters (combining
// accents) that follow it, so that no edit parts an accent from its letter
// nor splits an outside text's bytes. Limits count bytes, since the buffer
// holds bytes; a character goes in whole or not at all. A character takes
// the columns and shows as util_char_at has its first unit, which opens it:
// as itself, or as "?" in one column (a control, a broken byte, a character
// wcwidth cannot measure, a zero-width one with nothing before it). A
// hidden text shows one column a character.
//
// Ownership: the buffers are the kinds'; g_tui_paste_buffer is a malloc'ed
// string (or none) that every copy frees and replaces.
#pragma once

#include <string_view>
#include <vector>

struct tui_widget_t;

// The one paste buffer of every text field and text area.
extern char *g_tui_paste_buffer;

// The key filter of a text field or text area: called with the keys that no
// rule of the kind takes (typed characters).
using tui_key_filter_fn_t = void (*)(tui_widget_t *widget, int key);

// What an edit did: done, or refused and changed nothing (the kind rings the
// bell).
enum tui_edit_result_t : int { TUI_EDIT_DONE = 0, TUI_EDIT_REFUSED = 1 };

// Characters of the text, and the byte offset of character index (the
// text's length in bytes for an index at or past its end).
int tui_text_length(const char *text);
int tui_text_offset(const char *text, int index);
// Bytes of the character that starts at the byte offset (0 at the end).
int tui_text_char_size(const char *text, int offset);
// Columns of the character at the byte offset: 1 or 2 (0 at the end).
int tui_text_char_columns(const char *text, int offset);
// What the character at the byte offset shows: its own bytes with its
// accents, or "?".
std::string_view tui_text_char_shown(const char *text, int offset);

// One character of a text: where it starts, its bytes and its columns.
struct tui_text_char_t {
    int offset;
    int size;
    int columns;
};
// The characters of the text in order, measured once for a whole edit.
std::vector<tui_text_char_t> tui_text_chars(const char *text);

// Inserts the character c (encoded in the locale's multibyte encoding)
// before character index; an index past the end appends, so the text never
// holds anything behind a gap. Refused for a zero character, one the locale
// cannot encode, one that would take the text past limit bytes, a
// zero-width one with no character before it to join, and any other before
// a zero-width one that opens the text (it would join it). Returns where it
// went, or -1 when refused; next (may be none) gets the index of the
// character after it, where a cursor that typed it stands: one on, or the
// same for an accent that joined the character before.
int tui_text_insert(char *text, int limit, int index, wchar_t c, int *next = nullptr);
// Removes character index, accents and all; refused when there is none.
// Both edits are refused too when the bytes they bring together would read
// as another character, or when a zero-width character that opens the text
// would join the one put before it: a byte that is no whole character
// stays one of its own, and two characters stay two, through every edit.
tui_edit_result_t tui_text_remove(char *text, int index);
// Exchanges characters index and index + 1; refused unless both exist.
tui_edit_result_t tui_text_swap(char *text, int index);
// Zeroes the size bytes of the buffer and copies at most limit bytes of
// source, whole characters only (a letter keeps its accents). source may
// point into the buffer itself. Returns the characters copied.
int tui_text_assign(char *text, int size, int limit, const char *source);
void tui_text_clear(char *text, int size);
// The text into the paste buffer. Refused for an empty text, and for a
// hidden one: a password never leaves its field.
tui_edit_result_t tui_text_copy(const char *text, int hidden);

// One line shown through width columns, scrolled sideways: the text field.
// The cursor stands on the first column of its character (or just after
// the text), and the view scrolls so that this character is wholly shown.
struct tui_line_edit_t {
    char *text;
    int size;    // bytes of the buffer
    int limit;   // most bytes the text may hold
    int width;   // columns shown, at least 1
    int left;    // character shown in column 0
    int column;  // cursor column, 0 to width - 1
    int hidden = 0;  // one column a character, whatever it takes shown
};
// The cursor's character index.
int tui_line_cursor(const tui_line_edit_t *edit);
tui_edit_result_t tui_line_left(tui_line_edit_t *edit);
tui_edit_result_t tui_line_right(tui_line_edit_t *edit);
void tui_line_home(tui_line_edit_t *edit);
// After the last character; on it when the text is full and longer than
// the columns.
void tui_line_end(tui_line_edit_t *edit);
tui_edit_result_t tui_line_backspace(tui_line_edit_t *edit);
tui_edit_result_t tui_line_delete(tui_line_edit_t *edit);
tui_edit_result_t tui_line_swap(tui_line_edit_t *edit);
// The character goes in at the cursor and the cursor follows it, the line
// scrolling when it would leave the columns.
tui_edit_result_t tui_line_insert(tui_line_edit_t *edit, wchar_t c);
// A new text (none empties it), cursor at its end; the line's own text is
// left as it is.
void tui_line_set(tui_line_edit_t *edit, const char *source);
void tui_line_clear(tui_line_edit_t *edit);

// A text laid out in rows of width cells, rows of them shown from row top
// on: the text area. Characters follow one another cell by cell; a wide
// character takes two cells and one that would cross a row's end starts the
// next row, leaving its last cell as padding. The cursor is a cell index,
// (top + row) x width + column, standing on a character's first cell or on
// a cell at or after the end of the text. For text one column a character
// the cell index is the character index.
struct tui_grid_edit_t {
    char *text;
    int size;          // bytes of the buffer
    int limit;         // most bytes the text may hold
    int width;         // columns shown, at least 1
    int rows;          // rows shown, at least 1
    int logical_rows;  // rows the text is meant to fill
    int top;           // text row on the first shown row
    int row;           // cursor row, 0 to rows - 1
    int column;        // cursor column, 0 to width - 1
    int hidden = 0;    // one cell a character, whatever it takes shown
};
// The cursor's cell index.
int tui_grid_cursor(const tui_grid_edit_t *edit);
// The cursor's character index; the cells past the end count one a
// character.
int tui_grid_index(const tui_grid_edit_t *edit);
// The cell where each character of the text starts, and (last) the cell
// just after the text.
std::vector<int> tui_grid_cells(const tui_grid_edit_t *edit);
// The cursor on a cell, as just after a text that ends there.
void tui_grid_place(tui_grid_edit_t *edit, int cell);
// One character back, to the row above or scrolling up; moved and scrolled
// (either may be none) say what changed.
tui_edit_result_t tui_grid_back(tui_grid_edit_t *edit, int *moved, int *scrolled);
tui_edit_result_t tui_grid_up(tui_grid_edit_t *edit);
tui_edit_result_t tui_grid_down(tui_grid_edit_t *edit);
tui_edit_result_t tui_grid_right(tui_grid_edit_t *edit);
void tui_grid_home(tui_grid_edit_t *edit);
void tui_grid_end(tui_grid_edit_t *edit);
tui_edit_result_t tui_grid_backspace(tui_grid_edit_t *edit);
tui_edit_result_t tui_grid_delete(tui_grid_edit_t *edit);
tui_edit_result_t tui_grid_swap(tui_grid_edit_t *edit);
// The character goes in at the cursor (at the end when the cursor stands
// past it) and the cursor follows, to the next row or scrolling.
tui_edit_result_t tui_grid_insert(tui_grid_edit_t *edit, wchar_t c);
// A new text, cursor after it; none empties the buffer and keeps the cursor.
void tui_grid_set(tui_grid_edit_t *edit, const char *source);
void tui_grid_clear(tui_grid_edit_t *edit);
