// Rendered rows of markup.
#include "tui/text_rows.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "tui/draw.h"
#include "tui/util.h"

namespace {

// Clears first so each row's cells go back through tui_free_cells before the arrays go. The
// pointers are then nulled and capacity set to 0, so a second call (the destructor after
// tui_text_rows_free) loops over nothing and frees only null pointers.
void release(tui_text_rows_t *rows) {
    tui_text_rows_clear(rows);
    std::free(rows->cells);
    std::free(rows->lengths);
    std::free(rows->widths);
    std::free(rows->justifications);
    std::free(rows->offsets);
    rows->cells = nullptr;
    rows->lengths = nullptr;
    rows->widths = nullptr;
    rows->justifications = nullptr;
    rows->offsets = nullptr;
    rows->capacity = 0;
}

// Row i's columns from its cells; a row that could not be converted is
// empty.
void measure(tui_text_rows_t *rows, int i) {
    // A null row, from a failed conversion or from tui_text_rows_put with no cells, is forced to
    // length 0 so its columns are measured over zero cells.
    if (rows->cells[i] == nullptr)
        rows->lengths[i] = 0;
    rows->widths[i] = tui_cells_columns(rows->cells[i], rows->lengths[i]);
}

}  // namespace

tui_text_rows_t::~tui_text_rows_t() { release(this); }

// Builds the new arrays in a local record and swaps only on success. On failure the caller's rows
// are untouched, and made's destructor frees whatever calloc did return. After the swap, made
// holds the old arrays and frees them on return.
int tui_text_rows_alloc(tui_text_rows_t *rows, int capacity) {
    if (capacity < 0)
        return -1;
    tui_text_rows_t made;
    // One entry beyond capacity: with capacity 3 each array has 4 entries, and entry 3 stays null
    // and zero.
    size_t n = static_cast<size_t>(capacity) + 1;
    made.cells = static_cast<chtype **>(std::calloc(n, sizeof(chtype *)));
    made.lengths = static_cast<int *>(std::calloc(n, sizeof(int)));
    made.widths = static_cast<int *>(std::calloc(n, sizeof(int)));
    made.justifications = static_cast<int *>(std::calloc(n, sizeof(int)));
    made.offsets = static_cast<int *>(std::calloc(n, sizeof(int)));
    if (made.cells == nullptr || made.lengths == nullptr || made.widths == nullptr ||
        made.justifications == nullptr || made.offsets == nullptr)
        return -1;
    made.capacity = capacity;
    // The justification is set explicitly because calloc's zero is not assumed to equal
    // TUI_POS_LEFT.
    for (int i = 0; i < capacity; ++i)
        made.justifications[i] = TUI_POS_LEFT;
    tui_text_rows_swap(rows, &made);
    return 0;
}

void tui_text_rows_free(tui_text_rows_t *rows) { release(rows); }

// Every field is exchanged, count included, so each record stays consistent with its own arrays.
void tui_text_rows_swap(tui_text_rows_t *a, tui_text_rows_t *b) {
    std::swap(a->cells, b->cells);
    std::swap(a->lengths, b->lengths);
    std::swap(a->widths, b->widths);
    std::swap(a->justifications, b->justifications);
    std::swap(a->offsets, b->offsets);
    std::swap(a->capacity, b->capacity);
    std::swap(a->count, b->count);
}

// Negative count counts as 0. With capacity 4 and count 6, rows 0 to 3 are filled and 2 is
// returned. The offsets stay at the 0 set by the clear.
int tui_text_rows_set(tui_text_rows_t *rows, const char *const *texts, int count) {
    tui_text_rows_clear(rows);
    count = std::max(count, 0);
    int used = std::min(count, rows->capacity);
    for (int i = 0; i < used; ++i) {
        const char *text = texts != nullptr ? texts[i] : nullptr;
        rows->cells[i] = tui_markup_to_cells(text, &rows->lengths[i], &rows->justifications[i]);
        measure(rows, i);
    }
    rows->count = used;
    return count - used;
}

void tui_text_rows_clear(tui_text_rows_t *rows) {
    // Walks the whole capacity, not just count, because render and put may fill rows at or past
    // count.
    for (int i = 0; i < rows->capacity; ++i) {
        tui_free_cells(rows->cells[i]);
        rows->cells[i] = nullptr;
        rows->lengths[i] = 0;
        rows->widths[i] = 0;
        rows->justifications[i] = TUI_POS_LEFT;
        rows->offsets[i] = 0;
    }
    rows->count = 0;
}

void tui_text_rows_justify(tui_text_rows_t *rows, int width) {
    for (int i = 0; i < rows->count; ++i)
        rows->offsets[i] = tui_justify_offset(width, rows->widths[i], rows->justifications[i]);
}

int tui_text_rows_widest(const tui_text_rows_t *rows) {
    int widest = 0;
    for (int i = 0; i < rows->count; ++i)
        widest = std::max(widest, rows->widths[i]);
    return widest;
}

int tui_text_rows_total(const tui_text_rows_t *rows) {
    // Summed in long long and capped at INT_MAX, so many wide rows cannot overflow the int result.
    long long total = 0;
    for (int i = 0; i < rows->count; ++i)
        total += rows->widths[i];
    return static_cast<int>(std::min<long long>(total, INT_MAX));
}

void tui_text_rows_draw(WINDOW *window, const tui_text_rows_t *rows, int x, int y, int shown) {
    // A negative shown draws nothing; null rows are skipped.
    shown = std::min(shown, rows->count);
    for (int i = 0; i < shown; ++i)
        if (rows->cells[i] != nullptr)
            tui_put_cells(window, x + rows->offsets[i], y + i, rows->cells[i],
                          TUI_POS_HORIZONTAL, 0, rows->lengths[i]);
}

