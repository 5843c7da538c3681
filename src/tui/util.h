// Small shared services of the toolkit: the bell, strings, string and cell
// lists, splitting, reading a file into lines, link lines, digits, path
// names, floor and ceiling, position names.
//
// Ownership: strings, lists and cell strings are malloc'ed. A string list or
// cell list is an array ended by a none entry whose entries it owns:
// tui_string_list_free and tui_cells_list_free free the entries and the array.
#pragma once

#include "tui/curses.h"

void tui_beep();

void tui_free_chars(char *text);
void tui_free_cells(chtype *cells);
char *tui_strdup(const char *text);

int tui_cells_len(const chtype *cells);
int tui_string_list_len(char *const *list);
int tui_string_list_count(char *const *list);
int tui_cell_list_len(chtype *const *list);

// Makes room for index + 2 entries (capacity grows to a power of two), then
// entry index = a copy of text and entry index + 1 = none. Returns the new
// capacity, which the caller keeps and passes back.
int tui_string_list_add(char ***list, const char *text, int index, int capacity);
void tui_string_list_free(char **list);
void tui_cells_list_free(chtype **list);

// The pieces between separators (empty pieces too); none for none or "".
char **tui_split_at(const char *text, char separator);
// Appends the file's lines (without their newline; longer lines than 8191
// bytes arrive as several entries) to the list; the count added, or -1 when
// the file cannot be opened.
int tui_read_file_lines(const char *path, char ***list);

// A pager link line "<F=file>": 1 and the file name (at most 256 bytes) in
// buffer, 0 and "" when the line is no link or names nothing, -1 for none.
int tui_link_target(const char *line, char *buffer /* 257 bytes */);
int tui_digit_count(int n);
char *tui_base_name(const char *path);
// The path up to and with its last "/"; "./" for a path without one.
char *tui_dir_name(const char *path);
int tui_floor(double value);
int tui_ceil(double value);
// "TOP", "BOTTOM", "LEFT", "RIGHT", "CENTER", or the number the text spells.
int tui_position_from_name(const char *text);
