// Rendered rows of markup.
#include "tui/text_rows.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "tui/draw.h"
#include "tui/util.h"

namespace {

void release(tui_text_rows_t *rows) {
    tui_text_rows_clear(rows);
    std::free(rows->cells);
    std::free(rows->lengths);
    std::free(rows->justifications);
    std::free(rows->offsets);
    rows->cells = nullptr;
    rows->lengths = nullptr;
    rows->justifications = nullptr;
    rows->offsets = nullptr;
    rows->capacity = 0;
}

}  // namespace

tui_text_rows_t::~tui_text_rows_t() { release(this); }

int tui_text_rows_alloc(tui_text_rows_t *rows, int capacity) {
    release(rows);
    if (capacity < 0)
        return -1;
    size_t n = static_cast<size_t>(capacity) + 1;
    rows->cells = static_cast<chtype **>(std::calloc(n, sizeof(chtype *)));
    rows->lengths = static_cast<int *>(std::calloc(n, sizeof(int)));
    rows->justifications = static_cast<int *>(std::calloc(n, sizeof(int)));
    rows->offsets = static_cast<int *>(std::calloc(n, sizeof(int)));
    if (rows->cells == nullptr || rows->lengths == nullptr || rows->justifications == nullptr ||
        rows->offsets == nullptr) {
        release(rows);
        return -1;
    }
    rows->capacity = capacity;
    for (int i = 0; i < capacity; ++i)
        rows->justifications[i] = TUI_POS_LEFT;
    return 0;
}

int tui_text_rows_set(tui_text_rows_t *rows, const char *const *texts, int count) {
    tui_text_rows_clear(rows);
    count = std::max(count, 0);
    int used = std::min(count, rows->capacity);
    for (int i = 0; i < used; ++i) {
        const char *text = texts != nullptr ? texts[i] : nullptr;
        rows->cells[i] = tui_markup_to_cells(text, &rows->lengths[i], &rows->justifications[i]);
        if (rows->cells[i] == nullptr)
            rows->lengths[i] = 0;
    }
    rows->count = used;
    return count - used;
}

void tui_text_rows_clear(tui_text_rows_t *rows) {
    for (int i = 0; i < rows->capacity; ++i) {
        tui_free_cells(rows->cells[i]);
        rows->cells[i] = nullptr;
        rows->lengths[i] = 0;
        rows->justifications[i] = TUI_POS_LEFT;
        rows->offsets[i] = 0;
    }
    rows->count = 0;
}

void tui_text_rows_justify(tui_text_rows_t *rows, int width) {
    for (int i = 0; i < rows->count; ++i)
        rows->offsets[i] = tui_justify_offset(width, rows->lengths[i], rows->justifications[i]);
}

int tui_text_rows_widest(const tui_text_rows_t *rows) {
    int widest = 0;
    for (int i = 0; i < rows->count; ++i)
        widest = std::max(widest, rows->lengths[i]);
    return widest;
}

int tui_text_rows_total(const tui_text_rows_t *rows) {
    long long total = 0;
    for (int i = 0; i < rows->count; ++i)
        total += rows->lengths[i];
    return static_cast<int>(std::min<long long>(total, INT_MAX));
}

void tui_text_rows_draw(WINDOW *window, const tui_text_rows_t *rows, int x, int y, int shown) {
    shown = std::min(shown, rows->count);
    for (int i = 0; i < shown; ++i)
        if (rows->cells[i] != nullptr)
            tui_put_cells(window, x + rows->offsets[i], y + i, rows->cells[i],
                          TUI_POS_HORIZONTAL, 0, rows->lengths[i]);
}
