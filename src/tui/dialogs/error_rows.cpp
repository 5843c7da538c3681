// Cutting an error text into dialog rows.
#include "tui/dialogs/error_rows.h"

#include <algorithm>
#include <cstring>

#include "core/text_char.h"
#include "core/util.h"

namespace {

// The break after length bytes of rest, moved back so that no character is
// split; kept when the whole start is one character, so that every row
// takes something.
size_t whole_characters(const char *rest, size_t length) {
    // Enough of rest to read the character that the break would split.
    std::string_view start(rest, strnlen(rest, length + 4));
    size_t at = util_text_cut(start, length).size();
    return at > 0 ? at : length;
}

}  // namespace

std::vector<std::string> ui_error_rows(const char *text) {
    const size_t width = UI_ERROR_ROW_WIDTH;
    const char *rest = text != nullptr ? text : "";
    std::vector<std::string> rows;
    if (*rest == '\0') {
        rows.emplace_back();
        return rows;
    }
    while (*rest != '\0') {
        size_t length = strlen(rest);
        const void *newline = memchr(rest, '\n', std::min(length, width));
        if (newline != nullptr) {
            size_t row = static_cast<size_t>(static_cast<const char *>(newline) - rest);
            rows.emplace_back(rest, util_segment_len(rest, row));
            rest += row + 1;
        } else if (length > width) {
            size_t row = whole_characters(rest, util_wrap_len(rest, UI_ERROR_ROW_WIDTH));
            rows.emplace_back(rest, row);
            rest += row;
        } else {
            rows.emplace_back(rest, util_segment_len(rest, length));
            break;
        }
    }
    return rows;
}
