/*
 * Tests how the dialogs move the focus over a form's widgets: next and previous skip widgets that
 * cannot take the focus and wrap round the ends, key bindings move the form passed with them, and
 * a form without a focusable widget gives null. Each test builds a row of sample widgets on the
 * fixture's form, sets the starting index directly and counts each widget's focus and unfocus
 * calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/tui/sample_widget.h"
#include "dialog_screen.h"

namespace {

using testkit::sample_widget_t;

class UiFocusTest : public dialogtest::DialogScreen {
protected:
    // One sample widget per entry, in order; an entry of 0 gives one that cannot take the focus.
    std::vector<sample_widget_t *> make(const std::vector<int> &focusable) {
        return testkit::sample_widget_row(form, focusable);
    }
};

TEST_F(UiFocusTest, TheFocusMovesOverWhatCanTakeIt) {
    // A label-like widget first, then two that take the focus.
    std::vector<sample_widget_t *> w = make({0, 1, 1});
    // The walk starts on w[1], the first widget that takes the focus.
    form->focus_index = 1;
    const struct {
        tui_widget_t *(*move)(tui_form_t *);
        sample_widget_t *from, *to;
    } steps[] = {
        {ui_focus_next, w[1], w[2]},
        {ui_focus_next, w[2], w[1]},  // round the end, past the first
        {ui_focus_prev, w[1], w[2]},
        {ui_focus_prev, w[2], w[1]},
    };
    for (const auto &s : steps) {
        // Counts are read before each step, so each step must add exactly one unfocus and one
        // focus call.
        int lost = s.from->unfocus_calls, taken = s.to->focus_calls;
        EXPECT_EQ(s.move(form), s.to);
        EXPECT_EQ(tui_form_get_focus(form), s.to);
        EXPECT_EQ(s.from->unfocus_calls, lost + 1);
        EXPECT_EQ(s.to->focus_calls, taken + 1);
        EXPECT_EQ(s.from->focused, 0);
        EXPECT_EQ(s.to->focused, 1);
    }
    // Wrapping round the end passed w[0] without ever focusing it.
    EXPECT_EQ(w[0]->focus_calls, 0);
}

TEST_F(UiFocusTest, TheBindingsMoveTheFormTheyAreGiven) {
    std::vector<sample_widget_t *> w = make({1, 1, 1});
    form->focus_index = 0;
    tui_bind_key(testkit::SAMPLE_KIND, w[0], KEY_DOWN, ui_focus_next_cb, form);
    tui_bind_key(testkit::SAMPLE_KIND, w[1], KEY_UP, ui_focus_prev_cb, form);
    EXPECT_EQ(tui_run_binding(testkit::SAMPLE_KIND, w[0], KEY_DOWN), 1);
    EXPECT_EQ(tui_form_get_focus(form), w[1]);
    EXPECT_EQ(tui_run_binding(testkit::SAMPLE_KIND, w[1], KEY_UP), 1);
    EXPECT_EQ(tui_form_get_focus(form), w[0]);
    tui_clear_bindings(testkit::SAMPLE_KIND, w[0]);
    tui_clear_bindings(testkit::SAMPLE_KIND, w[1]);
}

TEST_F(UiFocusTest, AFormWithoutAFocusableWidget) {
    std::vector<sample_widget_t *> w = make({0, 0});
    // Both directions give null and focus nothing.
    EXPECT_EQ(ui_focus_next(form), nullptr);
    EXPECT_EQ(ui_focus_prev(form), nullptr);
    EXPECT_EQ(w[0]->focus_calls + w[1]->focus_calls, 0);
}

}  // namespace
