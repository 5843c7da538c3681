/*
 * Checks the layout helpers against tables of cases: text justification offsets, sizes resolved
 * against a parent, window placement inside a parent, and title rows split and justified inside a
 * bordered widget. Placement and title checks open a 25 by 80 pseudo-terminal screen, since they
 * work on curses windows.
 */
#include <gtest/gtest.h>

#include "fixtures/tui/pty_screen.h"
#include "fixtures/tui/sample_widget.h"

namespace {

// Centring rounds down: width 20 and length 5 give (20 - 5) / 2 = 7; a length at or over the width
// gives 0, and a plain number such as 3 comes back as the offset.
TEST(GeometryTest, JustifyOffset) {
    struct Case {
        int width, length, justification, offset;
    } cases[] = {
        {20, 5, TUI_POS_RIGHT, 15}, {20, 5, TUI_POS_CENTER, 7}, {20, 5, TUI_POS_LEFT, 0},
        {20, 20, TUI_POS_RIGHT, 0}, {20, 25, TUI_POS_CENTER, 0}, {20, 5, 3, 3},
        {0, 0, TUI_POS_CENTER, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tui_justify_offset(c.width, c.length, c.justification), c.offset)
            << c.width << " " << c.length << " " << c.justification;
}

// A negative request is taken from the parent (80 - 10 = 70), a positive one gains the extra (30 +
// 5 = 35), and results are held between 0 and the parent.
TEST(GeometryTest, ResolveSize) {
    struct Case {
        int parent, requested, extra, size;
    } cases[] = {
        {80, -10, 5, 70}, {80, 100, 5, 80}, {80, 30, 5, 35}, {80, 0, 5, 80},
        {80, TUI_POS_FULL, 5, 80}, {80, -100, 5, 80}, {80, -80, 0, 0}, {0, 10, 2, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tui_resolve_size(c.parent, c.requested, c.extra), c.size)
            << c.parent << " " << c.requested << " " << c.extra;
}

TEST(GeometryTest, AlignPositionInsideTheParent) {
    testkit::PtyScreen screen(25, 80);
    WINDOW *parent = stdscr;
    // Centring 10 by 2 here gives column 20 + (40 - 10) / 2 = 35 and row 5 + (10 - 2) / 2 = 9.
    WINDOW *inner = newwin(10, 40, 5, 20);  // begins at column 20, row 5
    struct Case {
        WINDOW *parent;
        int x, y, width, height;
        int want_x, want_y;
    } cases[] = {
        {parent, 70, 0, 20, 3, 60, 0},
        {parent, TUI_POS_CENTER, TUI_POS_CENTER, 20, 5, 30, 10},
        {parent, TUI_POS_RIGHT, TUI_POS_BOTTOM, 20, 5, 60, 20},
        {parent, TUI_POS_LEFT, TUI_POS_TOP, 20, 5, 0, 0},
        {parent, 70, 30, 100, 40, 0, 0},       // larger than the parent: its origin
        {parent, TUI_POS_CENTER, 3, 100, 3, 0, 3},
        {parent, TUI_POS_TOP, TUI_POS_LEFT, 20, 5, 60, 20},  // codes of the other axis: numbers
        {inner, 0, 0, 10, 2, 20, 5},            // clamped up into the parent
        {inner, TUI_POS_CENTER, TUI_POS_CENTER, 10, 2, 35, 9},
        {inner, 100, 100, 10, 2, 50, 13},
        {nullptr, 5, 5, 10, 2, -1, -1},
    };
    for (const Case &c : cases) {
        int x = c.x, y = c.y;
        tui_align_position(c.parent, &x, &y, c.width, c.height);
        EXPECT_EQ(x, c.want_x) << c.x << "," << c.y;
        EXPECT_EQ(y, c.want_y) << c.x << "," << c.y;
    }
    delwin(inner);
}

// Offsets are taken inside the border: with width 20 the inner width is 18, so "Top" centres at
// (18 - 3) / 2 = 7 and "Bottom" ends at 18 - 6 = 12.
TEST(GeometryTest, TitleRowsAndNeededWidth) {
    testkit::PtyScreen screen(25, 80);
    auto *widget = tui_widget_alloc<testkit::sample_widget_t>(&testkit::SAMPLE_OPS);
    widget->boxed = 1;
    widget->border_width = 1;
    struct Case {
        const char *title;
        int width;
        int needed;
        std::vector<int> offsets;
        std::vector<int> lengths;
    } cases[] = {
        {"<C>Top\n<R>Bottom", 20, 20, {7, 12}, {3, 6}},
        {"<C>A rather long title line", 10, 26, {0}, {24}},
        {"left\n\n<C>x", 12, 12, {0, 0, 4}, {4, 0, 1}},
        {"anything", -10, 11, {0}, {8}},  // a negative width is taken as it is
        {nullptr, 15, 15, {}, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(tui_widget_set_title(widget, c.title, c.width), c.needed) << c.title;
        ASSERT_EQ(widget->title_count, static_cast<int>(c.offsets.size()));
        for (int i = 0; i < widget->title_count; ++i) {
            EXPECT_EQ(widget->title_offsets[i], c.offsets[i]) << c.title << " row " << i;
            EXPECT_EQ(widget->title_lengths[i], c.lengths[i]) << c.title << " row " << i;
        }
    }
    // Without a widget the given width comes back unchanged.
    EXPECT_EQ(tui_widget_set_title(nullptr, "x", 4), 4);
    tui_widget_destroy(widget);
}

}  // namespace
