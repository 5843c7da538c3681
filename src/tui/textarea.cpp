// The text area kind.
#include "tui/textarea.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "tui/form.h"
#include "tui/frame.h"
#include "tui/input.h"
#include "tui/kind.h"
#include "tui/text_kind.h"
#include "tui/util.h"

namespace {

// An unchecked downcast; callers reach it through the area's slots.
tui_textarea_t *self(tui_widget_t *widget) { return static_cast<tui_textarea_t *>(widget); }

// The grid gets copies of top, row and column, so an edit that moves them must be written back, as
// edit_grid does. The text pointer is shared, so text changes land in the area's buffer. size
// matches the buffer_size + 3 bytes allocated in tui_textarea_create.
tui_grid_edit_t grid_of(const tui_textarea_t *area) {
    return {.text = area->text,
            .size = area->buffer_size + 3,
            .limit = area->buffer_size,
            .width = area->shown_width,
            .rows = area->shown_rows,
            .logical_rows = area->logical_rows,
            .top = area->top_row,
            .row = area->cursor_row,
            .column = area->cursor_column,
            .hidden = tui_text_hidden(area)};
}

// Runs one edit of the grid and keeps the cursor it leaves; an edit that
// cannot be refused counts as done.
template <class Edit>
tui_edit_result_t edit_grid(tui_textarea_t *area, Edit edit) {
    tui_grid_edit_t grid = grid_of(area);
    tui_edit_result_t result = TUI_EDIT_DONE;
    // Chosen at compile time by the edit's return type: void edits such as tui_grid_set and
    // tui_grid_clear leave the result TUI_EDIT_DONE.
    if constexpr (std::is_void_v<decltype(edit(&grid))>)
        edit(&grid);
    else
        result = edit(&grid);
    area->top_row = grid.top;
    area->cursor_row = grid.row;
    area->cursor_column = grid.column;
    return result;
}

// The area's own keys, after the hooks and bindings.

tui_text_step_t end_normal(tui_textarea_t *area) {
    // More than min_length characters, not just as many.
    if (tui_text_length(area->text) < area->min_length + 1)
        return TUI_TEXT_BELL;
    // With min_length 2, a three-character text reaches here; a two-character one rings the bell
    // above.
    return TUI_TEXT_END;
}

// A key that edits the grid: refused edits ring the bell.
template <auto Edit>
tui_text_step_t grid_key(tui_textarea_t *area) {
    // Edit is a function taken as a template argument, so every entry in AREA_KEYS below gets its
    // own function of the shape the table needs.
    return tui_text_step(edit_grid(area, Edit));
}

tui_text_step_t back(tui_textarea_t *area) {
    // Returns TUI_TEXT_GO_ON rather than a bell step, because tui_textarea_cursor_back already
    // beeps on refusal and a second bell would follow.
    tui_textarea_cursor_back(area, nullptr, nullptr);  // rings the bell itself
    return TUI_TEXT_GO_ON;
}

// Ctrl-V replaces the text and draws the whole area.
void paste(tui_textarea_t *area, const char *text) {
    tui_textarea_set_text(area, text);
    tui_textarea_draw(area, area->boxed);
}

tui_text_step_t typed(tui_textarea_t *area, int key) {
    // Compares the text's byte length with buffer_size before anything is inserted; a view-only
    // area refuses every typed key.
    if (area->display_type == TUI_DISPLAY_VIEWONLY ||
        static_cast<int>(std::strlen(area->text)) >= area->buffer_size)
        return TUI_TEXT_BELL;
    return tui_text_typed(area, key);
}

using area_key_t = tui_text_key_t<tui_textarea_t>;
// The numeric keys are ASCII control codes: 9 Tab, 27 Escape, 12 Ctrl-L, 20 Ctrl-T, 21 Ctrl-U, 22
// Ctrl-V, 24 Ctrl-X and 25 Ctrl-Y. changes is true only for the entries whose act edits the text.
// Left goes through back, not a grid key.
const area_key_t AREA_KEYS[] = {
    {.key = 9, .act = end_normal, .changes = false},
    {.key = KEY_ENTER, .act = end_normal, .changes = false},
    {.key = 27, .act = tui_text_escape<tui_textarea_t>, .changes = false},
    {.key = 12, .act = tui_text_redraw_form<tui_textarea_t>, .changes = false},
    {.key = 20, .act = grid_key<tui_grid_swap>, .changes = true},
    {.key = 21, .act = tui_text_clear_key<tui_textarea_t, tui_textarea_clear>, .changes = true},
    {.key = 22, .act = tui_text_paste_key<tui_textarea_t, paste>, .changes = true},
    {.key = 24, .act = tui_text_cut_key<tui_textarea_t, tui_textarea_clear>, .changes = true},
    {.key = 25, .act = tui_text_copy_key<tui_textarea_t>, .changes = false},
    {.key = KEY_DOWN, .act = grid_key<tui_grid_down>, .changes = false},
    {.key = KEY_UP, .act = grid_key<tui_grid_up>, .changes = false},
    {.key = KEY_LEFT, .act = back, .changes = false},
    {.key = KEY_RIGHT, .act = grid_key<tui_grid_right>, .changes = false},
    {.key = KEY_HOME, .act = grid_key<tui_grid_home>, .changes = false},
    {.key = KEY_END, .act = grid_key<tui_grid_end>, .changes = false},
    {.key = KEY_BACKSPACE, .act = grid_key<tui_grid_backspace>, .changes = true},
    {.key = KEY_DC, .act = grid_key<tui_grid_delete>, .changes = true},
};

}  // namespace

