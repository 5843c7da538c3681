// The pure parts of the look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_char.h"
#include "wizard/look.h"

namespace {

// Only the end is trimmed, of spaces, tabs, line ends and slashes in any mix, so text made only of
// them becomes empty. The in-place scr_trim_value and the copying scr_trimmed must agree on each
// case.
TEST(LookTest, TrimmingRemovesBlanksLineEndsAndSlashesFromTheEndOnly) {
    struct trim_case_t {
        const char *text;
        const char *expected;
    };
    const trim_case_t cases[] = {
        {"", ""},
        {"/srv/kits/", "/srv/kits"},
        {"/srv/kits// \t\r\n", "/srv/kits"},
        {"http://repo.example/", "http://repo.example"},
        {"  inner  blanks  ", "  inner  blanks"},
        {"///", ""},
        {" \t\r\n", ""},
        {"/", ""},
        {"a", "a"},
        {"pass word!", "pass word!"},
    };
    for (const trim_case_t &c : cases) {
        std::string buffer = c.text;
        scr_trim_value(buffer.data());
        EXPECT_STREQ(buffer.c_str(), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(scr_trimmed(c.text), c.expected) << '"' << c.text << '"';
    }
}

// The limit counts bytes: "abcé" is five, so a limit of 4 ends inside "é" and gives "abc", while 5
// keeps it whole.
TEST(LookTest, CutsNeverSplitACharacter) {
    EXPECT_EQ(util_text_cut("abcdef", 4), "abcd");
    EXPECT_EQ(util_text_cut("abc", 4), "abc");
    // "é" is two bytes: a cut inside it drops it whole.
    EXPECT_EQ(util_text_cut("abcé", 4), "abc");
    EXPECT_EQ(util_text_cut("abcé", 5), "abcé");
}

TEST(LookTest, TitlesSitBetweenTeesInTheBorder) {
    // The title goes between the tee characters with a blank on each side, wrapped in the style
    // marks shown.
    EXPECT_EQ(scr_title_markup("Summary"), "<C><#RT></9> Summary <!9><#LT>");
}

}  // namespace
