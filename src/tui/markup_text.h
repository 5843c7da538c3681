// Outside text put into markup so that it shows as written. No curses here:
// the host checks, which form the wizard's texts, link this alone.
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
