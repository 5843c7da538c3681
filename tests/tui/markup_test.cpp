#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/tui/pty_screen.h"
#include "tui/markup.h"
#include "tui/util.h"

namespace {

// A colour pair as the attribute bits of a cell.
chtype cp(int n) { return static_cast<chtype>(COLOR_PAIR(n)); }

using Cells = std::vector<chtype>;

// Line-drawing characters come from curses' table, filled when it starts.
class MarkupTest : public ::testing::Test {
protected:
    testkit::PtyScreen screen;
};

Cells text(const std::string &s, chtype attr = 0) {
    Cells out;
    for (unsigned char c : s)
        out.push_back(c | attr);
    return out;
}

Cells repeat(chtype cell, int n) { return Cells(static_cast<size_t>(n), cell); }

Cells operator+(Cells a, const Cells &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Converted {
    Cells cells;
    int length = -1;
    int justification = -1;
    chtype first = 0;
    bool ends_with_two_zeros = false;
};

Converted convert(const char *markup) {
    Converted r;
    chtype *cells = tui_markup_to_cells(markup, &r.length, &r.justification);
    if (cells == nullptr)
        return r;
    r.cells.assign(cells, cells + r.length);
    r.first = cells[0];
    // An empty text's first cell may carry attributes; the second is zero.
    r.ends_with_two_zeros = r.length == 0 ? cells[1] == 0
                                          : cells[r.length] == 0 && cells[r.length + 1] == 0;
    tui_free_cells(cells);
    return r;
}

TEST_F(MarkupTest, EveryTag) {
    const chtype pair = cp(29);
    struct Case {
        const char *markup;
        Cells cells;
        int justification;
    } cases[] = {
        {"<C>Hello", text("Hello"), TUI_POS_CENTER},
        {"<R>Right", text("Right"), TUI_POS_RIGHT},
        {"<L>Left", text("Left"), TUI_POS_LEFT},
        {"<C>", {}, TUI_POS_CENTER},
        {"x<C>", text("x<C>"), TUI_POS_LEFT},  // leading tags only at the start
        {"<I=4>x", text("    x"), TUI_POS_LEFT},
        {"<I=12>", repeat(' ', 12), TUI_POS_LEFT},
        {"<B=Note>x", text("   ") + text("Note", A_BOLD) + text(" x"), TUI_POS_LEFT},
        {"<B=open", text("   ") + text("open", A_BOLD), TUI_POS_LEFT},
        // A tab in the bullet expands like any other, counted from the start.
        {"<B=a\tb>x", text("   ") + text("a", A_BOLD) + repeat(' ' | A_BOLD, 4) +
                          text("b", A_BOLD) + text(" x"),
         TUI_POS_LEFT},
        {"</B>Ok<!B> now", text("Ok", A_BOLD) + text(" now"), TUI_POS_LEFT},
        {"</B/29>T<!B!29>t", text("T", A_BOLD | pair) + text("t"), TUI_POS_LEFT},
        {"</D>d</K>k</R>r</S>s</U>u",
         text("d", A_DIM) + text("k", A_DIM | A_BLINK) + text("r", A_DIM | A_BLINK | A_REVERSE) +
             text("s", A_DIM | A_BLINK | A_REVERSE | A_STANDOUT) +
             text("u", A_DIM | A_BLINK | A_REVERSE | A_STANDOUT | A_UNDERLINE),
         TUI_POS_LEFT},
        // Pairs combine bit by bit; clearing takes their bits away.
        {"</5/57>x", text("x", cp(61)), TUI_POS_LEFT},
        {"</57/70>x", text("x", cp(127)), TUI_POS_LEFT},  // past the two digits of a tag
        {"</61>a<!5>b<!57>c", text("a", cp(61)) + text("b", cp(56)) + text("c"),
         TUI_POS_LEFT},
        {"</7>one digit", text("one digit", cp(7)), TUI_POS_LEFT},
        {"</123>x", text("x", cp(12)), TUI_POS_LEFT},  // two digits, the 3 skipped
        {"</Q>x", text("x"), TUI_POS_LEFT},                    // no such item
        {"<#HL(3)>", repeat(ACS_HLINE, 3), TUI_POS_LEFT},
        {"<#VL(2)><#VL>", repeat(ACS_VLINE, 3), TUI_POS_LEFT},
        {"<#VL()>", {}, TUI_POS_LEFT},
        {"<#HL(1x2)>", repeat(ACS_HLINE, 12), TUI_POS_LEFT},  // other characters skipped
        {"<#XX/B>a", text("a", A_BOLD), TUI_POS_LEFT},
        {"</B><#UL><!B>", Cells{ACS_ULCORNER | A_BOLD}, TUI_POS_LEFT},
        {"<C><#RT></33> Info <!33><#LT>",
         Cells{ACS_RTEE} + text(" Info ", cp(33)) + Cells{ACS_LTEE}, TUI_POS_CENTER},
        {"\\</B>", text("</B>"), TUI_POS_LEFT},
        {"a<b and \\", text("a<b and \\"), TUI_POS_LEFT},
        {"\tx", repeat(' ', 8) + text("x"), TUI_POS_LEFT},
        {"abcdefgh\tx", text("abcdefgh") + repeat(' ', 8) + text("x"), TUI_POS_LEFT},
        {"a\tb", text("a") + repeat(' ', 7) + text("b"), TUI_POS_LEFT},
        {"<I=3>\tx", repeat(' ', 8) + text("x"), TUI_POS_LEFT},  // the indent counts for tabs
        {"</B>\t<!B>", repeat(' ' | A_BOLD, 8), TUI_POS_LEFT},
        {"caf\xc3\xa9", text("caf\xc3\xa9"), TUI_POS_LEFT},  // one cell per byte
        {"</Bnever closed", {}, TUI_POS_LEFT},  // the rest of the text is inside the tag
        {"<#HL(5", {}, TUI_POS_LEFT},  // ends inside the count
        {"ab</", text("ab"), TUI_POS_LEFT},
    };
    for (const Case &c : cases) {
        Converted r = convert(c.markup);
        EXPECT_EQ(r.cells, c.cells) << c.markup;
        EXPECT_EQ(r.length, static_cast<int>(c.cells.size())) << c.markup;
        EXPECT_EQ(r.justification, c.justification) << c.markup;
        EXPECT_TRUE(r.ends_with_two_zeros) << c.markup;
    }
}

TEST_F(MarkupTest, EmptyTextsKeepTheirAttributesInTheFirstCell) {
    struct Case {
        const char *markup;
        chtype first;
    } cases[] = {
        {"", 0}, {nullptr, 0}, {"</B><!B>", 0}, {"</B>", A_BOLD}, {"</5>", cp(5)},
    };
    for (const Case &c : cases) {
        Converted r = convert(c.markup);
        EXPECT_EQ(r.length, 0) << (c.markup ? c.markup : "(none)");
        EXPECT_EQ(r.first, c.first) << (c.markup ? c.markup : "(none)");
        EXPECT_EQ(r.justification, TUI_POS_LEFT);
    }
}

TEST_F(MarkupTest, HugeCountsFromOutsideTextAreCapped) {
    EXPECT_EQ(convert("<#HL(99999999999999999999999)>").length, TUI_MARKUP_MAX_COUNT);
    EXPECT_EQ(convert("<I=99999999999999999999>x").length, TUI_MARKUP_MAX_COUNT + 1);
    // Many capped counts add up without overflow.
    std::string many;
    for (int i = 0; i < 100; ++i)
        many += "<#HL(4096)>";
    EXPECT_EQ(convert(many.c_str()).length, 100 * TUI_MARKUP_MAX_COUNT);
}

TEST_F(MarkupTest, AttributeItems) {
    struct Case {
        const char *text;
        int index;
        int end;
        chtype attr;
    } cases[] = {
        {"/B", 0, 1, A_BOLD},           {"!U", 0, 1, A_UNDERLINE},
        {"/29>", 0, 2, cp(29)}, {"/5>", 0, 1, cp(5)},
        {"/x", 0, 0, 0},                {"/", 0, 0, 0},
        {"ab/R", 2, 3, A_REVERSE},
    };
    for (const Case &c : cases) {
        chtype attr = 1;
        EXPECT_EQ(tui_markup_attr(c.text, c.index, &attr), c.end) << c.text;
        EXPECT_EQ(attr, c.attr) << c.text;
    }
}

TEST_F(MarkupTest, EscapedOutsideTextShowsAsWritten) {
    const char *lines[] = {
        "[http] error 404 for <#HL>http://repo/</B>index.xml",
        "<C>not a tag",
        "back\\slash \\<",
        "tab\there",
    };
    for (const char *line : lines) {
        std::string escaped = tui_markup_escape(line);
        chtype *cells = tui_markup_to_cells(escaped.c_str(), nullptr, nullptr);
        char *back = tui_cells_to_text(cells);
        std::string expected = line;
        if (expected == "tab\there")
            expected = "tab     here";
        EXPECT_EQ(std::string(back), expected);
        for (int i = 0; cells[i] != 0; ++i)
            EXPECT_EQ(cells[i] & ~A_CHARTEXT, 0u) << line;
        tui_free_chars(back);
        tui_free_cells(cells);
    }
}

// A text that ends in a backslash would escape the "<" of the tag that
// follows it. Each caller's tag after such a text still ends the text's
// attributes, and the text shows as written (a blank after the backslash).
TEST_F(MarkupTest, EscapedTextLeavesTheTagAfterItAlone) {
    const struct {
        const char *caller;
        const char *before;
        const char *after;  // the caller's tag and text after the value
        const char *after_shown;
        chtype attrs;
    } cases[] = {
        {"a check's value", "</B>", "<!B>", "", A_BOLD},
        {"the host's release line", "</9>", "<!9>", "", cp(9)},
        {"the authentication dialog's address", "</B>", "<!B>.", ".", A_BOLD},
        {"the settings screen's file", "</B>", "<!B> file.", " file.", A_BOLD},
        {"the welcome screen's log", "</B>", "<!B>.", ".", A_BOLD},
    };
    const struct {
        const char *name;
        std::string (*escape)(std::string_view);
    } escapers[] = {{"escape", tui_markup_escape}, {"outside", tui_markup_outside}};
    for (const auto &e : escapers) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(e.name) + ", " + c.caller);
            // A plain x after it all shows whether the tag ended the attributes.
            const std::string markup = c.before + e.escape("ab\\") + c.after + "x";
            const Converted got = convert(markup.c_str());
            const std::string value = "ab\\ ";
            EXPECT_EQ(got.cells, text(value, c.attrs) + text(std::string(c.after_shown) + "x"))
                << markup;
        }
    }
}

