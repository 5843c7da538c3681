/*
 * Tests the disk module piece by piece. disk_read_mounts reads the table named by
 * g_check_host_paths.mount_table into mount_row_t rows and leaves out pseudo file systems and
 * mounts that can't be measured. disk_find_row and disk_free_space place a path on the mount of
 * its real location, with disk_mount_contains as the component-wise prefix test. disk_format_table
 * lays rows out in fixed columns, with colour markup in the wizard. check_disk_space wraps the
 * table read as a check. Some tests need a private mount namespace, a loop device or a child under
 * another uid, and skip where none can be made.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "checks/disk.h"
#include "core/util.h"
#include "fixtures/checks/checks_fixture.h"
#include "fixtures/log_capture.h"
#include "tui/markup.h"
#include "tui/util.h"

using testkit::TempDir;
using testkit::TextMode;

namespace {

// Counts all free blocks, f_bfree, including any kept for the superuser, times the fragment size.
int64_t free_bytes(const std::string &path) {
    struct statvfs st {};
    EXPECT_EQ(statvfs(path.c_str(), &st), 0) << path;
    return static_cast<int64_t>(st.f_bfree) * static_cast<int64_t>(st.f_frsize);
}

// A mount table of real temporary directories, with the pseudo file systems
// and the mount that can't be measured that the table must leave out; a
// tmpfs is measured like a disk.
class MountTable : public ::testing::Test {
protected:
    void SetUp() override {
        // cg and dev exist but hold pseudo file systems, and missing is never made, so its row
        // can't be measured; all three must be left out.
        for (const char *dir : {"b", "b/deep", "t", "cg", "with space", "dev"})
            ASSERT_EQ(util_mkdir_p((tmp / dir).c_str()), 0);
        // link points at b/deep so path placement can be checked against a path's real location.
        ASSERT_EQ(symlink((tmp / "b/deep").c_str(), (tmp / "link").c_str()), 0);
        std::string t = tmp.path();
        testkit::write_file(tmp / "mtab",
                            "/dev/root / ext4 rw 0 0\n"
                            "tmpfs " + t + "/t tmpfs rw 0 0\n"
                            "cgroup2 " + t + "/cg cgroup2 rw 0 0\n"
                            "devtmpfs " + t + "/dev devtmpfs rw 0 0\n"
                            "/dev/b " + t + "/b ext4 rw 0 0\n"
                            "/dev/d " + t + "/b/deep xfs rw 0 0\n"
                            "/dev/m " + t + "/missing ext4 rw 0 0\n"
                            "/dev/s " + t + "/with\\040space ext4 rw 0 0\n"
                            "/dev/b2 " + t + "/b ext4 rw 0 0\n");
        g_check_host_paths.mount_table = tmp / "mtab";
    }
    std::vector<std::string> row_paths(const ptr_vector_t *rows) {
        std::vector<std::string> out;
        for (int i = 0; i < vec_count(rows); ++i)
            out.emplace_back(vec_at<mount_row_t>(rows, i)->path);
        return out;
    }

    testkit::HostPaths paths;
    TempDir tmp;
};

TEST_F(MountTable, ReadsRealFileSystemsDeepestFirst) {
    int64_t before = free_bytes(tmp.path());
    mount_table_ptr rows(vec_new());
    ASSERT_EQ(disk_read_mounts(rows.get()), 0);
    int64_t after = free_bytes(tmp.path());
    // Six rows in descending byte order of path, which puts each mount before any mount whose path
    // is a prefix of it; cg, dev and missing are gone.
    EXPECT_EQ(row_paths(rows.get()),
              (std::vector<std::string>{tmp / "with space", tmp / "t", tmp / "b/deep", tmp / "b",
                                        tmp / "b", "/"}));
    // The first four rows are plain directories on the temporary directory's file system, so each
    // shows about its free space, and required starts at 0.
    for (int i = 0; i < 4; ++i) {
        const mount_row_t *row = vec_at<mount_row_t>(rows.get(), i);
        EXPECT_EQ(row->required, 0);
        // Others may write to the same file system meanwhile.
        EXPECT_GE(row->available, std::min(before, after) - (64 << 20)) << row->path;
        EXPECT_LE(row->available, std::max(before, after) + (64 << 20)) << row->path;
    }
}

TEST_F(MountTable, APathGoesToTheFileSystemOfItsRealLocation) {
    mount_table_ptr rows(vec_new());
    ASSERT_EQ(disk_read_mounts(rows.get()), 0);
    const struct {
        std::string path;
        std::string row;
    } cases[] = {
        {tmp / "b/deep/x/y", tmp / "b/deep"},
        {tmp / "b/x", tmp / "b"},
        {tmp / "bx", "/"},
        {tmp / "t/on-the-tmpfs", tmp / "t"},
        {tmp / "link", tmp / "b/deep"},
        {tmp / "link/not/made/yet", tmp / "b/deep"},
        {tmp / "b/deep/../x", tmp / "b"},
        {"/nonexistent/dir", "/"},
    };
    // tmp/bx is not under tmp/b because the prefix must end at a component, so it falls to /; link
    // and a not-yet-made path below it go to b/deep; b/deep/../x is b/x.
    for (const auto &c : cases) {
        int i = disk_find_row(rows.get(), c.path.c_str());
        ASSERT_GE(i, 0) << c.path;
        EXPECT_EQ(vec_at<mount_row_t>(rows.get(), i)->path, c.row) << c.path;
    }
}

TEST_F(MountTable, FreeSpaceOfThePathsFileSystem) {
    int64_t available = -1;
    // link/new doesn't exist; it is measured on b/deep, where link points.
    ASSERT_EQ(disk_free_space((tmp / "link/new").c_str(), &available), 0);
    EXPECT_NEAR(static_cast<double>(available), static_cast<double>(free_bytes(tmp / "b/deep")),
                64 << 20);
    // Without a root mount, a path outside every mount has no file system.
    testkit::write_file(tmp / "mtab", "/dev/b " + (tmp / "b") + " ext4 rw 0 0\n");
    EXPECT_EQ(disk_free_space("/usr", &available), -1);
    EXPECT_EQ(disk_free_space((tmp / "b/x").c_str(), &available), 0);
}

TEST(RealMounts, ATmpfsIsMeasuredLikeADisk) {
    // The host's own mount table, in a mount namespace of its own: a tmpfs of
    // 2 MiB with 512 KiB written to it.
    testkit::HostPaths paths;
    // A default-built check_host_paths_t names the host's own mount table, which lists the private
    // tmpfs.
    g_check_host_paths.mount_table = check_host_paths_t{}.mount_table;
    TempDir tmp;
    const std::string dir = tmp / "small";
    auto seen = testkit::in_private_tmpfs(dir, "2m", [&] {
        // 512 KiB written into 2 MiB leaves 2097152 - 524288 = 1572864 bytes, the number expected
        // below.
        testkit::write_file(dir + "/taken", std::string(512 << 10, 'x'));
        int64_t available = -1;
        // The path below the tmpfs doesn't exist yet and is measured on the tmpfs all the same.
        std::string text = disk_free_space((dir + "/download/Linux").c_str(), &available) == 0
                               ? std::to_string(available)
                               : "unmeasured";
        mount_table_ptr rows(vec_new());
        // Row paths follow the measured value, space-separated, for the set built below.
        if (disk_read_mounts(rows.get()) == 0)
            for (int i = 0; i < vec_count(rows.get()); ++i)
                text += std::string(" ") + vec_at<mount_row_t>(rows.get(), i)->path;
        return text;
    });
    if (!seen)
        GTEST_SKIP() << "no mount namespace can be made here";
    std::istringstream words(*seen);
    std::string available;
    words >> available;
    EXPECT_EQ(available, std::to_string((2 << 20) - (512 << 10))) << *seen;
    const std::set<std::string> rows{std::istream_iterator<std::string>(words), {}};
    EXPECT_EQ(rows.count(dir), 1u) << *seen;
    EXPECT_EQ(rows.count("/"), 1u) << *seen;
    // The kernel's own file systems stay out.
    for (const char *pseudo : {"/proc", "/sys", "/dev/pts"})
        EXPECT_EQ(rows.count(pseudo), 0u) << pseudo;
}

// disk_free_space of the path in a child process running as uid; -1 when
// it could not be measured.
int64_t free_space_as(uid_t uid, const std::string &path) {
    // The child returns 3 when nothing could be measured and otherwise reports the number through
    // said; the parent parses it only on status 0.
    const testkit::child_said_t child = testkit::run_in_child(uid, [&](std::string *said) {
        int64_t available = -1;
        if (disk_free_space(path.c_str(), &available) != 0)
            return 3;
        *said = std::to_string(available);
        return 0;
    });
    return child.status == 0 ? std::stoll(child.said) : -1;
}

TEST(RealMounts, TheSuperusersReserveIsFreeForRootOnly) {
    if (getuid() != 0)
        GTEST_SKIP() << "needs root for a loop device and another user";
    // Half of a 16 MiB ext4 kept for the superuser, measured through the
    // host's mount table in a mount namespace of its own.
    testkit::HostPaths paths;
    g_check_host_paths.mount_table = check_host_paths_t{}.mount_table;
    TempDir tmp;
    // The temporary directory is opened to others so the child running under another uid can reach
    // the mount inside it.
    ASSERT_EQ(chmod(tmp.path().c_str(), 0755), 0);
    const std::string dir = tmp / "reserved";
    auto seen = testkit::in_private_ext4(dir, 16, 50, [&] {
        struct statvfs st {};
        if (statvfs(dir.c_str(), &st) != 0)
            return std::string("unmeasured");
        const int64_t block = static_cast<int64_t>(st.f_frsize);
        // One line holds f_bfree and f_bavail in bytes, then disk_free_space as root and as an
        // unprivileged uid, for the stream below.
        return std::to_string(static_cast<int64_t>(st.f_bfree) * block) + " " +
               std::to_string(static_cast<int64_t>(st.f_bavail) * block) + " " +
               std::to_string(free_space_as(0, dir + "/download")) + " " +
               std::to_string(free_space_as(65534, dir + "/download"));
    });
    if (!seen)
        GTEST_SKIP() << "no loop device can be made here (mount -o loop in a namespace of its own)";
    std::istringstream words(*seen);
    int64_t free = -1, available = -1, as_root = -2, as_user = -2;
    words >> free >> available >> as_root >> as_user;
    // f_bavail must be under three quarters of f_bfree before the two measurements mean anything.
    ASSERT_LT(available, free * 3 / 4) << "no reserve: " << *seen;
    // disk_free_space gives root every free block and another user only the blocks outside the
    // reserve.
    EXPECT_EQ(as_root, free) << *seen;
    EXPECT_EQ(as_user, available) << *seen;
}

TEST_F(MountTable, AnUnreadableTableIsReported) {
    testkit::LogCapture log;
    g_check_host_paths.mount_table = tmp / "no-mtab";
    mount_table_ptr rows(vec_new());
    // A missing table makes disk_read_mounts fail and log the open error with its system error
    // text.
    EXPECT_EQ(disk_read_mounts(rows.get()), -1);
    std::string want = "[general] error opening file " + (tmp / "no-mtab") +
                       " (No such file or directory)";
    EXPECT_EQ(log_last_message(), want);
    int64_t available = 7;
    EXPECT_EQ(disk_free_space("/", &available), -1);
    // A failed measurement leaves the output value as it was.
    EXPECT_EQ(available, 7);

    testkit::Messages messages;
    char status[64];
    TextMode console(true);
    // Called with no version and no context; with the table unreadable it fails and passes the
    // logged text on as its one message.
    EXPECT_EQ(check_disk_space(nullptr, nullptr, messages.get(), status, sizeof status),
              CHECKS_FAILED);
    EXPECT_STREQ(status, "failed");
    EXPECT_EQ(messages.lines(), std::vector<std::string>{want});
}

TEST_F(MountTable, DiskCheckPassesWithAReadableTable) {
    testkit::Messages messages;
    char status[64];
    TextMode wizard(false);
    // With the readable fake table it passes, with the wizard status in bold markup and no
    // messages.
    EXPECT_EQ(check_disk_space(nullptr, nullptr, messages.get(), status, sizeof status),
              CHECKS_OK);
    EXPECT_STREQ(status, "</B>ok<!B>");
    EXPECT_TRUE(messages.lines().empty());
}

TEST(DiskMountContains, PrefixEndsAtAComponent) {
    const struct {
        const char *mount, *path;
        int holds;
    } cases[] = {
        {"/var", "/var/tmp", 1}, {"/var", "/variant", 0}, {"/var", "/var", 1},
        {"/", "/variant", 1},    {"/", "/", 1},          {"/var/tmp", "/var", 0},
        {"/var", "/usr/var", 0},
    };
    // A mount holds a path only when the path equals it or continues it after a slash: /var holds
    // /var/tmp but not /variant, and / holds every absolute path.
    for (const auto &c : cases)
        EXPECT_EQ(disk_mount_contains(c.mount, c.path), c.holds) << c.mount << " " << c.path;
}

mount_row_t *row(const std::string &path, int64_t available, int64_t required) {
    auto *r = new mount_row_t{};
    ctx_set_field(r->path, path.c_str());
    r->available = available;
    r->required = required;
    return r;
}

std::vector<std::string> table(const ptr_vector_t *rows, int *ok) {
    testkit::Messages lines;
    // disk_format_table writes into a fresh Messages and clears *ok on a short row; the lines come
    // back as strings.
    disk_format_table(lines.get(), rows, ok);
    return lines.lines();
}

TEST(DiskTable, ARowShortByOneByteStandsOut) {
    mount_table_ptr rows(vec_new());
    vec_append(rows.get(), row("/var", 3 << 20, 3 << 20));      // exactly its free space
    vec_append(rows.get(), row("/", 1536, 1537));               // one byte over
    vec_append(rows.get(), row("/home", int64_t(3) << 29, 0));  // nothing required
    // Every row is 57 columns: mount 30 wide, a space, Required 10, a space, Available 15.
    const std::string header = "Mount point                      Required       Available";
    const std::string var = "/var                                  3MB             3MB";
    // 1536 and 1537 bytes both read 2KB, so only the colour and ok tell the short row apart; 3 <<
    // 29 bytes reads 1.5GB.
    const std::string root = "/                                     2KB             2KB";
    const std::string home = "/home                                 0KB           1.5GB";
    for (bool console : {true, false}) {
        TextMode mode(console);
        int ok = 1;
        // Only the wizard wraps the short row in </9> and <!/9>; on the console it looks like any
        // other row.
        EXPECT_EQ(table(rows.get(), &ok),
                  (std::vector<std::string>{header, var, console ? root : "</9>" + root + "<!/9>",
                                            home}));
        EXPECT_EQ(ok, 0);
    }
}

TEST(DiskTable, NoRowsNoLinesAndLongLinesAreCut) {
    mount_table_ptr rows(vec_new());
    int ok = 1;
    // No rows give no lines, not even the header, and leave ok at 1.
    EXPECT_TRUE(table(rows.get(), &ok).empty());
    EXPECT_EQ(ok, 1);
    vec_append(rows.get(), row("/" + std::string(100, 'm'), 0, 1));
    TextMode wizard(false);
    std::vector<std::string> lines = table(rows.get(), &ok);
    ASSERT_EQ(lines.size(), 2u);
    // The cut counts the 4 bytes of </9>: 4 + 65 = 69 bytes, with no closing tag left.
    EXPECT_EQ(lines[1], "</9>/" + std::string(64, 'm'));
    EXPECT_EQ(ok, 0);
}

// A mount directory's name is anyone's: in the wizard's markup it shows as
// written, each row in its own colour only, and a row that the cut ends at
// a "<" shows no backslash of its escape, nor one whose cut parts the tag
// that ends its colour the "<" of that tag.
TEST(DiskTable, InTheWizardAMountShowsAsWritten) {
    // 68 bytes come before the <, so the cut falls on it at byte 69.
    const std::string at_the_cut = "/" + std::string(67, 'm') + "<x";
    const struct {
        std::string path;
        int64_t available, required;
        std::string shown;  // empty: as the console shows the row
        chtype attrs;
    } cases[] = {
        {"/<#HL(30)>x</R>y", 1024, 0, "", 0},
        {"/mnt/</9>red<!B>", 0, 1, "", static_cast<chtype>(COLOR_PAIR(9))},
        {at_the_cut, 1024, 0, "/" + std::string(67, 'm'), 0},
        // 64 columns: the colour's closing tag starts at the 69th.
        {"/" + std::string(36, 'm'), 0, 1, "", static_cast<chtype>(COLOR_PAIR(9))},
    };
    // The row is formatted in both modes, and the wizard line's markup is parsed back into cells.
    // Their text must equal the console line or the given cut, and every cell must carry the
    // case's attributes, colour pair 9 for short rows.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        mount_table_ptr rows(vec_new());
        vec_append(rows.get(), row(c.path, c.available, c.required));
        int ok = 1;
        std::vector<std::string> console;
        {
            TextMode mode(true);
            console = table(rows.get(), &ok);
        }
        TextMode wizard(false);
        const std::vector<std::string> lines = table(rows.get(), &ok);
        ASSERT_EQ(lines.size(), 2u);
        ASSERT_EQ(console.size(), 2u);
        int length = 0;
        chtype *cells = tui_markup_to_cells(lines[1].c_str(), &length, nullptr);
        ASSERT_NE(cells, nullptr);
        char *text = tui_cells_to_text(cells);
        EXPECT_EQ(std::string(text), c.shown.empty() ? console[1] : c.shown) << lines[1];
        int other_attrs = 0;
        for (int i = 0; i < length; ++i)
            other_attrs += (cells[i] & ~A_CHARTEXT) != c.attrs;
        EXPECT_EQ(other_attrs, 0) << lines[1];
        tui_free_chars(text);
        tui_free_cells(cells);
    }
}

// Mount points are any directory someone mounted on; in a UTF-8 locale their
// sizes still stand in the same columns, and a long line is cut where the
// terminal shows its 69th column.
TEST(DiskTable, MountPointsLineUpInColumnsWhateverTheirNames) {
    // The locale is saved and set back at the end, since widths of the UTF-8 names depend on
    // LC_CTYPE.
    const std::string saved = setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    struct mount_case {
        std::string path;
        int columns;
        std::string line;  // byte for byte, when given
    };
    // A mount fitting in 30 columns gives 57; /mnt/ plus 30 e is 35 columns, so 35+1+10+1+15 = 62;
    // the last two run past 69 and are cut there; the newline shows as ?.
    const mount_case cases[] = {
        {"/var", 57, "/var                                  0KB             1KB"},
        {"/mnt/modèle-été", 57, ""},
        {"/mnt/漢字のディスク", 57, ""},
        {"/mnt/cafe\u0301", 57, ""},
        {"/mnt/a\nb", 57, "/mnt/a?b                              0KB             1KB"},
        {"/mnt/" + std::string(30, 'e'), 62, ""},
        {"/mnt/été-" + std::string(40, 'e'), 69, ""},
        {"/mnt/漢" + std::string(40, 'e'), 69, ""},
    };
    mount_table_ptr rows(vec_new());
    for (const mount_case &c : cases)
        vec_append(rows.get(), row(c.path, 1024, 0));
    TextMode console(true);
    int ok = 1;
    const std::vector<std::string> lines = table(rows.get(), &ok);
    ASSERT_EQ(lines.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string &line = lines[i + 1];
        SCOPED_TRACE(line);
        // Columns count as the terminal shows them, so wide and combining characters line up with
        // /var.
        EXPECT_EQ(util_text_columns(line), cases[i].columns);
        // mbstowcs returns -1 on a broken sequence, so this shows the cut split no character.
        EXPECT_NE(mbstowcs(nullptr, line.c_str(), 0), static_cast<size_t>(-1))
            << "whole characters only";
        if (!cases[i].line.empty()) {
            EXPECT_EQ(line, cases[i].line);
        }
        // Uncut rows end with both size columns whole.
        if (cases[i].columns < 69) {
            EXPECT_TRUE(line.ends_with("       0KB             1KB"));
        }
    }
    setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
