/*
 * Drives the scroll-box widget on a 25 by 80 pty screen. The tests cover its size and placement,
 * how lines are held, added, replaced, trimmed and drawn, the keys that scroll or end it, hooks
 * and bindings, runs from a key list or from the terminal, filling it from a program's output, and
 * writing its lines to a file. Each test makes boxes on a fresh form through ScrollboxTest::make,
 * then checks the widget's fields, the lines returned by tui_scrollbox_get_lines, and the cells
 * the pty screen shows. The notice hook and the pending-resize flag are globals, so the fixture
 * resets them to keep one test's settings out of the next.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/context.h"
#include "fixtures/testkit.h"
#include "fixtures/tui/button_hooks.h"
#include "fixtures/tui/pty_screen.h"
#include "tui/lines_fixture.h"
#include "tui/tui.h"

namespace {

using linestest::numbered;
using linestest::pointers;
using linestest::Texts;
using linestest::text_of;

// Turns the box's held cell rows into strings with text_of. The getter fills count, and a count of
// 0 yields an empty vector.
std::vector<std::string> lines_of(tui_scrollbox_t *box) {
    int count = 0;
    chtype **cells = tui_scrollbox_get_lines(box, &count);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(text_of(cells[i]));
    return out;
}

// Holds what the last call of the save-notice hook received, plus how many calls came in so far.
// Tests compare calls to tell whether a notice arrived at all, since the strings keep the previous
// call's values.
struct Notice {
    std::string title, message, file;
    int calls = 0;
};
// A global, because the notice hook receives only the box and three strings, with no user pointer
// through which to reach test state.
Notice g_notice;

void record_notice(tui_scrollbox_t *, const char *title, const char *message, const char *file) {
    // The strings are copied into std::string, so the record stays valid after the box's buffers
    // go away. calls grows by one on each call.
    g_notice = {title, message, file, g_notice.calls + 1};
}

class ScrollboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = tui_form_create(stdscr);
        // Clearing g_notice here lets every test start its count of notices at 0.
        g_notice = {};
    }
    // Widgets are destroyed before their form. The notice hook and the pending-resize flag outlive
    // a test, so they are put back here.
    void TearDown() override {
        tui_form_destroy_widgets(form);
        tui_form_destroy(form);
        g_tui_scrollbox_notice = nullptr;
        g_resize_pending = 0;
    }

    // Defaults are 9 rows asked for, 62 columns, no title, room for 8 lines, no border, no shadow,
    // and the top left corner. Note that tui_scrollbox_create takes x and y before height and
    // width, while this helper takes them last.
    tui_scrollbox_t *make(int height = 9, int width = 62, const char *title = nullptr,
                          int save = 8, int boxed = 0, int shadow = 0, int x = 0, int y = 0) {
        return tui_scrollbox_create(form, x, y, height, width, title, save, boxed, shadow);
    }
    // The pointers in texts point into lines, so lines must stay alive until set_lines returns.
    static void set(tui_scrollbox_t *box, const std::vector<std::string> &lines) {
        Texts texts = pointers(lines);
        tui_scrollbox_set_lines(box, texts.data(), static_cast<int>(texts.size()));
    }
    // Hands a key straight to the widget's handler without going through tui_read_key. Letter
    // bindings such as 'f' for next page are therefore not applied to keys sent this way.
    static int key(tui_scrollbox_t *box, int k) { return box->ops->handle_key(box, k); }
    // Counts the bells rung while the keys are handled, as the difference of the screen's bell
    // counter before and after.
    int bells_for(tui_scrollbox_t *box, const std::vector<int> &keys) {
        int before = screen.bells();
        for (int k : keys)
            key(box, k);
        return screen.bells() - before;
    }

    // A 25 by 80 screen, so a full-size box comes to 25 rows by 80 columns.
    testkit::PtyScreen screen{25, 80};
    tui_form_t *form = nullptr;
};

// The box is one row taller than the height asked for, and each title row is added on top of that:
// height 9 gives 10 rows of lines, or 11 rows with a one-line title. Width 0 means the whole
// screen, sizes past the screen are cut to it, and negative sizes mean the screen less that much:
// 25 - 5 + 1 = 21 rows and 80 - 20 = 60 columns. A title wider than the box widens it, here to 18
// columns. Centring 20 columns on 80 gives x 30, the bottom gives y 25 - 5 = 20, and a box placed
// at 75, 23 is moved back to 60, 20.
TEST_F(ScrollboxTest, SizeFollowsTheRequestAndTheTitle) {
    const struct {
        const char *name;
        int height, width;
        const char *title;
        int boxed, x, y;
        int box_height, box_width, rows, at_x, at_y;
    } cases[] = {
        // One row more than asked for, all of them lines.
        {"check lines", 9, 62, nullptr, 0, 0, 0, 10, 62, 10, 0, 0},
        {"two rows", 2, 20, nullptr, 0, 3, 4, 3, 20, 3, 3, 4},
        {"titled", 9, 62, "<C>Checks", 0, 0, 0, 11, 62, 10, 0, 0},
        {"two title rows", 4, 30, "one\ntwo", 1, 0, 0, 7, 30, 5, 0, 0},
        {"wider title", 3, 10, "0123456789ABCDEF", 1, 0, 0, 5, 18, 4, 0, 0},
        {"full size", 0, 0, nullptr, 0, 0, 0, 25, 80, 25, 0, 0},
        {"cut to the screen", 40, 100, nullptr, 0, 0, 0, 25, 80, 25, 0, 0},
        {"less than the screen", -5, -20, nullptr, 0, 0, 0, 21, 60, 21, 0, 0},
        {"centred at the bottom", 4, 20, nullptr, 0, TUI_POS_CENTER, TUI_POS_BOTTOM, 5, 20, 5,
         30, 20},
        {"moved to fit", 4, 20, nullptr, 0, 75, 23, 5, 20, 5, 60, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tui_scrollbox_t *box = make(c.height, c.width, c.title, 8, c.boxed, 0, c.x, c.y);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->box_height, c.box_height);
        EXPECT_EQ(box->box_width, c.box_width);
        EXPECT_EQ(box->view.view_rows, c.rows);
        EXPECT_EQ(getbegx(box->window.get()), c.at_x);
        EXPECT_EQ(getbegy(box->window.get()), c.at_y);
        EXPECT_EQ(getbegy(box->list_window.get()), c.at_y + box->title_count);
        EXPECT_EQ(box->view.widest_line, -1);
        EXPECT_EQ(box->exit_reason, TUI_EXIT_NONE);
        tui_widget_destroy(box);
    }
    // A null form yields no box. After all the destroys above, the form holds no widget.
    EXPECT_EQ(tui_scrollbox_create(nullptr, 0, 0, 5, 5, nullptr, 8, 0, 0), nullptr);
    EXPECT_EQ(form->widget_count, 0);
}

// Five lines added at the bottom show from row 0 down, and the box is not focusable. After set
// with 12 lines it becomes focusable.
TEST_F(ScrollboxTest, LinesAddedAtTheBottomShowOnTheLastRow) {
    tui_scrollbox_t *box = make();
    ASSERT_NE(box, nullptr);
    std::vector<std::string> lines = numbered(5);
    for (const std::string &line : lines)
        tui_scrollbox_add_line(box, line.c_str(), TUI_POS_BOTTOM);
    box->ops->draw(box, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(screen.row(i), lines[i]);
    EXPECT_EQ(screen.row(5), "");
    // Five lines in ten rows: nothing to scroll, the focus passes it by.
    EXPECT_EQ(box->focusable, 0);
    EXPECT_EQ(box->view.top_line, 0);

    lines = numbered(12);
    set(box, lines);
    box->ops->draw(box, 0);
    EXPECT_EQ(box->focusable, 1);
    EXPECT_EQ(screen.row(0), "line 1");
    key(box, 'G');
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(screen.row(i), lines[i + 2]) << i;

    // Past the room of the box: the oldest line goes, the newest shows last.
    tui_scrollbox_t *eight = make(9, 20, nullptr, 8, 0, 0, 0, 12);
    for (const std::string &line : numbered(9))
        tui_scrollbox_add_line(eight, line.c_str(), 0);
    std::vector<std::string> held = lines_of(eight);
    ASSERT_EQ(held.size(), 8u);
    EXPECT_EQ(held.front(), "line 2");
    EXPECT_EQ(held.back(), "line 9");
    EXPECT_EQ(screen.row(12), "line 2");
    EXPECT_EQ(screen.row(19), "line 9");
}

TEST_F(ScrollboxTest, LinesAddedAtTheTopShowOnTheFirstRow) {
    tui_scrollbox_t *box = make(2, 20, nullptr, 3);
    ASSERT_NE(box, nullptr);
    for (const std::string &line : numbered(4))
        tui_scrollbox_add_line(box, line.c_str(), TUI_POS_TOP);
    // The oldest line is the first one, whichever end the lines go to.
    EXPECT_EQ(lines_of(box), (std::vector<std::string>{"line 4", "line 2", "line 1"}));
    EXPECT_EQ(box->view.top_line, 0);
    EXPECT_EQ(screen.row(0), "line 4");
    EXPECT_EQ(screen.row(2), "line 1");
}

TEST_F(ScrollboxTest, MoreLinesThanTheBoxKeeps) {
    // Set with more lines than it keeps, the box holds them all; a line
    // added then takes the place of the oldest.
    tui_scrollbox_t *box = make(4, 20, nullptr, 8);
    ASSERT_NE(box, nullptr);
    set(box, numbered(12));
    tui_scrollbox_add_line(box, "new", 0);
    std::vector<std::string> held = lines_of(box);
    ASSERT_EQ(held.size(), 12u);
    EXPECT_EQ(held.front(), "line 2");
    EXPECT_EQ(held.back(), "new");
    // Height 4 gives 5 rows, so the new last line shows on row 4. Adding a line scrolls the view
    // to the bottom.
    EXPECT_EQ(screen.row(4), "new");

    // Made to keep no lines: it still shows the last one added.
    tui_scrollbox_t *none = make(2, 20, nullptr, 0, 0, 0, 30, 10);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->lines.capacity, 0);
    tui_scrollbox_add_line(none, "first", 0);
    tui_scrollbox_add_line(none, "second", 0);
    EXPECT_EQ(lines_of(none), (std::vector<std::string>{"second"}));
    // The box sits at x 30 on row 10, so its one line starts after 30 blanks.
    EXPECT_EQ(screen.row(10), std::string(30, ' ') + "second");
}

// A box of 10 rows and 40 columns holding 30 lines of 50 cells: it scrolls
// down to line 20 and right to column 12.
class ScrollboxKeys : public ScrollboxTest {
protected:
    void SetUp() override {
        ScrollboxTest::SetUp();
        box = make(9, 40);
        for (int i = 1; i <= 30; ++i) {
            std::string line = "row " + std::to_string(i) + " ";
            // Padding with x to 49 characters and then adding '|' makes each of the 30 lines
            // exactly 50 characters long. The row a view shows can then be predicted with substr.
            line.resize(49, 'x');
            lines.push_back(line + "|");
        }
        set(box, lines);
    }
    tui_scrollbox_t *box = nullptr;
    std::vector<std::string> lines;
};

// Each case gives a start top line and left offset, the keys to send, and the expected top line,
// offset and number of bells. A move blocked at an end rings once and changes nothing. A page cut
// short by an end moves to that end without a bell. A page is 9 lines for 10 rows: next page from
// 0 reaches 9, and previous page from 15 reaches 6. Note that '1' keeps the left offset.
TEST_F(ScrollboxKeys, EveryKeyOfTheTable) {
    ASSERT_EQ(box->view.max_top_line, 20);
    ASSERT_EQ(box->view.max_left_offset, 12);
    const std::vector<linestest::ScrollCase> cases = {
        {"down", 0, 0, {KEY_DOWN, KEY_DOWN}, 2, 0, 0},
        {"down at the end", 20, 0, {KEY_DOWN}, 20, 0, 1},
        {"up", 5, 0, {KEY_UP}, 4, 0, 0},
        {"up at the top", 0, 0, {KEY_UP}, 0, 0, 1},
        {"right", 0, 0, {KEY_RIGHT}, 0, 1, 0},
        {"right at the end", 0, 12, {KEY_RIGHT}, 0, 12, 1},
        {"left", 0, 3, {KEY_LEFT}, 0, 2, 0},
        {"left at the edge", 0, 0, {KEY_LEFT}, 0, 0, 1},
        {"home", 4, 7, {KEY_HOME}, 4, 0, 0},
        // End goes as far as Right does.
        {"end", 4, 0, {KEY_END}, 4, 12, 0},
        {"previous page at the top", 0, 0, {KEY_PPAGE}, 0, 0, 1},
        {"previous page", 15, 0, {KEY_PPAGE}, 6, 0, 0},
        {"previous page to the top", 5, 0, {KEY_PPAGE}, 0, 0, 0},
        {"next page", 0, 0, {KEY_NPAGE}, 9, 0, 0},
        {"next page to the end", 15, 0, {KEY_NPAGE}, 20, 0, 0},
        {"next page at the end", 20, 0, {KEY_NPAGE}, 20, 0, 1},
        {"first line", 13, 2, {'1'}, 0, 2, 0},
        {"first line <", 13, 0, {'<'}, 0, 0, 0},
        {"first line g", 13, 0, {'g'}, 0, 0, 0},
        {"last line >", 3, 0, {'>'}, 20, 0, 0},
        {"last line G", 3, 0, {'G'}, 20, 0, 0},
        // The pager's own letters mean nothing here, and ring nothing.
        {"other keys", 3, 2, {'l', 'L', 'S', '/', 'n', TUI_KEY_CLICK, KEY_MOUSE}, 3, 2, 0},
    };
    // The first callback sends the keys and returns the bells they rang. The second callback
    // checks that no key ended the box (result -1), and that screen row 0 shows the line at
    // want_top starting from column want_left.
    linestest::check_scrolling(
        &box->view, cases, [&](const std::vector<int> &keys) { return bells_for(box, keys); },
        [&](const linestest::ScrollCase &c) {
            EXPECT_EQ(box->exit_reason, TUI_EXIT_UNDECIDED);
            EXPECT_EQ(box->result_value.number, -1);
            // What shows follows the view.
            EXPECT_EQ(screen.row(0), lines[c.want_top].substr(c.want_left, 40));
        });
}

// tui_read_key applies the box's letter bindings. Ctrl-B (2), b and B read as previous page.
// Ctrl-F (6), space, f and F read as next page. '|' reads as Home and '$' as End. Other letters,
// such as 'l', come through unchanged.
TEST_F(ScrollboxKeys, LettersReadAsTheKeysTheyStandFor) {
    const struct {
        int typed, read;
    } cases[] = {
        {2, KEY_PPAGE},   {'b', KEY_PPAGE}, {'B', KEY_PPAGE}, {6, KEY_NPAGE}, {' ', KEY_NPAGE},
        {'f', KEY_NPAGE}, {'F', KEY_NPAGE}, {'|', KEY_HOME},  {'$', KEY_END}, {'l', 'l'},
    };
    for (const auto &c : cases) {
        screen.feed({c.typed});
        EXPECT_EQ(tui_read_key(box), c.read) << c.typed;
    }
}

// Tab (9) and Enter are handled and end the box normally with result 1. Escape (27) returns 0,
// ends the box with the escape reason and result -1. None of these keys moves the view, and
// exit_copy matches exit_reason in each case.
TEST_F(ScrollboxKeys, TabEnterAndEscapeEndTheBox) {
    const struct {
        int key, handled, result;
        tui_exit_reason_t exit;
    } cases[] = {
        {9, 1, 1, TUI_EXIT_NORMAL},
        {KEY_ENTER, 1, 1, TUI_EXIT_NORMAL},
        {27, 0, -1, TUI_EXIT_ESCAPE},
    };
    for (const auto &c : cases) {
        box->view.top_line = 4;
        EXPECT_EQ(key(box, c.key), c.handled) << c.key;
        EXPECT_EQ(box->result_value.number, c.result);
        EXPECT_EQ(box->exit_copy, c.exit);
        EXPECT_EQ(box->exit_reason, c.exit);
        EXPECT_EQ(box->view.top_line, 4);
    }
}

TEST_F(ScrollboxKeys, HooksAndBindings) {
    testkit::HookLog pre, post;
    tui_widget_set_post_hook(box, testkit::log_hook, &post);
    tui_widget_set_pre_hook(box, testkit::log_hook, &pre);
    key(box, KEY_DOWN);
    key(box, 9);
    EXPECT_EQ(box->view.top_line, 1);
    EXPECT_EQ(pre.keys, (std::vector<int>{KEY_DOWN, 9}));
    // The post hook sees the keys that did not end the box.
    EXPECT_EQ(post.keys, (std::vector<int>{KEY_DOWN}));
    // The post hook was called with the scroll-box kind.
    EXPECT_EQ(post.kinds, (std::vector<int>{TUI_KIND_SCROLLBOX}));

    // A pre hook that answers 0 swallows the key.
    pre.answer = 0;
    // With the pre hook answering 0, both keys return 0: Down does not move, Tab does not end the
    // box, and the post hook still holds one key.
    EXPECT_EQ(key(box, KEY_DOWN), 0);
    EXPECT_EQ(key(box, 9), 0);
    EXPECT_EQ(box->view.top_line, 1);
    EXPECT_EQ(box->exit_reason, TUI_EXIT_UNDECIDED);
    EXPECT_EQ(post.keys.size(), 1u);
    pre.answer = 1;

    // A key a binding takes is done: no move, no post hook; the binding's
    // exit reason when one is imposed.
    testkit::HookLog bound;
    tui_bind_key(TUI_KIND_SCROLLBOX, box, KEY_DOWN, testkit::log_hook, &bound);
    EXPECT_EQ(key(box, KEY_DOWN), 0);
    EXPECT_EQ(box->view.top_line, 1);
    EXPECT_EQ(box->exit_reason, TUI_EXIT_UNDECIDED);
    // With binding_exit set, a key taken by the binding also sets exit_copy to that reason.
    box->binding_exit = TUI_EXIT_ESCAPE;
    EXPECT_EQ(key(box, KEY_DOWN), 0);
    EXPECT_EQ(box->exit_copy, TUI_EXIT_ESCAPE);
    EXPECT_EQ(bound.keys.size(), 2u);
    EXPECT_EQ(post.keys.size(), 1u);
}

TEST_F(ScrollboxTest, DrawingWithAttributesAndJustification) {
    // Box at x 5, y 2, 20 columns wide. The centred title takes row 2, and the lines start on row
    // 3. The title starts at 5 + (20 - 5) / 2 = 5 + 7.
    tui_scrollbox_t *box = make(4, 20, "<C>Title", 8, 0, 0, 5, 2);
    ASSERT_NE(box, nullptr);
    set(box, {"</B>bold<!B> plain", "<C>mid", "<R>right", "</5>blue<!5>", "a\x1b[2J\tb\xff"});
    // The background is set before the draw, so plain cells carry pair 57 while "</5>" gives pair
    // 5 to its own text.
    box->ops->set_background(box, COLOR_PAIR(57));
    box->ops->draw(box, 0);
    EXPECT_EQ(screen.row(2), std::string(5 + 7, ' ') + "Title");
    EXPECT_EQ(screen.row(3), "     bold plain");
    EXPECT_TRUE(screen.cell(3, 5).attrs & A_BOLD);
    EXPECT_FALSE(screen.cell(3, 10).attrs & A_BOLD);
    EXPECT_EQ(screen.cell(3, 10).pair, 57);
    // Justified within the whole width of the box.
    EXPECT_EQ(screen.row(4), std::string(5 + 8, ' ') + "mid");
    EXPECT_EQ(screen.row(5), std::string(5 + 15, ' ') + "right");
    EXPECT_EQ(screen.cell(6, 5).pair, 5);
    // Outside text: control bytes and broken UTF-8 show as "?".
    EXPECT_EQ(screen.row(7), "     a?[2J   b?");
    EXPECT_EQ(screen.row(8), "");

    // Scrolled left, every line moves, the justified ones too.
    box->view.left_offset = 2;
    tui_scrollbox_draw_lines(box);
    EXPECT_EQ(screen.row(3), "     ld plain");
    EXPECT_EQ(screen.row(4), std::string(5 + 6, ' ') + "mid");
    EXPECT_TRUE(screen.cell(3, 5).attrs & A_BOLD);

    // Ctrl-L draws the whole form again, the widgets beside the box too.
    const char *const note[] = {"beside"};
    tui_label_t *label = tui_label_create(form, 40, 20, note, 1, 0, 0);
    ASSERT_NE(label, nullptr);
    // The label is drawn and then its window erased. Row 20 can then show "beside" again only
    // through a full redraw, which key 12 (Ctrl-L) triggers.
    tui_label_run(label);
    tui_window_erase(label->window.get());
    EXPECT_EQ(screen.row(20), "");
    key(box, 12);
    EXPECT_EQ(screen.row(20), std::string(40, ' ') + "beside");
}

TEST_F(ScrollboxTest, ALineReplacedInPlace) {
    tui_scrollbox_t *box = make(4, 20);
    ASSERT_NE(box, nullptr);
    set(box, {"one", "two", "three"});
    // widest_line is the length of "three". With all lines under 20 columns, there is nothing to
    // scroll sideways.
    EXPECT_EQ(box->view.widest_line, 5);
    EXPECT_EQ(box->view.max_left_offset, 0);
    tui_scrollbox_replace_line(box, "Checking the disk space ........ OK", 1);
    // Index 3 is past the three lines, so this call adds nothing and the count stays at 3.
    tui_scrollbox_replace_line(box, "past the end", 3);
    EXPECT_EQ(box->view.widest_line, 35);
    // The limit moves at the next addition, not before.
    EXPECT_EQ(box->view.max_left_offset, 0);
    tui_scrollbox_draw_lines(box);
    EXPECT_EQ(screen.row(1), "Checking the disk sp");
    EXPECT_EQ(lines_of(box).size(), 3u);
    tui_scrollbox_add_line(box, "four", 0);
    // The limit is recomputed on add_line: 35 wide in 20 columns gives 17. Both this test and the
    // key tests (50 in 40 gives 12) find the limit at the widest line less the width plus 2.
    EXPECT_EQ(box->view.max_left_offset, 17);
    EXPECT_EQ(tui_scrollbox_render_line(box, "x", 99), 35);
}

TEST_F(ScrollboxTest, JumpTo) {
    tui_scrollbox_t *box = make();
    ASSERT_NE(box, nullptr);
    set(box, numbered(12));
    const struct {
        int line, top;
    } cases[] = {
        {TUI_POS_TOP, 0}, {0, 0}, {-5, 0}, {1, 1}, {2, 2}, {5, 2},
        {11, 2}, {12, 2}, {40, 2}, {TUI_POS_BOTTOM, 2},
    };
    for (const auto &c : cases) {
        tui_scrollbox_jump_to(box, c.line);
        EXPECT_EQ(box->view.top_line, c.top) << c.line;
    }
    tui_scrollbox_jump_to(box, 1);
    EXPECT_EQ(screen.row(0), "line 2");
    // Fewer lines than rows: the first line stays on the first row.
    set(box, numbered(5));
    tui_scrollbox_jump_to(box, TUI_POS_BOTTOM);
    EXPECT_EQ(box->view.top_line, 0);
    EXPECT_EQ(screen.row(0), "line 1");
}

TEST_F(ScrollboxTest, Trim) {
    const struct {
        const char *name;
        int first, last;
        std::vector<std::string> left;
    } cases[] = {
        {"the first three", 0, 2, {"4", "5", "6"}},
        {"cut below", -3, 0, {"2", "3", "4", "5", "6"}},
        {"cut above", 4, 50, {"1", "2", "3", "4"}},
        {"one in the middle", 2, 2, {"1", "2", "4", "5", "6"}},
        {"reversed", 4, 3, {"1", "2", "3", "4", "5", "6"}},
        {"all", -1, 99, {}},
    };
    tui_scrollbox_t *box = make(2, 20);
    ASSERT_NE(box, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        set(box, numbered(6, ""));
        tui_scrollbox_jump_to(box, TUI_POS_BOTTOM);
        tui_scrollbox_trim(box, c.first, c.last);
        EXPECT_EQ(lines_of(box), c.left);
        // The view stays within what is left.
        int count = static_cast<int>(c.left.size());
        EXPECT_EQ(box->view.max_top_line, std::max(0, count - 3));
        EXPECT_LE(box->view.top_line, box->view.max_top_line);
        EXPECT_EQ(screen.row(0), c.left.empty() ? "" : c.left[box->view.top_line]);
    }
    tui_scrollbox_trim(box, 0, 0);  // no lines: nothing
    EXPECT_EQ(box->lines.count, 0);
}

TEST_F(ScrollboxTest, ClearSetAndFree) {
    tui_scrollbox_t *box = make(4, 20);
    ASSERT_NE(box, nullptr);
    set(box, numbered(7));
    // clear empties the lines and resets the limits but keeps this offset. The box is redrawn
    // blank.
    box->view.left_offset = 3;
    tui_scrollbox_clear(box);
    EXPECT_EQ(box->lines.count, 0);
    EXPECT_EQ(box->view.widest_line, 0);
    EXPECT_EQ(box->view.max_top_line, 0);
    EXPECT_EQ(box->view.left_offset, 3);  // kept
    EXPECT_EQ(screen.row(0), "");

    // Setting draws only the emptied box; the lines show at the next draw.
    Texts three = {"a", nullptr, "c"};
    // The last argument 1 asks for a border, which get_box and border_width report afterwards. The
    // null middle entry is held as an empty line. The offset goes back to 0.
    tui_scrollbox_set(box, three.data(), 3, 1);
    EXPECT_EQ(tui_scrollbox_get_box(box), 1);
    EXPECT_EQ(box->border_width, 1);
    EXPECT_EQ(screen.row(0), "");
    EXPECT_EQ(box->view.left_offset, 0);
    EXPECT_EQ(lines_of(box), (std::vector<std::string>{"a", "", "c"}));
    tui_scrollbox_draw_lines(box);
    EXPECT_EQ(screen.row(2), "c");

    tui_scrollbox_free_line(box, 0);
    tui_scrollbox_free_line(box, 7);
    EXPECT_EQ(lines_of(box), (std::vector<std::string>{"", "", "c"}));
    tui_scrollbox_free_lines(box);
    int count = -1;
    EXPECT_EQ(tui_scrollbox_get_lines(box, &count), nullptr);
    EXPECT_EQ(count, 0);
    box->ops->draw(box, 0);
    // alloc_lines sets the room to 4 and then to 0, and both calls report 1.
    EXPECT_EQ(tui_scrollbox_alloc_lines(box, 4), 1);
    EXPECT_EQ(box->lines.capacity, 4);
    EXPECT_EQ(tui_scrollbox_alloc_lines(box, 0), 1);
    EXPECT_EQ(box->lines.capacity, 0);
}

TEST_F(ScrollboxTest, AnEmptyBoxDrawsTakesKeysAndGoes) {
    // An empty box with a border and a shadow. The six keys ring four bells between them and leave
    // the view at 0, 0.
    tui_scrollbox_t *box = make(3, 10, nullptr, 0, 1, 1);
    ASSERT_NE(box, nullptr);
    box->ops->draw(box, 1);
    EXPECT_EQ(bells_for(box, {KEY_DOWN, KEY_UP, KEY_RIGHT, KEY_NPAGE, 'G', KEY_END}), 4);
    EXPECT_EQ(box->view.top_line, 0);
    EXPECT_EQ(box->view.left_offset, 0);
    EXPECT_EQ(screen.click(box, 1, 1), KEY_MOUSE);  // nothing to scroll: not focusable
    // jump_to and trim run on no lines. Destroying the box then leaves the form empty and all 25
    // screen rows blank, border and shadow included.
    tui_scrollbox_jump_to(box, TUI_POS_BOTTOM);
    tui_scrollbox_trim(box, 0, 3);
    tui_widget_destroy(box);
    EXPECT_EQ(form->widget_count, 0);
    EXPECT_EQ(screen.text(), std::string(24, '\n'));
}

TEST_F(ScrollboxTest, MovesWithItsShadowAndLines) {
    // The title row puts the lines one row below the box, on row 2 at x 2.
    tui_scrollbox_t *box = make(2, 10, "<C>T", 8, 0, 1, 2, 1);
    ASSERT_NE(box, nullptr);
    set(box, {"abc", "def"});
    box->ops->draw(box, 0);
    EXPECT_EQ(screen.row(2), "  abc");
    // A move to 20, 10 with 0 in the fourth argument places the box there. The list window sits
    // one row lower, at 11, for the title, and the shadow one column right and one row down, at
    // 21, 11. The old place is blanked.
    box->ops->move(box, 20, 10, 0, 1);
    EXPECT_EQ(getbegx(box->window.get()), 20);
    EXPECT_EQ(getbegy(box->window.get()), 10);
    EXPECT_EQ(getbegx(box->list_window.get()), 20);
    EXPECT_EQ(getbegy(box->list_window.get()), 11);
    ASSERT_NE(box->shadow_window, nullptr);
    EXPECT_EQ(getbegx(box->shadow_window.get()), 21);
    EXPECT_EQ(getbegy(box->shadow_window.get()), 11);
    EXPECT_EQ(screen.row(2), "");
    EXPECT_EQ(screen.row(11), std::string(20, ' ') + "abc");
    EXPECT_EQ(screen.row(12), std::string(20, ' ') + "def");
    // With 1 in the fourth argument the move is relative: 20 - 5 = 15 and 10 + 2 = 12, so the
    // first line lands on row 13.
    box->ops->move(box, -5, 2, 1, 1);
    EXPECT_EQ(getbegx(box->list_window.get()), 15);
    EXPECT_EQ(screen.row(13), std::string(15, ' ') + "abc");
    box->ops->erase(box);
    EXPECT_EQ(screen.row(13), "");
}

TEST_F(ScrollboxTest, AClickFocusesABoxWithSomethingToScroll) {
    // Two boxes side by side. fits shows all 3 of its lines in 5 rows, so a click on it returns
    // KEY_MOUSE. A click at column 45 lands in scrolls, which takes the focus and reports
    // TUI_KEY_CLICK.
    tui_scrollbox_t *fits = make(4, 20, nullptr, 8, 0, 0, 0, 0);
    tui_scrollbox_t *scrolls = make(4, 20, nullptr, 40, 0, 0, 40, 0);
    ASSERT_NE(scrolls, nullptr);
    set(fits, numbered(3));
    set(scrolls, numbered(30));
    tui_form_refresh(form);
    tui_form_set_focus(form, fits);
    EXPECT_EQ(screen.click(fits, 2, 5), KEY_MOUSE);  // on the box whose lines all show
    EXPECT_EQ(screen.click(fits, 2, 45), TUI_KEY_CLICK);
    EXPECT_EQ(tui_form_get_focus(form), scrolls);
    // The click itself moves nothing.
    EXPECT_EQ(key(scrolls, TUI_KEY_CLICK), 0);
    EXPECT_EQ(scrolls->view.top_line, 0);
}

TEST_F(ScrollboxTest, Run) {
    tui_scrollbox_t *box = make(4, 20);
    ASSERT_NE(box, nullptr);
    set(box, numbered(20));
    const int keys[] = {KEY_DOWN, 'f', KEY_DOWN, 9, KEY_DOWN, 0};  // 'f' as it is: no page
    tui_scrollbox_run(box, keys);
    EXPECT_EQ(box->view.top_line, 2);
    EXPECT_EQ(box->result_value.number, 1);
    EXPECT_EQ(box->exit_reason, TUI_EXIT_NORMAL);
    // A list that runs out without an exit key leaves the box undecided.
    const int runs_out[] = {KEY_UP, 0};
    tui_scrollbox_run(box, runs_out);
    EXPECT_EQ(box->view.top_line, 1);
    EXPECT_EQ(box->exit_reason, TUI_EXIT_UNDECIDED);
    // From the terminal the letters are pages.
    screen.type("f\r");
    // With null keys the run reads the pty through the bindings. At 5 rows a page is 4 lines, so
    // 'f' takes the top line from 1 to 5, and '\r' ends the run normally.
    tui_scrollbox_run(box, nullptr);
    EXPECT_EQ(box->view.top_line, 5);
    EXPECT_EQ(box->exit_reason, TUI_EXIT_NORMAL);
    EXPECT_EQ(screen.row(0), "line 6");
}

TEST_F(ScrollboxTest, AResizeEndsARunAndReachesTheCaller) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    tui_scrollbox_t *box = make(4, 20);
    ASSERT_NE(box, nullptr);
    set(box, numbered(20));
    unsigned long before = tui_resize_count();
    // The resize arrives while the run waits for a key. The run then ends undecided with result
    // -1, and COLS shows the new width of 90.
    screen.resize_while_blocked(30, 90, [&] {
        tui_scrollbox_run(box, nullptr);
        return 0;
    });
    EXPECT_EQ(box->exit_copy, TUI_EXIT_UNDECIDED);
    EXPECT_EQ(box->result_value.number, -1);
    // Counted once for the caller; its next read is the next key.
    EXPECT_EQ(tui_resize_count(), before + 1);
    screen.feed({'x'});
    EXPECT_EQ(tui_read_key(box), 'x');
    // The pending flag is cleared once the resize has been counted, so the following read returns
    // the fed key itself.
    EXPECT_EQ(g_resize_pending, 0);
    EXPECT_EQ(COLS, 90);
}

TEST_F(ScrollboxTest, ACommandsOutputAsWritten) {
    tui_scrollbox_t *box = make(9, 40);
    ASSERT_NE(box, nullptr);
    // No shell: the words reach the program as they are.
    const char *const printf_argv[] = {"/usr/bin/printf", "one\\ttwo\\n</B>$(id)\\nlast",
                                       nullptr};
    // printf expands \t and \n itself. The tab becomes blanks to column 8, and "</B>" stays
    // literal, not bold, since output is not read as markup. exec returns the number of lines
    // added.
    EXPECT_EQ(tui_scrollbox_exec(box, printf_argv, TUI_POS_BOTTOM), 3);
    EXPECT_EQ(screen.row(0), "one     two");
    EXPECT_EQ(screen.row(1), "</B>$(id)");
    EXPECT_FALSE(screen.cell(1, 4).attrs & A_BOLD);
    EXPECT_EQ(screen.row(2), "last");

    const char *const echo_argv[] = {"/bin/echo", "top", nullptr};
    // TUI_POS_TOP puts echo's line before the three, and it shows on row 0.
    EXPECT_EQ(tui_scrollbox_exec(box, echo_argv, TUI_POS_TOP), 1);
    EXPECT_EQ(screen.row(0), "top");
    EXPECT_EQ(lines_of(box).size(), 4u);

    // A program that writes nothing, one that fails.
    const char *const silent[] = {"/bin/true", nullptr};
    // No output gives 0. A program exiting with status 3 still counts the one line it wrote. A
    // null argv gives -1 and adds nothing, leaving 5 lines.
    EXPECT_EQ(tui_scrollbox_exec(box, silent, 0), 0);
    const char *const failing[] = {"/bin/sh", "-c", "echo partial; exit 3", nullptr};
    EXPECT_EQ(tui_scrollbox_exec(box, failing, 0), 1);
    EXPECT_EQ(lines_of(box).back(), "partial");
    EXPECT_EQ(tui_scrollbox_exec(box, nullptr, 0), -1);
    EXPECT_EQ(lines_of(box).size(), 5u);
    // A line that ends in a backslash is kept as it is.
    const char *const backslash[] = {"/usr/bin/printf", "ends in \\\\", nullptr};
    EXPECT_EQ(tui_scrollbox_exec(box, backslash, TUI_POS_BOTTOM), 1);
    EXPECT_EQ(lines_of(box).back(), "ends in \\");
}

TEST_F(ScrollboxTest, AProgramThatCannotStartIsAFailure) {
    KR_NEEDS(spawn_reports_exec_failure, NO_SPAWN_EXEC_FAILURE);
    tui_scrollbox_t *box = make(9, 40);
    ASSERT_NE(box, nullptr);
    const char *const missing[] = {"/nonexistent/program", nullptr};
    // A path to a missing program and a bare name both give -1, and nothing is added.
    EXPECT_EQ(tui_scrollbox_exec(box, missing, 0), -1);
    const char *const relative[] = {"echo", "x", nullptr};  // no search of PATH
    EXPECT_EQ(tui_scrollbox_exec(box, relative, 0), -1);
    EXPECT_TRUE(lines_of(box).empty());
}

TEST_F(ScrollboxTest, ACommandsLongOutputKeepsTheLastLines) {
    tui_scrollbox_t *box = make(4, 30, nullptr, 8);
    ASSERT_NE(box, nullptr);
    const char *const seq[] = {"/usr/bin/seq", "1", "3000", nullptr};
    // exec counts all 3000 lines, but the box keeps only 8, the last ones (2993..3000), and 3000
    // shows on row 4, the last of its 5 rows.
    EXPECT_EQ(tui_scrollbox_exec(box, seq, 0), 3000);
    std::vector<std::string> held = lines_of(box);
    ASSERT_EQ(held.size(), 8u);
    EXPECT_EQ(held.front(), "2993");
    EXPECT_EQ(held.back(), "3000");
    EXPECT_EQ(screen.row(4), "3000");
}

class ScrollboxSave : public ScrollboxTest {
protected:
    void SetUp() override {
        ScrollboxTest::SetUp();
        // Four lines with markup: bold, centred, empty, and a line made of three line-drawing
        // cells followed by text.
        box = make(4, 30);
        set(box, {"</B>first<!B>", "<C>second", "", "<#HL(3)> third"});
    }
    // What the directory holds, hidden files too.
    std::vector<std::string> files() const {
        // Lists the temporary directory without "." and "..", so any extra file left by a write,
        // hidden or not, would show up.
        std::vector<std::string> names;
        DIR *dir = opendir(tmp.path().c_str());
        while (dirent *entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
        return names;
    }
    testkit::TempDir tmp;
    tui_scrollbox_t *box = nullptr;
};

TEST_F(ScrollboxSave, DumpWritesTheCharacters) {
    std::string path = tmp / "lines.txt";
    // dump returns the number of lines written, 4.
    EXPECT_EQ(tui_scrollbox_dump(box, path.c_str()), 4);
    // Attributes left out; the line-drawing cells as their plain letters.
    EXPECT_EQ(testkit::read_file(path), "first\nsecond\n\nqqq third\n");
    EXPECT_EQ(files(), std::vector<std::string>{"lines.txt"});

    // An existing file is replaced whole and keeps its mode.
    testkit::write_file(path, std::string(1000, 'z'), 0640);
    set(box, {"short"});
    EXPECT_EQ(tui_scrollbox_dump(box, path.c_str()), 1);
    EXPECT_EQ(testkit::read_file(path), "short\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(files(), std::vector<std::string>{"lines.txt"});
}

TEST_F(ScrollboxSave, DumpFailuresLeaveNothingBehind) {
    ASSERT_EQ(mkdir((tmp / "sub").c_str(), 0755), 0);
    testkit::write_file(tmp / "sub/keep", "kept");
    const struct {
        const char *name;
        std::string path;
    } cases[] = {
        {"missing directory", tmp / "missing/lines.txt"},
        {"a directory", tmp / "sub"},
        {"empty name", ""},
    };
    // A missing parent directory, a path that is a directory, and an empty name each return -1. So
    // does a null name below. Afterwards only "sub" exists, with its file unchanged.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tui_scrollbox_dump(box, c.path.c_str()), -1);
    }
    EXPECT_EQ(tui_scrollbox_dump(box, nullptr), -1);
    EXPECT_EQ(files(), std::vector<std::string>{"sub"});
    EXPECT_EQ(testkit::read_file(tmp / "sub/keep"), "kept");
}

TEST_F(ScrollboxSave, SaveAsksForTheNameAndReports) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    // record_notice stands in as the hook, so each report lands in g_notice.
    g_tui_scrollbox_notice = record_notice;
    const struct {
        std::string name;  // typed
        const char *title, *message;
    } cases[] = {
        {tmp / "saved.txt", "<C></B/5>Save Successful",
         "<C>There were 4 lines saved to the file"},
        {tmp / "missing/saved.txt", "<C></B/16>Error", "<C>Could not save to the file."},
    };
    int calls = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // save reads the name typed into the pty up to '\r', dumps the lines, and passes a title,
        // a message and that name to the hook. Success and failure differ in title colour and
        // message.
        screen.type(c.name + "\r");
        tui_scrollbox_save(box);
        EXPECT_EQ(g_notice.calls, ++calls);
        EXPECT_EQ(g_notice.title, c.title);
        EXPECT_EQ(g_notice.message, c.message);
        EXPECT_EQ(g_notice.file, c.name);
        EXPECT_EQ(form->widget_count, 1);  // the question is gone
    }
    // The saved file matches what dump writes directly.
    EXPECT_EQ(testkit::read_file(tmp / "saved.txt"), "first\nsecond\n\nqqq third\n");

    // Escape saves nothing and reports nothing.
    screen.feed({'o', 't', 'h', 'e', 'r', 27});
    tui_scrollbox_save(box);
    EXPECT_EQ(g_notice.calls, 2);
    EXPECT_FALSE(testkit::exists(tmp / "other"));
    // The box shows again where the question stood.
    EXPECT_EQ(screen.row(0), "first");

    // A resize ends the question as Escape does and reaches the caller,
    // counted once.
    unsigned long before = tui_resize_count();
    screen.resize_while_blocked(30, 90, [&] {
        tui_scrollbox_save(box);
        return 0;
    });
    // No notice is added by the resize, and only the box is left on the form.
    EXPECT_EQ(g_notice.calls, 2);
    EXPECT_EQ(tui_resize_count(), before + 1);
    screen.feed({'x'});
    EXPECT_EQ(tui_read_key(box), 'x');
    EXPECT_EQ(form->widget_count, 1);

    // Without a hook the outcome shows nothing.
    g_tui_scrollbox_notice = nullptr;
    // No hook is set, so this call has nowhere to report.
    tui_scrollbox_save_notice(box, "t", "m", "f");
}

}  // namespace
