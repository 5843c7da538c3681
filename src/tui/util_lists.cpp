// String and cell lists: length, growth, copies, freeing, sorting and prefix
// search.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "tui/util.h"

namespace {

// Entries before the none that ends the list.
template <class Entry>
int list_len(Entry *const *list) {
    // A none list has length 0, so callers may pass a list that has not been made yet.
    int n = 0;
    if (list != nullptr)
        while (list[n] != nullptr)
            ++n;
    return n;
}

}  // namespace

int tui_string_list_len(char *const *list) { return list_len(list); }

int tui_string_list_count(char *const *list) { return list_len(list); }

int tui_cell_list_len(chtype *const *list) { return list_len(list); }

int tui_string_list_add(char ***list, const char *text, int index, int capacity) {
    // The index limit keeps the doubling below from overflowing. Bad input, like a failed realloc,
    // returns the old capacity and leaves the list untouched.
    if (list == nullptr || index < 0 || index > INT_MAX / 2 - 2)
        return capacity;
    int needed = 1;
    // needed is the smallest power of two that holds index + 2 entries: index 4 needs 6, which
    // gives 8. A later add at index 5 needs 7 and fits, so no realloc happens.
    while (needed < index + 2)
        needed *= 2;
    // A none list is always allocated, even when the capacity passed in claims there is room.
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

namespace {

// A copy of every entry and the end marker; none, with nothing left
// allocated, when memory runs out.
template <class Entry, class Copy>
Entry **list_dup(Entry *const *list, int count, Copy copy, void (*free_entry)(Entry *)) {
    // calloc zeroes the extra entry, which becomes the end marker without a separate store.
    auto *out = static_cast<Entry **>(std::calloc(static_cast<size_t>(count) + 1, sizeof(Entry *)));
    if (out == nullptr)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        out[i] = copy(list[i]);
        // When one copy fails, every copy made before it is freed, so the caller gets none and
        // nothing leaks.
        if (out[i] == nullptr) {
            for (int j = 0; j < i; ++j)
                free_entry(out[j]);
            std::free(out);
            return nullptr;
        }
    }
    return out;
}

void free_string(char *text) { std::free(text); }

template <class Entry>
void free_first(Entry **array, int n, void (*free_entry)(Entry *)) {
    if (array == nullptr)
        return;
    // Entries are freed from n - 1 down to 0; a negative n frees nothing.
    for (int i = n - 1; i >= 0; --i) {
        free_entry(array[i]);
        array[i] = nullptr;
    }
}

}  // namespace

void tui_free_string_list_n(char **array, int n) { free_first(array, n, free_string); }

void tui_free_cell_list_n(chtype **array, int n) { free_first(array, n, tui_free_cells); }

char **tui_string_list_dup(char *const *list) {
    return list_dup(list, tui_string_list_len(list), tui_strdup, free_string);
}

chtype **tui_cell_list_dup(chtype *const *list) {
    return list_dup(list, tui_cell_list_len(list), tui_cells_dup, tui_free_cells);
}

int tui_string_compare(const void *a, const void *b) {
    const char *left = *static_cast<const char *const *>(a);
    const char *right = *static_cast<const char *const *>(b);
    // When either side is none, the result is -1, 0 or 1 from the two non-none flags, so a none
    // string sorts before every string.
    if (left == nullptr || right == nullptr)
        return (left != nullptr) - (right != nullptr);
    return std::strcmp(left, right);
}

void tui_sort_strings(char **array, int count) {
    if (array != nullptr && count > 1)
        std::qsort(array, static_cast<size_t>(count), sizeof(char *), tui_string_compare);
}

// strncmp over the length of text compares only a prefix. With {"ab", "ac", "b"}, the text "ac"
// returns 1, while "aa" stops at "ab" and returns -1. An empty text matches the first entry.
int tui_find_prefix(char *const *sorted, int count, const char *text) {
    if (sorted == nullptr || text == nullptr)
        return -1;
    size_t length = std::strlen(text);
    int last = -1;
    // The walk also stops at the first none entry, even when count is larger.
    for (int i = 0; i < count && sorted[i] != nullptr; ++i) {
        int comparison = std::strncmp(sorted[i], text, length);
        if (comparison == 0)
            return i;
        if (comparison > 0)
            break;
        last = comparison;
    }
    return last;
}
