#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "fixtures/tui/pty_screen.h"
#include "fixtures/tui/sample_widget.h"

namespace {

// A colour pair as the attribute bits of a cell.
chtype cp(int n) { return static_cast<chtype>(COLOR_PAIR(n)); }

using testkit::PtyScreen;
using testkit::ScreenPos;

class DrawTest : public ::testing::Test {
protected:
    PtyScreen screen{10, 40};
};

TEST_F(DrawTest, WindowBoxAndWidgetBox) {
    WINDOW *win = newwin(4, 10, 1, 2);
    tui_draw_window_box(win, cp(9));
    EXPECT_EQ(screen.row(1), "  ┌────────┐");
    EXPECT_EQ(screen.row(2), "  │        │");
    EXPECT_EQ(screen.row(4), "  └────────┘");
    EXPECT_EQ(screen.cell(1, 2).pair, 9);

    // A part given as 0 is left out: here the vertical lines.
    werase(win);
    tui_draw_box(win, ACS_LTEE, ACS_RTEE, ACS_LLCORNER, ACS_LRCORNER, ACS_HLINE, 0, 0);
    EXPECT_EQ(screen.row(1), "  ├────────┤");
    EXPECT_EQ(screen.row(2), "");
    EXPECT_EQ(screen.row(4), "  └────────┘");
    delwin(win);
}

TEST_F(DrawTest, MultiByteTextShowsAsOneCharacter) {
    // A path from the configuration: its two-byte character must show whole.
    chtype *cells = tui_markup_to_cells("</B>/home/\xc3\xa9lodie/kits<!B>", nullptr, nullptr);
    tui_put_cells(stdscr, 3, 2, cells, TUI_POS_HORIZONTAL, 0, tui_cells_len(cells));
    wrefresh(stdscr);
    EXPECT_EQ(screen.row(2), "   /home/élodie/kits");
    EXPECT_EQ(screen.cell(2, 9).ch, L'é');
    EXPECT_TRUE(screen.cell(2, 9).attrs & A_BOLD);
    tui_free_cells(cells);

    tui_put_chars(stdscr, 0, 3, "na\xc3\xafve text", TUI_POS_HORIZONTAL, 0, 11);
    wrefresh(stdscr);
    EXPECT_EQ(screen.row(3), "naïve text");
}

TEST_F(DrawTest, OutsideTextStaysInItsRow) {
    // A boxed window of 12 columns with a row written inside its border: a
    // carriage return, a line feed or bytes that are not UTF-8 must not move
    // the writing elsewhere, nor take more columns than the row has.
    WINDOW *win = newwin(4, 12, 1, 0);
    const struct {
        const char *text;
        const char *shown;
    } cases[] = {
        {"ab\rXY", "ab?XY"},
        {"abcdefg\xe9\xe9", "abcdefg??"},
        {"a\nb", "a?b"},
        {"\x1b[2Jx\x7f", "?[2Jx?"},
    };
    for (const auto &c : cases) {
        int length = static_cast<int>(std::string(c.text).size());
        std::string shown(c.shown);
        std::string row = "│" + shown + std::string(10 - shown.size(), ' ') + "│";
        chtype *cells = tui_markup_to_cells(c.text, nullptr, nullptr);
        for (int writer = 0; writer < 2; ++writer) {
            werase(win);
            tui_draw_window_box(win, 0);
            if (writer == 0)
                tui_put_chars(win, 1, 1, c.text, TUI_POS_HORIZONTAL, 0, length);
            else
                tui_put_cells(win, 1, 1, cells, TUI_POS_HORIZONTAL, 0, length);
            wrefresh(win);
            SCOPED_TRACE(shown + (writer == 0 ? " (characters)" : " (cells)"));
            EXPECT_EQ(screen.row(1), "┌──────────┐");
            EXPECT_EQ(screen.row(2), row);
            EXPECT_EQ(screen.row(3), "│          │");
        }
        tui_free_cells(cells);
    }
    delwin(win);
}

TEST_F(DrawTest, RoomIsCountedInColumns) {
    // Three characters of two columns and three bytes each: from column 6
    // they fill the last six columns; from column 7 the third would cross
    // the edge and is left out.
    const char *wide = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e";
    chtype *cells = tui_markup_to_cells(wide, nullptr, nullptr);
    WINDOW *win = newwin(2, 12, 4, 0);
    const struct {
        bool as_cells;
        int x;
        wchar_t shown[3];  // at x, x + 2, x + 4
    } cases[] = {
        {false, 6, {L'\u65e5', L'\u672c', L'\u8a9e'}},
        {true, 6, {L'\u65e5', L'\u672c', L'\u8a9e'}},
        {false, 7, {L'\u65e5', L'\u672c', L' '}},
        {true, 7, {L'\u65e5', L'\u672c', L' '}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + (c.as_cells ? " (cells)" : " (characters)"));
        werase(win);
        mvwaddstr(win, 1, 0, "next row");
        if (c.as_cells)
            tui_put_cells(win, c.x, 0, cells, TUI_POS_HORIZONTAL, 0, 9);
        else
            tui_put_chars(win, c.x, 0, wide, TUI_POS_HORIZONTAL, 0, 9);
        wrefresh(win);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(screen.cell(4, c.x + 2 * k).ch, c.shown[k]) << k;
        EXPECT_EQ(screen.row(5), "next row");
    }
    tui_free_cells(cells);

    // A combining mark joins the character written before it; with none
    // before it in the run it shows as "?", never on the cell left of the run.
    werase(win);
    mvwaddch(win, 0, 0, '|');
    tui_put_chars(win, 1, 0, "\xcc\x81xe\xcc\x81y", TUI_POS_HORIZONTAL, 0, 7);
    auto chars_at = [win](int x) {
        cchar_t c{};
        wchar_t chars[CCHARW_MAX + 1] = {};
        attr_t attrs = 0;
        short pair = 0;
        mvwin_wch(win, 0, x, &c);
        getcchar(&c, chars, &attrs, &pair, nullptr);
        return std::wstring(chars);
    };
    EXPECT_EQ(chars_at(0), L"|");
    EXPECT_EQ(chars_at(1), L"?");
    EXPECT_EQ(chars_at(2), L"x");
    EXPECT_EQ(chars_at(3), L"e\u0301");
    EXPECT_EQ(chars_at(4), L"y");
    delwin(win);
}

TEST_F(DrawTest, HugeBlankRangesAreCutToTheWindow) {
    WINDOW *win = newwin(3, 10, 2, 5);
    for (int row = 0; row < 3; ++row)
        mvwaddstr(win, row, 0, "xxxxxxxxxx");
    tui_put_blanks(win, 0, 0, TUI_POS_HORIZONTAL, 0, INT_MAX);
    tui_put_blanks(win, 3, 0, TUI_POS_VERTICAL, INT_MIN, INT_MAX);
    tui_put_blanks(nullptr, 0, 0, TUI_POS_HORIZONTAL, 0, INT_MAX);
    wrefresh(win);
    // At most the last column (row) index of blanks, as for any characters.
    EXPECT_EQ(screen.row(2), "              x");
    EXPECT_EQ(screen.row(3), "     xxx xxxxxx");
    EXPECT_EQ(screen.row(4), "     xxxxxxxxxx");
    delwin(win);
}

TEST_F(DrawTest, WritersStayInsideTheWindow) {
    WINDOW *win = newwin(3, 10, 2, 5);
    chtype *cells = tui_markup_to_cells("abcdefghijklmnop", nullptr, nullptr);
    // Along a row: from column 6 only four cells fit; nothing wraps.
    tui_put_cells(win, 6, 0, cells, TUI_POS_HORIZONTAL, 0, 16);
    // Starting left of the window: the cells before column 0 are skipped.
    tui_put_cells(win, -2, 1, cells, TUI_POS_HORIZONTAL, 0, 5);
    // Down a column: three rows.
    tui_put_cells(win, 0, 0, cells, TUI_POS_VERTICAL, 10, 16);
    wrefresh(win);
    EXPECT_EQ(screen.row(2), "     k     abcd");
    EXPECT_EQ(screen.row(3), "     lde");
    EXPECT_EQ(screen.row(4), "     m");
    EXPECT_EQ(screen.row(5), "");
    tui_free_cells(cells);

    // Characters: at most the last column index, whatever the start; no read
    // past the end of the text.
    werase(win);
    tui_put_chars_attr(win, 0, 0, "0123456789AB", A_BOLD, TUI_POS_HORIZONTAL, 0, 12);
    tui_put_chars(win, 7, 1, "xyz", TUI_POS_HORIZONTAL, 1, 100);
    tui_put_blanks(win, 2, 0, TUI_POS_HORIZONTAL, 0, 3);
    wrefresh(win);
    EXPECT_EQ(screen.row(2), "     01   5678");
    EXPECT_TRUE(screen.cell(2, 5).attrs & A_BOLD);
    EXPECT_EQ(screen.row(3), "            yz");
    delwin(win);
}

TEST_F(DrawTest, ZeroCellsAreBlanksInTheirAttributes) {
    chtype cells[] = {'a', cp(5), 'b', 0};
    tui_put_cells(stdscr, 0, 0, cells, TUI_POS_HORIZONTAL, 0, 3);
    wrefresh(stdscr);
    EXPECT_EQ(screen.row(0), "a b");
    EXPECT_EQ(screen.cell(0, 1).pair, 5);
}

TEST_F(DrawTest, BellReachesTheTerminal) {
    ASSERT_FALSE(screen.output().find('\a') != std::string::npos);
    tui_beep();
    EXPECT_TRUE(screen.wait_for_output("\a"));
}

TEST_F(DrawTest, Segments) {
    tui_draw_segment(stdscr, 1, 0, 5, 0, '-');  // the end point itself is not drawn
    tui_draw_segment(stdscr, 0, 1, 0, 4, '|');
    tui_draw_segment(stdscr, 5, 2, 1, 2, 'x');  // backwards: nothing
    tui_draw_segment(stdscr, 10, 1, 14, 5, '\\');
    wrefresh(stdscr);
    EXPECT_EQ(screen.row(0), " ----");
    EXPECT_EQ(screen.row(1), "|         \\");
    EXPECT_EQ(screen.row(2), "|          \\");
    EXPECT_EQ(screen.row(3), "|           \\");
    EXPECT_EQ(screen.row(4), "             \\");
    EXPECT_EQ(screen.row(5), "");
}

TEST_F(DrawTest, TitleOnTheTopLineOfABoxedWidget) {
    tui_form_t *form = tui_form_create(stdscr);
    auto *widget = testkit::sample_widget_create(form, 2, 1, 20, 2, "<C><#RT></33> Info <!33><#LT>",
                                                 "<C>body", 1, 1);
    widget->ops->draw(widget, 1);
    ScreenPos title = screen.find("┤ Info ├");
    EXPECT_EQ(title.y, 1);
    EXPECT_EQ(title.x, 2 + 1 + (20 - 8) / 2);
    EXPECT_EQ(screen.cell(1, title.x + 2).pair, 33);
    EXPECT_TRUE(screen.contains("│        body        │"));

    tui_widget_set_background_markup(widget, "</5>");
    EXPECT_EQ(widget->background, cp(5));
    tui_form_destroy_widgets(form);
    tui_form_destroy(form);
}

TEST_F(DrawTest, ShiftMovesWindowsAndSubwindows) {
    WINDOW *win = newwin(3, 6, 1, 1);
    WINDOW *sub = subwin(stdscr, 1, 4, 6, 2);
    mvwaddstr(win, 1, 1, "win");
    mvwaddstr(sub, 0, 0, "sub");
    wrefresh(win);
    wrefresh(sub);
    tui_window_shift(win, 10, 2);
    tui_window_shift(sub, 20, 1);
    // The shift blanks the contents; what is written after it lands at the
    // new place, for a subwindow inside its parent too.
    mvwaddstr(win, 1, 1, "WIN");
    mvwaddstr(sub, 0, 0, "SUB");
    wrefresh(win);
    wrefresh(sub);
    EXPECT_EQ(getbegx(win), 11);
    EXPECT_EQ(getbegy(win), 3);
    EXPECT_EQ(screen.row(4), "            WIN");
    tui_window_refresh(stdscr);
    EXPECT_EQ(screen.row(7), "                      SUB");
    EXPECT_FALSE(screen.contains("sub"));
    // Off the screen: the window stays.
    tui_window_shift(win, 100, 0);
    EXPECT_EQ(getbegx(win), 11);
    tui_window_shift(nullptr, 1, 1);
    tui_window_delete(sub);
    tui_window_delete(win);
    tui_window_delete(nullptr);
}

}  // namespace

