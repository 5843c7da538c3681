// Title rows of widgets, and backgrounds given as markup.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "tui/draw.h"
#include "tui/util.h"

namespace {

// Holds a 64-bit value to the int range, so sums such as 1 - INT_MIN or widest plus border cannot
// wrap when cast back to int.
int clamp_int(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

}  // namespace

// Returns the width the widget needs. A negative width is a fixed request: -40 gives 1 - (-40) =
// 41. Otherwise it is the larger of the given width and the widest line plus both borders: widest
// 10, border_width 1 and width 8 give max(12, 8) = 12.
int tui_widget_set_title(tui_widget_t *widget, const char *title, int width) {
    if (widget == nullptr)
        return width;
    // The old title goes first, so when the split or an allocation fails below, the widget ends up
    // with no title and the given width comes back unchanged.
    tui_widget_clear_title(widget);
    char **lines = tui_split_at(title, '\n');
    // The split gives none for a none or empty title, which leaves the widget without title rows.
    if (lines == nullptr)
        return width;
    int count = tui_string_list_len(lines);
    // The arrays are zeroed, so a line whose conversion fails stays a none row with length and
    // offset 0, and the draw loop skips it.
    auto *rows = static_cast<chtype **>(std::calloc(count + 1, sizeof(chtype *)));
    auto *offsets = static_cast<int *>(std::calloc(count + 1, sizeof(int)));
    auto *lengths = static_cast<int *>(std::calloc(count + 1, sizeof(int)));
    if (rows == nullptr || offsets == nullptr || lengths == nullptr) {
        std::free(rows);
        std::free(offsets);
        std::free(lengths);
        tui_string_list_free(lines);
        return width;
    }
    // Each line is converted once (a line that cannot be stays an empty
    // row); its justification waits in offsets until the width is known.
    // Widths and places are counted in columns.
    long long widest = 0;
    for (int i = 0; i < count; ++i) {
        rows[i] = tui_markup_to_cells(lines[i], &lengths[i], &offsets[i]);
        widest = std::max<long long>(widest, tui_cells_columns(rows[i], lengths[i]));
    }
    int border = 2 * widget->border_width;
    // The justification pass runs only after needed is fixed, because each offset depends on the
    // inner width needed - border.
    int needed = width < 0 ? clamp_int(1LL - width)
                           : clamp_int(std::max<long long>(widest + border, width));
    for (int i = 0; i < count; ++i)
        offsets[i] = tui_justify_offset(needed - border, tui_cells_columns(rows[i], lengths[i]),
                                        offsets[i]);
    tui_string_list_free(lines);
    // The widget now owns the three arrays and every row; tui_widget_clear_title frees them.
    widget->title_rows = rows;
    widget->title_offsets = offsets;
    widget->title_lengths = lengths;
    widget->title_count = count;
    return needed;
}

void tui_widget_draw_title(WINDOW *window, tui_widget_t *widget) {
    if (widget == nullptr)
        return;
    // Title row i is drawn on window row i, starting after the left border and shifted by that
    // row's offset.
    for (int i = 0; i < widget->title_count; ++i)
        if (widget->title_rows[i] != nullptr)
            tui_put_cells(window, widget->border_width + widget->title_offsets[i], i,
                          widget->title_rows[i], TUI_POS_HORIZONTAL, 0, widget->title_lengths[i]);
}

void tui_widget_clear_title(tui_widget_t *widget) {
    if (widget == nullptr)
        return;
    // After the rows and arrays are freed, the count is reset to 0, so a later draw or a second
    // clear does nothing.
    for (int i = 0; i < widget->title_count; ++i)
        tui_free_cells(widget->title_rows[i]);
    std::free(widget->title_rows);
    std::free(widget->title_offsets);
    std::free(widget->title_lengths);
    widget->title_rows = nullptr;
    widget->title_offsets = nullptr;
    widget->title_lengths = nullptr;
    widget->title_count = 0;
}

// Only the first cell of the converted markup reaches the kind's set_background slot; any further
// cells are ignored.
void tui_widget_set_background_markup(tui_widget_t *widget, const char *markup) {
    if (widget == nullptr || markup == nullptr)
        return;
    chtype *cells = tui_markup_to_cells(markup, nullptr, nullptr);
    // When the conversion fails or the kind has no set_background slot, the background stays as it
    // was, and the cells are freed in every case.
    if (cells != nullptr && widget->ops != nullptr && widget->ops->set_background != nullptr)
        widget->ops->set_background(widget, cells[0]);
    tui_free_cells(cells);
}
