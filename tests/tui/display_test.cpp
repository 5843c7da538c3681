#include <gtest/gtest.h>

#include <clocale>

#include "tui/display.h"
#include "tui/input.h"

namespace {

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
        EXPECT_EQ(tui_display_is_hidden(c.value), c.hidden) << c.name;
    }
    EXPECT_EQ(tui_display_from_name(nullptr), TUI_DISPLAY_INVALID);
}

TEST(DisplayTest, FilterUnderUtf8) {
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
        {TUI_DISPLAY_MIXED, 0xe9, -1},  // é: one byte cannot hold it under UTF-8
        {TUI_DISPLAY_MIXED, 256, -1},   // its low byte would be a zero byte
        {TUI_DISPLAY_MIXED, 0, -1},
        {TUI_DISPLAY_MIXED, -1, -1},    // the read error
        {TUI_DISPLAY_MIXED, 0x107 | TUI_KEY_WIDE_CHAR, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tui_display_filter(c.display, c.key), c.result)
            << "display " << c.display << " key " << c.key;
}

}  // namespace
