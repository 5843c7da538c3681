#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <cstring>

#include "core/log.h"
#include "core/util.h"
#include "fixtures/testkit.h"
#include "index/catalogue.h"

using testkit::TempDir;

namespace {

context_t *make_ctx(const std::string &download_dir) {
    auto *ctx = new context_t(CONTEXT_DEFAULTS);
    ctx_set_field(ctx->download_dir, download_dir.c_str());
    return ctx;
}

TEST(UtilVersionDir, JoinsPlatformAndArchitecture) {
    std::unique_ptr<context_t> ctx(make_ctx("/d"));
    version_t v;
    v.platform = "Linux";
    v.arch = "x86_64";
    EXPECT_EQ(util_version_dir(ctx.get(), &v), "/d/Linux/x86_64");
    EXPECT_EQ(util_version_dir(ctx.get(), nullptr), "/d/<platform>/<architecture>");
}

TEST(UtilVersionDir, RefusesIdsThatAreNotOnePathComponent) {
    std::unique_ptr<context_t> ctx(make_ctx("/d"));
    const char *bad[] = {"", ".", "..", "a/b", "/", "x\ny", "tab\t", "del\x7f"};
    for (const char *id : bad) {
        version_t v;
        v.platform = id;
        v.arch = "i386";
        EXPECT_EQ(util_version_dir(ctx.get(), &v), "") << "platform " << id;
        v.platform = "Linux";
        v.arch = id;
        EXPECT_EQ(util_version_dir(ctx.get(), &v), "") << "arch " << id;
    }
    version_t ok;
    ok.platform = "..w2k3";
    ok.arch = "x86_64.";
    EXPECT_EQ(util_version_dir(ctx.get(), &ok), "/d/..w2k3/x86_64.");
}

TEST(UtilVersionDir, CutsToTheFieldSize) {
    std::unique_ptr<context_t> ctx(make_ctx(std::string(4090, 'd')));
    version_t v;
    v.platform = "Linux";
    v.arch = "x86_64";
    EXPECT_EQ(util_version_dir(ctx.get(), &v).size(), 4095u);
}

TEST(UtilReadme, WritesTheTextOfTheVersionsPlatform) {
    TempDir tmp;
    std::unique_ptr<context_t> ctx(make_ctx(tmp.path()));
    version_t v;
    v.platform = "Linux";
    v.arch = "i386";
    ASSERT_EQ(util_mkdir_p((tmp / "Linux/i386").c_str()), 0);
    EXPECT_EQ(util_write_readme(&v, ctx.get()), OP_DONE);
    std::string text = testkit::read_file(tmp / "Linux/i386/README");
    EXPECT_EQ(text.substr(0, 73), "The current directory contains the installation set of Quorvant Calivane\n");
    EXPECT_NE(text.find("\n    # ./calivane-4.7.0-<build_version>.brantiq-x86_64.sfx\n\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), README_TEXT_LINES);
    EXPECT_EQ(std::string(log_last_message()), "[general] write file " + (tmp / "Linux/i386/README"));

    v.foreign_platform = 1;
    v.platform = "w2k3";
    ASSERT_EQ(util_mkdir_p((tmp / "w2k3/i386").c_str()), 0);
    EXPECT_EQ(util_write_readme(&v, ctx.get()), OP_DONE);
    text = testkit::read_file(tmp / "w2k3/i386/README");
    EXPECT_NE(text.find("Orvelle 4.6 for Windows"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), README_FOREIGN_TEXT_LINES);
}

TEST(UtilReadme, MissingDirectoryIsAnError) {
    TempDir tmp;
    std::unique_ptr<context_t> ctx(make_ctx(tmp.path()));
    version_t v;
    v.platform = "Linux";
    v.arch = "i386";
    EXPECT_EQ(util_write_readme(&v, ctx.get()), OP_ERROR);
    EXPECT_EQ(std::string(log_last_message()), "[general] error opening file " +
                                                   (tmp / "Linux/i386/README") +
                                                   " (No such file or directory)");
}

TEST(UtilReadme, FullDiskIsAnErrorNotSuccess) {
    TempDir tmp;
    ASSERT_EQ(util_mkdir_p((tmp / "Linux/i386").c_str()), 0);
    // In a child: a file size limit makes every write past 100 bytes fail as a
    // full disk would.
    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim {100, 100};
        setrlimit(RLIMIT_FSIZE, &lim);
        std::unique_ptr<context_t> ctx(make_ctx(tmp.path()));
        version_t v;
        v.platform = "Linux";
        v.arch = "i386";
        int r = util_write_readme(&v, ctx.get());
        bool logged = strstr(log_last_message(), "[general] error writing file") != nullptr;
        _exit(r == OP_ERROR && logged ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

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

TEST(UtilHost, ReleaseFileFirstLineWithoutTrailingSpace) {
    TempDir tmp;
    testkit::write_file(tmp / "rel", "Debian GNU/Linux 12  \r\nsecond\n");
    testkit::write_file(tmp / "empty", "");
    testkit::write_file(tmp / "private", "root:secret-hash:20228:0:99999:7:::\n", 0640);
    ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0644), 0);

    os_distribution_t rec;
    EXPECT_EQ(util_read_release_file((tmp / "rel").c_str(), &rec), 1);
    EXPECT_EQ(rec.release_string, "Debian GNU/Linux 12");
    EXPECT_EQ(rec.release_file, tmp / "rel");

    os_distribution_t untouched;
    untouched.release_string = "before";
    for (const char *name : {"empty", "missing", "fifo", "private"})
        EXPECT_EQ(util_read_release_file((tmp / name).c_str(), &untouched), 0) << name;
    EXPECT_EQ(untouched.release_string, "before");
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
