#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/tui/pty_screen.h"
#include "fixtures/tui/sample_widget.h"
#include "tui/tui.h"

namespace {

using Rows = std::vector<const char *>;

int cells_of_pair(const testkit::PtyScreen &screen, int pair) {
    int n = 0;
    for (int y = 0; y < screen.rows(); ++y)
        for (int x = 0; x < screen.columns(); ++x)
            n += screen.cell(y, x).pair == pair;
    return n;
}

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override { form = tui_form_create(stdscr); }
    void TearDown() override {
        tui_form_destroy_widgets(form);
        tui_form_destroy(form);
    }

    tui_label_t *make(const Rows &rows, int x = 0, int y = 0, int boxed = 0, int shadow = 0) {
        return tui_label_create(form, x, y, rows.data(), static_cast<int>(rows.size()), boxed,
                                shadow);
    }
    void set(tui_label_t *label, const Rows &rows) {
        tui_label_set_lines(label, rows.data(), static_cast<int>(rows.size()));
    }

    testkit::PtyScreen screen{12, 40};
    tui_form_t *form = nullptr;
};

TEST_F(LabelTest, SizeAndPlaceFollowTheRows) {
    const struct {
        const char *name;
        Rows rows;
        int x, y, boxed;
        int width, height, at_x, at_y;
        std::vector<std::string> shown;  // screen rows from at_y on
    } cases[] = {
        {"boxed row", {"abc"}, 2, 1, 1, 5, 3, 2, 1, {"  ┌───┐", "  │abc│", "  └───┘"}},
        // A centred row drops the odd cell; a right-justified one ends at
        // the inner right edge.
        {"justified",
         {"<C>ab", "abcdef", "<R>xy", "<C>abc"},
         0, 0, 0, 6, 4, 0, 0,
         {"  ab", "abcdef", "    xy", " abc"}},
        {"boxed justified", {"<R>x", "abcd"}, 0, 0, 1, 6, 4, 0, 0,
         {"┌────┐", "│   x│", "│abcd│", "└────┘"}},
        {"position codes", {"abc"}, TUI_POS_CENTER, TUI_POS_BOTTOM, 1, 5, 3, 17, 9,
         {"                 ┌───┐", "                 │abc│", "                 └───┘"}},
        // An absolute place is moved just enough for the label to fit.
        {"clamped", {"abcd"}, 38, 11, 0, 4, 1, 36, 11, {std::string(36, ' ') + "abcd"}},
        // Wider than the form: cut to its width; the rows keep the offsets
        // of the uncut width, so the right-justified one lies past the edge.
        {"cut to the form",
         {"0123456789012345678901234567890123456789abcdefghij", "<R>end"},
         0, 0, 0, 40, 2, 0, 0,
         {"0123456789012345678901234567890123456789", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tui_label_t *label = make(c.rows, c.x, c.y, c.boxed);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->box_width, c.width);
        EXPECT_EQ(label->box_height, c.height);
        EXPECT_EQ(label->x, c.at_x);
        EXPECT_EQ(label->y, c.at_y);
        tui_label_run(label);
        for (size_t i = 0; i < c.shown.size(); ++i)
            EXPECT_EQ(screen.row(c.at_y + static_cast<int>(i)), c.shown[i]) << "row " << i;
        tui_widget_destroy(label);
        EXPECT_EQ(screen.text(), std::string(11, '\n'));  // gone from the screen
    }
}

TEST_F(LabelTest, AttributesBoxCharactersAndBackground) {
    tui_label_t *label = make({"</B>bold<!B> </5>blue<!5>", ""}, 1, 1, 1);
    ASSERT_NE(label, nullptr);
    label->ops->set_background(label, COLOR_PAIR(57));
    label->ops->set_box_attr(label, A_BOLD);
    label->ops->set_corner_ul(label, ACS_LTEE);
    label->ops->draw(label, 1);
    EXPECT_EQ(screen.row(1), " ├─────────┐");
    EXPECT_EQ(screen.row(2), " │bold blue│");
    EXPECT_TRUE(screen.cell(2, 2).attrs & A_BOLD);
    EXPECT_FALSE(screen.cell(2, 6).attrs & A_BOLD);
    EXPECT_EQ(screen.cell(2, 7).pair, 5);
    EXPECT_EQ(screen.cell(2, 6).pair, 57);  // the background under plain text
    EXPECT_EQ(screen.cell(3, 5).pair, 57);  // and under the empty row
    EXPECT_TRUE(screen.cell(1, 1).attrs & A_BOLD);
    EXPECT_TRUE(screen.cell(4, 11).attrs & A_BOLD);
}

TEST_F(LabelTest, OutsideTextPassesTheWriters) {
    // A line from a log or an index: control bytes and broken UTF-8 show as
    // "?" and nothing leaves the label's row.
    tui_label_t *label = make({"a\x1b[2J\tb\xff", "\r\nz"}, 0, 2);
    ASSERT_NE(label, nullptr);
    tui_label_run(label);
    EXPECT_EQ(screen.row(2), "a?[2J   b?");
    EXPECT_EQ(screen.row(3), "??z");
    EXPECT_EQ(screen.row(0), "");
    EXPECT_EQ(screen.row(1), "");
}

TEST_F(LabelTest, UpdatesKeepTheRoomOfTheLabel) {
    tui_label_t *label = make({"one", "two", "three", "four"}, 0, 0, 1);
    ASSERT_NE(label, nullptr);
    tui_label_run(label);
    EXPECT_EQ(screen.row(4), "│four │");

    // A one-row update, then a four-row verdict: it shows whole.
    set(label, {"<C>wait"});
    EXPECT_EQ(screen.row(1), "│wait │");
    EXPECT_EQ(screen.row(2), "│     │");
    EXPECT_EQ(screen.row(4), "│     │");
    int count = -1;
    chtype **cells = tui_label_get_lines(label, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(tui_cells_compare_text("wait", cells[0]), -1);  // equal

    set(label, {"ok", "<R>fine", "<C>x", "done"});
    EXPECT_EQ(screen.row(1), "│ok   │");
    EXPECT_EQ(screen.row(2), "│ fine│");  // justified in the present width
    EXPECT_EQ(screen.row(3), "│  x  │");
    EXPECT_EQ(screen.row(4), "│done │");
    tui_label_get_lines(label, &count);
    EXPECT_EQ(count, 4);

    // More rows than there is room for: the rows that fit, and a marker at
    // the end of the last one.
    set(label, {"1", "2", "3", "4", "5"});
    EXPECT_EQ(screen.row(4), "│4   ↓│");
    EXPECT_EQ(screen.row(5), "└─────┘");
    set(label, {"1", "2", "3", "4"});
    EXPECT_EQ(screen.row(4), "│4    │");

    // No rows at all: an empty label.
    set(label, {});
    EXPECT_EQ(screen.row(1), "│     │");
    tui_label_get_lines(label, &count);
    EXPECT_EQ(count, 0);
}

TEST_F(LabelTest, RowsPastTheBottomOfTheScreenAreMarked) {
    Rows rows;
    std::vector<std::string> texts;
    for (int i = 0; i < 14; ++i)
        texts.push_back("row " + std::to_string(i));
    for (const auto &t : texts)
        rows.push_back(t.c_str());
    tui_label_t *label = make(rows, 0, 0, 0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->box_height, 12);
    tui_label_run(label);
    EXPECT_EQ(screen.row(10), "row 10");
    EXPECT_EQ(screen.row(11), "row 1↓");
}

TEST_F(LabelTest, EmptyAndMissingRows) {
    tui_label_t *empty = make({nullptr}, 3, 3, 0);
    ASSERT_NE(empty, nullptr);  // a window of one blank column
    EXPECT_EQ(empty->box_width, 1);
    tui_label_t *boxed = make({""}, 5, 5, 1);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->box_width, 2);
    EXPECT_EQ(boxed->box_height, 3);
    tui_form_refresh(form);
    EXPECT_EQ(screen.row(5), "     ┌┐");
    set(empty, {"later text"});
    EXPECT_EQ(screen.row(3), "   l");  // the label keeps its width

    EXPECT_EQ(make({}), nullptr);
    const char *row = "x";
    EXPECT_EQ(tui_label_create(nullptr, 0, 0, &row, 1, 0, 0), nullptr);
    EXPECT_EQ(form->widget_count, 2);
}

TEST_F(LabelTest, ShadowLiesOneDownOneRight) {
    wbkgd(stdscr, COLOR_PAIR(29));
    wrefresh(stdscr);
    tui_label_t *label = make({"abc"}, 2, 2, 1, 1);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->shadow_window, nullptr);
    label->ops->set_background(label, COLOR_PAIR(57));
    tui_label_run(label);
    EXPECT_EQ(screen.cell(3, 3).pair, 57);
    EXPECT_EQ(screen.cell(5, 2).pair, 29);  // below the box, left of the shadow
    EXPECT_EQ(screen.cell(5, 3).pair, 0);   // the shadow keeps its own colours
    EXPECT_EQ(screen.cell(5, 7).pair, 0);
    EXPECT_EQ(screen.cell(3, 7).pair, 0);
    EXPECT_EQ(screen.cell(2, 7).pair, 29);

    // In the lower-right corner the shadow would lie past the screen's edge:
    // none is made, and the label stands without it.
    tui_label_t *corner = make({"abc"}, 40, 12, 1, 1);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->shadow_window, nullptr);
    corner->ops->set_background(corner, COLOR_PAIR(57));
    tui_label_run(corner);
    EXPECT_EQ(screen.row(10), std::string(35, ' ') + "│abc│");
    EXPECT_EQ(screen.cell(11, 35).pair, 57);
    EXPECT_EQ(screen.cell(11, 39).pair, 57);
    EXPECT_EQ(screen.cell(9, 39).pair, 57);
}

