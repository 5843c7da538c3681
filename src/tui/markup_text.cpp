// The escapes of outside text into markup, the cut of markup, and the
// readings of the leading tag and of line names that the converter shares.
#include "tui/markup_text.h"

#include <algorithm>

#include "core/text_char.h"

namespace {

struct line_name_t {
    char name[3];
    unsigned char acs;  // index into the curses line-drawing table
};

const line_name_t LINE_NAMES[] = {
    {.name = "UL", .acs = 'l'}, {.name = "UR", .acs = 'k'}, {.name = "LL", .acs = 'm'},
    {.name = "LR", .acs = 'j'}, {.name = "LT", .acs = 't'}, {.name = "RT", .acs = 'u'},
    {.name = "TT", .acs = 'w'}, {.name = "BT", .acs = 'v'}, {.name = "HL", .acs = 'q'},
    {.name = "VL", .acs = 'x'}, {.name = "PL", .acs = 'n'}, {.name = "DA", .acs = '.'},
    {.name = "LA", .acs = ','}, {.name = "RA", .acs = '+'}, {.name = "UA", .acs = '-'},
    {.name = "DI", .acs = '`'}, {.name = "CB", .acs = 'a'}, {.name = "DG", .acs = 'f'},
    {.name = "PM", .acs = 'g'}, {.name = "BU", .acs = '~'}, {.name = "S1", .acs = 'o'},
    {.name = "S9", .acs = 's'},
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A count read from outside text, cut to the cap.
uint64_t add_digit(uint64_t value, char c) {
    return std::min<uint64_t>(value * 10 + static_cast<uint64_t>(c - '0'),
                              TUI_MARKUP_MAX_COUNT);
}

// Past the ">" that ends the tag whose "<" is at i, or the end. Attribute
// items hold neither ">" nor "#", so stepping over them byte by byte lands
// where the converter does; a line name's count reads on to its ")".
size_t tag_end(std::string_view markup, size_t i) {
    for (size_t k = i + 1; k < markup.size();) {
        if (markup[k] == '>')
            return k + 1;
        k = markup[k] == '#' ? tui_markup_line_name(markup, k).end : k + 1;
    }
    return markup.size();
}

// Past the item of the text after the leading tag at i: a tag, an escaped
// "<" or one byte.
size_t item_end(std::string_view markup, size_t i) {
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

tui_markup_lead_t tui_markup_leading_tag(std::string_view markup) {
    tui_markup_lead_t lead;
    if (markup.size() < 3 || markup[0] != '<')
        return lead;
    const char tag = markup[1];
    const size_t close = std::min(markup.find('>', 3), markup.size());
    if ((tag == 'C' || tag == 'R' || tag == 'L') && markup[2] == '>') {
        lead.body = 3;
    } else if (tag == 'B' && markup[2] == '=') {
        lead.bullet_end = close;
        lead.closed = close < markup.size();
        lead.body = lead.closed ? close + 1 : close;
    } else if (tag == 'I' && markup[2] == '=') {
        size_t digits = 0;
        for (size_t k = 3; k < close; ++k) {
            if (is_digit(markup[k])) {
                lead.indent = add_digit(lead.indent, markup[k]);
                ++digits;
            }
        }
        lead.body = std::min(markup.size(), 4 + digits);
        lead.read = std::min(markup.size(), close + 1);
    } else {
        return lead;
    }
    lead.tag = tag;
    lead.read = std::max(lead.read, lead.body);
    return lead;
}

tui_markup_line_t tui_markup_line_name(std::string_view markup, size_t i) {
    tui_markup_line_t line{.end = i + 1};
    if (i + 2 >= markup.size())
        return line;
    for (const line_name_t &entry : LINE_NAMES)
        if (markup[i + 1] == entry.name[0] && markup[i + 2] == entry.name[1])
            line.acs = entry.acs;
    if (line.acs == 0)
        return line;
    size_t k = i + 3;
    if (k >= markup.size() || markup[k] != '(') {
        line.repeat = 1;
        line.end = k;
        return line;
    }
    for (++k; k < markup.size() && markup[k] != ')'; ++k)
        if (is_digit(markup[k]))
            line.repeat = add_digit(line.repeat, markup[k]);
    if (k >= markup.size()) {
        line.repeat = 0;  // ended inside the count: nothing is written
        line.end = markup.size();
        return line;
    }
    line.end = k + 1;
    return line;
}

std::string tui_markup_escape_row(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8 + 1);
    for (char c : text) {
        if (c == '<')
            out += '\\';
        out += c;
    }
    return out;
}

std::string tui_markup_escape(std::string_view text) {
    std::string out = tui_markup_escape_row(text);
    if (text.ends_with('\\'))
        out += ' ';
    return out;
}

std::string tui_markup_outside(std::string_view text) {
    std::string row;
    row.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const util_utf8_t u = util_utf8_at(text, i);
        const long c = u.code;
        if (c < 0) {
            // A byte that starts no character: one of 0x80 to 0x9f is a C1
            // control to a terminal in an 8-bit mode.
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte > 0x9f)
                row += '?';
        } else if (c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f') {
            row += ' ';
        } else if (c >= 0x20 && c != 0x7f && (c < 0x80 || c > 0x9f)) {
            row.append(text.substr(i, u.size));
        }
        i += u.size;
    }
    return tui_markup_escape(row);
}

size_t tui_markup_cut(std::string_view markup, size_t at) {
    at = std::min(at, markup.size());
    const tui_markup_lead_t lead = tui_markup_leading_tag(markup);
    // A cut inside what the leading tag reads would read another tag.
    if (at < lead.read)
        return 0;
    for (size_t i = lead.body; i < at;) {
        const size_t end = item_end(markup, i);
        if (end > at)
            return i >= lead.read ? i : 0;
        i = end;
    }
    return at;
}
