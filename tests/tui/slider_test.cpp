/*
 * Exercises the slider widget on the form and screen given by the RangeKindTest fixture, with
 * press sending single keys through the reader and screen.bells() counting beeps before and after
 * each step. Two builders give the usual subjects: a progress bar of 49 cells at row 5 that cannot
 * take the focus, and a keyed slider over 0 to 100 drawn at the top-left corner. Screen checks go
 * through bar_at, which turns each cell into '#' when reversed and '.' when not, and filled, which
 * builds the expected string. A fill count can then be compared as text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/tui/sample_widget.h"
#include "range_kind_test.h"
#include "tui/tui.h"

namespace {

// A space in reverse video with pair 29: a filled cell has no glyph, so bar_at tells filled from
// empty by A_REVERSE alone, and screen.row reads such a bar as blanks.
const chtype BAR_FILLER = ' ' | A_REVERSE | COLOR_PAIR(29);

// Each builder returns null when creation fails, and the tests stop on that with ASSERT_NE before
// using the widget.
class SliderTest : public testkit::RangeKindTest {
protected:
    // A bar as the progress dialog makes it: 49 cells at column 9 of row 5.
    tui_slider_t *progress_bar() {
        // Starts empty at 0 of 0..3; the tests set range and value through tui_slider_set before
        // reading the fill.
        tui_slider_t *bar = tui_slider_create(form, 9, 5, nullptr, nullptr, BAR_FILLER, 49, 0,
                                              0, 3, 10, 20, 0, 0, 0);
        if (bar != nullptr) {
            // The background must use BAR_FILLER's pair 29, because bar_at checks for pair 29 on
            // every cell, filled or empty.
            bar->ops->set_background(bar, COLOR_PAIR(29));
            // With focusable cleared, a click on the bar comes back as a plain KEY_MOUSE and the
            // focus stays where it was, as ClickTakesTheFocusOnlyWhenFocusable checks.
            bar->focusable = 0;
        }
        return bar;
    }

    // A slider that takes keys: 0 to 100 from 50, steps 10 and 20.
    tui_slider_t *keyed() {
        tui_slider_t *slider = tui_slider_create(form, 0, 0, nullptr, nullptr, BAR_FILLER, 20,
                                                 50, 0, 100, 10, 20, 0, 0, 0);
        if (slider != nullptr) {
            slider->ops->set_background(slider, COLOR_PAIR(29));
            // Drawn at once so the bar is on the screen before the first key; later checks rely on
            // each key's own redraw.
            slider->ops->draw(slider, 0);
        }
        return slider;
    }

    // The reversed cells of a row from column x on, as "#" and ".".
    std::string bar_at(int y, int x, int width) {
        std::string shown;
        for (int i = 0; i < width; ++i) {
            testkit::ScreenCell cell = screen.cell(y, x + i);
            // Every cell of the bar, empty ones too, must carry pair 29 from the background; a
            // failure names the column.
            EXPECT_EQ(cell.pair, 29) << "column " << x + i;
            shown += (cell.attrs & A_REVERSE) ? '#' : '.';
        }
        return shown;
    }

};

// A bar of width cells as bar_at shows it, the first n filled.
std::string filled(int n, int width) {
    // n must lie between 0 and width; filled(16, 49) is 16 '#' followed by 33 '.'.
    return std::string(static_cast<size_t>(n), '#') +
           std::string(static_cast<size_t>(width - n), '.');
}

TEST_F(SliderTest, BarFillsUpToTheValue) {
    // Each case is low, high, value and the cells expected filled out of 49: 49 × (value − low) /
    // (high − low) cut down to a whole cell. For example 49 × 1/3 = 16.33 gives 16, 49 × 0.3 =
    // 14.7 gives 14, 49 × 10/20 = 24.5 gives 24, 9.999 of 10 stops at 48 and 1 of 100000 gives 0.
    // The empty range 5..5 draws no cells.
    struct Case {
        float low, high, value;
        int cells;
    } cases[] = {
        {0, 3, 0, 0},     {0, 3, 1, 16},        {0, 3, 3, 49},    {0, 1, 0.3f, 14},
        {5, 5, 5, 0},     {0, 10, 9.999f, 48},  {0, 10, 10, 49},  {0, 100000, 1, 0},
        {-10, 10, 0, 24}, {0, 4.2e9f, 4.2e9f, 49},
    };
    tui_slider_t *bar = progress_bar();
    ASSERT_NE(bar, nullptr);
    for (const Case &c : cases) {
        tui_slider_set(bar, c.low, c.high, c.value, 0);
        // The bar is drawn explicitly after each set, so the check does not hang on whether
        // setting draws.
        tui_slider_draw_bar(bar);
        EXPECT_EQ(bar_at(5, 9, 49), filled(c.cells, 49)) << c.low << ".." << c.high << " "
                                                         << c.value;
    }
    // Reversed spaces carry no text, so the row reads as empty even with the 49 cells the last
    // case filled.
    EXPECT_EQ(screen.row(5), "");  // blanks only: the bar never writes the value
}

// Values set from code are pulled into the range without a bell; only tui_slider_clamp_value on a
// value written straight into the field beeps.
TEST_F(SliderTest, UpdatesFromCodeClampSilently) {
    tui_slider_t *bar = progress_bar();
    ASSERT_NE(bar, nullptr);
    int before = screen.bells();
    tui_slider_set(bar, 0, 100, 250, 0);
    // 250 over 0..100 comes back as the high bound 100.
    EXPECT_EQ(tui_slider_get_value(bar), 100.0f);
    // A bar that showed 5,000 of 10,000, set for a file of unknown size.
    tui_slider_set(bar, 0, 10000, 5000, 0);
    tui_slider_set(bar, 0, 0, 5000, 0);
    // With low and high both 0, the value 5000 clamps to 0.
    EXPECT_EQ(tui_slider_get_value(bar), 0.0f);
    tui_slider_set(bar, 0, 10000, 5000, 0);
    // The range is opened again first; 0.3 in 0..1 then stands as given, even though the previous
    // value 5000 lies outside the new range.
    tui_slider_set(bar, 0, 1, 0.3f, 0);
    EXPECT_EQ(tui_slider_get_value(bar), 0.3f);
    tui_slider_set_range(bar, 10, 0);
    // Bounds given high first are swapped into low 0 and high 10.
    EXPECT_EQ(tui_slider_get_low(bar), 0.0f);
    EXPECT_EQ(tui_slider_get_high(bar), 10.0f);
    tui_slider_set_value(bar, -4);
    // -4 clamps to the low bound 0, still without a bell.
    EXPECT_EQ(tui_slider_get_value(bar), 0.0f);
    EXPECT_EQ(screen.bells() - before, 0);
    // set_value itself brings 12 down to 10.
    tui_slider_set_value(bar, 12);
    tui_slider_clamp_value(bar);  // nothing left to clamp
    EXPECT_EQ(screen.bells() - before, 0);
    bar->value = 12;  // as a key leaves it
    // The raw 12 is out of range, so this clamp brings it to 10 and rings the one bell counted
    // below.
    tui_slider_clamp_value(bar);
    EXPECT_EQ(tui_slider_get_value(bar), 10.0f);
    EXPECT_EQ(screen.bells() - before, 1);
}

// With steps of 10 and 20 over 0..100, 'u', '+', 'd', '-' and Up and Down move 10. 'U', 'D',
// Ctrl-B, Ctrl-F and the page keys move 20. 'g', '^', '0' and Home jump to the low bound, and 'G',
// '$' and End jump to the high one. Keys with no meaning, Left and Right among them, beep and
// leave the value.
TEST_F(SliderTest, KeysThroughTheReader) {
    // A step that would cross a bound stops on it and beeps: '+' from 95 ends on 100 with one
    // bell, and Ctrl-F from 0 stays at 0 with one. A jump to a bound does not beep, even End at
    // 100.
    struct Case {
        int key;
        float start;
        float value;
        int bells;
    } cases[] = {
        {'u', 50, 60, 0},       {'U', 50, 70, 0},        {2, 50, 70, 0},  // Ctrl-B
        {6, 50, 30, 0},         {'g', 50, 0, 0},         {'^', 50, 0, 0},
        {'G', 50, 100, 0},      {'$', 50, 100, 0},       {KEY_UP, 50, 60, 0},
        {KEY_DOWN, 50, 40, 0},  {KEY_PPAGE, 50, 70, 0},  {KEY_NPAGE, 50, 30, 0},
        {KEY_HOME, 50, 0, 0},   {KEY_END, 50, 100, 0},   {'+', 50, 60, 0},
        {'-', 50, 40, 0},       {'d', 50, 40, 0},        {'D', 50, 30, 0},
        {'0', 50, 0, 0},        {'x', 50, 50, 1},        {' ', 50, 50, 1},
        {KEY_LEFT, 50, 50, 1},  {KEY_RIGHT, 50, 50, 1},  {'u', 100, 100, 1},
        {'+', 95, 100, 1},      {6, 0, 0, 1},            {KEY_DOWN, 5, 0, 1},
        {KEY_END, 100, 100, 0},
    };
    tui_slider_t *slider = keyed();
    ASSERT_NE(slider, nullptr);
    for (const Case &c : cases) {
        // Each case starts from its own value, so the cases do not depend on one another.
        tui_slider_set_value(slider, c.start);
        int before = screen.bells();
        // None of these keys ends the slider, so press returns 0, the exit stays undecided and the
        // slider never enters editing.
        EXPECT_EQ(press(slider, c.key), 0) << c.key;
        EXPECT_EQ(tui_slider_get_value(slider), c.value) << c.key;
        EXPECT_EQ(slider->exit_reason, TUI_EXIT_UNDECIDED) << c.key;
        EXPECT_EQ(slider->edit_position, 0) << c.key;
        EXPECT_EQ(screen.bells() - before, c.bells) << c.key;
    }
    // The bar follows the value: 60 of 100 on 20 cells.
    tui_slider_set_value(slider, 50);
    // 20 × 60 / 100 = 12 cells, put out by the key's own redraw without a draw call.
    press(slider, 'u');
    EXPECT_EQ(bar_at(0, 0, 20), filled(12, 20));
}

TEST_F(SliderTest, EndingKeys) {
    // Tab, newline and carriage return end normally, return 1 and copy the value into
    // result_value.real. Escape returns 0 with a result of 0. exit_copy follows exit_reason each
    // time.
    struct Case {
        int key;
        float start;
        int returned;
        float result;
        tui_exit_reason_t exit;
    } cases[] = {
        {'\t', 40, 1, 40, TUI_EXIT_NORMAL},   {'\n', 40, 1, 40, TUI_EXIT_NORMAL},
        {'\r', 70, 1, 70, TUI_EXIT_NORMAL},   {27, 40, 0, 0, TUI_EXIT_ESCAPE},
        {'\t', 0, 0, 0, TUI_EXIT_NORMAL},  // a result of 0.0 is no result
    };
    tui_slider_t *slider = keyed();
    ASSERT_NE(slider, nullptr);
    // The slider is not rebuilt between cases, so every ending key after the first comes to a
    // slider that has already ended once.
    for (const Case &c : cases) {
        tui_slider_set_value(slider, c.start);
        EXPECT_EQ(press(slider, c.key), c.returned) << c.key;
        EXPECT_EQ(slider->result_value.real, c.result) << c.key;
        EXPECT_EQ(slider->exit_reason, c.exit) << c.key;
        EXPECT_EQ(slider->exit_copy, c.exit) << c.key;
    }
}

// A run reads a key array ending in 0, or typed keys when given null, and stops at the first
// ending key or at the array's end.
TEST_F(SliderTest, Run) {
    tui_slider_t *slider = keyed();
    ASSERT_NE(slider, nullptr);
    const int up_then_tab[] = {KEY_UP, KEY_UP, '\t', KEY_UP, 0};
    // 50 → 60 → 70, then Tab ends the run with 70.
    EXPECT_EQ(tui_slider_run(slider, up_then_tab), 70.0f);
    EXPECT_EQ(tui_slider_get_value(slider), 70.0f);  // the keys after Tab are not read
    const int runs_out[] = {KEY_DOWN, 0};
    // Without an ending key the run returns 0.0 and the exit stays undecided, yet the Down from 70
    // to 60 is kept.
    EXPECT_EQ(tui_slider_run(slider, runs_out), 0.0f);
    EXPECT_EQ(slider->exit_reason, TUI_EXIT_UNDECIDED);
    EXPECT_EQ(tui_slider_get_value(slider), 60.0f);
    const int none[] = {0};
    EXPECT_EQ(tui_slider_run(slider, none), 0.0f);
    EXPECT_EQ(slider->exit_reason, TUI_EXIT_UNDECIDED);
    const int home_enter[] = {KEY_HOME, KEY_ENTER, 0};
    // Home brings the value to 0, so Enter ends normally but returns 0.0, the same as no result;
    // only exit_reason tells the two apart.
    EXPECT_EQ(tui_slider_run(slider, home_enter), 0.0f);
    EXPECT_EQ(slider->exit_reason, TUI_EXIT_NORMAL);
    // From the terminal: the letters go through the bindings.
    screen.type("uu\x1b");
    // From 0, 'u' twice gives 20, and Escape returns 0.0 with the value left at 20.
    EXPECT_EQ(tui_slider_run(slider, nullptr), 0.0f);
    EXPECT_EQ(slider->exit_reason, TUI_EXIT_ESCAPE);
    EXPECT_EQ(tui_slider_get_value(slider), 20.0f);
    screen.type("G\r");
    // 'G' jumps to 100 and the carriage return ends the run with it.
    EXPECT_EQ(tui_slider_run(slider, nullptr), 100.0f);
    // A null slider gives 0.0.
    EXPECT_EQ(tui_slider_run(nullptr, nullptr), 0.0f);
}

// The pre hook sees every key, ending ones included; the post hook runs only after a key that did
// not end the slider.
TEST_F(SliderTest, HooksAndBindings) {
    tui_slider_t *slider = keyed();
    ASSERT_NE(slider, nullptr);
    testkit::HookLog pre, post;
    pre.kind = post.kind = TUI_KIND_SLIDER;
    tui_widget_set_pre_hook(slider, testkit::log_hook, &pre);
    tui_widget_set_post_hook(slider, testkit::log_hook, &post);
    EXPECT_EQ(press(slider, KEY_UP), 0);
    EXPECT_EQ(press(slider, '\t'), 1);  // ends: no post hook
    EXPECT_EQ(pre.keys, (std::vector<int>{KEY_UP, '\t'}));
    EXPECT_EQ(post.keys, (std::vector<int>{KEY_UP}));
    // '+' is handled again as KEY_UP, hooks and all.
    pre.keys.clear();
    post.keys.clear();
    EXPECT_EQ(press(slider, '+'), 0);
    EXPECT_EQ(pre.keys, (std::vector<int>{'+', KEY_UP}));
    EXPECT_EQ(post.keys, (std::vector<int>{KEY_UP}));
    // The value goes from 60, left by the first Up, to 70; the Tab changed nothing.
    EXPECT_EQ(tui_slider_get_value(slider), 70.0f);
    // A pre hook that swallows the key: nothing happens, no bell.
    pre.answer = 0;
    post.keys.clear();
    int before = screen.bells();
    // Unhooked, 'x' would beep and Up would step; here neither does.
    EXPECT_EQ(press(slider, 'x'), 0);
    EXPECT_EQ(press(slider, KEY_UP), 0);
    EXPECT_EQ(tui_slider_get_value(slider), 70.0f);
    EXPECT_TRUE(post.keys.empty());
    EXPECT_EQ(screen.bells() - before, 0);
    // The hook is removed so that the binding below gets 'x'.
    tui_widget_set_pre_hook(slider, nullptr, nullptr);
    // A binding that consumes a key ends the handling with its exit reason.
    tui_bind_key(TUI_KIND_SLIDER, slider, 'x', testkit::consume, nullptr);
    // When the binding consumes the key, binding_exit becomes the exit reason, but press still
    // returns 0 and no result is stored.
    slider->binding_exit = TUI_EXIT_NORMAL;
    EXPECT_EQ(press(slider, 'x'), 0);
    EXPECT_EQ(slider->exit_reason, TUI_EXIT_NORMAL);
    EXPECT_EQ(slider->result_value.real, 0.0f);
    EXPECT_TRUE(post.keys.empty());
    EXPECT_EQ(screen.bells() - before, 0);
}

// Title and label take markup: '<C>' and the '</B>' and '<!B>' pair are not printed, leaving a
// 14-column title and a bold label of 5 columns.
TEST_F(SliderTest, TitleLabelBoxAndShadow) {
    tui_slider_t *slider =
        tui_slider_create(form, 10, 4, "<C>Transfer speed", "</B>Rate:<!B>", '#' | COLOR_PAIR(5),
                          6, 2, 0, 4, 1, 2, 1, 1, 1);
    ASSERT_NE(slider, nullptr);
    // The title needs 14 + 2 columns; label and bar (5 + 6 + 2) are centred
    // under it. The title row is the box's top line.
    EXPECT_EQ(slider->box_width, 16);
    EXPECT_EQ(slider->box_height, 4);
    // Drawn with its own boxed flag so the border and the title are put out.
    slider->ops->draw(slider, slider->boxed);
    std::string indent(10, ' ');
    EXPECT_EQ(screen.row(4), indent + "┌Transfer speed┐");
    EXPECT_EQ(screen.row(5), indent + "│              │");
    EXPECT_EQ(screen.row(6), indent + "│ Rate:###     │");
    EXPECT_EQ(screen.row(7), indent + "└──────────────┘");
    // Column 12 is the 'R' of "Rate:", after the border at 10 and one blank.
    EXPECT_TRUE(screen.cell(6, 12).attrs & A_BOLD);  // the label's markup
    EXPECT_EQ(screen.cell(6, 17).pair, 5);           // the filler's pair
    // '<!B>' closes the bold, so the bar after the label is not bold.
    EXPECT_FALSE(screen.cell(6, 17).attrs & A_BOLD);
    ASSERT_TRUE(slider->shadow_window);
    // The shadow sits one row down and one column right of the box's corner at row 4, column 10.
    EXPECT_EQ(getbegy(slider->shadow_window.get()), 5);
    EXPECT_EQ(getbegx(slider->shadow_window.get()), 11);
}

TEST_F(SliderTest, SizeCutToTheParent) {
    // A bar wider than the screen fits inside it.
    tui_slider_t *wide = tui_slider_create(form, 0, 0, nullptr, "Total :", BAR_FILLER, 200, 0,
                                           0, 3, 10, 20, 0, 1, 0);
    ASSERT_NE(wide, nullptr);
    // A width of 200 is cut down so the box fills the screen's 80 columns.
    EXPECT_EQ(wide->box_width, 80);
    // Of those 80, the label takes 7 and 2 more are held back, which leaves 71 cells of bar.
    EXPECT_EQ(wide->field_width, 80 - 7 - 2);
    // TUI_POS_FULL and negative widths are resolved against the parent.
    tui_slider_t *full = tui_slider_create(form, 0, 3, nullptr, nullptr, BAR_FILLER, -10, 0, 0,
                                           3, 10, 20, 0, 0, 0);
    ASSERT_NE(full, nullptr);
    // A width of -10 means the parent's width less 10: 80 − 10 = 70.
    EXPECT_EQ(full->field_width, 70);
    // No room for the bar next to a label wider than the screen, and no
    // form: no slider.
    std::string label(100, 'L');
    EXPECT_EQ(tui_slider_create(form, 0, 6, nullptr, label.c_str(), BAR_FILLER, 10, 0, 0, 3,
                                10, 20, 0, 0, 0),
              nullptr);
    EXPECT_EQ(tui_slider_create(nullptr, 0, 6, nullptr, nullptr, BAR_FILLER, 10, 0, 0, 3, 10,
                                20, 0, 0, 0),
              nullptr);
    // Only wide and full were added; the two failed creations left the count alone.
    EXPECT_EQ(form->widget_count, 2);
}

TEST_F(SliderTest, CreationOrdersAndClamps) {
    struct Case {
        float start, low, high;
        float want_low, want_high, want_value;
    } cases[] = {{-1, 0, 3, 0, 3, 0}, {9, 0, 3, 0, 3, 3}, {2, 3, 0, 0, 3, 2}, {1, 0, 3, 0, 3, 1}};
    int before = screen.bells();
    for (const Case &c : cases) {
        tui_slider_t *slider = tui_slider_create(form, 0, 0, nullptr, nullptr, BAR_FILLER, 10,
                                                 c.start, c.low, c.high, 1, 2, 0, 0, 0);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->low, c.want_low);
        EXPECT_EQ(slider->high, c.want_high);
        EXPECT_EQ(slider->value, c.want_value) << c.start;
        tui_widget_destroy(slider);
    }
    EXPECT_EQ(screen.bells() - before, 0);
}

TEST_F(SliderTest, ClickTakesTheFocusOnlyWhenFocusable) {
    auto *other = testkit::sample_widget_create(form, 0, 10, 10, 1, nullptr, "other", 1, 1);
    // keyed puts the slider at row 0, columns 0 to 19, under the click at column 5 that other
    // reads.
    tui_slider_t *slider = keyed();
    ASSERT_NE(slider, nullptr);
    tui_form_set_focus(form, other);
    // The click lands on the slider, so it comes back as TUI_KEY_CLICK and the focus moves there.
    EXPECT_EQ(screen.click(other, 0, 5), TUI_KEY_CLICK);
    EXPECT_EQ(tui_form_get_focus(form), slider);
    tui_slider_t *bar = progress_bar();
    ASSERT_NE(bar, nullptr);
    tui_form_set_focus(form, other);
    // Row 5, column 20 is inside the progress bar's 49 cells from column 9. The bar is not
    // focusable, so the reader gets KEY_MOUSE and other keeps the focus.
    EXPECT_EQ(screen.click(other, 5, 20), KEY_MOUSE);
    EXPECT_EQ(tui_form_get_focus(form), other);
}

TEST_F(SliderTest, MoveAndErase) {
    tui_slider_t *bar = progress_bar();
    ASSERT_NE(bar, nullptr);
    // 1 of 0..2 on 49 cells is 24.5, cut down to 24 filled.
    tui_slider_set(bar, 0, 2, 1, 0);
    bar->ops->draw(bar, 0);
    // With 0 as the third argument the bar is placed outright: right-aligned at column 80 − 49 =
    // 31, on the bottom row 24.
    bar->ops->move(bar, TUI_POS_RIGHT, TUI_POS_BOTTOM, 0, 1);
    EXPECT_EQ(bar_at(24, 31, 49), filled(24, 49));
    EXPECT_EQ(screen.cell(5, 9).attrs & A_REVERSE, 0u);  // the old place is blank
    // With 1 the numbers are offsets from the current place: column 31 − 31 = 0, row 24 − 4 = 20.
    bar->ops->move(bar, -31, -4, 1, 1);
    EXPECT_EQ(bar_at(20, 0, 49), filled(24, 49));
    // Offsets of 500 would leave the screen; the bar stops at column 31, row 24, the farthest
    // place where all 49 cells fit.
    bar->ops->move(bar, 500, 500, 1, 1);  // clamped into the parent
    EXPECT_EQ(bar_at(24, 31, 49), filled(24, 49));
    bar->ops->erase(bar);
    EXPECT_EQ(screen.cell(24, 31).attrs & A_REVERSE, 0u);
}

TEST_F(SliderTest, CtrlLRedrawsTheForm) {
    tui_slider_t *slider = keyed();
    ASSERT_NE(slider, nullptr);
    // A value of 100 fills all 20 cells first.
    tui_slider_set_value(slider, 100);
    slider->ops->draw(slider, 0);
    WINDOW *scribble = newwin(1, 20, 0, 0);
    // The scribble shares pair 29, so after the redraw only the reversed attribute on all 20 cells
    // shows that the bar was put back.
    wbkgd(scribble, COLOR_PAIR(29));
    mvwaddstr(scribble, 0, 0, "scribble");
    wrefresh(scribble);
    delwin(scribble);
    ASSERT_EQ(screen.row(0), "scribble");
    // Ctrl-L returns 0 and redraws the form over the scribble.
    EXPECT_EQ(press(slider, 12), 0);
    EXPECT_EQ(bar_at(0, 0, 20), filled(20, 20));
}

TEST_F(SliderTest, DigitsAndValueWidth) {
    tui_slider_t *slider = keyed();
    ASSERT_NE(slider, nullptr);
    tui_slider_set_digits(slider, -2);
    // A negative digit count is stored as 0.
    EXPECT_EQ(tui_slider_get_digits(slider), 0);
    struct Case {
        int digits;
        float value;
        int width;
    } cases[] = {{0, 1.5f, 1}, {0, 100, 3}, {2, 1.5f, 4}, {2, -1.5f, 5}, {40, 1, 32}};
    for (const Case &c : cases) {
        tui_slider_set_digits(slider, c.digits);
        EXPECT_EQ(tui_slider_get_digits(slider), c.digits);
        EXPECT_EQ(tui_slider_value_width(slider, c.value), c.width) << c.digits;
    }
    tui_slider_set_box(slider, 1);
    EXPECT_EQ(tui_slider_get_box(slider), 1);
    // Turning the box on also sets border_width to 1.
    EXPECT_EQ(slider->border_width, 1);
}

TEST_F(SliderTest, EditPositionNeedsACharacterUnderIt) {
    // With a visible filler the cells of the bar can take the cursor: 50 of
    // 100 fills columns 0 to 4 of 10, and the value's text "50" lies right
    // of the bar, so position p addresses column 12 - p.
    tui_slider_t *slider = tui_slider_create(form, 0, 0, nullptr, nullptr, '#', 10, 50, 0, 100,
                                             1, 2, 0, 0, 0);
    ASSERT_NE(slider, nullptr);
    slider->ops->draw(slider, 0);
    struct Case {
        int position;
        int ok;
    } cases[] = {{0, 0}, {1, 0}, {7, 0}, {8, 1}, {9, 1}, {10, 0}, {-1, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(tui_slider_edit_position_ok(slider, c.position), c.ok) << c.position;
    int before = screen.bells();
    tui_slider_set_edit_position(slider, 9);
    EXPECT_EQ(slider->edit_position, 9);
    // 0 is taken without a bell even though tui_slider_edit_position_ok refuses it.
    tui_slider_set_edit_position(slider, 0);
    EXPECT_EQ(slider->edit_position, 0);
    EXPECT_EQ(screen.bells() - before, 0);
    tui_slider_set_edit_position(slider, -1);
    tui_slider_set_edit_position(slider, 7);
    EXPECT_EQ(slider->edit_position, 0);
    // -1 and 7 are each refused with one bell, and the position stays at 0.
    EXPECT_EQ(screen.bells() - before, 2);
}

TEST_F(SliderTest, ApplyEdit) {
    // Positions count from the right of the text "50": 1 is the '0' and 2 is the '5'. Typing
    // replaces, Backspace removes the character left of the position, and Delete removes the one
    // under it. At 1, '9' gives 59, Backspace gives 0 and Delete gives 5. At 2, '7' gives 70 and
    // Backspace has nothing to remove.
    struct Case {
        int position;
        int key;
        int changed;
        float value;
    } cases[] = {
        {1, '9', 1, 59},          {2, '7', 1, 70},          {1, KEY_BACKSPACE, 1, 0},
        {2, KEY_BACKSPACE, 0, 50}, {1, KEY_DC, 1, 5},        {1, 'x', 0, 50},
        {3, '1', 0, 50},           {3, '0', 1, 50},          {1, KEY_UP, 0, 50},
        {0, '9', 0, 50},           {1, -1, 0, 50},
    };
    tui_slider_t *slider = keyed();
    ASSERT_NE(slider, nullptr);
    // At 3, '1' would make 150, above 100, and is refused, while '0' makes 050 = 50 and still
    // counts as a change. Up, position 0 and key -1 are no edits.
    for (const Case &c : cases) {
        tui_slider_set_value(slider, 50);
        slider->edit_position = c.position;
        EXPECT_EQ(tui_slider_apply_edit(slider, c.key), c.changed) << c.position << " " << c.key;
        EXPECT_EQ(tui_slider_get_value(slider), c.value) << c.position << " " << c.key;
    }
    // While editing, typed keys are text: '+' is no step, and a refused
    // edit beeps.
    slider->edit_position = 1;
    tui_slider_set_value(slider, 50);
    int before = screen.bells();
    EXPECT_EQ(slider->ops->handle_key(slider, '+'), 0);
    EXPECT_EQ(tui_slider_get_value(slider), 50.0f);
    EXPECT_EQ(screen.bells() - before, 1);
    // '3' over the '0' at position 1 gives 53, with no bell beyond the one for '+'.
    EXPECT_EQ(slider->ops->handle_key(slider, '3'), 0);
    EXPECT_EQ(tui_slider_get_value(slider), 53.0f);
    EXPECT_EQ(screen.bells() - before, 1);
    // A null slider removes nothing and returns 0.
    EXPECT_EQ(tui_slider_remove_char(nullptr, 0), 0);
}

TEST_F(SliderTest, DestroyTakesItOffTheScreenAndTheForm) {
    tui_slider_t *bar = progress_bar();
    ASSERT_NE(bar, nullptr);
    // 1 of 0..1 fills all 49 cells.
    tui_slider_set(bar, 0, 1, 1, 0);
    bar->ops->draw(bar, 0);
    EXPECT_EQ(bar_at(5, 9, 49), filled(49, 49));
    tui_widget_destroy(bar);
    // The bar was this form's only widget, so destroying it leaves none.
    EXPECT_EQ(form->widget_count, 0);
    EXPECT_EQ(screen.cell(5, 9).attrs & A_REVERSE, 0u);
    // Every operation leaves a destroyed or absent slider alone.
    tui_slider_set(nullptr, 0, 1, 1, 0);
    tui_slider_draw_bar(nullptr);
    EXPECT_EQ(tui_slider_get_value(nullptr), 0.0f);
}

}  // namespace
