/*
 * Checks the helpers for display types. tui_display_from_name maps exact upper-case names to their
 * values and anything else to TUI_DISPLAY_INVALID, and tui_display_is_hidden is true just for the
 * H kinds. tui_display_filter takes a display type and a key code and gives the character to
 * insert, case mapped for the U and L kinds, or -1 when refused. The cases read keys above 255
 * only with the wide-character bit, and the filter's answer depends on the locale's character
 * classes, so the filter tests set the locale first.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "tui/display.h"
#include "tui/input.h"

namespace {

// Names are matched exactly, so "mixed" in lower case is invalid like the empty name.
TEST(DisplayTest, Names) {
    struct Case {
        const char *name;
        tui_display_t value;
        bool hidden;
    } cases[] = {
        {"CHAR", TUI_DISPLAY_CHAR, false},         {"HCHAR", TUI_DISPLAY_HCHAR, true},
        {"INT", TUI_DISPLAY_INT, false},           {"HINT", TUI_DISPLAY_HINT, true},
        {"UCHAR", TUI_DISPLAY_UCHAR, false},       {"LCHAR", TUI_DISPLAY_LCHAR, false},
        {"UHCHAR", TUI_DISPLAY_UHCHAR, true},      {"LHCHAR", TUI_DISPLAY_LHCHAR, true},
        {"MIXED", TUI_DISPLAY_MIXED, false},       {"HMIXED", TUI_DISPLAY_HMIXED, true},
        {"UMIXED", TUI_DISPLAY_UMIXED, false},     {"LMIXED", TUI_DISPLAY_LMIXED, false},
        {"UHMIXED", TUI_DISPLAY_UHMIXED, true},    {"LHMIXED", TUI_DISPLAY_LHMIXED, true},
        {"VIEWONLY", TUI_DISPLAY_VIEWONLY, false}, {"mixed", TUI_DISPLAY_INVALID, false},
        {"", TUI_DISPLAY_INVALID, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(tui_display_from_name(c.name), c.value) << c.name;
        // TUI_DISPLAY_INVALID itself counts as not hidden.
        EXPECT_EQ(tui_display_is_hidden(c.value), c.hidden) << c.name;
    }
    EXPECT_EQ(tui_display_from_name(nullptr), TUI_DISPLAY_INVALID);
}

TEST(DisplayTest, FilterUnderUtf8) {
    // The wide-character cases need a UTF-8 locale, so the test stops when C.UTF-8 cannot be set.
    ASSERT_NE(setlocale(LC_ALL, "C.UTF-8"), nullptr);
    struct Case {
        tui_display_t display;
        int key;
        int result;
    } cases[] = {
        {TUI_DISPLAY_HCHAR, '7', '7'},
        {TUI_DISPLAY_CHAR, '7', -1},
        {TUI_DISPLAY_CHAR, 'x', 'x'},
        {TUI_DISPLAY_INT, '7', '7'},
        {TUI_DISPLAY_HINT, 'x', -1},
        {TUI_DISPLAY_UMIXED, 'a', 'A'},
        {TUI_DISPLAY_UMIXED, '1', '1'},
        {TUI_DISPLAY_LCHAR, 'Q', 'q'},
        {TUI_DISPLAY_UHCHAR, 'q', 'Q'},
        {TUI_DISPLAY_LHMIXED, 'Z', 'z'},
        {TUI_DISPLAY_LHCHAR, '3', -1},
        {TUI_DISPLAY_MIXED, ' ', ' '},
        {TUI_DISPLAY_VIEWONLY, 'a', -1},
        {TUI_DISPLAY_VIEWONLY, '1', -1},
        {TUI_DISPLAY_MIXED, KEY_LEFT, -1},  // key codes above 256
        {TUI_DISPLAY_MIXED, 257, -1},
        {TUI_DISPLAY_MIXED, 256, -1},   // its low byte would be a zero byte
        {TUI_DISPLAY_MIXED, 0, -1},
        {TUI_DISPLAY_MIXED, -1, -1},    // the read error
        // Every printable character of the locale, as the key reader gives
        // it: up to 255 as itself, above ORed with the wide-character bit.
        {TUI_DISPLAY_MIXED, 0xe9, 0xe9},                          // é
        {TUI_DISPLAY_HMIXED, 0x107 | TUI_KEY_WIDE_CHAR, 0x107},   // ć
        {TUI_DISPLAY_MIXED, 0x20ac | TUI_KEY_WIDE_CHAR, 0x20ac},  // €
        {TUI_DISPLAY_CHAR, 0x6f22 | TUI_KEY_WIDE_CHAR, 0x6f22},   // 漢
        {TUI_DISPLAY_MIXED, 0x301 | TUI_KEY_WIDE_CHAR, 0x301},    // a combining accent
        {TUI_DISPLAY_UMIXED, 0xe9, 0xc9},                         // é to É
        {TUI_DISPLAY_LHCHAR, 0x102 | TUI_KEY_WIDE_CHAR, 0x103},   // Ă to ă
        {TUI_DISPLAY_INT, 0x663 | TUI_KEY_WIDE_CHAR, -1},         // an Arabic-Indic three
        {TUI_DISPLAY_VIEWONLY, 0xe9, -1},
        // Controls, C1 controls and what is no character.
        {TUI_DISPLAY_MIXED, 7, -1},
        {TUI_DISPLAY_MIXED, 0x7f, -1},
        {TUI_DISPLAY_MIXED, 0x85, -1},
        {TUI_DISPLAY_MIXED, 0x9b, -1},
        {TUI_DISPLAY_MIXED, 0xd800 | TUI_KEY_WIDE_CHAR, -1},      // a lone surrogate
        {TUI_DISPLAY_MIXED, 0x110000 | TUI_KEY_WIDE_CHAR, -1},
    };
    // By these cases CHAR refuses digits, INT takes ASCII digits only (the Arabic-Indic digit is
    // refused), VIEWONLY refuses everything, and accepted wide keys come back without the
    // wide-character bit.
    for (const Case &c : cases)
        EXPECT_EQ(tui_display_filter(c.display, c.key), c.result)
            << "display " << c.display << " key " << c.key;
}

TEST(DisplayTest, FilterUnderTheCLocaleTakesAsciiOnly) {
    // Copied into a string because the pointer setlocale returns may be overwritten by the next
    // call.
    const std::string saved = setlocale(LC_ALL, nullptr);
    ASSERT_NE(setlocale(LC_ALL, "C"), nullptr);
    EXPECT_EQ(tui_display_filter(TUI_DISPLAY_MIXED, 'a'), 'a');
    EXPECT_EQ(tui_display_filter(TUI_DISPLAY_UMIXED, 'a'), 'A');
    // In the C locale 0xe9 is no printable character, so even MIXED refuses it.
    EXPECT_EQ(tui_display_filter(TUI_DISPLAY_MIXED, 0xe9), -1);
    EXPECT_EQ(tui_display_filter(TUI_DISPLAY_MIXED, 0x20ac | TUI_KEY_WIDE_CHAR), -1);
    // Restores the locale so later tests run under the one they started with.
    setlocale(LC_ALL, saved.c_str());
}

}  // namespace
