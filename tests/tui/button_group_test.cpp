#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/tui/button_hooks.h"
#include "fixtures/tui/pty_screen.h"
#include "fixtures/tui/sample_widget.h"
#include "tui/tui.h"

namespace {

using testkit::sample_widget_create;
using testkit::sample_widget_t;
using Labels = std::vector<const char *>;

const chtype HIGHLIGHT = A_REVERSE | COLOR_PAIR(2);

std::string repeat(const std::string &piece, int n) {
    std::string all;
    for (int i = 0; i < n; ++i)
        all += piece;
    return all;
}

// The wizard's row: 8, 8 and 22 cells in a 77-cell box.
const Labels WIZARD = {"[ Back ]", "[ Next ]", "[ Download and quit! ]"};

class ButtonGroupTest : public ::testing::Test {
protected:
    void SetUp() override { form = tui_form_create(stdscr); }
    void TearDown() override {
        tui_form_destroy_widgets(form);
        tui_form_destroy(form);
    }

    tui_button_group_t *make(const Labels &labels, int x = 1, int y = 20, int height = 1,
                             int width = 76, int rows = 1, int columns = 3,
                             const char *title = nullptr, int boxed = 1, int shadow = 0) {
        return tui_button_group_create(form, x, y, height, width, title, rows, columns,
                                       labels.data(), static_cast<int>(labels.size()),
                                       HIGHLIGHT, boxed, shadow);
    }
    // The group as the only focused widget of its form.
    void focus_on(tui_widget_t *widget) {
        tui_form_set_focus(form, widget);
        for (int i = 0; i < form->widget_count; ++i)
            form->widgets[i]->focused = form->widgets[i] == widget;
    }
    bool highlighted(int y, int x) const {
        return (screen.cell(y, x).attrs & A_REVERSE) && screen.cell(y, x).pair == 2;
    }

    testkit::PtyScreen screen{25, 80};
    tui_form_t *form = nullptr;
};

TEST_F(ButtonGroupTest, TheWizardRow) {
    tui_button_group_t *group = make(WIZARD);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->box_width, 77);
    EXPECT_EQ(group->box_height, 3);
    EXPECT_EQ(group->column_gap, 12);
    EXPECT_EQ(group->row_gap, 2);  // (3 - 1) / 1: one row, so it moves nothing
    EXPECT_EQ(group->focusable, 1);
    tui_form_refresh(form);
    // The upper corners are tees; the buttons stand on the middle row at
    // window columns 6, 27 and 48.
    EXPECT_EQ(screen.row(20), " ├" + repeat("─", 75) + "┤");
    EXPECT_EQ(screen.row(21), " │" + repeat(" ", 5) + "[ Back ]" + repeat(" ", 13) + "[ Next ]" +
                                  repeat(" ", 13) + "[ Download and quit! ]" + repeat(" ", 6) +
                                  "│");
    EXPECT_EQ(screen.find("[ Back ]").x, 7);
    EXPECT_EQ(screen.find("[ Next ]").x, 28);
    EXPECT_EQ(screen.find("[ Download").x, 49);
    EXPECT_EQ(screen.row(22), " └" + repeat("─", 75) + "┘");
    // Focused: the current button is highlighted, the others are not.
    for (int x = 7; x < 15; ++x)
        EXPECT_TRUE(highlighted(21, x)) << x;
    EXPECT_FALSE(highlighted(21, 28));
    EXPECT_FALSE(highlighted(21, 15));
    EXPECT_EQ(getcury(group->window.get()), 1);
    EXPECT_EQ(getcurx(group->window.get()), 6);  // the cursor on the current button

    // Without the focus the current button looks like the others.
    group->focused = 0;
    tui_button_group_draw_buttons(group);
    EXPECT_FALSE(highlighted(21, 7));
    group->focused = 1;
    tui_button_group_set_current(group, 2);
    tui_button_group_draw_buttons(group);
    EXPECT_TRUE(highlighted(21, 49));
    EXPECT_FALSE(highlighted(21, 7));
}

