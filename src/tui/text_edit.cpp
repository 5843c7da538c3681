// The text of text fields and text areas: characters, edits, the paste
// buffer, and the cursor rules of a scrolled line and of a grid of rows.
#include "tui/text_edit.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

char *g_tui_paste_buffer = nullptr;

namespace {

int byte_length(const char *text) { return static_cast<int>(std::strlen(text)); }

// Decodes the character at p; the bytes it takes (1 for a byte that starts
// no valid character), 0 at the end.
int decode(const char *p, wchar_t *c) {
    auto first = static_cast<unsigned char>(*p);
    *c = static_cast<wchar_t>(first);
    if (first == 0)
        return 0;
    if (first < 0x80)
        return 1;
    std::mbstate_t state{};
    size_t available = strnlen(p, MB_LEN_MAX);
    size_t used = std::mbrtowc(c, p, available, &state);
    if (used == 0 || used > available) {
        *c = -1;  // not a character
        return 1;
    }
    return static_cast<int>(used);
}

}  // namespace

int tui_text_length(const char *text) {
    int count = 0;
    wchar_t c;
    for (int n; (n = decode(text, &c)) > 0; text += n)
        ++count;
    return count;
}

int tui_text_offset(const char *text, int index) {
    int offset = 0;
    wchar_t c;
    for (int n; index > 0 && (n = decode(text + offset, &c)) > 0; --index)
        offset += n;
    return offset;
}

int tui_text_char_size(const char *text, int offset) {
    wchar_t c;
    return decode(text + offset, &c);
}

std::string_view tui_text_char_shown(const char *text, int offset) {
    wchar_t c;
    int size = decode(text + offset, &c);
    bool plain = c >= 0x20 && c < 0x7f;
    if (size == 0 || (!plain && (c < 0x80 || wcwidth(c) != 1)))
        return "?";
    return std::string_view(text + offset, static_cast<size_t>(size));
}

int tui_text_insert(char *text, int limit, int index, char byte) {
    int bytes = byte_length(text);
    if (byte == 0 || bytes >= limit)
        return -1;
    index = std::clamp(index, 0, tui_text_length(text));
    int offset = tui_text_offset(text, index);
    std::memmove(text + offset + 1, text + offset, static_cast<size_t>(bytes - offset + 1));
    text[offset] = byte;
    return index;
}

tui_edit_result_t tui_text_remove(char *text, int index) {
    if (index < 0)
        return TUI_EDIT_REFUSED;
    int offset = tui_text_offset(text, index);
    int size = tui_text_char_size(text, offset);
    if (size == 0)
        return TUI_EDIT_REFUSED;
    int bytes = byte_length(text);
    std::memmove(text + offset, text + offset + size,
                 static_cast<size_t>(bytes - offset - size + 1));
    // What the move left behind the new end is cleared: the buffer holds
    // zeros after the text.
    std::memset(text + bytes - size, 0, static_cast<size_t>(size));
    return TUI_EDIT_DONE;
}

tui_edit_result_t tui_text_swap(char *text, int index) {
    if (index < 0)
        return TUI_EDIT_REFUSED;
    int first = tui_text_offset(text, index);
    int first_size = tui_text_char_size(text, first);
    int second_size = first_size > 0 ? tui_text_char_size(text, first + first_size) : 0;
    if (second_size == 0)
        return TUI_EDIT_REFUSED;
    char *at = text + first;
    std::rotate(at, at + first_size, at + first_size + second_size);
    return TUI_EDIT_DONE;
}

int tui_text_assign(char *text, int size, int limit, const char *source) {
    std::string copy = source != nullptr ? source : "";
    std::memset(text, 0, static_cast<size_t>(size));
    limit = std::clamp(limit, 0, size - 1);
    int bytes = 0;
    int count = 0;
    for (int n; (n = tui_text_char_size(copy.c_str(), bytes)) > 0 && bytes + n <= limit;
         bytes += n)
        ++count;
    std::memcpy(text, copy.data(), static_cast<size_t>(bytes));
    return count;
}

void tui_text_clear(char *text, int size) { std::memset(text, 0, static_cast<size_t>(size)); }

tui_edit_result_t tui_text_copy(const char *text, int hidden) {
    if (hidden || text[0] == '\0')
        return TUI_EDIT_REFUSED;
    char *copy = strdup(text);
    if (copy == nullptr)
        return TUI_EDIT_REFUSED;
    std::free(g_tui_paste_buffer);
    g_tui_paste_buffer = copy;
    return TUI_EDIT_DONE;
}

