// Outside text put into markup so that it shows as written, and markup cut
// so that it shows the start of what it shows whole. No curses here: the
// host checks, which form the wizard's texts, link this alone.
#pragma once

#include <string>
#include <string_view>

// Markup that shows the text as written: every "<" escaped.
std::string tui_markup_escape(std::string_view text);
// Markup that shows outside text as written on one row of a title or a
// list, with no control character: every "<" escaped, a line break or a tab
// a blank, any other control (C0, DEL, C1, also a raw byte 0x80 to 0x9f
// that is no part of a character) left out. Whole characters are left out,
// so the bytes around one never join into another.
std::string tui_markup_outside(std::string_view text);

// Where a cut of markup after `at` bytes (between two characters) is to
// end so that what it keeps shows the start of what the whole shows: `at`,
// moved back before an escaped "<" or a tag that it would part, which would
// show a character of the markup (the escape's backslash, the tag's "<").
// Tags are the program's own: a leading one, or one of attributes and line
// names that its first ">" ends.
size_t tui_markup_cut(std::string_view markup, size_t at);
