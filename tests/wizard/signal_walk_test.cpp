// Signals that end the wizard, in a real terminal: on a screen, while the
// index comes from a server that stalls, and while the product's archive
// extracts. Whatever the signal finds running ends as its cancel does, the
// terminal is left as the program found it, and the program ends by the
// signal (a shell shows 128 + its number).
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "fixtures/servers.h"
#include "fixtures/testkit.h"
#include "wizard_session.h"

namespace {

using namespace wizard_test;

// The pane's main screen, cursor, mouse reporting and keypad mode, as a
// pane starts. They are read while the pane lives on after the program
// (tmux changes them when a pane dies).
const char *const TERMINAL_MODES = "#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{keypad_flag}";
const char *const AS_FOUND = "0 1 0 0";
const char *const ENDED = "[ended with ";

// The state letter, parent and process group of a process; false once it
// is gone.
struct proc_stat_t {
    char state = '?';
    int parent = -1;
    int group = -1;
};
bool proc_stat(int pid, proc_stat_t *stat) {
    const std::string text = testkit::read_file("/proc/" + std::to_string(pid) + "/stat");
    const size_t name_end = text.rfind(')');
    if (name_end == std::string::npos)
        return false;
    std::istringstream fields(text.substr(name_end + 1));
    return static_cast<bool>(fields >> stat->state >> stat->parent >> stat->group);
}

bool alive(const proc_stat_t &stat) { return stat.state != 'Z' && stat.state != 'X'; }

// Every process that is not yet dead.
std::vector<std::pair<int, proc_stat_t>> live_processes() {
    std::vector<std::pair<int, proc_stat_t>> found;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        proc_stat_t stat;
        if (proc_stat(std::atoi(name.c_str()), &stat) && alive(stat))
            found.emplace_back(std::atoi(name.c_str()), stat);
    }
    return found;
}

// A child of the process; with leader, one that leads its process group.
int child_of(int parent, bool leader = false) {
    for (const auto &[pid, stat] : live_processes())
        if (stat.parent == parent && (!leader || stat.group == pid))
            return pid;
    return -1;
}

bool group_alive(int group) {
    for (const auto &[pid, stat] : live_processes())
        if (stat.group == group)
            return true;
    return false;
}

bool process_gone(int pid) {
    proc_stat_t stat;
    return !proc_stat(pid, &stat) || !alive(stat);
}

// The program in tmux with a home of its own, under a shell that says how
// it ended and then keeps the pane as the program left it.
class SignalWalk {
public:
    SignalWalk(const std::string &conf, const std::vector<std::string> &program) {
        setlocale(LC_CTYPE, "C.UTF-8");
        testkit::write_file(home_ / "calivane/conf", conf, 0600);
        std::vector<std::string> argv = {"/bin/sh", "-c",
                                         "\"$@\"; echo \"" + std::string(ENDED) +
                                             "$?]\"; exec sleep 600",
                                         "sh", "/usr/bin/env", "HOME=" + home_.path()};
        argv.insert(argv.end(), program.begin(), program.end());
        tmux_ = std::make_unique<testkit::TmuxSession>(argv);
    }

    testkit::TmuxSession &tmux() { return *tmux_; }
    bool wait_for(const std::string &text) { return tmux_->wait_for(text, 60000); }
    std::string screen() { return tmux_->capture(); }
    std::string log() const { return testkit::read_file(home_ / "calivane/logs/cvkitrunner.log"); }
    // The program: the child of the shell that the pane runs it under.
    int program() {
        int pid = -1;
        testkit::poll_until([&] { return (pid = child_of(tmux_->program_pid())) > 0; }, 10s);
        return pid;
    }
    // The status that the shell saw once the program ended; -1 after a
    // minute.
    int status() {
        if (!wait_for(ENDED))
            return -1;
        const std::string text = screen();
        return std::atoi(text.c_str() + text.find(ENDED) + strlen(ENDED));
    }
    std::string modes() { return tmux_->display(TERMINAL_MODES); }

private:
    testkit::TempDir home_;
    std::unique_ptr<testkit::TmuxSession> tmux_;
};

class SignalWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SIGQUIT's default action would write a core file.
        rlimit core{};
        getrlimit(RLIMIT_CORE, &core);
        core.rlim_cur = 0;
        setrlimit(RLIMIT_CORE, &core);
    }
};

TEST_F(SignalWalkTest, ASignalOnAScreenRestoresTheTerminalAndEndsByTheSignal) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SignalWalk w(repository_conf("http://127.0.0.1:9/cv"), {testkit::program_path()});
        ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
        ASSERT_EQ(w.tmux().display("#{alternate_on} #{mouse_any_flag}"), "1 1");
        kill(w.program(), sig);
        EXPECT_EQ(w.status(), 128 + sig) << strsignal(sig) << "\n" << w.screen();
        EXPECT_EQ(w.modes(), AS_FOUND) << strsignal(sig);
    }
}

TEST_F(SignalWalkTest, ASignalDuringAStalledIndexEndsItAsTheCancelDoes) {
    testkit::TrickleServer stalled;
    SignalWalk w(repository_conf(stalled.url("/cv")), {testkit::program_path()});
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    w.tmux().send_text("n");
    ASSERT_TRUE(testkit::poll_until(
        [&] {
            return stalled.requests().find("/cv/cvkitrunner/data/index.xml") !=
                   std::string::npos;
        },
        20s));
    ASSERT_TRUE(w.wait_for("Downloading files")) << w.screen();
    kill(w.program(), SIGINT);
    EXPECT_EQ(w.status(), 128 + SIGINT) << w.screen();
    EXPECT_EQ(w.modes(), AS_FOUND);
    EXPECT_NE(w.log().find("[INFO] [transport] download was terminated by user"),
              std::string::npos)
        << w.log();
}

// The install road up to the extraction, whose archive then stalls.
class ExtractionSignalTest : public SignalWalkTest {
protected:
    void start() {
        testkit::RepoOptions options;
        options.seeder = false;
        repo_ = std::make_unique<testkit::FixtureRepo>(options);
        walk_ = std::make_unique<SignalWalk>(
            "", std::vector<std::string>{"FAKE_SFX_SLEEP=600", KR_INSTALL_ROAD_DEMO, repo_->url()});
        ASSERT_TRUE(walk_->wait_for(SUMMARY)) << walk_->screen();
        walk_->tmux().send_text("d");
        ASSERT_TRUE(walk_->wait_for(INSTALLATION)) << walk_->screen();
        walk_->tmux().send_text("i");
        ASSERT_TRUE(walk_->wait_for("42%")) << walk_->screen();
        program_ = walk_->program();
        ASSERT_GT(program_, 0);
        archive_ = child_of(program_, true);
        ASSERT_GT(archive_, 0);
    }
    bool archive_gone() {
        return testkit::poll_until([&] { return !group_alive(archive_); }, 20s);
    }

    std::unique_ptr<testkit::FixtureRepo> repo_;
    std::unique_ptr<SignalWalk> walk_;
    int program_ = -1;
    int archive_ = -1;
};

TEST_F(ExtractionSignalTest, SigtermEndsTheArchivesGroupAndRestoresTheTerminal) {
    ASSERT_NO_FATAL_FAILURE(start());
    kill(program_, SIGTERM);
    EXPECT_EQ(walk_->status(), 128 + SIGTERM) << walk_->screen();
    EXPECT_TRUE(archive_gone());
    EXPECT_EQ(walk_->modes(), AS_FOUND);
    EXPECT_NE(walk_->log().find("[INFO] [general] extraction process was terminated by user"),
              std::string::npos)
        << walk_->log();
}

TEST_F(ExtractionSignalTest, AHangUpWithTheTerminalGoneEndsTheProgramAndTheArchive) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    ASSERT_NO_FATAL_FAILURE(start());
    walk_->tmux().kill_pane();
    // As a shell passes on its hang-up; the terminal is gone already.
    kill(program_, SIGHUP);
    EXPECT_TRUE(testkit::poll_until([&] { return process_gone(program_); }, 20s));
    EXPECT_TRUE(archive_gone());
}

}  // namespace
