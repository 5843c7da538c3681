/*
 * Tests the pager widget of the terminal UI library against a 25 by 80 pseudo-terminal screen. The
 * areas covered are window layout and shadow, how lines are stored and measured, drawing of the
 * title, text, scroll bars and buttons, key handling, the search, jump and statistics popups,
 * clearing, and the tui_show_lines and tui_show_file helpers. Each test starts from a fresh form
 * on stdscr. Teardown destroys the form's widgets and resets the shared search pattern, search
 * direction, modal widget and pending-resize flag, so no test sees state left by another. Keys go
 * to tui_pager_run as zero-terminated int arrays, and results are read back as bells, widget
 * fields and screen rows.
 */
#include <gtest/gtest.h>

#include <functional>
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

// Used both as the button highlight and as a text attribute; highlighted() below checks for
// exactly this pair of A_REVERSE and colour pair 2.
const chtype HIGHLIGHT = A_REVERSE | COLOR_PAIR(2);
// Labels of 7, 6 and 8 columns; several tests index buttons 0 to 2 in this order.
const Texts THREE = {"[ Yes ]", "[ No ]", "[ Help ]"};

// Base fixture: a form on the fake screen, plus helpers to build a pager, give it lines and run it
// on a key list.
class PagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = tui_form_create(stdscr);
        reset_search();
    }
    // Widgets go before the form that holds them; the globals are cleared because popups, modal
    // scopes and resizes in a test can leave them set.
    void TearDown() override {
        tui_form_destroy_widgets(form);
        tui_form_destroy(form);
        reset_search();
        g_current_modal = nullptr;
        g_resize_pending = 0;
    }
    static void reset_search() {
        tui_free_chars(g_tui_search_pattern);
        g_tui_search_pattern = nullptr;
        g_tui_search_backward = 0;
    }

    // A height and width of 0 fill the screen (25 rows, 78 text columns in the layout test), and x
    // and y default to centring.
    tui_pager_t *make(const Texts &buttons = {}, int height = 0, int width = 0, int shadow = 0,
                      int x = TUI_POS_CENTER, int y = TUI_POS_CENTER) {
        return tui_pager_create(form, x, y, height, width, buttons.data(),
                                static_cast<int>(buttons.size()), HIGHLIGHT, 1, shadow);
    }
    // The title takes one row of the box when set; passing nullptr leaves the top border plain and
    // gives that row to the lines.
    static int set(tui_pager_t *pager, const std::vector<std::string> &lines,
                   const char *title = "<C>Title", int interpret = 1) {
        Texts texts = pointers(lines);
        return tui_pager_set(pager, title, texts.data(), static_cast<int>(texts.size()),
                             HIGHLIGHT, interpret, 1, 1);
    }
    // Runs the pager on the keys (Escape added to end it) and counts the
    // bells they rang.
    int run_bells(tui_pager_t *pager, std::vector<int> keys, int *result = nullptr) {
        // Escape ends the run if the keys before it did not; the 0 after it ends the list that
        // tui_pager_run reads.
        keys.push_back(27);
        keys.push_back(0);
        // Bells are counted as a difference, so those rung by earlier runs in the same test are
        // not included.
        int before = screen.bells();
        int got = tui_pager_run(pager, keys.data());
        if (result != nullptr)
            *result = got;
        return screen.bells() - before;
    }
    // Runs run; once it waits for a key and the text has been drawn, takes
    // rows first to first + count - 1 of the screen and types answer.
    std::vector<std::string> rows_while(const std::function<int()> &run, const std::string &text,
                                        int first, int count, const std::string &answer,
                                        int *result) {
        std::vector<std::string> rows;
        *result = screen.while_blocked(
            [&] {
                // Waiting for the text and then for the reader to block means the rows are taken
                // after drawing is done, and the answer is read by the popup, not lost before it
                // starts reading.
                screen.wait_for_output(text);
                screen.wait_reader_blocked();
                for (int y = first; y < first + count; ++y)
                    rows.push_back(screen.row(y));
                screen.type(answer);
            },
            run);
        return rows;
    }
    bool highlighted(int y, int x) const {
        return (screen.cell(y, x).attrs & A_REVERSE) && screen.cell(y, x).pair == 2;
    }

    // 80 columns minus the two border columns give the 78 text columns a full-width pager shows.
    testkit::PtyScreen screen{25, 80};
    tui_form_t *form = nullptr;
};

