// Strings, string and cell lists, splitting, digits, floor and ceiling,
// position names.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tui/markup.h"
#include "tui/util.h"

void tui_beep() {
    beep();
    std::fflush(stdout);
}

void tui_free_chars(char *text) { std::free(text); }

void tui_free_cells(chtype *cells) { std::free(cells); }

char *tui_strdup(const char *text) { return text != nullptr ? strdup(text) : nullptr; }

int tui_cells_len(const chtype *cells) {
    int n = 0;
    if (cells != nullptr)
        while (cells[n] != 0)
            ++n;
    return n;
}

int tui_string_list_len(char *const *list) {
    int n = 0;
    if (list != nullptr)
        while (list[n] != nullptr)
            ++n;
    return n;
}

int tui_string_list_count(char *const *list) { return tui_string_list_len(list); }

int tui_cell_list_len(chtype *const *list) {
    int n = 0;
    if (list != nullptr)
        while (list[n] != nullptr)
            ++n;
    return n;
}

int tui_string_list_add(char ***list, const char *text, int index, int capacity) {
    if (list == nullptr || index < 0 || index > INT_MAX / 2 - 2)
        return capacity;
    int needed = 1;
    while (needed < index + 2)
        needed *= 2;
    if (needed > capacity || *list == nullptr) {
        void *grown = std::realloc(*list, sizeof(char *) * needed);
        if (grown == nullptr)
            return capacity;
        *list = static_cast<char **>(grown);
        capacity = needed;
    }
    (*list)[index] = tui_strdup(text);
    (*list)[index + 1] = nullptr;
    return capacity;
}

void tui_string_list_free(char **list) {
    if (list == nullptr)
        return;
    for (char **entry = list; *entry != nullptr; ++entry)
        std::free(*entry);
    std::free(list);
}

void tui_cells_list_free(chtype **list) {
    if (list == nullptr)
        return;
    for (chtype **entry = list; *entry != nullptr; ++entry)
        tui_free_cells(*entry);
    std::free(list);
}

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

int tui_digit_count(int n) {
    long long v = n;
    int digits = v < 0 ? 2 : 1;
    for (v = v < 0 ? -v : v; v >= 10; v /= 10)
        ++digits;
    return digits;
}

char *tui_base_name(const char *path) {
    if (path == nullptr || *path == 0)
        return nullptr;
    // The last "/" is looked for from the last character down to the second.
    for (size_t i = std::strlen(path) - 1; i >= 1; --i)
        if (path[i] == '/')
            return strdup(path + i + 1);
    return strdup(path);
}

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

int tui_position_from_name(const char *text) {
    if (text == nullptr)
        return 0;
    const struct {
        const char *name;
        int position;
    } names[] = {{"TOP", TUI_POS_TOP},       {"BOTTOM", TUI_POS_BOTTOM}, {"LEFT", TUI_POS_LEFT},
                 {"RIGHT", TUI_POS_RIGHT},   {"CENTER", TUI_POS_CENTER}};
    for (const auto &entry : names)
        if (std::strcmp(text, entry.name) == 0)
            return entry.position;
    long value = std::strtol(text, nullptr, 0);
    return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}
