/*
 * Tests the one-line text field through a text-screen fixture: a field is made from a FieldShape,
 * keys go in one at a time or through tui_field_run, and the tests read back the text, left_char,
 * cursor_column, the exit fields, the bells and the cells drawn. The default field puts its
 * six-column label at column 2 of row 2, so its entry area is columns 8 to 17 and holds at most 20
 * bytes of text. The cases cover the editing keys, multi-byte, wide and combining characters, the
 * byte limits, hidden text, the paste buffer g_tui_paste_buffer shared by all fields, hooks and
 * bindings, clicks, a resize, moves and sizes.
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

// The arguments of tui_field_create with defaults, so each test sets only what it changes; x 2
// plus the six-column label puts the entry area at column 8.
struct FieldShape {
    int x = 2;
    int y = 2;
    const char *title = nullptr;
    const char *label = "Name: ";
    chtype attr = 0;
    chtype filler = '.';
    tui_display_t display = TUI_DISPLAY_MIXED;
    int width = 10;
    int min_length = 0;
    int max_length = 20;
    int boxed = 0;
    int shadow = 0;
};

class FieldTest : public TextKindTest {
protected:
    // EXPECT, not ASSERT, so a failed creation still hands nullptr back to the test.
    tui_field_t *make(const FieldShape &s = {}) {
        tui_field_t *field = tui_field_create(form, s.x, s.y, s.title, s.label, s.attr, s.filler,
                                              s.display, s.width, s.min_length, s.max_length,
                                              s.boxed, s.shadow);
        EXPECT_NE(field, nullptr);
        return field;
    }
    // n box-drawing lines, to build the expected top and bottom rows of a boxed field.
    static std::string line(int n) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += "─";
        return text;
    }
};

// Every key of the field on a field of 10 columns (entry at column 8 of row
// 2) holding at most 20 bytes. The field starts with its text and the cursor
// at its end.
TEST_F(FieldTest, Keys) {
    // left and column are left_char and cursor_column after the keys, bells the rings counted
    // while the keys run, and ended the answer keys gives for the last key.
    const struct {
        const char *name;
        tui_display_t display;
        int min_length;
        const char *text;
        std::vector<int> keys;
        const char *expected;
        int left, column;
        int bells;
        int ended;  // the last key's answer
        tui_exit_reason_t exit;
    } cases[] = {
        {"Tab below the minimum rings and stays", TUI_DISPLAY_MIXED, 1, "", {9, KEY_ENTER}, "",
         0, 0, 2, 0, TUI_EXIT_UNDECIDED},
        {"Enter with the minimum ends with the text", TUI_DISPLAY_MIXED, 1, "", {'a', KEY_ENTER},
         "a", 0, 1, 0, 1, TUI_EXIT_NORMAL},
        {"Tab ends with the text", TUI_DISPLAY_MIXED, 0, "", {9}, "", 0, 0, 0, 1,
         TUI_EXIT_NORMAL},
        {"Escape ends without", TUI_DISPLAY_MIXED, 0, "abc", {27}, "abc", 0, 3, 0, 0,
         TUI_EXIT_ESCAPE},
        {"Ctrl-T swaps at the cursor", TUI_DISPLAY_MIXED, 0, "ab", {KEY_HOME, CTRL_T}, "ba", 0,
         0, 0, 0, TUI_EXIT_UNDECIDED},
        {"Ctrl-T on the last character rings", TUI_DISPLAY_MIXED, 0, "ab", {KEY_LEFT, CTRL_T},
         "ab", 0, 1, 1, 0, TUI_EXIT_UNDECIDED},
        {"Ctrl-U clears, and on nothing does nothing", TUI_DISPLAY_MIXED, 0, "abc",
         {CTRL_U, CTRL_U}, "", 0, 0, 0, 0, TUI_EXIT_UNDECIDED},
        {"Ctrl-V with an empty paste buffer rings", TUI_DISPLAY_MIXED, 0, "abc", {CTRL_V},
         "abc", 0, 3, 1, 0, TUI_EXIT_UNDECIDED},
        {"Ctrl-X and Ctrl-Y on nothing ring", TUI_DISPLAY_MIXED, 0, "", {CTRL_X, CTRL_Y}, "", 0,
         0, 2, 0, TUI_EXIT_UNDECIDED},
        {"Up and Down ring", TUI_DISPLAY_MIXED, 0, "abc", {KEY_UP, KEY_DOWN}, "abc", 0, 3, 2, 0,
         TUI_EXIT_UNDECIDED},
        {"Left stops at the start", TUI_DISPLAY_MIXED, 0, "ab", {KEY_LEFT, KEY_LEFT, KEY_LEFT},
         "ab", 0, 0, 1, 0, TUI_EXIT_UNDECIDED},
        {"Right stops at the end", TUI_DISPLAY_MIXED, 0, "ab", {KEY_HOME, KEY_RIGHT, KEY_RIGHT,
         KEY_RIGHT}, "ab", 0, 2, 1, 0, TUI_EXIT_UNDECIDED},
        {"Right scrolls on the last column", TUI_DISPLAY_MIXED, 0, "abcdefghijkl",
         {KEY_HOME, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT,
          KEY_RIGHT, KEY_RIGHT, KEY_RIGHT},
         "abcdefghijkl", 1, 9, 0, 0, TUI_EXIT_UNDECIDED},
        {"Home and End", TUI_DISPLAY_MIXED, 0, "abcdefghijkl", {KEY_HOME, KEY_END},
         "abcdefghijkl", 3, 9, 0, 0, TUI_EXIT_UNDECIDED},
        {"Backspace removes before the cursor", TUI_DISPLAY_MIXED, 0, "abc",
         {KEY_LEFT, KEY_BACKSPACE}, "ac", 0, 1, 0, 0, TUI_EXIT_UNDECIDED},
        {"Backspace at the start rings", TUI_DISPLAY_MIXED, 0, "abc", {KEY_HOME, KEY_BACKSPACE},
         "abc", 0, 0, 1, 0, TUI_EXIT_UNDECIDED},
        {"Delete under the cursor, and at the end it rings", TUI_DISPLAY_MIXED, 0, "abc",
         {KEY_HOME, KEY_DC, KEY_END, KEY_DC}, "bc", 0, 2, 1, 0, TUI_EXIT_UNDECIDED},
        {"typed at the cursor", TUI_DISPLAY_MIXED, 0, "ac", {KEY_LEFT, 'b'}, "abc", 0, 2, 0, 0,
         TUI_EXIT_UNDECIDED},
        {"a full text refuses", TUI_DISPLAY_MIXED, 0, "abcdefghijklmnopqrst", {KEY_HOME, 'x'},
         "abcdefghijklmnopqrst", 0, 0, 1, 0, TUI_EXIT_UNDECIDED},
        {"digits only", TUI_DISPLAY_INT, 0, "", {'4', 'a', '2'}, "42", 0, 2, 1, 0,
         TUI_EXIT_UNDECIDED},
        {"no digits, upper case", TUI_DISPLAY_UCHAR, 0, "", {'a', '1', 'b'}, "AB", 0, 2, 1, 0,
         TUI_EXIT_UNDECIDED},
        {"controls typed are refused", TUI_DISPLAY_MIXED, 0, "a", {7, KEY_C1_NEL}, "a", 0, 1,
         2, 0, TUI_EXIT_UNDECIDED},
        {"view only refuses every change", TUI_DISPLAY_VIEWONLY, 0, "abc",
         {'x', KEY_BACKSPACE, KEY_DC, CTRL_T, CTRL_U, CTRL_X, KEY_LEFT}, "abc", 0, 2, 6, 0,
         TUI_EXIT_UNDECIDED},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FieldShape shape;
        shape.display = c.display;
        shape.min_length = c.min_length;
        tui_field_t *field = make(shape);
        tui_field_set_text(field, c.text);
        // Stays -1 only if the keys never ran.
        int ended = -1;
        EXPECT_EQ(bells([&] { ended = keys(field, c.keys); }), c.bells);
        EXPECT_STREQ(tui_field_get_text(field), c.expected);
        EXPECT_EQ(field->left_char, c.left);
        EXPECT_EQ(field->cursor_column, c.column);
        EXPECT_EQ(ended, c.ended);
        EXPECT_EQ(field->exit_copy, c.exit);
        EXPECT_EQ(field->exit_reason, c.exit);
        // A field that ended hands back its own text buffer; otherwise the result is null.
        EXPECT_EQ(field->result_value.string, c.ended ? field->text : nullptr);
        // The entry area shows the text from left_char on, then the filler.
        std::string shown = std::string(c.expected).substr(static_cast<size_t>(c.left), 10);
        EXPECT_EQ(at(2, 8, 10), shown + std::string(10 - shown.size(), '.'));
        // Each case destroys its field so the next one starts on a clear row.
        tui_widget_destroy(field);
    }
}

TEST_F(FieldTest, TypingScrollsOnTheLastColumnAndInsertsAtTheCursor) {
    tui_field_t *field = make();
    // Nine letters fill columns 0 to 8, the cursor on the last column.
    keys(field, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'});
    EXPECT_EQ(field->cursor_column, 9);
    key(field, 'j');  // scrolls by one, the cursor after the text
    EXPECT_EQ(at(2, 8, 10), "bcdefghij.");
    EXPECT_EQ(field->cursor_column, 9);
    // The terminal cursor is at 8 + 9 = 17 on row 2.
    EXPECT_EQ(getcurx(curscr), 17);
    EXPECT_EQ(getcury(curscr), 2);
    // Moved back onto the last column inside the text, a key goes in there,
    // not at the end.
    keys(field, {KEY_HOME, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT,
                 KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, 'X'});
    EXPECT_STREQ(tui_field_get_text(field), "abcdefghiXj");
    EXPECT_EQ(at(2, 8, 10), "bcdefghiXj");
    EXPECT_EQ(field->left_char, 1);
    EXPECT_EQ(field->cursor_column, 9);  // on the j, after the X
}

TEST_F(FieldTest, DrawsTitleLabelBoxAndAttributes) {
    FieldShape shape;
    shape.title = "<C></B>Find";
    shape.label = "</5>Name: <!5>";
    shape.attr = A_UNDERLINE;
    shape.boxed = 1;
    shape.x = 4;
    shape.y = 3;
    tui_field_t *field = make(shape);
    tui_field_set_text(field, "ab");
    field->ops->draw(field, field->boxed);
    // Box rows 3 to 5 with the title on the top line; label and entry on row 4.
    // The title on the box's top line, label and entry below the title row.
    EXPECT_EQ(screen.row(3), "    ┌" + line(6) + "Find" + line(6) + "┐");
    EXPECT_EQ(screen.row(4), "    │                │");
    EXPECT_EQ(screen.row(5), "    │Name: ab........│");
    EXPECT_EQ(screen.row(6), "    └" + line(16) + "┘");
    // Column 11 is 4 + 1 + 6, the title's first letter, bold from its markup.
    EXPECT_TRUE(screen.cell(3, 11).attrs & A_BOLD);
    EXPECT_EQ(screen.cell(5, 5).pair, 5);  // the label's colour
    // The text "ab" is at columns 11 and 12; the filler from 13 on does not take the text
    // attribute.
    EXPECT_TRUE(screen.cell(5, 11).attrs & A_UNDERLINE);  // the text
    EXPECT_FALSE(screen.cell(5, 13).attrs & A_UNDERLINE);  // the filler
    // The cursor stands right after "ab", at 11 + 2.
    EXPECT_EQ(getcury(curscr), 5);
    EXPECT_EQ(getcurx(curscr), 13);
}

TEST_F(FieldTest, FocusColours) {
    tui_field_t *field = make();
    tui_field_set_text(field, "ab");
    field->ops->focus(field);
    // On focus the text at column 8 and the filler at column 12 take the same pair; unfocus gives
    // the other pair back and keeps the text.
    EXPECT_EQ(screen.cell(2, 8).pair, 5);
    EXPECT_EQ(screen.cell(2, 12).pair, 5);
    field->ops->unfocus(field);
    EXPECT_EQ(screen.cell(2, 8).pair, 57);
    EXPECT_EQ(screen.row(2), "  Name: ab........");
}

TEST_F(FieldTest, OutsideTextShowsThroughTheWriters) {
    tui_field_t *field = make();
    // é, a control byte, a character two columns wide, a broken sequence.
    tui_field_set_text(field, "\xc3\xa9\x01\xe4\xb8\xad\xc3z");
    tui_field_draw_text(field);
    // é takes one column, the control byte and the broken byte show as "?", the wide character
    // fills two cells and so reads twice, so the cursor is at 1 + 1 + 2 + 1 + 1 = 6.
    EXPECT_EQ(at(2, 8, 10), "é?中中?z....");
    EXPECT_EQ(field->cursor_column, 6);  // the columns each character takes
    key(field, KEY_BACKSPACE);
    key(field, KEY_BACKSPACE);
    key(field, KEY_BACKSPACE);  // the wide character goes whole
    // The backspaces take z, the broken byte, then all three bytes of the wide character.
    EXPECT_STREQ(tui_field_get_text(field), "\xc3\xa9\x01");
}

// The four texts of four columns typed into an empty field as the key
// reader gives them, then more keys: characters go in and out whole, accents
// with their letters, and the cursor stands on a character's first column.
TEST_F(FieldTest, EditsWholeCharactersAndCountsColumns) {
    // The text and cursor_column expected for one of the four texts.
    struct Outcome {
        std::string text;
        int column;
    };
    // Short names for the fixture's strings.
    const std::string K = KAN, J = JI, A = COMBINING_ACUTE;
    const struct {
        const char *name;
        std::vector<int> keys;
        int bells;
        Outcome per_text[4];  // in the order of four_texts()
    } cases[] = {
        {"typed", {}, 0, {{"cafe", 4}, {"caf" + E_ACUTE, 4}, {K + J, 4}, {"cafe" + A, 4}}},
        {"left stands on the last character", {KEY_LEFT}, 0,
         {{"cafe", 3}, {"caf" + E_ACUTE, 3}, {K + J, 2}, {"cafe" + A, 3}}},
        {"backspace takes the last character whole", {KEY_BACKSPACE}, 0,
         {{"caf", 3}, {"caf", 3}, {K, 2}, {"caf", 3}}},
        {"delete under the cursor", {KEY_HOME, KEY_RIGHT, KEY_DC}, 0,
         {{"cfe", 1}, {"cf" + E_ACUTE, 1}, {K, 2}, {"cfe" + A, 1}}},
        {"Ctrl-T swaps whole characters", {KEY_LEFT, KEY_LEFT, CTRL_T}, 0,
         {{"caef", 2}, {"ca" + E_ACUTE + "f", 2}, {J + K, 0}, {"cae" + A + "f", 2}}},
        {"typed before the last character", {KEY_LEFT, KEY_O_UMLAUT}, 0,
         {{"caf" + O_UMLAUT + "e", 4},
          {"caf" + O_UMLAUT + E_ACUTE, 4},
          {K + O_UMLAUT + J, 3},
          {"caf" + O_UMLAUT + "e" + A, 4}}},
        {"an accent joins the character before the cursor", {KEY_LEFT, KEY_COMBINING_ACUTE}, 0,
         {{"caf" + A + "e", 3},
          {"caf" + A + E_ACUTE, 3},
          {K + A + J, 2},
          {"caf" + A + "e" + A, 3}}},
        {"an accent with no character before it is refused", {KEY_HOME, KEY_COMBINING_ACUTE},
         1, {{"cafe", 0}, {"caf" + E_ACUTE, 0}, {K + J, 0}, {"cafe" + A, 0}}},
        {"end, and right at the end rings", {KEY_HOME, KEY_END, KEY_RIGHT}, 1,
         {{"cafe", 4}, {"caf" + E_ACUTE, 4}, {K + J, 4}, {"cafe" + A, 4}}},
    };
    for (const auto &c : cases) {
        // Each case runs once on each of the four texts.
        for (size_t t = 0; t < four_texts().size(); ++t) {
            const FourColumns &text = four_texts()[t];
            SCOPED_TRACE(std::string(c.name) + ", " + text.name);
            tui_field_t *field = make();
            // Typing the text itself must not ring; only the case's keys may.
            EXPECT_EQ(bells([&] { keys(field, text.keys); }), 0);
            int cursor_x = -1;
            EXPECT_EQ(bells([&] {
                          keys(field, c.keys);
                          // Read inside the lambda, right after the case's keys.
                          cursor_x = getcurx(curscr);
                      }),
                      c.bells);
            EXPECT_EQ(std::string(tui_field_get_text(field)), c.per_text[t].text);
            // Four columns always fit in ten, so nothing scrolls.
            EXPECT_EQ(field->left_char, 0);
            EXPECT_EQ(field->cursor_column, c.per_text[t].column);
            if (c.keys.empty()) {
                // With no keys only the typed text shows: its four columns, then six fillers.
                EXPECT_EQ(at(2, 8, 10), text.shown + "......");
            } else {
                // Otherwise the terminal cursor stands at the entry's column 8 plus cursor_column.
                EXPECT_EQ(cursor_x, 8 + c.per_text[t].column);
            }
            tui_widget_destroy(field);
        }
    }
}

// A field of 10 columns: the view scrolls sideways by whole characters so
// that the one under the cursor is wholly shown, and a character that does
// not fit at the right edge is not drawn in part.
TEST_F(FieldTest, ScrollsSidewaysByColumns) {
    // A wide character read back from the screen comes twice, once for each cell it fills, so KK
    // and JJ are one character each.
    const std::string K = KAN, J = JI, KK = K + K, JJ = J + J;
    const struct {
        const char *name;
        int max_length;
        std::string text;       // set, the cursor at its end
        std::vector<int> keys;  // then these
        int left, column;
        std::string shown;  // the entry area as read back
    } cases[] = {
        {"ascii typed past the right edge", 20, "",
         {'c', 'a', 'f', 'e', 'c', 'a', 'f', 'e', 'c', 'a', 'f', 'e'}, 3, 9, "ecafecafe."},
        {"wide typed past the right edge: the end column shows", 20, "",
         {KEY_KAN, KEY_JI, KEY_KAN, KEY_JI, KEY_KAN, KEY_JI}, 2, 8, KK + JJ + KK + JJ + ".."},
        {"accented typed past the right edge", 20, "",
         {'c', 'a', 'f', KEY_E_ACUTE, 'c', 'a', 'f', KEY_E_ACUTE, 'c', 'a', 'f', KEY_E_ACUTE}, 3,
         9, E_ACUTE + "caf" + E_ACUTE + "caf" + E_ACUTE + "."},
        {"combining typed past the right edge", 20, "",
         {'c', 'a', 'f', 'e', KEY_COMBINING_ACUTE, 'c', 'a', 'f', 'e', KEY_COMBINING_ACUTE, 'c',
          'a', 'f', 'e', KEY_COMBINING_ACUTE},
         3, 9, "ecafecafe."},
        {"a wide character at the right edge is left out", 20, "a" + repeat(K + J, 2) + K,
         {KEY_HOME}, 0, 0, "a" + KK + JJ + KK + JJ + "."},
        {"right onto it scrolls it wholly into view", 20, "a" + repeat(K + J, 2) + K,
         {KEY_HOME, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT}, 1, 8,
         KK + JJ + KK + JJ + KK},
        {"end after a wide text", 20, repeat(K + J, 3), {KEY_HOME, KEY_END}, 2, 8,
         KK + JJ + KK + JJ + ".."},
        {"end on a full wide text stands on its last character", 18, repeat(K + J, 3),
         {KEY_HOME, KEY_END}, 1, 8, JJ + KK + JJ + KK + JJ},
        {"left past column 0 scrolls back by one character", 20, repeat(K + J, 3),
         {KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT}, 1, 0, JJ + KK + JJ + KK + JJ},
        {"delete that brings a wide character under the last column scrolls", 20,
         "abcdefghij" + K,
         {KEY_HOME, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT,
          KEY_RIGHT, KEY_RIGHT, KEY_DC},
         1, 8, "bcdefghi" + KK},
        {"backspace at column 0 of a scrolled wide text", 20, repeat(K + J, 3),
         {KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_BACKSPACE}, 1, 0,
         KK + JJ + KK + JJ + ".."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FieldShape shape;
        shape.max_length = c.max_length;
        tui_field_t *field = make(shape);
        tui_field_set_text(field, c.text.c_str());
        int cursor_x = -1;
        EXPECT_EQ(bells([&] {
                      keys(field, c.keys);
                      cursor_x = getcurx(curscr);
                  }),
                  0);
        // For twelve letters: three scroll off, nine show and the cursor stands after them on
        // column 9. Six wide characters fill twelve columns, so two scroll off and the cursor is
        // at 8. A full 18-byte text (six characters of three bytes) leaves the cursor on its last
        // character, not after it.
        EXPECT_EQ(field->left_char, c.left);
        EXPECT_EQ(field->cursor_column, c.column);
        // The entry area read back one cell at a time.
        EXPECT_EQ(at(2, 8, 10), c.shown);
        // The terminal cursor agrees with cursor_column.
        EXPECT_EQ(cursor_x, 8 + c.column);
        tui_widget_destroy(field);
    }
}

// The limits count the bytes of the stored text: a character that would
// pass them is refused whole, and a text set or pasted is cut before the
// first character that does not fit, accents included.
TEST_F(FieldTest, LimitsNeverCutACharacter) {
    // column is cursor_column after all the steps; bells counts only the typed keys.
    const struct {
        const char *name;
        int max_length;
        std::string set;        // set first, when not empty
        std::string pasted;     // then pasted with Ctrl-V, when not empty
        std::vector<int> keys;  // then typed
        std::string expected;
        int column;
        int bells;
    } cases[] = {
        {"typed up to the limit; the euro's three bytes do not fit", 5, "", "",
         {'w', KEY_O_UMLAUT, 'r', 'd', KEY_EURO}, "w" + O_UMLAUT + "rd", 4, 1},
        {"an accent that would pass the limit", 5, "", "", {'c', 'a', 'f', 'e',
         KEY_COMBINING_ACUTE}, "cafe", 4, 1},
        {"a two-byte letter in the last byte's place", 5, "abcd", "", {KEY_E_ACUTE, 'x'},
         "abcdx", 5, 1},
        {"set: cut before the accented letter", 9, "/srv/jos" + E_ACUTE, "", {},
         "/srv/jos", 8, 0},
        {"set: a letter goes with its accent", 5, "cafe" + COMBINING_ACUTE, "", {}, "caf", 3, 0},
        {"pasted: cut before the euro", 6, "old", "w" + O_UMLAUT + "rd" + EURO, {},
         "w" + O_UMLAUT + "rd", 4, 0},
        {"pasted: whole wide characters", 8, "", KAN + JI + KAN, {}, KAN + JI, 4, 0},
        {"pasted whole when it fits", 4095, "", "/srv/jos" + E_ACUTE, {}, "/srv/jos" + E_ACUTE,
         9, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FieldShape shape;
        shape.max_length = c.max_length;
        // Twenty columns, so no case scrolls and column counts the whole text.
        shape.width = 20;
        tui_field_t *field = make(shape);
        if (!c.set.empty())
            tui_field_set_text(field, c.set.c_str());
        if (!c.pasted.empty()) {
            // Ctrl-V reads this global string; each case frees it and sets it back to null after
            // destroying its field.
            g_tui_paste_buffer = strdup(c.pasted.c_str());
            key(field, CTRL_V);
        }
        // With max 5, "w" + ö + "rd" takes 1 + 2 + 1 + 1 = 5 bytes, so the three-byte euro rings.
        // After "abcd", é's two bytes would make 6 and ring, while x fits as the fifth. "cafe"
        // plus a two-byte accent would make 6, and the accent cannot go alone, so the e goes with
        // it, leaving "caf".
        EXPECT_EQ(bells([&] { keys(field, c.keys); }), c.bells);
        EXPECT_EQ(std::string(tui_field_get_text(field)), c.expected);
        EXPECT_EQ(field->cursor_column, c.column);
        tui_widget_destroy(field);
        std::free(g_tui_paste_buffer);
        g_tui_paste_buffer = nullptr;
    }
}

// A password shows one hidden character a character, whatever it takes on
// the screen, and the cursor moves one column a character.
TEST_F(FieldTest, HiddenTextShowsOneMarkACharacter) {
    const struct {
        std::vector<int> keys;
        std::string stored;
        std::string shown;
        int column;
    } cases[] = {
        {{'w', KEY_O_UMLAUT, 'r', 'd', KEY_EURO}, "w" + O_UMLAUT + "rd" + EURO, "*****.....", 5},
        {{KEY_KAN, KEY_JI, KEY_LEFT}, KAN + JI, "**........", 1},
        {{'e', KEY_COMBINING_ACUTE, 'x'}, "e" + COMBINING_ACUTE + "x", "**........", 2},
        {{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', KEY_KAN, KEY_JI}, "abcdefghi" + KAN + JI,
         "*********.", 9},
    };
    // Every character shows one mark and moves the cursor one column: two wide characters then
    // Left leave the cursor on column 1, and e with its accent is a single mark. Eleven characters
    // scroll like plain letters: nine marks show and the cursor stands on the filler after them.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        FieldShape shape;
        shape.display = TUI_DISPLAY_HMIXED;
        tui_field_t *field = make(shape);
        // The mark is set before typing, so every character is drawn hidden.
        tui_field_set_hidden_char(field, '*');
        EXPECT_EQ(bells([&] { keys(field, c.keys); }), 0);
        EXPECT_EQ(std::string(tui_field_get_text(field)), c.stored);
        EXPECT_EQ(at(2, 8, 10), c.shown);
        EXPECT_EQ(field->cursor_column, c.column);
        tui_widget_destroy(field);
    }
}

// Through the real key reader: UTF-8 typed on the terminal goes into the
// text byte for byte; a C1 control among it rings and stays out.
TEST_F(FieldTest, RunTakesWhatTheTerminalTypes) {
    FieldShape shape;
    shape.width = 30;
    shape.max_length = 4095;
    tui_field_t *field = make(shape);
    // The bytes go through the terminal; the \xc2\x85 among them is the C1 control, and the
    // carriage return ends the run like Enter.
    screen.type("/srv/jos" + E_ACUTE + " w" + O_UMLAUT + "rd" + EURO + "\xc2\x85" + KAN + "\r");
    char *result = nullptr;
    // The one bell is the C1 control's.
    EXPECT_EQ(bells([&] { result = tui_field_run(field, nullptr); }), 1);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(std::string(result), "/srv/jos" + E_ACUTE + " w" + O_UMLAUT + "rd" + EURO + KAN);
    // 17 columns: "/srv/jos" + é takes 9, the space 1, "w" + ö + "rd" 4, the euro 1, and the wide
    // character 2, so it reads twice.
    EXPECT_EQ(at(2, 8, 17), "/srv/jos" + E_ACUTE + " w" + O_UMLAUT + "rd" + EURO + KAN + KAN);
}

TEST_F(FieldTest, HiddenTextNeverShowsNorLeavesTheField) {
    FieldShape shape;
    shape.display = TUI_DISPLAY_HMIXED;
    tui_field_t *field = make(shape);
    // Typed with no mark set yet.
    keys(field, {'p', 'w'});
    EXPECT_EQ(at(2, 8, 10), "..........");  // the hidden character is the filler
    EXPECT_EQ(field->cursor_column, 2);
    tui_field_set_hidden_char(field, '*');
    // Split in two because "\xa9cret" would read c as another hex digit of the escape.
    tui_field_set_text(field, "s\xc3\xa9" "cret");
    tui_field_draw_text(field);
    // s, é, c, r, e, t are six characters, so six marks for seven bytes.
    EXPECT_EQ(at(2, 8, 10), "******....");  // one a character
    EXPECT_FALSE(screen.contains("cret"));
    g_tui_paste_buffer = strdup("before");
    // Copy (Ctrl-Y) and cut (Ctrl-X) each ring on hidden text and change neither the buffer nor
    // the text.
    EXPECT_EQ(bells([&] { keys(field, {CTRL_Y, CTRL_X}); }), 2);
    EXPECT_STREQ(g_tui_paste_buffer, "before");
    EXPECT_STREQ(tui_field_get_text(field), "s\xc3\xa9" "cret");
    key(field, CTRL_V);  // pasting in is fine
    EXPECT_STREQ(tui_field_get_text(field), "before");
}

TEST_F(FieldTest, CutCopyAndPasteBetweenFields) {
    tui_field_t *first = make();
    FieldShape second_spec;
    second_spec.y = 4;
    tui_field_t *second = make(second_spec);
    tui_field_set_text(first, "abc");
    tui_field_set_text(second, "xyz");
    // Ctrl-Y copies into the shared buffer and leaves the text.
    key(first, CTRL_Y);
    EXPECT_STREQ(g_tui_paste_buffer, "abc");
    EXPECT_STREQ(tui_field_get_text(first), "abc");
    key(second, KEY_HOME);
    key(second, CTRL_V);  // replaces, the cursor after it
    EXPECT_STREQ(tui_field_get_text(second), "abc");
    EXPECT_EQ(second->cursor_column, 3);
    EXPECT_EQ(at(4, 8, 10), "abc.......");
    tui_field_set_text(second, "moved");
    // Ctrl-X moves the text into the buffer and empties the field.
    key(second, CTRL_X);
    EXPECT_STREQ(tui_field_get_text(second), "");
    EXPECT_EQ(at(4, 8, 10), "..........");
    // The first field's "abc" is replaced by what the second one cut.
    key(first, CTRL_V);
    EXPECT_STREQ(tui_field_get_text(first), "moved");
}

TEST_F(FieldTest, SetTextKeepsTheMaximumAndTheCursorAtTheEnd) {
    tui_field_t *field = make();
    tui_field_set_text(field, "abcdefghijklmnopqrstuvwxyz0123");
    // Thirty characters are cut to the 20-byte maximum.
    EXPECT_STREQ(tui_field_get_text(field), "abcdefghijklmnopqrst");
    EXPECT_EQ(field->left_char, 10);
    // The text is full, so the cursor is on its last character: left_char 10 plus column 9 is
    // index 19.
    EXPECT_EQ(field->cursor_column, 9);  // on the 20th
    tui_field_set_text(field, nullptr);
    EXPECT_STREQ(tui_field_get_text(field), "");
    // A null text gives an empty field with the cursor back at the start.
    EXPECT_EQ(field->left_char + field->cursor_column, 0);
    // The maximum never passes the buffer made at creation.
    tui_field_set(field, "ab", 1, 500);
    EXPECT_EQ(tui_field_get_max(field), 20);
    EXPECT_EQ(tui_field_get_min(field), 1);
    // With a maximum of 3, "ab" takes c and refuses d.
    tui_field_set_max(field, 3);
    keys(field, {'c', 'd'});
    EXPECT_STREQ(tui_field_get_text(field), "abc");
}

TEST_F(FieldTest, SettersAndGetters) {
    tui_field_t *field = make();
    tui_field_set_filler(field, '_');
    EXPECT_EQ(tui_field_get_filler(field), static_cast<chtype>('_'));
    EXPECT_EQ(tui_field_get_hidden_char(field), static_cast<chtype>('.'));  // the first filler
    tui_field_set_hidden_char(field, '#');
    EXPECT_EQ(tui_field_get_hidden_char(field), static_cast<chtype>('#'));
    // set_box answers the new setting; unboxing leaves no border width.
    EXPECT_EQ(tui_field_set_box(field, 1), 1);
    EXPECT_EQ(tui_field_get_box(field), 1);
    EXPECT_EQ(tui_field_set_box(field, 0), 0);
    EXPECT_EQ(field->border_width, 0);
    tui_field_set_text(field, "ab");
    tui_field_draw_text(field);
    EXPECT_EQ(at(2, 8, 10), "ab________");
    // The attribute applies to text drawn after the call; the key 'c' redraws it, so column 8 + 2
    // shows it.
    tui_field_set_text_attr(field, A_BOLD | COLOR_PAIR(29), 1);
    key(field, 'c');
    EXPECT_TRUE(screen.cell(2, 10).attrs & A_BOLD);
    EXPECT_EQ(screen.cell(2, 10).pair, 29);
    tui_field_clear_text(field);
    EXPECT_STREQ(tui_field_get_text(field), "");
    EXPECT_EQ(at(2, 8, 10), "__________");
    // The background reaches the label's window too, seen at column 2 after its refresh.
    field->ops->set_background(field, COLOR_PAIR(33));
    wrefresh(field->window.get());
    EXPECT_EQ(screen.cell(2, 2).pair, 33);  // the label
}

// Replaces the whole text with the key moved down by 32, the upper case of an ASCII lower-case
// letter: 'z' (122) becomes 'Z' (90).
void upper_filter(tui_widget_t *widget, int k) {
    auto *field = static_cast<tui_field_t *>(widget);
    tui_field_set_text(field, std::string(1, static_cast<char>(k - 32)).c_str());
}

TEST_F(FieldTest, HooksBindingsAndFilter) {
    tui_field_t *field = make();
    // A pre hook that drops x; a post hook that sees what went on.
    static std::vector<int> posted;
    posted.clear();
    tui_widget_set_pre_hook(
        field, [](int, tui_widget_t *, void *, int k) -> int { return k != 'x'; }, nullptr);
    tui_widget_set_post_hook(field, [](int kind, tui_widget_t *w, void *, int k) -> int {
        EXPECT_EQ(kind, TUI_KIND_FIELD);
        posted.push_back(k);
        // A post hook cannot end the field.
        tui_set_exit_reason(w, &static_cast<tui_field_t *>(w)->exit_copy, KEY_ENTER);
        return 1;
    }, nullptr);
    keys(field, {'a', 'x', 'b'});
    EXPECT_STREQ(tui_field_get_text(field), "ab");
    EXPECT_EQ(posted, (std::vector<int>{'a', 'b'}));
    // The post hook's exit reason did not stick.
    EXPECT_EQ(field->exit_copy, TUI_EXIT_UNDECIDED);
    // A binding consumes its key with the binding's exit reason; no post hook.
    tui_bind_key(
        TUI_KIND_FIELD, field, 'q', [](int, tui_widget_t *, void *, int) -> int { return 1; },
        nullptr);
    field->binding_exit = TUI_EXIT_NORMAL;
    // The bound key answers 0, sets the field's binding_exit as its exit, gives no result string
    // and runs no post hook.
    EXPECT_EQ(key(field, 'q'), 0);
    EXPECT_EQ(field->exit_copy, TUI_EXIT_NORMAL);
    EXPECT_EQ(field->result_value.string, nullptr);
    EXPECT_EQ(posted.size(), 2u);
    // Ending keys run no post hook either.
    key(field, 27);
    EXPECT_EQ(posted.size(), 2u);
    tui_field_set_filter(field, upper_filter);
    // The filter replaces the usual insertion: the text becomes "Z", not "Zab" or the like.
    key(field, 'z');
    EXPECT_STREQ(tui_field_get_text(field), "Z");
}

TEST_F(FieldTest, RunOverAKeyList) {
    tui_field_t *field = make();
    // Key lists end with 0.
    const int typed[] = {'a', 'b', 0};
    // Two letters and no ending key: the list runs out, the answer is nullptr and the exit stays
    // undecided.
    EXPECT_EQ(tui_field_run(field, typed), nullptr);  // ran out undecided
    EXPECT_EQ(field->exit_copy, TUI_EXIT_UNDECIDED);
    const int entered[] = {'c', KEY_ENTER, 'd', 0};
    // Enter ends the run with the field's own buffer; the d after it is never read.
    EXPECT_EQ(tui_field_run(field, entered), field->text);  // the rest is not read
    EXPECT_STREQ(tui_field_get_text(field), "abc");
    const int none[] = {0};
    // An empty list still answers the text, as the exit stays normal from the last run.
    EXPECT_EQ(tui_field_run(field, none), field->text);  // still normal from before
    const int escaped[] = {27, 0};
    // Escape ends with no result.
    EXPECT_EQ(tui_field_run(field, escaped), nullptr);
    EXPECT_EQ(field->exit_copy, TUI_EXIT_ESCAPE);
}

TEST_F(FieldTest, RunReadsTheTerminal) {
    tui_field_t *field = make();
    // Curses' queue is read last in, first out.
    screen.feed({KEY_ENTER});
    screen.feed_click(20, 70);  // outside: passed by without a bell
    screen.feed({'o', 'k'});
    char *result = nullptr;
    // Read in the order o, k, the click, Enter.
    EXPECT_EQ(bells([&] { result = tui_field_run(field, nullptr); }), 0);
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result, "ok");
    EXPECT_EQ(field->exit_copy, TUI_EXIT_NORMAL);
    // z is typed, then Escape ends the run with no result.
    screen.feed({'z', 27});
    EXPECT_EQ(tui_field_run(field, nullptr), nullptr);
    EXPECT_EQ(field->exit_copy, TUI_EXIT_ESCAPE);
}

TEST_F(FieldTest, AResizeEndsARunAndReachesTheCaller) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    tui_field_t *field = make();
    unsigned long before = tui_resize_count();
    int got = screen.resize_while_blocked(30, 90, [&] {
        // The run is blocked reading when the resize comes and ends with nullptr, which maps to 0.
        return tui_field_run(field, nullptr) == nullptr ? 0 : 1;
    });
    EXPECT_EQ(got, 0);
    // A resize is no answer, so the exit stays undecided.
    EXPECT_EQ(field->exit_copy, TUI_EXIT_UNDECIDED);
    // The screen under the prompt finds it counted, once: its next read is
    // the next key, not the same resize again.
    EXPECT_EQ(tui_resize_count(), before + 1);
    screen.feed({'x'});
    // The next read gives the key, with the pending resize cleared and COLS at the new width.
    EXPECT_EQ(tui_read_key(field), 'x');
    EXPECT_EQ(g_resize_pending, 0);
    EXPECT_EQ(COLS, 90);
}

TEST_F(FieldTest, AClickMovesTheFocusOnly) {
    tui_field_t *first = make();
    FieldShape second_spec;
    second_spec.y = 4;
    tui_field_t *second = make(second_spec);
    tui_form_set_focus(form, first);
    // A click on the second field's entry area (row 4, column 12) answers KEY_MOUSE and moves the
    // focus there.
    EXPECT_EQ(screen.click(first, 4, 12), KEY_MOUSE);
    EXPECT_EQ(tui_form_get_focus(form), second);
    EXPECT_EQ(second->focused, 1);
    EXPECT_EQ(first->focused, 0);
    // The second field's entry now shows the focus pair.
    EXPECT_EQ(screen.cell(4, 8).pair, 5);
    EXPECT_EQ(second->cursor_column, 0);  // the cursor did not move to the click
    // Column 3 is on the second field's label, so the focus does not change.
    EXPECT_EQ(screen.click(second, 2, 3), KEY_MOUSE);  // on the label: not the key window
    EXPECT_EQ(tui_form_get_focus(form), second);
}

TEST_F(FieldTest, MoveAndErase) {
    FieldShape shape;
    shape.boxed = 1;
    shape.shadow = 1;
    tui_field_t *field = make(shape);
    tui_field_set_text(field, "ab");
    field->ops->draw(field, 1);
    // Boxed, the label and entry stand on the box's middle row 3.
    EXPECT_EQ(screen.row(3), "  │Name: ab........│");
    // To x 30, y 10: the middle row moves to 11 and row 3 is cleared.
    field->ops->move(field, 30, 10, 0, 1);
    EXPECT_EQ(screen.row(3), "");
    EXPECT_EQ(screen.row(11), std::string(30, ' ') + "│Name: ab........│");
    key(field, 'c');  // the entry area moved with it
    // The entry area now starts at 30 + 1 + 6 = 37.
    EXPECT_EQ(at(11, 37, 10), "abc.......");
    // With the third argument 1 the move is relative: x 30 - 10 = 20, middle row 11 + 2 = 13.
    field->ops->move(field, -10, 2, 1, 1);
    EXPECT_EQ(screen.row(13), std::string(20, ' ') + "│Name: abc.......│");
    field->ops->move(field, 200, 200, 0, 1);  // clamped into the form's window
    // Clamped so the whole box fits in the 80 by 25 form window.
    EXPECT_EQ(getbegx(field->window.get()), 80 - field->box_width);
    EXPECT_EQ(getbegy(field->window.get()), 25 - field->box_height);
    field->ops->erase(field);
    // Erasing clears every part of the field, label included.
    EXPECT_EQ(screen.text().find("Name"), std::string::npos);
}

TEST_F(FieldTest, SizesCutAndCentred) {
    FieldShape wide;
    wide.width = 200;  // wider than the window: the entry gets what is left
    tui_field_t *field = make(wide);
    EXPECT_EQ(field->box_width, 80);
    // The entry gets the 80 columns less the six-column label.
    EXPECT_EQ(field->shown_width, 74);
    EXPECT_EQ(getbegx(field->window.get()), 0);
    tui_widget_destroy(field);
    const std::string words = "A title wider than the field";
    std::string title = "<C>" + words;
    FieldShape titled;
    titled.title = title.c_str();
    titled.label = nullptr;
    titled.width = 5;
    titled.boxed = 1;
    titled.x = 0;
    field = make(titled);
    int width = static_cast<int>(words.size()) + 2;
    // The box widens to the title's words plus its two borders.
    EXPECT_EQ(field->box_width, width);
    // Four rows: the top border, the title, the entry and the bottom border.
    EXPECT_EQ(field->box_height, 4);
    // A null label makes no label window.
    EXPECT_EQ(field->label_window, nullptr);
    // The entry area stands centred under the title, on the row after it.
    EXPECT_EQ(getbegx(field->field_window.get()), 1 + (width - 7) / 2);
    // Row y 2, plus the border, plus the title row.
    EXPECT_EQ(getbegy(field->field_window.get()), 2 + 1 + 1);
}

TEST_F(FieldTest, AFieldThatCannotBeMadeLeavesNothing) {
    std::string label(90, 'L');  // wider than the window: no room for an entry area
    // A 90-column label leaves no room in 80 columns, so creation fails.
    EXPECT_EQ(tui_field_create(form, 0, 0, nullptr, label.c_str(), 0, '.', TUI_DISPLAY_MIXED,
                               10, 0, 20, 0, 0),
              nullptr);
    // The failed field is left in neither the global widget list nor the form.
    EXPECT_EQ(g_tui_all_widgets, nullptr);
    EXPECT_EQ(form->widget_count, 0);
    // A null form fails too.
    EXPECT_EQ(tui_field_create(nullptr, 0, 0, nullptr, nullptr, 0, '.', TUI_DISPLAY_MIXED, 10,
                               0, 20, 0, 0),
              nullptr);
    EXPECT_EQ(g_tui_all_widgets, nullptr);
}

TEST_F(FieldTest, CtrlLRedrawsTheForm) {
    tui_field_t *field = make();
    tui_field_set_text(field, "abc");
    // Drawn once, unboxed.
    field->ops->draw(field, 0);
    // Something else drawn over it on the terminal.
    WINDOW *other = newwin(1, 30, 2, 0);
    waddstr(other, "garbage garbage garbage");
    wrefresh(other);
    // Deleting the window leaves its text on the terminal.
    delwin(other);
    ASSERT_TRUE(screen.contains("garbage"));
    key(field, CTRL_L);
    // Ctrl-L repaints the row from the form's windows, so the garbage is gone.
    EXPECT_EQ(screen.row(2), "  Name: abc.......");
}

}  // namespace