TEST_F(ButtonGroupTest, GridWithTitle) {
    // Two rows of two, numbered column by column, under a title on the top
    // border: row gap (7 - 2 - 1) / 2, column gap (31 - 9) / 2 - 1.
    tui_button_group_t *group =
        make({"One", "Three", "Two", "Four"}, 0, 0, 4, 30, 2, 2, "<C>Pick");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->box_height, 7);
    EXPECT_EQ(group->box_width, 31);
    EXPECT_EQ(group->row_gap, 2);
    EXPECT_EQ(group->column_gap, 10);
    tui_form_refresh(form);
    EXPECT_EQ(screen.row(0), "├" + repeat("─", 12) + "Pick" + repeat("─", 13) + "┤");
    EXPECT_EQ(screen.row(2), "│    One" + repeat(" ", 13) + "Two      │");
    EXPECT_EQ(screen.row(5), "│    Three" + repeat(" ", 11) + "Four     │");

    // Alone in its form, a step off the grid passes the focus to the group
    // itself, which is entered at its far end.
    const struct {
        int current, key, expected;
    } moves[] = {
        {0, KEY_DOWN, 1}, {0, KEY_RIGHT, 2}, {1, KEY_RIGHT, 3}, {2, KEY_UP, 1},
        {3, KEY_LEFT, 1}, {2, 9, 0},         {1, KEY_BTAB, 3},  {3, KEY_DOWN, 0},
    };
    focus_on(group);
    for (const auto &m : moves) {
        group->current_button = m.current;
        EXPECT_EQ(group->ops->handle_key(group, m.key), 0);
        EXPECT_EQ(group->current_button, m.expected) << m.current << " key " << m.key;
    }
}

TEST_F(ButtonGroupTest, ButtonsPastTheGridTakeTheWidthsAgain) {
    // Five buttons in three columns of one row, unboxed, no gap: the fourth
    // and fifth stand right of the third, stepping by the widths of columns
    // 0 and 1 again.
    tui_button_group_t *group =
        make({"aa", "bbbb", "cccccc", "d", "e"}, 0, 3, 1, 15, 1, 3, nullptr, 0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->columns, 3);
    EXPECT_EQ(group->column_gap, 0);
    tui_form_refresh(form);
    EXPECT_EQ(screen.row(3), "aabbbbccccccd e");
}

TEST_F(ButtonGroupTest, Keys) {
    // A group between two other widgets of the form.
    auto *before = sample_widget_create(form, 0, 0, 10, 1, nullptr, "before", 1, 1);
    tui_button_group_t *group = make(WIZARD);
    auto *after = sample_widget_create(form, 0, 5, 10, 1, nullptr, "after", 1, 1);
    ASSERT_NE(group, nullptr);
    enum { BEFORE, GROUP, AFTER };
    const struct {
        int current, key;
        int current_after, handled, result;
        tui_exit_reason_t exit;
        int focus;
    } cases[] = {
        {0, KEY_RIGHT, 1, 0, -1, TUI_EXIT_UNDECIDED, GROUP},
        {0, 9, 1, 0, -1, TUI_EXIT_UNDECIDED, GROUP},
        {1, KEY_DOWN, 2, 0, -1, TUI_EXIT_UNDECIDED, GROUP},
        {1, KEY_UP, 0, 0, -1, TUI_EXIT_UNDECIDED, GROUP},
        {1, KEY_LEFT, 0, 0, -1, TUI_EXIT_UNDECIDED, GROUP},
        {2, KEY_BACKSPACE, 1, 0, -1, TUI_EXIT_UNDECIDED, GROUP},
        {2, KEY_BTAB, 1, 0, -1, TUI_EXIT_UNDECIDED, GROUP},
        // Past the last button: the focus moves on, the button stays.
        {2, KEY_RIGHT, 2, 0, -1, TUI_EXIT_UNDECIDED, AFTER},
        {2, 9, 2, 0, -1, TUI_EXIT_UNDECIDED, AFTER},
        {2, KEY_DOWN, 2, 0, -1, TUI_EXIT_UNDECIDED, AFTER},
        // Before the first: back to the widget before.
        {0, KEY_LEFT, 0, 0, -1, TUI_EXIT_UNDECIDED, BEFORE},
        {0, KEY_BACKSPACE, 0, 0, -1, TUI_EXIT_UNDECIDED, BEFORE},
        {0, KEY_BTAB, 0, 0, -1, TUI_EXIT_UNDECIDED, BEFORE},
        {0, KEY_UP, 0, 0, -1, TUI_EXIT_UNDECIDED, BEFORE},
        {1, ' ', 1, 1, 1, TUI_EXIT_NORMAL, GROUP},
        {2, KEY_ENTER, 2, 1, 2, TUI_EXIT_NORMAL, GROUP},
        {1, 27, 1, 0, -1, TUI_EXIT_ESCAPE, GROUP},
        {1, 'x', 1, 0, -1, TUI_EXIT_UNDECIDED, GROUP},
        {1, KEY_RESIZE, 1, 0, -1, TUI_EXIT_UNDECIDED, GROUP},
    };
    tui_widget_t *widgets[] = {before, group, after};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "current " << c.current << " key " << c.key);
        focus_on(group);
        group->current_button = c.current;
        group->result_value.number = 99;
        EXPECT_EQ(group->ops->handle_key(group, c.key), c.handled);
        EXPECT_EQ(group->current_button, c.current_after);
        EXPECT_EQ(group->result_value.number, c.result);
        EXPECT_EQ(group->exit_reason, c.exit);
        EXPECT_EQ(group->exit_copy, c.exit);
        EXPECT_EQ(tui_form_get_focus(form), widgets[c.focus]);
        EXPECT_EQ(group->focused, c.focus == GROUP);
        // The buttons are drawn again with what the key left: highlighted
        // only while the group keeps the focus.
        if (!c.handled && c.exit == TUI_EXIT_UNDECIDED) {
            EXPECT_EQ(highlighted(21, 7 + 21 * c.current_after), c.focus == GROUP);
        }
    }
}

