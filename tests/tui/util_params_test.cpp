/*
 * Tests reading command-line options into a parameter block: widget flags and sizes land in named
 * fields, and every option's raw argument is kept for lookup by letter. Numbers are parsed with C
 * prefixes and clamped, and position names map to constants. Printing the usage and rejecting an
 * unknown option both end the process, so they run in a forked child whose standard error is piped
 * back. Args holds the strings and offers the writable, null-terminated argv that getopt needs.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tui/markup.h"
#include "tui/util_params.h"

namespace {

// An argument vector that getopt may reorder.
struct Args {
    // The pointers stay valid because words_ is not changed after this loop; the trailing nullptr
    // makes argv()[argc()] null, as getopt expects.
    explicit Args(std::vector<std::string> words) : words_(std::move(words)) {
        for (std::string &word : words_)
            pointers_.push_back(word.data());
        pointers_.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(words_.size()); }
    char **argv() { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char *> pointers_;
};

// A status of -1 means no child ran because the pipe failed; otherwise it is the exit code, or 128
// plus the signal number if the child was killed.
struct ChildExit {
    int status = -1;
    std::string err;
};

// Runs body in a child process and returns its exit status and what it
// wrote to standard error.
ChildExit in_child(const std::function<void()> &body) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    // Flushing before fork keeps output buffered in the parent from being written a second time by
    // the child.
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        // Only the child's standard error goes into the pipe; both pipe ends are then closed so
        // the parent sees end of file once the child exits.
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        body();
        // _exit skips the exit handlers and stdio flushing inherited from the test runner; status
        // 99 shows that body returned instead of exiting.
        _exit(99);  // body was to exit
    }
    // The parent must close its write end, or the read loop would never see end of file.
    close(fds[1]);
    ChildExit result;
    char buffer[512];
    ssize_t n;
    // Reading to end of file before waitpid also keeps a child with much output from blocking on a
    // full pipe.
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        result.err.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// Letters followed by ':' take an argument; N, S and v are plain flags.
const char *OPTIONS = "NSH:W:X:Y:t:vc:";

TEST(ToolkitParamsTest, EveryWidgetOption) {
    Args args({"/usr/bin/demo", "-N", "-S", "-H", "FULL", "-W", "40", "-X", "RIGHT", "-Y",
               "0x10", "-t", "Disk space", "-v"});
    tui_params_t params;
    // -N clears boxed (1 by default, as the next test shows), -H FULL and -X RIGHT map to
    // constants, and -Y 0x10 is read as hexadecimal 16.
    tui_read_params(args.argc(), args.argv(), &params, OPTIONS);
    EXPECT_EQ(params.boxed, 0);
    EXPECT_EQ(params.shadow, 1);
    EXPECT_EQ(params.height, TUI_POS_FULL);
    EXPECT_EQ(params.width, 40);
    EXPECT_EQ(params.x, TUI_POS_RIGHT);
    EXPECT_EQ(params.y, 16);
    EXPECT_STREQ(tui_param_raw(&params, 't'), "Disk space");
    // A flag given without argument is stored as the TUI_PARAM_GIVEN marker, while options with
    // arguments keep their text.
    EXPECT_EQ(tui_param_raw(&params, 'v'), TUI_PARAM_GIVEN);
    EXPECT_STREQ(tui_param_raw(&params, 'W'), "40");

    struct Case {
        int option;
        int fallback;
        int value;
    } cases[] = {
        {'H', 5, TUI_POS_FULL}, {'W', 5, 40}, {'X', 5, TUI_POS_RIGHT}, {'Y', 5, 16},
        {'N', 5, 0},  // the box flag
        {'S', 5, 1},            {'v', 5, 1},  // given without argument
        {'t', 5, 0},            // an argument that spells no number
        {'c', 5, 5},            // not given
        {0, 5, 5},              {256, 5, 5}, {-1, 5, 5},
    };
    // The fallback is returned only for an option not given or a code outside 0..255. A given N
    // reads as 0, matching boxed, S and v read as 1, and text that is no number, such as "Disk
    // space", reads as 0.
    for (const Case &c : cases)
        EXPECT_EQ(tui_param_int_or(&params, c.option, c.fallback), c.value) << c.option;
    // Without a fallback, an option not given reads as 0 or null.
    EXPECT_EQ(tui_param_int(&params, 'c'), 0);
    EXPECT_STREQ(tui_param_raw_or(&params, 'c', "default"), "default");
    EXPECT_EQ(tui_param_raw(&params, 'c'), nullptr);
    EXPECT_EQ(tui_param_raw(&params, 300), nullptr);
    EXPECT_EQ(tui_param_raw(nullptr, 'c'), nullptr);
}

TEST(ToolkitParamsTest, DefaultsAndASecondReading) {
    Args first({"demo", "-N", "-c", "7"});
    tui_params_t params;
    tui_read_params(first.argc(), first.argv(), &params, OPTIONS);
    EXPECT_EQ(params.boxed, 0);
    EXPECT_EQ(tui_param_int(&params, 'c'), 7);
    // The block is cleared and the scan starts again.
    Args second({"demo", "-c", "-3", "-W", "-10"});
    // Each reading resets the block: boxed returns to 1, shadow and height to 0, and the first
    // reading's -N and -c are gone. "-3" and "-10" are taken as arguments, not options, because c
    // and W require one.
    tui_read_params(second.argc(), second.argv(), &params, OPTIONS);
    EXPECT_EQ(params.boxed, 1);
    EXPECT_EQ(params.shadow, 0);
    EXPECT_EQ(params.height, 0);
    EXPECT_EQ(params.width, -10);
    EXPECT_EQ(tui_param_raw(&params, 'N'), nullptr);
    EXPECT_EQ(tui_param_int(&params, 'c'), -3);
    EXPECT_EQ(tui_param_int_or(&params, 'N', 9), 9);
    Args none({"demo"});
    // Even an empty argument vector clears the values of an earlier reading.
    tui_read_params(none.argc(), none.argv(), &params, OPTIONS);
    EXPECT_EQ(params.boxed, 1);
    EXPECT_EQ(tui_param_raw(&params, 'c'), nullptr);
}

TEST(ToolkitParamsTest, Numbers) {
    struct Case {
        const char *text;
        int size;      // tui_size_from_name with the fallback 77
        int position;  // tui_position_from_name
    } cases[] = {
        {"FULL", 77, 0},
        {"12", 12, 12},
        {"-4", -4, -4},
        {"0x1F", 31, 31},
        {"010", 8, 8},
        {"TOP", 0, TUI_POS_TOP},
        {"BOTTOM", 0, TUI_POS_BOTTOM},
        {"LEFT", 0, TUI_POS_LEFT},
        {"CENTER", 0, TUI_POS_CENTER},
        {"center", 0, 0},
        {"99999999999", INT_MAX, INT_MAX},
        {"-99999999999", INT_MIN, INT_MIN},
    };
    // FULL gives the size fallback but position 0, and position names give size 0. Names match
    // case-sensitively, so "center" is 0. A leading 0 means octal, 0x hexadecimal, and values out
    // of range clamp to INT_MAX or INT_MIN.
    for (const Case &c : cases) {
        EXPECT_EQ(tui_size_from_name(c.text, 77), c.size) << c.text;
        EXPECT_EQ(tui_position_from_name(c.text), c.position) << c.text;
    }
    EXPECT_EQ(tui_size_from_name(nullptr, 77), 77);
    EXPECT_EQ(tui_position_from_name(nullptr), 0);
}

TEST(ToolkitParamsTest, UsageListsEveryOptionAndExits) {
    const char *values[256] = {};
    values['a'] = TUI_PARAM_GIVEN;
    values['b'] = "two words";
    char name[] = "/opt/kit/bin/widget-demo";
    char *argv[] = {name, nullptr};
    // Options are listed in byte order, so N comes before a, each with "(set)" for the given
    // marker, its argument text, or "(not set)". The program name is cut to its last path part,
    // and the process exits with status 1.
    ChildExit child = in_child([&] { tui_params_usage(argv, values, "ab:c:N"); });
    EXPECT_EQ(child.status, 1);
    EXPECT_EQ(child.err,
              "Usage: widget-demo [options]\n\nOptions:\n"
              "  -N (not set)\n"
              "  -a (set)\n"
              "  -b (two words)\n"
              "  -c (not set)\n");
}

TEST(ToolkitParamsTest, AnUnknownOptionEndsWithTheUsage) {
    struct Case {
        std::vector<std::string> args;
        const char *shown;
    } cases[] = {
        {{"demo", "-v", "-z"}, "  -v (set)\n"},
        {{"demo", "-c"}, "  -v (not set)\n"},  // its argument is missing
    };
    // An unknown option and an option missing its required argument both print the usage with the
    // current values and exit with status 1; in the second case -v was not given, so it shows as
    // not set.
    for (const Case &c : cases) {
        Args args(c.args);
        ChildExit child = in_child([&] {
            tui_params_t params;
            tui_read_params(args.argc(), args.argv(), &params, "vc:");
        });
        EXPECT_EQ(child.status, 1) << c.args.back();
        EXPECT_NE(child.err.find("Usage: demo [options]\n"), std::string::npos) << child.err;
        EXPECT_NE(child.err.find(c.shown), std::string::npos) << child.err;
    }
}

}  // namespace
