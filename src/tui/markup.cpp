// The markup converter: markup text to cell strings.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tui/markup.h"

namespace {

struct attr_letter_t {
    char letter;
    chtype attr;
};

// Table order also decides which difference the reverse conversion writes
// first.
const attr_letter_t ATTR_LETTERS[] = {
    {.letter = 'B', .attr = A_BOLD},    {.letter = 'D', .attr = A_DIM},
    {.letter = 'K', .attr = A_BLINK},   {.letter = 'R', .attr = A_REVERSE},
    {.letter = 'S', .attr = A_STANDOUT}, {.letter = 'U', .attr = A_UNDERLINE},
};

int is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Counts cells in the first pass (out none) and writes them in the second.
struct cell_sink_t {
    chtype *out = nullptr;
    uint64_t count = 0;

    void put(chtype cell, uint64_t n = 1) {
        if (out != nullptr)
            for (uint64_t k = 0; k < n; ++k)
                out[count + k] = cell;
        count += n;
    }
    // Blanks up to the next multiple of 8 cells, at least one.
    void put_tab(chtype attrs) { put(' ' | attrs, 8 - count % 8); }
};

// The text's bytes, none past its end.
struct text_t {
    const char *text;
    size_t len;
    unsigned char at(size_t k) const { return k < len ? static_cast<unsigned char>(text[k]) : 0; }
};

// The leading tag, at the first character only: a justification, a bullet
// or an indent. Returns where the body starts.
size_t leading_tag(text_t t, cell_sink_t &sink, int *justification) {
    const tui_markup_lead_t lead = tui_markup_leading_tag(std::string_view(t.text, t.len));
    *justification = lead.tag == 'C'   ? TUI_POS_CENTER
                     : lead.tag == 'R' ? TUI_POS_RIGHT
                                       : TUI_POS_LEFT;
    if (lead.tag == 'B') {
        sink.put(' ', 3);
        for (size_t i = 3; i < lead.bullet_end; ++i) {
            if (t.text[i] == '\t')
                sink.put_tab(A_BOLD);
            else
                sink.put(t.at(i) | A_BOLD);
        }
        if (lead.closed)
            sink.put(' ');
    } else if (lead.tag == 'I') {
        sink.put(' ', lead.indent);
    }
    return lead.body;
}

// Outside a tag, at i: an escaped "<", a tab, any other byte, or the start
// of a tag. Returns where the scan goes on.
size_t scan_text(text_t t, size_t i, chtype attrs, cell_sink_t &sink, bool *in_tag) {
    unsigned char c = t.at(i);
    unsigned char next = t.at(i + 1);
    if (c == '<' && (next == '/' || next == '!' || next == '#')) {
        *in_tag = true;
        return i + 1;
    }
    if (c == '\\' && next == '<') {
        sink.put('<' | attrs);
        return i + 2;
    }
    if (c == '\t')
        sink.put_tab(attrs);
    else
        sink.put(c | attrs);
    return i + 1;
}

// An attribute item at i: "/" sets its attributes, "!" clears them.
// Returns where the scan goes on.
size_t scan_attr_item(text_t t, size_t i, chtype *attrs) {
    chtype attr = 0;
    int end = tui_markup_attr(t.text, static_cast<int>(i), &attr);
    if (static_cast<size_t>(end) == i)
        return i + 1;
    if (t.text[i] == '/')
        *attrs |= attr;
    else
        *attrs &= ~attr;
    return static_cast<size_t>(end) + 1;
}

// A line name at i: "#", two letters and perhaps a repeat count in
// parentheses. Returns where the scan goes on.
size_t scan_line_name(text_t t, size_t i, chtype attrs, cell_sink_t &sink) {
    const tui_markup_line_t line = tui_markup_line_name(std::string_view(t.text, t.len), i);
    if (line.acs != 0)
        sink.put(NCURSES_ACS(line.acs) | attrs, line.repeat);
    return line.end;
}

// The body from i: characters, escapes and tabs outside tags; attribute
// items and line names inside them. Returns the attribute set in force at
// the end.
chtype scan_body(text_t t, size_t i, cell_sink_t &sink) {
    chtype attrs = 0;
    bool in_tag = false;
    while (i < t.len) {
        unsigned char c = t.text[i];
        if (!in_tag) {
            i = scan_text(t, i, attrs, sink, &in_tag);
        } else if (c == '>') {
            in_tag = false;
            ++i;
        } else if (c == '/' || c == '!') {
            i = scan_attr_item(t, i, &attrs);
        } else if (c == '#') {
            i = scan_line_name(t, i, attrs, sink);
        } else {
            ++i;
        }
    }
    return attrs;
}

// Both passes run this; returns the attribute set in force at the end.
chtype scan(const char *text, size_t len, cell_sink_t &sink, int *justification) {
    const text_t t{text, len};
    return scan_body(t, leading_tag(t, sink, justification), sink);
}

}  // namespace