TEST_F(ButtonGroupTest, AloneInItsFormTheFocusComesBack) {
    tui_button_group_t *group = make(WIZARD);
    ASSERT_NE(group, nullptr);
    focus_on(group);
    group->current_button = 2;
    group->ops->handle_key(group, KEY_RIGHT);
    EXPECT_EQ(group->current_button, 0);
    group->ops->handle_key(group, KEY_LEFT);
    EXPECT_EQ(group->current_button, 2);
    EXPECT_EQ(tui_form_get_focus(form), group);
    EXPECT_EQ(group->focused, 1);
}

TEST_F(ButtonGroupTest, TheFormsFocusWalksEnterAtEitherEnd) {
    auto *other = sample_widget_create(form, 0, 0, 10, 1, nullptr, "other", 1, 1);
    tui_button_group_t *group = make(WIZARD);
    ASSERT_NE(group, nullptr);
    tui_form_focus_index_set(form, 0);
    group->current_button = 1;
    EXPECT_EQ(tui_form_focus_next(form), group);
    EXPECT_EQ(group->current_button, 0);
    tui_form_focus_index_set(form, 0);
    EXPECT_EQ(tui_form_focus_prev(form), group);
    EXPECT_EQ(group->current_button, 2);
    EXPECT_NE(other, nullptr);
}

TEST_F(ButtonGroupTest, FormRedrawKey) {
    tui_button_group_t *group = make(WIZARD);
    ASSERT_NE(group, nullptr);
    focus_on(group);
    tui_form_refresh(form);
    // Something else painted over the screen, the group included.
    WINDOW *junk = newwin(10, 80, 15, 0);
    for (int y = 0; y < 10; ++y)
        mvwaddstr(junk, y, 0, std::string(80, '#').c_str());
    wrefresh(junk);
    delwin(junk);
    ASSERT_TRUE(screen.row(21).find('#') != std::string::npos);
    EXPECT_EQ(group->ops->handle_key(group, 12), 0);
    for (int y = 15; y < 25; ++y)
        EXPECT_EQ(screen.row(y).find('#'), std::string::npos) << y;
    EXPECT_EQ(screen.find("[ Next ]").x, 28);
    EXPECT_TRUE(highlighted(21, 7));
}

int consume(int, tui_widget_t *, void *, int) { return 1; }

TEST_F(ButtonGroupTest, BoundKeys) {
    tui_button_group_t *group = make(WIZARD);
    ASSERT_NE(group, nullptr);
    const char *letters[] = {"Bb", "Nn", "Dd"};
    for (const char *key : {"B", "b", "N", "n", "D", "d"})
        tui_bind_key(TUI_KIND_BUTTON_GROUP, group, key[0], testkit::hotkey<tui_button_group_t>,
                     letters);
    group->result_value.number = 5;
    EXPECT_EQ(group->ops->handle_key(group, 'n'), 0);
    EXPECT_EQ(group->result_value.number, -1);
    EXPECT_EQ(group->exit_reason, TUI_EXIT_NORMAL);
    EXPECT_EQ(group->current_button, 1);

    // Read from the terminal, a hotkey ends a run; the choice is in the
    // exit reason and the current button, not in the result.
    screen.feed({KEY_RIGHT, 'D'});
    group->current_button = 0;
    EXPECT_EQ(tui_button_group_run(group, nullptr), -1);
    EXPECT_EQ(group->current_button, 2);
    EXPECT_EQ(group->exit_copy, TUI_EXIT_NORMAL);

    // A binding that sets no exit gets the group's imposed one.
    tui_bind_key(TUI_KIND_BUTTON_GROUP, group, 'q', consume, nullptr);
    group->binding_exit = TUI_EXIT_ESCAPE;
    EXPECT_EQ(group->ops->handle_key(group, 'q'), 0);
    EXPECT_EQ(group->exit_reason, TUI_EXIT_ESCAPE);
    EXPECT_EQ(group->exit_copy, TUI_EXIT_ESCAPE);
    group->binding_exit = TUI_EXIT_NONE;
    EXPECT_EQ(group->ops->handle_key(group, 'q'), 0);
    EXPECT_EQ(group->exit_reason, TUI_EXIT_UNDECIDED);
}

