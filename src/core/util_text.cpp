// Text helpers: line measures, bounded copies, reading lines, masking and
// the filter for outside text. Characters and columns: text_char.cpp.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/util.h"

// Bytes of text for one row: all of it if it fits in width bytes, else through the last blank at
// index width or before, else exactly width bytes.
size_t util_wrap_len(const char *text, int width) {
    if (text == nullptr || width <= 0)
        return 0;
    size_t w = static_cast<size_t>(width);
    // strnlen looks at most width+1 bytes, so a long text isn't scanned to its end.
    if (strnlen(text, w + 1) <= w)
        return strlen(text);
    // Index width itself is checked: a blank just after a full row still ends the row there.
    for (size_t i = w; i >= 1; --i)
        if (text[i] == ' ')
            return i + 1;
    return w;
}

size_t util_segment_len(const char *text, size_t len) { return text == nullptr ? 0 : len; }

std::string util_strndup(const char *text, size_t n) {
    return text == nullptr ? std::string() : std::string(text, strnlen(text, n));
}

// At most MAX_LINES lines are read; each holds its own getline buffer without its line feed, and
// one slot past cap is kept for the terminating null.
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
    // A negative result ends reading at end of file or on error, keeping what was read.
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
        // The buffer now belongs to the array; resetting line and size makes getline allocate a
        // new one.
        line = nullptr;
        size = 0;
    }
    // Frees a buffer getline left unused or the line that could not be stored.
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
    // With no scheme the user part is searched from the start.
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

std::string util_sanitize_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A valid multibyte sequence of a C1 control (U+0080 to U+009F) becomes a single "?";
        // other valid sequences are copied whole.
        if (const util_utf8_t u = util_utf8_at(text, i); c >= 0x80 && u.code >= 0) {
            if (u.code <= 0x9f)
                out += '?';
            else
                out.append(text.substr(i, u.size));
            i += u.size;
            continue;
        }
        // A terminal in an 8-bit mode takes raw 0x80-0x9f for controls too.
        out += c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f) ? '?' : static_cast<char>(c);
        ++i;
    }
    return out;
}