namespace {

TEST(WindowBoundsTest, NoWindowIsMadeOrDrawnPastTheTerminal) {
    PtyScreen screen(10, 40);
    const struct {
        int height, width, y, x;
        bool made;
    } boxes[] = {
        {10, 40, 0, 0, true},  {3, 5, 7, 35, true},   {3, 5, 8, 35, false}, {3, 5, 7, 36, false},
        {3, 5, -1, 0, false},  {3, 5, 0, -1, false},  {0, 5, 0, 0, false},  {11, 1, 0, 0, false},
    };
    for (const auto &b : boxes) {
        WINDOW *window = tui_window_new(b.height, b.width, b.y, b.x);
        EXPECT_EQ(window != nullptr, b.made) << b.height << "x" << b.width << " at " << b.y << ","
                                             << b.x;
        if (window != nullptr)
            delwin(window);
    }

    // A window that a shrink leaves past the right edge is not drawn, not
    // even its part that the terminal still holds, until it fits again.
    WINDOW *window = tui_window_new(3, 20, 2, 15);
    ASSERT_NE(window, nullptr);
    mvwaddstr(window, 1, 0, "left part");
    screen.set_size(10, 30);
    resize_term(10, 30);
    EXPECT_FALSE(tui_window_on_screen(window));
    tui_refresh(window);
    tui_window_erase(window);
    mvwaddstr(window, 1, 0, "left part");
    tui_refresh(window);
    EXPECT_FALSE(screen.contains("left part")) << screen.text();
    screen.set_size(10, 40);
    resize_term(10, 40);
    tui_refresh(window);
    EXPECT_EQ(screen.row(3), std::string(15, ' ') + "left part");
    delwin(window);
}

}  // namespace