TEST_F(ButtonGroupTest, Hooks) {
    tui_button_group_t *group = make(WIZARD);
    ASSERT_NE(group, nullptr);
    focus_on(group);
    testkit::HookLog pre, post;
    tui_widget_set_pre_hook(group, testkit::log_hook, &pre);
    tui_widget_set_post_hook(group, testkit::log_hook, &post);
    for (int key : {KEY_RIGHT, int{'x'}, int{' '}, 27})
        group->ops->handle_key(group, key);
    EXPECT_EQ(pre.keys, (std::vector<int>{KEY_RIGHT, 'x', ' ', 27}));
    EXPECT_EQ(pre.kinds, std::vector<int>(4, TUI_KIND_BUTTON_GROUP));
    // Not after the keys that ended the group.
    EXPECT_EQ(post.keys, (std::vector<int>{KEY_RIGHT, 'x'}));

    // A pre hook that swallows the key: nothing changes, but the buttons
    // are drawn again.
    pre.answer = 0;
    group->current_button = 1;
    werase(group->window.get());
    wrefresh(group->window.get());
    EXPECT_EQ(group->ops->handle_key(group, KEY_ENTER), 0);
    EXPECT_EQ(group->current_button, 1);
    EXPECT_EQ(group->exit_reason, TUI_EXIT_UNDECIDED);
    EXPECT_EQ(group->result_value.number, -1);
    EXPECT_EQ(post.keys.size(), 2u);
    EXPECT_TRUE(highlighted(21, 28));
}

TEST_F(ButtonGroupTest, Clicks) {
    auto *other = sample_widget_create(form, 0, 0, 10, 1, nullptr, "other", 1, 1);
    tui_button_group_t *group = make(WIZARD);
    ASSERT_NE(group, nullptr);
    focus_on(other);
    tui_form_refresh(form);
    const struct {
        int y, x;
        int key, current;
    } cases[] = {
        {21, 28, TUI_KEY_CLICK, 1},  // the first cell of [ Next ]
        {21, 36, TUI_KEY_CLICK, 1},  // the cell just after it
        {21, 37, KEY_MOUSE, 1},      // between the buttons
        {21, 7, TUI_KEY_CLICK, 0},
        {20, 10, KEY_MOUSE, 0},      // the box's top line
        {21, 1, KEY_MOUSE, 0},       // its side
        {21, 70, TUI_KEY_CLICK, 2},  // inside the long label
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "," << c.x);
        EXPECT_EQ(screen.click(other, c.y, c.x), c.key);
        EXPECT_EQ(group->current_button, c.current);
    }
    // The first hit gave the group the focus.
    EXPECT_EQ(tui_form_get_focus(form), group);
    EXPECT_EQ(group->focused, 1);
    EXPECT_EQ(other->focused, 0);
}

TEST_F(ButtonGroupTest, MovesWithItsShadow) {
    tui_button_group_t *group = make(WIZARD, 1, 10, 1, 76, 1, 3, nullptr, 1, 1);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->shadow_window, nullptr);
    EXPECT_EQ(getbegy(group->shadow_window.get()), 11);
    EXPECT_EQ(getbegx(group->shadow_window.get()), 2);
    tui_form_refresh(form);
    group->ops->move(group, 0, -5, 1, 1);
    EXPECT_EQ(getbegy(group->window.get()), 5);
    EXPECT_EQ(getbegx(group->window.get()), 1);
    EXPECT_EQ(getbegy(group->shadow_window.get()), 6);
    EXPECT_EQ(screen.find("[ Next ]").y, 6);
    EXPECT_EQ(screen.find("[ Next ]").x, 28);
    EXPECT_EQ(screen.row(11), "");  // nothing left where it was
    group->ops->move(group, TUI_POS_CENTER, TUI_POS_BOTTOM, 0, 1);
    EXPECT_EQ(getbegy(group->window.get()), 22);
    EXPECT_EQ(getbegx(group->window.get()), 1);
    // On the last rows the shadow finds no room below the group: none is
    // made past the screen's edge.
    EXPECT_EQ(group->shadow_window, nullptr);
    EXPECT_EQ(screen.find("[ Next ]").y, 23);

    // Back where there is room, so is the shadow. The background is the
    // group's window's; the shadow keeps its own.
    group->ops->move(group, 1, 10, 0, 0);
    ASSERT_NE(group->shadow_window, nullptr);
    chtype shadow_background = getbkgd(group->shadow_window.get());
    group->ops->set_background(group, COLOR_PAIR(57));
    EXPECT_EQ(PAIR_NUMBER(getbkgd(group->window.get())), 57);
    EXPECT_EQ(getbkgd(group->shadow_window.get()), shadow_background);
}

