/*
 * Checks the value-range helpers on bare structs, with no screen involved: clamping and ordering
 * of bounds, single moves by a step, parsing the text a user edited, and one-key edits of that
 * text. Each test builds a tui_range_t through ints or floats, calls one helper, and compares its
 * return code and the fields it leaves. Most tests run a table of cases whose failure messages
 * name the input, so a failing row can be found without a debugger.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "tui/curses.h"
#include "tui/range.h"

namespace {

// Builds an int range with a step of 1 and a fast step of 10 unless the caller gives others. The
// value is stored as given, not clamped, so a test can start with it on or past an end.
tui_range_t<int> ints(int low, int high, int value, int increment = 1, int fast = 10) {
    return {.low = low, .high = high, .increment = increment, .fast_increment = fast,
            .value = value};
}

// Float version of ints. Its default steps of 10 and 20 are wider than the 0..3 bars the tests
// build, so a single step from inside such a bar lands past an end.
tui_range_t<float> floats(float low, float high, float value, float increment = 10,
                          float fast = 20) {
    return {.low = low, .high = high, .increment = increment, .fast_increment = fast,
            .value = value};
}

// Each case starts from a zeroed range, sets the bounds first and the value second, so the value
// is clamped against bounds that are already ordered. For example, 10..1 becomes 1..10, and a
// value of 0 is then lifted to 1.
TEST(RangeTest, SettingFromCodeClampsAndOrdersTheBounds) {
    struct Case {
        int low, high, value;
        int want_low, want_high, want_value;
    } cases[] = {
        {0, 100, 250, 0, 100, 100},
        {0, 100, -3, 0, 100, 0},
        {10, 1, 5, 1, 10, 5},  // swapped
        {10, 1, 0, 1, 10, 1},
        {7, 7, 9, 7, 7, 7},  // no width
        {INT_MIN, INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MIN},
    };
    for (const Case &c : cases) {
        tui_range_t<int> range = ints(0, 0, 0);
        tui_range_set_bounds(&range, c.low, c.high);
        tui_range_set_value(&range, c.value);
        EXPECT_EQ(range.low, c.want_low) << c.low << ".." << c.high;
        EXPECT_EQ(range.high, c.want_high) << c.low << ".." << c.high;
        EXPECT_EQ(range.value, c.want_value) << c.low << ".." << c.high << " " << c.value;
    }
}

TEST(RangeTest, NewBoundsClampTheValueTheyLeaveOut) {
    // A bar showing 5,000 of 10,000 set to 0..1: the value goes to 1 first.
    tui_range_t<float> range = floats(0, 10000, 5000);
    tui_range_set_bounds(&range, 0.0f, 1.0f);
    EXPECT_EQ(range.value, 1.0f);
    tui_range_set_value(&range, 0.3f);
    EXPECT_EQ(range.value, 0.3f);
}

// Clamp returns 1 only when it moved the value, so values on an end count as inside. In the table,
// NaN goes to the low end and infinity to the high end, and both report a move.
TEST(RangeTest, ClampReportsAMoveToAnEnd) {
    struct Case {
        float value;
        int moved;
        float after;
    } cases[] = {
        {0.5f, 0, 0.5f}, {0.0f, 0, 0.0f}, {3.0f, 0, 3.0f}, {-1.0f, 1, 0.0f},
        {3.5f, 1, 3.0f}, {NAN, 1, 0.0f},  {INFINITY, 1, 3.0f},
    };
    for (const Case &c : cases) {
        tui_range_t<float> range = floats(0, 3, c.value);
        EXPECT_EQ(tui_range_clamp(&range), c.moved) << c.value;
        EXPECT_EQ(range.value, c.after) << c.value;
    }
}

// value is read between apply and clamp, so an apply may leave the value past an end, and past_end
// is what the following clamp reports. Example: page down from 5 by the fast step 10 gives -5, and
// the clamp then returns 1. A zero or negative step, a step that would overflow int, or
// TUI_RANGE_NO_MOVE changes nothing and returns 0.
TEST(RangeTest, StepsAreTakenOnlyInTheirDirection) {
    struct Case {
        const char *name;
        tui_range_t<int> range;
        tui_range_move_t move;
        int changed;
        int value;  // before the clamp
        int past_end;
    } cases[] = {
        {"up", ints(0, 100, 5), TUI_RANGE_UP, 1, 6, 0},
        {"down", ints(0, 100, 5), TUI_RANGE_DOWN, 1, 4, 0},
        {"page up", ints(0, 100, 5), TUI_RANGE_PAGE_UP, 1, 15, 0},
        {"page down", ints(0, 100, 5), TUI_RANGE_PAGE_DOWN, 1, -5, 1},
        {"up at high", ints(0, 100, 100), TUI_RANGE_UP, 1, 101, 1},
        {"home", ints(0, 100, 5), TUI_RANGE_TO_LOW, 1, 0, 0},
        {"end", ints(0, 100, 5), TUI_RANGE_TO_HIGH, 1, 100, 0},
        {"home at low", ints(0, 100, 0), TUI_RANGE_TO_LOW, 0, 0, 0},
        {"negative step", ints(0, 100, 5, -1), TUI_RANGE_UP, 0, 5, 0},
        {"zero step", ints(0, 100, 5, 0), TUI_RANGE_DOWN, 0, 5, 0},
        {"int overflow", ints(0, INT_MAX, INT_MAX - 1, 5), TUI_RANGE_UP, 0, INT_MAX - 1, 0},
        {"int underflow", ints(INT_MIN, 0, INT_MIN + 1, 1, 5), TUI_RANGE_PAGE_DOWN, 0,
         INT_MIN + 1, 0},
        {"no move", ints(0, 100, 5), TUI_RANGE_NO_MOVE, 0, 5, 0},
    };
    // Case is taken by value, so each apply changes a copy of the range and the table itself stays
    // as written.
    for (Case c : cases) {
        EXPECT_EQ(tui_range_apply(&c.range, c.move), c.changed) << c.name;
        EXPECT_EQ(c.range.value, c.value) << c.name;
        EXPECT_EQ(tui_range_clamp(&c.range), c.past_end) << c.name;
    }
}

// A float step is refused when adding it would not change the value: 1e20 + 1 rounds back to 1e20,
// so apply returns 0. A NaN step is refused the same way. A page down of 20 from 1 is taken as
// -19, and only the clamp brings it to 0.
TEST(RangeTest, FloatStepsLostToPrecisionAreNotTaken) {
    tui_range_t<float> big = floats(0, 1e30f, 1e20f, 1.0f);
    EXPECT_EQ(tui_range_apply(&big, TUI_RANGE_UP), 0);
    EXPECT_EQ(big.value, 1e20f);
    tui_range_t<float> bar = floats(0, 3, 1, 10, 20);
    EXPECT_EQ(tui_range_apply(&bar, TUI_RANGE_PAGE_DOWN), 1);
    EXPECT_EQ(bar.value, -19.0f);
    EXPECT_EQ(tui_range_clamp(&bar), 1);
    EXPECT_EQ(bar.value, 0.0f);
    tui_range_t<float> nan_step = floats(0, 3, 1, NAN);
    EXPECT_EQ(tui_range_apply(&nan_step, TUI_RANGE_UP), 0);
    EXPECT_EQ(nan_step.value, 1.0f);
}

// Parse accepts a whole number with an optional sign, followed by blanks and nothing else, and
// only inside the bounds. "12" with no blank after it, "250 " above the high of 200, "0x10 " and
// "99999999999 " are all refused. For floats, exponent form is read, while "nan " and "3.01 "
// (past the high of 3) are refused.
TEST(RangeTest, EditedTextReadsAsANumberFollowedByABlank) {
    struct Case {
        const char *text;
        int ok;
        int value;
    } cases[] = {
        {" 15 ", 1, 15},  {"2  ", 1, 2},      {" 1a  ", 0, 0}, {"   ", 0, 0},
        {"-3 ", 1, -3},   {"250 ", 0, 0},     {"12", 0, 0},    {"99999999999 ", 0, 0},
        {"+7 ", 1, 7},    {"0x10 ", 0, 0},
    };
    // Bounds -5..200 put -3 inside the range and 250 outside it.
    tui_range_t<int> range = ints(-5, 200, 12);
    for (const Case &c : cases) {
        int value = 777;  // untouched when refused
        EXPECT_EQ(tui_range_parse(&range, c.text, &value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 777) << c.text;
    }
    struct FloatCase {
        const char *text;
        int ok;
        float value;
    } float_cases[] = {
        {"0.5 ", 1, 0.5f}, {"3 ", 1, 3.0f}, {"3.01 ", 0, 0}, {"nan ", 0, 0},
        {"1e0 ", 1, 1.0f}, {"1.5x ", 0, 0},
    };
    tui_range_t<float> bar = floats(0, 3, 1);
    for (const FloatCase &c : float_cases) {
        float value = 7.5f;
        EXPECT_EQ(tui_range_parse(&bar, c.text, &value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 7.5f) << c.text;
    }
    // Null text is refused and leaves the output as it was.
    int value = 42;
    EXPECT_EQ(tui_range_parse(&range, nullptr, &value), 0);
    EXPECT_EQ(value, 42);
}

// On " 12 ", removing at index 1 or 2 shifts the rest of the text left over that digit and returns
// 1. Removing the blanks at 0 and 3, or any index outside 0..4, returns 0. Index 4 is the
// terminating zero: the call returns 1 but nothing changes.
TEST(RangeTest, RemoveChar) {
    struct Case {
        const char *text;
        int index;
        int removed;
        const char *after;
    } cases[] = {
        {" 12 ", 1, 1, " 2 "}, {" 12 ", 2, 1, " 1 "}, {" 12 ", 0, 0, " 12 "},
        {" 12 ", 3, 0, " 12 "}, {" 12 ", 4, 1, " 12 "},  // at the end: nothing moves
        {" 12 ", 5, 0, " 12 "},                          // beyond the end
        {" 12 ", -1, 0, " 12 "},
    };
    for (const Case &c : cases) {
        std::string text = c.text;
        EXPECT_EQ(tui_range_remove_char(text.data(), c.index), c.removed) << c.index;
        EXPECT_STREQ(text.c_str(), c.after) << c.index;
    }
}

// A printable key overwrites the character at the index: at index 2, '5' turns " 12 " into " 15 ",
// and at index 0, '1' turns it into "112 ". Backspace removes the character before the index
// unless that character is a blank. Delete removes the character at the index, but not a blank.
// Other keys, negative keys, and indexes from the terminating zero onward change nothing.
TEST(RangeTest, EditText) {
    struct Case {
        const char *text;
        int index;
        int key;
        int changed;
        const char *after;
    } cases[] = {
        {" 12 ", 2, '5', 1, " 15 "},
        {" 12 ", 0, '1', 1, "112 "},
        {" 12 ", 2, KEY_BACKSPACE, 1, " 2 "},
        {" 12 ", 1, KEY_BACKSPACE, 0, " 12 "},  // a blank before: nothing removed
        {" 12 ", 0, KEY_BACKSPACE, 0, " 12 "},
        {" 12 ", 2, KEY_DC, 1, " 1 "},
        {" 12 ", 3, KEY_DC, 0, " 12 "},
        {" 12 ", 2, KEY_UP, 0, " 12 "},
        {" 12 ", 2, 256, 1, " 1"},  // the byte of 256 is 0: the text ends there
        {" 12 ", 4, '7', 0, " 12 "},  // beyond the text
        {" 12 ", -1, '7', 0, " 12 "},
        {" 12 ", 2, -1, 0, " 12 "},
    };
    for (const Case &c : cases) {
        std::string text = c.text;
        EXPECT_EQ(tui_range_edit_text(text.data(), c.index, c.key), c.changed)
            << c.index << " " << c.key;
        EXPECT_STREQ(text.c_str(), c.after) << c.index << " " << c.key;
    }
}

}  // namespace
