// The text field kind.
#include "tui/field.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <type_traits>

#include "tui/form.h"
#include "tui/frame.h"
#include "tui/input.h"
#include "tui/kind.h"
#include "tui/text_kind.h"
#include "tui/util.h"

namespace {

// A plain static cast with no kind check: the widget must be a field.
tui_field_t *self(tui_widget_t *widget) { return static_cast<tui_field_t *>(widget); }

// Presents the field's buffer, limits, scroll and cursor to the line editor. The editor changes
// the text in place through the pointer.
tui_line_edit_t line_of(const tui_field_t *field) {
    return {.text = field->text,
            .size = field->buffer_size,
            .limit = field->max_length,
            .width = field->shown_width,
            .left = field->left_char,
            .column = field->cursor_column,
            .hidden = tui_text_hidden(field)};
}

// Only the scroll and the cursor come back: the buffer was edited in place, and the size and limit
// are not changed by an edit.
void keep(tui_field_t *field, const tui_line_edit_t &edit) {
    field->left_char = edit.left;
    field->cursor_column = edit.column;
}

// Runs one edit of the line and keeps the cursor it leaves; an edit that
// cannot be refused counts as done.
template <class Edit>
tui_edit_result_t edit_line(tui_field_t *field, Edit edit) {
    // The view is rebuilt from the field on each call, so edits always start from the field's
    // current state.
    tui_line_edit_t line = line_of(field);
    tui_edit_result_t result = TUI_EDIT_DONE;
    // Edits that return nothing (tui_line_set, tui_line_end, tui_line_clear) keep TUI_EDIT_DONE;
    // the others give their own result.
    if constexpr (std::is_void_v<decltype(edit(&line))>)
        edit(&line);
    else
        result = edit(&line);
    // Runs even when the edit was refused, so a refused edit still stores whatever scroll and
    // cursor it left.
    keep(field, line);
    return result;
}

// The field's own keys, after the hooks and bindings.

tui_text_step_t end_normal(tui_field_t *field) {
    // Tab and Enter end the field only once the text reaches min_length as tui_text_length counts
    // it: with a minimum of 3, "ab" rings the bell and the field stays.
    if (tui_text_length(field->text) < field->min_length)
        return TUI_TEXT_BELL;
    return TUI_TEXT_END;
}

// A key that edits the line: refused edits ring the bell.
template <auto Edit>
tui_text_step_t line_key(tui_field_t *field) {
    // Templated on the edit, so each row of the key table gets its own act function.
    return tui_text_step(edit_line(field, Edit));
}

using field_key_t = tui_text_key_t<tui_field_t>;
// The plain numbers are control codes: 9 Tab, 27 Escape, 12 Ctrl-L, 20 Ctrl-T, 21 Ctrl-U, 22
// Ctrl-V, 24 Ctrl-X, 25 Ctrl-Y. changes is true for the rows whose act can alter the text. Up and
// Down only ring the bell in a one-line field.
const field_key_t FIELD_KEYS[] = {
    {.key = 9, .act = end_normal, .changes = false},
    {.key = KEY_ENTER, .act = end_normal, .changes = false},
    {.key = 27, .act = tui_text_escape<tui_field_t>, .changes = false},
    {.key = 12, .act = tui_text_redraw_form<tui_field_t>, .changes = false},
    {.key = 20, .act = line_key<tui_line_swap>, .changes = true},
    {.key = 21, .act = tui_text_clear_key<tui_field_t, tui_field_clear_text>, .changes = true},
    {.key = 22, .act = tui_text_paste_key<tui_field_t, tui_field_set_text>, .changes = true},
    {.key = 24, .act = tui_text_cut_key<tui_field_t, tui_field_clear_text>, .changes = true},
    {.key = 25, .act = tui_text_copy_key<tui_field_t>, .changes = false},
    {.key = KEY_UP, .act = tui_text_bell<tui_field_t>, .changes = false},
    {.key = KEY_DOWN, .act = tui_text_bell<tui_field_t>, .changes = false},
    {.key = KEY_LEFT, .act = line_key<tui_line_left>, .changes = false},
    {.key = KEY_RIGHT, .act = line_key<tui_line_right>, .changes = false},
    {.key = KEY_HOME, .act = line_key<tui_line_home>, .changes = false},
    {.key = KEY_END, .act = line_key<tui_line_end>, .changes = false},
    {.key = KEY_BACKSPACE, .act = line_key<tui_line_backspace>, .changes = true},
    {.key = KEY_DC, .act = line_key<tui_line_delete>, .changes = true},
};

}  // namespace