TEST_F(MarkupTest, OutsideTextForARowIsOneLineWithoutControls) {
    const struct {
        const char *text;
        const char *shown;
    } cases[] = {
        {"Calivane Orvelle 4.8\nspecial", "Calivane Orvelle 4.8 special"},
        {"tab\there\r", "tab here "},
        {"bell\a esc\x1b[1m del\x7f", "bell esc[1m del"},
        {"c1\xc2\x85 kept: \xc3\xa9 \xe2\x80\x94", "c1 kept: \xc3\xa9 \xe2\x80\x94"},
        {"</B>not bold", "</B>not bold"},
        // Whole characters are left out and a byte that starts none shows
        // as "?", so the bytes around a left-out one never join into a
        // control or any other character; a raw C1 byte is a control to an
        // 8-bit terminal.
        {"a\xc2\x01\x85z", "a?z"},
        {"csi\x9b" "31m", "csi31m"},
        {"\xd7\x05\xa5", "??"},
        {"\xe2\x01\xa2\xac", "???"},
        {"\xef\x01\xbb\x01\xbf", "???"},
    };
    for (const auto &c : cases) {
        std::string row = tui_markup_outside(c.text);
        chtype *cells = tui_markup_to_cells(row.c_str(), nullptr, nullptr);
        char *back = tui_cells_to_text(cells);
        EXPECT_STREQ(back, c.shown) << c.text;
        EXPECT_EQ(cells[0] & ~A_CHARTEXT, 0u) << c.text;
        tui_free_chars(back);
        tui_free_cells(cells);
    }
}

