// The escapes of outside text into markup, and the cut of markup.
#include "tui/markup_text.h"

#include <algorithm>

#include "core/text_char.h"

namespace {

// Past the ">" that ends the tag whose "<" is at i, or the end.
size_t tag_end(std::string_view markup, size_t i) {
    const size_t close = markup.find('>', i);
    return close == std::string_view::npos ? markup.size() : close + 1;
}

// A justification, a bullet or an indent: at the first character only.
bool starts_with_leading_tag(std::string_view markup) {
    if (markup.size() < 3 || markup[0] != '<')
        return false;
    const std::string_view closed = "CRL", open = "BI";
    return (closed.find(markup[1]) != std::string_view::npos && markup[2] == '>') ||
           (open.find(markup[1]) != std::string_view::npos && markup[2] == '=');
}

// Past the item of markup at i: a tag, an escaped "<" or one byte.
size_t item_end(std::string_view markup, size_t i) {
    if (i == 0 && starts_with_leading_tag(markup))
        return tag_end(markup, 0);
    const char next = i + 1 < markup.size() ? markup[i + 1] : '\0';
    if (markup[i] == '\\' && next == '<')
        return i + 2;
    const bool opens_tag = markup[i] == '<' && next != '\0' &&
                           std::string_view("/!#").find(next) != std::string_view::npos;
    if (opens_tag)
        return tag_end(markup, i);
    return i + 1;
}

}  // namespace

std::string tui_markup_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '<')
            out += '\\';
        out += c;
    }
    return out;
}

std::string tui_markup_outside(std::string_view text) {
    std::string row;
    row.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const util_utf8_t u = util_utf8_at(text, i);
        // A byte that starts no character stands for itself; one of 0x80 to
        // 0x9f is a C1 control to a terminal in an 8-bit mode.
        const long c = u.code >= 0 ? u.code : static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f')
            row += ' ';
        else if (c >= 0x20 && c != 0x7f && (c < 0x80 || c > 0x9f))
            row.append(text.substr(i, u.size));
        i += u.size;
    }
    return tui_markup_escape(row);
}

size_t tui_markup_cut(std::string_view markup, size_t at) {
    at = std::min(at, markup.size());
    size_t i = 0;
    while (i < at) {
        const size_t end = item_end(markup, i);
        if (end > at)
            return i;
        i = end;
    }
    return at;
}
