#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/testkit.h"
#include "tui/markup.h"
#include "tui/util.h"

namespace {

std::vector<std::string> entries(char **list) {
    std::vector<std::string> out;
    for (int i = 0; list != nullptr && list[i] != nullptr; ++i)
        out.emplace_back(list[i]);
    return out;
}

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
        capacity = tui_string_list_add(&list, words[i], i, capacity);
        capacities.push_back(capacity);
    }
    EXPECT_EQ(capacities, (std::vector<int>{2, 4, 4, 8}));
    EXPECT_EQ(entries(list), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(tui_string_list_count(list), 4);
    tui_string_list_free(list);
}

TEST(ToolkitUtilTest, ReadFileLinesCutsLongLinesIntoPieces) {
    testkit::TempDir dir;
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

    EXPECT_EQ(tui_floor(-1.5), -2);
    EXPECT_EQ(tui_ceil(-1.5), -1);
    EXPECT_EQ(tui_ceil(2.0), 2);
    EXPECT_EQ(tui_floor(2.7), 2);
    EXPECT_EQ(tui_floor(1e300), 2147483647);  // no overflow into undefined behaviour
    EXPECT_EQ(tui_ceil(-1e300), -2147483647 - 1);
}

TEST(ToolkitUtilTest, PositionNames) {
    EXPECT_EQ(tui_position_from_name("RIGHT"), TUI_POS_RIGHT);
    EXPECT_EQ(tui_position_from_name("TOP"), TUI_POS_TOP);
    EXPECT_EQ(tui_position_from_name("CENTER"), TUI_POS_CENTER);
    EXPECT_EQ(tui_position_from_name("0x10"), 16);
    EXPECT_EQ(tui_position_from_name("-3"), -3);
    EXPECT_EQ(tui_position_from_name(nullptr), 0);
}

}  // namespace