// A cut of markup keeps what shows the start of what the whole shows: never
// an escape's backslash without its "<", nor any part of a tag.
TEST_F(MarkupTest, ACutNeverPartsAnEscapeOrATag) {
    const struct {
        const char *markup;
        size_t at;
        size_t kept;
    } cases[] = {
        {"</B>ab<!B>", 10, 10},
        {"</B>ab<!B>", 8, 6},  // inside the closing tag
        {"</B>ab<!B>", 7, 6},  // its "<" alone would show
        {"</B>ab", 2, 0},
        {"a\\<b", 2, 1},      // the escape's backslash alone would show
        {"a\\<b", 3, 3},
        {"a\\\\<b", 2, 2},  // a backslash of the text, then an escape
        {"a\\\\<b", 3, 2},
        {"<C>Hello", 2, 0},    // a leading tag
        {"<C>Hello", 5, 5},
        {"<I=4>x", 3, 0},
        {"x<#HL(3)>y", 5, 1},
        {"x<#HL(3)>y", 9, 9},
        // A line name's count reads on to its ")", past a ">" in it.
        {"<#HL(>)#HL(", 10, 0},
        {"x<#HL(>)>y", 8, 1},
        {"<I=xx<#HL(>)#HL(", 15, 0},
        {"a<b", 2, 2},         // a "<" that opens no tag is text
        {"ab<", 3, 3},
        {"ab", 10, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.markup) + " at " + std::to_string(c.at));
        const size_t kept = tui_markup_cut(c.markup, c.at);
        EXPECT_EQ(kept, c.kept);
        chtype *whole = tui_markup_to_cells(c.markup, nullptr, nullptr);
        chtype *part =
            tui_markup_to_cells(std::string(c.markup).substr(0, kept).c_str(), nullptr, nullptr);
        char *whole_text = tui_cells_to_text(whole);
        char *part_text = tui_cells_to_text(part);
        EXPECT_TRUE(std::string(whole_text).starts_with(part_text)) << part_text;
        tui_free_chars(whole_text);
        tui_free_chars(part_text);
        tui_free_cells(whole);
        tui_free_cells(part);
    }
}

