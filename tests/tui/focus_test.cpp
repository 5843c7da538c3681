/*
 * Tests the form's focus functions on rows of sample widgets, each flagged as able to take the
 * focus or not. Each test gets a fresh form on stdscr, and teardown destroys its widgets before
 * the form. The walk tests set focus_index by hand, then check the widget returned, the index left
 * behind and which end the landing widget was told to show. Other tests cover the empty form,
 * focus by widget or by index, the focus and unfocus slots, exit reasons chosen by key, and header
 * defaults.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/tui/pty_screen.h"
#include "fixtures/tui/sample_widget.h"

namespace {

using testkit::sample_widget_create;
using testkit::sample_widget_t;

class FocusTest : public ::testing::Test {
protected:
    void SetUp() override { form = tui_form_create(stdscr); }
    void TearDown() override {
        // Widgets go before their form; when a test has already destroyed them, this finds none.
        tui_form_destroy_widgets(form);
        tui_form_destroy(form);
    }

    std::vector<sample_widget_t *> make(const std::vector<int> &focusable) {
        // w[i] is the widget at focus index i, which every expected index below relies on.
        return testkit::sample_widget_row(form, focusable);
    }

    testkit::PtyScreen screen;
    tui_form_t *form = nullptr;
};

TEST_F(FocusTest, WalksSkipWhatCannotTakeTheFocus) {
    // Worked row: {0,1,0,1} from 1 goes forward past 2 to 3, and backward past 0, wrapping to 3.
    struct Case {
        std::vector<int> focusable;
        int start;
        int next;  // index found, -1 for none
        int prev;
    } cases[] = {
        {{1, 1, 1}, 0, 1, 2},
        {{1, 1, 1}, 2, 0, 1},
        {{0, 0, 1}, 2, 2, 2},  // the start index is looked at last
        {{0, 1, 0, 1}, 1, 3, 3},
        {{1, 0, 0, 0}, 2, 0, 0},
        {{0, 0, 0}, 1, -1, -1},
        {{1, 1}, 7, 1, 1},  // an index out of range counts as 0
    };
    for (const Case &c : cases) {
        std::vector<sample_widget_t *> w = make(c.focusable);
        // Each case walks both ways, so focus_index is reset before each walk because the first
        // walk moves it.
        for (int step : {1, -1}) {
            form->focus_index = c.start;
            tui_widget_t *found = step > 0 ? tui_form_focus_next(form) : tui_form_focus_prev(form);
            int want = step > 0 ? c.next : c.prev;
            if (want < 0) {
                EXPECT_EQ(found, nullptr);
                // Finding nothing still leaves the index at 0.
                EXPECT_EQ(form->focus_index, 0);
            } else {
                EXPECT_EQ(found, w[want]) << "start " << c.start << " step " << step;
                EXPECT_EQ(form->focus_index, want);
                // The landing widget is told which end to show current.
                ASSERT_FALSE(w[want]->entries.empty());
                // entries.back() is the hint from the latest entry: forward lands at the first
                // end, backward at the last.
                EXPECT_EQ(w[want]->entries.back(), step > 0 ? TUI_ENTER_FIRST : TUI_ENTER_LAST);
            }
        }
        // Clears the row so the next case's make starts from an empty form.
        tui_form_destroy_widgets(form);
    }
}

TEST_F(FocusTest, EmptyFormHasNoFocus) {
    EXPECT_EQ(tui_form_focus_next(form), nullptr);
    EXPECT_EQ(tui_form_focus_prev(form), nullptr);
    EXPECT_EQ(tui_form_focus_first(form), nullptr);
    EXPECT_EQ(tui_form_focus_last(form), nullptr);
    EXPECT_EQ(tui_form_get_focus(form), nullptr);
    EXPECT_EQ(tui_form_set_focus(form, nullptr), nullptr);
    EXPECT_EQ(tui_form_focus_index_get(form), 0);
    // Emptied by unregistering: the same.
    make({1});
    tui_form_destroy_widgets(form);
    EXPECT_EQ(tui_form_focus_next(form), nullptr);
    EXPECT_EQ(tui_form_get_focus(form), nullptr);
}

TEST_F(FocusTest, SetFocusAndIndices) {
    std::vector<sample_widget_t *> w = make({1, 1, 1});
    tui_form_t *other = tui_form_create(stdscr);
    // stranger belongs to another form, so set_focus rejects it with nullptr and the index reads
    // 0.
    auto *stranger = sample_widget_create(other, 30, 0, 6, 1, nullptr, "s", 0, 1);
    EXPECT_EQ(tui_form_set_focus(form, w[2]), w[2]);
    EXPECT_EQ(form->focus_index, 2);
    EXPECT_EQ(tui_form_set_focus(form, stranger), nullptr);
    EXPECT_EQ(form->focus_index, 0);
    // 9 is past three widgets; the index still reads 0 afterwards.
    tui_form_focus_index_set(form, 9);
    EXPECT_EQ(form->focus_index, 0);
    tui_form_focus_index_set(form, 1);
    EXPECT_EQ(tui_form_get_focus(form), w[1]);
    // The getter reports a negative index as 0, yet get_focus finds no widget for it.
    form->focus_index = -4;
    EXPECT_EQ(tui_form_focus_index_get(form), 0);
    EXPECT_EQ(tui_form_get_focus(form), nullptr);
    // stranger and other are not the fixture's, so they are freed here, widget before form.
    tui_widget_destroy(stranger);
    tui_form_destroy(other);
}

TEST_F(FocusTest, ChangeFocusCallsTheSlots) {
    std::vector<sample_widget_t *> w = make({0, 1, 1});
    // w[0] cannot take the focus, so focus_first lands on w[1] and calls its focus slot once.
    EXPECT_EQ(tui_form_focus_first(form), w[1]);
    EXPECT_EQ(w[1]->focus_calls, 1);
    EXPECT_EQ(w[1]->focused, 1);
    // The new widget comes first: w[2] is returned and w[1] is unfocused.
    EXPECT_EQ(tui_change_focus(w[2], w[1]), w[2]);
    EXPECT_EQ(w[1]->unfocus_calls, 1);
    EXPECT_EQ(w[1]->focused, 0);
    EXPECT_EQ(w[2]->focus_calls, 1);
    // The same widget twice: nothing.
    tui_change_focus(w[2], w[2]);
    EXPECT_EQ(w[2]->focus_calls, 1);
    EXPECT_EQ(w[2]->unfocus_calls, 0);

    EXPECT_EQ(tui_form_focus_last(form), w[2]);
    EXPECT_EQ(form->focus_index, 2);
    // The walks themselves call no focus slot.
    int before = w[1]->focus_calls;
    tui_form_focus_next(form);
    EXPECT_EQ(w[1]->focus_calls, before);
}

TEST_F(FocusTest, ExitReasons) {
    std::vector<sample_widget_t *> w = make({1});
    struct Case {
        tui_exit_reason_t before;
        int key;
        tui_exit_reason_t after;
    } cases[] = {
        {TUI_EXIT_NONE, 27, TUI_EXIT_ESCAPE},       {TUI_EXIT_NONE, 9, TUI_EXIT_NORMAL},
        {TUI_EXIT_NONE, 32, TUI_EXIT_NORMAL},       {TUI_EXIT_NONE, KEY_ENTER, TUI_EXIT_NORMAL},
        {TUI_EXIT_ESCAPE, 0, TUI_EXIT_UNDECIDED},   {TUI_EXIT_ESCAPE, KEY_DOWN, TUI_EXIT_ESCAPE},
        {TUI_EXIT_NORMAL, 'a', TUI_EXIT_NORMAL},
    };
    for (const Case &c : cases) {
        // Written through the pointer, so a mutable copy of the const table entry is passed.
        tui_exit_reason_t copy = c.before;
        w[0]->exit_reason = TUI_EXIT_NONE;
        tui_set_exit_reason(w[0], &copy, c.key);
        EXPECT_EQ(copy, c.after) << c.key;
        EXPECT_EQ(w[0]->exit_reason, c.after) << c.key;
    }
}

TEST_F(FocusTest, HeaderDefaultsAndSetters) {
    std::vector<sample_widget_t *> w = make({1});
    sample_widget_t *widget = w[0];
    EXPECT_EQ(widget->corner_ul, ACS_ULCORNER);
    EXPECT_EQ(widget->line_horiz, ACS_HLINE);
    EXPECT_EQ(widget->exit_reason, TUI_EXIT_NONE);
    EXPECT_EQ(widget->binding_exit, TUI_EXIT_NONE);
    EXPECT_EQ(widget->visible, 1);
    widget->ops->set_corner_ul(widget, ACS_LTEE);
    widget->ops->set_corner_ur(widget, ACS_RTEE);
    widget->ops->set_box_attr(widget, A_BOLD);
    EXPECT_EQ(widget->corner_ul, ACS_LTEE);
    EXPECT_EQ(widget->corner_ur, ACS_RTEE);
    EXPECT_EQ(widget->box_attr, A_BOLD);
    int data = 0;
    auto hook = [](int, tui_widget_t *, void *, int) { return 1; };
    tui_widget_set_post_hook(widget, hook, &data);
    EXPECT_EQ(widget->post_hook_data, &data);
    // A null widget; the test only needs the call to return.
    tui_widget_set_pre_hook(nullptr, hook, &data);
}

}  // namespace
