#include "core/process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/testkit.h"

namespace {

std::vector<std::string> lines_from(const char *const argv[], int *rc, int *status) {
    std::vector<std::string> lines;
    *rc = proc_read_lines(
        argv, [&](std::string_view line) { lines.emplace_back(line); }, status);
    return lines;
}

TEST(ProcReadLines, LinesAsTheChildWritesThem) {
    const struct {
        const char *name;
        std::vector<const char *> argv;
        int rc, status;
        std::vector<std::string> lines;
    } cases[] = {
        {"lines", {"/bin/sh", "-c", "printf 'a\\n\\nb\\n'", nullptr}, 0, 0, {"a", "", "b"}},
        {"no newline at the end", {"/bin/sh", "-c", "printf 'a\\nb'", nullptr}, 0, 0,
         {"a", "b"}},
        {"nothing", {"/bin/true", nullptr}, 0, 0, {}},
        {"exit status", {"/bin/sh", "-c", "echo x; exit 7", nullptr}, 0, 7, {"x"}},
        {"ended by a signal", {"/bin/sh", "-c", "echo x; kill -9 $$", nullptr}, 0, -1, {"x"}},
        {"standard error left out", {"/bin/sh", "-c", "echo out; echo err >&2", nullptr}, 0, 0,
         {"out"}},
        {"no input", {"/bin/sh", "-c", "cat; echo done", nullptr}, 0, 0, {"done"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int rc = 0, status = 99;
        EXPECT_EQ(lines_from(c.argv.data(), &rc, &status), c.lines);
        EXPECT_EQ(rc, c.rc);
        EXPECT_EQ(status, c.status);
    }
}

TEST(ProcReadLines, AVeryLongLineArrivesInPieces) {
    std::string script = "head -c 20000 /dev/zero | tr '\\0' x; echo; echo end";
    const char *const argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
    int rc = 0, status = 0;
    std::vector<std::string> lines = lines_from(argv, &rc, &status);
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], std::string(8191, 'x'));
    EXPECT_EQ(lines[1], std::string(8191, 'x'));
    EXPECT_EQ(lines[2], std::string(20000 - 2 * 8191, 'x'));
    EXPECT_EQ(lines[3], "end");
    // A line of exactly the size of a piece stays whole.
    std::string exact = "head -c 8191 /dev/zero | tr '\\0' y; echo";
    const char *const exact_argv[] = {"/bin/sh", "-c", exact.c_str(), nullptr};
    EXPECT_EQ(lines_from(exact_argv, &rc, &status),
              std::vector<std::string>{std::string(8191, 'y')});
}

TEST(ProcCapture, StillCapturesAndCuts) {
    const char *const argv[] = {"/bin/sh", "-c", "printf 'abcdef'; exit 2", nullptr};
    std::string out;
    int status = 0;
    EXPECT_EQ(proc_capture(argv, &out, &status, 4), 0);
    EXPECT_EQ(out, "abcd");
    EXPECT_EQ(status, 2);
    const char *const killed[] = {"/bin/sh", "-c", "kill -9 $$", nullptr};
    EXPECT_EQ(proc_capture(killed, &out, &status), -1);
}

// A program that cannot be started is a failure, not an exit status.
TEST(ProcSpawn, AProgramThatCannotStartIsAFailure) {
    KR_NEEDS(spawn_reports_exec_failure, NO_SPAWN_EXEC_FAILURE);
    for (const char *program : {"/nonexistent", "true" /* a name, not a path */}) {
        SCOPED_TRACE(program);
        const char *const argv[] = {program, nullptr};
        int rc = 0, status = 99;
        EXPECT_EQ(lines_from(argv, &rc, &status), std::vector<std::string>{});
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(status, 99);
        std::string out;
        EXPECT_EQ(proc_capture(argv, &out, &status), -1);
    }
}

}  // namespace
