// Small shared services of the toolkit: the bell, strings, string and cell
// lists, splitting, trimming, sorting and prefix search, reading a file into
// lines, listing a directory, file modes, link lines, digits, path names,
// floor and ceiling. The command-line parameter reader, with the size and
// position names, is in tui/util_params.h.
//
// Ownership: strings, lists and cell strings are malloc'ed. A string list or
// cell list is an array ended by a none entry whose entries it owns:
// tui_string_list_free and tui_cells_list_free free the entries and the array.
#pragma once

#include <sys/types.h>

#include "tui/curses.h"

void tui_beep();

// Strings and cell strings.
// n - 1 copies of c and an end (a zero byte or cell); none or n <= 0 writes
// nothing.
void tui_fill_chars(char *buffer, int n, int c);
void tui_fill_cells(chtype *buffer, int n, chtype cell);
void tui_free_chars(char *text);
void tui_free_cells(chtype *cells);
char *tui_strdup(const char *text);
// The cells up to the first zero cell, ended by two zero cells.
chtype *tui_cells_dup(const chtype *cells);
int tui_cells_len(const chtype *cells);
// Removes blanks and tabs in place: mode 0 at the start, 1 at the end, 2 at
// both ends; other modes do nothing.
void tui_strip_blanks(int mode, char *text);
int tui_char_count(const char *text, int c);

// Lists.
int tui_string_list_len(char *const *list);
int tui_string_list_count(char *const *list);
int tui_cell_list_len(chtype *const *list);
// Makes room for index + 2 entries (capacity grows to a power of two), then
// entry index = a copy of text and entry index + 1 = none. Returns the new
// capacity, which the caller keeps and passes back.
int tui_string_list_add(char ***list, const char *text, int index, int capacity);
void tui_string_list_free(char **list);
void tui_cells_list_free(chtype **list);
// Frees entries n - 1 down to 0 of an array and sets them to none; the array
// stays.
void tui_free_string_list_n(char **array, int n);
void tui_free_cell_list_n(chtype **array, int n);
// A new list of copies (a list of none gives an empty list); none when
// memory runs out.
char **tui_string_list_dup(char *const *list);
chtype **tui_cell_list_dup(chtype *const *list);
// strcmp of the strings that a and b point at (a none string sorts first):
// the comparator of qsort over string arrays.
int tui_string_compare(const void *a, const void *b);
void tui_sort_strings(char **array, int count);
// The index of the first entry of a sorted array that starts with text; the
// walk stops at the first entry that sorts after it. Not found: the last
// negative comparison, or -1 when there was none (or text is none).
int tui_find_prefix(char *const *sorted, int count, const char *text);

// The pieces between separators (empty pieces too); none for none or "".
char **tui_split_at(const char *text, char separator);

// Files.
// Appends the file's lines (without their newline; longer lines than 8191
// bytes arrive as several entries) to the list; the count added, or -1 when
// the file cannot be opened.
int tui_read_file_lines(const char *path, char ***list);
// Appends the names in the directory (all but ".") to the list and sorts
// what it added; the count added, or -1 when it cannot be opened.
int tui_list_directory(const char *path, char ***list);
// b, c, d, - (regular), l, @ (socket), & (FIFO), ? for any other type.
int tui_file_type_char(mode_t mode);
// Ten characters and an end into buffer (12 bytes or more): "-" then
// rwxrwxrwx with s, S and t for the set-ID and sticky bits. Returns the
// permission bits set among the twelve; -1 for a mode of no known file type,
// which leaves ten "-".
int tui_mode_string(char *buffer, mode_t mode);

// A pager link line "<F=file>": 1 and the file name (at most 256 bytes) in
// buffer, 0 and "" when the line is no link or names nothing, -1 for none.
int tui_link_target(const char *line, char *buffer /* 257 bytes */);
int tui_digit_count(int n);
char *tui_base_name(const char *path);
// The path up to and with its last "/"; "./" for a path without one.
char *tui_dir_name(const char *path);
int tui_floor(double value);
int tui_ceil(double value);
