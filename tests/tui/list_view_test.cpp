#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/curses.h"
#include "tui/list_view.h"

namespace {

tui_list_view_t view_of(int items, int rows, int current = 0) {
    tui_list_view_t view;
    tui_list_view_setup(&view, items, rows);
    tui_list_view_set_current(&view, current);
    return view;
}

// The three numbers that say what the rows show, and the invariant.
void expect_place(const tui_list_view_t &view, int top, int current, const std::string &what) {
    EXPECT_EQ(view.top_item, top) << what;
    EXPECT_EQ(view.current_item, current) << what;
    EXPECT_EQ(view.current_row, current - top) << what;
    EXPECT_GE(view.top_item, 0) << what;
    EXPECT_LE(view.top_item, view.max_top_item) << what;
}

TEST(ListViewTest, Setup) {
    struct Case {
        int items, rows;
        int view_rows, max_top;
        float step;
        int toggle_size;
    } cases[] = {
        {20, 10, 10, 10, 0.5f, 1},
        {4, 10, 4, 0, 2.5f, 3},  // the toggle covers the bar in the
                                 // share of one item
        {10, 10, 10, 0, 1.0f, 1},
        {12, 8, 8, 4, 8.0f / 12, 1},
        {0, 5, 0, 0, 1.0f, 1},  // empty
        {3, 0, 0, 2, 1.0f, 1},  // a box with no row inside: the top row follows the item
        {-4, -2, 0, 0, 1.0f, 1},
    };
    for (const Case &c : cases) {
        tui_list_view_t view = view_of(c.items, c.rows);
        std::string what = std::to_string(c.items) + " in " + std::to_string(c.rows);
        EXPECT_EQ(view.view_rows, c.view_rows) << what;
        EXPECT_EQ(view.max_top_item, c.max_top) << what;
        EXPECT_FLOAT_EQ(view.scrollbar_step, c.step) << what;
        EXPECT_EQ(view.toggle_size, c.toggle_size) << what;
        EXPECT_EQ(view.last_item, std::max(c.items, 0) - 1) << what;
    }
}

TEST(ListViewTest, SetCurrent) {
    struct Case {
        int items, rows, top_before, index;
        int top, current;
    } cases[] = {
        {10, 4, 0, 8, 6, 8},                       // scrolled as far as the list goes
        {10, 4, 0, 5, 5, 5},                       // to the top row
        {10, 4, 3, 5, 3, 5},                       // already on a row: stays there
        {10, 4, 3, 2, 2, 2},                       // above the rows
        {10, 4, 6, -3, 0, 0},                      // before the first: the first
        {10, 4, 0, 99, 6, 9},                      // past the last: the last, at the bottom
        {3, 4, 0, 7, 0, 2},   {0, 4, 0, 3, 0, 0},  // empty: always item 0
    };
    for (const Case &c : cases) {
        tui_list_view_t view = view_of(c.items, c.rows, c.top_before);
        view.top_item = c.top_before;
        view.current_row = view.current_item - view.top_item;
        tui_list_view_set_current(&view, c.index);
        expect_place(view, c.top, c.current, "index " + std::to_string(c.index));
    }
}

TEST(ListViewTest, Keys) {
    struct Case {
        const char *what;
        int items, rows, current;
        std::vector<int> keys;
        tui_list_move_t last;  // what the last key did
        int top, now;          // top and current after the keys
    } cases[] = {
        {"down to the last row, then scrolled",
         5,
         2,
         0,
         {KEY_DOWN, KEY_DOWN},
         TUI_LIST_MOVED,
         1,
         2},
        {"down on the last item", 5, 2, 4, {KEY_DOWN}, TUI_LIST_OFF_LAST, 3, 4},
        {"up on the first item", 5, 2, 0, {KEY_UP}, TUI_LIST_OFF_FIRST, 0, 0},
        {"up from the top row scrolls", 5, 2, 4, {KEY_UP, KEY_UP, KEY_UP}, TUI_LIST_MOVED, 1, 1},
        {"end, page up, page up", 3, 2, 0, {KEY_END, KEY_PPAGE, KEY_PPAGE}, TUI_LIST_BELL, 0, 1},
        {"end then page up near the top is home",
         12,
         8,
         0,
         {KEY_END, KEY_PPAGE},
         TUI_LIST_MOVED,
         0,
         0},
        {"page down by rows - 1", 10, 4, 0, {KEY_NPAGE}, TUI_LIST_MOVED, 3, 3},
        {"page down onto the last page", 10, 4, 0, {KEY_NPAGE, KEY_NPAGE}, TUI_LIST_MOVED, 6, 6},
        {"page down at the last page",
         10,
         4,
         0,
         {KEY_NPAGE, KEY_NPAGE, KEY_NPAGE},
         TUI_LIST_BELL,
         6,
         6},
        {"page down past the last page is end", 10, 4, 5, {KEY_NPAGE}, TUI_LIST_MOVED, 6, 9},
        {"page up by rows - 1", 10, 4, 9, {KEY_PPAGE}, TUI_LIST_MOVED, 3, 6},
        {"a list that fits has no page", 3, 4, 0, {KEY_NPAGE}, TUI_LIST_BELL, 0, 0},
        // One row: a page is still one row, never none.
        {"one row, page down", 5, 1, 0, {KEY_NPAGE, KEY_NPAGE}, TUI_LIST_MOVED, 2, 2},
        {"one row, page up", 5, 1, 3, {KEY_PPAGE}, TUI_LIST_MOVED, 2, 2},
        {"two rows, page down", 5, 2, 0, {KEY_NPAGE}, TUI_LIST_MOVED, 1, 1},
        {"home", 10, 4, 8, {KEY_HOME}, TUI_LIST_MOVED, 0, 0},
        {"end", 10, 4, 0, {KEY_END}, TUI_LIST_MOVED, 6, 9},
        {"empty: down", 0, 4, 0, {KEY_DOWN}, TUI_LIST_BELL, 0, 0},
        {"empty: up", 0, 4, 0, {KEY_UP}, TUI_LIST_OFF_FIRST, 0, 0},
        {"empty: page down", 0, 4, 0, {KEY_NPAGE}, TUI_LIST_BELL, 0, 0},
        {"empty: page up", 0, 4, 0, {KEY_PPAGE}, TUI_LIST_BELL, 0, 0},
        {"empty: end", 0, 4, 0, {KEY_END}, TUI_LIST_MOVED, 0, 0},
        {"empty: right", 0, 4, 0, {KEY_RIGHT}, TUI_LIST_BELL, 0, 0},
        {"no row inside: down follows", 3, 0, 0, {KEY_DOWN, KEY_DOWN}, TUI_LIST_MOVED, 2, 2},
        {"another key", 5, 2, 1, {'x'}, TUI_LIST_NOT_MINE, 0, 1},
    };
    for (const Case &c : cases) {
        tui_list_view_t view = view_of(c.items, c.rows, c.current);
        tui_list_move_t last = TUI_LIST_NOT_MINE;
        for (int key : c.keys)
            last = tui_list_view_key(&view, key);
        EXPECT_EQ(last, c.last) << c.what;
        expect_place(view, c.top, c.now, c.what);
    }
}

TEST(ListViewTest, HorizontalOffset) {
    tui_list_view_t view = view_of(4, 4);
    tui_list_view_set_width(&view, 30, 27);
    ASSERT_EQ(view.max_left_offset, 3);
    struct Step {
        int key;
        tui_list_move_t move;
        int offset;
    } steps[] = {
        {KEY_LEFT, TUI_LIST_BELL, 0},   {KEY_RIGHT, TUI_LIST_MOVED, 1},
        {KEY_RIGHT, TUI_LIST_MOVED, 2}, {KEY_RIGHT, TUI_LIST_MOVED, 3},
        {KEY_RIGHT, TUI_LIST_BELL, 3},  {'|', TUI_LIST_MOVED, 0},
        {'$', TUI_LIST_MOVED, 3},       {KEY_LEFT, TUI_LIST_MOVED, 2},
    };
    for (const Step &s : steps) {
        EXPECT_EQ(tui_list_view_key(&view, s.key), s.move) << s.key;
        EXPECT_EQ(view.left_offset, s.offset) << s.key;
    }
    // Narrower texts: the offset comes back within them.
    tui_list_view_set_width(&view, 28, 27);
    EXPECT_EQ(view.max_left_offset, 1);
    EXPECT_EQ(view.left_offset, 1);
    tui_list_view_set_width(&view, 10, 27);
    EXPECT_EQ(view.max_left_offset, 0);
    EXPECT_EQ(view.left_offset, 0);
}

TEST(ListViewTest, FewerItemsKeepNoItemPastTheEnd) {
    struct Case {
        int items_before, current_before, items_after;
        int top, current;
    } cases[] = {
        {10, 9, 3, 0, 2},                      // the current item is gone: the last one
        {10, 9, 8, 4, 7},  {10, 3, 10, 0, 3},  // still there: kept on its row
        {10, 8, 10, 6, 8}, {10, 8, 9, 5, 8},  // one item less: the top row moves up, the item stays
        {10, 9, 0, 0, 0},  {0, 0, 5, 0, 0},
    };
    for (const Case &c : cases) {
        tui_list_view_t view = view_of(c.items_before, 4, c.current_before);
        tui_list_view_setup(&view, c.items_after, 4);
        expect_place(view, c.top, c.current, std::to_string(c.items_after) + " items after");
    }
}

TEST(ListViewTest, ClickRowToItem) {
    // 20 items in 5 rows, scrolled to item 7 on top.
    tui_list_view_t view = view_of(20, 5, 7);
    ASSERT_EQ(view.top_item, 7);
    struct Case {
        int row, item;
    } cases[] = {{0, 7}, {4, 11}, {5, -1}, {-1, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(tui_list_view_item_at(&view, c.row), c.item) << c.row;
    // Rows below the last item show none.
    tui_list_view_t short_list = view_of(3, 5);
    EXPECT_EQ(tui_list_view_item_at(&short_list, 2), 2);
    EXPECT_EQ(tui_list_view_item_at(&short_list, 3), -1);
    tui_list_view_t empty = view_of(0, 5);
    EXPECT_EQ(tui_list_view_item_at(&empty, 0), -1);
}

TEST(ListViewTest, ToggleRow) {
    struct Case {
        int items, rows, current, toggle;
    } cases[] = {
        {20, 10, 19, 9},  {20, 10, 0, 0}, {4, 10, 3, 7},
        {44, 26, 22, 13},  // 26 / 44 x 22 is 13 exactly: no rounding takes it to 12
        {5, 0, 4, 0},     {0, 6, 0, 0},
    };
    for (const Case &c : cases) {
        tui_list_view_t view = view_of(c.items, c.rows, c.current);
        EXPECT_EQ(tui_list_view_toggle(&view), c.toggle) << c.items << " in " << c.rows;
        EXPECT_EQ(view.toggle_row, c.toggle);
    }
}

}  // namespace

namespace {

// A view put back on a list made anew (for another size of the terminal, or
// with fewer items): the item that was current stays current and shown, on
// the top row the user had scrolled to where that still shows it.
TEST(ListViewTest, AViewPutBack) {
    struct Case {
        int items, rows;
        int top, current, left;  // as kept
        int want_top, want_current;
        const char *what;
    } cases[] = {
        {20, 10, 5, 8, 0, 5, 8, "as it stood"},
        {20, 10, 0, 0, 0, 0, 0, "at the start"},
        {20, 10, 10, 19, 0, 10, 19, "at the end"},
        {20, 10, 2, 15, 0, 10, 15, "a top that would hide the item: the item scrolled up"},
        {12, 10, 5, 8, 0, 2, 8, "fewer items: the top at most the last top"},
        {5, 10, 3, 9, 0, 0, 4, "the item gone: the last one"},
        {20, 10, -3, -1, 0, 0, 0, "out of range below"},
        {0, 10, 4, 4, 0, 0, 0, "no items"},
    };
    for (const Case &c : cases) {
        tui_list_view_t view = view_of(c.items, c.rows);
        tui_list_view_show(&view, c.top, c.current, c.left);
        expect_place(view, c.want_top, c.want_current, c.what);
    }
    tui_list_view_t wide = view_of(20, 10);
    tui_list_view_set_width(&wide, 50, 30);
    tui_list_view_show(&wide, 0, 0, 7);
    EXPECT_EQ(wide.left_offset, 7);
    tui_list_view_show(&wide, 0, 0, 99);
    EXPECT_EQ(wide.left_offset, wide.max_left_offset);
}

}  // namespace