TEST_F(LabelTest, MovesWithItsShadow) {
    // On a coloured screen a shadow shows as the cells of pair 0.
    wbkgd(stdscr, COLOR_PAIR(29));
    wrefresh(stdscr);
    tui_label_t *label = make({"abc"}, 2, 2, 1, 1);
    ASSERT_NE(label, nullptr);
    label->ops->set_background(label, COLOR_PAIR(57));
    tui_label_run(label);
    const struct {
        int x, y, relative;
        int at_x, at_y;
        int shadow_cells;  // shown beside the box
    } cases[] = {
        {10, 4, 0, 10, 4, 7},
        {3, -2, 1, 13, 2, 7},
        // Clamped so that the box stays on the form. Its shadow would lie
        // past the screen's edge there: it is not made, and none is left
        // behind at the old place.
        {100, 100, 0, 35, 9, 0},
        // It comes back where there is room.
        {TUI_POS_LEFT, TUI_POS_TOP, 0, 0, 0, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.at_x);
        label->ops->move(label, c.x, c.y, c.relative, 1);
        EXPECT_EQ(label->x, c.at_x);
        EXPECT_EQ(label->y, c.at_y);
        EXPECT_EQ(screen.find("│abc│").x, c.at_x);
        EXPECT_EQ(screen.find("│abc│").y, c.at_y + 1);
        ASSERT_EQ(label->shadow_window != nullptr, c.shadow_cells > 0);
        if (c.shadow_cells > 0) {
            EXPECT_EQ(getbegx(label->shadow_window.get()), c.at_x + 1);
            EXPECT_EQ(getbegy(label->shadow_window.get()), c.at_y + 1);
        }
        EXPECT_EQ(cells_of_pair(screen, 0), c.shadow_cells);
        EXPECT_EQ(cells_of_pair(screen, 57), 15);
    }
    // Without the refresh flag nothing is drawn at the new place yet.
    label->ops->move(label, 20, 5, 0, 0);
    EXPECT_FALSE(screen.contains("abc"));
    label->ops->draw(label, 1);
    EXPECT_EQ(screen.find("│abc│").x, 20);
}

