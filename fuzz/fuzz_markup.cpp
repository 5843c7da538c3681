// Markup: the converter to cells, the reverse conversion, the escapes that
// put outside text into markup, and the cut of markup.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/text_char.h"
#include "fuzz_support.h"
#include "tui/markup.h"

namespace {

struct free_cells {
    void operator()(void *p) const { std::free(p); }
};
using cells_ptr = std::unique_ptr<chtype, free_cells>;
using chars_ptr = std::unique_ptr<char, free_cells>;

// The line-drawing table as curses fills it for a terminal that has one, so
// line cells are cells of their own and not zero before curses starts.
void fill_line_drawing_table() {
    for (unsigned c = 0; c < 128; ++c)
        if (acs_map[c] == 0)
            acs_map[c] = c | A_ALTCHARSET;
}

// The one case the language can't write: a backslash cell followed by a
// change of attributes.
bool writable(const chtype *cells, int length) {
    for (int i = 0; i + 1 < length; ++i)
        if ((cells[i] & A_CHARTEXT) == '\\' &&
            ((cells[i] ^ cells[i + 1]) & ~(A_CHARTEXT | A_ALTCHARSET)) != 0)
            return false;
    return true;
}

// Cells, then their markup, then cells again: the same characters,
// attributes and pairs, line cells as their plain characters.
void round_trip(const chtype *cells, int length) {
    const int compared = length == 0 ? 1 : length;  // an empty text's attribute cell
    if (!writable(cells, length))
        return;
    chars_ptr markup(tui_cells_to_markup(cells));
    if (!markup)
        return;
    int again_length = 0;
    cells_ptr again(tui_markup_to_cells(markup.get(), &again_length, nullptr));
    if (!again)
        return;
    if (again_length != length)
        fuzz_fail("the markup of the cells gives another number of cells");
    for (int i = 0; i < compared; ++i)
        if (again.get()[i] != (cells[i] & ~A_ALTCHARSET))
            fuzz_fail("the markup of the cells gives other cells");
}

// Escaped text shows as written (TABs still expand), with a blank after a
// backslash that ends it unless it is a row of its own.
void escape_shows_text(const std::string &text) {
    if (text.find('\t') != std::string::npos)
        return;
    const struct {
        std::string markup, shown;
    } escapes[] = {
        {tui_markup_escape(text), text.ends_with('\\') ? text + " " : text},
        {tui_markup_escape_row(text), text},
    };
    for (const auto &e : escapes) {
        cells_ptr cells(tui_markup_to_cells(e.markup.c_str(), nullptr, nullptr));
        if (!cells)
            continue;
        chars_ptr shown(tui_cells_to_text(cells.get()));
        if (shown && e.shown != shown.get())
            fuzz_fail("escaped text shows otherwise");
    }
}

// Escaped text changes nothing of the markup after it: a tag there still
// sets and clears its attribute, and the cells before it are the text's.
void escape_leaves_what_follows(const std::string &escaped) {
    static const char FOLLOWING[] = "</B>x<!B>y";
    int length = 0;
    cells_ptr alone(tui_markup_to_cells(escaped.c_str(), &length, nullptr));
    int followed_length = 0;
    cells_ptr followed(
        tui_markup_to_cells((escaped + FOLLOWING).c_str(), &followed_length, nullptr));
    if (!alone || !followed)
        return;
    const chtype expected[] = {'x' | A_BOLD, 'y'};
    if (followed_length != length + 2 ||
        std::memcmp(followed.get(), alone.get(), sizeof(chtype) * length) != 0 ||
        std::memcmp(followed.get() + length, expected, sizeof expected) != 0)
        fuzz_fail("escaped text changes the markup after it");
}

// Outside text through the filter of rows shows plainly, with no control of
// any kind on the screen: C0, DEL, C1 encoded or as a raw byte. Its row holds
// whole characters only, each one of the text's own in the text's order: no
// new one appears from the bytes around one that was left out.
void outside_shows_no_control(const std::string &text) {
    const std::string markup = tui_markup_outside(text);
    escape_leaves_what_follows(markup);
    int length = 0;
    cells_ptr cells(tui_markup_to_cells(markup.c_str(), &length, nullptr));
    if (!cells)
        return;
    for (int i = 0; i < length; ++i)
        if ((cells.get()[i] & ~A_CHARTEXT) != 0)
            fuzz_fail("outside text took an attribute");
    chars_ptr shown(tui_cells_to_text(cells.get()));
    if (!shown)
        return;
    const std::string_view row(shown.get());
    size_t in_text = 0;  // where the next of the text's characters is looked for
    for (size_t i = 0; i < row.size();) {
        const util_utf8_t u = util_utf8_at(row, i);
        if (u.code < 0)
            fuzz_fail("a byte that starts no character came through the filter");
        if (u.code < 0x20 || u.code == 0x7f || (u.code >= 0x80 && u.code <= 0x9f))
            fuzz_fail("a control came through the filter of outside text");
        if (u.code >= 0x80) {
            const std::string_view character = row.substr(i, u.size);
            for (;;) {
                if (in_text >= text.size())
                    fuzz_fail("a character that the text does not hold came through the filter");
                const util_utf8_t t = util_utf8_at(text, in_text);
                const bool same = text.compare(in_text, t.size, character) == 0;
                in_text += t.size;
                if (same && t.code >= 0)
                    break;
            }
        }
        i += u.size;
    }
}

// A cut of the markup where tui_markup_cut puts it shows the start of what
// the whole shows: the same cells, as many or fewer. Every cut of a short
// text, some of a long one.
void cut_shows_a_start(const std::string &text, const chtype *whole, int whole_length) {
    const size_t step = text.size() <= 256 ? 1 : text.size() / 64;
    for (size_t at = 0; at <= text.size(); at += step) {
        const size_t kept = tui_markup_cut(text, at);
        if (kept > at)
            fuzz_fail("the cut keeps more than it was given");
        int length = 0;
        cells_ptr part(tui_markup_to_cells(text.substr(0, kept).c_str(), &length, nullptr));
        if (!part)
            continue;
        if (length > whole_length)
            fuzz_fail("a cut of the markup shows more than the whole");
        for (int i = 0; i < length; ++i)
            if (part.get()[i] != whole[i])
                fuzz_fail("a cut of the markup shows other cells than the whole");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool filled = (fill_line_drawing_table(), true);
    (void)filled;
    const std::string text = fuzz_text(data, size);
    int length = 0;
    int justification = 0;
    cells_ptr cells(tui_markup_to_cells(text.c_str(), &length, &justification));
    if (cells) {
        const chtype *c = cells.get();
        for (int i = 0; i < length; ++i)
            if (c[i] == 0)
                fuzz_fail("a zero cell inside the text");
        if (c[length + 1] != 0 || (length > 0 && c[length] != 0))
            fuzz_fail("the cells are not ended");
        round_trip(cells.get(), length);
        cut_shows_a_start(text, cells.get(), length);
    }
    escape_shows_text(text);
    escape_leaves_what_follows(tui_markup_escape(text));
    outside_shows_no_control(text);
    return 0;
}