// The line.

namespace {

// Puts the cursor on character index, scrolling as little as it can.
void line_show(tui_line_edit_t *edit, int index) {
    if (index < edit->left) {
        edit->left = index;
        edit->column = 0;
    } else if (index >= edit->left + edit->width) {
        edit->left = index - (edit->width - 1);
        edit->column = edit->width - 1;
    } else {
        edit->column = index - edit->left;
    }
}

}  // namespace

int tui_line_cursor(const tui_line_edit_t *edit) { return edit->left + edit->column; }

tui_edit_result_t tui_line_left(tui_line_edit_t *edit) {
    if (tui_line_cursor(edit) <= 0)
        return TUI_EDIT_REFUSED;
    if (edit->column > 0)
        --edit->column;
    else
        --edit->left;
    return TUI_EDIT_DONE;
}

tui_edit_result_t tui_line_right(tui_line_edit_t *edit) {
    if (tui_line_cursor(edit) >= tui_text_length(edit->text))
        return TUI_EDIT_REFUSED;
    if (edit->column == edit->width - 1)
        ++edit->left;
    else
        ++edit->column;
    return TUI_EDIT_DONE;
}

void tui_line_home(tui_line_edit_t *edit) {
    edit->left = 0;
    edit->column = 0;
}

void tui_line_end(tui_line_edit_t *edit) {
    int length = tui_text_length(edit->text);
    int width = edit->width;
    if (length < width) {
        edit->left = 0;
        edit->column = length;
    } else if (byte_length(edit->text) < edit->limit) {
        edit->left = length - (width - 1);
        edit->column = width - 1;
    } else {
        edit->left = length - width;
        edit->column = width - 1;
    }
}

tui_edit_result_t tui_line_backspace(tui_line_edit_t *edit) {
    int length = tui_text_length(edit->text);
    int before = tui_line_cursor(edit) - 1;
    if (before < 0 || length == 0)
        return TUI_EDIT_REFUSED;
    tui_text_remove(edit->text, std::min(before, length - 1));
    if (edit->column > 0)
        --edit->column;
    else
        --edit->left;
    return TUI_EDIT_DONE;
}

tui_edit_result_t tui_line_delete(tui_line_edit_t *edit) {
    int at = tui_line_cursor(edit);
    if (at < 0 || at >= tui_text_length(edit->text))
        return TUI_EDIT_REFUSED;
    return tui_text_remove(edit->text, at);
}

tui_edit_result_t tui_line_swap(tui_line_edit_t *edit) {
    if (tui_line_cursor(edit) >= tui_text_length(edit->text) - 1)
        return TUI_EDIT_REFUSED;
    return tui_text_swap(edit->text, tui_line_cursor(edit));
}

tui_edit_result_t tui_line_insert(tui_line_edit_t *edit, char byte) {
    int at = tui_text_insert(edit->text, edit->limit, tui_line_cursor(edit), byte);
    if (at < 0)
        return TUI_EDIT_REFUSED;
    int next = at + 1;
    // On the last column, a text that just became full keeps the cursor on
    // its last character instead of scrolling past it, as its end does.
    if (edit->column == edit->width - 1 && next == tui_text_length(edit->text) &&
        byte_length(edit->text) >= edit->limit)
        next = at;
    line_show(edit, next);
    return TUI_EDIT_DONE;
}

void tui_line_set(tui_line_edit_t *edit, const char *source) {
    if (source == edit->text)
        return;
    if (source == nullptr) {
        tui_line_clear(edit);
        return;
    }
    tui_text_assign(edit->text, edit->size, edit->limit, source);
    tui_line_end(edit);
}

void tui_line_clear(tui_line_edit_t *edit) {
    tui_text_clear(edit->text, edit->size);
    tui_line_home(edit);
}

// The grid.

namespace {

// Puts the cursor on character index: in the rows shown when it lies there,
// else placed as after a text of that length.
void grid_show(tui_grid_edit_t *edit, int index) {
    int row = index / edit->width;
    if (row >= edit->top && row < edit->top + edit->rows) {
        edit->row = row - edit->top;
        edit->column = index % edit->width;
    } else {
        tui_grid_place(edit, index);
    }
}

}  // namespace

int tui_grid_cursor(const tui_grid_edit_t *edit) {
    return (edit->top + edit->row) * edit->width + edit->column;
}

void tui_grid_place(tui_grid_edit_t *edit, int length) {
    int width = edit->width;
    edit->column = length % width;
    if (length < edit->rows * width) {
        edit->top = 0;
        edit->row = length / width;
    } else {
        edit->top = length / width - edit->rows + 1;
        edit->row = edit->rows - 1;
    }
}

