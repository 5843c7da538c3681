// Cutting an error text into dialog rows.
#include "tui/dialogs/error_rows.h"

#include <algorithm>
#include <cstring>

#include "core/text_char.h"
#include "core/util.h"

namespace {

// The break after length bytes of rest, moved back so that no character is
// split nor parted from its marks; past the first character with all its
// marks when that one is longer than the row, so that every row takes
// something.
size_t whole_characters(const char *rest, size_t length) {
    // Enough of rest to read the character that the break would split.
    std::string_view start(rest, strnlen(rest, length + 4));
    size_t at = util_text_cut(start, length).size();
    if (at > 0)
        return at;
    // A letter with more marks than a row holds bytes: the row takes it
    // whole, in the columns of the letter alone, rather than cut inside a
    // mark or part the marks from it (on a row of their own they would
    // show as "?").
    const std::string_view whole(rest);
    const size_t letter = util_text_fit(whole, util_char_at(whole, 0, true).columns);
    return letter > 0 ? letter : length;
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
