#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "core/log.h"
#include "core/util.h"
#include "fixtures/testkit.h"

using testkit::TempDir;

namespace {

bool is_dir(const std::string &p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST(UtilMkdir, CreatesParentsOutermostFirstAndAcceptsExisting) {
    TempDir tmp;
    ASSERT_EQ(chdir(tmp.path().c_str()), 0);
    EXPECT_EQ(util_mkdir_p("a/b/c"), 0);
    EXPECT_TRUE(is_dir(tmp / "a/b/c"));
    EXPECT_EQ(util_mkdir_p((tmp / "a/b/c").c_str()), 0);
    EXPECT_EQ(util_mkdir_p((tmp / "a/b/c/").c_str()), 0);
    ASSERT_EQ(chdir("/"), 0);
}

TEST(UtilMkdir, FailsThroughOrOnARegularFile) {
    TempDir tmp;
    testkit::write_file(tmp / "file", "x");
    for (const std::string &path : std::vector<std::string>{tmp / "file/sub", tmp / "file"}) {
        EXPECT_EQ(util_mkdir_p(path.c_str()), -1) << path;
        EXPECT_EQ(std::string(log_last_message()),
                  "[general] error creating path " + path + " (Not a directory)");
    }
}

TEST(UtilCleanDir, EmptiesTreeButNeverFollowsLinksOut) {
    TempDir tmp;
    testkit::write_file(tmp / "outside/keep.txt", "keep");
    testkit::write_file(tmp / "work/a.txt", "a");
    testkit::write_file(tmp / "work/sub/deeper/b.txt", "b");
    ASSERT_EQ(symlink((tmp / "outside").c_str(), (tmp / "work/link-dir").c_str()), 0);
    ASSERT_EQ(symlink((tmp / "outside/keep.txt").c_str(), (tmp / "work/sub/link-file").c_str()), 0);

    EXPECT_EQ(util_clean_dir((tmp / "work").c_str()), 0);
    EXPECT_TRUE(is_dir(tmp / "work"));
    EXPECT_FALSE(testkit::exists(tmp / "work/a.txt"));
    EXPECT_FALSE(testkit::exists(tmp / "work/sub"));
    EXPECT_FALSE(testkit::exists(tmp / "work/link-dir"));
    EXPECT_EQ(testkit::read_file(tmp / "outside/keep.txt"), "keep");
}

TEST(UtilCleanDir, MissingDirectoryIsEmptyAndAFileIsAnError) {
    TempDir tmp;
    EXPECT_EQ(util_clean_dir((tmp / "none").c_str()), 0);
    testkit::write_file(tmp / "file", "x");
    EXPECT_EQ(util_clean_dir((tmp / "file").c_str()), -1);
    EXPECT_NE(std::string(log_last_message()).find("[general] error cleaning directory " + (tmp / "file")),
              std::string::npos);
}

// Anyone who may write the parent can put a link in the directory's place.
TEST(UtilRemoveDir, ALinkInTheDirectorysPlaceIsTakenAsALink) {
    TempDir tmp;
    const std::string set = tmp / "set";
    auto there = [](const std::string &p) {
        struct stat st {};
        return lstat(p.c_str(), &st) == 0;
    };
    testkit::write_file(tmp / "other/keep", "keep");
    ASSERT_EQ(symlink((tmp / "other").c_str(), set.c_str()), 0);
    EXPECT_EQ(util_clean_dir(set.c_str()), -1);
    EXPECT_EQ(std::string(log_last_message()),
              "[general] error cleaning directory " + set + " (Not a directory)");
    EXPECT_EQ(util_remove_dir(set.c_str()), 0);
    EXPECT_FALSE(there(set));
    EXPECT_EQ(testkit::read_file(tmp / "other/keep"), "keep");

    // A tree goes whole, its links as links; then it counts as removed.
    testkit::write_file(set + "/sub/file", "x");
    ASSERT_EQ(symlink((tmp / "other").c_str(), (set + "/sub/link").c_str()), 0);
    EXPECT_EQ(util_remove_dir(set.c_str()), 0);
    EXPECT_FALSE(there(set));
    EXPECT_EQ(testkit::read_file(tmp / "other/keep"), "keep");
    EXPECT_EQ(util_remove_dir(set.c_str()), 0);
}

// A listing that breaks off leaves entries behind: never a success.
TEST(UtilCleanDir, AListingThatBreaksOffIsAnError) {
    if (!testkit::fuse_mounts_allowed())
        GTEST_SKIP() << "no FUSE file system can be mounted here (it takes root and /dev/fuse)";
    testkit::BrokenListingDir dir(5);
    EXPECT_EQ(util_clean_dir(dir.path().c_str()), -1);
    EXPECT_EQ(std::string(log_last_message()),
              "[general] error cleaning directory " + dir.path() + " (Input/output error)");
    EXPECT_EQ(dir.files_left(), (std::vector<std::string>{"f2", "f3", "f4"}));
}

}  // namespace

TEST(UtilLinkBelow, FindsTheFirstLinkOnTheWayButNotTheBaseItself) {
    TempDir tmp;
    const std::string base = tmp / "dl";
    testkit::write_file(base + "/a/file", "x");
    testkit::write_file(tmp / "outside/file", "outside");
    ASSERT_EQ(symlink((tmp / "outside").c_str(), (base + "/a/dir-link").c_str()), 0);
    ASSERT_EQ(symlink((tmp / "outside/file").c_str(), (base + "/a/file-link").c_str()), 0);
    ASSERT_EQ(symlink(base.c_str(), (tmp / "dl-link").c_str()), 0);
    const std::string chosen = tmp / "dl-link";

    struct link_case {
        std::string base, path, link;
    };
    const link_case cases[] = {
        {base, base + "/a/file", ""},
        {base, base + "/a/dir-link/file", base + "/a/dir-link"},
        {base, base + "/a/dir-link/missing/deeper", base + "/a/dir-link"},
        {base, base + "/a/file-link", base + "/a/file-link"},
        {base, base + "/a/missing/file-link", ""},
        {base, base, ""},
        // The download directory itself may be a link of the user's.
        {chosen, chosen + "/a/file", ""},
        {chosen, chosen + "/a/file-link", chosen + "/a/file-link"},
        {base + "/", base + "//a/./dir-link/", base + "//a/./dir-link"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(util_link_below(c.base, c.path), c.link) << c.base << " " << c.path;

    EXPECT_EQ(util_refuse_link_below(base, base + "/a/file"), 0);
    EXPECT_EQ(util_refuse_link_below(base, base + "/a/dir-link/file"), -1);
    EXPECT_EQ(std::string(log_last_message()),
              "[general] refusing to write through symbolic link " + base + "/a/dir-link");
}
