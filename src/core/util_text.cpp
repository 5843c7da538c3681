// Text helpers: line measures, terminal columns, bounded copies, reading
// lines, masking and the filter for outside text.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "core/util.h"

size_t util_wrap_len(const char *text, int width) {
    if (text == nullptr || width <= 0)
        return 0;
    size_t w = static_cast<size_t>(width);
    if (strnlen(text, w + 1) <= w)
        return strlen(text);
    for (size_t i = w; i >= 1; --i)
        if (text[i] == ' ')
            return i + 1;
    return w;
}

size_t util_segment_len(const char *text, size_t len) { return text == nullptr ? 0 : len; }

std::string util_strndup(const char *text, size_t n) {
    return text == nullptr ? std::string() : std::string(text, strnlen(text, n));
}

char **util_read_lines(FILE *in) {
    constexpr size_t STEP = 50;
    constexpr size_t MAX_LINES = 10001;
    if (in == nullptr)
        return nullptr;
    size_t cap = STEP, count = 0;
    auto **lines = static_cast<char **>(calloc(cap + 1, sizeof(char *)));
    if (lines == nullptr)
        return nullptr;
    char *line = nullptr;
    size_t size = 0;
    ssize_t len;
    while (count < MAX_LINES && (len = getline(&line, &size, in)) >= 0) {
        if (len > 0 && line[len - 1] == '\n')
            line[len - 1] = '\0';
        if (count == cap) {
            auto **grown = static_cast<char **>(realloc(lines, (cap + STEP + 1) * sizeof(char *)));
            if (grown == nullptr)
                break;  // keep what was read
            lines = grown;
            cap += STEP;
        }
        lines[count++] = line;
        lines[count] = nullptr;
        line = nullptr;
        size = 0;
    }
    free(line);
    return lines;
}

void util_free_lines(char **lines) {
    if (lines == nullptr)
        return;
    for (char **l = lines; *l != nullptr; ++l)
        free(*l);
    free(lines);
}

std::string util_mask_url_password(std::string_view url) {
    // The user part ends at the last "@": a password may hold "/", "?" or
    // "#" unencoded, and masking too much of a path is harmless.
    size_t start = url.find("://");
    start = start == std::string_view::npos ? 0 : start + 3;
    size_t at = url.rfind('@');
    if (at == std::string_view::npos || at < start)
        return std::string(url);
    size_t colon = url.find(':', start);
    if (colon == std::string_view::npos || colon > at)
        return std::string(url);
    std::string masked(url.substr(0, colon + 1));
    masked += "***";
    masked += url.substr(at);
    return masked;
}

namespace {

// The length of the valid UTF-8 sequence of two or more bytes at text[i], or
// 0 when none starts there (no overlong forms, surrogates or code points
// above U+10FFFF).
size_t utf8_sequence_len(std::string_view text, size_t i, unsigned *code_point) {
    struct lead_t {
        unsigned char first, last;  // the lead bytes of this length
        size_t len;
        unsigned bits, min;  // payload bits of the lead; the smallest code point
    };
    constexpr lead_t LEADS[] = {
        {.first = 0xc2, .last = 0xdf, .len = 2, .bits = 0x1f, .min = 0x80},
        {.first = 0xe0, .last = 0xef, .len = 3, .bits = 0x0f, .min = 0x800},
        {.first = 0xf0, .last = 0xf4, .len = 4, .bits = 0x07, .min = 0x10000},
    };
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    for (const auto &lead : LEADS) {
        if (byte(i) < lead.first || byte(i) > lead.last)
            continue;
        if (i + lead.len > text.size())
            return 0;
        unsigned cp = byte(i) & lead.bits;
        for (size_t k = 1; k < lead.len; ++k) {
            if ((byte(i + k) & 0xc0) != 0x80)
                return 0;
            cp = (cp << 6) | (byte(i + k) & 0x3f);
        }
        if (cp < lead.min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
            return 0;
        *code_point = cp;
        return lead.len;
    }
    return 0;
}

}  // namespace

std::string util_sanitize_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned cp = 0;
        if (size_t len = c >= 0x80 ? utf8_sequence_len(text, i, &cp) : 0; len > 0) {
            if (cp <= 0x9f)
                out += '?';
            else
                out.append(text.substr(i, len));
            i += len;
            continue;
        }
        // A terminal in an 8-bit mode takes raw 0x80-0x9f for controls too.
        out += c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f) ? '?' : static_cast<char>(c);
        ++i;
    }
    return out;
}

namespace {

// The character at text[i]: its length in bytes and the columns it takes.
struct text_char_t {
    size_t len;
    int columns;
};

text_char_t char_at(std::string_view text, size_t i, std::mbstate_t *state) {
    wchar_t c = 0;
    const size_t used = std::mbrtowc(&c, text.data() + i, text.size() - i, state);
    if (used == 0 || used > text.size() - i) {
        *state = std::mbstate_t{};
        return {.len = 1, .columns = 1};
    }
    const int width = wcwidth(c);
    return {.len = used, .columns = width < 0 ? 1 : width};
}

}  // namespace

int util_text_columns(std::string_view text) {
    int columns = 0;
    std::mbstate_t state{};
    for (size_t i = 0; i < text.size();) {
        const text_char_t c = char_at(text, i, &state);
        columns += c.columns;
        i += c.len;
    }
    return columns;
}

size_t util_text_fit(std::string_view text, int columns) {
    int used = 0;
    size_t fit = 0;
    std::mbstate_t state{};
    for (size_t i = 0; i < text.size();) {
        const text_char_t c = char_at(text, i, &state);
        if (used + c.columns > columns)
            break;
        used += c.columns;
        i += c.len;
        fit = i;
    }
    return fit;
}

std::string util_text_pad(std::string_view text, int columns) {
    std::string out(text.substr(0, util_text_fit(text, columns)));
    out.append(static_cast<size_t>(std::max(0, columns - util_text_columns(out))), ' ');
    return out;
}
