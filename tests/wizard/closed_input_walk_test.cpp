// The real wizard with its keys from a pipe whose writer goes away while a
// prompt of the release notes viewer is open: the program ends, saying that
// the terminal cannot be read, instead of spinning on the failed reads.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "wizard_session.h"

namespace {

using namespace wizard_test;

// Keys as the pane's terminal (tmux-256color, keypad on) sends them.
const char *const DOWN = "\x1bOB";
const char *const F10 = "\x1b[21~";

struct Prompt {
    const char *key;
    const char *shows;
};

void PrintTo(const Prompt &prompt, std::ostream *out) { *out << prompt.key; }

class ClosedInputWalkTest : public ::testing::TestWithParam<Prompt> {
protected:
    void TearDown() override {
        if (keys_ >= 0)
            close(keys_);
    }
    void send(const std::string &bytes) {
        ASSERT_EQ(write(keys_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    testkit::TempDir dir_;
    int keys_ = -1;
};

TEST_P(ClosedInputWalkTest, APromptOverTheViewerEndsOnceTheInputHasGone) {
    testkit::FixtureRepo repo(index_only());
    add_release_notes(repo);
    const std::string fifo = dir_ / "keys";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Read and write: the open does not wait for the program's side, and
    // closing it is the last writer going.
    keys_ = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(keys_, 0);
    WizardSession w(repository_conf(repo.url()), 80, 25, {},
                    {"/bin/sh", "-c", "exec \"$0\" < \"$1\"", testkit::program_path(), fifo});

    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    // Tab passes Next and Configure settings to the list of actions.
    send(std::string("\t\t") + DOWN + " ");
    ASSERT_TRUE(w.wait_for(std::string("(*)  ") + DOWNLOAD_ONLY)) << w.screen();
    send("\r");
    ASSERT_TRUE(w.wait_for(VERSIONS)) << w.screen();
    send(F10);
    ASSERT_TRUE(w.wait_for("What is new in 4.7")) << w.screen();
    send(GetParam().key);
    ASSERT_TRUE(w.wait_for(GetParam().shows)) << w.screen();

    close(keys_);
    keys_ = -1;
    EXPECT_EQ(w.tmux().wait_exit(), 1) << w.screen();
    EXPECT_NE(w.log().find("[general] the terminal cannot be read"), std::string::npos)
        << w.log();
}

INSTANTIATE_TEST_SUITE_P(Prompts, ClosedInputWalkTest,
                         ::testing::Values(Prompt{"/", "Search Down:"},
                                           Prompt{"?", "Search Up  :"},
                                           Prompt{":", "Jump To Line"}),
                         [](const auto &info) {
                             return std::string(info.param.key[0] == '/'   ? "Search"
                                                : info.param.key[0] == '?' ? "SearchUp"
                                                                           : "Jump");
                         });

}  // namespace
