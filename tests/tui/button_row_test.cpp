#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/tui/pty_screen.h"
#include "tui/button_row.h"

namespace {

// A row made from labels, every button placed by the test.
struct Row {
    explicit Row(const std::vector<const char *> &labels) {
        EXPECT_EQ(tui_button_row_init(&row, labels.data(), static_cast<int>(labels.size())), 0);
    }
    tui_button_row_t row;
};

struct Place {
    int x;
    int y;
};

std::vector<Place> places(const tui_button_row_t &row) {
    std::vector<Place> all;
    for (int i = 0; i < row.count; ++i)
        all.push_back({row.x[i], row.y[i]});
    return all;
}

void expect_places(const tui_button_row_t &row, const std::vector<Place> &expected) {
    std::vector<Place> got = places(row);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x, expected[i].x) << "button " << i;
        EXPECT_EQ(got[i].y, expected[i].y) << "button " << i;
    }
}

TEST(ButtonRowTest, GridPlaces) {
    const struct {
        const char *name;
        std::vector<const char *> labels;
        int rows, columns, gap, row_gap, top, border;
        std::vector<int> widths;
        std::vector<Place> places;
    } cases[] = {
        // The wizard's row: 8, 8 and 22 cells in a 77-cell box, gap 12.
        {"one row",
         {"[ Back ]", "[ Next ]", "[ Download and quit! ]"},
         1, 3, 12, 0, 1, 1,
         {8, 8, 22},
         {{6, 1}, {27, 1}, {48, 1}}},
        // Numbered column by column; each column as wide as its widest label.
        {"two by two",
         {"One", "Three", "Two", "Four"},
         2, 2, 10, 2, 2, 1,
         {5, 4},
         {{5, 2}, {5, 5}, {21, 2}, {21, 5}}},
        // More buttons than the grid holds: further columns take the widths of
        // columns 0, 1, ... again.
        {"past the grid",
         {"aa", "bbbb", "cccccc", "d", "e"},
         1, 3, 0, 0, 0, 0,
         {2, 4, 6},
         {{0, 0}, {2, 0}, {6, 0}, {12, 0}, {14, 0}}},
        // The last column is short of buttons: they do not count for its width.
        {"short last column",
         {"abc", "de", "fghij"},
         2, 2, 4, 0, 1, 0,
         {3, 5},
         {{2, 1}, {2, 2}, {9, 1}}},
        // An odd negative gap starts the first column at 0 (truncated toward
        // zero).
        {"negative gap", {"ab", "cd"}, 1, 2, -1, 0, 1, 1, {2, 2}, {{0, 1}, {2, 1}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Row r(c.labels);
        std::vector<int> widths(static_cast<size_t>(c.columns));
        int sum = tui_button_row_column_widths(&r.row, c.rows, c.columns, widths.data());
        EXPECT_EQ(widths, c.widths);
        int expected_sum = 0;
        for (int w : c.widths)
            expected_sum += w;
        EXPECT_EQ(sum, expected_sum);
        tui_button_grid_t grid = {.rows = c.rows,
                                  .columns = c.columns,
                                  .column_widths = widths.data(),
                                  .column_gap = c.gap,
                                  .row_gap = c.row_gap,
                                  .top = c.top,
                                  .border = c.border};
        tui_button_row_place_grid(&r.row, &grid);
        expect_places(r.row, c.places);
    }
}

TEST(ButtonRowTest, LinePlaces) {
    // The message box's row: first at (21 - 14) / 2, one border cell between;
    // the pager's: gap + 1, then gap cells between.
    Row box({"[ Yes ]", "[ No ]"});
    tui_button_row_place_line(&box.row, 3, 3, 1);
    expect_places(box.row, {{3, 3}, {11, 3}});
    tui_button_row_set_line(&box.row, 5);
    expect_places(box.row, {{3, 5}, {11, 5}});

    Row pager({"[ OK ]", "[ Back ]", "[ Save ]"});
    tui_button_row_place_line(&pager.row, 20, 17, 16);
    expect_places(pager.row, {{17, 20}, {39, 20}, {63, 20}});
    EXPECT_EQ(tui_button_row_width(&pager.row), 22);
}

TEST(ButtonRowTest, HitTest) {
    Row r({"[ Yes ]", "[ No ]"});
    tui_button_row_place_line(&r.row, 3, 3, 1);
    const struct {
        int x, y, button;
    } cases[] = {
        {3, 3, 0},   {9, 3, 0},  {10, 3, 0},  // the cell just after the label counts
        {11, 3, 1},  {16, 3, 1}, {17, 3, 1},  //
        {18, 3, -1}, {2, 3, -1},              // beside the row
        {5, 2, -1},  {5, 4, -1},              // another line
    };
    for (const auto &c : cases)
        EXPECT_EQ(tui_button_row_hit(&r.row, c.x, c.y), c.button) << c.x << "," << c.y;

    // A grid: the line decides first.
    Row grid({"aa", "bb"});
    int widths[] = {2};
    tui_button_grid_t g = {.rows = 2, .columns = 1, .column_widths = widths,
                           .column_gap = 0, .row_gap = 1, .top = 1, .border = 0};
    tui_button_row_place_grid(&grid.row, &g);
    EXPECT_EQ(tui_button_row_hit(&grid.row, 1, 1), 0);
    EXPECT_EQ(tui_button_row_hit(&grid.row, 1, 2), -1);
    EXPECT_EQ(tui_button_row_hit(&grid.row, 2, 3), 1);

    Row none({});
    EXPECT_EQ(tui_button_row_hit(&none.row, 0, 0), -1);
}

TEST(ButtonRowTest, Steps) {
    const struct {
        int current, count, step, wrap, expected;
    } cases[] = {
        {0, 3, 1, 0, 1},  {2, 3, 1, 0, -1}, {0, 3, -1, 0, -1}, {1, 3, 1, 0, 2},
        {0, 4, 2, 0, 2},  {3, 4, 2, 0, -1}, {2, 3, 1, 1, 0},   {0, 3, -1, 1, 2},
        {1, 1, 1, 1, 0},  {0, 0, 1, 1, -1}, {0, 0, 1, 0, -1},
        {5, 2, 1, 1, 0},  // a current index written out of range wraps into the row
    };
    for (const auto &c : cases)
        EXPECT_EQ(tui_button_row_step(c.current, c.count, c.step, c.wrap), c.expected)
            << c.current << " of " << c.count << " by " << c.step << " wrap " << c.wrap;
}

TEST(ButtonRowTest, DrawsLabelsAndTheCurrentOne) {
    testkit::PtyScreen screen(6, 40);
    Row r({"</B>[ Yes ]<!B>", "[ N\x1bo ]", "[ Later ]"});
    tui_button_row_place_line(&r.row, 2, 1, 2);
    chtype highlight = A_REVERSE | COLOR_PAIR(2);
    const struct {
        int current;
        int cursor_x;
    } cases[] = {{1, 10}, {0, 1}, {5, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.current);
        werase(stdscr);
        wmove(stdscr, 0, 0);
        tui_button_row_draw(stdscr, &r.row, c.current, highlight);
        if (c.cursor_x >= 0) {
            EXPECT_EQ(getcury(stdscr), 2);
            EXPECT_EQ(getcurx(stdscr), c.cursor_x);
        }
        wrefresh(stdscr);
        // A control byte in a label shows as "?".
        EXPECT_EQ(screen.row(2), " [ Yes ]  [ N?o ]  [ Later ]");
        for (int i = 0; i < r.row.count; ++i) {
            bool current = i == c.current;
            EXPECT_EQ((screen.cell(2, r.row.x[i]).attrs & A_REVERSE) != 0, current) << i;
            EXPECT_EQ(screen.cell(2, r.row.x[i]).pair, current ? 2 : 0) << i;
        }
        // The label's own attributes stay under the highlight.
        EXPECT_TRUE(screen.cell(2, 1).attrs & A_BOLD);
    }
}

TEST(TextRowsTest, RoomIsFixed) {
    tui_text_rows_t rows;
    ASSERT_EQ(tui_text_rows_alloc(&rows, 3), 0);
    const char *texts[] = {"<C>ab", nullptr, "<R>xyz", "dropped"};
    EXPECT_EQ(tui_text_rows_set(&rows, texts, 4), 1);  // one text found no room
    EXPECT_EQ(rows.count, 3);
    EXPECT_EQ(tui_text_rows_widest(&rows), 3);
    EXPECT_EQ(tui_text_rows_total(&rows), 5);
    tui_text_rows_justify(&rows, 10);
    EXPECT_EQ(rows.offsets[0], 4);
    EXPECT_EQ(rows.lengths[1], 0);  // none gives an empty row
    EXPECT_EQ(rows.offsets[2], 7);

    EXPECT_EQ(tui_text_rows_set(&rows, texts, 1), 0);
    EXPECT_EQ(rows.count, 1);
    EXPECT_EQ(rows.cells[1], nullptr);  // the rows left behind are freed
    EXPECT_EQ(rows.offsets[0], 0);      // until justified again
    EXPECT_EQ(tui_text_rows_set(&rows, texts, 3), 0);
    EXPECT_EQ(rows.count, 3);  // the room stays what it was made with
    EXPECT_EQ(tui_text_rows_set(&rows, nullptr, 2), 0);
    EXPECT_EQ(rows.count, 2);
    EXPECT_EQ(rows.lengths[0], 0);
    tui_text_rows_clear(&rows);
    EXPECT_EQ(rows.count, 0);
    EXPECT_EQ(rows.capacity, 3);
}

}  // namespace
