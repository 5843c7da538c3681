// A row of buttons: places, hit test, drawing, steps.
#include "tui/button_row.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "tui/draw.h"
#include "tui/form.h"
#include "tui/kind.h"
#include "tui/util.h"

namespace {

// Places past the int range stay at its end: such a button is off every
// window, which the writers skip.
int add(long long a, long long b) {
    // Sums in long long and clamps, so INT_MAX - 1 + 5 gives INT_MAX instead of wrapping.
    return static_cast<int>(std::clamp<long long>(a + b, INT_MIN, INT_MAX));
}

}  // namespace

tui_button_row_t::~tui_button_row_t() {
    std::free(x);
    std::free(y);
}

// Frees any previous places first so the row can be initialised again; count is 0 until everything
// has succeeded.
int tui_button_row_init(tui_button_row_t *row, const char *const *labels, int count) {
    std::free(row->x);
    std::free(row->y);
    row->x = nullptr;
    row->y = nullptr;
    row->count = 0;
    if (count < 0 || tui_text_rows_alloc(&row->labels, count) != 0)
        return -1;
    // One spare slot so count 0 still gets a non-null allocation.
    size_t n = static_cast<size_t>(count) + 1;
    row->x = static_cast<int *>(std::calloc(n, sizeof(int)));
    row->y = static_cast<int *>(std::calloc(n, sizeof(int)));
    if (row->x == nullptr || row->y == nullptr) {
        // Releases the label rows allocated just before, so a failed init holds no labels.
        tui_text_rows_alloc(&row->labels, 0);
        return -1;
    }
    tui_text_rows_set(&row->labels, labels, count);
    row->count = count;
    return 0;
}

int tui_button_row_width(const tui_button_row_t *row) { return tui_text_rows_total(&row->labels); }

// widths needs room for columns ints. Button c * rows + r sits in column c, so with rows 2,
// columns 2 and 3 buttons, column 0 holds buttons 0 and 1 and column 1 holds button 2; the sum is
// capped at INT_MAX.
int tui_button_row_column_widths(const tui_button_row_t *row, int rows, int columns, int *widths) {
    long long sum = 0;
    for (int c = 0; c < columns; ++c) {
        widths[c] = 0;
        for (int r = 0; r < rows; ++r) {
            long long i = static_cast<long long>(c) * rows + r;
            if (i >= row->count)
                break;
            widths[c] = std::max(widths[c], tui_button_row_length(row, static_cast<int>(i)));
        }
        sum += widths[c];
    }
    return static_cast<int>(std::min<long long>(sum, INT_MAX));
}

void tui_button_row_place_grid(tui_button_row_t *row, const tui_button_grid_t *grid) {
    int rows = std::max(grid->rows, 1);
    int columns = std::max(grid->columns, 1);
    // The first column is indented by half the gap.
    int column_x = grid->column_gap / 2;
    for (int i = 0; i < row->count; ++i) {
        int column = i / rows;
        int r = i % rows;
        if (r == 0 && column > 0)
            column_x = add(column_x, 0LL + grid->column_gap +
                                         grid->column_widths[(column - 1) % columns] +
                                         grid->border);
        row->x[i] = column_x;
        // Rows are row_gap + 1 lines apart: with top 2 and row_gap 1, the second row is at 4.
        row->y[i] = add(grid->top, static_cast<long long>(r) * (grid->row_gap + 1LL));
    }
}

void tui_button_row_place_line(tui_button_row_t *row, int y, int first, int gap) {
    int x = first;
    for (int i = 0; i < row->count; ++i) {
        row->x[i] = x;
        row->y[i] = y;
        // Labels run one after another: first 1, labels 4 wide and gap 2 give x 1, 7, 13.
        x = add(x, 0LL + tui_button_row_length(row, i) + gap);
    }
}

// Changes only the line; the x places stay as they were.
void tui_button_row_set_line(tui_button_row_t *row, int y) {
    for (int i = 0; i < row->count; ++i)
        row->y[i] = y;
}

