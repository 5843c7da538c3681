/*
 * Tests the toolkit's file helpers on real files made in a temporary directory: listing a
 * directory into a null-terminated string list, mapping a mode's file type to one letter, and
 * rendering permission bits as a ten-character string. The listing test checks that failing or
 * broken-off listings leave an existing list as it was. Its last part needs a FUSE mount and is
 * skipped where none can be made. Expected values sit in tables of cases checked in loops.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/testkit.h"
#include "list_entries.h"
#include "tui/util.h"

namespace {

using testkit::entries;

TEST(ToolkitFilesTest, ListDirectorySortsWhatItAdds) {
    testkit::TempDir dir;
    testkit::write_file(dir / "b", "");
    testkit::write_file(dir / "a", "");
    testkit::write_file(dir / ".hidden", "");
    ASSERT_EQ(mkdir((dir / "c").c_str(), 0755), 0);
    char **list = nullptr;
    // The result is 5 for four files because ".." is added and "." is not; hidden names are kept
    // and the list comes back sorted byte-wise, so names starting with '.' come before letters.
    EXPECT_EQ(tui_list_directory(dir.path().c_str(), &list), 5);
    EXPECT_EQ(entries(list), (std::vector<std::string>{"..", ".hidden", "a", "b", "c"}));
    tui_string_list_free(list);

    // Into a list that has entries: they stay first, as they were.
    list = tui_split_at("zz\nyy", '\n');
    // New names are appended after the entries already held and sorted only among themselves; the
    // return value counts just the added "..", not "zz" and "yy".
    EXPECT_EQ(tui_list_directory((dir / "c").c_str(), &list), 1);
    EXPECT_EQ(entries(list), (std::vector<std::string>{"zz", "yy", ".."}));

    EXPECT_EQ(tui_list_directory((dir / "missing").c_str(), &list), -1);
    // A missing path and a regular file both give -1 and add nothing, as the unchanged list
    // checked next shows.
    EXPECT_EQ(tui_list_directory((dir / "a").c_str(), &list), -1);  // a file
    EXPECT_EQ(entries(list), (std::vector<std::string>{"zz", "yy", ".."}));

    // A listing that breaks off is none: the list keeps what it held.
    if (!testkit::fuse_mounts_allowed()) {
        tui_string_list_free(list);
        GTEST_SKIP() << "no FUSE file system can be mounted here (it takes root and /dev/fuse)";
    }
    // This directory's listing fails partway through, so no partial result may be appended: the
    // list must still hold exactly what it held before the call.
    testkit::BrokenListingDir broken(4);
    EXPECT_EQ(tui_list_directory(broken.path().c_str(), &list), -1);
    EXPECT_EQ(entries(list), (std::vector<std::string>{"zz", "yy", ".."}));
    tui_string_list_free(list);
}

TEST(ToolkitFilesTest, FileTypeLetters) {
    struct Case {
        mode_t mode;
        char letter;
    } cases[] = {
        {S_IFBLK | 0660, 'b'}, {S_IFCHR | 0666, 'c'},  {S_IFDIR | 0755, 'd'},
        {S_IFREG | 0644, '-'}, {S_IFLNK | 0777, 'l'},  {S_IFSOCK | 0755, '@'},
        {S_IFIFO | 0600, '&'}, {0644, '?'},            {S_IFMT, '?'},
    };
    // Sockets map to '@' and FIFOs to '&'; a mode with no type bits, or with every type bit set,
    // gives '?'.
    for (const Case &c : cases)
        EXPECT_EQ(tui_file_type_char(c.mode), c.letter) << std::oct << c.mode;

    // The modes of real files.
    testkit::TempDir dir;
    testkit::write_file(dir / "file", "x");
    ASSERT_EQ(symlink("file", (dir / "link").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // A socket file appears only once a socket is bound to a path, so one is created and bound
    // inside the temporary directory.
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string sock_path = dir / "sock";
    // sun_path is a fixed array, so the path and its terminating zero must fit; hence the strict
    // less-than before strcpy.
    ASSERT_LT(sock_path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, sock_path.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    struct Real {
        std::string path;
        char letter;
    } reals[] = {{dir / "file", '-'}, {dir.path(), 'd'}, {dir / "link", 'l'},
                 {dir / "fifo", '&'}, {sock_path, '@'},  {"/dev/null", 'c'}};
    for (const Real &r : reals) {
        struct stat st {};
        // lstat, not stat, so the link reports its own type 'l' rather than its target's '-'.
        ASSERT_EQ(lstat(r.path.c_str(), &st), 0) << r.path;
        EXPECT_EQ(tui_file_type_char(st.st_mode), r.letter) << r.path;
    }
    close(sock);
}

TEST(ToolkitFilesTest, ModeString) {
    struct Case {
        mode_t mode;
        const char *shown;
        int bits;
    } cases[] = {
        {S_IFREG | 04644, "-rwSr--r--", 04644},  // set-user-ID without any execute bit
        {S_IFDIR | 01777, "-rwxrwxrwt", 01777},
        {S_IFREG | 0755, "-rwxr-xr-x", 0755},
        {S_IFREG | 04755, "-rwsr-xr-x", 04755},
        {S_IFREG | 04654, "-rwsr-xr--", 04654},  // another class's execute bit counts
        {S_IFREG | 02644, "-rw-r-sr--", 02644},
        {S_IFREG | 01644, "-rw-r--r-t", 01644},
        {S_IFREG | 07777, "-rwsrwsrwt", 07777},
        {S_IFCHR | 0620, "-rw--w----", 0620},   // the type never shows
        {S_IFREG, "----------", 0},
        {0755, "----------", -1},  // no known type
    };
    for (const Case &c : cases) {
        char buffer[12];
        // Filling with 'z' makes any byte written past the ten characters and their terminator
        // visible in buffer[11].
        std::memset(buffer, 'z', sizeof buffer);
        // The return holds the permission bits together with set-user-ID, set-group-ID and sticky,
        // or -1 for a mode of unknown type or a null buffer; the first character is '-' whatever
        // the type.
        EXPECT_EQ(tui_mode_string(buffer, c.mode), c.bits) << std::oct << c.mode;
        EXPECT_STREQ(buffer, c.shown) << std::oct << c.mode;
        EXPECT_EQ(buffer[11], 'z');  // ten characters and the end, no more
    }
    EXPECT_EQ(tui_mode_string(nullptr, S_IFREG | 0644), -1);
}

}  // namespace
