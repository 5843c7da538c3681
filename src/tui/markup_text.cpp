// The escapes of outside text into markup.
#include "tui/markup_text.h"

#include "core/text_char.h"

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
