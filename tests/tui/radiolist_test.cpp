/*
 * Tests the radio list widget on top of the ListsTest fixture, which supplies a form, a recorded
 * screen, and helpers that send keys, clicks and focus changes. Each test builds a list with make,
 * which passes its arguments to tui_radiolist_create with '*' as the choice character and
 * HIGHLIGHT for the current item. The tests then check the drawn rows and cell attributes, the
 * current and selected items, scroll offsets, where the focus goes and how many bells ring. Most
 * tests share the one form, while KeptInsideASmallerFormWindow builds and tears down a second form
 * of its own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "lists_fixture.h"

namespace {

using testkit::numbered;
using testkit::sample_widget_t;

// Reverse video on colour pair 2, so the tests can pick out highlighted cells by their A_REVERSE
// bit and by pair number 2.
const chtype HIGHLIGHT = A_REVERSE | COLOR_PAIR(2);

// Fixture adding one factory, so each test passes only the creation arguments it changes.
class RadioListTest : public testkit::ListsTest {
protected:
    // Takes x, y, height, width in that order, while tui_radiolist_create takes the bar position
    // before the height; boxed, bar, title and shadow default to none.
    tui_radiolist_t *make(int x, int y, int height, int width,
                          const std::vector<std::string> &items, int boxed = 0, int bar = 0,
                          const char *title = nullptr, int shadow = 0) {
        // texts gives the C string pointers that create takes, along with their count.
        std::vector<const char *> t = texts(items);
        return tui_radiolist_create(form, x, y, bar, height, width, title, t.data(),
                                    static_cast<int>(t.size()), '*', 0, HIGHLIGHT, boxed, shadow);
    }
};

TEST_F(RadioListTest, DrawsTheSelectionAndHighlightsTheCurrentItem) {
    // As the welcome screen makes it: no box, no bar, a row per item.
    tui_radiolist_t *list = make(2, 3, 2, 30, {"  Download and install", "  Download only"});
    ASSERT_NE(list, nullptr);
    // Background pair 57 lets the test tell plain cells from the highlighted ones in pair 2.
    list->ops->set_background(list, COLOR_PAIR(57));
    // set_current also selects the item, so row 4 shows both the mark and the highlight.
    tui_radiolist_set_current(list, 1);
    tui_form_refresh(form);
    // The list starts at column 2, with the braces in columns 2 to 4 and the text from column 5,
    // so the two leading blanks put the 'D' in column 7.
    EXPECT_EQ(screen.row(3), "  ( )  Download and install");
    EXPECT_EQ(screen.row(4), "  (*)  Download only");
    EXPECT_EQ(screen.cell(4, 7).ch, L'D');
    EXPECT_TRUE(screen.cell(4, 7).attrs & A_REVERSE);
    EXPECT_EQ(screen.cell(4, 7).pair, 2);
    EXPECT_TRUE(screen.cell(4, 5).attrs & A_REVERSE);   // the whole text, its blanks too
    EXPECT_FALSE(screen.cell(4, 2).attrs & A_REVERSE);  // the braces are not highlighted
    EXPECT_EQ(screen.cell(4, 2).pair, 57);
    EXPECT_FALSE(screen.cell(3, 7).attrs & A_REVERSE);
    EXPECT_EQ(screen.cell(3, 7).pair, 57);
    // The cursor on the current item's left brace.
    EXPECT_EQ(getcury(curscr), 4);
    EXPECT_EQ(getcurx(curscr), 2);

    // Without the focus the current item is drawn plainly, but the selection mark stays.
    tui_widget_lose_focus(list);
    EXPECT_FALSE(screen.cell(4, 7).attrs & A_REVERSE);
    EXPECT_EQ(screen.row(4), "  (*)  Download only");
}

TEST_F(RadioListTest, BoxTitleAndScrollBar) {
    // 10 items in 4 rows, the bar inside the right border.
    tui_radiolist_t *list = make(0, 0, 6, 14, numbered(10), 1, TUI_POS_RIGHT, "Pick");
    ASSERT_NE(list, nullptr);
    // 20 columns are the 14 text columns, plus 3 for the braces, 1 for the bar and 2 for the
    // border.
    ASSERT_EQ(list->box_width, 20);
    tui_form_refresh(form);
    // Builds one boxed row: the border, the 17 inner columns of braces and text padded with
    // blanks, the bar column, then the border again.
    auto row = [](const std::string &inside, const char *bar) {
        return "│" + inside + std::string(17 - inside.size(), ' ') + bar + "│";
    };
    EXPECT_EQ(screen.row(0), "┌Pick──────────────┐");  // the title stays on the border
    // The bar draws its toggle as a reversed blank in row 1 and the track as ▒ in the rows below.
    EXPECT_EQ(screen.row(1), row("(*)item 0", " "));
    EXPECT_EQ(screen.row(2), row("( )item 1", "▒"));
    EXPECT_EQ(screen.row(4), row("( )item 3", "▒"));
    EXPECT_EQ(screen.row(5), "└──────────────────┘");
    EXPECT_TRUE(screen.cell(1, 18).attrs & A_REVERSE);  // the toggle
    EXPECT_FALSE(screen.cell(2, 18).attrs & A_REVERSE);

    // End shows the last 4 items from item 6 and moves the toggle down to the bottom row.
    key(list, KEY_END);
    EXPECT_EQ(screen.row(0), "┌Pick──────────────┐");
    EXPECT_EQ(screen.row(1), row("( )item 6", "▒"));
    EXPECT_EQ(screen.row(4), row("( )item 9", " "));
    EXPECT_TRUE(screen.cell(4, 18).attrs & A_REVERSE);  // 4 rows / 10 items x 9 = row 3
    EXPECT_TRUE(screen.cell(4, 5).attrs & A_REVERSE);   // item 9 is current
    EXPECT_FALSE(screen.cell(1, 18).attrs & A_REVERSE);
}

TEST_F(RadioListTest, Keys) {
    sample_widget_t *above = neighbour(0, 0);
    tui_radiolist_t *list = make(0, 2, 5, 20, numbered(5), 1);  // 3 rows inside the box
    sample_widget_t *below = neighbour(0, 10);
    ASSERT_NE(list, nullptr);
    // Indexes into targets, naming the widget that must hold the focus after the key.
    enum Focus { ABOVE, LIST, BELOW };
    // For each case: the starting current item and selection, the key, then what expect_key must
    // see (ended flag, result, exit reason, current and top item), the selection afterwards, the
    // focus and the bell count. With 3 visible rows a page moves 2 items, so Page Down from item 0
    // gives current 2 and top 2.
    struct Case {
        const char *what;
        int start, selected_before, key;
        int ended, result;
        tui_exit_reason_t reason;
        int current, top, selected;
        Focus focus;
        int bell;
    } cases[] = {
        {"down", 0, 0, KEY_DOWN, 0, -1, TUI_EXIT_UNDECIDED, 1, 0, 0, LIST, 0},
        {"down from the last row scrolls", 2, 0, KEY_DOWN, 0, -1, TUI_EXIT_UNDECIDED, 3, 1, 0, LIST,
         0},
        {"up", 3, 3, KEY_UP, 0, -1, TUI_EXIT_UNDECIDED, 2, 2, 3, LIST, 0},
        {"space selects the current item", 2, 0, ' ', 0, -1, TUI_EXIT_UNDECIDED, 2, 0, 2, LIST, 0},
        {"enter selects it and goes on", 1, 4, KEY_ENTER, 0, -1, TUI_EXIT_UNDECIDED, 1, 0, 1, LIST,
         0},
        {"tab ends with the selected item", 3, 1, 9, 1, 1, TUI_EXIT_NORMAL, 3, 2, 1, LIST, 0},
        {"escape ends without one", 3, 1, 27, 0, -1, TUI_EXIT_ESCAPE, 3, 2, 1, LIST, 0},
        {"down on the last item passes the focus on", 4, 0, KEY_DOWN, 0, -1, TUI_EXIT_UNDECIDED, 4,
         2, 0, BELOW, 0},
        {"up on the first item passes it back", 0, 0, KEY_UP, 0, -1, TUI_EXIT_UNDECIDED, 0, 0, 0,
         ABOVE, 0},
        {"page down", 0, 0, KEY_NPAGE, 0, -1, TUI_EXIT_UNDECIDED, 2, 2, 0, LIST, 0},
        {"page down on the last page", 4, 0, KEY_NPAGE, 0, -1, TUI_EXIT_UNDECIDED, 4, 2, 0, LIST,
         1},
        {"page up", 4, 0, KEY_PPAGE, 0, -1, TUI_EXIT_UNDECIDED, 2, 0, 0, LIST, 0},
        {"page up at the top", 1, 0, KEY_PPAGE, 0, -1, TUI_EXIT_UNDECIDED, 1, 0, 0, LIST, 1},
        {"home", 4, 4, KEY_HOME, 0, -1, TUI_EXIT_UNDECIDED, 0, 0, 4, LIST, 0},
        {"end", 0, 0, KEY_END, 0, -1, TUI_EXIT_UNDECIDED, 4, 2, 0, LIST, 0},
        {"left at column 0", 0, 0, KEY_LEFT, 0, -1, TUI_EXIT_UNDECIDED, 0, 0, 0, LIST, 1},
        {"right when every text fits", 0, 0, KEY_RIGHT, 0, -1, TUI_EXIT_UNDECIDED, 0, 0, 0, LIST,
         1},
        {"another key", 2, 2, 'x', 0, -1, TUI_EXIT_UNDECIDED, 2, 0, 2, LIST, 0},
    };
    tui_widget_t *targets[] = {above, list, below};
    for (const Case &c : cases) {
        // Going to item 0 first resets the scroll, so each case starts from a scroll state set by
        // c.start alone; set_current also selects, which the next line overrides.
        tui_radiolist_set_current(list, 0);
        tui_radiolist_set_current(list, c.start);
        tui_radiolist_set_selected(list, c.selected_before);
        // A case that passed the focus on left it on a neighbour, so the list takes it back here.
        focus_on(list);
        // expect_key returns the number of bells the key rang, compared with c.bell.
        EXPECT_EQ(expect_key(list, c.key, c.ended, c.result, c.reason, c.current, c.top, c.what),
                  c.bell)
            << c.what;
        EXPECT_EQ(tui_radiolist_get_selected(list), c.selected) << c.what;
        EXPECT_EQ(tui_form_get_focus(form), targets[c.focus]) << c.what;
    }
}

TEST_F(RadioListTest, LetterKeys) {
    tui_radiolist_t *list = make(0, 0, 6, 20, numbered(10), 1);
    ASSERT_NE(list, nullptr);
    expect_letter_keys(list);
}

TEST_F(RadioListTest, ClickChoosesTheRowUnderThePointer) {
    // Clicks go through the focused reader; the returned key shows whether the list took the click
    // (TUI_KEY_CLICK) or left it as KEY_MOUSE.
    sample_widget_t *reader = neighbour(50, 0);
    // At column 10, row 5: 26 x 6 with the box, the bar in column 24.
    tui_radiolist_t *list = make(10, 5, 6, 20, numbered(10), 1, TUI_POS_RIGHT);
    ASSERT_NE(list, nullptr);
    // With the box, the list spans columns 10 to 35 and rows 5 to 10: text in columns 11 to 33,
    // the bar in 34, and item rows 6 to 9 showing items 6 to 9.
    struct Case {
        int y, x, key, item;  // item -1: nothing changes
    } cases[] = {
        {7, 15, TUI_KEY_CLICK, 7},  // second row of a list scrolled to item 6
        {6, 11, TUI_KEY_CLICK, 6},  // on the braces
        {9, 33, TUI_KEY_CLICK, 9},  // last column before the bar
        {5, 15, KEY_MOUSE, -1},     // top border
        {10, 15, KEY_MOUSE, -1},    // bottom border
        {7, 10, KEY_MOUSE, -1},     // left border
        {7, 34, KEY_MOUSE, -1},     // the bar
        {7, 35, KEY_MOUSE, -1},     // right border
        {7, 40, KEY_MOUSE, -1},     // beside the list
    };
    for (const Case &c : cases) {
        // Item 8 of 10 with 4 rows puts the top at 6, the last possible top.
        tui_radiolist_set_current(list, 8);
        ASSERT_EQ(list->top_item, 6);
        // Hands the focus back to the reader before every click.
        reader->focused = 1;
        list->focused = 0;
        tui_form_set_focus(form, reader);
        EXPECT_EQ(screen.click(reader, c.y, c.x), c.key) << c.y << "," << c.x;
        // A missed click leaves both values at 8, because set_current selected item 8 as well.
        int item = c.item >= 0 ? c.item : 8;
        EXPECT_EQ(tui_radiolist_get_current(list), item) << c.y << "," << c.x;
        EXPECT_EQ(tui_radiolist_get_selected(list), item) << c.y << "," << c.x;
        EXPECT_EQ(list->top_item, 6);
        // A click that hits an item also gives the list the focus.
        EXPECT_EQ(tui_form_get_focus(form), c.item >= 0 ? static_cast<tui_widget_t *>(list)
                                                        : static_cast<tui_widget_t *>(reader));
    }
}

TEST_F(RadioListTest, ClickOnAWizardList) {
    tui_radiolist_t *list = make(2, 3, 2, 30, {"  Download and install", "  Download only"});
    ASSERT_NE(list, nullptr);
    tui_form_refresh(form);
    // Row 4 is item 1, and column 20 lies in its text.
    EXPECT_EQ(screen.click(list, 4, 20), TUI_KEY_CLICK);
    EXPECT_EQ(tui_radiolist_get_current(list), 1);
    EXPECT_EQ(tui_radiolist_get_selected(list), 1);
    EXPECT_EQ(screen.click(list, 5, 20), KEY_MOUSE);  // the row below the list
    EXPECT_EQ(tui_radiolist_get_selected(list), 1);
}

TEST_F(RadioListTest, Move) {
    // The bar on the left: 2 items in 3 rows give a toggle of 2 rows.
    tui_radiolist_t *list = make(0, 0, 3, 10, {"one", "two"}, 0, TUI_POS_LEFT);
    ASSERT_NE(list, nullptr);
    tui_form_refresh(form);
    // Column 0 holds the bar, whose toggle fills rows 0 and 1 ahead of the braces; row 2 is track.
    EXPECT_EQ(screen.row(0), " (*)one");
    EXPECT_EQ(screen.row(2), "▒");
    // x and y are absolute, or offsets when relative is set; at_x and at_y are where the window
    // must end up.
    struct Step {
        int x, y, relative;
        int at_x, at_y;
    } steps[] = {
        {30, 10, 0, 30, 10},
        {-5, 2, 1, 25, 12},
        {TUI_POS_RIGHT, TUI_POS_BOTTOM, 0, 64, 22},  // 16 x 3 in 80 x 25
        {200, -4, 0, 64, 0},                         // kept inside the screen
    };
    // Row the list stood on before each step, used to check that moving erases it.
    int old_y = 0;
    for (const Step &s : steps) {
        list->ops->move(list, s.x, s.y, s.relative, 1);
        EXPECT_EQ(getbegx(list->window.get()), s.at_x);
        EXPECT_EQ(getbegy(list->window.get()), s.at_y);
        EXPECT_EQ(screen.row(s.at_y), std::string(s.at_x, ' ') + " (*)one");
        EXPECT_EQ(screen.row(s.at_y + 2), std::string(s.at_x, ' ') + "▒");  // the bar came along
        // The toggle sits in the window's top-left cell wherever the list moves.
        EXPECT_TRUE(screen.cell(s.at_y, s.at_x).attrs & A_REVERSE);
        if (old_y != s.at_y) {
            EXPECT_EQ(screen.row(old_y), "") << "left behind at row " << old_y;
        }
        old_y = s.at_y;
    }
}

TEST_F(RadioListTest, KeptInsideASmallerFormWindow) {
    // The inner form draws inside a 6 by 30 window at row 4, column 10.
    WINDOW *area = newwin(6, 30, 4, 10);
    tui_form_t *inner = tui_form_create(area);
    std::vector<std::string> items = numbered(12);
    std::vector<const char *> t = texts(items);
    // Asks for 20 rows by 60 columns, centred; the box is cut to the form window's 30 by 6,
    // leaving 4 item rows.
    tui_radiolist_t *list =
        tui_radiolist_create(inner, TUI_POS_CENTER, TUI_POS_CENTER, TUI_POS_RIGHT, 20, 60, nullptr,
                             t.data(), 12, '*', 0, HIGHLIGHT, 1, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->box_width, 30);
    EXPECT_EQ(list->box_height, 6);
    EXPECT_EQ(list->view_rows, 4);
    EXPECT_EQ(getbegx(list->window.get()), 10);
    EXPECT_EQ(getbegy(list->window.get()), 4);
    list->ops->move(list, 0, 30, 0, 1);  // clamped to the form's window
    EXPECT_EQ(getbegx(list->window.get()), 10);
    EXPECT_EQ(getbegy(list->window.get()), 4);
    // Row 5 is the first item row: the left border in column 10, then braces and text.
    EXPECT_EQ(columns(5, 10, 10), "│(*)item 0");
    EXPECT_EQ(columns(5, 38, 2), " │");  // the toggle, inside the border
    EXPECT_TRUE(screen.cell(5, 38).attrs & A_REVERSE);
    // Widgets go before their form, and the form before the window it draws in.
    tui_form_destroy_widgets(inner);
    tui_form_destroy(inner);
    delwin(area);
}

TEST_F(RadioListTest, EmptyList) {
    sample_widget_t *above = neighbour(0, 0);
    // 15 columns wide: 10 text columns, 3 for the braces and 2 for the border.
    tui_radiolist_t *list = make(0, 2, 4, 10, {}, 1);
    ASSERT_NE(list, nullptr);
    focus_on(list);
    tui_form_refresh(form);
    EXPECT_EQ(screen.row(2), "┌─────────────┐");
    EXPECT_EQ(screen.row(3), "│             │");  // no braces, no current item
    int bells = this->bells();
    // 12 is the redraw key (Ctrl-L); none of these keys ends the list.
    for (int k : std::vector<int>{KEY_END, KEY_HOME, KEY_NPAGE, KEY_PPAGE, KEY_LEFT, KEY_RIGHT, '$',
                                  '|', ' ', KEY_ENTER, KEY_DOWN, 12})
        EXPECT_EQ(key(list, k), 0) << k;
    EXPECT_EQ(this->bells() - bells, 5);  // the page keys, the arrows and Down
    // An empty list still reports 0 as both the current and the selected item.
    EXPECT_EQ(tui_radiolist_get_selected(list), 0);
    EXPECT_EQ(tui_radiolist_get_current(list), 0);
    EXPECT_EQ(screen.click(list, 3, 5), KEY_MOUSE);
    // get_items writes no entry when there are no items.
    char *out[1] = {nullptr};
    EXPECT_EQ(tui_radiolist_get_items(list, out), 0);
    EXPECT_EQ(out[0], nullptr);
    EXPECT_EQ(key(list, 9), 1);  // Tab: the initial selection
    EXPECT_EQ(list->result_value.number, 0);
    // Up on an empty list passes the focus to the widget above.
    EXPECT_EQ(key(list, KEY_UP), 0);
    EXPECT_EQ(tui_form_get_focus(form), above);

    // Filled later, it works as any list.
    const char *items[] = {"a", "b"};
    // Setting items brings the list back; focus_on is needed because Up gave the focus away.
    tui_radiolist_set_items(list, items, 2);
    focus_on(list);
    key(list, KEY_DOWN);
    // Down made item 1 current, and its text starts in column 4, after the border and braces.
    EXPECT_EQ(screen.row(4), "│( )b         │");
    EXPECT_TRUE(screen.cell(4, 4).attrs & A_REVERSE);
}

TEST_F(RadioListTest, ItemsWithoutACellAreRefused) {
    // A list whose texts are all empty, or that has no text array, is refused, and nothing is
    // registered with the form or the global widget list.
    EXPECT_EQ(make(0, 0, 3, 10, {"", ""}), nullptr);
    EXPECT_EQ(
        tui_radiolist_create(form, 0, 0, 0, 3, 10, nullptr, nullptr, 2, '*', 0, HIGHLIGHT, 0, 0),
        nullptr);
    EXPECT_EQ(g_tui_all_widgets, nullptr);
    EXPECT_EQ(form->widget_count, 0);
    // One empty text among others is only an empty row.
    tui_radiolist_t *list = make(0, 0, 3, 10, {"", "b"});
    ASSERT_NE(list, nullptr);
    tui_form_refresh(form);
    EXPECT_EQ(screen.row(0), "(*)");
    EXPECT_EQ(screen.row(1), "( )b");
}

TEST_F(RadioListTest, OverfullList) {
    std::vector<std::string> items = numbered(40);
    items[5] = std::string(90, 'x') + "END";
    // Asked for 40 rows by 100 columns, the list is cut to the 80 by 25 screen.
    tui_radiolist_t *list = make(0, 0, 40, 100, items);  // cut to the screen
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->box_height, 25);
    EXPECT_EQ(list->box_width, 80);
    // 77 text columns remain after the braces, so the 93-character item can scroll 16 columns.
    EXPECT_EQ(list->max_left_offset, 93 - 77);
    tui_form_refresh(form);
    EXPECT_EQ(screen.row(24), "( )item 24");
    // End puts item 39 on the bottom row, so the top is 40 - 25 = 15.
    key(list, KEY_END);
    EXPECT_EQ(screen.row(0), "( )item 15");
    EXPECT_EQ(screen.row(24), "( )item 39");
    EXPECT_TRUE(screen.cell(24, 4).attrs & A_REVERSE);
    key(list, KEY_HOME);
    key(list, '$');  // the long item's end comes into view at the right edge
    // Offset 16 leaves 93 - 16 = 77 characters: 74 x's and END.
    EXPECT_EQ(screen.row(5), "( )" + std::string(74, 'x') + "END");
    // Item 0 is shorter than 16 characters, so only its braces remain.
    EXPECT_EQ(screen.row(0), "(*)");
    key(list, '|');
    EXPECT_EQ(screen.row(0), "(*)item 0");
}

TEST_F(RadioListTest, ScrolledTextsKeepTheirBraces) {
    // Here 12 text columns fit, so the 26 letters can scroll 14.
    tui_radiolist_t *list = make(0, 0, 2, 10, {"abcdefghijklmnopqrstuvwxyz", "ab"});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->max_left_offset, 26 - 12);
    focus_on(list);
    tui_form_refresh(form);
    // Two Rights scroll every row by 2: the first row now starts at c, and "ab" vanishes from the
    // second.
    key(list, KEY_RIGHT);
    key(list, KEY_RIGHT);
    EXPECT_EQ(screen.row(0), "(*)cdefghijklmn");
    EXPECT_EQ(screen.cell(0, 1).ch, L'*');  // the highlighted text does not cover the choice
    EXPECT_FALSE(screen.cell(0, 1).attrs & A_REVERSE);
    EXPECT_TRUE(screen.cell(0, 3).attrs & A_REVERSE);
    EXPECT_EQ(screen.row(1), "( )");
    // '$' jumps to the last offset, 14, showing o through z.
    key(list, '$');
    EXPECT_EQ(screen.row(0), "(*)opqrstuvwxyz");
    int bells = this->bells();
    key(list, KEY_RIGHT);
    EXPECT_EQ(this->bells(), bells + 1);
    EXPECT_EQ(screen.row(0), "(*)opqrstuvwxyz");
}

TEST_F(RadioListTest, OutsideTextIsShownSafely) {
    tui_radiolist_t *list = make(0, 0, 2, 30, {"bad\x1b[2J\x01\xff ok", "caf\xc3\xa9 and more"});
    ASSERT_NE(list, nullptr);
    tui_form_refresh(form);
    // Each control byte and the stray high byte show as '?', while the valid UTF-8 sequence shows
    // as one character.
    EXPECT_EQ(screen.row(0), "(*)bad?[2J?? ok");
    EXPECT_EQ(screen.row(1), "( )café and more");
    // Nothing spills onto a third row.
    EXPECT_EQ(screen.row(2), "");
}

TEST_F(RadioListTest, SelectionIsAlwaysAnItem) {
    // Out-of-range indexes clamp to the nearest item: 7 or 9 on 3 items gives 2, a negative index
    // gives 0, and an empty list keeps 0.
    struct Case {
        int items;
        bool current;  // set_current, else set_selected
        int index, selected;
    } cases[] = {
        {3, true, 7, 2},  {3, true, -2, 0},  {3, true, 1, 1},  {0, true, 4, 0},
        {3, false, 9, 2}, {3, false, -1, 0}, {3, false, 1, 1}, {0, false, 5, 0},
    };
    for (const Case &c : cases) {
        tui_radiolist_t *list = make(0, 0, 3, 10, numbered(c.items));
        ASSERT_NE(list, nullptr);
        if (c.current) {
            tui_radiolist_set_current(list, c.index);
            EXPECT_EQ(tui_radiolist_get_current(list), c.selected);
        } else {
            tui_radiolist_set_selected(list, c.index);
            // set_selected leaves the current item at 0.
            EXPECT_EQ(tui_radiolist_get_current(list), 0);
        }
        EXPECT_EQ(tui_radiolist_get_selected(list), c.selected) << c.items << " " << c.index;
        // Tab ends the list with the clamped selection as its result.
        EXPECT_EQ(key(list, 9), 1);
        EXPECT_EQ(list->result_value.number, c.selected);
        // Each case builds its own list, so that list is destroyed before the next case.
        tui_widget_destroy(list);
    }
}

TEST_F(RadioListTest, RunOnKeys) {
    tui_radiolist_t *list = make(0, 0, 3, 10, numbered(3));
    ASSERT_NE(list, nullptr);
    // Each key array ends with 0; run stops at the first key that ends the list and returns the
    // selection, or -1 on escape or when the keys run out.
    struct Case {
        std::vector<int> keys;
        int result;
        tui_exit_reason_t reason;
        int current;
    } cases[] = {
        {{KEY_DOWN, ' ', 9, 0}, 1, TUI_EXIT_NORMAL, 1},
        {{KEY_DOWN, KEY_DOWN, 9, KEY_UP, 0}, 0, TUI_EXIT_NORMAL, 2},  // no key after the Tab
        {{KEY_DOWN, 0}, -1, TUI_EXIT_UNDECIDED, 1},                   // the keys ran out
        {{' ', 27, 0}, -1, TUI_EXIT_ESCAPE, 0},
    };
    for (const Case &c : cases) {
        tui_radiolist_set_current(list, 0);
        // Both exit_copy and exit_reason record why run stopped.
        EXPECT_EQ(tui_radiolist_run(list, c.keys.data()), c.result);
        EXPECT_EQ(list->exit_copy, c.reason);
        EXPECT_EQ(list->exit_reason, c.reason);
        EXPECT_EQ(tui_radiolist_get_current(list), c.current);
    }

    // Keys read from the terminal, letters standing for keys.
    tui_radiolist_set_current(list, 0);
    // 'G' must reach the last item: Down, 'G' and Space select item 2, Up leaves item 1 current,
    // and Tab returns 2.
    screen.feed({KEY_DOWN, 'G', ' ', KEY_UP, 9});
    EXPECT_EQ(tui_radiolist_run(list, nullptr), 2);
    EXPECT_EQ(tui_radiolist_get_current(list), 1);
    // Escape returns -1 even after Space made a selection.
    screen.feed({' ', 27});
    EXPECT_EQ(tui_radiolist_run(list, nullptr), -1);
}

// Filled by post_record: the keys that reached the post hook and the selection seen each time.
struct Hooks {
    std::vector<int> post_keys;
    std::vector<int> selected;
};

// Pre hook: returning zero swallows the key, so Down never reaches the list.
int pre_no_down(int, tui_widget_t *, void *, int key) { return key != KEY_DOWN; }

// Post hook: records the key and the selection after the key was handled, checks the widget kind
// it was given, and returns 1.
int post_record(int kind, tui_widget_t *widget, void *data, int key) {
    auto *hooks = static_cast<Hooks *>(data);
    hooks->post_keys.push_back(key);
    EXPECT_EQ(kind, TUI_KIND_RADIOLIST);
    hooks->selected.push_back(tui_radiolist_get_selected(static_cast<tui_radiolist_t *>(widget)));
    return 1;
}

// Binding callback that does nothing and returns 1.
int consume(int, tui_widget_t *, void *, int) { return 1; }

TEST_F(RadioListTest, HooksAndBindings) {
    tui_radiolist_t *list = make(0, 0, 3, 10, numbered(3));
    ASSERT_NE(list, nullptr);
    Hooks hooks;
    tui_widget_set_pre_hook(list, pre_no_down, nullptr);
    tui_widget_set_post_hook(list, post_record, &hooks);
    tui_radiolist_set_current(list, 1);
    key(list, KEY_DOWN);  // swallowed: no move, no post hook
    EXPECT_EQ(tui_radiolist_get_current(list), 1);
    // Up makes item 0 current while the selection is still 1 from set_current(1); Space then
    // selects 0.
    key(list, KEY_UP);
    key(list, ' ');
    EXPECT_EQ(key(list, 9), 1);  // ends: no post hook
    EXPECT_EQ(hooks.post_keys, (std::vector<int>{KEY_UP, ' '}));
    EXPECT_EQ(hooks.selected, (std::vector<int>{1, 0}));  // the wizard reads it there

    // A key bound to a callback ends the list only with a binding exit.
    tui_bind_key(TUI_KIND_RADIOLIST, list, 'q', consume, nullptr);
    // While binding_exit is undecided, the bound key does not end the list.
    EXPECT_EQ(key(list, 'q'), 0);
    EXPECT_EQ(list->exit_copy, TUI_EXIT_UNDECIDED);
    // With an escape exit set, the same key ends the list as an escape, with result -1 and no call
    // to the post hook.
    list->binding_exit = TUI_EXIT_ESCAPE;
    EXPECT_EQ(key(list, 'q'), 0);
    EXPECT_EQ(list->exit_copy, TUI_EXIT_ESCAPE);
    EXPECT_EQ(list->result_value.number, -1);
    EXPECT_EQ(hooks.post_keys.size(), 2u);
    // The pre hook swallows Down, 'q' ends the run, and Up is never read.
    const int keys[] = {KEY_DOWN, 'q', KEY_UP, 0};
    EXPECT_EQ(tui_radiolist_run(list, keys), -1);
    EXPECT_EQ(list->exit_reason, TUI_EXIT_ESCAPE);
}

TEST_F(RadioListTest, FocusWalksEnterAtEitherEnd) {
    sample_widget_t *above = neighbour(0, 0);
    // 5 items in 3 rows, placed between two focusable neighbours.
    tui_radiolist_t *list = make(0, 2, 3, 10, numbered(5));
    sample_widget_t *below = neighbour(0, 10);
    ASSERT_NE(list, nullptr);
    tui_radiolist_set_current(list, 2);
    tui_form_set_focus(form, above);
    // Entering from above moves the highlight to the first item and scrolls to the top.
    EXPECT_EQ(tui_form_focus_next(form), list);
    EXPECT_EQ(tui_radiolist_get_current(list), 0);
    EXPECT_EQ(list->top_item, 0);
    tui_radiolist_set_current(list, 1);
    tui_form_set_focus(form, below);
    // Entering from below highlights the last item: top 2 for 5 items in 3 rows puts it on row 2.
    EXPECT_EQ(tui_form_focus_prev(form), list);
    EXPECT_EQ(tui_radiolist_get_current(list), 4);
    EXPECT_EQ(list->top_item, 2);
    EXPECT_EQ(list->current_row, 2);
    EXPECT_EQ(tui_radiolist_get_selected(list), 1);  // the walks only move the highlight

    // The only widget that takes the focus: its own edges wrap it.
    above->focusable = 0;
    below->focusable = 0;
    focus_on(list);
    // Down wraps to item 0 and Up back to item 4, while the focus never leaves the list.
    key(list, KEY_DOWN);
    EXPECT_EQ(tui_radiolist_get_current(list), 0);
    key(list, KEY_UP);
    EXPECT_EQ(tui_radiolist_get_current(list), 4);
    EXPECT_EQ(tui_form_get_focus(form), list);
    EXPECT_EQ(list->focused, 1);
}

TEST_F(RadioListTest, SetItems) {
    tui_radiolist_t *list = make(0, 0, 5, 20, numbered(5));
    ASSERT_NE(list, nullptr);
    tui_radiolist_set_current(list, 3);
    tui_form_refresh(form);
    const char *fewer[] = {"x", "y"};
    // Fewer items reset current and selection to 0; the return value is 0 here, and below it is 40
    // - 22 when a 40-column text meets 22 text columns.
    EXPECT_EQ(tui_radiolist_set_items(list, fewer, 2), 0);
    EXPECT_EQ(tui_radiolist_get_current(list), 0);
    EXPECT_EQ(tui_radiolist_get_selected(list), 0);
    // A full draw clears the rows the old items used.
    list->ops->draw(list, 0);
    EXPECT_EQ(screen.row(0), "(*)x");
    EXPECT_EQ(screen.row(1), "( )y");
    EXPECT_EQ(screen.row(2), "");  // no row of the old items is left
    EXPECT_EQ(screen.row(4), "");

    char *out[2] = {nullptr, nullptr};
    // get_items returns the count and fills out with strings that the caller releases with free.
    EXPECT_EQ(tui_radiolist_get_items(list, out), 2);
    EXPECT_STREQ(out[0], "x");
    EXPECT_STREQ(out[1], "y");
    std::free(out[0]);
    std::free(out[1]);

    const std::string wide(40, 'w');
    // The first text carries markup that get_items strips.
    const char *longer[] = {"</B>bold<!B>", wide.c_str()};
    EXPECT_EQ(tui_radiolist_set_items(list, longer, 2), 40 - 22);  // 25 columns less 3
    out[0] = nullptr;
    tui_radiolist_get_items(list, out);
    EXPECT_STREQ(out[0], "bold");  // the characters, without their markup
    std::free(out[0]);
    std::free(out[1]);

    // Freed, the items leave an empty list behind.
    tui_radiolist_free_items(list);
    // A null array just asks for the count.
    EXPECT_EQ(tui_radiolist_get_items(list, nullptr), 0);
    key(list, KEY_END);
    EXPECT_EQ(tui_radiolist_get_current(list), 0);
    EXPECT_EQ(screen.row(0), "");
}

TEST_F(RadioListTest, RedrawKey) {
    tui_radiolist_t *list = make(0, 0, 2, 10, {"one", "two"});
    ASSERT_NE(list, nullptr);
    tui_form_refresh(form);
    // Blanks the list on the terminal while the widget's own state stays unchanged.
    werase(list->window.get());
    wrefresh(list->window.get());
    EXPECT_EQ(screen.row(0), "");
    // Key 12 (Ctrl-L) redraws the whole list.
    key(list, 12);
    EXPECT_EQ(screen.row(0), "(*)one");
    EXPECT_EQ(screen.row(1), "( )two");
}

TEST_F(RadioListTest, SettersAndGetters) {
    tui_radiolist_t *list = make(0, 0, 2, 10, {"one", "two"});
    ASSERT_NE(list, nullptr);
    tui_radiolist_set_left_brace(list, '[');
    tui_radiolist_set_right_brace(list, ']');
    // Sets the highlight to bold and the choice character to 'x'.
    tui_radiolist_set(list, A_BOLD, 'x', 0);
    EXPECT_EQ(tui_radiolist_get_left_brace(list), static_cast<chtype>('['));
    EXPECT_EQ(tui_radiolist_get_right_brace(list), static_cast<chtype>(']'));
    EXPECT_EQ(tui_radiolist_get_choice_char(list), static_cast<chtype>('x'));
    EXPECT_EQ(tui_radiolist_get_highlight(list), static_cast<chtype>(A_BOLD));
    EXPECT_EQ(screen.row(0), "");  // no setter draws
    tui_form_refresh(form);
    EXPECT_EQ(screen.row(0), "[x]one");
    EXPECT_TRUE(screen.cell(0, 3).attrs & A_BOLD);
    // set_box returns the new box state, and the border width follows it.
    EXPECT_EQ(tui_radiolist_set_box(list, 1), 1);
    EXPECT_EQ(tui_radiolist_get_box(list), 1);
    EXPECT_EQ(list->border_width, 1);
    EXPECT_EQ(tui_radiolist_set_box(list, 0), 0);
    EXPECT_EQ(list->default_item, 0);
    // Results: none saved or loaded.
    list->ops->save_result(list);
    list->ops->load_result(list);
    EXPECT_EQ(tui_radiolist_get_selected(list), 0);
}

TEST_F(RadioListTest, ShadowAndErase) {
    tui_radiolist_t *list = make(5, 5, 2, 10, {"one", "two"}, 0, 0, nullptr, 1);
    ASSERT_NE(list, nullptr);
    // The shadow is a window one row and one column down and to the right of the list, 2 rows by
    // 16 columns.
    ASSERT_NE(list->shadow_window, nullptr);
    EXPECT_EQ(getbegy(list->shadow_window.get()), 6);
    EXPECT_EQ(getbegx(list->shadow_window.get()), 6);
    EXPECT_EQ(getmaxy(list->shadow_window.get()), 2);
    EXPECT_EQ(getmaxx(list->shadow_window.get()), 16);
    tui_form_refresh(form);
    // Row 6 holds the list's second row, drawn over the shadow.
    EXPECT_EQ(screen.row(6), "     ( )two");  // the list over its shadow
    // Erasing clears both the list and its shadow rows.
    list->ops->erase(list);
    EXPECT_EQ(screen.row(5), "");
    EXPECT_EQ(screen.row(6), "");
}

}  // namespace
