// The text area kind.
#include "tui/textarea.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "tui/form.h"
#include "tui/frame.h"
#include "tui/input.h"
#include "tui/kind.h"
#include "tui/text_kind.h"
#include "tui/util.h"

namespace {

tui_textarea_t *self(tui_widget_t *widget) { return static_cast<tui_textarea_t *>(widget); }

tui_grid_edit_t grid_of(const tui_textarea_t *area) {
    return {.text = area->text,
            .size = area->buffer_size + 3,
            .limit = area->buffer_size,
            .width = area->shown_width,
            .rows = area->shown_rows,
            .logical_rows = area->logical_rows,
            .top = area->top_row,
            .row = area->cursor_row,
            .column = area->cursor_column};
}

// Runs one edit of the grid and keeps the cursor it leaves.
template <class Edit>
tui_edit_result_t edit_grid(tui_textarea_t *area, Edit edit) {
    tui_grid_edit_t grid = grid_of(area);
    tui_edit_result_t result = edit(&grid);
    area->top_row = grid.top;
    area->cursor_row = grid.row;
    area->cursor_column = grid.column;
    return result;
}

int hidden(const tui_textarea_t *area) { return tui_display_is_hidden(area->display_type); }

// The area's own keys, after the hooks and bindings.

tui_text_step_t end_normal(tui_textarea_t *area) {
    // More than min_length characters, not just as many.
    if (tui_text_length(area->text) < area->min_length + 1)
        return TUI_TEXT_BELL;
    return TUI_TEXT_END;
}

tui_text_step_t swap(tui_textarea_t *area) { return tui_text_step(edit_grid(area, tui_grid_swap)); }

tui_text_step_t clear(tui_textarea_t *area) {
    if (area->text[0] != '\0')
        tui_textarea_clear(area);
    return TUI_TEXT_GO_ON;
}

tui_text_step_t paste(tui_textarea_t *area) {
    if (g_tui_paste_buffer == nullptr)
        return TUI_TEXT_BELL;
    tui_textarea_set_text(area, g_tui_paste_buffer);
    tui_textarea_draw(area, area->boxed);
    return TUI_TEXT_GO_ON;
}

tui_text_step_t cut(tui_textarea_t *area) {
    if (tui_text_copy(area->text, hidden(area)) != TUI_EDIT_DONE)
        return TUI_TEXT_BELL;
    tui_textarea_clear(area);
    return TUI_TEXT_GO_ON;
}

tui_text_step_t copy(tui_textarea_t *area) {
    return tui_text_step(tui_text_copy(area->text, hidden(area)));
}

tui_text_step_t down(tui_textarea_t *area) { return tui_text_step(edit_grid(area, tui_grid_down)); }

tui_text_step_t up(tui_textarea_t *area) { return tui_text_step(edit_grid(area, tui_grid_up)); }

tui_text_step_t back(tui_textarea_t *area) {
    tui_textarea_cursor_back(area, nullptr, nullptr);  // rings the bell itself
    return TUI_TEXT_GO_ON;
}

tui_text_step_t right(tui_textarea_t *area) {
    return tui_text_step(edit_grid(area, tui_grid_right));
}

tui_text_step_t home(tui_textarea_t *area) {
    edit_grid(area, [](tui_grid_edit_t *grid) {
        tui_grid_home(grid);
        return TUI_EDIT_DONE;
    });
    return TUI_TEXT_GO_ON;
}

tui_text_step_t end(tui_textarea_t *area) {
    edit_grid(area, [](tui_grid_edit_t *grid) {
        tui_grid_end(grid);
        return TUI_EDIT_DONE;
    });
    return TUI_TEXT_GO_ON;
}

tui_text_step_t backspace(tui_textarea_t *area) {
    return tui_text_step(edit_grid(area, tui_grid_backspace));
}

tui_text_step_t remove(tui_textarea_t *area) {
    return tui_text_step(edit_grid(area, tui_grid_delete));
}

tui_text_step_t typed(tui_textarea_t *area, int key) {
    if (area->display_type == TUI_DISPLAY_VIEWONLY ||
        static_cast<int>(std::strlen(area->text)) >= area->buffer_size)
        return TUI_TEXT_BELL;
    if (area->key_filter != nullptr)
        area->key_filter(area, key);
    return TUI_TEXT_GO_ON;
}

const tui_text_key_t<tui_textarea_t> AREA_KEYS[] = {
    {.key = 9, .act = end_normal, .changes = false},
    {.key = KEY_ENTER, .act = end_normal, .changes = false},
    {.key = 27, .act = tui_text_escape<tui_textarea_t>, .changes = false},
    {.key = 12, .act = tui_text_redraw_form<tui_textarea_t>, .changes = false},
    {.key = 20, .act = swap, .changes = true},
    {.key = 21, .act = clear, .changes = true},
    {.key = 22, .act = paste, .changes = true},
    {.key = 24, .act = cut, .changes = true},
    {.key = 25, .act = copy, .changes = false},
    {.key = KEY_DOWN, .act = down, .changes = false},
    {.key = KEY_UP, .act = up, .changes = false},
    {.key = KEY_LEFT, .act = back, .changes = false},
    {.key = KEY_RIGHT, .act = right, .changes = false},
    {.key = KEY_HOME, .act = home, .changes = false},
    {.key = KEY_END, .act = end, .changes = false},
    {.key = KEY_BACKSPACE, .act = backspace, .changes = true},
    {.key = KEY_DC, .act = remove, .changes = true},
};

}  // namespace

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

