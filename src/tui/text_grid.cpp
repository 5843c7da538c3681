// The cursor rules of a text laid out in rows of cells: the text area. The
// cursor is a cell index over the layout, so that for text one column a
// character every rule reads as it would with one byte a cell; the edits
// themselves work on the character under the cursor and then put the
// cursor back on that character's new cell.
#include <algorithm>
#include <cstring>
#include <vector>

#include "tui/text_edit.h"

namespace {

int byte_length(const char *text) { return static_cast<int>(std::strlen(text)); }

// The layout of the text: where each character starts, the cell after the
// text last.
class grid_layout_t {
public:
    explicit grid_layout_t(const tui_grid_edit_t *edit) : starts_(tui_grid_cells(edit)) {}

    int count() const { return static_cast<int>(starts_.size()) - 1; }
    int end() const { return starts_.back(); }
    // The cell of character index (the end for the position after the
    // text).
    int cell_of(int index) const {
        return starts_[static_cast<size_t>(std::clamp(index, 0, count()))];
    }
    // The character on a cell, or the count at or past the end: the last
    // character that starts on or before it (a wide character's second
    // cell, and the padding before a wide character that went on to the
    // next row, belong to the one before).
    int index_of(int cell) const {
        if (cell >= end())
            return count();
        auto after = std::upper_bound(starts_.begin(), starts_.end() - 1, cell);
        return std::max(0, static_cast<int>(after - starts_.begin()) - 1);
    }
    // The first cell of the character on a cell; cells at or past the end
    // stay.
    int snap(int cell) const { return cell >= end() ? cell : cell_of(index_of(cell)); }

private:
    std::vector<int> starts_;
};

void set_cell(tui_grid_edit_t *edit, int cell) {
    edit->row = cell / edit->width - edit->top;
    edit->column = cell % edit->width;
}

// The cursor on a cell, the rows scrolled as little as they can be to show
// it.
void show(tui_grid_edit_t *edit, int cell) {
    int row = cell / edit->width;
    if (row < edit->top)
        edit->top = row;
    else if (row >= edit->top + edit->rows)
        edit->top = row - edit->rows + 1;
    set_cell(edit, cell);
}

// The cursor on a cell: in the rows shown when it lies there, else placed
// as after a text that ends there.
void show_or_place(tui_grid_edit_t *edit, int cell) {
    int row = cell / edit->width;
    if (row >= edit->top && row < edit->top + edit->rows)
        set_cell(edit, cell);
    else
        tui_grid_place(edit, cell);
}

}  // namespace

int tui_grid_cursor(const tui_grid_edit_t *edit) {
    return (edit->top + edit->row) * edit->width + edit->column;
}

int tui_grid_index(const tui_grid_edit_t *edit) {
    grid_layout_t layout(edit);
    int cell = tui_grid_cursor(edit);
    if (cell >= layout.end())
        return layout.count() + (cell - layout.end());
    return layout.index_of(cell);
}

std::vector<int> tui_grid_cells(const tui_grid_edit_t *edit) {
    std::vector<tui_text_char_t> chars = tui_text_chars(edit->text);
    std::vector<int> starts;
    starts.reserve(chars.size() + 1);
    int width = edit->width;
    int cell = 0;
    for (const tui_text_char_t &c : chars) {
        // A row narrower than a wide character holds it in one cell.
        int columns = edit->hidden ? 1 : std::min(c.columns, width);
        if (columns > 1 && cell % width + columns > width)
            cell += width - cell % width;
        starts.push_back(cell);
        cell += columns;
    }
    starts.push_back(cell);
    return starts;
}

void tui_grid_place(tui_grid_edit_t *edit, int cell) {
    int width = edit->width;
    edit->column = cell % width;
    if (cell < edit->rows * width) {
        edit->top = 0;
        edit->row = cell / width;
    } else {
        edit->top = cell / width - edit->rows + 1;
        edit->row = edit->rows - 1;
    }
}

tui_edit_result_t tui_grid_back(tui_grid_edit_t *edit, int *moved, int *scrolled) {
    int cell = tui_grid_cursor(edit);
    int top = edit->top;
    if (cell > 0)
        show(edit, grid_layout_t(edit).snap(cell - 1));
    if (moved != nullptr)
        *moved = cell > 0;
    if (scrolled != nullptr)
        *scrolled = edit->top != top;
    return cell > 0 ? TUI_EDIT_DONE : TUI_EDIT_REFUSED;
}

tui_edit_result_t tui_grid_up(tui_grid_edit_t *edit) {
    if (edit->row > 0)
        --edit->row;
    else if (edit->top > 0)
        --edit->top;
    else
        return TUI_EDIT_REFUSED;
    set_cell(edit, grid_layout_t(edit).snap(tui_grid_cursor(edit)));
    return TUI_EDIT_DONE;
}

