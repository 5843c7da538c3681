// The real wizard with its keys from a terminal of their own whose far side
// goes away while the release notes viewer, or a prompt over it, is open,
// also in the middle of a mouse report: the program ends, saying that the
// terminal cannot be read, instead of spinning on the failed reads.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "wizard_session.h"

namespace {

using namespace wizard_test;

// Keys as a terminal with its keypad on sends them.
const char *const DOWN = "\x1bOB";
const char *const F10 = "\x1b[21~";

struct Cut {
    const char *name;
    const char *key;    // typed over the viewer
    const char *shows;  // what shows once it is taken; none: nothing to wait for
    const char *term;   // the terminal type the program is given
};

void PrintTo(const Cut &cut, std::ostream *out) { *out << cut.name; }

class ClosedInputWalkTest : public ::testing::TestWithParam<Cut> {
protected:
    void SetUp() override {
        ASSERT_EQ(openpty(&keys_, &terminal_, nullptr, nullptr, nullptr), 0);
        // Only this process holds the far side: closing it is the hang-up,
        // which a tmux server started meanwhile would otherwise hold off.
        for (int fd : {keys_, terminal_})
            ASSERT_EQ(fcntl(fd, F_SETFD, FD_CLOEXEC), 0);
        // Bytes pass as they come: the program sets the modes of its output's
        // terminal, not of this one.
        termios modes{};
        ASSERT_EQ(tcgetattr(terminal_, &modes), 0);
        cfmakeraw(&modes);
        ASSERT_EQ(tcsetattr(terminal_, TCSANOW, &modes), 0);
    }
    void TearDown() override {
        for (int fd : {keys_, terminal_})
            if (fd >= 0)
                close(fd);
    }
    void send(const std::string &bytes) {
        ASSERT_EQ(write(keys_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    int keys_ = -1;      // the far side: what the keyboard types
    int terminal_ = -1;  // the program's standard input
};

TEST_P(ClosedInputWalkTest, TheProgramEndsOnceTheInputHasGone) {
    const Cut &cut = GetParam();
    testkit::FixtureRepo repo(index_only());
    add_release_notes(repo);
    WizardSession w(repository_conf(repo.url()), 80, 25, {std::string("TERM=") + cut.term},
                    {"/bin/sh", "-c", "exec \"$0\" < \"$1\"", testkit::program_path(),
                     ttyname(terminal_)});

    ASSERT_TRUE(w.wait_for("Welcome to Calivane Orvelle Kitrunner")) << w.screen();
    // Tab passes Next and Configure settings to the list of actions.
    send(std::string("\t\t") + DOWN + " ");
    ASSERT_TRUE(w.wait_for(std::string("(*)  ") + DOWNLOAD_ONLY)) << w.screen();
    send("\r");
    ASSERT_TRUE(w.wait_for("Select Calivane Orvelle version")) << w.screen();
    send(F10);
    ASSERT_TRUE(w.wait_for("What is new in 4.7")) << w.screen();
    send(cut.key);
    if (*cut.shows != '\0') {
        ASSERT_TRUE(w.wait_for(cut.shows)) << w.screen();
    }
    // The program has read what was typed (a hang-up drops what it has not).
    ASSERT_TRUE(testkit::poll_until(
        [&] {
            int unread = 0;
            return ioctl(terminal_, FIONREAD, &unread) == 0 && unread == 0;
        },
        10s));

    const int program = w.tmux().program_pid();
    close(keys_);
    keys_ = -1;
    const int status = w.tmux().wait_exit(20000);
    EXPECT_EQ(status, 1) << w.screen();
    // A program that spins takes no signal it could handle; it goes with
    // the test.
    if (status == -1 && program > 0)
        kill(program, SIGKILL);
    EXPECT_NE(w.log().find("[general] the terminal cannot be read"), std::string::npos)
        << w.log();
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, ClosedInputWalkTest,
    ::testing::Values(Cut{"Search", "/", "Search Down:", "tmux-256color"},
                      Cut{"SearchUp", "?", "Search Up  :", "tmux-256color"},
                      Cut{"Jump", ":", "Jump To Line", "tmux-256color"},
                      // A terminal whose mouse reports curses reads in the
                      // SGR form that the bytes begin.
                      Cut{"MouseReport", "\x1b[<0;10", "", "xterm-256color"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
