/*
 * Tests for the message box widget, run against a 25 by 80 pseudo-terminal. Each test gets a fresh
 * form on stdscr and builds boxes through make(). It then checks the size and button places worked
 * out at creation, the drawn rows and highlight, key and click handling, the modal run loop,
 * moving with a shadow, and the setters. TearDown destroys whatever widgets are still in the form,
 * so a test only destroys a box itself when it needs the form empty again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "fixtures/poll.h"
#include "fixtures/tui/button_hooks.h"
#include "fixtures/tui/pty_screen.h"
#include "fixtures/tui/sample_widget.h"
#include "tui/tui.h"

namespace {

using Texts = std::vector<const char *>;

// Passed to every box. highlighted() looks for exactly A_REVERSE and pair 2, so changing one means
// changing the other.
const chtype HIGHLIGHT = A_REVERSE | COLOR_PAIR(2);
// The tags show no text of their own: the two tee cells plus " Info " (6 cells) make the 8.
const char *const INFO_TITLE = "<C><#RT> Info <#LT>";  // 8 cells
const Texts YES_NO = {"[ Yes ]", "[ No ]"};

// Builds rows of box-drawing characters to compare with; those are several bytes each, so
// std::string(n, c) cannot be used. Zero or a negative n gives an empty string.
std::string repeat(const std::string &piece, int n) {
    std::string all;
    for (int i = 0; i < n; ++i)
        all += piece;
    return all;
}

class MsgboxTest : public ::testing::Test {
protected:
    void SetUp() override { form = tui_form_create(stdscr); }
    void TearDown() override {
        tui_form_destroy_widgets(form);
        tui_form_destroy(form);
    }

    // Defaults give the usual dialog: info title, separator, border, shadow, centred. Each
    // vector's data and size go straight through, so an empty vector passes a count of 0, which
    // creation refuses.
    tui_msgbox_t *make(const Texts &rows, const Texts &buttons, const char *title = INFO_TITLE,
                       int separator = 1, int boxed = 1, int shadow = 1,
                       int x = TUI_POS_CENTER, int y = TUI_POS_CENTER) {
        return tui_msgbox_create(form, x, y, title, rows.data(), static_cast<int>(rows.size()),
                                 buttons.data(), static_cast<int>(buttons.size()), HIGHLIGHT,
                                 separator, boxed, shadow);
    }
    // The exit question of the program.
    tui_msgbox_t *exit_question() { return make({"<C>     Exit now?     "}, YES_NO); }

    // Needs both the reverse bit and pair 2, so a cell that is only reversed, or only coloured,
    // does not count.
    bool highlighted(int y, int x) const {
        return (screen.cell(y, x).attrs & A_REVERSE) && screen.cell(y, x).pair == 2;
    }
    // Counts every BEL the terminal has received so far; callers take a count before the key and
    // compare after.
    int bells() const {
        std::string out = screen.output();
        return static_cast<int>(std::count(out.begin(), out.end(), '\a'));
    }
    // Polls for up to 5 seconds, every 2 ms, because the bell may reach the pty output only after
    // handle_key has returned.
    bool bell_after(int before) const {
        return testkit::poll_until([&] { return bells() > before; }, std::chrono::seconds(5),
                                   std::chrono::milliseconds(2));
    }

    // Centred positions in the tests follow from this size: a box 21 wide and 5 high starts at
    // column (80-21)/2 = 29 and row (25-5)/2 = 10.
    testkit::PtyScreen screen{25, 80};
    tui_form_t *form = nullptr;
};

TEST_F(MsgboxTest, TheExitQuestion) {
    // One row of 19 cells, buttons of 7 and 6 cells, a separator and an
    // 8-cell title: 5 rows by 21 columns, centred.
    tui_msgbox_t *box = exit_question();
    ASSERT_NE(box, nullptr);
    // 19 cells of row plus a border cell on each side.
    EXPECT_EQ(box->box_width, 21);
    // Two border rows, one message row, the separator and the button row.
    EXPECT_EQ(box->box_height, 5);
    // The buttons take 7 + 1 + 6 = 14 of the 19 inner cells; (19-14)/2 = 2 plus the border gives
    // 3, and 3 + 7 + 1 gives the 11 below.
    EXPECT_EQ(box->buttons.x[0], 3);
    EXPECT_EQ(box->buttons.x[1], 11);
    EXPECT_EQ(box->messages.offsets[0], 0);
    EXPECT_EQ(getbegx(box->window.get()), 29);
    EXPECT_EQ(getbegy(box->window.get()), 10);
    ASSERT_NE(box->shadow_window, nullptr);
    // The shadow sits one column right and one row down from the box.
    EXPECT_EQ(getbegx(box->shadow_window.get()), 30);
    EXPECT_EQ(getbegy(box->shadow_window.get()), 11);
    box->ops->draw(box, 1);
    std::string left(29, ' ');
    // The 8-cell title is centred in 19 cells: (19-8)/2 = 5 dashes before it and 19-5-8 = 6 after.
    EXPECT_EQ(screen.row(10), left + "┌" + repeat("─", 5) + "┤ Info ├" + repeat("─", 6) + "┐");
    EXPECT_EQ(screen.row(11), left + "│     Exit now?     │");
    EXPECT_EQ(screen.row(12), left + "├" + repeat("─", 19) + "┤");
    EXPECT_EQ(screen.row(13), left + "│  [ Yes ] [ No ]   │");
    EXPECT_EQ(screen.row(14), left + "└" + repeat("─", 19) + "┘");
    // The current button is highlighted, with or without the focus.
    for (int x = 32; x < 39; ++x)
        EXPECT_TRUE(highlighted(13, x)) << x;
    EXPECT_FALSE(highlighted(13, 40));
    // After drawing, the cursor rests on the button row at the current button's x.
    EXPECT_EQ(getcury(box->window.get()), 3);
    EXPECT_EQ(getcurx(box->window.get()), 3);
    // Losing the focus redraws the buttons, so the highlight moves to button 1 without a draw
    // call.
    box->current_button = 1;
    tui_widget_lose_focus(box);
    EXPECT_FALSE(highlighted(13, 32));
    EXPECT_TRUE(highlighted(13, 40));
}

TEST_F(MsgboxTest, SizeFromTheContents) {
    const struct {
        const char *name;
        const char *title;
        Texts rows, buttons;
        int separator, boxed;
        int width, height;
        std::vector<int> offsets, positions;
    } cases[] = {
        // A row as long as the widest starts at the border whatever its
        // justification; a shorter centred one in the middle.
        {"justified", nullptr, {"<R>abcdefghijkl", "<C>ab"}, {"[ OK ]"}, 1, 1, 14, 6,
         {0, 5}, {4}},
        // Rows narrower than 10 cells still make a box 10 wide inside.
        {"narrow", nullptr, {"hi"}, {"[ OK ]"}, 0, 1, 12, 4, {0}, {3}},
        // A title wider than everything widens the box.
        {"wide title", "<C>A much longer title", {"hi"}, {"[ OK ]"}, 1, 1, 21, 5, {0}, {7}},
        // The buttons decide: 5 + 5 + 1 cells, next to each other without a
        // border.
        {"unboxed", nullptr, {"abc"}, {"[ A ]", "[ B ]"}, 0, 0, 11, 2, {0}, {0, 5}},
        {"three buttons", nullptr, {"<C>Go?"}, {"[ Yes ]", "[ No ]", "[ Later ]"}, 1, 1,
         26, 5, {10}, {1, 9, 16}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Shadow off, so only the sizes and places are under test.
        tui_msgbox_t *box = make(c.rows, c.buttons, c.title, c.separator, c.boxed, 0);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->box_width, c.width);
        EXPECT_EQ(box->box_height, c.height);
        for (size_t i = 0; i < c.offsets.size(); ++i)
            EXPECT_EQ(box->messages.offsets[i], c.offsets[i]) << "row " << i;
        for (size_t i = 0; i < c.positions.size(); ++i)
            EXPECT_EQ(box->buttons.x[i], c.positions[i]) << "button " << i;
        // Removed here so each case starts with an empty form.
        tui_widget_destroy(box);
    }
}

TEST_F(MsgboxTest, ATwoRowTitleLiesOverTheFirstRow) {
    // Shadow off and placed at 0,0, so screen rows and columns match the window's own.
    tui_msgbox_t *box = make({"hello", "world"}, {"[ OK ]"}, "<C>Top\n<R>Sub", 1, 1, 0, 0, 0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->box_height, 6);  // the title is not counted
    box->ops->draw(box, 1);
    // "hello" is under 10 cells, so the inside is 10 wide; "Top" is centred in it with (10-3)/2 =
    // 3 dashes before.
    EXPECT_EQ(screen.row(0), "┌───Top────┐");
    EXPECT_EQ(screen.row(1), "│hello  Sub│");
    EXPECT_EQ(screen.row(2), "│world     │");
}

TEST_F(MsgboxTest, OutsideTextPassesTheWriters) {
    // No title, no separator, placed at 0,0: the rows land on screen rows 1 and 2.
    tui_msgbox_t *box = make({"[http] \x1b]0;owned\x07 failed\r", "\xc3"}, {"[ OK ]"}, nullptr,
                             0, 1, 0, 0, 0);
    ASSERT_NE(box, nullptr);
    box->ops->draw(box, 1);
    // The escape byte, the bell and the carriage return each show as one "?". That makes 25 cells,
    // and the lone lead byte's row is padded to the same width.
    EXPECT_EQ(screen.row(1), "│[http] ?]0;owned? failed?│");
    EXPECT_EQ(screen.row(2), "│?" + repeat(" ", 24) + "│");
}

TEST_F(MsgboxTest, Keys) {
    // Three buttons, 7 + 6 + 9 cells with two gaps: a box 26 wide whose left edge is at (80-26)/2
    // = 27.
    tui_msgbox_t *box = make({"<C>Pick one"}, {"[ Yes ]", "[ No ]", "[ Later ]"});
    ASSERT_NE(box, nullptr);
    const struct {
        int current, key;
        int current_after, handled, result;
        tui_exit_reason_t exit;
        bool bell;
    } cases[] = {
        {0, 9, 1, 0, -1, TUI_EXIT_UNDECIDED, false},
        {2, 9, 0, 0, -1, TUI_EXIT_UNDECIDED, false},  // the box wraps
        {2, KEY_RIGHT, 0, 0, -1, TUI_EXIT_UNDECIDED, false},
        {1, KEY_LEFT, 0, 0, -1, TUI_EXIT_UNDECIDED, false},
        {0, KEY_LEFT, 2, 0, -1, TUI_EXIT_UNDECIDED, false},
        {0, KEY_BTAB, 2, 0, -1, TUI_EXIT_UNDECIDED, false},
        {1, KEY_BACKSPACE, 0, 0, -1, TUI_EXIT_UNDECIDED, false},
        {1, KEY_UP, 1, 0, -1, TUI_EXIT_UNDECIDED, true},
        {1, KEY_DOWN, 1, 0, -1, TUI_EXIT_UNDECIDED, true},
        {1, ' ', 1, 1, 1, TUI_EXIT_NORMAL, false},
        {2, KEY_ENTER, 2, 1, 2, TUI_EXIT_NORMAL, false},
        {2, 27, 2, 0, -1, TUI_EXIT_ESCAPE, false},
        {2, 'x', 2, 0, -1, TUI_EXIT_UNDECIDED, false},
    };
    box->ops->draw(box, 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "current " << c.current << " key " << c.key);
        box->current_button = c.current;
        // Set to a value no case expects, so each case proves handle_key writes the result: -1
        // when nothing was chosen.
        box->result_value.number = 99;
        int before = bells();
        EXPECT_EQ(box->ops->handle_key(box, c.key), c.handled);
        EXPECT_EQ(box->current_button, c.current_after);
        EXPECT_EQ(box->result_value.number, c.result);
        EXPECT_EQ(box->exit_reason, c.exit);
        EXPECT_EQ(box->exit_copy, c.exit);
        if (c.bell) {
            EXPECT_TRUE(bell_after(before));
        }
        // Only a key that left the box undecided is checked for its redrawn highlight; row 13 is
        // the button row of a 5-row box at row 10.
        if (!c.handled && c.exit == TUI_EXIT_UNDECIDED) {
            EXPECT_TRUE(highlighted(13, box->buttons.x[c.current_after] + 27));
        }
    }
}

// Filled by note_modal while a run is going on.
struct ModalLog {
    std::vector<tui_widget_t *> modal;  // g_current_modal at each key
    tui_widget_t *destroy = nullptr;    // destroyed at the first key
};

// Used as a pre-hook. It returns 1 so the key still goes on to the box; a pre-hook answering 0
// stops the key, as HooksAndTheFormRedrawKey shows.
int note_modal(int, tui_widget_t *, void *data, int) {
    auto *log = static_cast<ModalLog *>(data);
    log->modal.push_back(g_current_modal);
    if (log->destroy != nullptr) {
        tui_widget_destroy(log->destroy);
        log->destroy = nullptr;
    }
    return 1;
}

TEST_F(MsgboxTest, RunIsModalAndPutsBackTheOneBefore) {
    tui_msgbox_t *box = exit_question();
    ASSERT_NE(box, nullptr);
    ModalLog log;
    tui_widget_set_pre_hook(box, note_modal, &log);
    auto *pager = testkit::sample_widget_create(form, 0, 0, 30, 10, nullptr, "pager", 1, 1);
    g_current_modal = pager;  // a box opened over a running pager
    // The 0 ends the list. Right moves Yes to No, and Enter chooses it.
    int keys[] = {KEY_RIGHT, KEY_ENTER, 0};
    EXPECT_EQ(tui_msgbox_run(box, keys), 1);
    EXPECT_EQ(log.modal, (std::vector<tui_widget_t *>{box, box}));
    EXPECT_EQ(g_current_modal, pager);

    // The one before is gone by the end of the run: nothing is put back.
    log.destroy = pager;
    // current_button is still 1 from the first run, so Right wraps back to 0 over two buttons.
    EXPECT_EQ(tui_msgbox_run(box, keys), 0);  // Right wrapped to Yes
    EXPECT_EQ(g_current_modal, nullptr);
}

TEST_F(MsgboxTest, RunResults) {
    tui_msgbox_t *box = exit_question();
    ASSERT_NE(box, nullptr);
    const struct {
        std::vector<int> keys;
        int result;
        tui_exit_reason_t exit;
    } cases[] = {
        {{KEY_ENTER, 0}, 0, TUI_EXIT_NORMAL},
        {{9, ' ', 0}, 1, TUI_EXIT_NORMAL},
        {{KEY_UP, KEY_LEFT, KEY_ENTER, 0}, 1, TUI_EXIT_NORMAL},
        {{27, 0}, -1, TUI_EXIT_ESCAPE},
        {{9, 0}, -1, TUI_EXIT_UNDECIDED},  // the list runs out
        {{0}, -1, TUI_EXIT_UNDECIDED},
    };
    for (const auto &c : cases) {
        // A run leaves current_button where its keys moved it, so each case starts again on Yes.
        box->current_button = 0;
        EXPECT_EQ(tui_msgbox_run(box, c.keys.data()), c.result);
        EXPECT_EQ(box->exit_reason, c.exit);
        EXPECT_EQ(box->exit_copy, c.exit);
    }
    // From the terminal: Tab, then carriage return as Enter.
    box->current_button = 0;
    // Tab moves to No; the carriage return is taken as Enter.
    screen.feed({'\t', '\r'});
    EXPECT_EQ(tui_msgbox_run(box, nullptr), 1);
    // A terminal that cannot be read ends the run.
    wtimeout(box->window.get(), 0);
    EXPECT_EQ(tui_msgbox_run(box, nullptr), -1);
    EXPECT_EQ(box->exit_reason, TUI_EXIT_UNDECIDED);
}

TEST_F(MsgboxTest, ClicksWhileModal) {
    // A focusable widget of the screen behind the box.
    auto *behind = testkit::sample_widget_create(form, 0, 0, 10, 1, nullptr, "behind", 1, 1);
    tui_msgbox_t *box = exit_question();  // rows 10 to 14 from column 29
    ASSERT_NE(box, nullptr);
    box->ops->draw(box, 1);
    // Keeps the box as g_current_modal only within this scope, so clicks are routed to it.
    tui_modal_scope modal(box);
    const struct {
        int y, x;
        int key, current;
    } cases[] = {
        {13, 40, TUI_KEY_CLICK, 1},  // [ No ]
        {13, 39, TUI_KEY_CLICK, 0},  // just right of [ Yes ]
        {13, 46, TUI_KEY_CLICK, 1},  // just right of [ No ]
        {13, 47, KEY_MOUSE, 1},      // beside the buttons
        {12, 33, KEY_MOUSE, 1},      // the separator line
        {11, 33, KEY_MOUSE, 1},      // the message row
        {13, 32, TUI_KEY_CLICK, 0},
        {1, 3, KEY_MOUSE, 0},        // the widget behind
    };
    // The cases run in order, and each starts from the button the case before it left current.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "," << c.x);
        EXPECT_EQ(screen.click(box, c.y, c.x), c.key);
        EXPECT_EQ(box->current_button, c.current);
        // The box is at column 29, so a button's screen column is its x plus 29.
        EXPECT_TRUE(highlighted(13, box->buttons.x[c.current] + 29));  // shown at once
    }
    EXPECT_EQ(behind->click_x, -1);
    EXPECT_EQ(behind->focus_calls, 0);
}

TEST_F(MsgboxTest, AClickChoosesInTheRun) {
    tui_msgbox_t *box = exit_question();
    ASSERT_NE(box, nullptr);
    // Row 13, column 41 lies inside "[ No ]" (columns 40 to 45).
    screen.feed_click(13, 41);
    EXPECT_EQ(tui_msgbox_run(box, nullptr), 1);
    EXPECT_EQ(box->exit_reason, TUI_EXIT_NORMAL);
    // A click beside the buttons is skipped; the Enter after it answers.
    box->current_button = 0;
    screen.feed({KEY_ENTER});
    screen.feed_click(12, 35);
    EXPECT_EQ(tui_msgbox_run(box, nullptr), 0);
    // No widget was modal before this run, so none is put back after it.
    EXPECT_EQ(g_current_modal, nullptr);
}

TEST_F(MsgboxTest, HotkeysEndTheRun) {
    tui_msgbox_t *box = exit_question();
    ASSERT_NE(box, nullptr);
    box->current_button = 1;
    // One string per button, indexed like the buttons: 'Y' and 'y' for Yes, 'N' and 'n' for No.
    const char *letters[] = {"Yy", "Nn"};
    for (int key : {'Y', 'y', 'N', 'n'})
        tui_bind_key(TUI_KIND_MSGBOX, box, key, testkit::hotkey<tui_msgbox_t>, letters);
    // 'x' is unbound and ignored; 'y' ends the run.
    screen.feed({'x', 'y'});
    // The choice is in the exit reason and the current button.
    EXPECT_EQ(tui_msgbox_run(box, nullptr), -1);
    EXPECT_EQ(box->exit_reason, TUI_EXIT_NORMAL);
    EXPECT_EQ(box->current_button, 0);
    // Any exit reason set here replaces the one the bound callback leaves.
    box->binding_exit = TUI_EXIT_ESCAPE;
    EXPECT_EQ(box->ops->handle_key(box, 'q'), 0);  // not bound
    EXPECT_EQ(box->exit_reason, TUI_EXIT_UNDECIDED);
    EXPECT_EQ(box->ops->handle_key(box, 'N'), 0);
    EXPECT_EQ(box->exit_reason, TUI_EXIT_ESCAPE);  // imposed over the callback's
    EXPECT_EQ(box->current_button, 1);
}

TEST_F(MsgboxTest, HooksAndTheFormRedrawKey) {
    auto *behind = testkit::sample_widget_create(form, 0, 0, 10, 1, nullptr, "behind", 1, 0);
    tui_msgbox_t *box = exit_question();
    ASSERT_NE(behind, nullptr);
    ASSERT_NE(box, nullptr);
    testkit::HookLog pre, post;
    tui_widget_set_pre_hook(box, testkit::log_hook, &pre);
    tui_widget_set_post_hook(box, testkit::log_hook, &post);
    // Enter and Escape end the box's answer, and the post-hook is not called for them; Tab and Up
    // reach it.
    for (int key : {9, KEY_UP, KEY_ENTER, 27})
        box->ops->handle_key(box, key);
    EXPECT_EQ(pre.keys, (std::vector<int>{9, KEY_UP, KEY_ENTER, 27}));
    EXPECT_EQ(pre.kinds, std::vector<int>(4, TUI_KIND_MSGBOX));
    EXPECT_EQ(post.keys, (std::vector<int>{9, KEY_UP}));
    // A pre-hook answer of 0 vetoes the key, so Tab leaves current_button alone.
    pre.answer = 0;
    box->current_button = 0;
    EXPECT_EQ(box->ops->handle_key(box, 9), 0);
    EXPECT_EQ(box->current_button, 0);

    // Ctrl-L erases and draws the whole form again.
    pre.answer = 1;
    // Paints over the whole terminal from a separate window, so only a full repaint can clear
    // every "#".
    WINDOW *junk = newwin(25, 80, 0, 0);
    for (int y = 0; y < 25; ++y)
        mvwaddstr(junk, y, 0, repeat("#", 79).c_str());
    wrefresh(junk);
    delwin(junk);
    EXPECT_EQ(box->ops->handle_key(box, 12), 0);
    EXPECT_FALSE(screen.contains("#"));
    EXPECT_TRUE(screen.contains("│     Exit now?     │"));
    EXPECT_TRUE(screen.contains("behind"));
}

TEST_F(MsgboxTest, WiderThanTheTerminal) {
    // No window is made past the screen's edge: the box is not made (the
    // program's dialog runner cuts its rows to the terminal first).
    std::string wide(100, 'w');
    // 100 cells plus the border exceed 80 columns, and the failed creation leaves nothing in the
    // form.
    EXPECT_EQ(make({wide.c_str()}, {"[ OK ]"}), nullptr);
    EXPECT_EQ(form->widget_count, 0);
    std::string fits(78, 'w');
    // 78 cells plus two border cells fill all 80 columns, so the box starts at 0.
    tui_msgbox_t *box = make({fits.c_str()}, {"[ OK ]"});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(getbegx(box->window.get()), 0);
    // The lone "[ OK ]" is centred in 78 cells: columns (78-6)/2 + 1 = 37 to 42, and 40 lies
    // inside it.
    screen.feed_click(13, 40);
    EXPECT_EQ(tui_msgbox_run(box, nullptr), 0);
    EXPECT_EQ(screen.row(11), "│" + fits + "│");
}

TEST_F(MsgboxTest, MovesWithItsShadow) {
    tui_msgbox_t *box = exit_question();
    ASSERT_NE(box, nullptr);
    box->ops->draw(box, 1);
    // With relative movement on, 29-20 = 9 and 10-5 = 5; the final 1 redraws at once, so the old
    // place is cleared.
    box->ops->move(box, -20, -5, 1, 1);
    EXPECT_EQ(getbegx(box->window.get()), 9);
    EXPECT_EQ(getbegy(box->window.get()), 5);
    EXPECT_EQ(getbegx(box->shadow_window.get()), 10);
    EXPECT_EQ(getbegy(box->shadow_window.get()), 6);
    EXPECT_EQ(screen.find("Exit now?").y, 6);
    EXPECT_FALSE(screen.row(11).find("Exit") != std::string::npos);
    // Absolute now: 80-21 = 59 and 25-5 = 20, so the button row lands on screen row 23.
    box->ops->move(box, TUI_POS_RIGHT, TUI_POS_BOTTOM, 0, 1);
    EXPECT_EQ(getbegx(box->window.get()), 59);
    EXPECT_EQ(getbegy(box->window.get()), 20);
    // In the corner the shadow would lie past the screen's edge: none.
    EXPECT_EQ(box->shadow_window, nullptr);
    EXPECT_EQ(screen.find("[ Yes ] [ No ]").y, 23);
    box->ops->move(box, TUI_POS_CENTER, TUI_POS_CENTER, 0, 1);
    // Back in the middle, the shadow fits again and is made again.
    ASSERT_NE(box->shadow_window, nullptr);
    EXPECT_EQ(getbegx(box->shadow_window.get()), 30);
}

TEST_F(MsgboxTest, CreationLimitsSettersAndGetters) {
    // An empty row list or an empty button list gives no box and adds nothing to the form.
    EXPECT_EQ(make({}, YES_NO), nullptr);
    EXPECT_EQ(make({"row"}, {}), nullptr);
    EXPECT_EQ(form->widget_count, 0);

    tui_msgbox_t *box = exit_question();
    ASSERT_NE(box, nullptr);
    // Arguments are highlight, separator and border, in that order.
    tui_msgbox_set(box, A_BOLD, 0, 1);
    EXPECT_EQ(tui_msgbox_get_highlight(box), static_cast<chtype>(A_BOLD));
    EXPECT_EQ(tui_msgbox_get_separator(box), 0);
    EXPECT_EQ(tui_msgbox_get_box(box), 1);
    EXPECT_EQ(box->box_height, 5);  // the height is not recomputed
    box->ops->set_background(box, COLOR_PAIR(57));
    box->ops->draw(box, 1);
    // The separator is off, but the height stays 5, so its row shows blank between the borders.
    EXPECT_EQ(screen.row(12), std::string(29, ' ') + "│" + std::string(19, ' ') + "│");
    EXPECT_TRUE(screen.cell(13, 32).attrs & A_BOLD);
    // The background pair reaches the message cells.
    EXPECT_EQ(screen.cell(11, 30).pair, 57);
    tui_msgbox_set_separator(box, 1);
    tui_msgbox_set_box(box, 0);
    // Without a border the box keeps no border width.
    EXPECT_EQ(box->border_width, 0);
    EXPECT_EQ(tui_msgbox_get_separator(box), 1);

    // The separator takes the box characters' attribute.
    tui_msgbox_set_box(box, 1);
    box->ops->set_box_attr(box, A_BOLD);
    tui_msgbox_draw_buttons(box);
    wrefresh(box->window.get());
    EXPECT_TRUE(screen.cell(12, 29).attrs & A_BOLD);
    EXPECT_TRUE(screen.cell(12, 35).attrs & A_BOLD);

    // Calls on none do nothing.
    EXPECT_EQ(tui_msgbox_run(nullptr, nullptr), -1);
    tui_msgbox_set(nullptr, 0, 0, 0);
    TUI_MSGBOX_OPS.set_background(nullptr, 0);
    TUI_MSGBOX_OPS.destroy(nullptr);
    // Erasing takes the box off the screen; the destroy after it then leaves the form empty.
    box->ops->erase(box);
    EXPECT_FALSE(screen.contains("Exit now?"));
    tui_widget_destroy(box);
    EXPECT_EQ(form->widget_count, 0);
}

}  // namespace
