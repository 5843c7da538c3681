/*
 * Tests check_os_distribution against release files written under a temporary root. The fixture
 * points g_check_host_paths.release_root at that root and builds a Linux x86_64 version. Each test
 * then adds distribution entries (group, release, file, pattern) and runs the check. The tests pin
 * which entry's file is read, how its first line is matched, the status and message lines in
 * console and wizard text modes, and which paths are never read. A last test reads the real host's
 * release file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "checks/checks.h"
#include "core/util.h"
#include "fixtures/checks/checks_fixture.h"
#include "fixtures/checks/versions.h"

using testkit::add_distribution;
using testkit::make_version;
using testkit::Messages;
using testkit::TempDir;
using testkit::TextMode;

namespace {

// A host whose release files live under a temporary "etc" directory.
class CheckDistribution : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(util_mkdir_p(etc.c_str()), 0);
        // The trailing slash is kept, as with the real root "/etc/" used later.
        g_check_host_paths.release_root = etc + "/";
        version = make_version("Linux", "x86_64", "4.7.0");
    }
    void TearDown() override { index_version_free(version); }
    // Writes a two-line file and returns its path. Only the first line counts as the host's
    // release line, so the second line must never change a match.
    std::string release(const std::string &name, const std::string &first_line) {
        testkit::write_file(etc + "/" + name, first_line + "\nsecond line\n");
        return etc + "/" + name;
    }
    // Clears status first, so a check that writes none shows an empty string rather than an
    // earlier run's value. The context is passed as null.
    int run(version_t *v) {
        status[0] = '\0';
        return check_os_distribution(v, nullptr, messages.get(), status, sizeof status);
    }
    // Builds the lines expected for an unsupported host: a fixed line, the host's line, two more
    // fixed lines, then one "group release" line per listed distribution, indented four spaces, in
    // list order.
    std::vector<std::string> not_supported(const std::string &host_line) {
        std::vector<std::string> out{"Your computer is running", host_line,
                                     "which is not supported by Calivane. The supported OS",
                                     "distributions are the following:"};
        for (int i = 0; i < vec_count(version->os_distributions); ++i) {
            auto *d = vec_at<os_distribution_t>(version->os_distributions, i);
            out.push_back("    " + d->group_name + " " + d->release);
        }
        return out;
    }

    testkit::HostPaths paths;
    TempDir tmp;
    // Members initialize in declaration order, so tmp must stay above etc, which is built from it.
    std::string etc = tmp / "etc";
    version_t *version = nullptr;
    Messages messages;
    char status[64];
};

TEST_F(CheckDistribution, WithoutVersionOrDistributionsItFails) {
    TextMode console(true);
    // A null version fails outright with CHECKS_FAILED, not CHECKS_PROBLEMS.
    EXPECT_EQ(run(nullptr), CHECKS_FAILED);
    EXPECT_STREQ(status, "failed");
    EXPECT_EQ(messages.lines(), std::vector<std::string>{"Distribution not found"});
    // Drops the fixture version's list so that the no-distributions branch is reached. TearDown
    // still frees the version itself.
    vec_free(version->os_distributions, index_os_distribution_free);
    version->os_distributions = nullptr;
    Messages more;
    EXPECT_EQ(check_os_distribution(version, nullptr, more.get(), status, sizeof status),
              CHECKS_FAILED);
    EXPECT_EQ(more.lines(), std::vector<std::string>{"not found distr information"});
}

TEST_F(CheckDistribution, AHostRunningTheProductPassesWhateverTheList) {
    // The product's own release file under the root makes the check pass, even though "^11" does
    // not match "12.5".
    release("calivane-release", "Calivane release 4.6.0");
    add_distribution(version, "Debian", "12", release("debian_version", "12.5"), "^11");
    TextMode wizard(false);
    EXPECT_EQ(run(version), CHECKS_OK);
    EXPECT_STREQ(status, "</B>ok<!B>");
    EXPECT_TRUE(messages.lines().empty());
}

TEST_F(CheckDistribution, TheFirstReadableReleaseFileIsTheHosts) {
    const std::string a = release("debian_version", "Debian GNU/Linux 12 (bookworm)");
    const std::string missing = etc + "/redhat-release";
    // A, B (not on this host), A again: both A entries are tried, in order.
    add_distribution(version, "Debian", "11", a, "debian.*11");
    add_distribution(version, "Red Hat", "9", missing, ".");
    // Matching ignores case: this pattern matches "Debian GNU/Linux 12 (bookworm)". The first
    // entry finds no "11", and the missing Red Hat file is skipped.
    add_distribution(version, "Debian", "12", a, "debian gnu/linux 12");
    for (bool console : {true, false}) {
        TextMode mode(console);
        EXPECT_EQ(run(version), CHECKS_OK);
        EXPECT_STREQ(status, console ? "Debian 12" : "</B>Debian 12<!B>");
    }
    EXPECT_TRUE(messages.lines().empty());
}

TEST_F(CheckDistribution, OnceAFileIsReadOtherFilesArePassedOver) {
    const std::string b = release("redhat-release", "CentOS release 5.4 (Final)");
    const std::string a = release("debian_version", "12.5");
    // This file is readable, so it alone decides the result: "release 6" fails on the 5.4 line,
    // which gives CHECKS_PROBLEMS and a coloured "failed".
    add_distribution(version, "RHEL", "5", b, "release 6");
    add_distribution(version, "Debian", "12", a, "^12");  // would match, never tried
    for (bool console : {true, false}) {
        TextMode mode(console);
        // messages lives across the loop, so it is cleared for each mode.
        messages.clear();
        EXPECT_EQ(run(version), CHECKS_PROBLEMS);
        EXPECT_STREQ(status, console ? "failed" : "</2>failed<!2>");
        EXPECT_EQ(messages.lines(), not_supported(console ? "CentOS release 5.4 (Final)"
                                                          : "</9>CentOS release 5.4 (Final)<!9>"));
    }
}

TEST_F(CheckDistribution, WithoutAnyReleaseFileTheHostIsUnknown) {
    // Neither file is written, so no entry is read and the host line becomes "Unknown
    // distribution", despite the match-anything patterns.
    add_distribution(version, "Debian", "12", etc + "/debian_version", ".");
    add_distribution(version, "SUSE", "15", etc + "/SuSE-release", ".");
    for (bool console : {true, false}) {
        TextMode mode(console);
        messages.clear();
        EXPECT_EQ(run(version), CHECKS_PROBLEMS);
        EXPECT_EQ(messages.lines(), not_supported(console ? "Unknown distribution"
                                                          : "</9>Unknown distribution<!9>"));
    }
}

TEST_F(CheckDistribution, ABrokenPatternMatchesNothing) {
    const std::string a = release("debian_version", "Debian 12");
    add_distribution(version, "Broken", "1", a, "[debian");
    // The pattern that does not compile is passed over rather than being fatal. This anchored
    // upper-case pattern then matches "Debian 12", because matching ignores case and sees the
    // first line alone.
    add_distribution(version, "Debian", "12", a, "^DEBIAN 1[0-9]$");
    TextMode console(true);
    EXPECT_EQ(run(version), CHECKS_OK);
    EXPECT_STREQ(status, "Debian 12");
}

TEST_F(CheckDistribution, TheStatusIsCutWithItsMarkup) {
    const std::string group(60, 'g');
    add_distribution(version, group.c_str(), "12", release("debian_version", "12.5"), "12");
    TextMode wizard(false);
    EXPECT_EQ(run(version), CHECKS_OK);
    // The opening "</B>" counts inside CHECK_STATUS_CUT, so the status keeps CHECK_STATUS_CUT - 4
    // characters of the 60-character group and no closing tag.
    EXPECT_EQ(std::string(status), "</B>" + group.substr(0, CHECK_STATUS_CUT - 4));
}

TEST_F(CheckDistribution, OnlyRegularFilesBelowTheRootAreRead) {
    // Outside the root, through "..", or not a regular file: never read, so
    // never shown. A FIFO would block a plain read.
    const std::string outside = tmp / "secret";
    testkit::write_file(outside, "top secret\n");
    ASSERT_EQ(mkfifo((etc + "/fifo").c_str(), 0644), 0);
    ASSERT_EQ(util_mkdir_p((etc + "/dir").c_str()), 0);
    const std::string real = release("real-release", "Fedora release 38");
    // A symlink under the root that leads to a regular file is followed, so this entry is the
    // first readable one.
    ASSERT_EQ(symlink(real.c_str(), (etc + "/os-release").c_str()), 0);
    add_distribution(version, "X", "1", outside, ".");
    add_distribution(version, "X", "2", etc + "/../secret", ".");
    add_distribution(version, "X", "3", etc + "/fifo", ".");
    add_distribution(version, "X", "4", etc + "/dir", ".");
    add_distribution(version, "Fedora", "38", etc + "/os-release", "fedora");
    TextMode console(true);
    EXPECT_EQ(run(version), CHECKS_OK);
    EXPECT_STREQ(status, "Fedora 38");

    // With the real root, fixture files are refused too.
    g_check_host_paths.release_root = "/etc/";
    // A fresh version drops the first part's entries. messages is not cleared, which works because
    // the first run added no lines.
    index_version_free(version);
    version = make_version("Linux", "x86_64", "4.7.0");
    add_distribution(version, "Fedora", "38", real, ".");
    // outside is an absolute path, so this one climbs out of /etc and is refused like the fixture
    // file above.
    add_distribution(version, "X", "1", "/etc/../" + outside, ".");
    EXPECT_EQ(run(version), CHECKS_PROBLEMS);
    EXPECT_EQ(messages.lines(), not_supported("Unknown distribution"));
}

TEST(CheckDistributionHost, ReadsThisHostsReleaseFileThroughItsLink) {
    // Skipped when the product's release file exists, since that file passes the check whatever
    // the list holds. The "." pattern matches any non-empty first line.
    if (access("/etc/os-release", R_OK) != 0 || access("/etc/calivane-release", F_OK) == 0)
        GTEST_SKIP() << "no /etc/os-release, or the product runs here";
    version_t *v = make_version("Linux", "x86_64", "4.7.0");
    add_distribution(v, "Any", "1", "/etc/os-release", ".");
    Messages messages;
    char status[64];
    TextMode console(true);
    EXPECT_EQ(check_os_distribution(v, nullptr, messages.get(), status, sizeof status), CHECKS_OK);
    EXPECT_STREQ(status, "Any 1");
    index_version_free(v);
}

}  // namespace
