// Cell strings back to plain text and to markup.
#include <climits>
#include <cstdlib>

#include "tui/markup.h"
#include "tui/util.h"

char *tui_cells_to_text(const chtype *cells) {
    if (cells == nullptr)
        return nullptr;
    int n = tui_cells_len(cells);
    auto *text = static_cast<char *>(std::malloc(n + 1));
    if (text == nullptr)
        return nullptr;
    for (int i = 0; i < n; ++i)
        text[i] = static_cast<char>(cells[i] & A_CHARTEXT);
    text[n] = 0;
    return text;
}

void tui_cells_copy_text(char *buffer, const chtype *cells, int n) {
    if (buffer == nullptr || n <= 0)
        return;
    int i = 0;
    for (; cells != nullptr && i < n && cells[i] != 0; ++i)
        buffer[i] = static_cast<char>(cells[i] & A_CHARTEXT);
    buffer[i] = 0;
}

int tui_cells_compare_text(const char *text, const chtype *cells) {
    if (text == nullptr)
        return cells != nullptr ? 1 : 0;
    if (cells == nullptr)
        return -1;
    int i = 0;
    for (; text[i] != 0 && cells[i] != 0; ++i) {
        int diff = static_cast<unsigned char>(text[i]) - static_cast<int>(cells[i] & A_CHARTEXT);
        if (diff != 0)
            return diff;
    }
    return cells[i] == 0 && text[i] != 0 ? 1 : -1;
}

namespace {

// One pass of the reverse conversion; measures when out is none.
int write_markup(char *out, const chtype *cells) {
    int position = 0;
    chtype previous = 0;
    for (int i = 0; cells[i] != 0; ++i) {
        position = tui_markup_attr_delta(out, position, previous, cells[i]);
        char c = static_cast<char>(cells[i] & A_CHARTEXT);
        // A "<" is escaped so that it cannot open a tag.
        if (c == '<') {
            if (out != nullptr)
                out[position] = '\\';
            ++position;
        }
        // A cell that holds only attributes (an empty text's first cell)
        // gives its tags alone.
        if (c != 0) {
            if (out != nullptr)
                out[position] = c;
            ++position;
        }
        previous = cells[i];
    }
    return position;
}

}  // namespace

char *tui_cells_to_markup(const chtype *cells) {
    // A cell takes a few dozen bytes of tags at the most; positions are ints.
    if (cells == nullptr || tui_cells_len(cells) > INT_MAX / 64)
        return nullptr;
    // Markup that read back as another colour would be a wrong answer.
    for (int i = 0; cells[i] != 0; ++i)
        if (PAIR_NUMBER(cells[i]) > TUI_MARKUP_MAX_PAIR)
            return nullptr;
    int size = write_markup(nullptr, cells);
    auto *markup = static_cast<char *>(std::malloc(size + 1));
    if (markup == nullptr)
        return nullptr;
    write_markup(markup, cells);
    markup[size] = 0;
    return markup;
}