// Each field made by tui_field_create gets this table through tui_widget_alloc. The result kind is
// a string, the field's text.
const tui_widget_ops_t TUI_FIELD_OPS = tui_kind_ops({
    .kind = TUI_KIND_FIELD,
    .result_kind = TUI_RESULT_STRING,
    .draw = tui_field_draw,
    .on_mouse = tui_field_on_mouse,
    .erase = tui_field_erase,
    .move = tui_field_move,
    .handle_key = tui_field_handle_key,
    .focus = tui_field_focus,
    .unfocus = tui_field_unfocus,
    .save_result = tui_field_save_result,
    .load_result = tui_field_load_result,
    .destroy = tui_field_destroy,
    .set_background = tui_field_set_background,
    .keep_view = tui_field_keep_view,
    .show_view = tui_field_show_view,
});

// The text buffer is calloc'd in tui_field_create, so it is released with std::free.
tui_field_t::~tui_field_t() {
    tui_free_cells(label_cells);
    std::free(text);
}

// With a border (b = 1), an entry of 20 columns and a 6-column label, needed is 28. A title
// needing 34 gives extra = 3, which moves the label and the entry 3 columns right, centring them
// under the title.
tui_field_t *tui_field_create(tui_form_t *form, int x, int y, const char *title,
                              const char *label, chtype field_attr, chtype filler,
                              tui_display_t display_type, int width, int min_length,
                              int max_length, int boxed, int shadow) {
    WINDOW *parent = form != nullptr ? form->window : nullptr;
    if (parent == nullptr)
        return nullptr;
    int columns = getmaxx(parent);
    auto *field = tui_widget_alloc<tui_field_t>(&TUI_FIELD_OPS);
    if (field == nullptr)
        return nullptr;
    int b = tui_field_set_box(field, boxed);
    int entry = tui_resolve_size(columns, width, 0);
    if (label != nullptr)
        field->label_cells = tui_markup_to_cells(label, &field->label_length, nullptr);
    int needed = entry + 2 * b + field->label_length;
    int total = tui_widget_set_title(field, title, needed);
    int extra = std::max(0, (total - needed) / 2);
    field->box_width = total;
    field->box_height = 2 * b + 1 + field->title_count;
    // The frame may cut the box to fit the parent; the entry then gets only what remains after the
    // label and the border.
    tui_frame_cut(parent, &field->box_width, &field->box_height);
    field->shown_width = std::min(entry, field->box_width - field->label_length - 2 * b);
    max_length = std::max(max_length, 0);
    // Fewer than one entry column fails. The bound on max_length keeps buffer_size = max_length +
    // 3 within int.
    if (field->shown_width < 1 || max_length > INT_MAX - 3) {
        tui_widget_destroy(field);
        return nullptr;
    }
    tui_frame_make(field, parent, &x, &y, field->box_width, field->box_height,
                   TUI_FRAME_SUBWINDOW);
    // The entry row lies below the title lines and the top border.
    int row = y + field->title_count + b;
    if (field->window != nullptr) {
        field->field_window.reset(subwin(field->window.get(), 1, field->shown_width, row,
                                         x + field->label_length + extra + b));
    }
    // The buffer is zero-filled, so the field starts with an empty text. tui_field_set_max later
    // clamps to this size minus 3.
    field->buffer_size = max_length + 3;
    field->text = static_cast<char *>(std::calloc(static_cast<size_t>(field->buffer_size), 1));
    // Failing after the frame is made, tui_widget_destroy ends whatever was already built.
    if (field->field_window == nullptr || field->text == nullptr) {
        tui_widget_destroy(field);
        return nullptr;
    }
    // A label window is made only when the label has columns.
    if (field->label_length > 0)
        field->label_window.reset(
            subwin(field->window.get(), 1, field->label_length, row, x + extra + b));
    field->key_window = field->field_window.get();
    field->max_length = max_length;
    return tui_text_finish_create(field, form, x, y,
                                  {.field_attr = field_attr,
                                   .filler = filler,
                                   .display_type = display_type,
                                   .min_length = min_length,
                                   .shadow = shadow,
                                   .shadow_window = TUI_FRAME_SUBWINDOW,
                                   .key_filter = tui_field_default_filter});
}

