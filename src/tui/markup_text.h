// Outside text put into markup so that it shows as written, and markup cut
// so that it shows the start of what it shows whole. No curses here: the
// host checks, which form the wizard's texts, link this alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Indent and repeat counts of outside texts are cut to this many cells.
constexpr int TUI_MARKUP_MAX_COUNT = 4096;

// Markup that shows the text as written: every "<" escaped, and a blank
// after a backslash that ends the text, which would otherwise escape the
// "<" of the markup that follows it (the markup has no escape for a
// backslash; one before anything but "<" shows as itself).
std::string tui_markup_escape(std::string_view text);
// The same for a text that is the whole of its markup (a row of its own,
// which nothing follows): a backslash that ends it stays as it is, so the
// row's characters are the text's (the scroll box saves its rows).
std::string tui_markup_escape_row(std::string_view text);
// Markup that shows outside text as written on one row of a title or a
// list, with no control character: escaped as above, a line break or a tab
// a blank, any other control (C0, DEL, C1, also a raw byte 0x80 to 0x9f
// that is no part of a character) left out, and any other byte that starts
// no character a "?", as the writers show it. Whole characters are left
// out and no broken byte is kept, so the bytes around a left-out one never
// join into another character.
std::string tui_markup_outside(std::string_view text);

// Where a cut of markup after `at` bytes (between two characters) is to
// end so that what it keeps shows the start of what the whole shows: `at`,
// moved back before an escaped "<" or a tag that it would part, which would
// show a character of the markup (the escape's backslash, the tag's "<"),
// and to 0 inside the leading tag. Tags are read as the converter reads
// them (below).
size_t tui_markup_cut(std::string_view markup, size_t at);

// The two readings of the markup that do not end at the next ">", shared by
// the converter to cells and the cut so that both see the same tags.
//
// The leading tag, at the text's first character only: a justification
// (C, R, L), a bullet (B, its text from byte 3 to bullet_end, a blank for
// its ">" when closed) or an indent (I, indent blanks). The text after it
// starts at body; the tag reads the bytes before `read`, which for an
// indent may lie past body (its digits are counted up to its ">").
struct tui_markup_lead_t {
    char tag = 0;  // 0: none
    size_t body = 0;
    size_t read = 0;
    size_t bullet_end = 0;
    bool closed = false;
    uint64_t indent = 0;  // cut to TUI_MARKUP_MAX_COUNT
};
tui_markup_lead_t tui_markup_leading_tag(std::string_view markup);

// The line name whose "#" is at i inside a tag: the index into the curses
// line-drawing table of the character it stands for (0 when no name of the
// table follows), how many (a count in parentheses, cut to
// TUI_MARKUP_MAX_COUNT; none when the text ends inside it) and where the
// reading goes on: after the name or the count's ")", the text's end when
// it ends inside the count, the byte after the "#" for no name.
struct tui_markup_line_t {
    unsigned char acs = 0;
    uint64_t repeat = 0;
    size_t end = 0;
};
tui_markup_line_t tui_markup_line_name(std::string_view markup, size_t i);