tui_textarea_t::~tui_textarea_t() {
    tui_free_cells(label_cells);
    std::free(text);
}

tui_textarea_t *tui_textarea_create(tui_form_t *form, int x, int y, const char *title,
                                    const char *label, chtype field_attr, chtype filler,
                                    tui_display_t display_type, int width, int rows,
                                    int logical_rows, int min_length, int boxed, int shadow) {
    WINDOW *parent = form != nullptr ? form->window : nullptr;
    int parent_columns = parent != nullptr ? getmaxx(parent) : -1;
    int parent_rows = parent != nullptr ? getmaxy(parent) : -1;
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
    int total = tui_widget_set_title(area, title, needed);
    int extra = std::max(0, (total - needed) / 2);
    area->box_width = total;
    area->box_height = entry_rows + 2 + area->title_count;
    tui_frame_cut(parent, &area->box_width, &area->box_height);
    area->shown_width = std::min(entry_width, area->box_width - area->label_length - 2);
    area->shown_rows = std::min(entry_rows, area->box_height - area->title_count - 2);
    long long size = static_cast<long long>(area->shown_width) * logical_rows + 1;
    if (area->shown_width < 1 || area->shown_rows < 1 || size < 1 || size > INT_MAX - 3) {
        tui_widget_destroy(area);
        return nullptr;
    }
    area->window.reset(tui_frame_open(parent, &x, &y, area->box_width, area->box_height, 0));
    int row = y + area->title_count + 1;
    if (WINDOW *window = area->window.get()) {
        if (area->label_length > 0)
            area->label_window.reset(subwin(window, area->shown_rows, area->label_length + 2,
                                            row, x + extra + 1));
        area->field_window.reset(subwin(window, area->shown_rows, area->shown_width, row,
                                        x + area->label_length + extra + 1));
    }
    area->buffer_size = static_cast<int>(size);
    area->text = static_cast<char *>(std::calloc(static_cast<size_t>(size) + 3, 1));
    if (area->field_window == nullptr || area->text == nullptr) {
        tui_widget_destroy(area);
        return nullptr;
    }
    keypad(area->field_window.get(), TRUE);
    area->parent_window = parent;
    area->field_attr = field_attr;
    area->filler = filler;
    area->hidden_char = filler;
    area->key_window = area->window.get();
    area->display_type = display_type;
    area->min_length = min_length;
    area->shadow = shadow;
    area->logical_rows = logical_rows;
    area->focusable = 1;
    area->key_filter = tui_textarea_default_filter;
    if (shadow)
        area->shadow_window.reset(
            tui_frame_shadow(parent, x, y, area->box_width, area->box_height, 0));
    if (tui_form_register(form, TUI_KIND_TEXTAREA, area) != 0) {
        tui_widget_destroy(area);
        return nullptr;
    }
    return area;
}

char *tui_textarea_run(tui_textarea_t *area, const int *keys) {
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
        wrefresh(area->window.get());
    }
    if (WINDOW *label = area->label_window.get()) {
        tui_put_cells(label, 0, 0, area->label_cells, TUI_POS_HORIZONTAL, 0, area->label_length);
        wrefresh(label);
    }
    tui_textarea_draw_text(area);
}

int tui_textarea_on_mouse(tui_widget_t *, int, int, mmask_t) { return TUI_KEY_CLICK; }

void tui_textarea_erase(tui_widget_t *widget) {
    if (!tui_widget_exists(widget))
        return;
    tui_textarea_t *area = self(widget);
    tui_frame_erase(area, {area->field_window.get(), area->label_window.get(), area->window.get(),
                           area->shadow_window.get()});
}

void tui_textarea_move(tui_widget_t *widget, int x, int y, int relative, int refresh) {
    tui_textarea_t *area = self(widget);
    WINDOW *parent = area->form != nullptr ? area->form->window : area->parent_window;
    tui_frame_move(parent, area->window.get(), area->box_width, area->box_height, x, y, relative,
                   {area->window.get(), area->field_window.get(), area->label_window.get(),
                    area->shadow_window.get()});
    if (refresh)
        tui_textarea_draw(area, area->boxed);
}

