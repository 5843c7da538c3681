/*
 * Unit tests for the locale-aware text editing in tui/text_edit.h: character measuring, the
 * whole-character buffer edits, the paste buffer, and the one-line and grid editors. The fixture
 * runs every test in C.UTF-8 and restores the previous locale afterwards. It also frees and clears
 * the global paste buffer, so copies never leak from one test into the next. Buffer gives each
 * edit a zero-filled array, so a test can check that an edit leaves no stale bytes after the
 * terminator. The line and grid tests spell edits as single characters, which line_edit and
 * grid_edit turn into calls; each result is recorded as "." or "!", then compared along with the
 * final text, scroll position and cursor.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tui/text_edit.h"

namespace {

// Characters and the paste buffer depend on the locale: UTF-8, as the
// wizard runs.
class TextEditTest : public ::testing::Test {
protected:
    // The name is copied into a std::string because the pointer setlocale returns may be
    // overwritten by the next setlocale call.
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        // A fatal failure here stops the test before its body runs, so no case is checked under a
        // locale it did not ask for.
        ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    }
    // Restoring the saved locale keeps this suite from changing the locale of the tests that run
    // after it.
    void TearDown() override {
        std::setlocale(LC_ALL, saved_.c_str());
        // CopyIntoThePasteBuffer expects the pointer to be null at the start, whatever order the
        // tests run in.
        std::free(g_tui_paste_buffer);
        g_tui_paste_buffer = nullptr;
    }

private:
    // The name of the locale that was in force before SetUp.
    std::string saved_;
};

// A buffer as the kinds make it: limit + 3 zero bytes, then the text.
struct Buffer {
    // The vector value-initialises every byte to zero. The text must fit in limit + 2 bytes plus
    // its terminator. Example: Buffer(5, "a\xc3\xa9") holds 8 bytes, 3 of text and 5 zeros.
    explicit Buffer(int limit, const char *text = "") : bytes(static_cast<size_t>(limit) + 3) {
        std::strcpy(bytes.data(), text);
    }
    // The address passed as the edited text.
    char *data() { return bytes.data(); }
    // The whole allocation, not the text length; it is passed as the size field of the edit
    // structs and to tui_text_assign.
    int size() const { return static_cast<int>(bytes.size()); }
    // Every byte after the text is zero.
    bool clean_tail() const {
        for (size_t i = std::strlen(bytes.data()); i < bytes.size(); ++i)
            if (bytes[i] != 0)
                return false;
        return true;
    }
    std::vector<char> bytes;
};

// Lengths and indices count characters, while offsets and sizes count bytes.
TEST_F(TextEditTest, CharactersOfTheLocale) {
    EXPECT_EQ(tui_text_length("abc"), 3);
    EXPECT_EQ(tui_text_length("a\xc3\xa9z"), 3);  // aéz
    EXPECT_EQ(tui_text_length("\xc3"), 1);         // a broken sequence is one byte each
    // Character index 2 is 'z', and it starts after 'a' (1 byte) and 'é' (2 bytes), so at byte 3.
    // An index past the end clamps to the byte length, as with "ab" and 9.
    EXPECT_EQ(tui_text_offset("a\xc3\xa9z", 2), 3);
    EXPECT_EQ(tui_text_offset("ab", 9), 2);
    EXPECT_EQ(tui_text_char_size("\xe4\xb8\xad", 0), 3);
    EXPECT_EQ(tui_text_char_size("", 0), 0);
}

// Switching to the C locale inside the test is undone by TearDown.
TEST_F(TextEditTest, InTheCLocaleEveryByteIsACharacter) {
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    EXPECT_EQ(tui_text_length("a\xc3\xa9"), 3);
    EXPECT_EQ(tui_text_char_shown("\xc3\xa9", 0), "?");
    Buffer b(9, "a\xc3\xa9");
    // Index 2 is the lone byte \xa9, so only the second half of é is removed.
    EXPECT_EQ(tui_text_remove(b.data(), 2), TUI_EDIT_DONE);
    EXPECT_STREQ(b.data(), "a\xc3");
}

TEST_F(TextEditTest, WhatACharacterShows) {
    const struct {
        const char *text;
        const char *shown;
    } cases[] = {
        {"a", "a"},
        {"\xc3\xa9", "\xc3\xa9"},  // é, one column
        {"\x01", "?"},             // control
        {"\x7f", "?"},
        {"\xc2\x85", "?"},          // C1 control, encoded
        {"\xc3(", "?"},             // broken sequence
        {"\xe4\xb8\xad", "\xe4\xb8\xad"},  // two columns wide
        {"e\xcc\x81", "e\xcc\x81"},       // a letter with its combining accent
        {"\xcc\x81", "?"},                // an accent with no letter before it
        {"\x01\xcc\x81", "?"},            // an accent on a control
    };
    // Only offset 0 is asked for; each case is a single character, possibly with its accents.
    for (const auto &c : cases)
        EXPECT_EQ(tui_text_char_shown(c.text, 0), c.shown) << c.text;
}

// A character is a unit of the locale with the zero-width characters after
// it; it takes the columns of that unit, or one for what shows as "?".
TEST_F(TextEditTest, CharactersKeepTheirAccentsAndColumns) {
    // sizes are byte counts and columns are display widths, listed per character in order.
    const struct {
        const char *text;
        std::vector<int> sizes;
        std::vector<int> columns;
    } cases[] = {
        {"cafe\xcc\x81", {1, 1, 1, 3}, {1, 1, 1, 1}},
        {"e\xcc\x81\xcc\xa3x", {5, 1}, {1, 1}},     // two accents on one letter
        {"\xe6\xbc\xa2\xe5\xad\x97", {3, 3}, {2, 2}},  // two wide characters
        {"\xcc\x81" "a", {2, 1}, {1, 1}},          // an accent with no letter stands alone
        {"\x01\xcc\x81", {3}, {1}},                // an accent joins even a control
        {"a\xe9z", {1, 1, 1}, {1, 1, 1}},           // a broken byte
        {"\xc2\x85", {2}, {1}},                    // a C1 control
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> sizes, columns;
        int offset = 0;
        // Each character from tui_text_chars must start where the previous one ended, and must
        // agree with the per-offset functions. For example, "cafe\xcc\x81" yields sizes 1, 1, 1,
        // 3, because 'e' with U+0301 takes 3 bytes and one column.
        for (const tui_text_char_t &ch : tui_text_chars(c.text)) {
            EXPECT_EQ(ch.offset, offset);
            EXPECT_EQ(ch.size, tui_text_char_size(c.text, offset));
            EXPECT_EQ(ch.columns, tui_text_char_columns(c.text, offset));
            sizes.push_back(ch.size);
            columns.push_back(ch.columns);
            offset += ch.size;
        }
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_EQ(columns, c.columns);
        // The character count must match the number of units the iteration produced.
        EXPECT_EQ(tui_text_length(c.text), static_cast<int>(c.sizes.size()));
    }
}

// at is the character index where the character went in, clamped to the end (index 5 on "a" gives
// 1). next is the index after it. An accent that merges into the character before leaves next
// equal to at.
TEST_F(TextEditTest, InsertEncodesWholeCharacters) {
    const struct {
        const char *name;
        const char *text;
        int limit;
        int index;
        wchar_t c;
        // For "exactly the limit": "ab" plus the 3-byte euro sign is 5 bytes, which equals limit
        // 5, so it is accepted; "abc" plus it is 6 and is refused.
        int at, next;  // -1 and 0: refused
        const char *expected;
    } cases[] = {
        {"a two-byte letter", "ab", 9, 1, L'\u00e9', 1, 2, "a\xc3\xa9" "b"},
        {"a wide character appended", "a", 9, 5, L'\u6f22', 1, 2, "a\xe6\xbc\xa2"},
        {"an accent joins the character before", "ab", 9, 1, L'\u0301', 1, 1,
         "a\xcc\x81" "b"},
        {"an accent at the start has nothing to join", "ab", 9, 0, L'\u0301', -1, 0, "ab"},
        // The accent would join the letter and the two characters become one.
        {"a letter before an accent that opens the text", "\xcc\x81" "b", 9, 0, L'e', -1, 0,
         "\xcc\x81" "b"},
        {"exactly the limit", "ab", 5, 2, L'\u20ac', 2, 3, "ab\xe2\x82\xac"},
        {"one byte over the limit", "abc", 5, 3, L'\u20ac', -1, 0, "abc"},
        {"a zero character", "ab", 9, 0, L'\0', -1, 0, "ab"},
        {"no encoding for it", "ab", 9, 0, static_cast<wchar_t>(0xd800), -1, 0, "ab"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own fresh buffer, so a refused insert can be checked to leave the
        // text byte for byte.
        Buffer b(c.limit, c.text);
        int next = 0;
        // next starts at 0, so the refused cases expect it still to read 0.
        EXPECT_EQ(tui_text_insert(b.data(), c.limit, c.index, c.c, &next), c.at);
        EXPECT_EQ(next, c.next);
        EXPECT_STREQ(b.data(), c.expected);
        EXPECT_TRUE(b.clean_tail());
    }
}

// All steps share one buffer, and each expectation depends on the steps before it.
TEST_F(TextEditTest, InsertRemoveSwap) {
    Buffer b(5, "a\xc3\xa9");
    EXPECT_EQ(tui_text_insert(b.data(), 5, 9, 'z'), 2);  // past the end: appended, no gap
    EXPECT_STREQ(b.data(), "a\xc3\xa9z");
    EXPECT_EQ(tui_text_insert(b.data(), 5, 1, 'x'), 1);  // before é, never inside it
    EXPECT_STREQ(b.data(), "ax\xc3\xa9z");
    // "ax\xc3\xa9z" is already 5 bytes, equal to the limit, so even a one-byte character is
    // refused.
    EXPECT_EQ(tui_text_insert(b.data(), 5, 0, 'y'), -1);  // five bytes: full
    EXPECT_EQ(tui_text_insert(b.data(), 9, 0, '\0'), -1);
    // Swapping character 1 (x) with character 2 (é) moves all of é's bytes.
    EXPECT_EQ(tui_text_swap(b.data(), 1), TUI_EDIT_DONE);
    EXPECT_STREQ(b.data(), "a\xc3\xa9xz");
    EXPECT_EQ(tui_text_swap(b.data(), 3), TUI_EDIT_REFUSED);  // no character after z
    // At this point, index 1 is é, and both of its bytes go.
    EXPECT_EQ(tui_text_remove(b.data(), 1), TUI_EDIT_DONE);   // é whole
    EXPECT_STREQ(b.data(), "axz");
    EXPECT_TRUE(b.clean_tail());
    EXPECT_EQ(tui_text_remove(b.data(), 3), TUI_EDIT_REFUSED);
    EXPECT_EQ(tui_text_remove(b.data(), -1), TUI_EDIT_REFUSED);
}

// tui_text_assign returns how many characters it kept, and it cuts only between characters,
// accents included. For "ae\xcc\x81" with limit 3, keeping e with its accent would take 4 bytes,
// so only "a" stays.
TEST_F(TextEditTest, AssignCutsAtACharacter) {
    const struct {
        const char *source;
        int limit;
        const char *kept;
        int characters;
    } cases[] = {
        {"abcdef", 4, "abcd", 4},
        {"ab", 4, "ab", 2},
        {"a\xc3\xa9", 2, "a", 1},  // é would need a third byte
        {"ae\xcc\x81", 3, "a", 1},  // the letter goes with its accent or not at all
        {"", 4, "", 0},
        {nullptr, 4, "", 0},
    };
    for (const auto &c : cases) {
        Buffer b(c.limit, "zzzz");
        // The buffer starts as "zzzz", so clean_tail shows that the old bytes past the shorter
        // result were cleared.
        EXPECT_EQ(tui_text_assign(b.data(), b.size(), c.limit, c.source), c.characters);
        EXPECT_STREQ(b.data(), c.kept);
        EXPECT_TRUE(b.clean_tail());
    }
    // The source overlaps the destination: it starts two bytes into the same buffer.
    Buffer own(9, "abcdef");
    tui_text_assign(own.data(), own.size(), 9, own.data() + 2);  // from inside itself
    EXPECT_STREQ(own.data(), "cdef");
}

// The flag passed as the second argument marks the text as hidden. An empty text is refused and
// allocates nothing.
TEST_F(TextEditTest, CopyIntoThePasteBuffer) {
    EXPECT_EQ(tui_text_copy("", 0), TUI_EDIT_REFUSED);
    EXPECT_EQ(g_tui_paste_buffer, nullptr);
    EXPECT_EQ(tui_text_copy("abc", 0), TUI_EDIT_DONE);
    EXPECT_STREQ(g_tui_paste_buffer, "abc");
    // A hidden text (a password) never reaches the buffer.
    EXPECT_EQ(tui_text_copy("secret", 1), TUI_EDIT_REFUSED);
    EXPECT_STREQ(g_tui_paste_buffer, "abc");
    EXPECT_EQ(tui_text_copy("xy", 0), TUI_EDIT_DONE);
    EXPECT_STREQ(g_tui_paste_buffer, "xy");
}

// Edits spelt as one character each: < > left and right, ^ $ home and end,
// \b backspace, ~ delete, % swap; any other character is typed. bells shows
// per edit "." for done and "!" for refused.
struct LineCase {
    const char *name;
    const char *text;
    int limit;
    int width;
    const char *edits;
    const char *expected;
    // The index of the first character shown, which is how far the line has scrolled.
    int left;
    // The cursor's column inside the visible window, counted from left.
    int column;
    const char *bells;
};

// Home and end have no result of their own, so they always count as done.
tui_edit_result_t line_edit(tui_line_edit_t *e, char op) {
    switch (op) {
    case '<': return tui_line_left(e);
    case '>': return tui_line_right(e);
    case '^': tui_line_home(e); return TUI_EDIT_DONE;
    case '$': tui_line_end(e); return TUI_EDIT_DONE;
    case '\b': return tui_line_backspace(e);
    case '~': return tui_line_delete(e);
    case '%': return tui_line_swap(e);
    default: return tui_line_insert(e, op);
    }
}

// In "backspace at column 0 of a scrolled line", width 4 and $ put the cursor after h with left 5
// and column 3. Three lefts reach column 0 on 'f'. The backspace then removes 'e' and scrolls back
// to left 4, column 0.
TEST_F(TextEditTest, LineEdits) {
    const LineCase cases[] = {
        {"nine typed then a tenth scrolls", "", 20, 10, "abcdefghij", "abcdefghij", 1, 9,
         ".........."},
        {"typed at the cursor on the last column of a longer text", "abcdefghijkl", 20, 5,
         "^>>>>X", "abcdXefghijkl", 1, 4, "......"},
        {"typed at the cursor while scrolled", "abcdefghijkl", 20, 5, "$<<<<<<X",
         "abcdefXghijkl", 6, 1, "........"},
        {"a full text refuses without cutting", "", 4, 3, "abcde", "abcd", 1, 2, "....!"},
        {"a full text in the middle", "abcd", 4, 8, "^>x", "abcd", 0, 1, "..!"},
        {"left at the start and right at the end", "ab", 9, 5, "<$>", "ab", 0, 2, "!.!"},
        {"left and right scroll at the edges", "abcdefgh", 9, 4, "$<<<<^>>>>", "abcdefgh", 1,
         3, ".........."},
        {"backspace at the start", "ab", 9, 5, "\b", "ab", 0, 0, "!"},
        {"backspace at column 0 of a scrolled line", "abcdefgh", 9, 4, "$<<<\b", "abcdfgh", 4,
         0, "....."},
        {"delete under the cursor and at the end", "abc", 9, 5, "^>~$~", "ac", 0, 2, "....!"},
        {"swap", "ab", 9, 5, "^%", "ba", 0, 0, ".."},
        {"swap on the last character", "ab", 9, 5, "$<%", "ab", 0, 1, "..!"},
        {"a character of two bytes is removed whole", "a\xc3\xa9", 9, 5, "$\b", "a", 0, 1,
         ".."},
        {"an empty line refuses every removal", "", 9, 5, "\b~%<>", "", 0, 0, "!!!!!"},
        // Bytes that are no whole character (a setting read from the file)
        // stay one character each: an edit that would join them into one
        // is refused, and every other goes ahead.
        {"edits among broken bytes that join nothing", "\xa9 \xe2\x82", 9, 9, "^%>~",
         " \xe2\x82", 0, 1, "...."},
        {"a swap that would join broken bytes", "\xa9 \xe2\x82", 9, 9, "^>~<%",
         "\xa9\xe2\x82", 0, 0, "....!"},
        {"a swap that would join a byte before them", "\xe2" "A\x82\xac", 9, 9, "^%",
         "\xe2" "A\x82\xac", 0, 0, ".!"},
        {"a delete that would join the bytes around it", "\xc3 \xa9", 9, 9, "^>~",
         "\xc3 \xa9", 0, 1, "..!"},
        {"a backspace that would join them keeps the cursor", "\xe2\x82x\xac", 9, 9, "$<\b",
         "\xe2\x82x\xac", 0, 3, "..!"},
        // An accent that opens the text joins no letter: no edit may put one
        // before it, which would make one character of two.
        {"a swap that would put a letter before an opening accent", "\xcc\x81" "b", 9, 9,
         "^%%", "\xcc\x81" "b", 0, 0, ".!!"},
        {"a letter typed before an opening accent", "\xcc\x81" "b", 9, 9, "^e",
         "\xcc\x81" "b", 0, 0, ".!"},
    };
    for (const LineCase &c : cases) {
        Buffer b(c.limit, c.text);
        // The struct starts at left 0, column 0, whatever the text.
        tui_line_edit_t e{.text = b.data(), .size = b.size(), .limit = c.limit,
                          .width = c.width, .left = 0, .column = 0};
        // Every case starts from home, so the edits spelt in each case are measured from the first
        // character.
        tui_line_home(&e);
        std::string bells;
        // The result of each edit adds one mark to bells, so the string has exactly one mark per
        // edit character.
        for (const char *op = c.edits; *op != '\0'; ++op)
            bells += line_edit(&e, *op) == TUI_EDIT_DONE ? '.' : '!';
        EXPECT_STREQ(b.data(), c.expected) << c.name;
        EXPECT_EQ(e.left, c.left) << c.name;
        EXPECT_EQ(e.column, c.column) << c.name;
        EXPECT_EQ(bells, c.bells) << c.name;
        EXPECT_TRUE(b.clean_tail()) << c.name;
    }
}

// For the full text, "abcdefgh" with limit 8 puts the cursor on h (index 7), not after it; width 5
// then gives left 3 and column 4. With limit 20 the cursor goes after h at index 8, giving left 4
// and column 4.
TEST_F(TextEditTest, LineEnd) {
    const struct {
        const char *text;
        int limit;
        int width;
        int left;
        int column;
    } cases[] = {
        {"abc", 9, 5, 0, 3},         // shorter than the columns: after it
        {"abcdefgh", 20, 5, 4, 4},   // longer: after it, on the last column
        {"abcdefgh", 8, 5, 3, 4},    // full: on its last character
        {"abcd", 4, 5, 0, 4},        // full but shorter than the columns
        {"a\xc3\xa9", 9, 5, 0, 2},   // columns count characters
    };
    // Each case starts unscrolled, so only tui_line_end decides left and column.
    for (const auto &c : cases) {
        Buffer b(c.limit, c.text);
        tui_line_edit_t e{.text = b.data(), .size = b.size(), .limit = c.limit,
                          .width = c.width, .left = 0, .column = 0};
        tui_line_end(&e);
        EXPECT_EQ(e.left, c.left) << c.text;
        EXPECT_EQ(e.column, c.column) << c.text;
    }
}

// tui_line_set replaces the text and then places the cursor as tui_line_end would.
TEST_F(TextEditTest, LineSet) {
    Buffer b(20, "old");
    tui_line_edit_t e{.text = b.data(), .size = b.size(), .limit = 20, .width = 10, .left = 2,
                      .column = 1};
    // With 20 bytes kept the text is full, so the cursor sits on 't' (index 19). Width 10 then
    // gives left 10 and column 9.
    tui_line_set(&e, "abcdefghijklmnopqrstuvwxyz0123");  // 30 characters, 20 kept
    EXPECT_STREQ(b.data(), "abcdefghijklmnopqrst");
    EXPECT_EQ(e.left, 10);
    EXPECT_EQ(e.column, 9);
    // Passing the buffer's own text leaves both the text and the scroll as they were.
    tui_line_set(&e, b.data());  // its own text: nothing happens
    EXPECT_STREQ(b.data(), "abcdefghijklmnopqrst");
    EXPECT_EQ(e.left, 10);
    // A null text empties the line and moves the cursor to the start.
    tui_line_set(&e, nullptr);
    EXPECT_STREQ(b.data(), "");
    EXPECT_EQ(e.left, 0);
    EXPECT_EQ(e.column, 0);
    EXPECT_TRUE(b.clean_tail());
}

// Grid edits in the same spelling, with v ^ down and up (home is H, end E).
struct GridCase {
    const char *name;
    const char *text;
    int width;
    int rows;
    // The rows the text may fill; the loop sets the limit to width * logical_rows + 1.
    int logical_rows;
    int top, row, column;  // the cursor before the edits
    const char *edits;
    const char *expected;
    int expected_top, expected_row, expected_column;
    const char *bells;
};

// Back, unlike left on a line, can step from a row's start to the row above, so it returns whether
// it moved and scrolled. Null pointers here discard those values.
tui_edit_result_t grid_edit(tui_grid_edit_t *e, char op) {
    switch (op) {
    case '<': return tui_grid_back(e, nullptr, nullptr);
    case '>': return tui_grid_right(e);
    case 'v': return tui_grid_down(e);
    case '^': return tui_grid_up(e);
    case 'H': tui_grid_home(e); return TUI_EDIT_DONE;
    case 'E': tui_grid_end(e); return TUI_EDIT_DONE;
    case '\b': return tui_grid_backspace(e);
    case '~': return tui_grid_delete(e);
    case '%': return tui_grid_swap(e);
    default: return tui_grid_insert(e, op);
    }
}

// In "backspace at a row's start", width 3 puts the cursor at row 1, column 0, on 'd' (index 3).
// The backspace removes 'c' (index 2) and leaves the cursor on row 0, column 2.
TEST_F(TextEditTest, GridEdits) {
    const GridCase cases[] = {
        {"typing on the last cell of the last row scrolls", "abcde", 3, 2, 5, 0, 1, 2, "f",
         "abcdef", 1, 1, 0, "."},
        {"right on a last column goes to the next row, even past the end", "ab", 3, 2, 5, 0,
         0, 2, ">", "ab", 0, 1, 0, "."},
        {"right inside a row stops at the end", "ab", 4, 2, 5, 0, 0, 2, ">", "ab", 0, 0, 2,
         "!"},
        {"right on the last row scrolls while logical rows are left", "abcdef", 3, 2, 2, 0, 1,
         2, ">>", "abcdef", 1, 1, 0, ".!"},
        {"typed past the end goes to the end: no gap", "ab", 3, 2, 5, 0, 1, 0, "x", "abx", 0,
         1, 0, "."},
        {"typed past the end scrolled off", "abc", 3, 1, 5, 2, 0, 0, "x", "abcx", 1, 0, 1,
         "."},
        {"backspace at the very start", "abc", 3, 2, 5, 0, 0, 0, "\b", "abc", 0, 0, 0, "!"},
        {"backspace at a row's start removes the row above's last", "abcdef", 3, 2, 5, 0, 1,
         0, "\b", "abdef", 0, 0, 2, "."},
        {"backspace past the end moves back and finds nothing", "ab", 3, 2, 5, 0, 1, 0,
         "\b\b", "a", 0, 0, 1, "!."},
        {"delete under the cursor and past the end", "abc", 3, 2, 5, 0, 0, 1, "~>>~", "ac",
         0, 1, 0, "...!"},
        {"down needs text below", "abcdefg", 3, 3, 5, 0, 0, 0, "vvv", "abcdefg", 0, 2, 0,
         "..!"},
        {"down on the last row scrolls while text goes on", "abcdefghij", 3, 2, 5, 0, 0, 0,
         "vvvv", "abcdefghij", 2, 1, 0, "...!"},
        {"up scrolls back, then stops", "abcdefghij", 3, 2, 5, 2, 1, 0, "^^^^", "abcdefghij",
         0, 0, 0, "...!"},
        {"back from the top row scrolls", "abcdefghij", 3, 2, 5, 1, 0, 0, "<", "abcdefghij",
         0, 0, 2, "."},
        {"end", "abcdefghij", 3, 2, 5, 0, 0, 1, "E", "abcdefghij", 2, 1, 1, "."},
        {"home", "abcdefghij", 3, 2, 5, 2, 1, 1, "H", "abcdefghij", 0, 0, 0, "."},
        {"swap, and not on the last character", "abc", 3, 2, 5, 0, 0, 0, "%E<%", "bac", 0, 0,
         2, "...!"},
        {"a full buffer refuses", "abcdefghij", 3, 2, 3, 0, 0, 0, "x", "abcdefghij", 0, 0, 0,
         "!"},
        {"a backspace that would join broken bytes keeps the cursor", "\xe2\x82x\xac", 9, 2,
         5, 0, 0, 3, "\b", "\xe2\x82x\xac", 0, 0, 3, "!"},
        {"a swap that would join broken bytes", "\xa9\xe2\x82", 9, 2, 5, 0, 0, 0, "%",
         "\xa9\xe2\x82", 0, 0, 0, "!"},
        {"a swap that would put a letter before an opening accent", "\xcc\x81" "b", 9, 2, 5,
         0, 0, 0, "%", "\xcc\x81" "b", 0, 0, 0, "!"},
        {"a letter typed before an opening accent", "\xcc\x81" "b", 9, 2, 5, 0, 0, 0, "e",
         "\xcc\x81" "b", 0, 0, 0, "!"},
    };
    for (const GridCase &c : cases) {
        // For example, width 3 and 5 logical rows give a limit of 16 bytes. In "a full buffer
        // refuses", width 3 and 3 rows give 10, which "abcdefghij" already fills.
        int limit = c.width * c.logical_rows + 1;
        Buffer b(limit, c.text);
        tui_grid_edit_t e{.text = b.data(), .size = b.size(), .limit = limit, .width = c.width,
                          .rows = c.rows, .logical_rows = c.logical_rows, .top = c.top,
                          .row = c.row, .column = c.column};
        std::string bells;
        for (const char *op = c.edits; *op != '\0'; ++op)
            bells += grid_edit(&e, *op) == TUI_EDIT_DONE ? '.' : '!';
        EXPECT_STREQ(b.data(), c.expected) << c.name;
        EXPECT_EQ(e.top, c.expected_top) << c.name;
        EXPECT_EQ(e.row, c.expected_row) << c.name;
        EXPECT_EQ(e.column, c.expected_column) << c.name;
        EXPECT_EQ(bells, c.bells) << c.name;
        EXPECT_TRUE(b.clean_tail()) << c.name;
    }
}

// With width 10 and 5 rows, 23 characters put the cursor at index 23: row 2, column 3. 60
// characters are cut to the limit of 51, so the cursor at index 51 falls on a sixth line. Only 5
// rows show, so top becomes 1 and row 4.
TEST_F(TextEditTest, GridSetPlacesTheCursor) {
    const struct {
        int length;
        int kept;
        int top, row, column;
    } cases[] = {
        {23, 23, 0, 2, 3},  // 5 rows of 10: rows 0 to 2, after the third character of row 2
        {60, 51, 1, 4, 1},  // 51 kept: the view scrolls by one
        {0, 0, 0, 0, 0},
        {50, 50, 1, 4, 0},  // just filling the rows shown: the cursor on a new row
    };
    for (const auto &c : cases) {
        Buffer b(51);
        tui_grid_edit_t e{.text = b.data(), .size = b.size(), .limit = 51, .width = 10,
                          .rows = 5, .logical_rows = 5, .top = 0, .row = 0, .column = 0};
        // The temporary string lives until the end of the full expression, which covers the call.
        tui_grid_set(&e, std::string(static_cast<size_t>(c.length), 'x').c_str());
        EXPECT_EQ(static_cast<int>(std::strlen(b.data())), c.kept) << c.length;
        EXPECT_EQ(e.top, c.top) << c.length;
        EXPECT_EQ(e.row, c.row) << c.length;
        EXPECT_EQ(e.column, c.column) << c.length;
    }
}

// tui_grid_set with null clears only the text; tui_grid_clear resets the cursor too.
TEST_F(TextEditTest, GridSetNoneEmptiesAndKeepsTheCursor) {
    Buffer b(51, "abc");
    tui_grid_edit_t e{.text = b.data(), .size = b.size(), .limit = 51, .width = 10, .rows = 5,
                      .logical_rows = 5, .top = 1, .row = 2, .column = 3};
    tui_grid_set(&e, nullptr);
    EXPECT_STREQ(b.data(), "");
    EXPECT_EQ(e.top, 1);
    EXPECT_EQ(e.row, 2);
    EXPECT_EQ(e.column, 3);
    // All three fields start positive, so a sum of zero means each one is 0.
    tui_grid_clear(&e);
    EXPECT_EQ(e.top + e.row + e.column, 0);
}

// With width 4, top 1 and row 1, the cursor starts at (1 + 1) * 4 = 8. Back moves to 7 on the same
// view, so it reports moved 1 and scrolled 0.
TEST_F(TextEditTest, GridBackSaysWhatChanged) {
    Buffer b(51, "abcdefghijklmnop");
    tui_grid_edit_t e{.text = b.data(), .size = b.size(), .limit = 51, .width = 4, .rows = 2,
                      .logical_rows = 5, .top = 1, .row = 1, .column = 0};
    int moved = -1;
    int scrolled = -1;
    // moved and scrolled start at -1, so the expectations show that the call wrote both.
    EXPECT_EQ(tui_grid_back(&e, &moved, &scrolled), TUI_EDIT_DONE);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(scrolled, 0);
    EXPECT_EQ(tui_grid_cursor(&e), 7);
    // The cursor is now at view row 0 with top still 1, which is index 4. Back must scroll to top
    // 0 and land on index 3.
    e.row = 0;
    e.column = 0;
    EXPECT_EQ(tui_grid_back(&e, &moved, &scrolled), TUI_EDIT_DONE);
    EXPECT_EQ(scrolled, 1);
    EXPECT_EQ(tui_grid_cursor(&e), 3);
    e.column = 0;
    // After the scroll top is 0, so column 0 is index 0. Nothing lies before it, and the refusal
    // reports no movement and no scroll.
    EXPECT_EQ(tui_grid_back(&e, &moved, &scrolled), TUI_EDIT_REFUSED);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(scrolled, 0);
}

}  // namespace
