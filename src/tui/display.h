// Display types of text fields and text areas: what may be typed, in which
// case, and whether the text is hidden.
#pragma once

enum tui_display_t : int {
    TUI_DISPLAY_INVALID = 0,
    TUI_DISPLAY_CHAR = 1,
    TUI_DISPLAY_HCHAR = 2,
    TUI_DISPLAY_INT = 3,
    TUI_DISPLAY_HINT = 4,
    TUI_DISPLAY_MIXED = 5,
    TUI_DISPLAY_HMIXED = 6,
    TUI_DISPLAY_UCHAR = 7,
    TUI_DISPLAY_LCHAR = 8,
    TUI_DISPLAY_UHCHAR = 9,
    TUI_DISPLAY_LHCHAR = 10,
    TUI_DISPLAY_UMIXED = 11,
    TUI_DISPLAY_LMIXED = 12,
    TUI_DISPLAY_UHMIXED = 13,
    TUI_DISPLAY_LHMIXED = 14,
    TUI_DISPLAY_VIEWONLY = 15,
};

tui_display_t tui_display_from_name(const char *name);
int tui_display_is_hidden(int display);
// The character to store for a typed key (a character code, or one ORed
// with TUI_KEY_WIDE_CHAR), case-converted, or -1 when the type refuses it.
// Key codes are refused, and so are characters that the current locale
// does not print or cannot encode: controls, C1 controls, broken input, and
// under the C locale everything above ASCII.
int tui_display_filter(int display, int key);