int tui_button_row_hit(const tui_button_row_t *row, int x, int y) {
    // The test is inclusive of x + length, so a 4-wide label at 5 takes columns 5 to 9; the first
    // match wins.
    for (int i = 0; i < row->count; ++i)
        if (row->y[i] == y && row->x[i] <= x &&
            x <= static_cast<long long>(row->x[i]) + tui_button_row_length(row, i))
            return i;
    return -1;
}

void tui_button_row_draw(WINDOW *window, const tui_button_row_t *row, int current,
                         chtype highlight) {
    const tui_text_rows_t &labels = row->labels;
    // Every label is drawn plain first, then the current one is drawn again with the highlight.
    for (int i = 0; i < row->count; ++i)
        tui_put_cells(window, row->x[i], row->y[i], labels.cells[i], TUI_POS_HORIZONTAL, 0,
                      labels.lengths[i]);
    // A current index outside the row leaves every button plain and the cursor where it was.
    if (current < 0 || current >= row->count)
        return;
    tui_put_cells_attr(window, row->x[current], row->y[current], labels.cells[current],
                       highlight, TUI_POS_HORIZONTAL, 0, labels.lengths[current]);
    wmove(window, row->y[current], row->x[current]);
}

int tui_button_row_step(int current, int count, int step, int wrap) {
    if (count <= 0)
        return -1;
    long long target = static_cast<long long>(current) + step;
    if (target >= 0 && target < count)
        return static_cast<int>(target);
    if (!wrap)
        return -1;
    // Wrapping adds count after the remainder so negative targets land in range: current 0 with
    // step -1 and count 3 gives (-1 % 3 + 3) % 3 = 2, and current 2 with step 1 gives 0.
    return static_cast<int>((target % count + count) % count);
}

namespace {

// The end of a key that did not end the widget.
int settle(tui_widget_t *widget, tui_exit_reason_t *exit_copy, const tui_button_keys_t *keys) {
    // Redraws, clears the exit reason and reports no result, so the widget keeps running.
    keys->redraw(widget);
    tui_set_exit_reason(widget, exit_copy, 0);
    widget->result_value.number = -1;
    return 0;
}

}  // namespace

int tui_button_keys_handle(tui_widget_t *widget, tui_exit_reason_t *exit_copy, int current,
                           const tui_button_keys_t *keys, int key) {
    switch (tui_key_begin(widget, exit_copy, key)) {
    // A key handled by a binding returns at once, with no redraw and no tui_key_end.
    case TUI_KEY_BOUND:
        widget->result_value.number = -1;
        return 0;
    case TUI_KEY_SWALLOWED:
        return settle(widget, exit_copy, keys);
    case TUI_KEY_OWN:
        break;
    }
    const tui_button_key_t *entry = nullptr;
    // Scans the table in order and stops at the first entry for the key; a key not in the table is
    // ignored.
    for (size_t i = 0; i < keys->size && entry == nullptr; ++i)
        if (keys->table[i].key == key)
            entry = &keys->table[i];
    tui_button_action_t action = entry != nullptr ? entry->action : TUI_BUTTON_IGNORE;
    // Choosing and escaping end the widget: neither redraws nor calls tui_key_end. Only choosing
    // returns 1, with the current index as the result; escaping leaves -1.
    if (action == TUI_BUTTON_CHOOSE || action == TUI_BUTTON_ESCAPE) {
        tui_set_exit_reason(widget, exit_copy, action == TUI_BUTTON_CHOOSE ? KEY_ENTER : 27);
        widget->result_value.number = action == TUI_BUTTON_CHOOSE ? current : -1;
        return action == TUI_BUTTON_CHOOSE;
    }
    if (action == TUI_BUTTON_MOVE) {
        keys->move(widget, *entry);
    } else if (action == TUI_BUTTON_BEEP) {
        tui_beep();
    } else if (action == TUI_BUTTON_REDRAW_FORM) {
        tui_form_repaint(widget->form);
    }
    // Every key that did not end the widget gets here, including ignored ones, so each is closed
    // and the widget redrawn.
    tui_key_end(widget, key);
    return settle(widget, exit_copy, keys);
}
