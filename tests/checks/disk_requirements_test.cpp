/*
 * Tests disk_requirements, which adds up a version's space needs and charges each to the mount
 * that will hold it. The needs are the download archive and templates, the unpacked distribution,
 * the templates root and each installation directory. It writes a table of required and available
 * space per mount and clears *ok when one is short. SetUp writes a mount table under a temporary
 * directory, points g_check_host_paths.mount_table at it and builds a version whose sizes have
 * known sums. The download and temporary directories go under the b mount. required() reads back
 * each row's mount and Required column.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "checks/disk.h"
#include "core/owners.h"
#include "core/util.h"
#include "fixtures/checks/checks_fixture.h"
#include "fixtures/checks/versions.h"

using testkit::add_template;
using testkit::make_version;
using testkit::Messages;
using testkit::TempDir;
using testkit::TextMode;

namespace {

// int64_t, so products like 5 * MB and their sums stay 64-bit.
constexpr int64_t MB = 1 << 20;

// A version whose needs add up to known sizes: download 5 + 1 + 1 MB,
// unpacked 7 + 2 + 4 MB, templates root 2 MB (the selected template's own
// size), an installation directory 3 MB.
class DiskRequirements : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char *dir : {"b", "b/deep", "t"})
            ASSERT_EQ(util_mkdir_p((tmp / dir).c_str()), 0);
        const std::string t = tmp.path();
        // Two rows for the same b directory and a deeper mount under it check that a path goes to
        // its deepest mount and that a duplicate gets nothing.
        mounts("/dev/root / ext4 rw 0 0\n"
               "/dev/b " + t + "/b ext4 rw 0 0\n"
               "/dev/b2 " + t + "/b ext4 rw 0 0\n"
               "/dev/d " + t + "/b/deep ext4 rw 0 0\n"
               "tmpfs " + t + "/t tmpfs rw 0 0\n");
        version = make_version("Linux", "x86_64", "4.7.0");
        version->disk_usage.archive_size = 5 * MB;
        version->disk_usage.distribution_size = 7 * MB;
        // With download and temporary directories both on b, b is charged 5+1+1 MB downloaded plus
        // 7+2+4 MB unpacked, 20 MB; the left-out template's 8 and 16 MB appear nowhere.
        template_t *chosen = add_template(version->templates, "chosen", 1, 1 * MB, 2 * MB);
        add_template(chosen->templates, "nested", 0, 1 * MB, 4 * MB);
        add_template(version->templates, "left out", 0, 8 * MB, 16 * MB);
        // This directory lies under b/deep, so its 3 MB goes to that deeper mount and not to b.
        vec_append(version->disk_usage.install_dirs,
                   new install_dir_t{.path = t + "/b/deep/opt/calivane", .size = 3 * MB});
        ctx = std::make_unique<context_t>(CONTEXT_DEFAULTS);
        ctx_set_field(ctx->download_dir, (t + "/b/download").c_str());
        ctx_set_field(ctx->temp_dir, (t + "/b/tmp").c_str());
    }
    // index_version_free releases the version built in SetUp after each test.
    void TearDown() override { index_version_free(version); }
    void mounts(const std::string &table) {
        testkit::write_file(tmp / "mtab", table);
        // Each disk call reads the file named here, so a test can swap the table between calls.
        g_check_host_paths.mount_table = tmp / "mtab";
    }
    // Mount point and required column of each table row, header left out.
    std::vector<std::pair<std::string, std::string>> required(const Messages &lines) {
        std::vector<std::pair<std::string, std::string>> out;
        std::vector<std::string> all = lines.lines();
        // Row 0 is the header; a row's Required value is the 10 characters from offset 31, after
        // the 30-wide mount column and a space, with its left padding trimmed.
        for (size_t i = 1; i < all.size(); ++i) {
            std::string line = all[i];
            // Mount points in these tables hold no spaces, so the first space ends the mount.
            std::string mount = line.substr(0, line.find(' '));
            std::string column = line.substr(31, 10);
            out.emplace_back(mount, column.substr(column.find_first_not_of(' ')));
        }
        return out;
    }

    testkit::HostPaths paths;
    TempDir tmp;
    version_t *version = nullptr;
    std::unique_ptr<context_t> ctx;
};

TEST_F(DiskRequirements, EachNeedGoesToTheFileSystemThatHoldsIt) {
    Messages lines;
    int ok = 1;
    TextMode console(true);
    ASSERT_EQ(disk_requirements(version, lines.get(), ctx.get(), &ok), 0);
    EXPECT_EQ(lines.lines()[0], "Mount point                      Required       Available");
    // Download and temporary directory share one file system; a mount listed
    // twice gets the needs once.
    EXPECT_EQ(required(lines), (std::vector<std::pair<std::string, std::string>>{
                                   {tmp / "t", "0KB"},
                                   {tmp / "b/deep", "3MB"},
                                   {tmp / "b", "20MB"},
                                   {tmp / "b", "0KB"},
                                   {"/", "2MB"},
                               }));
    EXPECT_EQ(ok, 1);
}

TEST_F(DiskRequirements, ATemporaryDirectoryOnATmpfsIsChargedToIt) {
    ctx_set_field(ctx->temp_dir, (tmp / "t/work").c_str());
    Messages lines;
    int ok = 1;
    ASSERT_EQ(disk_requirements(version, lines.get(), ctx.get(), &ok), 0);
    // Moving the temporary directory onto the tmpfs moves the 7+2+4 = 13 MB unpacked there; b
    // keeps only the 5+1+1 = 7 MB download.
    EXPECT_EQ(required(lines), (std::vector<std::pair<std::string, std::string>>{
                                   {tmp / "t", "13MB"},
                                   {tmp / "b/deep", "3MB"},
                                   {tmp / "b", "7MB"},
                                   {tmp / "b", "0KB"},
                                   {"/", "2MB"},
                               }));
}

TEST_F(DiskRequirements, AFullTmpfsLacksTheRoomOfTheTemporaryDirectory) {
    // The host's own mount table, in a mount namespace of its own: a tmpfs of
    // 4 MiB, filled, holds the temporary directory.
    g_check_host_paths.mount_table = check_host_paths_t{}.mount_table;
    const std::string full = tmp / "full";
    ctx_set_field(ctx->temp_dir, (full + "/tmp").c_str());
    auto seen = testkit::in_private_tmpfs(full, "4m", [&] {
        // A 4 MiB file fills the 4 MiB tmpfs, so its row shows 0KB available against 13 MB
        // required.
        testkit::write_file(full + "/taken", std::string(4 << 20, 'x'));
        Messages lines;
        int ok = 1;
        TextMode console(true);
        if (disk_requirements(version, lines.get(), ctx.get(), &ok) != 0)
            return std::string("no table");
        // The flag goes first in the returned text, then each row that starts with the tmpfs path.
        std::string text = "ok " + std::to_string(ok);
        for (const std::string &line : lines.lines())
            if (line.rfind(full + " ", 0) == 0)
                text += "\n" + line;
        return text;
    });
    // seen is empty when no private mount namespace could be made.
    if (!seen)
        GTEST_SKIP() << "no mount namespace can be made here";
    char row[128];
    // The row is rebuilt in the table's layout: mount 30 wide, Required 10 and Available 15,
    // right-aligned.
    snprintf(row, sizeof row, "%-30s %10s %15s", full.c_str(), "13MB", "0KB");
    EXPECT_EQ(*seen, "ok 0\n" + std::string(row));
}

TEST_F(DiskRequirements, AShortFileSystemClearsTheFlag) {
    vec_append(version->disk_usage.install_dirs,
               new install_dir_t{.path = tmp / "b/deep", .size = int64_t(1) << 60});
    Messages lines;
    int ok = 1;
    TextMode wizard(false);
    ASSERT_EQ(disk_requirements(version, lines.get(), ctx.get(), &ok), 0);
    EXPECT_EQ(ok, 0);
    // In the wizard the short row, index 2 after the header and tmpfs rows, starts with the </9>
    // colour tag; the b row below it does not.
    EXPECT_EQ(lines.lines()[2].rfind("</9>" + (tmp / "b/deep"), 0), 0u) << lines.lines()[2];
    EXPECT_EQ(lines.lines()[3].rfind(tmp / "b", 0), 0u) << lines.lines()[3];
}

// A relative installation directory names no place on the host: it is not
// charged to whatever the current directory happens to hold.
TEST_F(DiskRequirements, ARelativeInstallationDirIsNotCharged) {
    vec_append(version->disk_usage.install_dirs, new install_dir_t{.path = "b", .size = 64 * MB});
    vec_append(version->disk_usage.install_dirs,
               new install_dir_t{.path = "b/deep/opt", .size = 128 * MB});
    // getcwd with a null buffer allocates the result, which malloc_ptr frees.
    const malloc_ptr<char> before(getcwd(nullptr, 0));
    ASSERT_NE(before, nullptr);
    // From tmp the relative paths would resolve onto b and b/deep if they were charged; the
    // expected table equals the first test's.
    ASSERT_EQ(chdir(tmp.path().c_str()), 0);
    Messages lines;
    int ok = 1;
    const int result = disk_requirements(version, lines.get(), ctx.get(), &ok);
    // The old directory comes back before the result is asserted, so a failed assertion does not
    // leave later tests running in tmp.
    ASSERT_EQ(chdir(before.get()), 0);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(required(lines), (std::vector<std::pair<std::string, std::string>>{
                                   {tmp / "t", "0KB"},
                                   {tmp / "b/deep", "3MB"},
                                   {tmp / "b", "20MB"},
                                   {tmp / "b", "0KB"},
                                   {"/", "2MB"},
                               }));
}

TEST_F(DiskRequirements, NoTableOrNoRealFileSystemsGivesNoLines) {
    Messages lines;
    int ok = 1;
    // Only pseudo file systems: 0 is returned, no lines are written and ok keeps 1.
    mounts("proc /proc proc rw 0 0\nsysfs /sys sysfs rw 0 0\n");
    EXPECT_EQ(disk_requirements(version, lines.get(), ctx.get(), &ok), 0);
    EXPECT_TRUE(lines.lines().empty());
    EXPECT_EQ(ok, 1);
    g_check_host_paths.mount_table = tmp / "none";
    ok = 5;
    // A missing table returns -1 and leaves both the lines and ok untouched, here 5.
    EXPECT_EQ(disk_requirements(version, lines.get(), ctx.get(), &ok), -1);
    EXPECT_TRUE(lines.lines().empty());
    EXPECT_EQ(ok, 5);
}

}  // namespace