TEST_F(LabelTest, FollowsTheBottomAfterAResize) {
    // As the main form's key-help line does after the terminal grew.
    tui_label_t *help = make({"ESC quit"}, TUI_POS_LEFT, TUI_POS_BOTTOM);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->y, 11);
    screen.set_size(20, 50);
    resize_term(20, 50);
    help->ops->move(help, TUI_POS_LEFT, TUI_POS_BOTTOM, 0, 1);
    EXPECT_EQ(help->y, 19);
    EXPECT_EQ(screen.row(19), "ESC quit");
}

TEST_F(LabelTest, NeverTakesTheFocusOrAKey) {
    // A label over a focusable widget: the walks pass it by and a click on
    // it goes to the widget under it.
    tui_label_t *label = make({"over the box"}, 0, 1);
    auto *box = testkit::sample_widget_create(form, 0, 0, 20, 1, nullptr, "box", 1, 1);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(label->focusable, 0);
    tui_form_focus_index_set(form, 1);
    EXPECT_EQ(tui_form_focus_next(form), box);
    EXPECT_EQ(tui_form_focus_prev(form), box);
    EXPECT_EQ(screen.click(box, 1, 3), TUI_KEY_CLICK);
    EXPECT_EQ(box->click_x, 3);
    tui_widget_destroy(box);
    EXPECT_EQ(screen.click(label, 1, 3), KEY_MOUSE);

    EXPECT_EQ(label->ops->handle_key(label, KEY_ENTER), 0);
    EXPECT_EQ(label->exit_reason, TUI_EXIT_NONE);
    EXPECT_EQ(label->ops->on_mouse(label, 0, 0, BUTTON1_CLICKED), TUI_KEY_CLICK);
}

