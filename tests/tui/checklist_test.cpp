/*
 * Tests the checklist widget through a fixture derived from testkit::ListsTest, which supplies the
 * form, the pseudo-terminal screen and helpers for keys, clicks, focus, bells and reading cells.
 * Each test builds a list with make, drives it by keys, clicks, setters or hooks, then checks the
 * drawn cells and the list's fields. Marks are indexes into the mark labels, and modes lock items
 * against Space and Enter. The tests share no state beyond the fixture's form and screen, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "lists_fixture.h"

namespace {

using testkit::hline;
using testkit::numbered;
using testkit::sample_widget_t;

// Three labels give mark values 0 to 2; the tests below show a fourth Space wrapping back to 0 and
// a set mark of 3 clamped to 2.
const std::vector<std::string> THREE_MARKS = {"[ ] ", "[o] ", "[x] "};

class CheckListTest : public testkit::ListsTest {
protected:
    // The defaults are a boxed list, a bar asked for on the right, no title, the three marks and
    // no shadow, with A_REVERSE as the highlight; the argument order differs from
    // tui_checklist_create, which takes the bar position before the size.
    tui_checklist_t *make(int x, int y, int height, int width,
                          const std::vector<std::string> &items, int boxed = 1,
                          int bar = TUI_POS_RIGHT, const char *title = nullptr,
                          const std::vector<std::string> &marks = THREE_MARKS, int shadow = 0) {
        // t and m are locals holding pointers into items and marks, so both arrays go out of scope
        // once make returns.
        std::vector<const char *> t = texts(items);
        std::vector<const char *> m = texts(marks);
        return tui_checklist_create(form, x, y, bar, height, width, title, t.data(),
                                    static_cast<int>(t.size()), m.data(),
                                    static_cast<int>(m.size()), A_REVERSE, boxed, shadow);
    }
};

// The list stands at column 2, so the border is on columns 2 and 31. "[ ] " fills columns 3 to 6
// and the text starts at column 7; the lambda pads each line to the 28 inner columns.
TEST_F(CheckListTest, DrawsMarksAndHighlightsTheCurrentRow) {
    // Three items in a box of 4 rows: no bar, though one was asked for.
    tui_checklist_t *list = make(2, 1, 6, 30, numbered(3));
    ASSERT_NE(list, nullptr);
    // Colour pair 5 shows on rows that are not current; the check on cell (3, 7) reads it.
    list->ops->set_background(list, COLOR_PAIR(5));
    // Mark value 2 picks the third label, "[x] ".
    tui_checklist_set_mark(list, 1, 2);
    tui_form_refresh(form);
    auto row = [](const std::string &inside) {
        return "  │" + inside + std::string(28 - inside.size(), ' ') + "│";
    };
    EXPECT_EQ(screen.row(1), "  ┌" + hline(28) + "┐");
    EXPECT_EQ(screen.row(2), row("[ ] item 0"));
    EXPECT_EQ(screen.row(3), row("[x] item 1"));
    EXPECT_EQ(screen.row(4), row("[ ] item 2"));
    EXPECT_EQ(screen.row(5), row(""));
    EXPECT_EQ(columns(5, 31, 1), "│");  // the border, no bar on it
    // The current row is highlighted from its text to the last column
    // inside the border; the mark and the border are not.
    EXPECT_TRUE(screen.cell(2, 7).attrs & A_REVERSE);
    EXPECT_TRUE(screen.cell(2, 30).attrs & A_REVERSE);
    EXPECT_FALSE(screen.cell(2, 31).attrs & A_REVERSE);
    EXPECT_FALSE(screen.cell(2, 3).attrs & A_REVERSE);
    EXPECT_FALSE(screen.cell(3, 7).attrs & A_REVERSE);
    EXPECT_EQ(screen.cell(3, 7).pair, 5);
    EXPECT_EQ(getcury(curscr), 2);  // the cursor on the current item's mark
    EXPECT_EQ(getcurx(curscr), 3);

    // Losing focus drops the highlight from the whole current row, not only from its text.
    tui_widget_lose_focus(list);
    for (int x = 3; x < 31; ++x)
        EXPECT_FALSE(screen.cell(2, x).attrs & A_REVERSE) << x;
}

// The title's markup draws two horizontal line cells, then " Version " in pair 5, then one more
// line cell: 1 + 2 + 9 + 17 + 1 makes the 30 columns.
TEST_F(CheckListTest, TitleOnTheBorderAndScrollBar) {
    tui_checklist_t *list =
        make(0, 0, 6, 30, numbered(12), 1, TUI_POS_RIGHT, "<#HL><#HL></5> Version <!5><#HL>");
    ASSERT_NE(list, nullptr);
    // Twelve items exceed the 4 inner rows, so a bar is needed.
    EXPECT_EQ(list->scrollbar_needed, 1);
    tui_form_refresh(form);
    std::string line = hline(17);
    EXPECT_EQ(screen.row(0), "┌── Version " + line + "┐");
    EXPECT_EQ(screen.cell(0, 4).ch, L'V');
    EXPECT_EQ(screen.cell(0, 4).pair, 5);
    // The bar stands on the right border, the toggle in colour pair 2.
    EXPECT_EQ(screen.cell(1, 29).ch, L' ');
    EXPECT_EQ(screen.cell(1, 29).pair, 2);
    EXPECT_EQ(columns(2, 29, 1), "▒");
    EXPECT_EQ(screen.row(5), "└" + hline(28) + "┘");

    // End makes item 11 current and scrolls the view so that item 8 is the first inner row, as the
    // check on row 1 shows; the title stays on row 0.
    key(list, KEY_END);  // 4 rows / 12 items x 11: the toggle on bar row 3
    EXPECT_EQ(screen.cell(4, 29).pair, 2);
    EXPECT_NE(screen.cell(1, 29).pair, 2);
    EXPECT_EQ(screen.row(0), "┌── Version " + line + "┐");
    EXPECT_EQ(columns(1, 0, 11), "│[ ] item 8");
}

// Six items in 4 inner rows allow a top item of at most 2, which is why every case that reaches
// item 5 expects top 2.
TEST_F(CheckListTest, Keys) {
    // This neighbour's focus_calls stays 0 at the end, so no key, not even Tab or Escape, moves
    // the focus to it.
    sample_widget_t *other = neighbour(50, 0);
    tui_checklist_t *list = make(0, 2, 6, 30, numbered(6));  // 4 rows
    ASSERT_NE(list, nullptr);
    struct Case {
        const char *what;
        int start, key;
        int ended, result;
        tui_exit_reason_t reason;
        // The value compared with bell is what expect_key returns for its key.
        int current, top, mark;  // mark: the current item's afterwards
        int bell;
    } cases[] = {
        {"space advances the mark", 1, ' ', 0, -1, TUI_EXIT_UNDECIDED, 1, 0, 1, 0},
        {"so does enter", 2, KEY_ENTER, 0, -1, TUI_EXIT_UNDECIDED, 2, 0, 1, 0},
        {"tab ends with 1", 1, 9, 1, 1, TUI_EXIT_NORMAL, 1, 0, 0, 0},
        {"escape ends with -1", 1, 27, 0, -1, TUI_EXIT_ESCAPE, 1, 0, 0, 0},
        {"down", 0, KEY_DOWN, 0, -1, TUI_EXIT_UNDECIDED, 1, 0, 0, 0},
        {"down from the last row scrolls", 3, KEY_DOWN, 0, -1, TUI_EXIT_UNDECIDED, 4, 1, 0, 0},
        {"down on the last item beeps", 5, KEY_DOWN, 0, -1, TUI_EXIT_UNDECIDED, 5, 2, 0, 1},
        {"up on the first item beeps", 0, KEY_UP, 0, -1, TUI_EXIT_UNDECIDED, 0, 0, 0, 1},
        {"up", 5, KEY_UP, 0, -1, TUI_EXIT_UNDECIDED, 4, 2, 0, 0},
        {"page down past the last page", 0, KEY_NPAGE, 0, -1, TUI_EXIT_UNDECIDED, 5, 2, 0, 0},
        {"page down on the last page", 5, KEY_NPAGE, 0, -1, TUI_EXIT_UNDECIDED, 5, 2, 0, 1},
        {"page up near the top is home", 5, KEY_PPAGE, 0, -1, TUI_EXIT_UNDECIDED, 0, 0, 0, 0},
        {"page up at the top", 2, KEY_PPAGE, 0, -1, TUI_EXIT_UNDECIDED, 2, 0, 0, 1},
        {"home", 4, KEY_HOME, 0, -1, TUI_EXIT_UNDECIDED, 0, 0, 0, 0},
        {"end", 0, KEY_END, 0, -1, TUI_EXIT_UNDECIDED, 5, 2, 0, 0},
        {"left at column 0", 0, KEY_LEFT, 0, -1, TUI_EXIT_UNDECIDED, 0, 0, 0, 1},
        {"right when every text fits", 0, KEY_RIGHT, 0, -1, TUI_EXIT_UNDECIDED, 0, 0, 0, 1},
        {"redraw", 3, 12, 0, -1, TUI_EXIT_UNDECIDED, 3, 0, 0, 0},
        {"another key", 3, 'x', 0, -1, TUI_EXIT_UNDECIDED, 3, 0, 0, 0},
    };
    for (const Case &c : cases) {
        // Clearing all marks keeps the mark check to what this case's key did, since Space and
        // Enter in earlier cases marked items.
        int zeros[6] = {};
        tui_checklist_set_marks(list, zeros);
        // Going to item 0 first makes each case start from the same view, whatever the previous
        // case scrolled to.
        tui_checklist_set_current(list, 0);
        tui_checklist_set_current(list, c.start);
        focus_on(list);
        EXPECT_EQ(expect_key(list, c.key, c.ended, c.result, c.reason, c.current, c.top, c.what),
                  c.bell)
            << c.what;
        EXPECT_EQ(tui_checklist_get_mark(list, c.current), c.mark) << c.what;
        EXPECT_EQ(tui_form_get_focus(form), list) << c.what;  // it never passes the focus on
    }
    EXPECT_EQ(other->focus_calls, 0);
}

// Ten items let the shared letter-key checks find several rows to jump between.
TEST_F(CheckListTest, LetterKeys) {
    tui_checklist_t *list = make(0, 0, 6, 30, numbered(10));
    ASSERT_NE(list, nullptr);
    expect_letter_keys(list);
}

// Space and Enter both advance the current item's mark, wrapping 2 to 0. Mode 1 makes Space beep
// and keep the mark; mode 0 lets it advance again.
TEST_F(CheckListTest, MarksCycleAndLockedItemsBeep) {
    tui_checklist_t *list = make(0, 0, 6, 30, numbered(4));
    ASSERT_NE(list, nullptr);
    tui_checklist_set_current(list, 2);
    std::vector<int> seen;
    for (int k : std::vector<int>{' ', KEY_ENTER, ' ', ' '}) {
        key(list, k);
        seen.push_back(tui_checklist_get_mark(list, 2));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(tui_checklist_get_mark(list, 1), 0);  // only the current item's

    tui_checklist_set_mode(list, 2, 1);
    EXPECT_EQ(tui_checklist_get_mode(list, 2), 1);
    int bells = this->bells();
    key(list, ' ');
    EXPECT_EQ(this->bells(), bells + 1);
    EXPECT_EQ(tui_checklist_get_mark(list, 2), 1);
    tui_checklist_set_mode(list, 2, 0);
    key(list, ' ');
    EXPECT_EQ(tui_checklist_get_mark(list, 2), 2);
}

// Setting a mark clamps the value to 0..2 but ignores an item index out of range, while reading a
// mark or setting a mode clamps the index instead.
TEST_F(CheckListTest, MarksAndModesStayInRange) {
    tui_checklist_t *list = make(0, 0, 6, 30, numbered(4));
    ASSERT_NE(list, nullptr);
    struct Case {
        int item, mark;
        std::vector<int> marks;  // every item's afterwards
    } cases[] = {
        {0, 3, {2, 0, 0, 0}},                         // past the last mark: the last
        {0, -1, {0, 0, 0, 0}},                        // below 0: 0
        {3, 1, {0, 0, 0, 1}},  {9, 2, {0, 0, 0, 1}},  // no such item: nothing changes
        {-1, 2, {0, 0, 0, 1}},
    };
    // The cases run in order on the same list, so item 3 keeps the 1 set by its own case through
    // the later ones.
    for (const Case &c : cases) {
        tui_checklist_set_mark(list, c.item, c.mark);
        std::vector<int> marks(tui_checklist_get_marks(list), tui_checklist_get_marks(list) + 4);
        EXPECT_EQ(marks, c.marks) << c.item << " " << c.mark;
    }
    // Index 9 reads item 3's mark, 1, and index -4 reads item 0's, 0.
    EXPECT_EQ(tui_checklist_get_mark(list, 9), 1);  // an index past the end reads the last
    EXPECT_EQ(tui_checklist_get_mark(list, -4), 0);

    // Each mark is clamped on its way in: 5 becomes 2 and -2 becomes 0, as the item_marks check
    // shows.
    const int marks[] = {5, -2, 1, 0};
    tui_checklist_set_marks(list, marks);
    EXPECT_EQ(std::vector<int>(list->item_marks.begin(), list->item_marks.end()),
              (std::vector<int>{2, 0, 1, 0}));
    // Modes are not clamped: the 7 is read back as it was given.
    const int modes[] = {1, 0, 0, 7};
    tui_checklist_set_modes(list, modes);
    EXPECT_EQ(tui_checklist_get_modes(list)[3], 7);
    // Index 9 is taken as item 3, and index -1 reads item 0's mode, 1.
    tui_checklist_set_mode(list, 9, 0);  // the index is taken as the last item's
    EXPECT_EQ(tui_checklist_get_mode(list, 3), 0);
    EXPECT_EQ(tui_checklist_get_mode(list, -1), 1);

    const int cleared[] = {0, 0, 0, 0};
    // One call sets the highlight, every mark and whether the list is boxed.
    tui_checklist_set(list, A_BOLD, cleared, 0);
    EXPECT_EQ(tui_checklist_get_mark(list, 0), 0);
    EXPECT_EQ(tui_checklist_get_highlight(list), static_cast<chtype>(A_BOLD));
    EXPECT_EQ(tui_checklist_get_box(list), 0);
    EXPECT_EQ(tui_checklist_set_box(list, 1), 1);
}

// Both refusals, with no mark labels and with items that are empty strings, leave nothing behind:
// no widget in the global list and none on the form.
TEST_F(CheckListTest, RefusedCreations) {
    EXPECT_EQ(make(0, 0, 6, 30, numbered(3), 1, 0, nullptr, {}), nullptr);  // no mark
    EXPECT_EQ(make(0, 0, 6, 30, {"", ""}), nullptr);
    EXPECT_EQ(g_tui_all_widgets, nullptr);
    EXPECT_EQ(form->widget_count, 0);
}

// The list stands at column 10, row 5, 30 by 6, so its items fill rows 6 to 9 and columns 11 to
// 38, and the bar stands on column 39.
TEST_F(CheckListTest, ClickChoosesTheRowUnderThePointer) {
    sample_widget_t *reader = neighbour(50, 0);
    // At column 10, row 5, 30 x 6: items on rows 6 to 9, the bar on column 39.
    tui_checklist_t *list = make(10, 5, 6, 30, numbered(12));
    ASSERT_NE(list, nullptr);
    struct Case {
        int y, x, key, item;  // item -1: nothing changes
    } cases[] = {
        {7, 20, TUI_KEY_CLICK, 9},   // second row of a list scrolled to item 8
        {6, 11, TUI_KEY_CLICK, 8},   // on the mark
        {9, 38, TUI_KEY_CLICK, 11},  // last column inside the border
        {5, 20, KEY_MOUSE, -1},      // the top border (row 0)
        {10, 20, KEY_MOUSE, -1},     // the bottom border
        {7, 10, KEY_MOUSE, -1},      // the left border
        {7, 39, KEY_MOUSE, -1},      // the bar on the right border
    };
    // A click inside the items returns TUI_KEY_CLICK, makes that item current and takes the focus;
    // anywhere else it returns KEY_MOUSE and leaves both the current item and the focus as they
    // were.
    for (const Case &c : cases) {
        tui_checklist_set_current(list, 10);
        ASSERT_EQ(list->top_item, 8);
        // The focus flags are reset by hand so that each case starts with the reader focused and
        // the list not.
        reader->focused = 1;
        list->focused = 0;
        tui_form_set_focus(form, reader);
        EXPECT_EQ(screen.click(reader, c.y, c.x), c.key) << c.y << "," << c.x;
        EXPECT_EQ(tui_checklist_get_current(list), c.item >= 0 ? c.item : 10) << c.y << "," << c.x;
        EXPECT_EQ(list->top_item, 8);
        EXPECT_EQ(tui_form_get_focus(form), c.item >= 0 ? static_cast<tui_widget_t *>(list)
                                                        : static_cast<tui_widget_t *>(reader));
        EXPECT_EQ(tui_checklist_get_mark(list, 9), 0);  // a click changes no mark
    }
    // The click draws the list: item 9 shows as current.
    screen.click(reader, 7, 20);
    // Column 16 lies in item 9's text, which starts at column 15 after the border and the mark.
    EXPECT_TRUE(screen.cell(7, 16).attrs & A_REVERSE);
    EXPECT_EQ(columns(7, 10, 11), "│[ ] item 9");
}

// Refilling with as many items keeps the current item and the top row but resets the marks.
// Refilling with fewer clamps the current item to the last one, scrolls to the top and drops the
// bar.
TEST_F(CheckListTest, SetItems) {
    // The versions screen makes its list empty and fills it.
    tui_checklist_t *list = make(0, 0, 6, 30, {});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->scrollbar_needed, 0);
    tui_form_refresh(form);
    std::vector<std::string> twelve = numbered(12);
    std::vector<const char *> t = texts(twelve);
    tui_checklist_set_items(list, t.data(), 12);
    EXPECT_EQ(list->scrollbar_needed, 1);
    tui_checklist_set_mark(list, 10, 2);
    tui_checklist_set_current(list, 10);
    // Filled again with as many rows (after each Space): the place stays,
    // the marks start again at 0.
    tui_checklist_set_items(list, t.data(), 12);
    EXPECT_EQ(tui_checklist_get_current(list), 10);
    EXPECT_EQ(list->top_item, 8);
    EXPECT_EQ(tui_checklist_get_mark(list, 10), 0);
    list->ops->draw(list, 1);
    // With the top at 8, screen row 3, the third inner row, shows item 10.
    EXPECT_EQ(columns(3, 0, 12), "│[ ] item 10");

    // Fewer rows: no current item or row past them, no old row left.
    tui_checklist_set_items(list, t.data(), 3);
    EXPECT_EQ(tui_checklist_get_current(list), 2);
    EXPECT_EQ(list->top_item, 0);
    EXPECT_EQ(list->scrollbar_needed, 0);
    list->ops->draw(list, 1);
    EXPECT_EQ(columns(3, 0, 11), "│[ ] item 2");
    // Drawing blanks the rows that earlier items used.
    EXPECT_EQ(screen.row(4), "│                            │");

    // get_items fills out with one string per item and returns the count; each string is freed
    // here with std::free.
    char *out[3] = {};
    EXPECT_EQ(tui_checklist_get_items(list, out), 3);
    EXPECT_STREQ(out[2], "item 2");
    for (char *s : out)
        std::free(s);
}

// Setting the title to null keeps the old one. The title read back lacks its "<C>" markup, and the
// caller frees it.
TEST_F(CheckListTest, TitleSetLater) {
    tui_checklist_t *list = make(0, 0, 6, 30, numbered(2));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(tui_checklist_get_title(list), nullptr);
    tui_checklist_set_title(list, "<C>Pick");
    tui_checklist_set_title(list, nullptr);  // keeps it
    char *title = tui_checklist_get_title(list);
    EXPECT_STREQ(title, "Pick");
    std::free(title);
    tui_form_refresh(form);
    // Centred inside the border: 28 columns, 12 before the title.
    EXPECT_EQ(screen.find("Pick").x, 13);
    EXPECT_EQ(screen.find("Pick").y, 0);
}

// In an empty list every key but Tab returns 0, the setters for item 0 change nothing, get_marks
// returns null, and a click gives KEY_MOUSE.
TEST_F(CheckListTest, EmptyList) {
    tui_checklist_t *list = make(0, 0, 6, 30, {});
    ASSERT_NE(list, nullptr);
    focus_on(list);
    tui_form_refresh(form);
    EXPECT_EQ(screen.row(1), "│                            │");
    int bells = this->bells();
    for (int k : std::vector<int>{' ', KEY_ENTER, KEY_DOWN, KEY_UP, KEY_NPAGE, KEY_PPAGE, KEY_LEFT,
                                  KEY_RIGHT, KEY_HOME, KEY_END, '$', '|', 12})
        EXPECT_EQ(key(list, k), 0) << k;
    EXPECT_EQ(this->bells() - bells, 8);  // all but Home, End, the offsets and the redraw
    EXPECT_EQ(tui_checklist_get_mark(list, 0), 0);
    EXPECT_EQ(tui_checklist_get_mode(list, 0), 0);
    tui_checklist_set_mode(list, 0, 1);
    tui_checklist_set_mark(list, 0, 1);
    EXPECT_EQ(tui_checklist_get_marks(list), nullptr);
    EXPECT_EQ(screen.click(list, 1, 5), KEY_MOUSE);
    EXPECT_EQ(key(list, 9), 1);
    EXPECT_EQ(tui_checklist_get_items(list, nullptr), 0);
}

// Height 4 leaves 2 inner rows for 5 items, so the bar stands on the right border at column 19.
TEST_F(CheckListTest, MoveAndErase) {
    tui_checklist_t *list = make(0, 0, 4, 20, numbered(5));  // a bar on the right border
    ASSERT_NE(list, nullptr);
    tui_form_refresh(form);
    // Moving to 40, 10 clears the old place on row 0. The next move, by -40, -10, brings the list
    // back to the origin, where the toggle is again on row 1, column 19.
    list->ops->move(list, 40, 10, 0, 1);
    EXPECT_EQ(screen.row(0), "");
    EXPECT_EQ(columns(11, 40, 11), "│[ ] item 0");
    EXPECT_EQ(screen.cell(11, 59).pair, 2);  // the toggle moved with it
    list->ops->move(list, -40, -10, 1, 1);
    EXPECT_EQ(screen.row(11), "");
    EXPECT_EQ(screen.cell(1, 19).pair, 2);

    // A bar beside an unboxed list is erased with it.
    tui_checklist_t *open = make(0, 10, 3, 20, numbered(5), 0);
    ASSERT_NE(open, nullptr);
    open->ops->draw(open, 0);
    EXPECT_EQ(screen.cell(10, 20).pair, 2);
    open->ops->erase(open);
    EXPECT_EQ(screen.row(10), "");
    EXPECT_NE(screen.cell(10, 20).pair, 2);
}

// The list asks for 60 by 20 at the right and bottom of a 30 by 6 window at column 10, row 4; it
// is cut to the window's size and placed at the window's corner.
TEST_F(CheckListTest, KeptInsideASmallerFormWindow) {
    WINDOW *area = newwin(6, 30, 4, 10);
    tui_form_t *inner = tui_form_create(area);
    std::vector<std::string> items = numbered(12);
    std::vector<const char *> t = texts(items);
    std::vector<const char *> m = texts(THREE_MARKS);
    tui_checklist_t *list =
        tui_checklist_create(inner, TUI_POS_RIGHT, TUI_POS_BOTTOM, TUI_POS_RIGHT, 20, 60, nullptr,
                             t.data(), 12, m.data(), 3, A_REVERSE, 1, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->box_width, 30);
    EXPECT_EQ(list->box_height, 6);
    EXPECT_EQ(getbegx(list->window.get()), 10);
    EXPECT_EQ(getbegy(list->window.get()), 4);
    list->ops->draw(list, 1);
    EXPECT_EQ(columns(5, 10, 11), "│[ ] item 0");
    EXPECT_EQ(screen.cell(5, 39).pair, 2);  // the bar on the right border
    tui_form_destroy_widgets(inner);
    tui_form_destroy(inner);
    delwin(area);
}

// The list is 22 wide and unboxed with no bar, and the marks take 4 columns, leaving 18. A
// 20-character text gives a largest offset of 20 - 18 = 2.
TEST_F(CheckListTest, ScrolledTexts) {
    // 20 characters in a list 22 wide: the marks leave 18 columns.
    tui_checklist_t *list =
        make(0, 0, 2, 22, {"abcdefghijklmnopqrst", "ab"}, 0, 0, nullptr, {"[ ] ", "[x] "});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->max_left_offset, 2);
    focus_on(list);
    tui_form_refresh(form);
    EXPECT_EQ(screen.row(0), "[ ] abcdefghijklmnopqr");
    // '$' scrolls to offset 2 and '|' back to 0, Right past 2 beeps, and Left goes back one
    // column. The offset applies to every row, which is why "ab" vanishes from row 1.
    key(list, '$');
    EXPECT_EQ(screen.row(0), "[ ] cdefghijklmnopqrst");
    EXPECT_EQ(screen.row(1), "[ ]");
    EXPECT_TRUE(screen.cell(0, 4).attrs & A_REVERSE);
    EXPECT_FALSE(screen.cell(0, 3).attrs & A_REVERSE);
    int bells = this->bells();
    key(list, KEY_RIGHT);
    EXPECT_EQ(this->bells(), bells + 1);
    key(list, KEY_LEFT);
    EXPECT_EQ(screen.row(0), "[ ] bcdefghijklmnopqrs");
    key(list, '|');
    EXPECT_EQ(screen.row(0), "[ ] abcdefghijklmnopqr");
}

// Each escape and bell byte shows as one "?", and the two-byte "é" takes a single cell, so "café"
// fills 4 columns.
TEST_F(CheckListTest, OutsideTextIsShownSafely) {
    tui_checklist_t *list = make(0, 0, 4, 30, {"x\x1b]0;\x07y", "caf\xc3\xa9"});
    ASSERT_NE(list, nullptr);
    tui_form_refresh(form);
    EXPECT_EQ(columns(1, 0, 12), "│[ ] x?]0;?y");
    EXPECT_EQ(columns(2, 0, 9), "│[ ] café");
}

// Each key array ends with 0. The first case moves to item 1, marks it and ends on Tab with 1. The
// second runs out of keys, so it returns 0, undecided, with item 2 now current. The third marks
// item 2 and stops at Escape before its last Space.
TEST_F(CheckListTest, RunOnKeys) {
    tui_checklist_t *list = make(0, 0, 6, 30, numbered(3));
    ASSERT_NE(list, nullptr);
    struct Case {
        std::vector<int> keys;
        int result;
        tui_exit_reason_t reason;
    } cases[] = {
        {{KEY_DOWN, ' ', 9, 0}, 1, TUI_EXIT_NORMAL},
        {{KEY_DOWN, 0}, 0, TUI_EXIT_UNDECIDED},  // the keys ran out
        {{' ', 27, ' ', 0}, -1, TUI_EXIT_ESCAPE},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(tui_checklist_run(list, c.keys.data()), c.result);
        EXPECT_EQ(list->exit_copy, c.reason);
    }
    // The Escape case advanced one mark, not two.
    EXPECT_EQ(tui_checklist_get_mark(list, 2), 1);
    // With a null array, run reads the keys fed to the screen. These end on item 0 with mark 1,
    // then Tab ends the run with 1.
    screen.feed({'g', ' ', 9});
    EXPECT_EQ(tui_checklist_run(list, nullptr), 1);
    EXPECT_EQ(tui_checklist_get_mark(list, 0), 1);
    screen.feed({27});
    EXPECT_EQ(tui_checklist_run(list, nullptr), -1);
}

// Records the current item's mark after each handled key and returns 1. In the test below the Tab
// that ends the list adds no entry.
int mark_after(int, tui_widget_t *widget, void *data, int) {
    auto *list = static_cast<tui_checklist_t *>(widget);
    static_cast<std::vector<int> *>(data)->push_back(
        tui_checklist_get_mark(list, tui_checklist_get_current(list)));
    return 1;
}

// Returning 0 for Space swallows the key: the mark stays as it was and the post hook records
// nothing for it.
int swallow_space(int kind, tui_widget_t *, void *, int key) {
    EXPECT_EQ(kind, TUI_KIND_CHECKLIST);
    return key != ' ';
}

TEST_F(CheckListTest, Hooks) {
    tui_checklist_t *list = make(0, 0, 6, 30, numbered(3));
    ASSERT_NE(list, nullptr);
    std::vector<int> seen;
    tui_widget_set_post_hook(list, mark_after, &seen);
    key(list, ' ');  // the hook sees the mark already advanced
    key(list, KEY_DOWN);
    key(list, 9);
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
    tui_widget_set_pre_hook(list, swallow_space, nullptr);
    key(list, KEY_UP);
    key(list, ' ');
    EXPECT_EQ(tui_checklist_get_mark(list, 0), 1);
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 1}));
}

// The shadow window has the list's size, 4 by 20, moved one row down and one column right to 6, 6.
TEST_F(CheckListTest, Shadow) {
    tui_checklist_t *list =
        make(5, 5, 4, 20, numbered(2), 1, 0, nullptr, THREE_MARKS, /*shadow=*/1);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->shadow_window, nullptr);
    EXPECT_EQ(getbegy(list->shadow_window.get()), 6);
    EXPECT_EQ(getbegx(list->shadow_window.get()), 6);
    EXPECT_EQ(getmaxy(list->shadow_window.get()), 4);
    EXPECT_EQ(getmaxx(list->shadow_window.get()), 20);
    tui_form_refresh(form);
    // Row 8 holds the list's bottom border, which starts at column 5 and covers the shadow beneath
    // it.
    EXPECT_EQ(columns(8, 0, 6), "     └");  // the list over its shadow
    list->ops->erase(list);
    EXPECT_EQ(screen.row(8), "");
}

}  // namespace
