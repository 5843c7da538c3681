// The one decoder of characters and columns, and the one safe cut.
#include "core/text_char.h"

#include <algorithm>
#include <cwchar>

util_char_t util_char_at(std::string_view text, size_t i, bool leading) {
    util_char_t c;
    if (i >= text.size()) {
        c.size = 0;
        return c;
    }
    const auto first = static_cast<unsigned char>(text[i]);
    // ASCII is decided without the locale: a control (below 0x20) or DEL keeps the default one
    // column and is not shown, so it is written as "?".
    if (first < 0x80) {
        c.size = 1;
        c.code = first;
        c.shown = first >= 0x20 && first != 0x7f;
        return c;
    }
    wchar_t wide = 0;
    std::mbstate_t state{};
    // mbrtowc reads one character of the current locale with a fresh state; its error results
    // (size_t)-1 and -2 are huge as size_t, so the test below catches them, and 0 (the null
    // character) too.
    const size_t used = std::mbrtowc(&wide, text.data() + i, text.size() - i, &state);
    // Every failure from here consumes just this byte with the default code -1 and one column, so
    // a caller's loop always advances.
    c.size = 1;
    if (used == 0 || used > text.size() - i)
        return c;  // a byte that starts no character
    c.size = used;
    c.code = wide;
    const int width = wcwidth(wide);
    // A width wcwidth can't give, or a zero-width mark opening a text, keeps one column unshown:
    // U+0301 measures 1 and shows as "?" at byte 0, but measures 0 after an "e".
    if (width < 0 || (width == 0 && leading))
        return c;
    c.columns = width;
    c.shown = true;
    return c;
}

util_utf8_t util_utf8_at(std::string_view text, size_t i) {
    struct lead_t {
        unsigned char first, last;  // the lead bytes of this length
        size_t len;
        unsigned bits, min;  // payload bits of the lead; the smallest code point
    };
    constexpr lead_t LEADS[] = {
        {.first = 0x00, .last = 0x7f, .len = 1, .bits = 0x7f, .min = 0},
        {.first = 0xc2, .last = 0xdf, .len = 2, .bits = 0x1f, .min = 0x80},
        {.first = 0xe0, .last = 0xef, .len = 3, .bits = 0x0f, .min = 0x800},
        {.first = 0xf0, .last = 0xf4, .len = 4, .bits = 0x07, .min = 0x10000},
    };
    util_utf8_t u;
    if (i >= text.size()) {
        u.size = 0;
        return u;
    }
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    // Rows are tried in order; bytes 0x80-0xc1 and 0xf5-0xff match none and fall through as
    // invalid, which rules out bare continuation bytes and the overlong leads 0xc0 and 0xc1.
    for (const auto &lead : LEADS) {
        if (byte(i) < lead.first || byte(i) > lead.last)
            continue;
        if (i + lead.len > text.size())
            return u;
        unsigned cp = byte(i) & lead.bits;
        for (size_t k = 1; k < lead.len; ++k) {
            if ((byte(i + k) & 0xc0) != 0x80)
                return u;
            cp = (cp << 6) | (byte(i + k) & 0x3f);
        }
        // min rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
        if (cp < lead.min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
            return u;
        return {.size = lead.len, .code = static_cast<long>(cp)};
    }
    return u;
}

std::string util_text_cut(std::string_view text, size_t limit) {
    if (text.size() <= limit)
        return std::string(text);
    size_t cut = 0;
    // i may stop on limit itself, since a character ending exactly there makes limit a valid cut;
    // "a\xC3\xA9" with limit 2 has boundaries 0 and 1 only, so it cuts to "a".
    for (size_t i = 0; i <= limit;) {
        const util_utf8_t u = util_utf8_at(text, i);
        // A mark of the locale goes with the character before it.
        const bool joins = i > 0 && u.code > 0 && wcwidth(static_cast<wchar_t>(u.code)) == 0;
        if (!joins)
            cut = i;
        i += u.size;
    }
    return std::string(text.substr(0, cut));
}

int util_text_columns(std::string_view text) {
    int columns = 0;
    for (size_t i = 0; i < text.size();) {
        // leading is true only at byte 0, so a mark opening the text counts its one column, as
        // util_char_at shows it.
        const util_char_t c = util_char_at(text, i, i == 0);
        columns += c.columns;
        i += c.size;
    }
    return columns;
}

size_t util_text_fit(std::string_view text, int columns) {
    int used = 0;
    size_t fit = 0;
    for (size_t i = 0; i < text.size();) {
        const util_char_t c = util_char_at(text, i, i == 0);
        // A mark after the last character that fits takes 0 columns and so is kept with that
        // character.
        if (used + c.columns > columns)
            break;
        used += c.columns;
        i += c.size;
        fit = i;
    }
    return fit;
}

std::string util_text_pad(std::string_view text, int columns) {
    std::string out(text.substr(0, util_text_fit(text, columns)));
    if (!out.empty()) {
        const util_char_t first = util_char_at(out, 0, true);
        // Only a multibyte opening mark that would take 0 columns elsewhere is replaced, so the
        // text keeps its measured width when put after other text.
        if (!first.shown && first.size > 1 && util_char_at(out, 0, false).columns == 0)
            out.replace(0, first.size, "?");
    }
    // Padding is measured on the cut text itself, so a wide character that doesn't fit leaves its
    // columns as blanks.
    out.append(static_cast<size_t>(std::max(0, columns - util_text_columns(out))), ' ');
    return out;
}
