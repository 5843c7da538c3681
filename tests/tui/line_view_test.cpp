/*
 * Checks the line view helpers against tables of expected numbers: the furthest top line and left
 * offset for a text, the mapping from keys to moves, how each move changes a view and whether it
 * is reported as taken, the page step, and clamping. Each table row runs in a loop, with a trace
 * or a streamed message that names the failing case. Views are built as aggregates with designated
 * initializers, so any field left out starts at zero.
 */
#include <gtest/gtest.h>

#include "tui/curses.h"
#include "tui/line_view.h"

namespace {

// The margin is added only when the lines outnumber the rows: 30 - 20 + 1 = 11 and 3 - 0 + 1 = 4,
// but 20 lines in 20 rows and an empty text both stay at 0.
TEST(LineViewTest, Limits) {
    const struct {
        int count, rows, margin, max_top;
    } tops[] = {
        {30, 20, 1, 11},  // one empty row shows under the last line at the end
        {20, 20, 1, 0},   // all fit
        {21, 20, 1, 2},
        {12, 10, 0, 2},  // without the empty row
        {5, 10, 0, 0},
        {0, 0, 1, 0},
        {3, 0, 1, 4},  // no rows at all
    };
    for (const auto &c : tops)
        EXPECT_EQ(tui_line_view_max_top(c.count, c.rows, c.margin), c.max_top)
            << c.count << " lines in " << c.rows << " rows";

    // Offsets follow the same rule on cells: 79 cells in 78 columns give 1 + 1 = 2, 78 in 78 give
    // 0, and a widest of -1 gives 0.
    const struct {
        int widest, width, margin, max_left;
    } lefts[] = {
        {80, 78, 1, 3}, {78, 78, 1, 0}, {79, 78, 1, 2}, {-1, 78, 1, 0},
        {70, 60, 0, 10}, {50, 60, 0, 0},
    };
    for (const auto &c : lefts)
        EXPECT_EQ(tui_line_view_max_left(c.widest, c.width, c.margin), c.max_left)
            << c.widest << " cells in " << c.width;
}

// Named keys and plain characters both map to moves; characters missing from the table, such as
// 'L', 'l' and space, give no move.
TEST(LineViewTest, KeysThatMoveTheView) {
    const struct {
        int key;
        tui_view_move_t move;
    } cases[] = {
        {KEY_UP, TUI_VIEW_LINE_UP},         {KEY_DOWN, TUI_VIEW_LINE_DOWN},
        {KEY_LEFT, TUI_VIEW_COLUMN_LEFT},   {KEY_RIGHT, TUI_VIEW_COLUMN_RIGHT},
        {KEY_HOME, TUI_VIEW_FIRST_COLUMN},  {KEY_END, TUI_VIEW_LAST_COLUMN},
        {KEY_PPAGE, TUI_VIEW_PAGE_UP},      {KEY_NPAGE, TUI_VIEW_PAGE_DOWN},
        {'1', TUI_VIEW_FIRST_LINE},         {'<', TUI_VIEW_FIRST_LINE},
        {'g', TUI_VIEW_FIRST_LINE},         {'>', TUI_VIEW_LAST_LINE},
        {'G', TUI_VIEW_LAST_LINE},          {'L', TUI_VIEW_NO_MOVE},
        {'l', TUI_VIEW_NO_MOVE},            {' ', TUI_VIEW_NO_MOVE},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tui_line_view_key_move(c.key), c.move) << c.key;
}

// A view of 30 lines in 20 rows, lines up to 90 cells in 78 columns, as a
// pager shows them: the furthest top line 11, the furthest offset 13.
tui_line_view_t pager_view(int top, int left) {
    // The maximums are set by hand and agree with the Limits rules: 30 - 20 + 1 = 11 lines and 90
    // - 78 + 1 = 13 cells.
    return {.line_count = 30,
            .view_rows = 20,
            .top_line = top,
            .max_top_line = 11,
            .left_offset = left,
            .max_left_offset = 13,
            .widest_line = 90};
}

// taken is what the move returns: 1 when it applies and 0 when the view already stands at the
// limit in that direction, yet first line and half up at the top still return 1 though nothing
// changes.
TEST(LineViewTest, Moves) {
    const struct {
        const char *name;
        tui_line_view_t view;
        tui_view_move_t move;
        int taken;
        int top, left;
    } cases[] = {
        {"up", pager_view(5, 0), TUI_VIEW_LINE_UP, 1, 4, 0},
        {"up at the top", pager_view(0, 0), TUI_VIEW_LINE_UP, 0, 0, 0},
        {"down", pager_view(5, 0), TUI_VIEW_LINE_DOWN, 1, 6, 0},
        {"down at the end", pager_view(11, 0), TUI_VIEW_LINE_DOWN, 0, 11, 0},
        {"left", pager_view(0, 4), TUI_VIEW_COLUMN_LEFT, 1, 0, 3},
        {"left at the edge", pager_view(0, 0), TUI_VIEW_COLUMN_LEFT, 0, 0, 0},
        {"right", pager_view(0, 12), TUI_VIEW_COLUMN_RIGHT, 1, 0, 13},
        {"right at the end", pager_view(0, 13), TUI_VIEW_COLUMN_RIGHT, 0, 0, 13},
        {"first column", pager_view(3, 9), TUI_VIEW_FIRST_COLUMN, 1, 3, 0},
        {"last column", pager_view(3, 0), TUI_VIEW_LAST_COLUMN, 1, 3, 13},
        // Next page from the top goes straight to the end: 0 + 20 is not
        // below 11.
        {"page down from the top", pager_view(0, 0), TUI_VIEW_PAGE_DOWN, 1, 11, 0},
        {"page down at the end", pager_view(11, 0), TUI_VIEW_PAGE_DOWN, 0, 11, 0},
        {"page up", pager_view(11, 0), TUI_VIEW_PAGE_UP, 1, 0, 0},
        {"page up at the top", pager_view(0, 0), TUI_VIEW_PAGE_UP, 0, 0, 0},
        {"first line", pager_view(7, 2), TUI_VIEW_FIRST_LINE, 1, 0, 2},
        {"first line at the top", pager_view(0, 0), TUI_VIEW_FIRST_LINE, 1, 0, 0},
        {"last line", pager_view(2, 0), TUI_VIEW_LAST_LINE, 1, 11, 0},
        // Halfway to the end: (4 + 30) / 2 = 17 is not below 11.
        {"half down past the end", pager_view(4, 0), TUI_VIEW_HALF_DOWN, 0, 4, 0},
        {"half up", pager_view(9, 0), TUI_VIEW_HALF_UP, 1, 4, 0},
        {"half up at the top", pager_view(0, 0), TUI_VIEW_HALF_UP, 1, 0, 0},
        {"no move", pager_view(3, 3), TUI_VIEW_NO_MOVE, 0, 3, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case moves its own copy, so one case's move never carries into the next.
        tui_line_view_t view = c.view;
        EXPECT_EQ(tui_line_view_move(&view, c.move), c.taken);
        EXPECT_EQ(view.top_line, c.top);
        EXPECT_EQ(view.left_offset, c.left);
    }
}

TEST(LineViewTest, PagesInALongText) {
    // 100 lines in 10 rows: pages of 9 rows, the last one cut to the end.
    tui_line_view_t view{.line_count = 100, .view_rows = 10, .max_top_line = 90};
    // Each page moves by the page step, 9 for 10 rows, so the tenth page lands exactly on
    // max_top_line 90.
    const int downs[] = {9, 18, 27, 36, 45, 54, 63, 72, 81, 90};
    for (int top : downs) {
        EXPECT_EQ(tui_line_view_move(&view, TUI_VIEW_PAGE_DOWN), 1);
        EXPECT_EQ(view.top_line, top);
    }
    // At max_top_line another page down is refused and returns 0.
    EXPECT_EQ(tui_line_view_move(&view, TUI_VIEW_PAGE_DOWN), 0);
    const int ups[] = {81, 72, 63, 54, 45, 36, 27, 18, 9, 0};
    for (int top : ups) {
        EXPECT_EQ(tui_line_view_move(&view, TUI_VIEW_PAGE_UP), 1);
        EXPECT_EQ(view.top_line, top);
    }
    // Halfway down: (0 + 100) / 2 = 50, then 75, then 87; 93 is past 90.
    const int halves[] = {50, 75, 87};
    for (int top : halves) {
        EXPECT_EQ(tui_line_view_move(&view, TUI_VIEW_HALF_DOWN), 1);
        EXPECT_EQ(view.top_line, top);
    }
    // A refused half move leaves top_line where it was instead of clamping it to 90.
    EXPECT_EQ(tui_line_view_move(&view, TUI_VIEW_HALF_DOWN), 0);
    EXPECT_EQ(view.top_line, 87);
}

TEST(LineViewTest, AViewOfOneRowStillPages) {
    // One row less than the view would be no move at all.
    const struct {
        int rows, step;
    } steps[] = {{1, 1}, {0, 1}, {2, 1}, {3, 2}, {20, 19}};
    for (const auto &c : steps) {
        tui_line_view_t view{.view_rows = c.rows};
        EXPECT_EQ(tui_line_view_page_step(&view), c.step) << c.rows;
    }
    tui_line_view_t view{.line_count = 5, .view_rows = 1, .max_top_line = 4};
    for (int top = 1; top <= 4; ++top) {
        EXPECT_EQ(tui_line_view_move(&view, TUI_VIEW_PAGE_DOWN), 1);
        EXPECT_EQ(view.top_line, top);
    }
    EXPECT_EQ(tui_line_view_move(&view, TUI_VIEW_PAGE_UP), 1);
    EXPECT_EQ(view.top_line, 3);
}

TEST(LineViewTest, ClampKeepsTheViewInsideTheText) {
    // A negative maximum acts as 0, so in the last case both fields end at 0 rather than below it.
    const struct {
        int top, left, max_top, max_left, want_top, want_left;
    } cases[] = {
        {15, 20, 11, 13, 11, 13}, {-3, -1, 11, 13, 0, 0}, {4, 4, 11, 13, 4, 4},
        {4, 4, 0, 0, 0, 0},       {4, 4, -2, -5, 0, 0},
    };
    for (const auto &c : cases) {
        tui_line_view_t view{.top_line = c.top,
                             .max_top_line = c.max_top,
                             .left_offset = c.left,
                             .max_left_offset = c.max_left};
        // Values above the maximum drop to it, and negative ones rise to 0: 15 and 20 become 11
        // and 13.
        tui_line_view_clamp(&view);
        EXPECT_EQ(view.top_line, c.want_top);
        EXPECT_EQ(view.left_offset, c.want_left);
    }
}

}  // namespace