// The mouse slot ignores where the click fell, and the save and load slots do nothing.
const tui_widget_ops_t TUI_TEXTAREA_OPS = tui_kind_ops({
    .kind = TUI_KIND_TEXTAREA,
    .result_kind = TUI_RESULT_STRING,
    .draw = tui_textarea_draw,
    .on_mouse = tui_textarea_on_mouse,
    .erase = tui_textarea_erase,
    .move = tui_textarea_move,
    .handle_key = tui_textarea_handle_key,
    .focus = tui_textarea_focus,
    .unfocus = tui_textarea_unfocus,
    .save_result = tui_textarea_save_result,
    .load_result = tui_textarea_load_result,
    .destroy = tui_textarea_destroy,
    .set_background = tui_textarea_set_background,
});

// The windows are window_ptr members and go with their own destructors; only the raw cells and the
// text buffer are freed here.
tui_textarea_t::~tui_textarea_t() {
    tui_free_cells(label_cells);
    std::free(text);
}

tui_textarea_t *tui_textarea_create(tui_form_t *form, int x, int y, const char *title,
                                    const char *label, chtype field_attr, chtype filler,
                                    tui_display_t display_type, int width, int rows,
                                    int logical_rows, int min_length, int boxed, int shadow) {
    WINDOW *parent = form != nullptr ? form->window : nullptr;
    // A missing form or form window fails before anything is allocated.
    if (parent == nullptr)
        return nullptr;
    int parent_columns = getmaxx(parent);
    int parent_rows = getmaxy(parent);
    auto *area = tui_widget_alloc<tui_textarea_t>(&TUI_TEXTAREA_OPS);
    if (area == nullptr)
        return nullptr;
    tui_textarea_set_box(area, boxed);
    // One cell around the entry area is kept for a box, boxed or not.
    int entry_width = tui_resolve_size(parent_columns, width, 0);
    int entry_rows = tui_resolve_size(parent_rows, rows, 0);
    if (label != nullptr)
        area->label_cells = tui_markup_to_cells(label, &area->label_length, nullptr);
    int needed = entry_width + area->label_length + 2;
    // The total width may exceed needed to fit the title; extra centres label and entry within it.
    // Example: needed 30 and total 40 give extra 5.
    int total = tui_widget_set_title(area, title, needed);
    int extra = std::max(0, (total - needed) / 2);
    area->box_width = total;
    area->box_height = entry_rows + 2 + area->title_count;
    // May shrink the box to fit the parent, so the shown sizes below take the smaller of the asked
    // and the room left.
    tui_frame_cut(parent, &area->box_width, &area->box_height);
    area->shown_width = std::min(entry_width, area->box_width - area->label_length - 2);
    area->shown_rows = std::min(entry_rows, area->box_height - area->title_count - 2);
    // Example: shown_width 20 and logical_rows 5 give 101 bytes. A logical_rows below 1 fails the
    // check, and so does a size whose + 3 would overflow int.
    long long size = static_cast<long long>(area->shown_width) * logical_rows + 1;
    if (area->shown_width < 1 || area->shown_rows < 1 || size < 1 || size > INT_MAX - 3) {
        tui_widget_destroy(area);
        return nullptr;
    }
    // x and y are passed by pointer and may be changed by the frame, so the rows and columns below
    // use them only after this call.
    tui_frame_make(area, parent, &x, &y, area->box_width, area->box_height, TUI_FRAME_WINDOW);
    int row = y + area->title_count + 1;
    // Without a frame window no field window is made, and the check below destroys the area.
    if (WINDOW *window = area->window.get()) {
        if (area->label_length > 0)
            area->label_window.reset(subwin(window, area->shown_rows, area->label_length + 2,
                                            row, x + extra + 1));
        area->field_window.reset(subwin(window, area->shown_rows, area->shown_width, row,
                                        x + area->label_length + extra + 1));
    }
    area->buffer_size = static_cast<int>(size);
    // Zero-filled, so the text starts empty and always ends in a terminator.
    area->text = static_cast<char *>(std::calloc(static_cast<size_t>(size) + 3, 1));
    if (area->field_window == nullptr || area->text == nullptr) {
        tui_widget_destroy(area);
        return nullptr;
    }
    area->logical_rows = logical_rows;
    return tui_text_finish_create(area, form, x, y,
                                  {.field_attr = field_attr,
                                   .filler = filler,
                                   .display_type = display_type,
                                   .min_length = min_length,
                                   .shadow = shadow,
                                   .shadow_window = TUI_FRAME_WINDOW,
                                   .key_filter = tui_textarea_default_filter});
}

