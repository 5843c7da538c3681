/*
 * Checks the row store behind the text widgets: a fixed room of cell rows, each parsed from
 * markup, with a column offset per row that justification sets. The helper texts reads the counted
 * rows back as strings, and abcd fills four rows of a room of five, so each case starts fresh with
 * one free slot. Removal and insertion are checked against the room's bounds, growth against
 * keeping both cells and offsets, and single-row writes against their index range. The drawing
 * test then puts justified rows on a pseudo-terminal window, scrolled both down and sideways.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/tui/pty_screen.h"
#include "tui/lines_fixture.h"
#include "tui/text_rows.h"
#include "tui/tui.h"

namespace {

// Only the first count rows are read, so a row left behind past count would not show here; the
// null check in the removal loop covers that slot.
std::vector<std::string> texts(const tui_text_rows_t &rows) {
    std::vector<std::string> out;
    for (int i = 0; i < rows.count; ++i)
        out.push_back(linestest::text_of(rows.cells[i]));
    return out;
}

using Lines = std::vector<std::string>;

// Rows a, b, c, d in room for five.
void abcd(tui_text_rows_t *rows) {
    ASSERT_EQ(tui_text_rows_alloc(rows, 5), 0);
    const char *const four[] = {"a", "b", "c", "d"};
    tui_text_rows_set(rows, four, 4);
}

TEST(TextRowsTest, RemoveAndInsert) {
    const struct {
        const char *name;
        int first, n;
        Lines left;
    } removals[] = {
        {"first", 0, 1, {"b", "c", "d"}},
        {"middle two", 1, 2, {"a", "d"}},
        {"past the end", 2, 9, {"a", "b"}},
        {"outside", 4, 1, {"a", "b", "c", "d"}},
        {"negative", -1, 1, {"a", "b", "c", "d"}},
        {"none", 1, 0, {"a", "b", "c", "d"}},
    };
    for (const auto &c : removals) {
        SCOPED_TRACE(c.name);
        tui_text_rows_t rows;
        abcd(&rows);
        // Removal is clipped to the rows there are: from 2 with a count of 9 takes only c and d. A
        // start outside 0 to 3, or a count of zero, changes nothing.
        tui_text_rows_remove(&rows, c.first, c.n);
        EXPECT_EQ(texts(rows), c.left);
        EXPECT_EQ(rows.cells[rows.count], nullptr);  // nothing left behind the rows
    }
    const struct {
        const char *name;
        int index, result;
        Lines after;
    } inserts[] = {
        {"front", 0, 0, {"", "a", "b", "c", "d"}},
        {"middle", 2, 0, {"a", "b", "", "c", "d"}},
        {"end", 4, 0, {"a", "b", "c", "d", ""}},
        {"past the end", 5, -1, {"a", "b", "c", "d"}},
        {"negative", -1, -1, {"a", "b", "c", "d"}},
    };
    for (const auto &c : inserts) {
        SCOPED_TRACE(c.name);
        tui_text_rows_t rows;
        abcd(&rows);
        // An empty row can go at any index from 0 to count, so 4 appends; 5 and -1 return -1 and
        // leave the rows as they were.
        EXPECT_EQ(tui_text_rows_insert(&rows, c.index), c.result);
        EXPECT_EQ(texts(rows), c.after);
        // Full: no row is written past the room.
        if (c.result == 0) {
            // After one insert the four rows have become five, which fills the room, so even an
            // insert at the front fails.
            EXPECT_EQ(tui_text_rows_insert(&rows, 0), -1);
        }
    }
}

TEST(TextRowsTest, GrowKeepsTheRows) {
    tui_text_rows_t rows;
    abcd(&rows);
    // A hand-set offset shows that growing carries the offsets along with the cells.
    rows.offsets[1] = 7;
    EXPECT_EQ(tui_text_rows_grow(&rows, 3), 0);  // never shrinks
    EXPECT_EQ(rows.capacity, 5);
    EXPECT_EQ(tui_text_rows_grow(&rows, 9), 0);
    EXPECT_EQ(rows.capacity, 9);
    EXPECT_EQ(texts(rows), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(rows.offsets[1], 7);
    // With capacity 9, the slot at index 9 reads as null, so the cells array has one slot past the
    // room.
    EXPECT_EQ(rows.cells[9], nullptr);
    // Rows one at a time: in place, and never past the room.
    rows.count = 6;
    // Right-justified in a width of 10, the one-cell e gets offset 10 - 1 = 9.
    tui_text_rows_render(&rows, 4, "<R>e", 10);
    EXPECT_EQ(rows.offsets[4], 9);
    tui_text_rows_put(&rows, 5, tui_markup_to_cells("</B>f", nullptr, nullptr), 1);
    EXPECT_EQ(rows.offsets[5], 0);
    // Freeing a row empties it without shifting the rows behind it or lowering count, which is why
    // row 0 reads back as an empty string.
    tui_text_rows_free_row(&rows, 0);
    EXPECT_EQ(texts(rows), (Lines{"", "b", "c", "d", "e", "f"}));
    // Index 9 is past count 6, so nothing is rendered and 0 comes back.
    EXPECT_EQ(tui_text_rows_render(&rows, 9, "x", 10), 0);
    tui_text_rows_put(&rows, -1, tui_markup_to_cells("y", nullptr, nullptr), 1);
    tui_text_rows_free(&rows);
    EXPECT_EQ(rows.capacity, 0);
    EXPECT_EQ(rows.count, 0);
    EXPECT_EQ(rows.cells, nullptr);
}

TEST(TextRowsTest, DrawScrolled) {
    testkit::PtyScreen screen(6, 20);
    tui_text_rows_t rows;
    ASSERT_EQ(tui_text_rows_alloc(&rows, 4), 0);
    const char *const lines[] = {"abcdefgh", "<R>xyz", "<C>mid", "</B>bold"};
    tui_text_rows_set(&rows, lines, 4);
    // Justified to 10 columns, xyz gets offset 7 and mid gets (10 - 3) / 2 = 3; the unmarked rows
    // keep offset 0.
    tui_text_rows_justify(&rows, 10);
    WINDOW *window = newwin(6, 12, 0, 0);
    const struct {
        const char *name;
        // first and shown pick the rows, left is how many columns are scrolled off, and x and y
        // place the first drawn row in the window.
        int first, shown, left, x, y;
        Lines screen;
    } cases[] = {
        {"all", 0, 4, 0, 1, 0, {" abcdefgh", "        xyz", "    mid", " bold", ""}},
        // Cells that belong left of column x are left out.
        {"scrolled", 0, 4, 3, 1, 0, {" defgh", "     xyz", " mid", " d", ""}},
        {"from the second", 1, 2, 0, 0, 1, {"", "       xyz", "   mid", "", ""}},
        {"past the rows", 3, 4, 0, 0, 0, {"bold", "", "", "", ""}},
        {"past every cell", 0, 1, 12, 1, 0, {"", "", "", "", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        werase(window);
        // In the scrolled case a left of 3 cuts abc away, and xyz at offset 7 lands at column 1 +
        // 7 - 3 = 5.
        tui_text_rows_draw_scrolled(window, &rows, c.first, c.shown, c.left, c.x, c.y);
        wrefresh(window);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(screen.row(i), c.screen[i]) << "row " << i;
    }
    tui_text_rows_draw_scrolled(window, &rows, 0, 4, 0, 1, 0);
    wrefresh(window);
    // The bold markup of the fourth row carries over to its cells; row 3, column 1 holds its first
    // letter.
    EXPECT_TRUE(screen.cell(3, 1).attrs & A_BOLD);
    delwin(window);
}

}  // namespace
