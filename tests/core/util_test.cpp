#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <memory>
#include <cstring>

#include "core/log.h"
#include "core/util.h"
#include "fixtures/testkit.h"

using testkit::TempDir;

namespace {

std::string kernel_machine() {
    struct utsname u {};
    uname(&u);
    std::string m = u.machine;
    return m.size() == 4 && m[0] == 'i' && m.substr(2) == "86" ? "i386" : m;
}

TEST(UtilHost, ArchitectureFromUnameOrTheKernel) {
    TempDir tmp;
    struct arch_case {
        const char *script;  // body of the fake uname; none: no command at all
        std::string expected;
    };
    const arch_case cases[] = {
        {"printf 'ia64\\n'", "ia64"},
        {"printf 'ia64'", "ia64"},  // only a final line feed is removed
        {"printf 'x\\nparisc\\n'", "parisc"},
        {"printf 'unknown\\n'", kernel_machine()},
        {"printf 'ia64\\n'; exit 3", kernel_machine()},
        {nullptr, kernel_machine()},
    };
    const char *saved = g_uname_path;
    std::string path = tmp / "uname";
    for (const auto &c : cases) {
        unlink(path.c_str());
        if (c.script != nullptr)
            testkit::write_file(path, std::string("#!/bin/sh\n[ \"$1\" = -i ] || exit 9\n") + c.script + "\n", 0755);
        g_uname_path = path.c_str();
        char buf[CTX_HOST_SIZE];
        ASSERT_EQ(util_get_arch(buf), 0) << (c.script ? c.script : "missing");
        EXPECT_EQ(std::string(buf), c.expected) << (c.script ? c.script : "missing");
    }
    EXPECT_NE(std::string(log_last_message()).find("[general] error getting information about file " + path),
              std::string::npos);
    g_uname_path = saved;

    char buf[CTX_HOST_SIZE];
    ASSERT_EQ(util_get_arch(buf), 0);
    EXPECT_NE(std::string(buf), "");
    char os[16];
    util_get_os_name(os);
    EXPECT_STREQ(os, "Linux");
}

TEST(UtilText, WrapLength) {
    std::string no_blank(100, 'a');
    EXPECT_EQ(util_wrap_len(no_blank.c_str(), 78), 78u);
    std::string blank_at_78 = no_blank;
    blank_at_78[78] = ' ';
    EXPECT_EQ(util_wrap_len(blank_at_78.c_str(), 78), 79u);
    std::string blank_at_0 = no_blank;
    blank_at_0[0] = ' ';
    EXPECT_EQ(util_wrap_len(blank_at_0.c_str(), 78), 78u);
    std::string tab = no_blank;
    tab[10] = '\t';
    EXPECT_EQ(util_wrap_len(tab.c_str(), 78), 78u);
    EXPECT_EQ(util_wrap_len("short text", 78), 10u);
    EXPECT_EQ(util_wrap_len(nullptr, 78), 0u);
    EXPECT_EQ(util_wrap_len("abc", 0), 0u);
    EXPECT_EQ(util_segment_len("abc def", 4), 4u);
    EXPECT_EQ(util_segment_len(nullptr, 4), 0u);
}

TEST(UtilText, StrndupStopsAtTheShorterText) {
    char text[] = {'a', 'b', '\0', 'z', 'z'};
    EXPECT_EQ(util_strndup(text, 5), "ab");
    EXPECT_EQ(util_strndup("abcdef", 3), "abc");
}

TEST(UtilText, ReadLinesOfAnyLengthUpToTheLimit) {
    std::string input = std::string(10000, 'L') + "\nsecond\nlast-without-end";
    FILE *in = fmemopen(input.data(), input.size(), "r");
    char **lines = util_read_lines(in);
    fclose(in);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(strlen(lines[0]), 10000u);
    EXPECT_STREQ(lines[1], "second");
    EXPECT_STREQ(lines[2], "last-without-end");
    EXPECT_EQ(lines[3], nullptr);
    util_free_lines(lines);

    std::string many;
    for (int i = 0; i < 10050; ++i)
        many += std::to_string(i) + "\n";
    in = fmemopen(many.data(), many.size(), "r");
    lines = util_read_lines(in);
    fclose(in);
    int count = 0;
    while (lines[count] != nullptr)
        ++count;
    EXPECT_EQ(count, 10001);
    EXPECT_STREQ(lines[10000], "10000");
    util_free_lines(lines);
    EXPECT_EQ(util_read_lines(nullptr), nullptr);
}

TEST(UtilText, MaskUrlPassword) {
    const char *cases[][2] = {
        {"http://user:secret@host:8080/path", "http://user:***@host:8080/path"},
        {"user:pw@proxy.local:3128", "user:***@proxy.local:3128"},
        {"http://user@host/", "http://user@host/"},
        {"http://host/a:b@c", "http://host/a:***@c"},
        {"bob:pa/ss@proxy:3128", "bob:***@proxy:3128"},
        {"http://u:p#w@host/", "http://u:***@host/"},
        {"http://u:se/cret@127.0.0.1:1/index.xml", "http://u:***@127.0.0.1:1/index.xml"},
        {"http://host:8080/x@y", "http://host:***@y"},
        {"https://u:p:q@h", "https://u:***@h"},
        {"proxy.local:3128", "proxy.local:3128"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(util_mask_url_password(c[0]), c[1]) << c[0];
}

TEST(UtilText, SanitizeShowsControlCharactersAsQuestionMarks) {
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {
        {"plain text 123", "plain text 123"},
        {std::string("nul\0tab\tnl\ncr\rdel\x7f", 18), "nul?tab?nl?cr?del?"},
        {"nope\x1b[2J\x1b]0;pwned\x07\nFAKE LINE", "nope?[2J?]0;pwned??FAKE LINE"},
        // UTF-8 encoded C1 controls: U+0080, U+009B (CSI), U+009F.
        {"a\xc2\x80" "b\xc2\x9b[2Jc\xc2\x9f", "a?b?[2Jc?"},
        // Valid UTF-8 stays, also where a byte of it lies in 0x80-0x9f.
        {"\xc2\xa0" "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
         "\xc2\xa0" "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        // Raw C1 bytes outside UTF-8: stray, after a cut sequence, overlong.
        {"x\x9by\x85", "x?y?"},
        {"\xe2\x82", "\xe2?"},
        {"\xc0\x80 \xed\xa0\x80", "\xc0? \xed\xa0?"},
        // Other bytes that are no UTF-8 are kept: Latin-1 text.
        {"caf\xe9 \xff", "caf\xe9 \xff"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(util_sanitize_text(c.text), c.shown) << testing::PrintToString(c.text);
}

}  // namespace

// Columns as a UTF-8 terminal shows them, and cuts that never split a
// character; in the C locale every byte is one column.
TEST(UtilText, ColumnsFitAndPadCountWhatTheTerminalShows) {
    struct Case {
        const char *locale;
        std::string text;
        int columns;      // util_text_columns
        int room;         // for util_text_fit and util_text_pad
        std::string fit;  // the start that fits in room
    };
    const Case cases[] = {
        {"C.UTF-8", "plain", 5, 3, "pla"},
        {"C.UTF-8", "", 0, 4, ""},
        {"C.UTF-8", "mod\xc3\xa8le-\xc3\xa9t\xc3\xa9", 10, 4, "mod\xc3\xa8"},
        // Wide: a character that does not fit whole is left out.
        {"C.UTF-8", "\xe6\xbc\xa2\xe6\xbc\xa2\xe6\xbc\xa2", 6, 3, "\xe6\xbc\xa2"},
        // Combining acute accent: stays with its letter.
        {"C.UTF-8", "cafe\xcc\x81 au", 7, 4, "cafe\xcc\x81"},
        // A byte that starts no character, and a control: one column each.
        {"C.UTF-8", "a\xff" "b\x01", 4, 2, "a\xff"},
        {"C.UTF-8", "na\xc3\xafve", 5, 0, ""},
        {"C", "mod\xc3\xa8le", 7, 4, "mod\xc3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.text);
        ASSERT_NE(setlocale(LC_CTYPE, c.locale), nullptr);
        EXPECT_EQ(util_text_columns(c.text), c.columns);
        EXPECT_EQ(c.text.substr(0, util_text_fit(c.text, c.room)), c.fit);
        const std::string padded = util_text_pad(c.text, c.room);
        EXPECT_EQ(util_text_columns(padded), c.room);
        EXPECT_EQ(padded.substr(0, c.fit.size()), c.fit);
    }
    setlocale(LC_CTYPE, "C");
}

// A combining mark that opens a text shows as "?" in one column; a mark
// after a character joins it, and no cut by bytes parts them. In the C
// locale there are no marks: every byte above 127 is a "?" of its own, and
// a cut still keeps UTF-8 sequences whole.
TEST(UtilText, AMarkThatOpensATextIsAQuestionMarkAndCutsKeepMarksWithTheirLetter) {
    struct Case {
        const char *locale;
        std::string text;
        int columns;      // util_text_columns
        std::string pad;  // util_text_pad to 4 columns
        size_t limit;
        std::string cut;  // util_text_cut to limit bytes
    };
    const Case cases[] = {
        {"C.UTF-8", "\xcc\x81" "ab", 3, "?ab ", 3, "\xcc\x81" "a"},
        {"C.UTF-8", "cafe\xcc\x81", 4, "cafe\xcc\x81", 5, "caf"},
        {"C.UTF-8", "cafe\xcc\x81" "s", 5, "cafe\xcc\x81", 6, "cafe\xcc\x81"},
        {"C.UTF-8", "a\x80\x80" "b", 4, "a\x80\x80" "b", 2, "a\x80"},
        {"C", "\xcc\x81" "ab", 4, "\xcc\x81" "ab", 1, ""},
        {"C", "cafe\xcc\x81", 6, "cafe", 5, "cafe"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.text);
        ASSERT_NE(setlocale(LC_CTYPE, c.locale), nullptr);
        EXPECT_EQ(util_text_columns(c.text), c.columns);
        EXPECT_EQ(util_text_pad(c.text, 4), c.pad);
        EXPECT_EQ(util_text_cut(c.text, c.limit), c.cut);
    }
    setlocale(LC_CTYPE, "C");
}