TEST_F(LabelTest, WaitsForItsKey) {
    tui_label_t *label = make({"Press q"}, 0, 0);
    ASSERT_NE(label, nullptr);
    const struct {
        std::vector<int> keys;
        int character;
        signed char expected;
        int left;  // keys still queued after the wait
    } cases[] = {
        {{'a', KEY_ENTER, 'q', 'z'}, 'q', 'q', 1},
        {{'x', 'q'}, 0, 'x', 1},
        {{KEY_DOWN}, 0x100, static_cast<signed char>(KEY_DOWN & 0xff), 0},
        {{0xe9}, 0, static_cast<signed char>(0xe9), 0},
    };
    for (const auto &c : cases) {
        for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it) {
            if (*it >= KEY_MIN)
                ungetch(*it);
            else
                unget_wch(static_cast<wchar_t>(*it));
        }
        EXPECT_EQ(tui_label_wait_key(label, c.character), c.expected);
        wtimeout(label->window.get(), 0);
        int left = 0;
        while (tui_read_key(label) != -1)
            ++left;
        wtimeout(label->window.get(), -1);
        EXPECT_EQ(left, c.left);
    }
    // A terminal that cannot be read ends the wait instead of spinning.
    wtimeout(label->window.get(), 0);
    EXPECT_EQ(tui_label_wait_key(label, 'q'), -1);
}

TEST_F(LabelTest, SetterAndGetters) {
    tui_label_t *label = make({"abc"}, 0, 0, 0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(tui_label_get_box(label), 0);
    EXPECT_EQ(tui_label_set_box(label, 1), 1);
    EXPECT_EQ(label->border_width, 1);
    EXPECT_EQ(tui_label_set_box(label, 0), 0);
    Rows rows = {"xyz"};
    tui_label_set(label, rows.data(), 1, 5);
    EXPECT_EQ(tui_label_get_box(label), 5);
    EXPECT_EQ(label->border_width, 1);
    EXPECT_EQ(screen.row(0), "xyz");
    // Calls on none do nothing.
    tui_label_set_lines(nullptr, rows.data(), 1);
    tui_label_run(nullptr);
    int count = 7;
    EXPECT_EQ(tui_label_get_lines(nullptr, &count), nullptr);
    EXPECT_EQ(count, 0);
    TUI_LABEL_OPS.set_background(nullptr, 0);
    TUI_LABEL_OPS.destroy(nullptr);
}

}  // namespace