TEST_F(PagerTest, LayoutOfTheWindow) {
    // A height or width of 0 fills the screen, and a negative one is taken from it: -5 and -10
    // give a box 20 high and 70 wide, so 68 text columns. Centring 60 by 20 on 80 by 25 puts the
    // corner at (80 - 60) / 2 = 10, (25 - 20) / 2 = 2.
    const struct {
        const char *name;
        Texts buttons;
        int height, width, x, y;
        int box_height, view_width, at_x, at_y;
        std::vector<int> button_x;
    } cases[] = {
        {"full size, one button", {"[ OK ]"}, 0, 0, TUI_POS_CENTER, TUI_POS_CENTER, 25, 78, 0, 0,
         {37}},
        // S = 8 + 7 + 9; the gap (60 - 24) / 4 = 9.
        {"three buttons", THREE, 20, 60, TUI_POS_CENTER, TUI_POS_CENTER, 20, 58, 10, 2,
         {10, 26, 41}},
        {"no buttons", {}, 10, 30, 5, 3, 10, 28, 5, 3, {}},
        {"less than the screen", {}, -5, -10, TUI_POS_LEFT, TUI_POS_TOP, 20, 68, 0, 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tui_pager_t *pager = make(c.buttons, c.height, c.width, 0, c.x, c.y);
        ASSERT_NE(pager, nullptr);
        EXPECT_EQ(pager->box_height, c.box_height);
        EXPECT_EQ(pager->view_width, c.view_width);
        EXPECT_EQ(getbegx(pager->window.get()), c.at_x);
        EXPECT_EQ(getbegy(pager->window.get()), c.at_y);
        ASSERT_EQ(pager->button_count, static_cast<int>(c.button_x.size()));
        for (size_t i = 0; i < c.button_x.size(); ++i)
            EXPECT_EQ(pager->buttons.x[i], c.button_x[i]) << i;
        // Before any lines are set, line_count is -1, which is distinct from the 0 that an empty
        // list or tui_pager_clear leaves.
        EXPECT_EQ(pager->view.line_count, -1);
        EXPECT_EQ(pager->exit_copy, TUI_EXIT_UNDECIDED);
        EXPECT_EQ(pager->exit_reason, TUI_EXIT_NONE);
        EXPECT_EQ(tui_pager_get_line_info(pager), 1);
        // Rows for lines: all but the title's, the separator, the buttons'
        // and the bottom border.
        set(pager, {"x"});
        EXPECT_EQ(pager->view.view_rows, c.box_height - 4);
        set(pager, {"x"}, "one\ntwo");
        // A two-line title takes one more row than a one-line title: 5 rows are lost instead of 4.
        EXPECT_EQ(pager->view.view_rows, c.box_height - 5);
        tui_widget_destroy(pager);
    }
    // A null form gives no pager; the count of 0 also shows that every pager built in the loop was
    // removed from the form when destroyed.
    EXPECT_EQ(tui_pager_create(nullptr, 0, 0, 0, 0, nullptr, 0, 0, 1, 0), nullptr);
    EXPECT_EQ(form->widget_count, 0);
}

TEST_F(PagerTest, ShadowOneColumnWider) {
    // 30 by 10 at column 5, row 3, with a shadow.
    tui_pager_t *pager = make({}, 10, 30, 1, 5, 3);
    ASSERT_NE(pager, nullptr);
    ASSERT_NE(pager->shadow_window, nullptr);
    // The shadow sits one column right of and one row below the window, and is one column wider at
    // the same height.
    EXPECT_EQ(getbegx(pager->shadow_window.get()), 6);
    EXPECT_EQ(getbegy(pager->shadow_window.get()), 4);
    EXPECT_EQ(getmaxx(pager->shadow_window.get()), 31);
    EXPECT_EQ(getmaxy(pager->shadow_window.get()), 10);
    // Moves the window by 3 columns and 2 rows, from (5, 3) to (8, 5); the shadow follows to
    // column 9 and keeps its size.
    pager->ops->move(pager, 3, 2, 1, 1);
    EXPECT_EQ(getbegx(pager->window.get()), 8);
    EXPECT_EQ(getbegy(pager->window.get()), 5);
    ASSERT_NE(pager->shadow_window, nullptr);
    EXPECT_EQ(getbegx(pager->shadow_window.get()), 9);
    EXPECT_EQ(getmaxx(pager->shadow_window.get()), 31);
    // The top border at the new place: two corners around 28 line cells make the 30 columns of the
    // box.
    EXPECT_EQ(screen.row(5).substr(8), "┌" + std::string() + [] {
        std::string line;
        for (int i = 0; i < 28; ++i)
            line += "─";
        return line;
    }() + "┐");
    // Erasing clears the box row entirely; row() returns rows without trailing blanks, hence the
    // empty string.
    pager->ops->erase(pager);
    EXPECT_EQ(screen.row(5), "");
}

TEST_F(PagerTest, LinesAndTheirLimits) {
    // Each case shows how the count and markup flag act. A count of -1 counts up to the first
    // null. With markup, a null ends the list; without it, the null is an empty line. char_count
    // sums the shown cells: 1 + 2 + 3 = 6, and "bold" plus "mid" make 7 with the markup not
    // counted. A plain tab pads to column 8: "a", 7 blanks, "b" is 9. Each of the four control
    // bytes shows as two caret cells, which makes 8.
    const struct {
        const char *name;
        Texts texts;
        int count, interpret;
        std::vector<std::string> lines;
        int char_count, widest;
    } cases[] = {
        {"counted up to the none", {"a", "bb", "ccc", nullptr}, -1, 1, {"a", "bb", "ccc"}, 6, 3},
        {"a none ends markup", {"a", nullptr, "c"}, 3, 1, {"a"}, 1, 1},
        {"a none is an empty plain line", {"a", nullptr, "c"}, 3, 0, {"a", "", "c"}, 2, 1},
        {"markup", {"</B>bold<!B>", "<C>mid"}, 2, 1, {"bold", "mid"}, 7, 4},
        {"markup left as it is", {"</B>bold<!B>"}, 1, 0, {"</B>bold<!B>"}, 12, 12},
        {"plain tab", {"a\tb"}, 1, 0, {"a       b"}, 9, 9},
        {"plain control bytes", {"\x01x\x7f\x1b["}, 1, 0, {"^Ax^?^[["}, 8, 8},
        // A link line is shown, not followed.
        {"link line", {"<F=/etc/hostname>", "after"}, 2, 1, {"<F=/etc/hostname>", "after"}, 22,
         17},
        {"nothing", {}, 0, 1, {}, 0, 0},
    };
    // 24 rows with a one-line title leave 24 - 4 = 20 rows for lines, across the full 78 columns.
    tui_pager_t *pager = make({"[ OK ]"}, 24, 0);
    ASSERT_NE(pager, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tui_pager_set_lines(pager, c.texts.data(), c.count, c.interpret),
                  static_cast<int>(c.lines.size()));
        int count = -2;
        chtype **cells = tui_pager_get_lines(pager, &count);
        ASSERT_EQ(count, static_cast<int>(c.lines.size()));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(text_of(cells[i]), c.lines[i]) << i;
        EXPECT_EQ(pager->char_count, c.char_count);
        EXPECT_EQ(pager->view.widest_line, c.widest);
        EXPECT_EQ(pager->interpret_markup, c.interpret);
    }

    // 30 lines in 20 rows: the last top line is 11, with one empty row under
    // the last line; lines of 80 cells in 78 columns scroll to offset 3.
    std::vector<std::string> long_lines = numbered(30);
    long_lines[4] = std::string(80, 'w');
    set(pager, long_lines);
    EXPECT_EQ(pager->view.view_rows, 20);
    EXPECT_EQ(pager->view.max_top_line, 11);
    EXPECT_EQ(pager->view.max_left_offset, 3);
    EXPECT_EQ(pager->vscroll_shown, 1);
    // A thumb is its bar's length times the part shown, in integer division: 20 * 20 / 30 = 13
    // rows, 78 * 78 / 80 = 76 columns.
    EXPECT_EQ(pager->vscroll_thumb, 20 * 20 / 30);
    EXPECT_EQ(pager->hscroll_shown, 1);
    EXPECT_EQ(pager->hscroll_thumb, 78 * 78 / 80);
    set(pager, numbered(20));
    // Twenty short lines fit the 20 rows, so there is nothing to scroll and neither bar is shown.
    EXPECT_EQ(pager->view.max_top_line, 0);
    EXPECT_EQ(pager->vscroll_shown, 0);
    EXPECT_EQ(pager->hscroll_shown, 0);
    EXPECT_EQ(pager->view.max_left_offset, 0);
}