char *tui_field_run(tui_field_t *field, const int *keys) {
    if (!tui_widget_kind_valid(field, TUI_KIND_FIELD))
        return nullptr;
    return tui_text_run(field, &field->exit_copy, field->text, keys, TUI_TEXT_LIST_KEEPS_NORMAL);
}

// The shadow goes first, so the box and title are drawn over it; the label and the text come last.
void tui_field_draw(tui_widget_t *widget, int boxed) {
    tui_field_t *field = self(widget);
    tui_refresh_shadow(field->shadow_window.get());
    if (boxed)
        tui_widget_draw_box(field->window.get(), field);
    tui_widget_draw_title(field->window.get(), field);
    tui_refresh(field->window.get());
    tui_text_draw_label(field);
    tui_field_draw_text(field);
}

int tui_field_on_mouse(tui_widget_t *, int, int, mmask_t) {
    // The click only moves the focus here: the router gives it to any
    // widget that answers.
    return KEY_MOUSE;
}

void tui_field_erase(tui_widget_t *field) { tui_text_erase<tui_field_t>(field); }

void tui_field_move(tui_widget_t *field, int x, int y, int relative, int refresh) {
    tui_text_move<tui_field_t>(field, x, y, relative, refresh);
}

int tui_field_handle_key(tui_widget_t *widget, int key) {
    return tui_text_handle_key(self(widget), key, FIELD_KEYS, tui_text_typed<tui_field_t>,
                               tui_field_draw_text);
}

// The terminal cursor is shown and placed at the field's cursor column on the entry. curs_set acts
// on the whole terminal.
void tui_field_focus(tui_widget_t *widget) {
    tui_field_t *field = self(widget);
    WINDOW *entry = field->field_window.get();
    wbkgd(entry, COLOR_PAIR(5));
    curs_set(1);
    wmove(entry, 0, field->cursor_column);
    tui_refresh(entry);
}

// Hides the terminal cursor and redraws the whole field in the unfocused colour.
void tui_field_unfocus(tui_widget_t *widget) {
    tui_field_t *field = self(widget);
    wbkgd(field->field_window.get(), COLOR_PAIR(57));
    curs_set(0);
    tui_field_draw(field, field->boxed);
    tui_refresh(field->field_window.get());
}

void tui_field_save_result(tui_widget_t *) {}

void tui_field_load_result(tui_widget_t *) {}

void tui_field_destroy(tui_widget_t *field) { tui_text_destroy(field); }

void tui_field_set_background(tui_widget_t *field, chtype attr) {
    tui_text_set_background<tui_field_t>(field, attr);
}

// The text is set before the new limits are stored, so it is set against the maximum already in
// force.
void tui_field_set(tui_field_t *field, const char *text, int min_length, int max_length) {
    tui_field_set_text(field, text);
    tui_field_set_min(field, min_length);
    tui_field_set_max(field, max_length);
}

void tui_field_set_text(tui_field_t *field, const char *text) {
    if (field == nullptr)
        return;
    // Going through the line editor updates the scroll and the cursor along with the text.
    edit_line(field, [text](tui_line_edit_t *line) { tui_line_set(line, text); });
}

// The field's own buffer, not a copy: it changes with each edit and goes when the field does.
char *tui_field_get_text(tui_field_t *field) { return field != nullptr ? field->text : nullptr; }

void tui_field_set_max(tui_field_t *field, int max_length) {
    // The buffer keeps its size: a larger maximum would let the text run
    // past it.
    if (field != nullptr)
        field->max_length = std::clamp(max_length, 0, field->buffer_size - 3);
}

int tui_field_get_max(tui_field_t *field) { return field != nullptr ? field->max_length : 0; }

void tui_field_set_min(tui_field_t *field, int min_length) {
    // Stored as given: it is not checked against the maximum. It only matters when Tab or Enter
    // tries to end the field.
    if (field != nullptr)
        field->min_length = min_length;
}

int tui_field_get_min(tui_field_t *field) { return field != nullptr ? field->min_length : 0; }

void tui_field_set_filler(tui_field_t *field, chtype filler) {
    if (field != nullptr)
        field->filler = filler;
}

chtype tui_field_get_filler(tui_field_t *field) { return field != nullptr ? field->filler : 0; }

void tui_field_set_hidden_char(tui_field_t *field, chtype hidden_char) {
    if (field != nullptr)
        field->hidden_char = hidden_char;
}