TEST_F(MarkupTest, CellsBackToText) {
    chtype *cells = tui_markup_to_cells("</B>Bold<!B> and </5>blue", nullptr, nullptr);
    char *plain = tui_cells_to_text(cells);
    EXPECT_STREQ(plain, "Bold and blue");
    tui_free_chars(plain);

    char buffer[16];
    tui_cells_copy_text(buffer, cells, 4);
    EXPECT_STREQ(buffer, "Bold");
    tui_cells_copy_text(buffer, cells, 15);
    EXPECT_STREQ(buffer, "Bold and blue");
    buffer[0] = 'z';
    tui_cells_copy_text(buffer, cells, 0);
    EXPECT_EQ(buffer[0], 'z');

    EXPECT_LT(tui_cells_compare_text("Bold and blue", cells), 0);  // same text: -1
    EXPECT_EQ(tui_cells_compare_text("Bold and blues", cells), 1);
    EXPECT_EQ(tui_cells_compare_text("Bolt", cells), 't' - 'd');
    EXPECT_EQ(tui_cells_compare_text(nullptr, cells), 1);
    EXPECT_EQ(tui_cells_compare_text(nullptr, nullptr), 0);
    EXPECT_EQ(tui_cells_compare_text("x", nullptr), -1);
    tui_free_cells(cells);
}

TEST_F(MarkupTest, ReverseConversionRoundTrips) {
    const char *texts[] = {
        "plain",
        "</B>Bold<!B> plain </U/5>under blue<!U!5>",
        "</5>five</57>sixty-one<!61>none",
        "</29>a<!29></33>b",
        "a<b \\ c",
        "</R/2>x<!R>y",
        "<B=Note\tand\t\tmore>x\ty",
        "<B=\t>",
        "\t<B=x>",
        // Pairs that only combine past 99.
        "</57/70>a</B>b<!57>c",
        "</64/36>hundred</27>127<!99!28>none",
        "</99/28>x</5>y",
    };
    for (const char *markup : texts) {
        chtype *cells = tui_markup_to_cells(markup, nullptr, nullptr);
        char *back = tui_cells_to_markup(cells);
        chtype *again = tui_markup_to_cells(back, nullptr, nullptr);
        EXPECT_EQ(Cells(cells, cells + tui_cells_len(cells)),
                  Cells(again, again + tui_cells_len(again)))
            << markup << " -> " << back;
        tui_free_cells(again);
        tui_free_chars(back);
        tui_free_cells(cells);
    }
}

TEST_F(MarkupTest, PairsNoMarkupCanNameAreRefused) {
    // Two-digit pairs combine to 127 at most.
    for (int pair : {128, 200, 255}) {
        chtype cells[] = {'a', 'x' | cp(pair), 0, 0};
        EXPECT_EQ(tui_cells_to_markup(cells), nullptr) << pair;
    }
    chtype fits[] = {'x' | cp(127), 0, 0};
    char *markup = tui_cells_to_markup(fits);
    EXPECT_STREQ(markup, "</64/63>x");
    tui_free_chars(markup);
}

TEST_F(MarkupTest, AttributeDeltaTags) {
    struct Case {
        chtype from, to;
        const char *tags;
    } cases[] = {
        {0, A_BOLD, "</B>"},
        {A_BOLD, 0, "<!B>"},
        {0, A_BOLD | cp(5), "</B/5>"},
        {A_BOLD | A_UNDERLINE, 0, "<!B><!U>"},
        {cp(5), 0, "<!5>"},
        {cp(5), cp(57), "<!5/57>"},
        // Two digits name pairs up to 99; larger ones are written as parts.
        {0, cp(100), "</64/36>"},
        {0, A_BOLD | cp(127), "</B/64/63>"},
        {cp(127), cp(99), "<!64!63/99>"},
        {cp(101), 0, "<!64!37>"},
        {A_ALTCHARSET, 0, ""},  // the line-drawing bit is not written
    };
    for (const Case &c : cases) {
        char buffer[64] = {};
        int end = tui_markup_attr_delta(buffer, 0, c.from, c.to);
        EXPECT_STREQ(buffer, c.tags);
        EXPECT_EQ(end, static_cast<int>(std::string(c.tags).size()));
        EXPECT_EQ(tui_markup_attr_delta(nullptr, 3, c.from, c.to), end + 3);
    }
}

}  // namespace