int tui_markup_attr(const char *text, int index, chtype *attr) {
    *attr = 0;
    unsigned char c = text[index + 1];
    if (c == 0)
        return index;
    for (const attr_letter_t &entry : ATTR_LETTERS) {
        if (c == entry.letter) {
            *attr = entry.attr;
            return index + 1;
        }
    }
    if (!is_digit(c))
        return index;
    unsigned char d = text[index + 2];
    if (is_digit(d)) {
        *attr = COLOR_PAIR((c - '0') * 10 + (d - '0'));
        return index + 2;
    }
    *attr = COLOR_PAIR(c - '0');
    return index + 1;
}

chtype *tui_markup_to_cells(const char *markup, int *length, int *justification) {
    int ignored_length;
    int ignored_justification;
    if (length == nullptr)
        length = &ignored_length;
    if (justification == nullptr)
        justification = &ignored_justification;
    *length = 0;
    *justification = TUI_POS_LEFT;
    size_t len = markup != nullptr ? std::strlen(markup) : 0;
    if (len > static_cast<size_t>(INT_MAX))
        return nullptr;  // positions in the text are ints

    cell_sink_t counter;
    scan(markup, len, counter, justification);
    if (counter.count > static_cast<uint64_t>(INT_MAX) - 2)
        return nullptr;
    auto *cells = static_cast<chtype *>(std::malloc(sizeof(chtype) * (counter.count + 2)));
    if (cells == nullptr)
        return nullptr;
    cell_sink_t writer;
    writer.out = cells;
    chtype attrs = scan(markup, len, writer, justification);
    cells[writer.count] = 0;
    cells[writer.count + 1] = 0;
    if (writer.count == 0)
        cells[0] = attrs;
    *length = static_cast<int>(writer.count);
    return cells;
}

int tui_markup_attr_delta(char *buffer, int position, chtype from, chtype to) {
    auto emit = [&](const char *s) {
        for (; *s != 0; ++s, ++position)
            if (buffer != nullptr)
                buffer[position] = *s;
    };
    // An item names a pair of two digits at most; a larger pair, which only
    // setting pairs one after the other makes, is written as such parts.
    auto emit_pair = [&](char sign, int pair) {
        pair &= TUI_MARKUP_MAX_PAIR;
        int parts[] = {pair > 99 ? 64 : 0, pair > 99 ? pair & ~64 : pair};
        for (int part : parts) {
            if (part == 0)
                continue;
            char item[8];
            std::snprintf(item, sizeof item, "%c%d", sign, part);
            emit(item);
        }
    };
    from &= ~A_CHARTEXT;
    to &= ~A_CHARTEXT;
    for (;;) {
        bool wrote = false;
        for (const attr_letter_t &entry : ATTR_LETTERS) {
            if (((from ^ to) & entry.attr) == 0)
                continue;
            char tag[4] = {'<', (from & entry.attr) ? '!' : '/', entry.letter, 0};
            emit(tag);
            from ^= entry.attr;
            wrote = true;
            break;
        }
        if ((from & A_COLOR) != (to & A_COLOR)) {
            if (!wrote)
                emit("<");
            int from_pair = PAIR_NUMBER(from);
            int to_pair = PAIR_NUMBER(to);
            // Pairs combine bit by bit when set, so the old one is cleared
            // before the new one is set.
            if (from_pair != 0)
                emit_pair('!', from_pair);
            if (to_pair != 0)
                emit_pair('/', to_pair);
            from = (from & ~A_COLOR) | (to & A_COLOR);
            wrote = true;
        }
        if (!wrote)
            break;
        emit(">");
    }
    return position;
}