int tui_textarea_handle_key(tui_widget_t *widget, int key) {
    return tui_text_handle_key(self(widget), key, AREA_KEYS, typed, tui_textarea_draw_text);
}

void tui_textarea_focus(tui_widget_t *widget) {
    tui_textarea_t *area = self(widget);
    wmove(area->field_window.get(), area->cursor_row, area->cursor_column);
    wrefresh(area->field_window.get());
}

void tui_textarea_unfocus(tui_widget_t *widget) { wrefresh(self(widget)->field_window.get()); }

void tui_textarea_save_result(tui_widget_t *) {}

void tui_textarea_load_result(tui_widget_t *) {}

void tui_textarea_destroy(tui_widget_t *widget) {
    // The windows, label and text go with the record, subwindows first.
    tui_clear_bindings(TUI_KIND_TEXTAREA, widget);
    tui_form_unregister(TUI_KIND_TEXTAREA, widget);
}

void tui_textarea_set_background(tui_widget_t *widget, chtype attr) {
    tui_textarea_t *area = self(widget);
    tui_frame_background({area->window.get(), area->field_window.get(), area->label_window.get()},
                         attr);
}

void tui_textarea_set(tui_textarea_t *area, const char *text, int min_length, int boxed) {
    tui_textarea_set_text(area, text);
    tui_textarea_set_min(area, min_length);
    tui_textarea_set_box(area, boxed);
}

void tui_textarea_set_text(tui_textarea_t *area, const char *text) {
    if (area == nullptr)
        return;
    edit_grid(area, [text](tui_grid_edit_t *grid) {
        tui_grid_set(grid, text);
        return TUI_EDIT_DONE;
    });
    if (text != nullptr)
        tui_textarea_draw_text(area);
}

char *tui_textarea_get_text(tui_textarea_t *area) { return area != nullptr ? area->text : nullptr; }

void tui_textarea_clear(tui_textarea_t *area) {
    if (area == nullptr)
        return;
    edit_grid(area, [](tui_grid_edit_t *grid) {
        tui_grid_clear(grid);
        return TUI_EDIT_DONE;
    });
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
    if (area == nullptr)
        return 0;
    area->boxed = boxed;
    area->border_width = boxed != 0 ? 1 : 0;
    return area->border_width;
}

int tui_textarea_get_box(tui_textarea_t *area) { return area != nullptr ? area->boxed : 0; }

void tui_textarea_set_filter(tui_textarea_t *area, tui_key_filter_fn_t filter) {
    if (area != nullptr)
        area->key_filter = filter;
}

int tui_textarea_set_top(tui_textarea_t *area, int row) {
    if (area == nullptr)
        return 0;
    row = std::max(row, 0);
    int changed = row != area->top_row;
    area->top_row = row;
    return changed;
}

int tui_textarea_set_cursor(tui_textarea_t *area, int row, int column) {
    if (area == nullptr)
        return 0;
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
    tui_grid_edit_t grid = grid_of(area);
    return tui_grid_cursor(&grid);
}

void tui_textarea_draw_text(tui_textarea_t *area) {
    if (area == nullptr || area->text == nullptr)
        return;
    tui_widget_draw_title(area->window.get(), area);
    wrefresh(area->window.get());
    WINDOW *entry = area->field_window.get();
    const char *text = area->text;
    bool shown = !hidden(area);
    chtype filler = tui_text_shown_filler(area->filler);
    long long first = static_cast<long long>(area->top_row) * area->shown_width;
    int offset = tui_text_offset(text, static_cast<int>(std::min<long long>(first, INT_MAX)));
    for (int row = 0; row < area->shown_rows; ++row) {
        for (int column = 0; column < area->shown_width; ++column) {
            if (shown && text[offset] != '\0') {
                tui_text_put_char(entry, row, column, text, offset, area->field_attr);
                offset += tui_text_char_size(text, offset);
            } else {
                mvwaddch(entry, row, column, filler);
            }
        }
    }
    wmove(entry, area->cursor_row, area->cursor_column);
    wrefresh(entry);
}

void tui_textarea_default_filter(tui_widget_t *widget, int key) {
    tui_textarea_t *area = self(widget);
    int c = tui_display_filter(area->display_type, key);
    // The low byte 255: a refused key's -1, and the character 255 too.
    if ((c & 0xff) == 0xff ||
        edit_grid(area, [c](tui_grid_edit_t *grid) {
            return tui_grid_insert(grid, static_cast<char>(c));
        }) != TUI_EDIT_DONE)
        tui_beep();
    tui_textarea_draw_text(area);
}