TEST_F(PagerTest, PlainTextPassesTheWriters) {
    // Title nullptr and markup off (the sixth argument), so the raw bytes go to the screen writers
    // from row 1.
    tui_pager_t *pager = make({}, 8, 30, 0, 0, 0);
    ASSERT_NE(pager, nullptr);
    // A valid UTF-8 character, two invalid bytes, a tab and a control byte: each needs a different
    // treatment when written.
    Texts texts = {"caf\xc3\xa9 au lait", "broken \xff\xfe end", "a\tb", "\x01"};
    tui_pager_set(pager, nullptr, texts.data(), 4, 0, 0, 0, 1);
    pager->ops->draw(pager, 1);
    EXPECT_EQ(screen.row(1), "│café au lait                │");
    // Each invalid byte is shown as its own question mark.
    EXPECT_EQ(screen.row(2), "│broken ?? end               │");
    EXPECT_EQ(screen.row(3), "│a       b                   │");
    EXPECT_EQ(screen.row(4), "│^A                          │");
}

TEST_F(PagerTest, Drawing) {
    // 12 by 40 at the top left: rows 1 to 8 for lines, 9 for the separator, 10 for the buttons, 11
    // for the bottom border.
    tui_pager_t *pager = make(THREE, 12, 40, 0, 0, 0);
    ASSERT_NE(pager, nullptr);
    std::vector<std::string> lines = numbered(20);
    lines[0] = "</B>bold<!B> and <R>";
    lines[1] = "<C>centred";
    lines[2] = std::string(50, 'w') + "|";
    set(pager, lines, "<C><#RT></9> Details <!9><#LT>");
    // Button 1 is made current by hand to check its highlight; the background pair 57 is given to
    // cells that markup leaves uncoloured.
    pager->current_button = 1;
    pager->ops->set_background(pager, COLOR_PAIR(57));
    pager->ops->draw(pager, 1);
    // The title joins the top border; the lines start under it.
    EXPECT_EQ(screen.row(0), "┌─────────────┤ Details ├──────────────┐");
    // Counted from the corner, 13 border cells, the tee and a blank put the title's first letter
    // at column 16, in the pair its markup names.
    EXPECT_EQ(screen.cell(0, 16).pair, 9);
    EXPECT_EQ(screen.row(1), "│bold and <R>");  // the thumb's blank in the last column
    EXPECT_TRUE(screen.cell(1, 1).attrs & A_BOLD);
    // Bold ends with the markup after "bold", so the blank at column 5 takes the background pair
    // instead.
    EXPECT_FALSE(screen.cell(1, 5).attrs & A_BOLD);
    EXPECT_EQ(screen.cell(1, 5).pair, 57);
    // "centred" is 7 cells in 38 columns: (38 - 7) / 2 = 15 blanks before it.
    EXPECT_EQ(screen.row(2), "│" + std::string(15, ' ') + "centred");
    // 8 text rows, then the row of the separator, which the horizontal bar
    // takes, then the buttons: the gap (40 - 24) / 4 = 4.
    EXPECT_EQ(pager->view.view_rows, 8);
    std::string bar;
    for (int i = 0; i < 10; ++i)
        bar += "▒";
    // The line with 50 w's and a bar is 51 wide, so the separator row holds a thumb of 28 blank
    // cells in pair 2 followed by 10 cells of track.
    EXPECT_EQ(screen.row(9), "├" + std::string(28, ' ') + bar + "┤");
    EXPECT_EQ(screen.row(10), "│" + std::string(4, ' ') + "[ Yes ]" + std::string(4, ' ') +
                                  "[ No ]" + std::string(4, ' ') + "[ Help ]" +
                                  std::string(5, ' ') + "│");
    // Button 1 starts at column 16: border, 4 blanks, 7 cells of "[ Yes ]", 4 blanks.
    EXPECT_TRUE(highlighted(10, 16));
    EXPECT_FALSE(highlighted(10, 5));
    // The vertical bar in the right border column, its thumb at the top;
    // the horizontal one on the row under the lines.
    EXPECT_EQ(screen.cell(1, 39).ch, L' ');
    EXPECT_EQ(screen.cell(1, 39).pair, 2);
    EXPECT_EQ(screen.cell(3, 39).pair, 2);  // 8 x 8 / 20 = 3 rows
    EXPECT_EQ(screen.cell(4, 39).pair, 5);
    EXPECT_EQ(screen.cell(8, 39).pair, 5);
    EXPECT_EQ(screen.cell(9, 1).pair, 2);  // thumb of 38 x 38 / 51 = 28 cells
    EXPECT_EQ(screen.cell(9, 28).pair, 2);
    EXPECT_EQ(screen.cell(9, 29).pair, 5);

    // Scrolled: the thumbs move; column 1 shows the character at the offset.
    pager->view.top_line = 2;
    pager->view.left_offset = 5;
    tui_pager_draw_lines(pager);
    EXPECT_EQ(screen.row(1), "│" + std::string(38, 'w'));
    EXPECT_EQ(screen.row(2), "│4");
    EXPECT_EQ(screen.cell(1, 39).pair, 2);  // from row 8 x 2 / 20 + 1
    EXPECT_EQ(screen.cell(3, 39).pair, 2);
    EXPECT_EQ(screen.cell(4, 39).pair, 5);
    EXPECT_EQ(screen.cell(9, 1).pair, 5);
    EXPECT_EQ(screen.cell(9, 3).pair, 5);
    EXPECT_EQ(screen.cell(9, 4).pair, 2);  // 36 x 5 / 51 + 1
    // At the end the thumb stops at the end of its bar.
    pager->view.top_line = pager->view.max_top_line;
    tui_pager_draw_lines(pager);
    EXPECT_EQ(screen.cell(8, 39).pair, 2);
    // "┤" is three bytes in UTF-8, so the last three bytes of the row are the right tee, with the
    // thumb ending just before it.
    EXPECT_EQ(screen.row(9).substr(screen.row(9).size() - 3), "┤");
}

