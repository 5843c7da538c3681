// The release-file reader of the distribution check.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "checks/checks.h"
#include "fixtures/testkit.h"
#include "index/catalogue.h"

using testkit::TempDir;

namespace {

// The first line comes back without trailing spaces or the \r of a CRLF ending, with the path
// recorded, and the call returns 1.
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
    // An empty file, a missing one, a FIFO (which a plain open for reading would wait on) and a
    // file others may not read all return 0 and leave the record as it was.
    for (const char *name : {"empty", "missing", "fifo", "private"})
        EXPECT_EQ(util_read_release_file((tmp / name).c_str(), &untouched), 0) << name;
    EXPECT_EQ(untouched.release_string, "before");
}

}  // namespace
