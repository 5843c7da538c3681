/*
 * Tests the multi-row text area on the shared 25 x 80 pseudo-terminal form. They cover keys and
 * their bells, the layout of text in rows of the entry's width with scrolling, wide and combining
 * characters, hidden display and the paste buffer shared with fields. They also cover drawing,
 * moving, running over key lists or the terminal, hooks, setters and failed creation. Each test
 * builds its areas through make, which passes an AreaShape to the creator, and reads the results
 * back both from the area's fields and from the screen's cells. With the default shape the entry
 * shows 3 of 5 rows of 10 columns inside a box at column 2, row 2. Its cells are therefore rows 3
 * to 5, columns 3 to 12, and its buffer holds 51 bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/context.h"
#include "fixtures/testkit.h"
#include "text_screen.h"

namespace {

using namespace texttest;

// The creator's arguments in their order, with the defaults most tests use; a test changes only
// the members it varies.
struct AreaShape {
    int x = 2;
    int y = 2;
    const char *title = nullptr;
    const char *label = nullptr;
    chtype attr = 0;
    chtype filler = '.';
    tui_display_t display = TUI_DISPLAY_MIXED;
    int width = 10;
    int rows = 3;
    int logical_rows = 5;
    int min_length = 0;
    int boxed = 1;
    int shadow = 0;
};

class TextAreaTest : public TextKindTest {
protected:
    tui_textarea_t *make(const AreaShape &s = {}) {
        tui_textarea_t *area = tui_textarea_create(form, s.x, s.y, s.title, s.label, s.attr,
                                                   s.filler, s.display, s.width, s.rows,
                                                   s.logical_rows, s.min_length, s.boxed,
                                                   s.shadow);
        // EXPECT rather than ASSERT, so a failed creation is reported but the helper still
        // returns, passing the null on.
        EXPECT_NE(area, nullptr);
        return area;
    }
    // The rows of the default area's entry (rows 3 to 5, columns 3 to 12).
    std::vector<std::string> entry() const {
        return {at(3, 3, 10), at(4, 3, 10), at(5, 3, 10)};
    }
    // What those rows must show for a text scrolled to top.
    static std::vector<std::string> shown(const std::string &text, int top) {
        std::vector<std::string> rows;
        for (int r = 0; r < 3; ++r) {
            // Plain ASCII only: one byte per cell, so row r of the view starts at byte (top + r) *
            // 10. With 45 letters and top 2 the rows start at 20, 30 and 40, and the last holds
            // five letters and five filler dots.
            size_t from = static_cast<size_t>((top + r) * 10);
            std::string part = from < text.size() ? text.substr(from, 10) : "";
            rows.push_back(part + std::string(10 - part.size(), '.'));
        }
        return rows;
    }
};

// Character i is 'a' + i % 26, so the 51st character (index 50) is y.
std::string letters(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

// Every key on an area of 3 rows of 10 columns holding 5 rows of text (51
// characters). The area starts with its text, the cursor after it.
TEST_F(TextAreaTest, Keys) {
    // The lengths are set against rows of 10: 25 fills rows 0 to 2, 45 runs into row 4 beyond the
    // three in view, and 51 fills the buffer. With letters(29) the cursor sits at row 2, column 9;
    // typing x moves it to index 30, text row 3, so the view scrolls to top 1.
    const std::string t25 = letters(25), t45 = letters(45), t51 = letters(51);
    // top is the first text row in view, and row and column place the cursor within the view.
    // bells counts the bells rung during the keys, ended is the last key's answer and exit the
    // recorded reason. In the Down on the last row case, two Downs after Home reach view row 2,
    // two more scroll top to 2 with the cursor on text row 4, and the fifth rings.
    const struct {
        const char *name;
        tui_display_t display;
        int min_length;
        std::string text;
        std::vector<int> keys;
        std::string expected;
        int top, row, column;
        int bells;
        int ended;
        tui_exit_reason_t exit;
    } cases[] = {
        {"Tab needs more than the minimum", TUI_DISPLAY_MIXED, 0, "", {9, 'a', 9}, "a", 0, 0, 1,
         1, 1, TUI_EXIT_NORMAL},
        {"Enter with just the minimum rings", TUI_DISPLAY_MIXED, 1, "a", {KEY_ENTER}, "a", 0, 0,
         1, 1, 0, TUI_EXIT_UNDECIDED},
        {"Escape ends without", TUI_DISPLAY_MIXED, 0, "abc", {27}, "abc", 0, 0, 3, 0, 0,
         TUI_EXIT_ESCAPE},
        {"Ctrl-T swaps, not on the last character", TUI_DISPLAY_MIXED, 0, "abc",
         {KEY_HOME, CTRL_T, KEY_END, KEY_LEFT, CTRL_T}, "bac", 0, 0, 2, 1, 0,
         TUI_EXIT_UNDECIDED},
        {"Ctrl-U clears, and on nothing does nothing", TUI_DISPLAY_MIXED, 0, t25,
         {CTRL_U, CTRL_U}, "", 0, 0, 0, 0, 0, TUI_EXIT_UNDECIDED},
        {"Ctrl-V, Ctrl-X and Ctrl-Y ring with nothing to move", TUI_DISPLAY_MIXED, 0, "",
         {CTRL_V, CTRL_X, CTRL_Y}, "", 0, 0, 0, 3, 0, TUI_EXIT_UNDECIDED},
        {"Down needs text below", TUI_DISPLAY_MIXED, 0, t25,
         {KEY_HOME, KEY_DOWN, KEY_DOWN, KEY_DOWN}, t25, 0, 2, 0, 1, 0, TUI_EXIT_UNDECIDED},
        {"Down on the last row scrolls", TUI_DISPLAY_MIXED, 0, t45,
         {KEY_HOME, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN}, t45, 2, 2, 0, 1, 0,
         TUI_EXIT_UNDECIDED},
        {"Up scrolls back to the top", TUI_DISPLAY_MIXED, 0, t45,
         {KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP}, t45, 0, 0, 5, 1, 0, TUI_EXIT_UNDECIDED},
        {"Left goes to the row above, and stops at the start", TUI_DISPLAY_MIXED, 0, t25,
         {KEY_HOME, KEY_DOWN, KEY_LEFT, KEY_HOME, KEY_LEFT}, t25, 0, 0, 0, 1, 0,
         TUI_EXIT_UNDECIDED},
        {"Right inside a row stops at the end", TUI_DISPLAY_MIXED, 0, "ab", {KEY_RIGHT}, "ab", 0,
         0, 2, 1, 0, TUI_EXIT_UNDECIDED},
        {"Right on a last column goes on to the next row", TUI_DISPLAY_MIXED, 0, letters(10),
         {KEY_LEFT, KEY_RIGHT, KEY_RIGHT}, letters(10), 0, 1, 0, 1, 0, TUI_EXIT_UNDECIDED},
        {"End after a long text", TUI_DISPLAY_MIXED, 0, t45, {KEY_HOME, KEY_END}, t45, 2, 2, 5,
         0, 0, TUI_EXIT_UNDECIDED},
        {"Backspace at the very start rings", TUI_DISPLAY_MIXED, 0, "abc",
         {KEY_HOME, KEY_BACKSPACE}, "abc", 0, 0, 0, 1, 0, TUI_EXIT_UNDECIDED},
        {"Backspace at a row's start takes the row above's last", TUI_DISPLAY_MIXED, 0, t25,
         {KEY_HOME, KEY_DOWN, KEY_BACKSPACE}, t25.substr(0, 9) + t25.substr(10), 0, 0, 9, 0, 0,
         TUI_EXIT_UNDECIDED},
        {"Delete under the cursor, and past the end it rings", TUI_DISPLAY_MIXED, 0, "abc",
         {KEY_HOME, KEY_DC, KEY_END, KEY_DC}, "bc", 0, 0, 2, 1, 0, TUI_EXIT_UNDECIDED},
        {"typed at the cursor", TUI_DISPLAY_MIXED, 0, "ac", {KEY_LEFT, 'b'}, "abc", 0, 0, 2, 0,
         0, TUI_EXIT_UNDECIDED},
        {"typing on the last cell of the last row scrolls", TUI_DISPLAY_MIXED, 0, letters(29),
         {'x'}, letters(29) + "x", 1, 2, 0, 0, 0, TUI_EXIT_UNDECIDED},
        {"a full buffer refuses", TUI_DISPLAY_MIXED, 0, t51, {KEY_HOME, 'x'}, t51, 0, 0, 0, 1, 0,
         TUI_EXIT_UNDECIDED},
        {"lower case, digits refused", TUI_DISPLAY_LCHAR, 0, "", {'A', '7', 'b'}, "ab", 0, 0, 2,
         1, 0, TUI_EXIT_UNDECIDED},
        {"view only refuses every change", TUI_DISPLAY_VIEWONLY, 0, "abc",
         {'x', KEY_BACKSPACE, KEY_DC, CTRL_T, CTRL_U, CTRL_X, CTRL_V, KEY_LEFT}, "abc", 0, 0, 2,
         7, 0, TUI_EXIT_UNDECIDED},
    };
    // Setting the text puts the cursor after it, so every case starts from the end of its text.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AreaShape shape;
        // Under TUI_DISPLAY_LCHAR the capital A goes in as a and the digit rings. In view-only
        // display every key but Left rings, so eight keys give seven bells.
        shape.display = c.display;
        // Tab and Enter end the area only with more than min_length characters. Tab on an empty
        // text with minimum 0 rings, and Enter on one character with minimum 1 rings.
        shape.min_length = c.min_length;
        tui_textarea_t *area = make(shape);
        tui_textarea_set_text(area, c.text.c_str());
        int ended = -1;
        int cursor_y = -1;
        int cursor_x = -1;
        // The cursor is read inside the action, before the closing marker is drawn on the last row
        // and moves the terminal cursor.
        EXPECT_EQ(bells(
                               [&] {
                                   ended = keys(area, c.keys);
                                   cursor_y = getcury(curscr);
                                   cursor_x = getcurx(curscr);
                               }),
                  c.bells);
        EXPECT_EQ(std::string(tui_textarea_get_text(area)), c.expected);
        EXPECT_EQ(area->top_row, c.top);
        EXPECT_EQ(area->cursor_row, c.row);
        EXPECT_EQ(area->cursor_column, c.column);
        EXPECT_EQ(ended, c.ended);
        EXPECT_EQ(area->exit_copy, c.exit);
        // The result string is the area's own buffer when a key ended the area, and null
        // otherwise.
        EXPECT_EQ(area->result_value.string, c.ended ? area->text : nullptr);
        // The entry and the cursor are compared only while the area is still editing.
        if (!c.ended && c.exit != TUI_EXIT_ESCAPE) {
            EXPECT_EQ(entry(), shown(c.expected, c.top));
            EXPECT_EQ(cursor_y, 3 + c.row);
            EXPECT_EQ(cursor_x, 3 + c.column);
        }
        tui_widget_destroy(area);
    }
}

TEST_F(TextAreaTest, SetTextLaysOutAndCuts) {
    AreaShape shape;
    shape.rows = 5;
    tui_textarea_t *area = make(shape);
    // Five rows of 10 plus one byte: 51.
    EXPECT_EQ(area->buffer_size, 51);
    tui_textarea_set_text(area, letters(23).c_str());
    EXPECT_EQ(at(3, 3, 10), "abcdefghij");
    EXPECT_EQ(at(4, 3, 10), "klmnopqrst");
    EXPECT_EQ(at(5, 3, 10), "uvw.......");
    EXPECT_EQ(area->cursor_row, 2);
    EXPECT_EQ(area->cursor_column, 3);
    // Sixty letters are cut to 51. The cursor after them is at index 51, text row 5, column 1, one
    // row past the five in view, so top moves to 1 and the cursor shows on view row 4.
    tui_textarea_set_text(area, letters(60).c_str());
    EXPECT_EQ(std::strlen(tui_textarea_get_text(area)), 51u);
    EXPECT_EQ(area->top_row, 1);
    EXPECT_EQ(area->cursor_row, 4);
    EXPECT_EQ(area->cursor_column, 1);
    EXPECT_EQ(at(7, 3, 10), "y.........");  // the 51st character, on the row below the 50th
    // None empties the buffer and draws nothing; so does clear.
    tui_textarea_set_text(area, nullptr);
    EXPECT_STREQ(tui_textarea_get_text(area), "");
    // Top is left at 1 and nothing is redrawn, so the old last row still shows on screen.
    EXPECT_EQ(area->top_row, 1);
    EXPECT_EQ(at(7, 3, 10), "y.........");
    tui_textarea_set_text(area, "abc");
    // The cursor goes back to column 0, while the old text stays on screen until draw_text
    // repaints the entry as filler.
    tui_textarea_clear(area);
    EXPECT_STREQ(tui_textarea_get_text(area), "");
    EXPECT_EQ(area->cursor_column, 0);
    EXPECT_EQ(at(3, 3, 10), "abc.......");
    tui_textarea_draw_text(area);
    EXPECT_EQ(at(3, 3, 10), "..........");
}

TEST_F(TextAreaTest, PastTheEndNothingGoesBehindAGap) {
    tui_textarea_t *area = make();
    tui_textarea_set_text(area, letters(9).c_str());  // the cursor on the last column
    key(area, KEY_RIGHT);  // on to the next row, past the end
    EXPECT_EQ(area->cursor_row, 1);
    EXPECT_EQ(area->cursor_column, 0);
    // X goes in at the text's end, index 9, and shows on row 0's last cell; the cursor row that
    // was ahead of the text is not padded out. The cursor, now after X at index 10, stays at row
    // 1, column 0.
    key(area, 'X');
    EXPECT_STREQ(tui_textarea_get_text(area), "abcdefghiX");
    EXPECT_EQ(at(3, 3, 10), "abcdefghiX");
    EXPECT_EQ(area->cursor_row, 1);
    EXPECT_EQ(area->cursor_column, 0);
}

TEST_F(TextAreaTest, DrawsTitleLabelBoxShadowAndAttributes) {
    AreaShape shape;
    // The title is centred and bold. The label, in colour pair 5, is five columns wide, so the
    // entry starts at column 8.
    shape.title = "<C></B>Notes";
    shape.label = "</5>Text:<!5>";
    shape.attr = A_UNDERLINE;
    shape.rows = 2;
    shape.shadow = 1;
    tui_textarea_t *area = make(shape);
    tui_textarea_set_text(area, letters(12).c_str());
    area->ops->draw(area, area->boxed);
    // 5 + 10 + 2 columns; the title's row above two entry rows, in a box.
    EXPECT_EQ(area->box_width, 17);
    EXPECT_EQ(area->box_height, 5);
    // The title on the top line; the label and entry below the title's row.
    EXPECT_EQ(screen.row(2), "  ┌─────Notes─────┐");
    EXPECT_EQ(screen.row(3), "  │               │");
    EXPECT_EQ(screen.row(4), "  │Text:abcdefghij│");
    EXPECT_EQ(screen.row(5), "  │     kl........│");
    EXPECT_EQ(screen.row(6), "  └───────────────┘");
    // Column 8 of row 2 holds the N of the title.
    EXPECT_TRUE(screen.cell(2, 8).attrs & A_BOLD);
    EXPECT_EQ(screen.cell(4, 3).pair, 5);
    // The area's attribute marks the text cells, such as the a at row 4, column 8, but not the
    // filler; row 5, column 10 is the first dot after kl.
    EXPECT_TRUE(screen.cell(4, 8).attrs & A_UNDERLINE);
    EXPECT_FALSE(screen.cell(5, 10).attrs & A_UNDERLINE);
    // The shadow lies under the box: the box's right edge and bottom line
    // above stay whole.
    EXPECT_EQ(at(7, 3, 17), std::string(17, ' '));
}

TEST_F(TextAreaTest, HiddenTextShowsOnlyTheFiller) {
    AreaShape shape;
    shape.display = TUI_DISPLAY_HMIXED;
    tui_textarea_t *area = make(shape);
    keys(area, {'p', 'w'});
    tui_textarea_set_hidden_char(area, '*');  // not drawn by an area
    tui_textarea_set_text(area, "secret");
    // HMIXED shows only the filler, yet the text is kept and the cursor counts its six characters.
    EXPECT_EQ(entry(), shown("", 0));
    EXPECT_STREQ(tui_textarea_get_text(area), "secret");
    EXPECT_EQ(area->cursor_column, 6);
    // Copy and cut both ring in a hidden area and leave the paste buffer empty, so hidden text
    // does not reach it.
    EXPECT_EQ(bells( [&] { keys(area, {CTRL_Y, CTRL_X}); }), 2);
    EXPECT_EQ(g_tui_paste_buffer, nullptr);
    EXPECT_STREQ(tui_textarea_get_text(area), "secret");
}

TEST_F(TextAreaTest, PasteBufferSharedWithAreasAndFields) {
    tui_textarea_t *first = make();
    AreaShape second_spec;
    second_spec.x = 30;
    tui_textarea_t *second = make(second_spec);
    tui_field_t *field = tui_field_create(form, 2, 10, nullptr, nullptr, 0, '.',
                                          TUI_DISPLAY_MIXED, 10, 0, 20, 0, 0);
    ASSERT_NE(field, nullptr);
    tui_textarea_set_text(first, letters(15).c_str());
    key(first, CTRL_X);  // cut: the text moves whole
    EXPECT_STREQ(tui_textarea_get_text(first), "");
    EXPECT_EQ(entry(), shown("", 0));
    // Pasting into the empty second area takes the whole buffer. That area's entry starts at
    // column 31 and shows its second row, klmno, with the cursor after the o.
    key(second, CTRL_V);
    EXPECT_EQ(std::string(tui_textarea_get_text(second)), letters(15));
    EXPECT_EQ(at(4, 31, 10), "klmno.....");
    EXPECT_EQ(second->cursor_row, 1);
    EXPECT_EQ(second->cursor_column, 5);
    // Ctrl-Y copies the second area's text into the buffer.
    key(second, CTRL_Y);
    tui_field_set_text(field, "old");
    field->ops->handle_key(field, CTRL_V);
    // The field ends up with only the buffer's text, not old joined to it.
    EXPECT_EQ(std::string(tui_field_get_text(field)), letters(15));
    tui_field_set_text(field, "from a field");
    field->ops->handle_key(field, CTRL_Y);
    // The buffer is the one global g_tui_paste_buffer, so the field's copy reaches the area.
    key(first, CTRL_V);
    EXPECT_STREQ(tui_textarea_get_text(first), "from a field");
}

// The templates screen's description: no title, label, box or shadow, a
// blank filler, pair 5 as background, not focusable; emptied and refilled
// after each move of the list.
TEST_F(TextAreaTest, TheDescriptionPanelUse) {
    // Centred across the 80 columns, 70 wide over 5 rows, a blank filler and no box.
    tui_textarea_t *area = tui_textarea_create(form, TUI_POS_CENTER, 10, nullptr, nullptr, 0,
                                               ' ', TUI_DISPLAY_MIXED, 70, 5, 5, 0, 0, 0);
    ASSERT_NE(area, nullptr);
    area->ops->set_background(area, COLOR_PAIR(5));
    area->focusable = 0;
    EXPECT_EQ(getbegx(area->window.get()), 4);
    tui_textarea_clear(area);
    tui_textarea_set_text(area, "First template: the base set.");
    area->ops->draw(area, area->boxed);
    // The text starts at row 11, column 5, one cell in from the window's start at column 4, and
    // the blank filler reads as spaces.
    EXPECT_EQ(at(11, 5, 30), "First template: the base set. ");
    EXPECT_EQ(screen.cell(11, 5).pair, 5);
    EXPECT_EQ(screen.cell(12, 60).pair, 5);  // the blank filler in the same colour
    tui_textarea_clear(area);
    tui_textarea_set_text(area, "Second.");
    area->ops->draw(area, area->boxed);
    // Clearing before setting means the shorter second text leaves no trace of the first.
    EXPECT_EQ(at(11, 5, 30), "Second." + std::string(23, ' '));
    // A long outside text is cut to the buffer (5 rows of 70 and one more).
    tui_textarea_clear(area);
    tui_textarea_set_text(area, std::string(400, 'd').c_str());
    EXPECT_EQ(std::strlen(tui_textarea_get_text(area)), 351u);
}

TEST_F(TextAreaTest, OutsideTextShowsThroughTheWriters) {
    tui_textarea_t *area = make();
    tui_textarea_set_text(area, "\xc3\xa9\x01\xe4\xb8\xad\xc3z");
    // Bytes that make no printable character read back as a single ? cell each. The cursor column
    // counts cells: 1 + 1 + 2 + 1 + 1 = 6.
    EXPECT_EQ(at(3, 3, 10), "é?中中?z....");
    EXPECT_EQ(area->cursor_column, 6);
}

// The four texts of four columns typed into an empty area as the key reader
// gives them: whole characters in their cells, the cursor after them.
TEST_F(TextAreaTest, TypedTextTakesItsColumns) {
    for (const FourColumns &t : four_texts()) {
        SCOPED_TRACE(t.name);
        tui_textarea_t *area = make();
        EXPECT_EQ(bells([&] { keys(area, t.keys); }), 0);
        EXPECT_EQ(std::string(tui_textarea_get_text(area)), t.text);
        // Each text takes four columns, so the cursor ends at column 4 whatever its byte count.
        EXPECT_EQ(area->cursor_column, 4);
        EXPECT_EQ(at(3, 3, 10), t.shown + "......");
        key(area, KEY_BACKSPACE);  // the last character whole, accent and all
        EXPECT_EQ(std::string(tui_textarea_get_text(area)),
                  t.name == std::string("wide") ? KAN : "caf");
        tui_widget_destroy(area);
    }
}

// An area of 3 rows of 10 cells over 5 rows of text. A wide character that
// would cross a row's end starts the next row and leaves its last cell to
// the filler; the keys move by characters over that layout.
TEST_F(TextAreaTest, RowsHoldWholeCharacters) {
    // K and J are one wide character each; KK and JJ are how the screen reads one back, the
    // character appearing in both its cells.
    const std::string K = KAN, J = JI, KK = K + K, JJ = J + J;
    const std::string nine = "abcdefghi";
    // In the first case nine letters fill columns 0 to 8. The wide character needs two cells, so
    // it starts row 1, column 9 shows the filler, and the cursor ends at row 1, column 2.
    const struct {
        const char *name;
        std::string text;       // set, the cursor after it
        std::vector<int> keys;  // then these
        std::string expected;
        int top, row, column;
        int bells;
        std::vector<std::string> rows;  // the entry as read back
    } cases[] = {
        {"typed across a row's end", "", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', KEY_KAN},
         nine + K, 0, 1, 2, 0, {nine + ".", KK + "........", ".........."}},
        {"left onto the wide character", nine + K, {KEY_LEFT}, nine + K, 0, 1, 0, 0,
         {nine + ".", KK + "........", ".........."}},
        {"left again skips the padding", nine + K, {KEY_LEFT, KEY_LEFT}, nine + K, 0, 0, 8, 0,
         {nine + ".", KK + "........", ".........."}},
        {"right skips it too", nine + K,
         {KEY_HOME, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT,
          KEY_RIGHT, KEY_RIGHT},
         nine + K, 0, 1, 0, 0, {nine + ".", KK + "........", ".........."}},
        {"right over a wide character", K + J, {KEY_HOME, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT},
         K + J, 0, 0, 4, 1, {KK + JJ + "......", "..........", ".........."}},
        {"backspace of the wide character goes back before the padding", nine + K,
         {KEY_BACKSPACE}, nine, 0, 0, 9, 0, {nine + ".", "..........", ".........."}},
        {"deleting before it lets it rise into the row", nine + K + "x", {KEY_HOME, KEY_DC},
         "bcdefghi" + K + "x", 0, 0, 0, 0, {"bcdefghi" + KK, "x.........", ".........."}},
        {"typing before it pushes it onto the next row", "abcdefgh" + K, {KEY_HOME, 'x'},
         "xabcdefgh" + K, 0, 0, 1, 0, {"xabcdefgh.", KK + "........", ".........."}},
        {"up onto a wide character's second cell stands on its first", repeat(K + J, 2) + K +
         "abcde", {KEY_UP}, repeat(K + J, 2) + K + "abcde", 0, 0, 4, 0,
         {KK + JJ + KK + JJ + KK, "abcde.....", ".........."}},
        {"down from there to the character below", repeat(K + J, 2) + K + "abcde",
         {KEY_UP, KEY_DOWN}, repeat(K + J, 2) + K + "abcde", 0, 1, 4, 0,
         {KK + JJ + KK + JJ + KK, "abcde.....", ".........."}},
        {"up onto the padding stands on the character before it",
         nine + K + "jklmnop" + K + "stuvwxyz", {KEY_LEFT, KEY_UP},
         nine + K + "jklmnop" + K + "stuvwxyz", 1, 0, 8, 0,
         {KK + "jklmnop.", KK + "stuvwxyz", ".........."}},
        {"Ctrl-T swaps whole characters", K + "a", {KEY_HOME, CTRL_T}, "a" + K, 0, 0, 0, 0,
         {"a" + KK + ".......", "..........", ".........."}},
        {"an accent joins its letter", "cafe", {KEY_COMBINING_ACUTE, KEY_LEFT},
         "cafe" + COMBINING_ACUTE, 0, 0, 3, 0, {"cafe......", "..........", ".........."}},
        {"an accent with no letter before it is refused", "cafe",
         {KEY_HOME, KEY_COMBINING_ACUTE}, "cafe", 0, 0, 0, 1,
         {"cafe......", "..........", ".........."}},
        {"typed on the last row's last cell scrolls the wide character in", letters(29),
         {KEY_KAN}, letters(29) + K, 1, 2, 2, 0,
         {letters(29).substr(10, 10), letters(29).substr(20) + ".", KK + "........"}},
    };
    // For up onto the padding, the text lies as nine letters and padding, then K jklmnop and
    // padding, then K stuvwxyz. The cursor after it is on text row 3, so top is 1. Left lands on z
    // at column 9; Up finds padding at column 9 of the row above, so the cursor stands on p at
    // column 8.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tui_textarea_t *area = make();
        tui_textarea_set_text(area, c.text.c_str());
        int cursor_y = -1;
        int cursor_x = -1;
        // As in the Keys test, the cursor is read before the closing marker moves it.
        EXPECT_EQ(bells([&] {
                      keys(area, c.keys);
                      cursor_y = getcury(curscr);
                      cursor_x = getcurx(curscr);
                  }),
                  c.bells);
        EXPECT_EQ(std::string(tui_textarea_get_text(area)), c.expected);
        EXPECT_EQ(area->top_row, c.top);
        EXPECT_EQ(area->cursor_row, c.row);
        EXPECT_EQ(area->cursor_column, c.column);
        EXPECT_EQ(cursor_y, 3 + c.row);
        EXPECT_EQ(cursor_x, 3 + c.column);
        EXPECT_EQ(entry(), c.rows);
        tui_widget_destroy(area);
    }
}

// A hidden area shows the filler only, its cursor one cell a character; the
// buffer's bytes are its limit, never passed by part of a character; a
// paste is cut before the first character that does not fit.
TEST_F(TextAreaTest, HiddenTextLimitsAndPastesCountCharacters) {
    AreaShape hidden_spec;
    hidden_spec.display = TUI_DISPLAY_HMIXED;
    tui_textarea_t *hidden = make(hidden_spec);
    // Four keys but three characters, since the accent joins its e, so the hidden cursor stands at
    // column 3.
    keys(hidden, {KEY_KAN, KEY_JI, 'e', KEY_COMBINING_ACUTE});
    EXPECT_EQ(std::string(tui_textarea_get_text(hidden)), KAN + JI + "e" + COMBINING_ACUTE);
    EXPECT_EQ(entry(), shown("", 0));
    EXPECT_EQ(hidden->cursor_column, 3);
    tui_widget_destroy(hidden);

    tui_textarea_t *area = make();  // 51 bytes
    // The 47 letters plus the two bytes of é make 49. The euro's three bytes would pass 51, so the
    // euro rings and is left out whole.
    tui_textarea_set_text(area, letters(47).c_str());
    EXPECT_EQ(bells([&] { keys(area, {KEY_E_ACUTE, KEY_EURO}); }), 1);  // 52 bytes: refused
    EXPECT_EQ(std::string(tui_textarea_get_text(area)), letters(47) + E_ACUTE);
    EXPECT_EQ(bells([&] { keys(area, {'x', 'y', 'z'}); }), 1);  // 51 bytes: full
    EXPECT_EQ(std::string(tui_textarea_get_text(area)), letters(47) + E_ACUTE + "xy");
    // Seventeen of twenty wide characters fit in 51 bytes: five a row, the
    // view scrolled to the row after the last.
    g_tui_paste_buffer = strdup(repeat(KAN, 20).c_str());
    key(area, CTRL_V);
    EXPECT_EQ(std::string(tui_textarea_get_text(area)), repeat(KAN, 17));
    EXPECT_EQ(area->top_row, 1);
    EXPECT_EQ(area->cursor_row, 2);
    EXPECT_EQ(area->cursor_column, 4);
    EXPECT_EQ(entry(), (std::vector<std::string>{repeat(KAN, 10), repeat(KAN, 10),
                                                 repeat(KAN, 4) + "......"}));
}

// The templates' description panel given text from the index in wide
// characters: each whole in its two cells, no "?".
TEST_F(TextAreaTest, DescriptionsInWideCharactersShowWhole) {
    tui_textarea_t *area = tui_textarea_create(form, TUI_POS_CENTER, 10, nullptr, nullptr, 0,
                                               ' ', TUI_DISPLAY_MIXED, 70, 5, 5, 0, 0, 0);
    ASSERT_NE(area, nullptr);
    area->focusable = 0;
    tui_textarea_clear(area);
    tui_textarea_set_text(area, ("a" + repeat(KAN + JI, 20)).c_str());
    area->ops->draw(area, area->boxed);
    // The entry's own window gives the column where the text starts.
    int x = getbegx(area->field_window.get());
    // 70 cells: the letter and 34 wide characters, the last cell padding.
    EXPECT_EQ(at(11, x, 70), "a" + repeat(KAN + KAN + JI + JI, 17) + " ");
    // The six wide characters left over start the next row.
    EXPECT_EQ(at(12, x, 12), repeat(KAN + KAN + JI + JI, 3));
    EXPECT_FALSE(screen.contains("?"));
}

TEST_F(TextAreaTest, AClickTakesTheFocusAndMovesNothing) {
    AreaShape left_spec;
    tui_textarea_t *left = make(left_spec);
    AreaShape right_spec;
    right_spec.x = 30;
    tui_textarea_t *right = make(right_spec);
    tui_textarea_set_text(right, "abc");
    tui_form_set_focus(form, left);
    // On the box: the whole window takes clicks.
    EXPECT_EQ(screen.click(left, 2, 30), TUI_KEY_CLICK);
    // The click on the right area's box corner moves the focus to that area without moving its
    // cursor, which stays after abc.
    EXPECT_EQ(tui_form_get_focus(form), right);
    EXPECT_EQ(right->focused, 1);
    EXPECT_EQ(right->cursor_column, 3);
    EXPECT_EQ(getcury(curscr), 3);  // the focus slot put the cursor back
    EXPECT_EQ(getcurx(curscr), 34);
    // A click on no widget comes back as the plain mouse key and leaves the focus where it was.
    EXPECT_EQ(screen.click(right, 20, 70), KEY_MOUSE);
    EXPECT_EQ(tui_form_get_focus(form), right);
}

TEST_F(TextAreaTest, MoveAndErase) {
    AreaShape shape;
    shape.shadow = 1;
    tui_textarea_t *area = make(shape);
    tui_textarea_set_text(area, "abc");
    area->ops->draw(area, 1);
    // An absolute move to column 40, row 8: the old place is blanked and the entry is redrawn at
    // row 9, column 41.
    area->ops->move(area, 40, 8, 0, 1);
    EXPECT_EQ(at(3, 3, 10), std::string(10, ' '));
    EXPECT_EQ(at(9, 41, 10), "abc.......");
    key(area, 'd');
    EXPECT_EQ(at(9, 41, 10), "abcd......");
    // Typing after the move draws at the new place; the cursor after abcd is at column 41 + 4.
    EXPECT_EQ(getcurx(curscr), 45);
    // The fourth argument makes the move relative: 40 + 2 and 8 - 3 put the entry at row 6, column
    // 43.
    area->ops->move(area, 2, -3, 1, 1);
    EXPECT_EQ(at(6, 43, 10), "abcd......");
    // Far past the screen, the window is held at the edge, its 12 columns and 5 rows ending at the
    // bottom-right corner.
    area->ops->move(area, 200, 200, 0, 1);
    EXPECT_EQ(getbegx(area->window.get()), 80 - 12);
    EXPECT_EQ(getbegy(area->window.get()), 25 - 5);
    area->ops->erase(area);
    // Erasing takes the text off the screen.
    EXPECT_EQ(screen.text().find("abcd"), std::string::npos);
}

TEST_F(TextAreaTest, RunOverAListAndTheTerminal) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    tui_textarea_t *area = make();
    const int typed[] = {'a', 'b', 0};
    // A zero ends the key list; running out of keys without ending returns null.
    EXPECT_EQ(tui_textarea_run(area, typed), nullptr);
    EXPECT_EQ(area->exit_copy, TUI_EXIT_UNDECIDED);
    const int entered[] = {KEY_ENTER, 'x', 0};
    // Enter ends the run at once with the area's own buffer. The x after it is not typed, as the
    // later abc shows.
    EXPECT_EQ(tui_textarea_run(area, entered), area->text);
    const int none[] = {0};
    EXPECT_EQ(tui_textarea_run(area, none), nullptr);  // an area's run that ran out is undecided
    EXPECT_EQ(area->exit_copy, TUI_EXIT_UNDECIDED);
    screen.feed({KEY_ENTER});
    screen.feed_click(2, 4);  // on itself: no bell, no key
    screen.feed({'c'});
    char *result = nullptr;
    // With no list, the keys come from the terminal.
    EXPECT_EQ(bells( [&] { result = tui_textarea_run(area, nullptr); }), 0);
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result, "abc");
    unsigned long before = tui_resize_count();
    // A resize while the run waits for a key ends the run with null and an undecided exit.
    int got = screen.resize_while_blocked(30, 90, [&] {
        return tui_textarea_run(area, nullptr) == nullptr ? 0 : 1;
    });
    EXPECT_EQ(got, 0);
    EXPECT_EQ(area->exit_copy, TUI_EXIT_UNDECIDED);
    // Counted once for the screen under the area.
    EXPECT_EQ(tui_resize_count(), before + 1);
    screen.feed({'x'});
    // After the resize, the next key reads normally and no resize is left pending.
    EXPECT_EQ(tui_read_key(area), 'x');
    EXPECT_EQ(g_resize_pending, 0);
}

TEST_F(TextAreaTest, HooksAndBindings) {
    tui_textarea_t *area = make();
    static int posted;
    posted = 0;
    // A pre-hook answering 0 skips the key, so x does not reach the area.
    tui_widget_set_pre_hook(
        area, [](int, tui_widget_t *, void *, int k) -> int { return k != 'x'; }, nullptr);
    // The post-hook runs after each handled key, so a, b and Left make 3 and the skipped x does
    // not count.
    tui_widget_set_post_hook(area, [](int kind, tui_widget_t *, void *, int) -> int {
        EXPECT_EQ(kind, TUI_KIND_TEXTAREA);
        ++posted;
        return 1;
    }, nullptr);
    keys(area, {'a', 'x', 'b', KEY_LEFT});
    EXPECT_STREQ(tui_textarea_get_text(area), "ab");
    EXPECT_EQ(posted, 3);
    // A binding answering 1 ends the area with binding_exit as the reason; the key returns 0 and
    // the post-hook is not run.
    tui_bind_key(
        TUI_KIND_TEXTAREA, area, 'q', [](int, tui_widget_t *, void *, int) -> int { return 1; },
        nullptr);
    area->binding_exit = TUI_EXIT_ESCAPE;
    EXPECT_EQ(key(area, 'q'), 0);
    EXPECT_EQ(area->exit_copy, TUI_EXIT_ESCAPE);
    EXPECT_EQ(posted, 3);
    // Tab ends normally with ab over minimum 0 and returns 1, again without the post-hook.
    EXPECT_EQ(key(area, 9), 1);
    EXPECT_EQ(posted, 3);
}

TEST_F(TextAreaTest, CursorSettersAndGetters) {
    tui_textarea_t *area = make();
    tui_textarea_set_text(area, letters(40).c_str());
    // The setters return 1 when something changed and 0 when it was already so.
    EXPECT_EQ(tui_textarea_set_top(area, 1), 1);
    EXPECT_EQ(tui_textarea_set_top(area, 1), 0);
    EXPECT_EQ(tui_textarea_set_cursor(area, 1, 4), 1);
    EXPECT_EQ(tui_textarea_set_cursor(area, 1, 4), 0);
    // The index counts from the text's start: (top 1 + row 1) * 10 + column 4 = 24.
    EXPECT_EQ(tui_textarea_cursor_index(area), 24);
    EXPECT_EQ(tui_textarea_set_cursor(area, 9, 99), 1);  // kept in the entry area
    EXPECT_EQ(area->cursor_row, 2);
    EXPECT_EQ(area->cursor_column, 9);
    tui_textarea_set_top(area, 0);
    tui_textarea_set_cursor(area, 0, 0);
    int moved = -1;
    int scrolled = -1;
    // At index 0 there is nowhere to go: a bell, a 0 return and no move.
    EXPECT_EQ(bells(
                           [&] { EXPECT_EQ(tui_textarea_cursor_back(area, &moved, &scrolled), 0); }),
              1);
    EXPECT_EQ(moved, 0);
    tui_textarea_set_top(area, 1);
    // With top 1 and the cursor on view row 0, the step back scrolls the view to top 0 and lands
    // on index 9, the last cell of text row 0.
    EXPECT_EQ(tui_textarea_cursor_back(area, &moved, &scrolled), 1);
    EXPECT_EQ(scrolled, 1);
    EXPECT_EQ(tui_textarea_cursor_index(area), 9);
    tui_textarea_set_filler(area, ' ');
    EXPECT_EQ(tui_textarea_get_filler(area), static_cast<chtype>(' '));
    // Changing the filler leaves the hidden character reading '.'.
    EXPECT_EQ(tui_textarea_get_hidden_char(area), static_cast<chtype>('.'));
    // set gives the text, the minimum and the box in one call; without a box the border width
    // drops to 0.
    tui_textarea_set(area, "xy", 2, 0);
    EXPECT_EQ(tui_textarea_get_min(area), 2);
    EXPECT_EQ(tui_textarea_get_box(area), 0);
    EXPECT_EQ(area->border_width, 0);
    EXPECT_STREQ(tui_textarea_get_text(area), "xy");
    tui_textarea_set_filter(area, nullptr);  // typed keys then do nothing
    key(area, 'z');
    EXPECT_STREQ(tui_textarea_get_text(area), "xy");
}

TEST_F(TextAreaTest, SizesAndFailures) {
    AreaShape full;
    full.width = 0;  // the parent's width: the entry gets what the box leaves
    full.rows = TUI_POS_FULL;
    full.x = 0;
    full.y = 0;
    tui_textarea_t *area = make(full);
    // Width 0 gives the full 80 columns, and the two border columns leave 78 for the entry.
    // TUI_POS_FULL rows leave 25 - 2 = 23.
    EXPECT_EQ(area->box_width, 80);
    EXPECT_EQ(area->shown_width, 78);
    EXPECT_EQ(area->shown_rows, 23);
    tui_widget_destroy(area);
    // A label leaves two columns more of its window; the entry follows it.
    AreaShape labelled;
    labelled.label = "Say:";
    area = make(labelled);
    EXPECT_EQ(getmaxx(area->label_window.get()), 6);
    // The entry starts at the box's column 2, plus the label's four columns and the border's one.
    EXPECT_EQ(getbegx(area->field_window.get()), 2 + 4 + 1);
    tui_widget_destroy(area);
    std::string label(90, 'L');
    // A 90-column label cannot fit in 80 columns, so creation fails.
    EXPECT_EQ(tui_textarea_create(form, 0, 0, nullptr, label.c_str(), 0, '.',
                                  TUI_DISPLAY_MIXED, 10, 3, 5, 0, 1, 0),
              nullptr);
    // Without a form, creation fails too.
    EXPECT_EQ(tui_textarea_create(nullptr, 0, 0, nullptr, nullptr, 0, '.', TUI_DISPLAY_MIXED,
                                  10, 3, 5, 0, 1, 0),
              nullptr);
    // The failed creations leave no widget registered, either globally or in the form.
    EXPECT_EQ(g_tui_all_widgets, nullptr);
    EXPECT_EQ(form->widget_count, 0);
}

TEST_F(TextAreaTest, CtrlLRedrawsTheForm) {
    tui_textarea_t *area = make();
    tui_textarea_set_text(area, "abc");
    area->ops->draw(area, 1);
    // Another window writes over the entry's row without the area knowing.
    WINDOW *other = newwin(1, 30, 3, 0);
    waddstr(other, "garbage garbage garbage");
    wrefresh(other);
    delwin(other);
    ASSERT_TRUE(screen.contains("garbage"));
    // Ctrl-L repaints the whole form, so the stray text goes and the entry's own cells come back.
    key(area, CTRL_L);
    EXPECT_FALSE(screen.contains("garbage"));
    EXPECT_EQ(at(3, 3, 10), "abc.......");
}

TEST_F(TextAreaTest, AZeroFillerShowsBlanks) {
    AreaShape shape;
    shape.filler = 0;
    tui_textarea_t *area = make(shape);
    tui_textarea_set_text(area, "ab");
    // A filler of 0 draws as blanks instead of dots.
    EXPECT_EQ(at(3, 3, 10), "ab        ");
}

}  // namespace
