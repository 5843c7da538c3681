/*
 * Tests the string and cell helpers. These split text into string lists and grow, copy and free
 * such lists, fill and trim buffers, sort and search by prefix, read a file into lines, split
 * paths, pull out link targets and round numbers. Lists are heap arrays of heap strings ended by a
 * null pointer, and cell rows end in a zero cell. Helpers given null mostly return null, -1 or 0
 * and do nothing. Returned heap strings go through take, which copies them into a std::string
 * before freeing them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/testkit.h"
#include "list_entries.h"
#include "tui/markup.h"
#include "tui/util.h"
#include "tui/util_params.h"

namespace {

using testkit::entries;

// Null turns into "(none)", so a null result shows as a mismatch in the comparison rather than a
// crash.
std::string take(char *text) {
    std::string s = text != nullptr ? text : "(none)";
    tui_free_chars(text);
    return s;
}

TEST(ToolkitUtilTest, SplitKeepsEmptyPieces) {
    struct Case {
        const char *text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a\nb", {"a", "b"}},
        {"a\n", {"a", ""}},
        {"\n", {"", ""}},
        {"one", {"one"}},
        {"x\n\ny", {"x", "", "y"}},
    };
    for (const Case &c : cases) {
        // An empty piece is kept on each side of every separator, so n separators give n+1 pieces;
        // "" and null give a null list rather than one empty piece.
        char **list = tui_split_at(c.text, '\n');
        EXPECT_EQ(entries(list), c.pieces) << c.text;
        tui_string_list_free(list);
    }
    EXPECT_EQ(tui_split_at("", '\n'), nullptr);
    EXPECT_EQ(tui_split_at(nullptr, '\n'), nullptr);
}

TEST(ToolkitUtilTest, ListGrowsToPowersOfTwo) {
    char **list = nullptr;
    int capacity = 0;
    std::vector<int> capacities;
    const char *words[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        // The call takes the current count and capacity and returns the new capacity, which
        // doubles from 2 whenever the entries plus the null end would not fit. Adding "a": 1+1
        // fits in 2. "b": 3 slots gives 4. "c": 4 fits. "d": 5 slots gives 8.
        capacity = tui_string_list_add(&list, words[i], i, capacity);
        capacities.push_back(capacity);
    }
    EXPECT_EQ(capacities, (std::vector<int>{2, 4, 4, 8}));
    EXPECT_EQ(entries(list), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(tui_string_list_count(list), 4);
    tui_string_list_free(list);
}

TEST(ToolkitUtilTest, FillWritesAnEnd) {
    char text[6];
    std::memset(text, 'z', sizeof text);
    // The count is the buffer size: n-1 fill characters and a terminating zero are written, so 1
    // writes only the end, while 0 or a null buffer writes nothing.
    tui_fill_chars(text, 4, '-');
    EXPECT_EQ(std::string(text, 6), std::string("---\0zz", 6));
    tui_fill_chars(text, 0, 'x');  // nothing written
    tui_fill_chars(nullptr, 4, 'x');
    EXPECT_EQ(text[0], '-');
    tui_fill_chars(text, 1, 'x');
    EXPECT_EQ(text[0], 0);

    chtype cells[4] = {7, 7, 7, 7};
    // Cells follow the same rule, with a zero cell as the end; a negative count writes nothing.
    tui_fill_cells(cells, 3, 'a' | A_BOLD);
    EXPECT_EQ(cells[0], 'a' | A_BOLD);
    EXPECT_EQ(cells[1], 'a' | A_BOLD);
    EXPECT_EQ(cells[2], 0u);
    EXPECT_EQ(cells[3], 7u);
    tui_fill_cells(cells, -1, 'b');
    EXPECT_EQ(cells[0], 'a' | A_BOLD);
}

TEST(ToolkitUtilTest, StripBlanks) {
    struct Case {
        int mode;
        const char *text;
        const char *after;
    } cases[] = {
        {2, "  \tx ", "x"},      {0, " \t a b ", "a b "}, {1, " a b \t ", " a b"},
        {2, " \t ", ""},         {0, "   ", ""},         {1, "x", "x"},
        {3, "  x  ", "  x  "},   {-1, " x", " x"},        {2, "a\nb\n ", "a\nb\n"},
    };
    // Mode 0 trims the start, 1 the end and 2 both, while other modes leave the text alone. Spaces
    // and tabs count as blanks, but a newline does not, as the last case shows.
    for (const Case &c : cases) {
        std::string text = c.text;
        tui_strip_blanks(c.mode, text.data());
        EXPECT_STREQ(text.c_str(), c.after) << c.mode << " '" << c.text << "'";
    }
    tui_strip_blanks(2, nullptr);
}

TEST(ToolkitUtilTest, CharCount) {
    EXPECT_EQ(tui_char_count("a\nb\n\n", '\n'), 3);
    EXPECT_EQ(tui_char_count("abc", 'x'), 0);
    EXPECT_EQ(tui_char_count("", 'x'), 0);
    EXPECT_EQ(tui_char_count(nullptr, 'x'), 0);
    EXPECT_EQ(tui_char_count("\xc3\xa9\xc3", '\xc3'), 2);  // bytes above 127 too
}

TEST(ToolkitUtilTest, CopiesOwnTheirEntries) {
    char **list = tui_split_at("one,two,,four", ',');
    // The copy holds new strings, so it reads the same after the source list is freed.
    char **copy = tui_string_list_dup(list);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(entries(copy), entries(list));
    EXPECT_NE(copy[0], list[0]);
    tui_string_list_free(list);  // the copy stands alone
    EXPECT_EQ(entries(copy), (std::vector<std::string>{"one", "two", "", "four"}));
    tui_string_list_free(copy);

    // Copying a null list gives an empty list, one slot holding the end, not a null pointer.
    char **empty = tui_string_list_dup(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], nullptr);
    tui_string_list_free(empty);

    // "</B>" starts bold and "<!B>" ends it, so 'a' and 'b' carry A_BOLD and 'c' does not. The
    // copy is read two cells past its length, so it must hold at least two zero cells there.
    chtype *cells = tui_markup_to_cells("</B>ab<!B>c", nullptr, nullptr);
    chtype *dup = tui_cells_dup(cells);
    ASSERT_NE(dup, nullptr);
    ASSERT_EQ(tui_cells_len(dup), 3);
    EXPECT_EQ(dup[0], 'a' | A_BOLD);
    EXPECT_EQ(dup[2], chtype('c'));
    EXPECT_EQ(dup[3], 0u);
    EXPECT_EQ(dup[4], 0u);
    chtype *row[] = {cells, dup, nullptr};
    // Each row is copied into new cells, so the copy and the originals are freed separately
    // without freeing anything twice.
    chtype **cell_copy = tui_cell_list_dup(row);
    ASSERT_NE(cell_copy, nullptr);
    ASSERT_EQ(tui_cell_list_len(cell_copy), 2);
    EXPECT_NE(cell_copy[0], cells);
    EXPECT_EQ(cell_copy[1][1], 'b' | A_BOLD);
    EXPECT_EQ(row[0], cells);  // the source is not changed
    tui_cells_list_free(cell_copy);
    tui_free_cells(cells);
    tui_free_cells(dup);
    EXPECT_EQ(tui_cells_dup(nullptr), nullptr);
    chtype **no_cells = tui_cell_list_dup(nullptr);
    ASSERT_NE(no_cells, nullptr);
    EXPECT_EQ(no_cells[0], nullptr);
    tui_cells_list_free(no_cells);
}

TEST(ToolkitUtilTest, FreeFirstEntries) {
    char *array[4] = {tui_strdup("a"), tui_strdup("b"), tui_strdup("c"), tui_strdup("d")};
    // The first n entries are freed and their slots set to null; no null end is needed, and slots
    // past n are left alone.
    tui_free_string_list_n(array, 3);
    EXPECT_EQ(array[0], nullptr);
    EXPECT_EQ(array[2], nullptr);
    EXPECT_STREQ(array[3], "d");  // beyond n: kept
    tui_free_string_list_n(array + 3, 1);
    EXPECT_EQ(array[3], nullptr);
    tui_free_string_list_n(nullptr, 3);

    chtype *cells[2] = {tui_markup_to_cells("x", nullptr, nullptr),
                        tui_markup_to_cells("y", nullptr, nullptr)};
    tui_free_cell_list_n(cells, 2);
    EXPECT_EQ(cells[0], nullptr);
    EXPECT_EQ(cells[1], nullptr);
}

TEST(ToolkitUtilTest, SortAndFindPrefix) {
    char *words[] = {tui_strdup("gamma"), tui_strdup("alpha"), tui_strdup("beta"),
                     tui_strdup("Zeta")};
    // Only the first n entries are sorted, by byte value, so "Zeta" comes first once all four are
    // sorted, because 'Z' precedes 'a'.
    tui_sort_strings(words, 3);  // only the first three
    char *shown[] = {words[0], words[1], words[2], words[3], nullptr};
    EXPECT_EQ(entries(shown), (std::vector<std::string>{"alpha", "beta", "gamma", "Zeta"}));
    tui_sort_strings(words, 4);
    EXPECT_STREQ(words[0], "Zeta");  // byte order: capitals first

    char *sorted[] = {words[1], words[2], words[3]};  // alpha, beta, gamma
    struct Case {
        const char *text;
        int found;  // -2: not found, a negative comparison (bz stops at gamma)
    } cases[] = {
        {"be", 1}, {"alpha", 0}, {"g", 2}, {"", 0}, {"a", 0}, {"aa", -1}, {"bz", -2},
        {"zz", -2}, {"betamax", -2},
    };
    // The result is the index of the first entry that starts with the text, and "" matches entry
    // 0. A miss gives a negative value; "aa", which falls before every entry, gives -1.
    for (const Case &c : cases) {
        int got = tui_find_prefix(sorted, 3, c.text);
        if (c.found == -2)
            EXPECT_LT(got, 0) << c.text;
        else
            EXPECT_EQ(got, c.found) << c.text;
    }
    EXPECT_EQ(tui_find_prefix(sorted, 3, nullptr), -1);
    EXPECT_EQ(tui_find_prefix(sorted, 0, "be"), -1);

    const char *with_none[] = {nullptr, "a"};
    // The comparator takes pointers to entries, in the form a qsort comparator receives, and
    // orders null before any string.
    EXPECT_LT(tui_string_compare(&with_none[0], &with_none[1]), 0);
    EXPECT_GT(tui_string_compare(&with_none[1], &with_none[0]), 0);
    tui_free_string_list_n(words, 4);
}

TEST(ToolkitUtilTest, ReadFileLinesCutsLongLinesIntoPieces) {
    testkit::TempDir dir;
    // A line of 8191 bytes comes back whole, while the 9000-byte line becomes two entries of 8191
    // and 809 bytes. The blank line stays as "", and the last line is read without a newline. The
    // 7 counts only added lines, not "before".
    std::string exact(8191, 'x');  // fills the buffer to the byte, newline after
    std::string longer(9000, 'y');
    testkit::write_file(dir / "f", "first\n\nsecond\n" + exact + "\n" + longer + "\nlast");
    char **list = tui_split_at("before", '\n');
    EXPECT_EQ(tui_read_file_lines((dir / "f").c_str(), &list), 7);
    std::vector<std::string> got = entries(list);
    std::vector<std::string> want = {"before",         "first", "", "second", exact,
                                     longer.substr(0, 8191), longer.substr(8191), "last"};
    EXPECT_EQ(got, want);
    tui_string_list_free(list);

    char **none = nullptr;
    // A missing file gives -1 and leaves the list null.
    EXPECT_EQ(tui_read_file_lines((dir / "missing").c_str(), &none), -1);
    EXPECT_EQ(none, nullptr);
}

TEST(ToolkitUtilTest, PathNames) {
    struct Case {
        const char *path;
        const char *base;
        const char *dir;
    } cases[] = {
        {"http://repo.example/kits/calivane-4.7.tar.gz", "calivane-4.7.tar.gz",
         "http://repo.example/kits/"},
        {"/srv/kits/", "", "/srv/kits/"},
        {"/file", "/file", "/"},
        {"/", "/", "/"},
        {"name", "name", "./"},
        {"a/b", "b", "a/"},
    };
    // The base is what follows the last slash, except that a path whose only slash leads it keeps
    // it whole, as in "/file" and "/". A trailing slash gives an empty base. The directory keeps
    // its trailing slash, and a name without one gets "./".
    for (const Case &c : cases) {
        EXPECT_EQ(take(tui_base_name(c.path)), c.base) << c.path;
        EXPECT_EQ(take(tui_dir_name(c.path)), c.dir) << c.path;
    }
    EXPECT_EQ(tui_base_name(""), nullptr);
    EXPECT_EQ(tui_base_name(nullptr), nullptr);
    EXPECT_EQ(tui_dir_name(nullptr), nullptr);
}

TEST(ToolkitUtilTest, LinkTarget) {
    char buffer[257];
    // The text after "<F=" up to '>' or the end of the line is copied into buffer, and 1 is
    // returned. A line without the prefix returns 0 with buffer emptied, an empty target returns
    // 0, and null returns -1. At most 256 characters are copied, hence the 257-byte buffer.
    EXPECT_EQ(tui_link_target("<F=/tmp/notes.txt>", buffer), 1);
    EXPECT_STREQ(buffer, "/tmp/notes.txt");
    EXPECT_EQ(tui_link_target("<F=unterminated", buffer), 1);
    EXPECT_STREQ(buffer, "unterminated");
    EXPECT_EQ(tui_link_target("plain line", buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(tui_link_target("<F=>", buffer), 0);
    EXPECT_EQ(tui_link_target(nullptr, buffer), -1);
    std::string huge = "<F=" + std::string(1000, 'n') + ">";
    EXPECT_EQ(tui_link_target(huge.c_str(), buffer), 1);
    EXPECT_EQ(std::string(buffer), std::string(256, 'n'));
}

TEST(ToolkitUtilTest, Numbers) {
    struct DigitCase {
        int n, digits;
    } digit_cases[] = {{0, 1}, {9, 1}, {10, 2}, {-5, 2}, {2147483647, 10}, {-2147483647 - 1, 11}};
    for (const DigitCase &c : digit_cases)
        EXPECT_EQ(tui_digit_count(c.n), c.digits) << c.n;

    // Both round to int and clamp values beyond its range to INT_MAX or INT_MIN.
    EXPECT_EQ(tui_floor(-1.5), -2);
    EXPECT_EQ(tui_ceil(-1.5), -1);
    EXPECT_EQ(tui_ceil(2.0), 2);
    EXPECT_EQ(tui_floor(2.7), 2);
    EXPECT_EQ(tui_floor(1e300), 2147483647);  // no overflow into undefined behaviour
    EXPECT_EQ(tui_ceil(-1e300), -2147483647 - 1);
}

TEST(ToolkitUtilTest, PositionNames) {
    // Names map to their constants and numbers parse as in the params tests, 0x prefix included;
    // null gives 0.
    EXPECT_EQ(tui_position_from_name("RIGHT"), TUI_POS_RIGHT);
    EXPECT_EQ(tui_position_from_name("TOP"), TUI_POS_TOP);
    EXPECT_EQ(tui_position_from_name("CENTER"), TUI_POS_CENTER);
    EXPECT_EQ(tui_position_from_name("0x10"), 16);
    EXPECT_EQ(tui_position_from_name("-3"), -3);
    EXPECT_EQ(tui_position_from_name(nullptr), 0);
}

}  // namespace
