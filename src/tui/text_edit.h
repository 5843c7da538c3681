// The text behind text fields and text areas: a zero-terminated text in a
// buffer of fixed size, edited at a cursor, with the shared paste buffer.
// Pure logic, no curses: the kinds draw, ring the bell and read keys.
//
// Positions count characters of the current locale: a valid multibyte
// sequence is one character, any other byte is one character of its own, so
// no edit ever splits a character of an outside text (a path, a password).
// Limits count bytes, since the buffer holds bytes; every character typed is
// one byte. A character is shown in one column, as itself when it is a
// printable character one column wide, else as "?".
//
// Ownership: the buffers are the kinds'; g_tui_paste_buffer is a malloc'ed
// string (or none) that every copy frees and replaces.
#pragma once

#include <string_view>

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
// What the character at the byte offset shows in its column: its own bytes,
// or "?" for a control, broken or not one column wide character.
std::string_view tui_text_char_shown(const char *text, int offset);

// Inserts one byte before character index; an index past the end appends,
// so the text never holds anything behind a gap. Refused when the text
// already holds limit bytes, or for a zero byte. Returns where it went, or
// -1 when refused.
int tui_text_insert(char *text, int limit, int index, char byte);
tui_edit_result_t tui_text_remove(char *text, int index);
// Exchanges characters index and index + 1; refused unless both exist.
tui_edit_result_t tui_text_swap(char *text, int index);
// Zeroes the size bytes of the buffer and copies at most limit bytes of
// source, never the first part of a character. source may point into the
// buffer itself. Returns the characters copied.
int tui_text_assign(char *text, int size, int limit, const char *source);
void tui_text_clear(char *text, int size);
// The text into the paste buffer. Refused for an empty text, and for a
// hidden one: a password never leaves its field.
tui_edit_result_t tui_text_copy(const char *text, int hidden);

// One line shown through width columns, scrolled sideways: the text field.
struct tui_line_edit_t {
    char *text;
    int size;    // bytes of the buffer
    int limit;   // most bytes the text may hold
    int width;   // columns shown, at least 1
    int left;    // character shown in column 0
    int column;  // cursor column, 0 to width - 1
};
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
// The byte goes in at the cursor and the cursor follows it; on the last
// column the line scrolls instead.
tui_edit_result_t tui_line_insert(tui_line_edit_t *edit, char byte);
// A new text (none empties it), cursor at its end; the line's own text is
// left as it is.
void tui_line_set(tui_line_edit_t *edit, const char *source);
void tui_line_clear(tui_line_edit_t *edit);

// A text laid out in rows of width characters, rows of them shown from row
// top on: the text area. Character i lies on row i / width, column
// i mod width.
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
};
int tui_grid_cursor(const tui_grid_edit_t *edit);
// The cursor just after a text of length characters.
void tui_grid_place(tui_grid_edit_t *edit, int length);
// One position back, to the row above or scrolling up; moved and scrolled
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
// The byte goes in at the cursor (at the end when the cursor stands past
// it) and the cursor follows, to the next row or scrolling.
tui_edit_result_t tui_grid_insert(tui_grid_edit_t *edit, char byte);
// A new text, cursor after it; none empties the buffer and keeps the cursor.
void tui_grid_set(tui_grid_edit_t *edit, const char *source);
void tui_grid_clear(tui_grid_edit_t *edit);