TEST_F(PagerTest, WithoutATitleTheFirstLineShows) {
    tui_pager_t *pager = make({}, 6, 20, 0, 0, 0);
    ASSERT_NE(pager, nullptr);
    set(pager, {"first", "second", "third"}, nullptr);
    // With no title the top border is plain, and a 6-row box still keeps 4 rows for border,
    // separator, buttons and bottom, leaving 2 for lines.
    EXPECT_EQ(pager->view.view_rows, 2);
    pager->ops->draw(pager, 1);
    EXPECT_EQ(screen.row(0), "┌──────────────────┐");
    EXPECT_EQ(screen.row(1), "│first");  // then the thumb of the bar
    // The third line stays below the view; column 19 of row 2 is track, as the 2 * 2 / 3 = 1 row
    // thumb covers only row 1.
    EXPECT_EQ(screen.row(2), "│second            ▒");
}

// A pager of 30 lines in 20 rows, with lines up to 80 cells in 78 columns
// and three buttons.
class PagerKeys : public PagerTest {
protected:
    // 24 rows leave 20 for the 30 lines. The 80-cell lines[2] makes max_left_offset 3, and the
    // buttons sit on row 22.
    void SetUp() override {
        PagerTest::SetUp();
        pager = make(THREE, 24, 0);
        lines = numbered(30);
        lines[2] = std::string(79, 'w') + "!";
        set(pager, lines);
    }
    // The 78 columns of a row inside the border, and a text as they show it.
    std::string text_row(int y) const {
        // The left border "│" is three bytes in UTF-8, so the row's text starts at byte 3; padding
        // then cutting gives exactly 78 columns.
        std::string row = screen.row(y).substr(3);
        row.resize(78, ' ');
        return row.substr(0, 78);
    }
    static std::string shown(std::string text) {
        text.resize(78, ' ');
        return text;
    }
    tui_pager_t *pager = nullptr;
    std::vector<std::string> lines;
};

TEST_F(PagerKeys, EveryScrollingKey) {
    // The cases below depend on these limits: tops run from 0 to 11 and offsets from 0 to 3.
    ASSERT_EQ(pager->view.max_top_line, 11);
    ASSERT_EQ(pager->view.max_left_offset, 3);
    const std::vector<linestest::ScrollCase> cases = {
        {"down", 0, 0, {KEY_DOWN, KEY_DOWN}, 2, 0, 0},
        {"down at the end", 11, 0, {KEY_DOWN}, 11, 0, 1},
        {"up", 4, 0, {KEY_UP}, 3, 0, 0},
        {"up at the top", 0, 0, {KEY_UP}, 0, 0, 1},
        {"right", 0, 1, {KEY_RIGHT}, 0, 2, 0},
        {"right at the end", 0, 3, {KEY_RIGHT}, 0, 3, 1},
        {"left", 0, 2, {KEY_LEFT}, 0, 1, 0},
        {"left at the edge", 0, 0, {KEY_LEFT}, 0, 0, 1},
        {"home", 3, 3, {KEY_HOME}, 3, 0, 0},
        {"end", 3, 0, {KEY_END}, 3, 3, 0},
        // Next page from the top goes straight to 11: 0 + 20 is not below 11.
        {"next page", 0, 0, {KEY_NPAGE}, 11, 0, 0},
        {"next page at the end", 11, 0, {KEY_NPAGE}, 11, 0, 1},
        {"previous page", 11, 0, {KEY_PPAGE}, 0, 0, 0},
        {"previous page at the top", 0, 0, {KEY_PPAGE}, 0, 0, 1},
        {"last line G", 0, 0, {'G'}, 11, 0, 0},
        {"last line >", 0, 0, {'>'}, 11, 0, 0},
        {"first line g", 7, 0, {'g'}, 0, 0, 0},
        {"first line 1", 7, 0, {'1'}, 0, 0, 0},
        {"first line <", 7, 0, {'<'}, 0, 0, 0},
        {"half up", 10, 0, {'l'}, 5, 0, 0},
        // (0 + 30) / 2 = 15 is not below 11.
        {"half down past the end", 0, 0, {'L'}, 0, 0, 1},
        {"any other key", 4, 1, {'x', 'q', TUI_KEY_CLICK}, 4, 1, 3},
    };
    // Each case names its start top and offset, the keys, the expected top and offset, and the
    // bells. A key that cannot move, such as down at 11 or left at 0, rings once. Half up from 10
    // goes to 5, and the three unbound keys in the last case ring three times.
    linestest::check_scrolling(
        &pager->view, cases,
        [&](const std::vector<int> &keys) {
            int result = 0;
            int bells = run_bells(pager, keys, &result);
            // Every key list ends with the Escape that run_bells adds, so the run returns -1.
            EXPECT_EQ(result, -1);
            return bells;
        },
        [&](const linestest::ScrollCase &c) {
            EXPECT_EQ(pager->current_button, 0);  // the arrows scroll here
            const std::string &line = lines[c.want_top];
            EXPECT_EQ(text_row(1),
                      shown(line.substr(std::min<size_t>(c.want_left, line.size()))));
        });
    // G shows lines 12 to 30 with one empty row under them.
    pager->view.left_offset = 0;
    run_bells(pager, {'G'});
    EXPECT_EQ(text_row(1), shown("line 12"));
    EXPECT_EQ(text_row(19), shown("line 30"));
    EXPECT_EQ(text_row(20), shown(""));
}

