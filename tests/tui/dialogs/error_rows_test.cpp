#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "tui/dialogs/error_rows.h"

namespace {

using Rows = std::vector<std::string>;

std::string letters(int n, char c = 'a') { return std::string(static_cast<size_t>(n), c); }

TEST(ErrorRows, CuttingRules) {
    // 100 characters whose only blank is at index 40.
    std::string blank_at_40 = letters(40) + " " + letters(59, 'b');
    // A blank at index 78 stays on the first row, which is then 79 long.
    std::string blank_at_78 = letters(78) + " " + letters(30, 'c');
    // A blank at index 0 is no place to break.
    std::string leading_blank = " " + letters(99);
    // The newline lies past the first 78 characters: the blank breaks first.
    std::string late_newline = letters(50) + " " + letters(30, 'b') + "\nend";
    // A hard break that would split the two bytes of an e with an acute
    // accent (indexes 77 and 78) moves before it.
    std::string split_character = letters(77) + "\xc3\xa9" + letters(20, 'z');
    std::string no_blank = letters(100);
    std::string full_row = letters(78);
    const struct {
        const char *name;
        const char *text;
        Rows rows;
    } cases[] = {
        {"one blank", blank_at_40.c_str(), {letters(40) + " ", letters(59, 'b')}},
        {"no blank", no_blank.c_str(), {letters(78), letters(22)}},
        {"two words on two lines", "alpha\nbeta", {"alpha", "beta"}},
        {"blank at 78", blank_at_78.c_str(), {letters(78) + " ", letters(30, 'c')}},
        {"blank at 0", leading_blank.c_str(), {" " + letters(77), letters(22)}},
        {"blanks before a newline stay", "ab  \ncd", {"ab  ", "cd"}},
        {"empty lines", "a\n\nb", {"a", "", "b"}},
        {"a final newline ends the last row", "abc\n", {"abc"}},
        {"a newline alone", "\n", {""}},
        {"newline after the width",
         late_newline.c_str(),
         {letters(50) + " ", letters(30, 'b'), "end"}},
        {"whole characters", split_character.c_str(), {letters(77), "\xc3\xa9" + letters(20, 'z')}},
        {"exactly the width", full_row.c_str(), {letters(78)}},
        {"empty", "", {""}},
        {"none", nullptr, {""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ui_error_rows(c.text), c.rows) << c.name;
}

// A letter with more accents than a row holds bytes keeps them all (in the
// wizard's locale, where they are accents): its row takes the one column
// of the letter, and no row starts with an accent that has nothing to sit
// on.
TEST(ErrorRows, ALetterKeepsAllItsAccents) {
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    std::string letter = "a";
    for (int i = 0; i < 45; ++i)
        letter += "\xcc\x81";
    const std::string text = "'" + letter + "', " + letters(80, 'b');
    EXPECT_EQ(ui_error_rows(text.c_str()),
              (Rows{"'", letter, "', ", letters(78, 'b'), "bb"}));
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(ErrorRows, MoreRowsThanEverBefore) {
    // 150 lines: far past the 102 rows a fixed table would hold.
    std::string text;
    Rows expected;
    for (int i = 0; i < 150; ++i) {
        expected.push_back("line " + std::to_string(i));
        text += expected.back() + "\n";
    }
    EXPECT_EQ(ui_error_rows(text.c_str()), expected);
}

}  // namespace