char *tui_textarea_run(tui_textarea_t *area, const int *keys) {
    // The kind is checked before area's textarea fields are used.
    if (!tui_widget_kind_valid(area, TUI_KIND_TEXTAREA))
        return nullptr;
    return tui_text_run(area, &area->exit_copy, area->text, keys, TUI_TEXT_LIST_UNDECIDED);
}

void tui_textarea_draw(tui_widget_t *widget, int boxed) {
    tui_textarea_t *area = self(widget);
    // The shadow first: it lies under the box.
    tui_refresh_shadow(area->shadow_window.get());
    if (boxed) {
        tui_widget_draw_box(area->window.get(), area);
        tui_refresh(area->window.get());
    }
    tui_text_draw_label(area);
    tui_textarea_draw_text(area);
}

// Every click, wherever it falls, is reported as TUI_KEY_CLICK.
int tui_textarea_on_mouse(tui_widget_t *, int, int, mmask_t) { return TUI_KEY_CLICK; }

void tui_textarea_erase(tui_widget_t *area) { tui_text_erase<tui_textarea_t>(area); }

void tui_textarea_move(tui_widget_t *area, int x, int y, int relative, int refresh) {
    tui_text_move<tui_textarea_t>(area, x, y, relative, refresh);
}

int tui_textarea_handle_key(tui_widget_t *widget, int key) {
    // Keys not in AREA_KEYS go to typed; tui_textarea_draw_text is the redraw handed along.
    return tui_text_handle_key(self(widget), key, AREA_KEYS, typed, tui_textarea_draw_text);
}

void tui_textarea_focus(tui_widget_t *widget) {
    tui_textarea_t *area = self(widget);
    // Puts the terminal cursor on the text cursor's cell.
    wmove(area->field_window.get(), area->cursor_row, area->cursor_column);
    tui_refresh(area->field_window.get());
}

void tui_textarea_unfocus(tui_widget_t *widget) { tui_refresh(self(widget)->field_window.get()); }

void tui_textarea_save_result(tui_widget_t *) {}

void tui_textarea_load_result(tui_widget_t *) {}

void tui_textarea_destroy(tui_widget_t *area) { tui_text_destroy(area); }

void tui_textarea_set_background(tui_widget_t *area, chtype attr) {
    tui_text_set_background<tui_textarea_t>(area, attr);
}

void tui_textarea_set(tui_textarea_t *area, const char *text, int min_length, int boxed) {
    tui_textarea_set_text(area, text);
    tui_textarea_set_min(area, min_length);
    tui_textarea_set_box(area, boxed);
}

void tui_textarea_set_text(tui_textarea_t *area, const char *text) {
    if (area == nullptr)
        return;
    // A null text goes to tui_grid_set too, which empties the buffer; only a real text is drawn.
    edit_grid(area, [text](tui_grid_edit_t *grid) { tui_grid_set(grid, text); });
    if (text != nullptr)
        tui_textarea_draw_text(area);
}

char *tui_textarea_get_text(tui_textarea_t *area) { return area != nullptr ? area->text : nullptr; }

void tui_textarea_clear(tui_textarea_t *area) {
    if (area == nullptr)
        return;
    edit_grid(area, tui_grid_clear);
}

void tui_textarea_set_filler(tui_textarea_t *area, chtype filler) {
    if (area != nullptr)
        area->filler = filler;
}

chtype tui_textarea_get_filler(tui_textarea_t *area) { return area != nullptr ? area->filler : 0; }

void tui_textarea_set_hidden_char(tui_textarea_t *area, chtype hidden_char) {
    if (area != nullptr)
        area->hidden_char = hidden_char;
}

chtype tui_textarea_get_hidden_char(tui_textarea_t *area) {
    return area != nullptr ? area->hidden_char : 0;
}