tui_edit_result_t tui_grid_down(tui_grid_edit_t *edit) {
    grid_layout_t layout(edit);
    if (edit->row == edit->rows - 1) {
        if (edit->top >= edit->logical_rows - edit->rows ||
            (edit->top + edit->row + 1) * edit->width > layout.end())
            return TUI_EDIT_REFUSED;
        ++edit->top;
    } else {
        if (tui_grid_cursor(edit) + edit->width >= layout.end())
            return TUI_EDIT_REFUSED;
        ++edit->row;
    }
    set_cell(edit, layout.snap(tui_grid_cursor(edit)));
    return TUI_EDIT_DONE;
}

tui_edit_result_t tui_grid_right(tui_grid_edit_t *edit) {
    grid_layout_t layout(edit);
    int cell = tui_grid_cursor(edit);
    bool in_text = cell < layout.end();
    // Past the end the cursor goes on only from a last column, to the next
    // row.
    if (!in_text && edit->column < edit->width - 1)
        return TUI_EDIT_REFUSED;
    int target = in_text ? layout.cell_of(layout.index_of(cell) + 1) : cell + 1;
    // Below the rows shown, while the buffer's rows last.
    if (target / edit->width >= edit->top + edit->rows &&
        edit->top + edit->row + 1 > edit->logical_rows)
        return TUI_EDIT_REFUSED;
    show(edit, target);
    return TUI_EDIT_DONE;
}

void tui_grid_home(tui_grid_edit_t *edit) {
    edit->top = 0;
    edit->row = 0;
    edit->column = 0;
}

void tui_grid_end(tui_grid_edit_t *edit) { tui_grid_place(edit, grid_layout_t(edit).end()); }

namespace {

// Removes the character on the cursor's cell, whose first cell the cursor
// then stands on in the new layout; refused past the end.
tui_edit_result_t remove_at_cursor(tui_grid_edit_t *edit) {
    grid_layout_t before(edit);
    int cell = tui_grid_cursor(edit);
    if (cell >= before.end())
        return TUI_EDIT_REFUSED;
    int index = before.index_of(cell);
    if (tui_text_remove(edit->text, index) != TUI_EDIT_DONE)
        return TUI_EDIT_REFUSED;
    show(edit, grid_layout_t(edit).cell_of(index));
    return TUI_EDIT_DONE;
}

}  // namespace

tui_edit_result_t tui_grid_backspace(tui_grid_edit_t *edit) {
    const tui_grid_edit_t before = *edit;
    if (edit->text[0] == '\0' || tui_grid_back(edit, nullptr, nullptr) != TUI_EDIT_DONE)
        return TUI_EDIT_REFUSED;
    const bool on_a_character = tui_grid_cursor(edit) < grid_layout_t(edit).end();
    if (remove_at_cursor(edit) == TUI_EDIT_DONE)
        return TUI_EDIT_DONE;
    // A character that may not go (the bytes around it would join) keeps
    // the cursor where it was too.
    if (on_a_character)
        *edit = before;
    return TUI_EDIT_REFUSED;
}

tui_edit_result_t tui_grid_delete(tui_grid_edit_t *edit) { return remove_at_cursor(edit); }

tui_edit_result_t tui_grid_swap(tui_grid_edit_t *edit) {
    grid_layout_t before(edit);
    int cell = tui_grid_cursor(edit);
    int index = before.index_of(cell);
    if (cell >= before.end() || index >= before.count() - 1 ||
        tui_text_swap(edit->text, index) != TUI_EDIT_DONE)
        return TUI_EDIT_REFUSED;
    show(edit, grid_layout_t(edit).cell_of(index));
    return TUI_EDIT_DONE;
}

tui_edit_result_t tui_grid_insert(tui_grid_edit_t *edit, wchar_t c) {
    if (c == 0 || byte_length(edit->text) >= edit->limit)
        return TUI_EDIT_REFUSED;
    grid_layout_t before(edit);
    if (tui_grid_cursor(edit) > before.end())
        show_or_place(edit, before.end());
    int next = 0;
    if (tui_text_insert(edit->text, edit->limit, before.index_of(tui_grid_cursor(edit)), c,
                        &next) < 0)
        return TUI_EDIT_REFUSED;
    show(edit, grid_layout_t(edit).cell_of(next));
    return TUI_EDIT_DONE;
}

void tui_grid_set(tui_grid_edit_t *edit, const char *source) {
    if (source == nullptr) {
        tui_text_clear(edit->text, edit->size);
        return;
    }
    tui_text_assign(edit->text, edit->size, edit->limit, source);
    tui_grid_end(edit);
}

void tui_grid_clear(tui_grid_edit_t *edit) {
    tui_text_clear(edit->text, edit->size);
    tui_grid_home(edit);
}
