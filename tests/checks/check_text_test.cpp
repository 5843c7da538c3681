/*
 * Tests the text helpers the checks share and how host-supplied text reaches the wizard's markup.
 * util_text_cut and check_write_status cut on character and buffer bounds, and
 * check_release_path_allowed limits reads to files below the release root. Two tests feed
 * markup-like or overlong values through the checks, parse the status or message with
 * tui_markup_to_cells, and compare the shown text and cell attributes. Host inputs are redirected
 * through g_check_host_paths, g_uname_path and FakeLspci, so each check sees the planted value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "checks/check_text.h"
#include "checks/checks.h"
#include "core/text_char.h"
#include "core/util.h"
#include "fixtures/checks/checks_fixture.h"
#include "fixtures/checks/versions.h"
#include "fixtures/log_capture.h"
#include "tui/markup.h"
#include "tui/util.h"

namespace {

TEST(CheckCut, NeverSplitsACharacter) {
    const struct {
        const char *text;
        size_t limit;
        const char *cut;
    } cases[] = {
        {"abcdef", 3, "abc"},
        {"abc", 3, "abc"},
        {"abc", 10, "abc"},
        {"a\xc3\xa9z", 2, "a"},          // é takes bytes 1 and 2
        {"a\xc3\xa9z", 3, "a\xc3\xa9"},
        {"\xe2\x82\xac\xe2\x82\xac", 5, "\xe2\x82\xac"},  // two euro signs
        {"abc", 0, ""},
    };
    // Takes at most limit bytes, then backs off to the last whole character. With limit 2 the
    // two-byte character would be split, so only "a" stays; with limit 5 the second three-byte
    // character would end at byte 6, so one is kept.
    for (const auto &c : cases)
        EXPECT_EQ(util_text_cut(c.text, c.limit), c.cut) << c.text << " " << c.limit;
}

TEST(CheckStatus, WrittenIntoTheCallersBufferCut) {
    char status[8];
    // The size bounds the copy: size 8 leaves seven characters plus the terminator. An explicit
    // limit of 3 cuts shorter, and size 1 leaves only the terminator.
    check_write_status(status, sizeof status, "0123456789");
    EXPECT_STREQ(status, "0123456");
    check_write_status(status, sizeof status, "0123456789", 3);
    EXPECT_STREQ(status, "012");
    check_write_status(status, 1, "0123456789");
    EXPECT_STREQ(status, "");
}

TEST(ReleasePath, OnlyFilesBelowTheReleaseRoot) {
    testkit::HostPaths paths;
    const struct {
        const char *path;
        int allowed;
    } cases[] = {
        {"/etc/debian_version", 1}, {"/etc/os-release", 1},    {"/etc/sub/release", 1},
        {"/etc/../root/.ssh/id_rsa", 0}, {"/etc/sub/../../x", 0}, {"etc/debian_version", 0},
        {"/etc", 0},                {"/etc/", 0},              {"/etcetera/x", 0},
        {"/root/secret", 0},        {"", 0},                   {"/etc/a..b", 0},
    };
    // Only absolute paths strictly below the root pass. The root itself with or without its slash,
    // a sibling sharing its prefix, a relative or empty path, and any path with ".." in it, even
    // inside a name, are refused.
    for (const auto &c : cases)
        EXPECT_EQ(check_release_path_allowed(c.path), c.allowed) << c.path;
    // The product's release file is named under the current root, so it moves with release_root.
    EXPECT_EQ(check_product_release_file(), "/etc/calivane-release");
    g_check_host_paths.release_root = "/tmp/host/etc/";
    EXPECT_EQ(check_release_path_allowed("/tmp/host/etc/redhat-release"), 1);
    EXPECT_EQ(check_release_path_allowed("/etc/redhat-release"), 0);
    EXPECT_EQ(check_product_release_file(), "/tmp/host/etc/calivane-release");
}

// What the host and the index say reaches the wizard's markup as written: a
// name that reads as markup there draws no lines and sets no attribute of
// its own, whichever check shows it.
TEST(CheckText, OutsideTextShowsAsWrittenInTheWizard) {
    // A value written to read as markup. Each case below must show it exactly as written, with
    // only that case's own attribute.
    const std::string outside = "<#HL(30)>x</R>y \\<z";
    testkit::HostPaths paths;
    testkit::TempDir tmp;
    testkit::write_file(tmp / "etc/debian_version", outside + "\n");
    g_check_host_paths.release_root = tmp / "etc/";
    // The script at g_uname_path prints the value, so check_arch shows it even though the context
    // holds x86_64.
    testkit::write_file(tmp / "uname", "#!/bin/sh\nprintf '%s\\n' '" + outside + "'\n", 0755);
    const char *saved_uname = g_uname_path;
    const std::string uname = tmp / "uname";
    // g_uname_path points into uname's buffer, which lives to the end of the test, where the saved
    // pointer is put back.
    g_uname_path = uname.c_str();
    testkit::TextMode wizard(false);

    testkit::TestContext ctx;
    ctx_set_field(ctx->host_platform, "Linux");
    ctx_set_field(ctx->host_arch, "x86_64");
    version_t *named = ctx.add(testkit::make_version("Linux", "x86_64", "4.7.0",
                                                     outside.c_str()));
    testkit::add_distribution(named, outside.c_str(), "12", tmp / "etc/debian_version", ".");
    version_t *unmatched = testkit::make_version("Linux", "x86_64", "4.7.0");
    // "^$" matches no non-empty line, so this version leaves the host unsupported, and the
    // messages carry the release line and the list.
    testkit::add_distribution(unmatched, outside.c_str(), "12", tmp / "etc/debian_version", "^$");
    // A device of a class that is checked, missing from the hardware list.
    version_t hardware;
    hardware.hcl = "8086 100e\n";

    struct shown_case_t {
        const char *what;
        std::function<std::string(ptr_vector_t *messages, char *status, size_t size)> text;
        std::string shown;
        chtype attrs;
    };
    const shown_case_t cases[] = {
        {"the version's name",
         [&](ptr_vector_t *m, char *status, size_t size) {
             check_version_available(nullptr, ctx.get(), m, status, size);
             return std::string(status);
         },
         outside, A_BOLD},
        {"the architecture",
         [&](ptr_vector_t *m, char *status, size_t size) {
             check_arch(nullptr, ctx.get(), m, status, size);
             return std::string(status);
         },
         outside, A_BOLD},
        {"the distribution that matched",
         [&](ptr_vector_t *m, char *status, size_t size) {
             check_os_distribution(named, ctx.get(), m, status, size);
             return std::string(status);
         },
         outside + " 12", A_BOLD},
        {"the host's release line",
         [&](ptr_vector_t *m, char *status, size_t size) {
             check_os_distribution(unmatched, ctx.get(), m, status, size);
             // Index 1 is the host's line in the not-supported layout, drawn in colour pair 9.
             return vec_count(m) > 1 ? std::string(vec_text(m, 1)) : std::string();
         },
         outside, static_cast<chtype>(COLOR_PAIR(9))},
        {"the supported distributions",
         [&](ptr_vector_t *m, char *status, size_t size) {
             check_os_distribution(unmatched, ctx.get(), m, status, size);
             // Index 4 is the first listed distribution, drawn with no attribute.
             return vec_count(m) > 4 ? std::string(vec_text(m, 4)) : std::string();
         },
         "    " + outside + " 12", 0},
        {"a device that lspci describes",
         [&](ptr_vector_t *m, char *status, size_t size) {
             testkit::FakeLspci lspci("00:04.0 Class 0200: 10ec:8139\n",
                                      "00:04.0 " + outside + "\n");
             check_hardware(&hardware, ctx.get(), m, status, size);
             // Index 3 follows the two heading lines and the " " line.
             return vec_count(m) > 3 ? std::string(vec_text(m, 3)) : std::string();
         },
         "00:04.0 " + outside, 0},
        {"the log's line on what failed",
         [&](ptr_vector_t *m, char *status, size_t size) {
             testkit::LogCapture log;
             // The program path itself carries the value into the logged error that the check
             // copies into its messages.
             g_check_host_paths.lspci = "/nonexistent/" + outside;
             check_hardware(&hardware, ctx.get(), m, status, size);
             return vec_count(m) > 1 ? std::string(vec_text(m, 1)) : std::string();
         },
         "[general] error getting information about file /nonexistent/" + outside +
             " (No such file or directory)",
         0},
        {"the log's line on a mount table that can't be read",
         [&](ptr_vector_t *m, char *status, size_t size) {
             testkit::LogCapture log;
             g_check_host_paths.mount_table = "/nonexistent/" + outside;
             check_disk_space(nullptr, ctx.get(), m, status, size);
             return vec_count(m) > 0 ? std::string(vec_text(m, 0)) : std::string();
         },
         "[general] error opening file /nonexistent/" + outside + " (No such file or directory)",
         0},
    };
    for (const shown_case_t &c : cases) {
        SCOPED_TRACE(c.what);
        testkit::Messages messages;
        char status[64] = "";
        const std::string markup = c.text(messages.get(), status, sizeof status);
        int length = 0;
        // Parses the returned text as wizard markup.
        chtype *cells = tui_markup_to_cells(markup.c_str(), &length, nullptr);
        ASSERT_NE(cells, nullptr);
        char *text = tui_cells_to_text(cells);
        EXPECT_EQ(std::string(text), c.shown) << markup;
        int other_attrs = 0;
        for (int i = 0; i < length; ++i)
            other_attrs += (cells[i] & ~A_CHARTEXT) != c.attrs;
        EXPECT_EQ(other_attrs, 0) << markup;
        tui_free_chars(text);
        tui_free_cells(cells);
    }
    index_version_free(unmatched);
    g_uname_path = saved_uname;
}

// The text the markup shows, and whether every character of it is bold.
struct shown_t {
    std::string text;
    bool all_bold = true;
};
shown_t shown(const std::string &markup) {
    shown_t out;
    int length = 0;
    chtype *cells = tui_markup_to_cells(markup.c_str(), &length, nullptr);
    // When no cells come back, a text no check produces and a false all_bold make the caller's
    // expectations fail.
    if (cells == nullptr)
        return {"(no cells)", false};
    char *text = tui_cells_to_text(cells);
    out.text = text;
    for (int i = 0; i < length; ++i)
        out.all_bold = out.all_bold && (cells[i] & ~A_CHARTEXT) == A_BOLD;
    tui_free_chars(text);
    tui_free_cells(cells);
    return out;
}

// A value longer than its status holds is cut where it shows: wherever the
// cut falls, in the escape of a "<" the value holds or in the closing tag,
// the status shows the start of the value in bold and nothing of the
// markup, and keeps all of the room but an escape's backslash.
TEST(CheckText, AValueCutForItsStatusShowsTheStartOfTheValue) {
    testkit::HostPaths paths;
    testkit::TempDir tmp;
    testkit::write_file(tmp / "etc/debian_version", "12.5\n");
    g_check_host_paths.release_root = tmp / "etc/";
    testkit::TextMode wizard(false);
    std::vector<std::string> values;
    // Moves the "<" and the value's end across a range of offsets, so the cut lands at different
    // points relative to the escape and the closing tag.
    for (size_t k = 46; k <= 54; ++k)
        values.push_back(std::string(k, 'v') + "<" + std::string(20, 'w'));
    for (size_t n = 47; n <= 53; ++n)
        values.push_back(std::string(n, 'v'));
    for (const std::string &value : values) {
        SCOPED_TRACE(value);
        // A context and versions are made per value, and the distribution version is freed at the
        // end of each pass.
        testkit::TestContext ctx;
        ctx_set_field(ctx->host_platform, "Linux");
        ctx_set_field(ctx->host_arch, "x86_64");
        ctx.add(testkit::make_version("Linux", "x86_64", "4.7.0", value.c_str()));
        version_t *distribution = testkit::make_version("Linux", "x86_64", "4.7.0");
        testkit::add_distribution(distribution, value.c_str(), "12", tmp / "etc/debian_version",
                                  "^12");
        const struct {
            const char *check;
            check_fn_t fn;
            version_t *version;
            std::string whole;
        } checks[] = {
            {"the version's name", check_version_available, nullptr, value},
            {"the distribution", check_os_distribution, distribution, value + " 12"},
        };
        for (const auto &c : checks) {
            SCOPED_TRACE(c.check);
            testkit::Messages messages;
            char status[64] = "";
            ASSERT_EQ(c.fn(c.version, ctx.get(), messages.get(), status, sizeof status),
                      CHECKS_OK);
            // Even with 64 bytes available, the check itself keeps the status within
            // CHECK_STATUS_CUT.
            ASSERT_LE(strlen(status), CHECK_STATUS_CUT);
            const shown_t seen = shown(status);
            EXPECT_TRUE(c.whole.starts_with(seen.text)) << status;
            // Of CHECK_STATUS_CUT bytes, four go to the opening "</B>" and at most one to a
            // cut-off escape's backslash. The rest must show value text, or all of it when the
            // value is shorter.
            EXPECT_GE(seen.text.size(), std::min(c.whole.size(), CHECK_STATUS_CUT - 4 - 1))
                << status;
            EXPECT_TRUE(seen.all_bold) << status;
        }
        index_version_free(distribution);
    }
}

}  // namespace
