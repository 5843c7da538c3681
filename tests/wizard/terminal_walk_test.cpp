// The wizard started where it cannot use its terminal: the terminal type
// unset, unknown or unable to address the cursor, standard input or output
// no terminal. Each ends at once with status 1 and the reason in one line
// on standard error and in the log, and writes nothing else.
#include <ostream>
#include <string>
#include <vector>

#include "wizard_session.h"

namespace {

using namespace wizard_test;

struct Start {
    const char *name;
    std::vector<std::string> env;  // more settings of the environment
    // What runs the program: "$0" is its path, "$1" and "$2" files for its
    // standard output and standard error.
    std::string shell;
    std::string reason;
};

void PrintTo(const Start &start, std::ostream *out) { *out << start.name; }

class TerminalWalkTest : public ::testing::TestWithParam<Start> {};

TEST_P(TerminalWalkTest, TheReasonAndStatusOne) {
    const Start &start = GetParam();
    testkit::TempDir dir;
    const std::string output = dir / "output";
    const std::string errors = dir / "errors";
    WizardSession w(repository_conf("http://127.0.0.1:9/cv"), 80, 25, start.env,
                    {"/bin/sh", "-c", start.shell, testkit::program_path(), output, errors});
    EXPECT_EQ(w.tmux().wait_exit(), 1) << w.screen();
    EXPECT_EQ(testkit::read_file(errors), start.reason + "\n");
    EXPECT_NE(w.log().find(start.reason), std::string::npos) << w.log();
    // Nothing on the terminal, or in place of it, but the pane's own line.
    EXPECT_EQ(testkit::read_file(output), "");
    for (const std::string &line : screen_lines(w.screen()))
        EXPECT_TRUE(line.empty() || line.rfind("[program exited with status 1]", 0) == 0 ||
                    line.rfind("Pane is dead", 0) == 0)
            << w.screen();
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalWalkTest,
    ::testing::Values(
        Start{"TermUnset", {}, "exec /usr/bin/env -u TERM \"$0\" 2> \"$2\"",
              "[general] the terminal type is not set (TERM)"},
        Start{"TermUnknown", {"TERM=kr-no-such-terminal"}, "exec \"$0\" 2> \"$2\"",
              "[general] the terminal type \"kr-no-such-terminal\" is unknown"},
        Start{"TermDumb", {"TERM=dumb"}, "exec \"$0\" 2> \"$2\"",
              "[general] the terminal \"dumb\" cannot address the cursor"},
        Start{"InputNull", {}, "exec \"$0\" < /dev/null 2> \"$2\"",
              "[general] the standard input is not a terminal"},
        Start{"InputPipe", {}, "echo | \"$0\" 2> \"$2\"",
              "[general] the standard input is not a terminal"},
        Start{"OutputFile", {}, "exec \"$0\" > \"$1\" 2> \"$2\"",
              "[general] the standard output is not a terminal"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
