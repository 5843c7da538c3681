// The cursor rules of a line scrolled sideways through a number of columns:
// the text field. Everything counts columns, so that a text of characters
// one column wide moves exactly as one byte a column would.
#include <algorithm>
#include <cstring>
#include <vector>

#include "tui/text_edit.h"

namespace {

// The line's characters with the columns each takes there, measured once
// per edit; the position after the text takes one column, the cursor's.
class line_chars_t {
public:
    explicit line_chars_t(const tui_line_edit_t *edit)
        : chars_(tui_text_chars(edit->text)), hidden_(edit->hidden != 0) {}

    int count() const { return static_cast<int>(chars_.size()); }
    int columns(int index) const {
        if (index < 0 || index >= count())
            return 1;
        return hidden_ ? 1 : chars_[static_cast<size_t>(index)].columns;
    }
    // Columns of characters from to to - 1.
    int between(int from, int to) const {
        int sum = 0;
        for (int i = std::max(from, 0); i < std::min(to, count()); ++i)
            sum += columns(i);
        return sum + std::max(0, to - std::max(from, count()));
    }

private:
    std::vector<tui_text_char_t> chars_;
    bool hidden_;
};

int byte_length(const char *text) { return static_cast<int>(std::strlen(text)); }

int cursor_of(const tui_line_edit_t *edit, const line_chars_t &chars) {
    int left = std::clamp(edit->left, 0, chars.count());
    int index = left;
    int column = 0;
    while (index < chars.count() && column + chars.columns(index) <= edit->column)
        column += chars.columns(index++);
    // A column past the text counts one a character, as a byte a column
    // would.
    if (index == chars.count())
        index += std::max(0, edit->column - column);
    return index;
}

// Puts the cursor on character index, scrolling as little as it can so that
// the character is wholly shown (a character wider than the line stands at
// its start).
void show(tui_line_edit_t *edit, const line_chars_t &chars, int index) {
    if (index < edit->left) {
        edit->left = index;
        edit->column = 0;
        return;
    }
    int column = chars.between(edit->left, index);
    while (column + chars.columns(index) > edit->width && edit->left < index)
        column -= chars.columns(edit->left++);
    edit->column = column;
}

}  // namespace

int tui_line_cursor(const tui_line_edit_t *edit) { return cursor_of(edit, line_chars_t(edit)); }

tui_edit_result_t tui_line_left(tui_line_edit_t *edit) {
    line_chars_t chars(edit);
    int at = std::min(cursor_of(edit, chars), chars.count());
    if (at <= 0)
        return TUI_EDIT_REFUSED;
    show(edit, chars, at - 1);
    return TUI_EDIT_DONE;
}

tui_edit_result_t tui_line_right(tui_line_edit_t *edit) {
    line_chars_t chars(edit);
    int at = cursor_of(edit, chars);
    if (at >= chars.count())
        return TUI_EDIT_REFUSED;
    show(edit, chars, at + 1);
    return TUI_EDIT_DONE;
}

void tui_line_home(tui_line_edit_t *edit) {
    edit->left = 0;
    edit->column = 0;
}

void tui_line_end(tui_line_edit_t *edit) {
    line_chars_t chars(edit);
    int length = chars.count();
    tui_line_home(edit);
    if (chars.between(0, length) < edit->width) {
        edit->column = chars.between(0, length);
        return;
    }
    // A full text keeps the cursor on its last character: no character
    // could be typed after it.
    show(edit, chars, byte_length(edit->text) < edit->limit ? length : length - 1);
}

tui_edit_result_t tui_line_backspace(tui_line_edit_t *edit) {
    line_chars_t before(edit);
    int length = before.count();
    int at = cursor_of(edit, before);
    if (at - 1 < 0 || length == 0 ||
        tui_text_remove(edit->text, std::min(at - 1, length - 1)) != TUI_EDIT_DONE)
        return TUI_EDIT_REFUSED;
    // The cursor keeps its character, now one place further left.
    show(edit, line_chars_t(edit), at - 1);
    return TUI_EDIT_DONE;
}

tui_edit_result_t tui_line_delete(tui_line_edit_t *edit) {
    line_chars_t before(edit);
    int at = cursor_of(edit, before);
    if (at < 0 || at >= before.count() || tui_text_remove(edit->text, at) != TUI_EDIT_DONE)
        return TUI_EDIT_REFUSED;
    // The character that comes under the cursor may be wider.
    show(edit, line_chars_t(edit), at);
    return TUI_EDIT_DONE;
}

tui_edit_result_t tui_line_swap(tui_line_edit_t *edit) {
    line_chars_t before(edit);
    int at = cursor_of(edit, before);
    if (at >= before.count() - 1 || tui_text_swap(edit->text, at) != TUI_EDIT_DONE)
        return TUI_EDIT_REFUSED;
    show(edit, line_chars_t(edit), at);
    return TUI_EDIT_DONE;
}

tui_edit_result_t tui_line_insert(tui_line_edit_t *edit, wchar_t c) {
    int next = 0;
    if (tui_text_insert(edit->text, edit->limit, tui_line_cursor(edit), c, &next) < 0)
        return TUI_EDIT_REFUSED;
    line_chars_t chars(edit);
    // A text that just became full keeps the cursor on its last character
    // rather than scrolling past it, as its end does.
    if (next == chars.count() && next > 0 && byte_length(edit->text) >= edit->limit &&
        chars.between(edit->left, next) + 1 > edit->width)
        --next;
    show(edit, chars, next);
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