TEST_F(PagerKeys, LettersReadAsTheKeysTheyStandFor) {
    // tui_read_key turns Ctrl-B (2), b and B into page up, Ctrl-F (6), f and F into page down, '|'
    // into home and '$' into end.
    const struct {
        int typed, read;
    } cases[] = {
        {2, KEY_PPAGE},   {'b', KEY_PPAGE}, {'B', KEY_PPAGE}, {6, KEY_NPAGE},
        {'f', KEY_NPAGE}, {'F', KEY_NPAGE}, {'|', KEY_HOME},  {'$', KEY_END},
        {' ', ' '},  // Space chooses in a pager, it is no page
    };
    for (const auto &c : cases) {
        // Each key is fed and read at once, so the cases don't affect each other.
        screen.feed({c.typed});
        EXPECT_EQ(tui_read_key(pager), c.read) << c.typed;
    }
}

TEST_F(PagerTest, ArrowsMoveThroughTheButtonsWhenTheLinesFit) {
    // Five lines fit in 20 rows, so there is nothing to scroll and the arrows pick buttons
    // instead.
    tui_pager_t *pager = make(THREE, 24, 0);
    ASSERT_NE(pager, nullptr);
    set(pager, numbered(5));
    // Buttons wrap both ways: down from 0 goes to 2, and right from 2 goes to 0. Tab moves
    // forward; back-tab and Ctrl-P (16) move back.
    const struct {
        const char *name;
        int from;
        std::vector<int> keys;
        int to;
    } cases[] = {
        {"up goes forward", 0, {KEY_UP}, 1},
        {"down goes back", 0, {KEY_DOWN}, 2},
        {"right goes forward", 2, {KEY_RIGHT}, 0},
        {"left goes back", 1, {KEY_LEFT}, 0},
        {"tab", 1, {9}, 2},
        {"back-tab", 0, {KEY_BTAB}, 2},
        {"ctrl-p", 2, {16}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // No key scrolls the lines here, so top_line stays 0 and row 22 shows the new current
        // button highlighted.
        pager->current_button = c.from;
        EXPECT_EQ(run_bells(pager, c.keys), 0);
        EXPECT_EQ(pager->current_button, c.to);
        EXPECT_EQ(pager->view.top_line, 0);
        int x = pager->buttons.x[c.to];
        EXPECT_TRUE(highlighted(22, x));
    }
    // With one button they do nothing.
    tui_pager_t *single = make({"[ OK ]"}, 10, 30, 0, 0, 0);
    set(single, {"a"});
    // With one button, no key has anywhere to move, so none rings a bell.
    EXPECT_EQ(run_bells(single, {KEY_UP, 9, KEY_LEFT, KEY_BTAB}), 0);
    EXPECT_EQ(single->current_button, 0);
}

TEST_F(PagerKeys, WaysToEndTheRun) {
    // Tab makes button 1 current and Space chooses it, so the run returns the button's index.
    const int space[] = {9, ' ', 0};
    EXPECT_EQ(tui_pager_run(pager, space), 1);
    EXPECT_EQ(pager->exit_copy, TUI_EXIT_NORMAL);
    const int enter[] = {KEY_ENTER, 0};
    // Enter chooses the current button, which is still 1 from the previous run.
    EXPECT_EQ(tui_pager_run(pager, enter), 1);
    // Tab moves to 2 before Escape; Escape returns -1 but leaves the button it reached current.
    const int escape[] = {9, 27, 0};
    EXPECT_EQ(tui_pager_run(pager, escape), -1);
    EXPECT_EQ(pager->exit_copy, TUI_EXIT_ESCAPE);
    EXPECT_EQ(pager->current_button, 2);
    // A resize ends it with KEY_RESIZE, the exit reason left as it was.
    const int resize[] = {KEY_DOWN, KEY_RESIZE, KEY_DOWN, 0};
    EXPECT_EQ(tui_pager_run(pager, resize), KEY_RESIZE);
    EXPECT_EQ(pager->exit_copy, TUI_EXIT_ESCAPE);
    EXPECT_EQ(pager->view.top_line, 1);
    // A list that runs out ends it without a button.
    const int runs_out[] = {KEY_DOWN, 0};
    // KEY_DOWN has no button to choose, and the end of the list ends the run with -1.
    EXPECT_EQ(tui_pager_run(pager, runs_out), -1);

    // The program's hotkeys: a binding that consumes its key ends the run
    // with the button it made current.
    const char *const letters[] = {"Yy", "Nn", "Hh"};
    tui_bind_key(TUI_KIND_PAGER, pager, 'h', testkit::hotkey<tui_pager_t>,
                 const_cast<char **>(letters));
    const int hotkey[] = {'h', 0};
    // Reset by hand, so the NORMAL checked below can only come from the hotkey run.
    pager->exit_copy = TUI_EXIT_UNDECIDED;
    // 'h' is bound with three letter pairs; the binding makes "Hh", button 2, current and consumes
    // the key.
    EXPECT_EQ(tui_pager_run(pager, hotkey), 2);
    EXPECT_EQ(pager->exit_copy, TUI_EXIT_NORMAL);
    EXPECT_EQ(pager->ops->handle_key(pager, KEY_DOWN), 0);  // the slot takes no key
    EXPECT_EQ(tui_pager_run(nullptr, nullptr), -1);
}

TEST_F(PagerKeys, AClickChoosesAButton) {
    // The pager is made the modal widget for this scope, so the fed clicks go to it.
    tui_modal_scope modal(pager);
    int help = pager->buttons.x[2];
    // Each click is fed on the buttons' row 22 and ends the run with the chosen button, current
    // and exit NORMAL.
    const struct {
        const char *name;
        int y, x, chosen;
    } cases[] = {
        {"on a label", 22, pager->buttons.x[1] + 2, 1},
        // The column just right of a label still chooses it.
        {"just right of a label", 22, help + 8, 2},
        {"first column", 22, pager->buttons.x[0], 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        screen.feed_click(c.y, c.x);
        EXPECT_EQ(tui_pager_run(pager, nullptr), c.chosen);
        EXPECT_EQ(pager->current_button, c.chosen);
        EXPECT_EQ(pager->exit_copy, TUI_EXIT_NORMAL);
    }
    // Clicks beside the buttons and outside the pager change nothing.
    EXPECT_EQ(tui_pager_on_mouse(pager, help + 9, 22, BUTTON1_CLICKED), KEY_MOUSE);
    EXPECT_EQ(tui_pager_on_mouse(pager, help, 21, BUTTON1_CLICKED), KEY_MOUSE);
    EXPECT_EQ(screen.click(pager, 5, 5), KEY_MOUSE);
    EXPECT_EQ(pager->current_button, 0);
}

TEST_F(PagerKeys, RedrawTheForm) {
    const char *const note[] = {"beside"};
    // A label on the last screen row, outside the pager, drawn and then erased so that only a
    // redraw of the whole form can bring it back.
    tui_label_t *label = tui_label_create(form, 0, 24, note, 1, 0, 0);
    ASSERT_NE(label, nullptr);
    tui_label_run(label);
    tui_window_erase(label->window.get());
    EXPECT_EQ(screen.row(24), "");
    // Ctrl-L (12) redraws every widget on the form without ringing a bell.
    EXPECT_EQ(run_bells(pager, {12}), 0);
    EXPECT_EQ(screen.row(24), "beside");
}

TEST_F(PagerKeys, Search) {
    lines[9] = "xx aaab xx";
    lines[20] = std::string(90, '-') + "needle";
    lines[25] = "needle";
    set(pager, lines);
    const struct {
        const char *name;
        int top;
        const char *pattern;
        int up, found, want_top, want_left;
    } cases[] = {
        {"a partial match starts again one cell on", 0, "aab", 0, 1, 9, 0},
        {"down, kept within the lines", 22, "needle", 0, 1, 11, 0},
        {"a hit past the width scrolls fully right", 12, "needle", 0, 1, 11, 19},
        {"up", 29, "needle", 1, 1, 25, 0},
        {"up again", 25, "needle", 1, 1, 20, 19},
        // The line on the first row is never searched.
        {"not on the first row", 9, "aab", 0, 0, 9, 0},
        {"not found", 0, "zzz", 0, 0, 0, 0},
        {"empty", 0, "", 0, 0, 0, 0},
        {"none", 0, nullptr, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pager->view.top_line = c.top;
        pager->view.left_offset = 0;
        // The search is done directly, without the prompt, so g_tui_search_pattern is not touched
        // here.
        EXPECT_EQ(tui_pager_search(pager, c.pattern, c.up), c.found);
        EXPECT_EQ(pager->view.top_line, c.want_top);
        EXPECT_EQ(pager->view.left_offset, c.want_left);
    }
}

TEST_F(PagerKeys, SearchFromTheKeys) {
    // The pattern has angle brackets, so a search that read markup in it would not match the line
    // as written.
    lines[9] = "a <pattern> here";
    set(pager, lines);
    // '/' asks (the prompt reads the terminal), then searches down.
    screen.type("<pattern>\r");
    // The prompt reads the text typed before the run and then searches down; the Escape that
    // run_bells adds ends the pager.
    EXPECT_EQ(run_bells(pager, {'/'}), 0);
    EXPECT_STREQ(g_tui_search_pattern, "<pattern>");
    EXPECT_EQ(g_tui_search_backward, 0);
    EXPECT_EQ(pager->view.top_line, 9);
    EXPECT_TRUE(screen.wait_for_output("Search Down:"));

    // 'n' without another hit says so and moves nothing.
    screen.type("x");  // the key that closes the message
    // The line on the first row is skipped, so from top 9 there is no later hit; the typed "x"
    // closes the message.
    run_bells(pager, {'n'});
    EXPECT_EQ(pager->view.top_line, 9);
    EXPECT_TRUE(screen.wait_for_output("Pattern '<pattern>' not found."));

    // 'N' searches the other way; '?' asks for a search up.
    pager->view.top_line = 11;
    run_bells(pager, {'N'});
    EXPECT_EQ(pager->view.top_line, 9);
    pager->view.top_line = 11;
    // Enter alone keeps the last pattern, and '?' makes the search go up and stores that
    // direction.
    screen.type("\r");  // the prompt starts with the last pattern
    run_bells(pager, {'?'});
    EXPECT_EQ(g_tui_search_backward, 1);
    EXPECT_EQ(pager->view.top_line, 9);
    EXPECT_TRUE(screen.wait_for_output("Search Up  :"));

    // Escape keeps the pattern, its direction and the view.
    screen.feed({27});
    pager->view.top_line = 4;
    run_bells(pager, {'/'});
    EXPECT_STREQ(g_tui_search_pattern, "<pattern>");
    EXPECT_EQ(g_tui_search_backward, 1);
    EXPECT_EQ(pager->view.top_line, 4);

    // An empty text becomes the pattern; it finds nothing and says so.
    screen.type("\x15\r" "x");  // Ctrl-U empties the prompt
    // Ctrl-U clears the pattern offered by the prompt, Enter stores an empty one, and "x" closes
    // the not-found message that follows.
    run_bells(pager, {'/'});
    EXPECT_STREQ(g_tui_search_pattern, "");
    EXPECT_EQ(pager->view.top_line, 4);
    EXPECT_TRUE(screen.wait_for_output("Pattern '' not found."));
    // Only the pager is left on the form: the prompt and message windows were all removed.
    EXPECT_EQ(form->widget_count, 1);  // every popup is gone
}

TEST_F(PagerKeys, NoPatternYet) {
    // Typed ahead to close the message that 'n' shows when there is no pattern.
    screen.type("x");
    EXPECT_EQ(run_bells(pager, {'n'}), 0);
    EXPECT_TRUE(screen.wait_for_output("There is no pattern in the buffer."));
    EXPECT_EQ(pager->view.top_line, 0);
    EXPECT_EQ(g_tui_search_pattern, nullptr);
}

TEST_F(PagerKeys, JumpToALine) {
    // keys go to the jump spin box opened by ':'. Four ups from 2 give 6, End asks for the last
    // line but the top is held at 11, Home gives 0, and Escape leaves the top as it was.
    const struct {
        const char *name;
        int top;
        std::vector<int> keys;  // to the spin box
        int want_top;
    } cases[] = {
        {"four lines on", 2, {KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_ENTER}, 6},
        {"the last line", 0, {KEY_END, KEY_ENTER}, 11},  // kept within the lines
        {"line 0", 5, {KEY_HOME, KEY_ENTER}, 0},
        {"escape keeps the line", 5, {KEY_UP, 27}, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pager->view.top_line = c.top;
        // Fed keys form a stack, so they are pushed in reverse to be read in the listed order.
        for (auto k = c.keys.rbegin(); k != c.keys.rend(); ++k)  // a stack
            screen.feed({*k});
        run_bells(pager, {':'});
        EXPECT_EQ(pager->view.top_line, c.want_top);
        // The spin box is gone after each case; only the pager remains.
        EXPECT_EQ(form->widget_count, 1);
    }
    EXPECT_TRUE(screen.wait_for_output("Jump To Line"));
}

TEST_F(PagerKeys, StatisticsOfTheRunsStart) {
    // 'i' opens the statistics box as the run's first key, since the run reads with no key list.
    screen.feed({'i'});
    int result = 0;
    // Rows 8 to 15 hold the centred box; "x" closes it and Escape then ends the run.
    std::vector<std::string> shown =
        rows_while([&] { return tui_pager_run(pager, nullptr); }, "Press Any Key To Continue.",
                   8, 8, "x\x1b", &result);
    EXPECT_EQ(result, -1);
    // Boxed, centred, the counts left-aligned in four columns.
    std::string all;
    for (const std::string &row : shown)
        all += row + "\n";
    EXPECT_NE(all.find("│      File Statistics     │"), std::string::npos) << all;
    EXPECT_NE(all.find("│Character Count: 275      │"), std::string::npos) << all;
    EXPECT_NE(all.find("│Line Count     : 30       │"), std::string::npos) << all;
    EXPECT_NE(all.find("Press Any Key To Continue."), std::string::npos) << all;
}

TEST_F(PagerKeys, AResizeDuringAPopupEndsTheRun) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    const struct {
        const char *name;
        int key;
    } cases[] = {{"search", '/'}, {"jump", ':'}, {"statistics", 's'}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // One row more than the current screen, so the check on LINES shows the resize actually
        // took place.
        int rows = LINES + 1;
        screen.feed({c.key});
        // The popup key is fed, then the screen is resized while the popup waits for input. The
        // popup closes, and the pager run returns KEY_RESIZE instead of continuing.
        int got = screen.resize_while_blocked(rows, 80,
                                              [&] { return tui_pager_run(pager, nullptr); });
        EXPECT_EQ(got, KEY_RESIZE);
        EXPECT_EQ(LINES, rows);
        // The pending flag is cleared once the resize is handled, and no popup stays on the form.
        EXPECT_EQ(g_resize_pending, 0);
        EXPECT_EQ(form->widget_count, 1);
    }
}

TEST_F(PagerTest, ClearAndFree) {
    tui_pager_t *pager = make({}, 10, 30, 0, 0, 0);
    ASSERT_NE(pager, nullptr);
    int count = 0;
    // With no lines ever set, the list is null and the count is -1, unlike the 0 of an empty list.
    EXPECT_EQ(tui_pager_get_lines(pager, &count), nullptr);
    EXPECT_EQ(count, -1);  // no lines set yet
    std::vector<std::string> long_lines = numbered(12, std::string(40, 'z'));
    set(pager, long_lines);
    pager->view.left_offset = 4;
    pager->view.top_line = 3;
    // Clearing empties the lines, counts, limits and bars and blanks the view, but keeps the left
    // offset as it was.
    tui_pager_clear(pager);
    EXPECT_EQ(pager->view.line_count, 0);
    EXPECT_EQ(pager->view.top_line, 0);
    EXPECT_EQ(pager->view.max_top_line, 0);
    EXPECT_EQ(pager->view.widest_line, 0);
    EXPECT_EQ(pager->view.left_offset, 4);  // kept
    EXPECT_EQ(pager->char_count, 0);
    EXPECT_EQ(pager->vscroll_shown, 0);
    EXPECT_EQ(pager->hscroll_shown, 0);
    EXPECT_EQ(screen.row(1), "│                            │");

    set(pager, {"a", "b"});
    tui_pager_free_line(pager, 0);
    tui_pager_free_line(pager, 5);
    chtype **cells = tui_pager_get_lines(pager, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(cells[0], nullptr);
    EXPECT_EQ(text_of(cells[1]), "b");
    // Asking for 0 lines returns 0 and leaves no list with a count of 0, which drawing must still
    // handle.
    EXPECT_EQ(tui_pager_alloc_lines(pager, 0), 0);
    EXPECT_EQ(tui_pager_get_lines(pager, &count), nullptr);
    EXPECT_EQ(count, 0);
    pager->ops->draw(pager, 1);
    // Asking for 3 lines returns 1; freeing them all brings the capacity back to 0.
    EXPECT_EQ(tui_pager_alloc_lines(pager, 3), 1);
    tui_pager_free_lines(pager);
    EXPECT_EQ(pager->lines.capacity, 0);

    // Setters and getters.
    tui_pager_set_highlight(pager, A_BOLD);
    EXPECT_EQ(tui_pager_get_highlight(pager), A_BOLD);
    tui_pager_set_line_info(pager, 0);
    EXPECT_EQ(tui_pager_get_line_info(pager), 0);
    EXPECT_EQ(tui_pager_set_box(pager, 0), 0);
    EXPECT_EQ(tui_pager_get_box(pager), 0);
    tui_pager_set_title(pager, "<C>T");
    ASSERT_NE(tui_pager_get_title(pager), nullptr);
    EXPECT_EQ(text_of(tui_pager_get_title(pager)[0]), "T");
}

TEST_F(PagerTest, AnEmptyPagerDrawsTakesKeysAndGoes) {
    // No lines are ever set on this pager, so its line_count stays -1 while it is drawn, run and
    // clicked.
    tui_pager_t *pager = make({}, 8, 30, 1, 0, 0);
    ASSERT_NE(pager, nullptr);
    pager->ops->draw(pager, 1);
    // Space ends the run here, before the Escape that run_bells adds is read.
    EXPECT_EQ(run_bells(pager, {KEY_DOWN, KEY_UP, 'G', KEY_NPAGE, 9, ' '}), 1);
    // The pager is made modal for the click below.
    tui_modal_scope modal(pager);
    EXPECT_EQ(screen.click(pager, 6, 3), KEY_MOUSE);
    set(pager, {});
    pager->ops->draw(pager, 1);
    // "x" closes the no-pattern message for 'n', "y" closes the statistics box for 'i', and Escape
    // cancels the jump for ':'.
    screen.type("xy\x1b");  // a key for each popup, Escape for the jump
    run_bells(pager, {'n', 'i', ':'});
    tui_widget_destroy(pager);
    EXPECT_EQ(form->widget_count, 0);
    // With the pager and its shadow destroyed, the 25 rows of the screen are all blank.
    EXPECT_EQ(screen.text(), std::string(24, '\n'));
}

TEST_F(PagerTest, ShowLines) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    std::vector<std::string> lines = numbered(40);
    Texts texts = pointers(lines);
    const Texts ok = {"[ OK ]", "[ Cancel ]"};
    tui_widget_t *before = g_current_modal;
    // Tab moves to "[ Cancel ]" and Enter chooses it, so tui_show_lines returns 1.
    screen.type("\t\r");
    // The viewer builds its pager on the form, runs it, and removes it again, restoring whichever
    // widget was modal before.
    EXPECT_EQ(tui_show_lines(form, "<C>Summary", texts.data(), 40, ok.data(), 2, 1), 1);
    EXPECT_EQ(form->widget_count, 0);
    EXPECT_EQ(g_current_modal, before);
    EXPECT_TRUE(screen.wait_for_output("Summary"));
    // A fed Escape ends the next viewer without a choice, so it returns -1.
    screen.feed({27});
    EXPECT_EQ(tui_show_lines(form, nullptr, texts.data(), 40, ok.data(), 2, 1), -1);
    // A resize ends the viewer and reaches the screen under it, counted
    // once.
    unsigned long resizes = tui_resize_count();
    // A resize while the viewer waits ends it with -1, and the resize is counted exactly once.
    int got = screen.resize_while_blocked(30, 90, [&] {
        return tui_show_lines(form, "<C>Summary", texts.data(), 40, ok.data(), 2, 1);
    });
    EXPECT_EQ(got, -1);
    EXPECT_EQ(tui_resize_count(), resizes + 1);
    EXPECT_EQ(g_resize_pending, 0);
    // With no form, tui_show_lines returns -1.
    EXPECT_EQ(tui_show_lines(nullptr, nullptr, nullptr, 0, nullptr, 0, 1), -1);
}

TEST_F(PagerTest, ShowFile) {
    testkit::TempDir tmp;
    std::string path = tmp / "notes.txt";
    std::string secret = tmp / "secret";
    testkit::write_file(secret, "do not show\n");
    // The third line of the file is a link to another file, whose text must never appear on the
    // screen.
    testkit::write_file(path, "<C></B>Release notes<!B>\n\n<F=" + secret + ">\nlast\n");
    const Texts ok = {"[ OK ]"};
    int got = 0;
    // The rows are taken once "last" is drawn; Enter chooses "[ OK ]", button 0.
    std::vector<std::string> shown = rows_while(
        [&] { return tui_show_file(form, "<C>Notes", path.c_str(), ok.data(), 1); }, "last", 0,
        6, "\r", &got);
    EXPECT_EQ(got, 0);
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_NE(shown[1].find("Release notes"), std::string::npos) << shown[1];
    // The link line shows as written: the file it names is not opened.
    EXPECT_EQ(shown[3].substr(0, 7 + secret.size()), "│<F=" + secret + ">");
    // "│" is three bytes in UTF-8: 3 + 4 bytes take "│last", and 3 + 3 + 1 bytes around the path
    // take the link line as written.
    EXPECT_EQ(shown[4].substr(0, 7), "│last");
    EXPECT_EQ(screen.output().find("do not show"), std::string::npos);
    // A file that cannot be read gives -1, and the form is left with no widgets.
    EXPECT_EQ(tui_show_file(form, "<C>Notes", (tmp / "missing").c_str(), ok.data(), 1), -1);
    EXPECT_EQ(form->widget_count, 0);
}

}  // namespace
