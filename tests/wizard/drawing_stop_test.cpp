// Ctrl-Z while the screen is drawn without pause: the extraction's progress
// dialog of the demo front end, fed by an archive that prints its progress
// as fast as it can, on a pseudo-terminal. Every stop stops the program, the
// terminal given back first; after every continue the program's terminal
// modes are set before anything is drawn, the screen is drawn whole, and a
// key typed while the program was stopped is taken. And a stop while the
// program waits for a cancelled archive to end.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fixtures/testkit.h"

extern char **environ;

namespace {

using namespace std::chrono_literals;

constexpr int CANCELLED = 2;
constexpr int STOPS = 20;

// The alternate screen of xterm-256color, which the program enters with its
// screen and leaves when it gives the terminal back, and its keypad mode,
// which the program sets first once it is continued.
const std::string SCREEN_ON = "\x1b[?1049h";
const std::string SCREEN_OFF = "\x1b[?1049l";
const std::string KEYPAD_ON = "\x1b[?1h\x1b=";

// Prints its progress without pause, for ever.
const char *const FLOODING_ARCHIVE =
    "#!/bin/sh\n"
    "i=0\n"
    "while :; do i=$(( (i + 1) % 100 )); printf 'Progress: %d%%\\r' \"$i\"; done\n";

// The demo on a pseudo-terminal of its own, in a process group of its own
// in this session, so that a stop stops it as a shell's job is stopped.
class DemoOnPty {
public:
    explicit DemoOnPty(const std::string &home) {
        const winsize size = {.ws_row = 25, .ws_col = 80, .ws_xpixel = 0, .ws_ypixel = 0};
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
            return;
        fcntl(master_, F_SETFD, FD_CLOEXEC);
        fcntl(slave_, F_SETFD, FD_CLOEXEC);
        fcntl(master_, F_SETFL, O_NONBLOCK);
        std::vector<std::string> env = {"HOME=" + home, "TERM=xterm-256color"};
        for (char **e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("HOME=", 0) != 0 && entry.rfind("TERM=", 0) != 0)
                env.push_back(entry);
        }
        std::vector<char *> envp;
        for (std::string &entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program = KR_TRANSFER_DEMO;
        std::string command = "extract";
        char *argv[] = {program.data(), command.data(), nullptr};

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        for (int fd = 0; fd < 3; ++fd)
            posix_spawn_file_actions_adddup2(&files, slave_, fd);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t none, job;
        sigemptyset(&none);
        sigemptyset(&job);
        for (int sig : {SIGTSTP, SIGCONT, SIGTTIN, SIGTTOU, SIGWINCH})
            sigaddset(&job, sig);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &job);
        posix_spawnattr_setpgroup(&attr, 0);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                            POSIX_SPAWN_SETSIGDEF);
        if (posix_spawn(&pid_, argv[0], &files, &attr, argv, envp.data()) != 0)
            pid_ = -1;
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&files);
    }
    ~DemoOnPty() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : {master_, slave_})
            if (fd >= 0)
                close(fd);
    }
    DemoOnPty(const DemoOnPty &) = delete;
    DemoOnPty &operator=(const DemoOnPty &) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int sig) const { kill(pid_, sig); }

    // What the program wrote since the last forget().
    const std::string &output() const { return output_; }
    void forget() { output_.clear(); }
    // Waits for output until test() holds; false after the limit.
    bool wait_output(const std::function<bool(const std::string &)> &test,
                     std::chrono::milliseconds limit = 20s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!test(output_)) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            pollfd ready = {.fd = master_, .events = POLLIN, .revents = 0};
            if (poll(&ready, 1, 100) > 0)
                take_output();
        }
        return true;
    }
    // Everything written so far is read.
    void take_output() {
        char buf[65536];
        for (ssize_t n; (n = read(master_, buf, sizeof buf)) > 0;)
            output_.append(buf, static_cast<size_t>(n));
    }
    void type(const std::string &bytes) const {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Whether the terminal echoes and reads by lines: the modes of a shell,
    // not the program's.
    bool shell_modes() const {
        termios modes{};
        return tcgetattr(slave_, &modes) == 0 && (modes.c_lflag & ECHO) != 0 &&
               (modes.c_lflag & ICANON) != 0;
    }
    bool program_modes() const {
        termios modes{};
        return tcgetattr(slave_, &modes) == 0 && (modes.c_lflag & (ECHO | ICANON)) == 0;
    }

    // Waits, reading its output, until the program has stopped; false after
    // the limit.
    bool wait_stopped(std::chrono::milliseconds limit = 20s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int status = 0;
            if (waitpid(pid_, &status, WUNTRACED | WNOHANG) == pid_ && WIFSTOPPED(status)) {
                take_output();
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            pollfd ready = {.fd = master_, .events = POLLIN, .revents = 0};
            if (poll(&ready, 1, 20) > 0)
                take_output();
        }
    }
    // Its exit status once it has ended, -1 after the limit.
    int wait_exit() {
        int status = 0;
        if (!wait_output([&](const std::string &) {
                return waitpid(pid_, &status, WNOHANG) == pid_;
            }))
            return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    std::string output_;
};

bool holds(const std::string &output, const std::string &text) {
    return output.find(text) != std::string::npos;
}

// The terminal given back: the screen left after it was last entered.
bool given_back(const std::string &output) {
    const size_t off = output.rfind(SCREEN_OFF);
    const size_t on = output.rfind(SCREEN_ON);
    return off != std::string::npos && (on == std::string::npos || on < off);
}

// The screen entered again and the whole dialog drawn on it: its title and
// its button, which no update of the progress draws again.
bool drawn_whole(const std::string &output) {
    const size_t on = output.find(SCREEN_ON);
    return on != std::string::npos && output.find("Extracting", on) != std::string::npos &&
           output.find("Abort", on) != std::string::npos;
}

TEST(DrawingStopTest, EveryStopWhileTheDialogIsDrawnStopsAndEveryContinueDrawsItAgain) {
    testkit::TempDir home;
    testkit::write_file(home / "calivane/download/Linux/x86_64/calivane.sfx", FLOODING_ARCHIVE,
                        0755);
    DemoOnPty demo(home.path());
    ASSERT_TRUE(demo.started());
    ASSERT_TRUE(demo.wait_output(drawn_whole)) << demo.output();
    ASSERT_TRUE(demo.wait_output([](const std::string &s) { return holds(s, "%"); }))
        << demo.output();

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> bytes(1, 200000);
    for (int stop = 1; stop <= STOPS; ++stop) {
        SCOPED_TRACE(testing::Message() << "stop " << stop);
        // A moment somewhere in the drawing: after some more of it.
        demo.forget();
        const size_t moment = bytes(random);
        ASSERT_TRUE(demo.wait_output([&](const std::string &s) { return s.size() >= moment; }));
        demo.signal(SIGTSTP);
        ASSERT_TRUE(demo.wait_stopped()) << "the stop was lost";
        // What it wrote before it stopped may reach this side a moment later.
        EXPECT_TRUE(demo.wait_output(given_back));
        EXPECT_TRUE(demo.shell_modes());

        // Typed at the shell before fg (and echoed by the terminal in the
        // shell's modes): the program reads it once it is back.
        if (stop == STOPS) {
            demo.forget();
            demo.type("\r");
            ASSERT_TRUE(demo.wait_output([](const std::string &s) { return holds(s, "\r\n"); }));
        }
        demo.forget();
        demo.signal(SIGCONT);
        // Its modes are set before it draws.
        ASSERT_TRUE(demo.wait_output([](const std::string &s) { return holds(s, KEYPAD_ON); }));
        EXPECT_TRUE(demo.program_modes());
        ASSERT_TRUE(demo.wait_output(drawn_whole)) << demo.output().substr(0, 2000);
        EXPECT_LT(demo.output().find(KEYPAD_ON), demo.output().find(SCREEN_ON));
    }
    ASSERT_TRUE(demo.wait_output([](const std::string &s) {
        return holds(s, "Cancel extraction?");
    })) << "the key typed before fg was lost";

    // Tab makes Yes current, Enter cancels.
    demo.type("\t\r");
    ASSERT_TRUE(demo.wait_output([](const std::string &s) { return holds(s, "cancelled"); }));
    demo.type("q");
    EXPECT_EQ(demo.wait_exit(), CANCELLED);
}

// After a cancel the program waits for the archive's group to end, up to
// its grace when the group outlives SIGTRAP: a stop in that wait stops it
// at once, and once continued the cancel ends as it would have.
TEST(DrawingStopTest, AStopWhileTheCancelledArchiveIsAwaitedStopsAtOnce) {
    testkit::TempDir home;
    const std::string trapped = home / "trapped";
    testkit::write_file(home / "calivane/download/Linux/x86_64/calivane.sfx",
                        "#!/bin/sh\n"
                        "trap 'echo > " + trapped + "' TRAP\n"
                        "while :; do printf 'Progress: 50%%\\r'\n"
                        "    (trap '' TRAP; exec sleep 0.1)\n"
                        "done\n",
                        0755);
    DemoOnPty demo(home.path());
    ASSERT_TRUE(demo.started());
    ASSERT_TRUE(demo.wait_output(drawn_whole)) << demo.output();
    demo.type("\r");
    ASSERT_TRUE(demo.wait_output([](const std::string &s) {
        return holds(s, "Cancel extraction?");
    })) << demo.output();
    // Tab makes Yes current, Enter cancels; the archive is sent SIGTRAP and
    // goes on.
    demo.type("\t\r");
    ASSERT_TRUE(demo.wait_output([&](const std::string &) { return testkit::exists(trapped); }));
    demo.signal(SIGTSTP);
    EXPECT_TRUE(demo.wait_stopped(1s)) << "the stop waited for the archive's group";
    demo.signal(SIGCONT);
    ASSERT_TRUE(demo.wait_output([](const std::string &s) { return holds(s, "cancelled"); }));
    demo.type("q");
    EXPECT_EQ(demo.wait_exit(), CANCELLED);
}

}  // namespace