// Unlike set, this justifies at once, so the row can be drawn without a separate justify call.
int tui_text_rows_render(tui_text_rows_t *rows, int i, const char *markup, int width) {
    if (i < 0 || i >= rows->capacity)
        return 0;
    tui_free_cells(rows->cells[i]);
    rows->cells[i] = tui_markup_to_cells(markup, &rows->lengths[i], &rows->justifications[i]);
    measure(rows, i);
    rows->offsets[i] = tui_justify_offset(width, rows->widths[i], rows->justifications[i]);
    return rows->widths[i];
}

void tui_text_rows_put(tui_text_rows_t *rows, int i, chtype *cells, int length) {
    // The cells are freed even when the index is out of range, since ownership passes to the rows
    // in every case.
    if (i < 0 || i >= rows->capacity) {
        tui_free_cells(cells);
        return;
    }
    tui_free_cells(rows->cells[i]);
    rows->cells[i] = cells;
    rows->lengths[i] = length;
    measure(rows, i);
    rows->justifications[i] = TUI_POS_LEFT;
    rows->offsets[i] = 0;
}

void tui_text_rows_free_row(tui_text_rows_t *rows, int i) {
    tui_text_rows_put(rows, i, nullptr, 0);
}

// Each row's fields are copied into the larger arrays. Each old cells pointer is nulled so that
// grown, which holds the old arrays after the swap, frees only arrays and not the moved rows when
// it is destroyed.
int tui_text_rows_grow(tui_text_rows_t *rows, int capacity) {
    if (capacity <= rows->capacity)
        return 0;
    tui_text_rows_t grown;
    if (tui_text_rows_alloc(&grown, capacity) != 0)
        return -1;
    for (int i = 0; i < rows->capacity; ++i) {
        grown.cells[i] = rows->cells[i];
        grown.lengths[i] = rows->lengths[i];
        grown.widths[i] = rows->widths[i];
        grown.justifications[i] = rows->justifications[i];
        grown.offsets[i] = rows->offsets[i];
        rows->cells[i] = nullptr;
    }
    grown.count = rows->count;
    tui_text_rows_swap(rows, &grown);
    return 0;
}

namespace {

// Row to takes what row from holds; row from is left empty.
void move_row(tui_text_rows_t *rows, int to, int from) {
    // Whatever the destination held is freed first, so a row rendered at or past count is
    // discarded when insert moves a row onto it.
    tui_free_cells(rows->cells[to]);
    rows->cells[to] = rows->cells[from];
    rows->lengths[to] = rows->lengths[from];
    rows->widths[to] = rows->widths[from];
    rows->justifications[to] = rows->justifications[from];
    rows->offsets[to] = rows->offsets[from];
    rows->cells[from] = nullptr;
    rows->lengths[from] = 0;
    rows->widths[from] = 0;
    rows->justifications[from] = TUI_POS_LEFT;
    rows->offsets[from] = 0;
}

}  // namespace

void tui_text_rows_remove(tui_text_rows_t *rows, int first, int n) {
    if (first < 0 || n <= 0 || first >= rows->count)
        return;
    // With count 6, first 1 and n 2: rows 1 and 2 are freed, rows 3, 4 and 5 move to 1, 2 and 3,
    // and count becomes 4. An n past the end is cut, so first 1 and n 10 on count 5 frees rows 1
    // to 4.
    n = std::min(n, rows->count - first);
    for (int i = first; i < first + n; ++i)
        tui_text_rows_free_row(rows, i);
    for (int i = first + n; i < rows->count; ++i)
        move_row(rows, i - n, i);
    rows->count -= n;
}

int tui_text_rows_insert(tui_text_rows_t *rows, int index) {
    // index equal to count appends. The room check guarantees that row count exists to move into.
    if (index < 0 || index > rows->count || rows->count >= rows->capacity)
        return -1;
    // Moves from the top down so no row is overwritten before it moves: with count 3 and index 1,
    // row 2 goes to 3, then row 1 to 2.
    for (int i = rows->count; i > index; --i)
        move_row(rows, i, i - 1);
    ++rows->count;
    return 0;
}

void tui_text_rows_draw_scrolled(WINDOW *window, const tui_text_rows_t *rows, int first,
                                 int shown, int left, int x, int y) {
    for (int i = 0; i < shown; ++i) {
        int n = first + i;
        if (n < 0 || n >= rows->count || rows->cells[n] == nullptr)
            continue;
        // Computed in long long so a large offset or left cannot overflow. Example: x 2, offset 0,
        // left 5 gives start -3, so 5 columns must be cut.
        long long start = 0LL + x + rows->offsets[n] - left;  // where the row's column 0 belongs
        int blank = 0;
        // tui_cells_skip is asked for the x - start columns to cut and returns the first cell to
        // draw. Through blank it gives the columns left empty before that cell, and drawing starts
        // at x + blank.
        int skip = start < x ? tui_cells_skip(rows->cells[n], rows->lengths[n],
                                              static_cast<int>(std::min<long long>(x - start, INT_MAX)), &blank)
                             : 0;
        // Every cell lies left of x, so nothing of this row shows.
        if (skip >= rows->lengths[n])
            continue;
        long long column = start < x ? x + blank : start;
        tui_put_cells(window, static_cast<int>(column), y + i, rows->cells[n],
                      TUI_POS_HORIZONTAL, skip, rows->lengths[n]);
    }
}