TEST_F(ButtonGroupTest, RunWithKeyLists) {
    tui_button_group_t *group = make(WIZARD);
    ASSERT_NE(group, nullptr);
    focus_on(group);
    const struct {
        std::vector<int> keys;
        int result;
        tui_exit_reason_t exit;
        int current;
    } cases[] = {
        {{KEY_RIGHT, ' ', 0}, 1, TUI_EXIT_NORMAL, 1},
        {{KEY_RIGHT, KEY_RIGHT, KEY_ENTER, 0}, 2, TUI_EXIT_NORMAL, 2},
        {{KEY_RIGHT, 0}, -1, TUI_EXIT_UNDECIDED, 1},  // the list runs out
        {{0}, -1, TUI_EXIT_UNDECIDED, 0},
        {{27, KEY_RIGHT, 0}, -1, TUI_EXIT_ESCAPE, 0},  // keys after the end are not used
    };
    for (const auto &c : cases) {
        group->current_button = 0;
        EXPECT_EQ(tui_button_group_run(group, c.keys.data()), c.result);
        EXPECT_EQ(group->exit_reason, c.exit);
        EXPECT_EQ(group->current_button, c.current);
    }
    // From the terminal: line feed is Enter; Left on the first button of a
    // group alone in its form comes back to its last.
    group->current_button = 0;
    screen.feed({KEY_LEFT, '\n'});
    EXPECT_EQ(tui_button_group_run(group, nullptr), 2);
    // A terminal that cannot be read ends the run.
    wtimeout(group->window.get(), 0);
    EXPECT_EQ(tui_button_group_run(group, nullptr), -1);
    EXPECT_EQ(group->exit_reason, TUI_EXIT_UNDECIDED);
}

TEST_F(ButtonGroupTest, CreationLimitsSettersAndGetters) {
    EXPECT_EQ(make({}), nullptr);
    EXPECT_EQ(form->widget_count, 0);
    // Rows and columns below 1 still give a grid of one.
    tui_button_group_t *odd = make({"a", "b"}, 0, 0, 1, 20, 0, 0);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->rows, 1);
    EXPECT_EQ(odd->columns, 1);
    odd->ops->draw(odd, 1);

    // Outside text in a label shows as "?".
    tui_button_group_t *group = make({"[ O\x07K ]", "[ \xff ]"}, 0, 5, 1, 30, 1, 2);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(tui_button_group_get_count(group), 2);
    group->ops->draw(group, 1);
    EXPECT_TRUE(screen.contains("[ O?K ]"));
    EXPECT_TRUE(screen.contains("[ ? ]"));
    tui_button_group_set_current(group, 1);
    tui_button_group_set_current(group, 2);
    tui_button_group_set_current(group, -1);
    EXPECT_EQ(tui_button_group_get_current(group), 1);
    tui_button_group_set(group, A_BOLD, 0);
    EXPECT_EQ(tui_button_group_get_highlight(group), static_cast<chtype>(A_BOLD));
    EXPECT_EQ(tui_button_group_get_box(group), 0);
    EXPECT_EQ(group->border_width, 0);
    tui_button_group_set_box(group, 1);
    EXPECT_EQ(group->border_width, 1);
    // Calls on none do nothing.
    tui_button_group_set_current(nullptr, 0);
    TUI_BUTTONGROUP_OPS.set_background(nullptr, 0);
    TUI_BUTTONGROUP_OPS.destroy(nullptr);
    EXPECT_EQ(tui_button_group_run(nullptr, nullptr), -1);

    // Erase takes the group off the screen; destroy takes it off the form.
    group->ops->erase(group);
    EXPECT_FALSE(screen.contains("[ O?K ]"));
    tui_widget_destroy(group);
    EXPECT_EQ(form->widget_count, 1);
}

}  // namespace
