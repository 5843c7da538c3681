#include <gtest/gtest.h>

#include <string>

#include "checks/check_text.h"
#include "checks/checks.h"
#include "core/text_char.h"
#include "fixtures/checks/checks_fixture.h"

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
    for (const auto &c : cases)
        EXPECT_EQ(util_text_cut(c.text, c.limit), c.cut) << c.text << " " << c.limit;
}

TEST(CheckStatus, WrittenIntoTheCallersBufferCut) {
    char status[8];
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
    for (const auto &c : cases)
        EXPECT_EQ(check_release_path_allowed(c.path), c.allowed) << c.path;
    EXPECT_EQ(check_product_release_file(), "/etc/calivane-release");
    g_check_host_paths.release_root = "/tmp/host/etc/";
    EXPECT_EQ(check_release_path_allowed("/tmp/host/etc/redhat-release"), 1);
    EXPECT_EQ(check_release_path_allowed("/etc/redhat-release"), 0);
    EXPECT_EQ(check_product_release_file(), "/tmp/host/etc/calivane-release");
}

}  // namespace