tui_edit_result_t tui_grid_back(tui_grid_edit_t *edit, int *moved, int *scrolled) {
    int did_move = 1;
    int did_scroll = 0;
    if (edit->column > 0) {
        --edit->column;
    } else if (edit->row > 0) {
        --edit->row;
        edit->column = edit->width - 1;
    } else if (edit->top > 0) {
        --edit->top;
        edit->column = edit->width - 1;
        did_scroll = 1;
    } else {
        did_move = 0;
    }
    if (moved != nullptr)
        *moved = did_move;
    if (scrolled != nullptr)
        *scrolled = did_scroll;
    return did_move ? TUI_EDIT_DONE : TUI_EDIT_REFUSED;
}

tui_edit_result_t tui_grid_up(tui_grid_edit_t *edit) {
    if (edit->row > 0)
        --edit->row;
    else if (edit->top > 0)
        --edit->top;
    else
        return TUI_EDIT_REFUSED;
    return TUI_EDIT_DONE;
}

tui_edit_result_t tui_grid_down(tui_grid_edit_t *edit) {
    int length = tui_text_length(edit->text);
    if (edit->row == edit->rows - 1) {
        if (edit->top >= edit->logical_rows - edit->rows ||
            (edit->top + edit->row + 1) * edit->width > length)
            return TUI_EDIT_REFUSED;
        ++edit->top;
    } else {
        if (tui_grid_cursor(edit) + edit->width >= length)
            return TUI_EDIT_REFUSED;
        ++edit->row;
    }
    return TUI_EDIT_DONE;
}

tui_edit_result_t tui_grid_right(tui_grid_edit_t *edit) {
    if (edit->column < edit->width - 1) {
        if (tui_grid_cursor(edit) + 1 > tui_text_length(edit->text))
            return TUI_EDIT_REFUSED;
        ++edit->column;
    } else if (edit->row < edit->rows - 1) {
        edit->column = 0;
        ++edit->row;
    } else if (edit->top + edit->row + 1 <= edit->logical_rows) {
        edit->column = 0;
        ++edit->top;
    } else {
        return TUI_EDIT_REFUSED;
    }
    return TUI_EDIT_DONE;
}

void tui_grid_home(tui_grid_edit_t *edit) {
    edit->top = 0;
    edit->row = 0;
    edit->column = 0;
}

void tui_grid_end(tui_grid_edit_t *edit) { tui_grid_place(edit, tui_text_length(edit->text)); }

tui_edit_result_t tui_grid_backspace(tui_grid_edit_t *edit) {
    if (edit->text[0] == '\0' || tui_grid_back(edit, nullptr, nullptr) != TUI_EDIT_DONE)
        return TUI_EDIT_REFUSED;
    return tui_text_remove(edit->text, tui_grid_cursor(edit));
}

tui_edit_result_t tui_grid_delete(tui_grid_edit_t *edit) {
    return tui_text_remove(edit->text, tui_grid_cursor(edit));
}

tui_edit_result_t tui_grid_swap(tui_grid_edit_t *edit) {
    if (tui_grid_cursor(edit) >= tui_text_length(edit->text) - 1)
        return TUI_EDIT_REFUSED;
    return tui_text_swap(edit->text, tui_grid_cursor(edit));
}

tui_edit_result_t tui_grid_insert(tui_grid_edit_t *edit, char byte) {
    if (byte == 0 || byte_length(edit->text) >= edit->limit)
        return TUI_EDIT_REFUSED;
    int length = tui_text_length(edit->text);
    if (tui_grid_cursor(edit) > length)
        grid_show(edit, length);
    tui_text_insert(edit->text, edit->limit, tui_grid_cursor(edit), byte);
    if (++edit->column < edit->width)
        return TUI_EDIT_DONE;
    edit->column = 0;
    if (edit->row < edit->rows - 1)
        ++edit->row;
    else
        ++edit->top;
    return TUI_EDIT_DONE;
}

void tui_grid_set(tui_grid_edit_t *edit, const char *source) {
    if (source == nullptr) {
        tui_text_clear(edit->text, edit->size);
        return;
    }
    tui_grid_place(edit, tui_text_assign(edit->text, edit->size, edit->limit, source));
}

void tui_grid_clear(tui_grid_edit_t *edit) {
    tui_text_clear(edit->text, edit->size);
    tui_grid_home(edit);
}
