/*
 * Exercises the integer spinbox through the same RangeKindTest fixture, mostly on one popup built
 * by jump: a boxed, shadowed field of 4 columns holding a whole number between low and high,
 * centred on the screen. The tests check drawn rows and cells, steps and jumps by key, editing
 * digits after Left, the ending keys, runs over key arrays or typed input, hooks and bindings,
 * focus by click, moving and erasing, and creation at the edges. A result_value.number of -1 is
 * what a spinbox shows when it has not ended with a value. field() reads the four field cells at
 * row 12, so an expected value can be written as text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "fixtures/tui/sample_widget.h"
#include "range_kind_test.h"
#include "tui/tui.h"

namespace {

class SpinboxTest : public testkit::RangeKindTest {
protected:
    // The pager's jump-to-line popup for 250 lines, at line 12: a field of
    // 4 columns, 0 to 231, steps 1 and 10, boxed with a shadow, centred.
    tui_spinbox_t *jump(int start = 12, int low = 0, int high = 231) {
        // tui_digit_count(250) + 1 gives the 4 columns; the extra column stays blank after the
        // value, as field() shows.
        tui_spinbox_t *spinbox =
            tui_spinbox_create(form, TUI_POS_CENTER, TUI_POS_CENTER, "<C>Jump To Line",
                               "</5>Line :", A_BOLD, tui_digit_count(250) + 1, start, low, high,
                               1, 10, 1, 1);
        if (spinbox != nullptr) {
            spinbox->ops->set_background(spinbox, COLOR_PAIR(57));
            // Drawn with its own boxed flag right away, so tests read the screen without a draw
            // call.
            spinbox->ops->draw(spinbox, spinbox->boxed);
        }
        return spinbox;
    }

    // The field's four cells on the screen (row 12, columns 41 to 44).
    std::string field() {
        std::string shown;
        for (int x = 41; x < 45; ++x) {
            wchar_t c = screen.cell(12, x).ch;
            // Blank and empty cells both read as '_', so the room left and right of the value
            // shows in the expected string.
            shown += c == L' ' || c == 0 ? '_' : static_cast<char>(c);
        }
        return shown;
    }

};

TEST_F(SpinboxTest, JumpPopupDrawing) {
    tui_spinbox_t *spinbox = jump();
    ASSERT_NE(spinbox, nullptr);
    // Label 6 + field 4 + 2 under a title of 12 + 2: 14 wide, 4 high,
    // centred at column 33, row 10; the title is the box's top line.
    EXPECT_EQ(spinbox->box_width, 14);
    EXPECT_EQ(spinbox->box_height, 4);
    std::string indent(33, ' ');
    EXPECT_EQ(screen.row(10), indent + "┌Jump To Line┐");
    EXPECT_EQ(screen.row(11), indent + "│            │");
    EXPECT_EQ(screen.row(12), indent + "│ Line : 12  │");
    EXPECT_EQ(screen.row(13), indent + "└────────────┘");
    // The value is right-aligned with the last column blank: 12 sits in columns 42 and 43.
    EXPECT_EQ(field(), "_12_");
    EXPECT_EQ(screen.cell(12, 35).pair, 5);  // the label's markup
    // The value's cells carry the A_BOLD given at creation, on the background pair 57.
    EXPECT_TRUE(screen.cell(12, 42).attrs & A_BOLD);
    EXPECT_TRUE(screen.cell(12, 43).attrs & A_BOLD);
    EXPECT_EQ(screen.cell(12, 42).pair, 57);
    // The cursor rests on the blank after the value.
    EXPECT_EQ(getcurx(spinbox->field_window.get()), 3);
    ASSERT_TRUE(spinbox->shadow_window);
    EXPECT_EQ(getbegy(spinbox->shadow_window.get()), 11);
    // The shadow is one row down and one column right of the box's corner at row 10, column 33.
    EXPECT_EQ(getbegx(spinbox->shadow_window.get()), 34);
}

TEST_F(SpinboxTest, ValuesWiderThanTheField) {
    struct Case {
        int value;
        const char *shown;
    } cases[] = {{0, "__0_"}, {7, "__7_"}, {231, "231_"}, {-5, "_-5_"}, {-12, "-12_"}};
    tui_spinbox_t *spinbox = jump(0, -100, 231);
    ASSERT_NE(spinbox, nullptr);
    for (const Case &c : cases) {
        tui_spinbox_set_value(spinbox, c.value);
        tui_spinbox_draw_value(spinbox);
        EXPECT_EQ(field(), c.shown) << c.value;
    }
    // A field of 2 shows the last digit; its last column stays blank.
    tui_spinbox_t *narrow = tui_spinbox_create(form, 0, 0, nullptr, nullptr, 0, 2, 123, 0, 999,
                                               1, 10, 0, 0);
    ASSERT_NE(narrow, nullptr);
    narrow->ops->draw(narrow, 0);
    EXPECT_EQ(screen.row(0), "3");
    // With no label and no border, box_width is just the 2 field columns.
    EXPECT_EQ(narrow->box_width, 2);
}

TEST_F(SpinboxTest, UnboxedLabelTakesTwoColumnsBeside) {
    tui_spinbox_t *spinbox =
        tui_spinbox_create(form, 0, 0, nullptr, "N:", 0, 5, 3, 0, 9, 1, 2, 0, 0);
    ASSERT_NE(spinbox, nullptr);
    spinbox->ops->draw(spinbox, 0);
    // Label 2 + field 5 + 2 gives 9; the value 3 ends in column 5, leaving column 6 blank.
    EXPECT_EQ(spinbox->box_width, 9);
    EXPECT_EQ(spinbox->box_height, 1);
    EXPECT_EQ(screen.row(0), "N:   3");
    // set_box returns the setting it stored.
    EXPECT_EQ(tui_spinbox_set_box(spinbox, 1), 1);
    EXPECT_EQ(tui_spinbox_get_box(spinbox), 1);
    EXPECT_EQ(tui_spinbox_set_box(spinbox, 0), 0);
}

// Steps are 1 and 10 here, with the slider's key map: 'u', 'd', '+', '-' and Up and Down move 1,
// while 'U', 'D', Ctrl-B, Ctrl-F and the page keys move 10.
TEST_F(SpinboxTest, KeysThroughTheReader) {
    // A step past 231 or 0 stops on the bound with a bell: Page Up from 225 gives 231 and Ctrl-F
    // from 5 gives 0. Home at 0 does not beep. Left is not among these keys because it starts
    // editing.
    struct Case {
        int key;
        int start;
        int value;
        int bells;
    } cases[] = {
        {'u', 12, 13, 0},        {'U', 12, 22, 0},        {2, 12, 22, 0},  // Ctrl-B
        {6, 12, 2, 0},           {'g', 12, 0, 0},         {'^', 12, 0, 0},
        {'G', 12, 231, 0},       {'$', 12, 231, 0},       {KEY_UP, 12, 13, 0},
        {KEY_DOWN, 12, 11, 0},   {KEY_PPAGE, 12, 22, 0},  {KEY_NPAGE, 12, 2, 0},
        {KEY_HOME, 12, 0, 0},    {KEY_END, 12, 231, 0},   {'+', 12, 13, 0},
        {'-', 12, 11, 0},        {'d', 12, 11, 0},        {'D', 12, 2, 0},
        {'0', 12, 0, 0},         {'x', 12, 12, 1},        {' ', 12, 12, 1},
        {KEY_RIGHT, 12, 12, 1},  {'+', 231, 231, 1},      {KEY_PPAGE, 225, 231, 1},
        {6, 5, 0, 1},            {'-', 0, 0, 1},          {KEY_HOME, 0, 0, 0},
    };
    tui_spinbox_t *spinbox = jump();
    ASSERT_NE(spinbox, nullptr);
    for (const Case &c : cases) {
        tui_spinbox_set_value(spinbox, c.start);
        int before = screen.bells();
        EXPECT_EQ(press(spinbox, c.key), 0) << c.key;
        EXPECT_EQ(tui_spinbox_get_value(spinbox), c.value) << c.key;
        // result_value.number stays -1 as long as no key ends the spinbox.
        EXPECT_EQ(spinbox->result_value.number, -1) << c.key;
        EXPECT_EQ(spinbox->exit_reason, TUI_EXIT_UNDECIDED) << c.key;
        EXPECT_EQ(spinbox->edit_position, 0) << c.key;
        EXPECT_EQ(screen.bells() - before, c.bells) << c.key;
    }
    // Home then End give the bounds, and the field shows them.
    press(spinbox, KEY_HOME);
    EXPECT_EQ(field(), "__0_");
    press(spinbox, KEY_END);
    EXPECT_EQ(field(), "231_");
}

// Left enters editing at position 1, the last digit, and each further Left moves one place, up to
// the single blank before the first digit. While editing, letters, 'd' and '+' are refused as text
// with a bell, but Up still steps; Right leaves editing, so 'd' steps again.
TEST_F(SpinboxTest, Editing) {
    struct Case {
        const char *name;
        int start;
        std::vector<int> keys;
        int value;
        int edit_position;
        int bells;
    } cases[] = {
        {"type over the last digit", 12, {KEY_LEFT, '5'}, 15, 1, 0},
        {"backspace", 12, {KEY_LEFT, KEY_BACKSPACE}, 2, 1, 0},
        {"delete", 12, {KEY_LEFT, KEY_DC}, 1, 1, 0},
        {"a letter", 12, {KEY_LEFT, 'a'}, 12, 1, 1},
        {"d while editing is text", 12, {KEY_LEFT, 'd'}, 12, 1, 1},
        {"+ while editing is text", 12, {KEY_LEFT, '+'}, 12, 1, 1},
        {"steps still work", 12, {KEY_LEFT, KEY_UP}, 13, 1, 0},
        {"right ends editing", 12, {KEY_LEFT, KEY_RIGHT}, 12, 0, 0},
        {"then d steps", 12, {KEY_LEFT, KEY_RIGHT, 'd'}, 11, 0, 0},
        {"the blank left of the value", 12, {KEY_LEFT, KEY_LEFT, KEY_LEFT, '1'}, 112, 3, 0},
        {"no further left", 12, {KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT}, 12, 3, 1},
        {"past the low bound", 12, {KEY_LEFT, KEY_LEFT, KEY_LEFT, '-'}, 12, 3, 1},
        {"over a digit", 12, {KEY_LEFT, KEY_LEFT, '9'}, 92, 2, 0},
        {"past the high bound", 12, {KEY_LEFT, KEY_LEFT, KEY_LEFT, '9'}, 12, 3, 1},
        {"one blank left only", 5, {KEY_LEFT, KEY_LEFT, KEY_LEFT}, 5, 2, 1},
        {"backspace with nothing before", 5, {KEY_LEFT, KEY_LEFT, KEY_BACKSPACE}, 5, 2, 1},
    };
    tui_spinbox_t *spinbox = jump();
    ASSERT_NE(spinbox, nullptr);
    // From 12, '5' over the '2' gives 15, Backspace drops the '1' for 2 and Delete drops the '2'
    // for 1. At position 2, '9' gives 92; at 3, '1' gives 112. '9' at 3 would be 912, above 231,
    // and '-' would be -12, below 0, so both beep. From 5 only positions 1 and 2 exist.
    for (const Case &c : cases) {
        tui_spinbox_set_value(spinbox, c.start);
        // Each case starts outside editing, with the value redrawn.
        spinbox->edit_position = 0;
        tui_spinbox_draw_value(spinbox);
        int before = screen.bells();
        for (int key : c.keys)
            EXPECT_EQ(press(spinbox, key), 0) << c.name;
        EXPECT_EQ(tui_spinbox_get_value(spinbox), c.value) << c.name;
        EXPECT_EQ(spinbox->edit_position, c.edit_position) << c.name;
        EXPECT_EQ(screen.bells() - before, c.bells) << c.name;
    }
    // The cursor follows the edit position: position 1 is the last digit.
    spinbox->edit_position = 0;
    tui_spinbox_set_value(spinbox, 12);
    press(spinbox, KEY_LEFT);
    // Position 1 puts the cursor on the '2' of 12, field column 2, one left of its resting place
    // at 3.
    EXPECT_EQ(getcurx(spinbox->field_window.get()), 2);
    EXPECT_EQ(tui_spinbox_remove_char(nullptr, 0), 0);
}

TEST_F(SpinboxTest, EndingKeys) {
    // Tab, newline and carriage return return 1 with the value 12 as the result, while Escape
    // returns 0 and leaves -1. The spinbox is not rebuilt between cases.
    struct Case {
        int key;
        int returned;
        int result;
        tui_exit_reason_t exit;
    } cases[] = {
        {'\t', 1, 12, TUI_EXIT_NORMAL},
        {'\n', 1, 12, TUI_EXIT_NORMAL},
        {'\r', 1, 12, TUI_EXIT_NORMAL},
        {27, 0, -1, TUI_EXIT_ESCAPE},
    };
    tui_spinbox_t *spinbox = jump();
    ASSERT_NE(spinbox, nullptr);
    for (const Case &c : cases) {
        EXPECT_EQ(press(spinbox, c.key), c.returned) << c.key;
        EXPECT_EQ(spinbox->result_value.number, c.result) << c.key;
        EXPECT_EQ(spinbox->exit_reason, c.exit) << c.key;
        EXPECT_EQ(spinbox->exit_copy, c.exit) << c.key;
    }
}

TEST_F(SpinboxTest, StartValueOutsideTheBoundsIsClampedSilently) {
    int before = screen.bells();
    tui_spinbox_t *high = jump(300);
    ASSERT_NE(high, nullptr);
    // A start of 300 is cut to 231 without a bell, and Enter in a run returns that value.
    EXPECT_EQ(tui_spinbox_get_value(high), 231);
    const int enter[] = {KEY_ENTER, 0};
    EXPECT_EQ(tui_spinbox_run(high, enter), 231);
    tui_widget_destroy(high);
    tui_spinbox_t *swapped = jump(5, 10, 1);
    ASSERT_NE(swapped, nullptr);
    // Low 10 and high 1 are swapped; 5 lies inside and stays.
    EXPECT_EQ(tui_spinbox_get_low(swapped), 1);
    EXPECT_EQ(tui_spinbox_get_high(swapped), 10);
    EXPECT_EQ(tui_spinbox_get_value(swapped), 5);
    tui_spinbox_set_range(swapped, 10, 1);
    EXPECT_EQ(tui_spinbox_get_low(swapped), 1);
    EXPECT_EQ(tui_spinbox_get_high(swapped), 10);
    // The arguments are low, high, value and box: 7 above 3 is clamped to 3, and the box is turned
    // off.
    tui_spinbox_set(swapped, 0, 3, 7, 0);
    EXPECT_EQ(tui_spinbox_get_value(swapped), 3);
    EXPECT_EQ(tui_spinbox_get_box(swapped), 0);
    EXPECT_EQ(screen.bells() - before, 0);
    swapped->value = -4;  // as a key leaves it
    // Only this clamp of a raw -4 beeps; it raises the value to 0 with the one bell counted.
    tui_spinbox_clamp_value(swapped);
    EXPECT_EQ(tui_spinbox_get_value(swapped), 0);
    EXPECT_EQ(screen.bells() - before, 1);
}

TEST_F(SpinboxTest, Run) {
    tui_spinbox_t *spinbox = jump();
    ASSERT_NE(spinbox, nullptr);
    const int keys[] = {KEY_UP, 'u', '\t', KEY_UP, 0};  // as they are: 'u' is no step here
    // Up takes 12 to 13; Tab ends the run with 13, and the Up after it is not read.
    EXPECT_EQ(tui_spinbox_run(spinbox, keys), 13);
    EXPECT_EQ(tui_spinbox_get_value(spinbox), 13);
    const int runs_out[] = {KEY_DOWN, 0};
    // Down takes 13 back to 12 and the keys run out: -1, and the exit stays undecided.
    EXPECT_EQ(tui_spinbox_run(spinbox, runs_out), -1);
    EXPECT_EQ(spinbox->exit_reason, TUI_EXIT_UNDECIDED);
    EXPECT_EQ(tui_spinbox_get_value(spinbox), 12);
    const int escape[] = {KEY_UP, 27, 0};
    // Up to 13, then Escape: -1 with the escape exit.
    EXPECT_EQ(tui_spinbox_run(spinbox, escape), -1);
    EXPECT_EQ(spinbox->exit_reason, TUI_EXIT_ESCAPE);
    // From the terminal, the letters go through the bindings.
    screen.type("uuG\x06\r");
    // Typed keys start from 13: 'u' twice gives 15, 'G' gives 231, Ctrl-F gives 221, and the
    // carriage return ends the run with 221.
    EXPECT_EQ(tui_spinbox_run(spinbox, nullptr), 221);
    // A null spinbox gives -1.
    EXPECT_EQ(tui_spinbox_run(nullptr, nullptr), -1);
}

TEST_F(SpinboxTest, HooksAndBindings) {
    tui_spinbox_t *spinbox = jump();
    ASSERT_NE(spinbox, nullptr);
    testkit::HookLog pre, post;
    pre.kind = post.kind = TUI_KIND_SPINBOX;
    tui_widget_set_pre_hook(spinbox, testkit::log_hook, &pre);
    tui_widget_set_post_hook(spinbox, testkit::log_hook, &post);
    EXPECT_EQ(press(spinbox, KEY_UP), 0);
    EXPECT_EQ(press(spinbox, 'x'), 0);  // beeps, but is a key of the table
    // The newline reaches the hooks as KEY_ENTER and, being an ending key, skips the post hook.
    EXPECT_EQ(press(spinbox, '\n'), 1);
    EXPECT_EQ(pre.keys, (std::vector<int>{KEY_UP, 'x', KEY_ENTER}));
    EXPECT_EQ(post.keys, (std::vector<int>{KEY_UP, 'x'}));
    pre.answer = 0;
    post.keys.clear();
    EXPECT_EQ(press(spinbox, KEY_UP), 0);
    // The result is -1 again after the newline's earlier ending, and the swallowed Up leaves the
    // value at 13.
    EXPECT_EQ(spinbox->result_value.number, -1);
    EXPECT_EQ(tui_spinbox_get_value(spinbox), 13);
    EXPECT_TRUE(post.keys.empty());
    tui_widget_set_pre_hook(spinbox, nullptr, nullptr);
    tui_bind_key(TUI_KIND_SPINBOX, spinbox, 'x', testkit::consume, nullptr);
    EXPECT_EQ(press(spinbox, 'x'), 0);
    EXPECT_EQ(spinbox->exit_reason, TUI_EXIT_UNDECIDED);  // no exit imposed: it goes on
    // With ESCAPE as binding_exit, the consumed key ends with that exit, copied to exit_copy, and
    // still no result is stored and no post hook runs.
    spinbox->binding_exit = TUI_EXIT_ESCAPE;
    EXPECT_EQ(press(spinbox, 'x'), 0);
    EXPECT_EQ(spinbox->exit_reason, TUI_EXIT_ESCAPE);
    EXPECT_EQ(spinbox->exit_copy, TUI_EXIT_ESCAPE);
    EXPECT_EQ(spinbox->result_value.number, -1);
    EXPECT_TRUE(post.keys.empty());
}

TEST_F(SpinboxTest, IntegerEnds) {
    tui_spinbox_t *spinbox = tui_spinbox_create(form, 0, 0, nullptr, nullptr, 0, 12,
                                                INT_MAX - 3, INT_MIN, INT_MAX, 10, 100, 0, 0);
    ASSERT_NE(spinbox, nullptr);
    int before = screen.bells();
    EXPECT_EQ(press(spinbox, KEY_UP), 0);  // past the int: not taken
    EXPECT_EQ(tui_spinbox_get_value(spinbox), INT_MAX - 3);
    press(spinbox, 'G');
    EXPECT_EQ(tui_spinbox_get_value(spinbox), INT_MAX);
    press(spinbox, 'g');
    EXPECT_EQ(tui_spinbox_get_value(spinbox), INT_MIN);
    press(spinbox, KEY_NPAGE);
    EXPECT_EQ(tui_spinbox_get_value(spinbox), INT_MIN);
    EXPECT_EQ(screen.bells() - before, 0);
    // INT_MIN prints in 11 of the field's 12 columns.
    EXPECT_EQ(screen.row(0), "-2147483648");
}

TEST_F(SpinboxTest, ClickTakesTheFocus) {
    // other sits at row 0, away from the popup; each click is read by whichever widget has the
    // focus at the time.
    auto *other = testkit::sample_widget_create(form, 0, 0, 10, 1, nullptr, "other", 1, 1);
    tui_spinbox_t *spinbox = jump();
    ASSERT_NE(spinbox, nullptr);
    tui_form_set_focus(form, other);
    const struct {
        tui_widget_t *reader;  // the widget with the focus
        int y, x, key;
    } clicks[] = {
        {other, 12, 42, TUI_KEY_CLICK},
        {spinbox, 10, 33, TUI_KEY_CLICK},  // its box counts too
        {spinbox, 20, 60, KEY_MOUSE},      // beside it: the focus stays
    };
    for (const auto &c : clicks) {
        EXPECT_EQ(screen.click(c.reader, c.y, c.x), c.key) << c.y << "," << c.x;
        EXPECT_EQ(tui_form_get_focus(form), spinbox) << c.y << "," << c.x;
    }
}

TEST_F(SpinboxTest, MoveEraseAndRedraw) {
    tui_spinbox_t *spinbox = jump();
    ASSERT_NE(spinbox, nullptr);
    // 0 as the third argument places the box outright at the top-left; the shadow follows to row
    // 1, column 1.
    spinbox->ops->move(spinbox, 0, 0, 0, 1);
    EXPECT_EQ(screen.row(0), "┌Jump To Line┐");
    EXPECT_EQ(screen.row(2), "│ Line : 12  │");
    EXPECT_EQ(screen.row(12), "");  // the old place is blank
    EXPECT_EQ(getbegy(spinbox->shadow_window.get()), 1);
    EXPECT_EQ(getbegx(spinbox->shadow_window.get()), 1);
    // 1 turns 5 and 3 into offsets: the box moves to column 5, row 3, and its label row is two
    // lines lower at row 5.
    spinbox->ops->move(spinbox, 5, 3, 1, 1);
    EXPECT_EQ(screen.row(5), "     │ Line : 12  │");
    // Right and bottom put the box at column 80 − 14 = 66, with its label row on row 23.
    spinbox->ops->move(spinbox, TUI_POS_RIGHT, TUI_POS_BOTTOM, 0, 1);
    EXPECT_EQ(screen.row(23), std::string(66, ' ') + "│ Line : 12  │");
    // A step redraws the value in the new place.
    press(spinbox, KEY_UP);
    EXPECT_EQ(screen.row(23), std::string(66, ' ') + "│ Line : 13  │");
    spinbox->ops->erase(spinbox);
    EXPECT_EQ(screen.row(23), "");
    // Ctrl-L puts the form back.
    EXPECT_EQ(press(spinbox, 12), 0);
    EXPECT_EQ(screen.row(23), std::string(66, ' ') + "│ Line : 13  │");
    tui_widget_destroy(spinbox);
    EXPECT_EQ(screen.row(23), "");
    // Destroying it clears the row and leaves the form with no widgets.
    EXPECT_EQ(form->widget_count, 0);
}

TEST_F(SpinboxTest, EmptyTitleAndLabel) {
    tui_spinbox_t *spinbox =
        tui_spinbox_create(form, 4, 2, "", "", A_BOLD, 5, 42, 0, 99, 1, 10, 1, 0);
    ASSERT_NE(spinbox, nullptr);
    EXPECT_FALSE(spinbox->label_window);
    EXPECT_EQ(spinbox->title_count, 0);
    // An empty label still takes its two columns.
    EXPECT_EQ(spinbox->box_width, 7);
    spinbox->ops->draw(spinbox, spinbox->boxed);
    // Without a title the top border is a plain line.
    EXPECT_EQ(screen.row(2), "    ┌─────┐");
    EXPECT_EQ(screen.row(3), "    │  42 │");
    EXPECT_EQ(screen.row(4), "    └─────┘");
    // Enter returns 1 with the value 42 as the result.
    EXPECT_EQ(press(spinbox, KEY_ENTER), 1);
    EXPECT_EQ(spinbox->result_value.number, 42);
}

TEST_F(SpinboxTest, CreationFailures) {
    std::string label(100, 'L');
    // A 100-column label leaves no room on the 80-column screen, and no form gives no spinbox;
    // neither failure adds to the form.
    EXPECT_EQ(tui_spinbox_create(form, 0, 0, nullptr, label.c_str(), 0, 4, 1, 0, 9, 1, 2, 1, 0),
              nullptr);
    EXPECT_EQ(tui_spinbox_create(nullptr, 0, 0, nullptr, nullptr, 0, 4, 1, 0, 9, 1, 2, 1, 0),
              nullptr);
    EXPECT_EQ(form->widget_count, 0);
    // The value calls accept a null spinbox, and get returns 0 for it.
    tui_spinbox_set_value(nullptr, 3);
    EXPECT_EQ(tui_spinbox_get_value(nullptr), 0);
    tui_spinbox_draw_value(nullptr);
}

}  // namespace
