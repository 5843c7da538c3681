// Strings and cell strings, splitting, link lines, digits, path names, floor
// and ceiling.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tui/util.h"

// Curses' beep, then standard output is flushed.
void tui_beep() {
    beep();
    std::fflush(stdout);
}

void tui_free_chars(char *text) { std::free(text); }

void tui_free_cells(chtype *cells) { std::free(cells); }

char *tui_strdup(const char *text) { return text != nullptr ? strdup(text) : nullptr; }

// Writes n-1 copies of c and a terminator in the last byte, so n is the buffer's whole size. For
// example, n = 4 and c = '-' give "---". A null buffer or n <= 0 writes nothing.
void tui_fill_chars(char *buffer, int n, int c) {
    if (buffer == nullptr || n <= 0)
        return;
    std::memset(buffer, c, static_cast<size_t>(n) - 1);
    buffer[n - 1] = 0;
}

// The same as tui_fill_chars for cell strings: n-1 cells of the given cell, then a zero cell at
// buffer[n - 1].
void tui_fill_cells(chtype *buffer, int n, chtype cell) {
    if (buffer == nullptr || n <= 0)
        return;
    std::fill(buffer, buffer + n - 1, cell);
    buffer[n - 1] = 0;
}

// The copy is allocated with std::malloc and ends with two zero cells after the n copied ones, so
// it is released with tui_free_cells. A null input or a failed allocation gives nullptr.
chtype *tui_cells_dup(const chtype *cells) {
    if (cells == nullptr)
        return nullptr;
    size_t n = static_cast<size_t>(tui_cells_len(cells));
    auto *copy = static_cast<chtype *>(std::malloc(sizeof(chtype) * (n + 2)));
    if (copy == nullptr)
        return nullptr;
    std::copy(cells, cells + n, copy);
    copy[n] = 0;
    copy[n + 1] = 0;
    return copy;
}

// Mode 0 strips leading blanks, mode 1 trailing, mode 2 both; any other mode does nothing. The
// trailing blanks go first so that length is final before the move. For example, "  ab " in mode 2
// becomes "  ab", then start = 2 and memmove shifts "ab" and its terminator to the front.
void tui_strip_blanks(int mode, char *text) {
    if (text == nullptr || *text == 0 || mode < 0 || mode > 2)
        return;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t length = std::strlen(text);
    if (mode != 0)
        while (length > 0 && blank(text[length - 1]))
            text[--length] = 0;
    if (mode != 1) {
        size_t start = 0;
        while (start < length && blank(text[start]))
            ++start;
        std::memmove(text, text + start, length - start + 1);
    }
}

// c is narrowed to char before comparing, so it matches as the char that the text stores.
int tui_char_count(const char *text, int c) {
    int n = 0;
    if (text != nullptr)
        for (const char *p = text; *p != 0; ++p)
            n += *p == static_cast<char>(c);
    return n;
}

int tui_cells_len(const chtype *cells) {
    int n = 0;
    if (cells != nullptr)
        while (cells[n] != 0)
            ++n;
    return n;
}

// There are one more pieces than separators, and empty pieces are kept: "a,,b" gives "a", "", "b",
// and "a," gives "a", "". The calloc'd list holds one extra slot, so it is null-terminated. Each
// piece and the list are malloc'd. Null or empty text gives nullptr.
char **tui_split_at(const char *text, char separator) {
    if (text == nullptr || *text == 0)
        return nullptr;
    int pieces = 1;
    for (const char *p = text; *p != 0; ++p)
        pieces += *p == separator;
    auto *list = static_cast<char **>(std::calloc(pieces + 1, sizeof(char *)));
    if (list == nullptr)
        return nullptr;
    const char *start = text;
    for (int i = 0; i < pieces; ++i) {
        const char *end = std::strchr(start, separator);
        size_t n = end != nullptr ? static_cast<size_t>(end - start) : std::strlen(start);
        list[i] = strndup(start, n);
        if (list[i] == nullptr)
            break;  // the list ends before the piece that could not be made
        start += n + 1;
    }
    return list;
}

// Returns -1 for a null line, 0 when the line does not start with "<F=" or the target is empty,
// else 1. The target runs up to '>' or the end of the line, and at most 256 characters are copied
// before the terminator. For example, "<F=help.txt>" gives "help.txt" and 1.
int tui_link_target(const char *line, char *buffer) {
    if (line == nullptr)
        return -1;
    buffer[0] = 0;
    if (std::strncmp(line, "<F=", 3) != 0)
        return 0;
    int n = 0;
    for (const char *p = line + 3; *p != 0 && *p != '>' && n < 256; ++p)
        buffer[n++] = *p;
    buffer[n] = 0;
    return n > 0;
}

// The count includes the minus sign. Widening to long long lets INT_MIN be negated. For example,
// -120 starts at 2, then 120 → 12 → 1 adds two, giving 4.
int tui_digit_count(int n) {
    long long v = n;
    int digits = v < 0 ? 2 : 1;
    for (v = v < 0 ? -v : v; v >= 10; v /= 10)
        ++digits;
    return digits;
}

// The result is strdup'd, so it is freed with std::free. For example, "dir/file" gives "file", and
// a name without '/' is copied whole.
char *tui_base_name(const char *path) {
    if (path == nullptr || *path == 0)
        return nullptr;
    // The last "/" is looked for from the last character down to the second.
    for (size_t i = std::strlen(path) - 1; i >= 1; --i)
        if (path[i] == '/')
            return strdup(path + i + 1);
    return strdup(path);
}

// The trailing slash is kept: "a/b/c" gives "a/b/". The result is malloc'd.
char *tui_dir_name(const char *path) {
    if (path == nullptr)
        return nullptr;
    const char *slash = std::strrchr(path, '/');
    if (slash == nullptr)
        return strdup("./");  // a bare name lies in the current directory
    return strndup(path, static_cast<size_t>(slash - path) + 1);
}

namespace {

// A whole double as an int; out of range it stops at the ends (a cast
// would be undefined), NaN gives 0.
int to_int(double whole) {
    if (std::isnan(whole))
        return 0;
    if (whole <= INT_MIN)
        return INT_MIN;
    if (whole >= INT_MAX)
        return INT_MAX;
    return static_cast<int>(whole);
}

}  // namespace

int tui_floor(double value) { return to_int(std::floor(value)); }

int tui_ceil(double value) { return to_int(-std::floor(-value)); }