chtype tui_field_get_hidden_char(tui_field_t *field) {
    return field != nullptr ? field->hidden_char : 0;
}

int tui_field_set_box(tui_field_t *field, int boxed) { return tui_text_set_box(field, boxed); }

int tui_field_get_box(tui_field_t *field) { return field != nullptr ? field->boxed : 0; }

void tui_field_set_text_attr(tui_field_t *field, chtype attr, int cursor_visibility) {
    if (field == nullptr)
        return;
    // The attribute becomes the entry's background and the one characters are drawn with; curs_set
    // changes the cursor for the whole terminal.
    wbkgd(field->field_window.get(), attr);
    field->field_attr = attr;
    curs_set(cursor_visibility);
}

void tui_field_set_filter(tui_field_t *field, tui_key_filter_fn_t filter) {
    if (field != nullptr)
        field->key_filter = filter;
}

void tui_field_cursor_to_end(tui_field_t *field) {
    if (field != nullptr)
        edit_line(field, tui_line_end);
}

void tui_field_clear_text(tui_field_t *field) {
    if (field == nullptr)
        return;
    // Clearing the buffer draws nothing, so the entry is blanked with the filler right here.
    edit_line(field, tui_line_clear);
    WINDOW *entry = field->field_window.get();
    mvwhline(entry, 0, 0, tui_text_shown_filler(field->filler), field->shown_width);
    tui_refresh(entry);
}

// Fills the shown width with the filler, then draws from the character at left_char, which
// tui_text_offset turns into a byte offset. A hidden text shows one hidden_char per character,
// each one column.
void tui_field_draw_text(tui_field_t *field) {
    if (field == nullptr)
        return;
    WINDOW *entry = field->field_window.get();
    mvwhline(entry, 0, 0, tui_text_shown_filler(field->filler), field->shown_width);
    const char *text = field->text;
    bool hidden = tui_text_hidden(field);
    int column = 0;
    for (int offset = tui_text_offset(text, field->left_char); text[offset] != '\0';
         offset += tui_text_char_size(text, offset)) {
        // A character that does not fit in the columns left is not drawn in
        // part: the filler stays.
        int columns = hidden ? 1 : tui_text_char_columns(text, offset);
        if (column + columns > field->shown_width)
            break;
        if (hidden)
            mvwaddch(entry, 0, column, tui_text_shown_filler(field->hidden_char));
        else
            tui_text_put_char(entry, 0, column, text, offset, field->field_attr);
        column += columns;
    }
    // Drawing moved the curses cursor, so it is put back at the field's cursor column.
    wmove(entry, 0, field->cursor_column);
    tui_refresh(entry);
}

// A key is refused either by the display type (c < 0) or by the line editor; both ring the bell.
// The text is redrawn in every case.
void tui_field_default_filter(tui_widget_t *widget, int key) {
    tui_field_t *field = self(widget);
    int c = tui_display_filter(field->display_type, key);
    if (c < 0 || edit_line(field, [c](tui_line_edit_t *line) {
                     return tui_line_insert(line, static_cast<wchar_t>(c));
                 }) != TUI_EDIT_DONE)
        tui_beep();
    tui_field_draw_text(field);
}

void tui_field_keep_view(const tui_widget_t *widget, tui_widget_view_t *view) {
    const auto *field = static_cast<const tui_field_t *>(widget);
    // A field with no buffer saves an empty text.
    view->text = field->text != nullptr ? field->text : "";
    view->left = field->left_char;
    view->column = field->cursor_column;
}

void tui_field_show_view(tui_widget_t *widget, const tui_widget_view_t &view) {
    tui_field_t *field = self(widget);
    tui_field_set_text(field, view.text.c_str());
    // The same scroll and cursor where the text came back whole in as many
    // columns; else the cursor stays after the text.
    tui_line_edit_t line = line_of(field);
    line.left = view.left;
    line.column = view.column;
    // The saved scroll and cursor come back only if the stored text equals the saved one, the
    // column lies inside the shown width, left is within the text's length, and the cursor
    // tui_line_cursor derives from them is not past the end.
    const int length = tui_text_length(field->text);
    if (field->text == view.text && view.column >= 0 && view.column < field->shown_width &&
        view.left >= 0 && view.left <= length && tui_line_cursor(&line) <= length)
        keep(field, line);
}