void tui_textarea_set_min(tui_textarea_t *area, int min_length) {
    if (area != nullptr)
        area->min_length = min_length;
}

int tui_textarea_get_min(tui_textarea_t *area) { return area != nullptr ? area->min_length : 0; }

int tui_textarea_set_box(tui_textarea_t *area, int boxed) {
    return tui_text_set_box(area, boxed);
}

int tui_textarea_get_box(tui_textarea_t *area) { return area != nullptr ? area->boxed : 0; }

void tui_textarea_set_filter(tui_textarea_t *area, tui_key_filter_fn_t filter) {
    if (area != nullptr)
        area->key_filter = filter;
}

int tui_textarea_set_top(tui_textarea_t *area, int row) {
    if (area == nullptr)
        return 0;
    // Only negative rows are corrected; nothing is drawn, and the caller redraws.
    row = std::max(row, 0);
    int changed = row != area->top_row;
    area->top_row = row;
    return changed;
}

int tui_textarea_set_cursor(tui_textarea_t *area, int row, int column) {
    if (area == nullptr)
        return 0;
    // Example with 3 x 20 shown cells: (5, -2) becomes (2, 0).
    row = std::clamp(row, 0, area->shown_rows - 1);
    column = std::clamp(column, 0, area->shown_width - 1);
    int changed = row != area->cursor_row || column != area->cursor_column;
    area->cursor_row = row;
    area->cursor_column = column;
    return changed;
}

int tui_textarea_cursor_back(tui_textarea_t *area, int *moved, int *scrolled) {
    if (area == nullptr)
        return 0;
    // moved and scrolled go straight to tui_grid_back. The cursor is written back even when the
    // move is refused.
    if (edit_grid(area, [moved, scrolled](tui_grid_edit_t *grid) {
            return tui_grid_back(grid, moved, scrolled);
        }) != TUI_EDIT_DONE) {
        tui_beep();
        return 0;
    }
    return 1;
}

int tui_textarea_cursor_index(tui_textarea_t *area) {
    if (area == nullptr)
        return 0;
    // A read-only use of a snapshot, so nothing is written back.
    tui_grid_edit_t grid = grid_of(area);
    return tui_grid_index(&grid);
}

void tui_textarea_draw_text(tui_textarea_t *area) {
    if (area == nullptr || area->text == nullptr)
        return;
    tui_widget_draw_title(area->window.get(), area);
    tui_refresh(area->window.get());
    WINDOW *entry = area->field_window.get();
    chtype filler = tui_text_shown_filler(area->filler);
    for (int row = 0; row < area->shown_rows; ++row)
        mvwhline(entry, row, 0, filler, area->shown_width);
    if (!tui_text_hidden(area)) {
        // Each character on its first cell; the padding that a wide
        // character left at a row's end, and the cells past the text, keep
        // the filler.
        const char *text = area->text;
        tui_grid_edit_t grid = grid_of(area);
        std::vector<int> cells = tui_grid_cells(&grid);
        // Positions in the laid-out text, counted as row x shown_width + column. With width 10,
        // top_row 2 and 3 shown rows, first is 20 and past is 50; cell 37 lands on shown row 1,
        // column 7. Since first is a multiple of the width, cells[i] % width gives the same
        // column.
        long long first = static_cast<long long>(area->top_row) * area->shown_width;
        long long past = first + static_cast<long long>(area->shown_rows) * area->shown_width;
        int offset = 0;
        // The last entry of cells is not drawn as a character.
        for (size_t i = 0; i + 1 < cells.size() && cells[i] < past; ++i) {
            if (cells[i] >= first)
                tui_text_put_char(entry, static_cast<int>((cells[i] - first) / area->shown_width),
                                  cells[i] % area->shown_width, text, offset, area->field_attr);
            // offset advances for characters above top_row too, so it stays on the byte where the
            // next character starts.
            offset += tui_text_char_size(text, offset);
        }
    }
    // Placed last so the terminal cursor ends in the entry area after the fill and the characters.
    wmove(entry, area->cursor_row, area->cursor_column);
    tui_refresh(entry);
}

void tui_textarea_default_filter(tui_widget_t *widget, int key) {
    tui_textarea_t *area = self(widget);
    int c = tui_display_filter(area->display_type, key);
    // A negative c means the display type refuses the key. The area is redrawn whether or not the
    // key went in.
    if (c < 0 || edit_grid(area, [c](tui_grid_edit_t *grid) {
                     return tui_grid_insert(grid, static_cast<wchar_t>(c));
                 }) != TUI_EDIT_DONE)
        tui_beep();
    tui_textarea_draw_text(area);
}
