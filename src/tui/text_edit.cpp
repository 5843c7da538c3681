// The text of text fields and text areas: characters, edits and the paste
// buffer. The cursor rules of a scrolled line and of a grid of rows are in
// text_line.cpp and text_grid.cpp.
#include "tui/text_edit.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/text_char.h"

char *g_tui_paste_buffer = nullptr;

namespace {

int byte_length(const char *text) { return static_cast<int>(std::strlen(text)); }

// The unit of the locale at p; leading: it opens a character, so a mark
// there has none to join.
util_char_t unit_at(const char *p, bool leading) {
    return util_char_at(std::string_view(p, strnlen(p, MB_LEN_MAX)), 0, leading);
}

// One character: its first unit and the zero-width units after it.
struct char_info_t {
    int size = 0;
    util_char_t first;
};

char_info_t char_at(const char *p) {
    char_info_t info;
    if (*p == '\0')
        return info;
    info.first = unit_at(p, true);
    info.size = static_cast<int>(info.first.size);
    while (p[info.size] != '\0') {
        const util_char_t next = unit_at(p + info.size, false);
        if (next.columns != 0)
            break;
        info.size += static_cast<int>(next.size);
    }
    return info;
}

int columns_of(const char_info_t &info) { return info.size == 0 ? 0 : info.first.columns; }

// Whether the parts, put together in this order, read as the same units of
// the locale and the same characters as each does on its own. An edit that
// moves a byte that is no whole character (a setting read from the file)
// next to others must not join them into a character that none of them
// was, nor may it put a character before a mark that opens a part: the
// mark would join it, one character where there were two.
bool joins_nothing(std::initializer_list<std::string_view> parts) {
    // Where each unit starts, and whether it opens a character there.
    struct unit_t {
        size_t at;
        bool opens;
        bool operator==(const unit_t &) const = default;
    };
    const auto units_of = [](std::string_view text, size_t base, std::vector<unit_t> &out) {
        for (size_t i = 0; i < text.size();) {
            const util_char_t u = util_char_at(text, i, i == 0);
            out.push_back({.at = base + i, .opens = i == 0 || u.columns != 0});
            i += u.size;
        }
    };
    std::string whole;
    std::vector<unit_t> apart;
    for (std::string_view part : parts) {
        units_of(part, whole.size(), apart);
        whole += part;
    }
    std::vector<unit_t> together;
    units_of(whole, 0, together);
    return together == apart;
}

// The bytes of c in the locale's encoding, or -1.
int encode(wchar_t c, char *out) {
    std::mbstate_t state{};
    size_t n = std::wcrtomb(out, c, &state);
    return n == static_cast<size_t>(-1) || n == 0 ? -1 : static_cast<int>(n);
}

}  // namespace

int tui_text_length(const char *text) {
    int count = 0;
    for (int n; (n = tui_text_char_size(text, 0)) > 0; text += n)
        ++count;
    return count;
}

int tui_text_offset(const char *text, int index) {
    int offset = 0;
    for (int n; index > 0 && (n = tui_text_char_size(text, offset)) > 0; --index)
        offset += n;
    return offset;
}

int tui_text_char_size(const char *text, int offset) { return char_at(text + offset).size; }

int tui_text_char_columns(const char *text, int offset) {
    return columns_of(char_at(text + offset));
}

std::string_view tui_text_char_shown(const char *text, int offset) {
    char_info_t info = char_at(text + offset);
    if (info.size == 0 || !info.first.shown)
        return "?";
    return std::string_view(text + offset, static_cast<size_t>(info.size));
}

std::vector<tui_text_char_t> tui_text_chars(const char *text) {
    std::vector<tui_text_char_t> chars;
    for (int offset = 0;;) {
        char_info_t info = char_at(text + offset);
        if (info.size == 0)
            return chars;
        chars.push_back({.offset = offset, .size = info.size, .columns = columns_of(info)});
        offset += info.size;
    }
}

int tui_text_insert(char *text, int limit, int index, wchar_t c, int *next) {
    char bytes[MB_LEN_MAX];
    int size = c != 0 ? encode(c, bytes) : -1;
    int length = byte_length(text);
    if (size < 0 || length > limit - size)
        return -1;
    index = std::clamp(index, 0, tui_text_length(text));
    const std::string_view added(bytes, static_cast<size_t>(size));
    // An accent joins the character before it; at the start there is none.
    const bool accent = util_char_at(added, 0, false).columns == 0;
    if (index == 0 && accent)
        return -1;
    int offset = tui_text_offset(text, index);
    // Any other character stays apart from those around it: before an
    // accent that opens the text it would take the accent.
    const std::string_view all(text, static_cast<size_t>(length));
    if (!accent && !joins_nothing({all.substr(0, static_cast<size_t>(offset)), added,
                                   all.substr(static_cast<size_t>(offset))}))
        return -1;
    std::memmove(text + offset + size, text + offset, static_cast<size_t>(length - offset + 1));
    std::memcpy(text + offset, bytes, static_cast<size_t>(size));
    if (next != nullptr) {
        // The characters that start before the end of what went in.
        int count = 0;
        for (int at = 0, n; at < offset + size && (n = tui_text_char_size(text, at)) > 0; at += n)
            ++count;
        *next = count;
    }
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
    const std::string_view all(text, static_cast<size_t>(bytes));
    if (!joins_nothing({all.substr(0, static_cast<size_t>(offset)),
                        all.substr(static_cast<size_t>(offset + size))}))
        return TUI_EDIT_REFUSED;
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
    const std::string_view all(text);
    const auto piece = [&](int from, int size) {
        return all.substr(static_cast<size_t>(from), static_cast<size_t>(size));
    };
    const int rest = first + first_size + second_size;
    if (!joins_nothing({piece(0, first), piece(first + first_size, second_size),
                        piece(first, first_size), all.substr(static_cast<size_t>(rest))}))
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

