// The wizard stopped with Ctrl-Z while a dialog is open, then continued as
// a shell's fg continues it: the dialog is on the screen again and takes
// its answer as if nothing had happened; thirty stops in a row, each with a
// key typed at once around the fg, for every shape of job (the program
// alone, or started by a script; stopped by the key or by SIGTSTP to the
// job's group); bg, which stops it again at its terminal, then fg; and a
// stop while the installer owns the terminal. In tmux, on the loopback
// repository.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "dialog_reach.h"
#include "fixtures/testkit.h"
#include "resize_walk.h"

namespace {

using namespace wizard_test;

// The program under a shell with job control, as a user runs it: the
// job is stopped by Ctrl-Z; the shell then waits for a line on the fifo (fg
// or bg) and runs it, as the user does, after every stop (bash leaves a loop
// whose job stops: a function that calls itself goes on). A job that stops
// in the background ends the shell's read of the fifo (SIGCHLD): it reads
// again. The shell ends with the job's status.
const char *const JOB_SHELL =
    "fifo=$1; shift; "
    "back() { until read -r c < \"$fifo\"; do :; done; $c > /dev/null; s=$?; "
    "{ [ \"$c\" = bg ] || [ $s -eq 148 ]; } && back; }; "
    "\"$@\"; s=$?; [ $s -eq 148 ] && back; exit $s";

// A wrapper script as users write them: the program without exec, so that
// the job has two processes and the shell watches only the script.
const char *const WRAPPER_SCRIPT = "\"$@\"\n";

// What the job is and how it is stopped.
struct job_shape_t {
    const char *name;
    // Started by WRAPPER_SCRIPT under sh, not by the shell itself.
    bool script;
    // SIGTSTP sent to the job's process group (what the terminal sends for
    // Ctrl-Z), not the key typed.
    bool group_signal;
};

void PrintTo(const job_shape_t &shape, std::ostream *out) { *out << shape.name; }

const job_shape_t ALONE = {.name = "Alone", .script = false, .group_signal = false};

const job_shape_t JOB_SHAPES[] = {
    ALONE,
    {.name = "Script", .script = true, .group_signal = false},
    {.name = "ScriptGroupSignal", .script = true, .group_signal = true},
    {.name = "AloneGroupSignal", .script = false, .group_signal = true},
};

// The state letter of a process; false once it is gone.
bool proc_state(int pid, char *state) {
    const std::string text = testkit::read_file("/proc/" + std::to_string(pid) + "/stat");
    const size_t name_end = text.rfind(')');
    if (name_end == std::string::npos || name_end + 2 >= text.size())
        return false;
    *state = text[name_end + 2];
    return *state != 'Z' && *state != 'X';
}

bool stopped(int pid) {
    char state = '?';
    return proc_state(pid, &state) && state == 'T';
}

// How often the process has given up the processor; it changes only while
// the process runs, so a stopped one that shows a new count has run.
long voluntary_switches(int pid) {
    std::istringstream status(testkit::read_file("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

// The first child of a process, -1 without one.
int child_of(int pid) {
    std::istringstream children(testkit::read_file("/proc/" + std::to_string(pid) + "/task/" +
                                                   std::to_string(pid) + "/children"));
    int child = -1;
    return children >> child ? child : -1;
}

// Hands the shell a command (fg or bg), once it reads the fifo.
bool tell_shell(const std::string &fifo, const std::string &command) {
    const std::string line = command + "\n";
    return testkit::poll_until(
        [&] {
            int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                return false;
            bool written = write(fd, line.data(), line.size()) ==
                           static_cast<ssize_t>(line.size());
            close(fd);
            return written;
        },
        10s);
}

// The program in tmux as a job of JOB_SHELL, brought back by fg as often as
// it is stopped.
class Job {
public:
    // command: the program and its arguments; env: as WizardSession takes it.
    explicit Job(const std::string &conf, const job_shape_t &shape = ALONE,
                 const std::vector<std::string> &command = {testkit::program_path()},
                 const std::vector<std::string> &env = {})
        : shape_(shape),
          fifo_(make_fifo(dir_ / "fg")),
          w_(conf, 100, 30, env, job_command(shape, fifo_, wrapper(shape, dir_), command)) {}

    WizardSession &w() { return w_; }

    // Ctrl-Z (or its signal): the terminal given back, then the program
    // stopped, and the job with it.
    ::testing::AssertionResult stop() {
        if (program_ <= 0 && !find_processes())
            return ::testing::AssertionFailure() << "no program\n" << w_.screen();
        if (shape_.group_signal)
            kill(-getpgid(program_), SIGTSTP);
        else
            w_.keys({"C-z"});
        if (testkit::poll_until(
                [&] {
                    return stopped(program_) && (job_ == program_ || stopped(job_)) &&
                           w_.tmux().display("#{alternate_on}") == "0";
                },
                10s))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "not stopped\n" << w_.screen();
    }

    // fg, as the shell reads it.
    ::testing::AssertionResult fg() {
        if (tell_shell(fifo_, "fg"))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the shell reads no fg\n" << w_.screen();
    }

    // bg: the program goes on in the background until it touches the
    // terminal, which stops it again (and the job with it) before it draws.
    ::testing::AssertionResult bg() {
        const long before = voluntary_switches(program_);
        if (!tell_shell(fifo_, "bg"))
            return ::testing::AssertionFailure() << "the shell reads no bg\n" << w_.screen();
        if (testkit::poll_until(
                [&] {
                    return voluntary_switches(program_) != before && stopped(program_) &&
                           (job_ == program_ || stopped(job_));
                },
                10s) &&
            w_.tmux().display("#{alternate_on}") == "0")
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "not stopped in the background\n"
                                             << w_.screen() << w_.log();
    }

    // fg and a key at once: typed just before the shell reads fg on odd
    // rounds (it waits in the terminal's queue, as on a loaded machine the
    // key typed after fg does), just after on even ones.
    ::testing::AssertionResult fg_with_key(const std::string &key, int round) {
        if (round % 2 == 1)
            w_.keys({key});
        ::testing::AssertionResult given = fg();
        if (round % 2 == 0)
            w_.keys({key});
        return given;
    }

    // The program waits for a key again in its own terminal modes, the text
    // on its screen; nothing of the job is left stopped.
    ::testing::AssertionResult back(const std::string &shown) {
        char state = '?';
        if (w_.wait_until([&](const std::string &s) {
                return proc_state(program_, &state) && state == 'S' && !stopped(job_) &&
                       s.find(shown) != std::string::npos &&
                       w_.tmux().display("#{alternate_on}") == "1";
            }) &&
            program_modes())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "not back: " << state << (program_modes() ? "" : ", in the shell's modes")
               << "\n" << w_.screen();
    }

    int program() const { return program_; }

private:
    static std::string wrapper(const job_shape_t &shape, const testkit::TempDir &dir) {
        if (!shape.script)
            return "";
        testkit::write_file(dir / "run.sh", WRAPPER_SCRIPT, 0755);
        return dir / "run.sh";
    }
    static std::vector<std::string> job_command(const job_shape_t &shape,
                                                const std::string &fifo,
                                                const std::string &script,
                                                const std::vector<std::string> &command) {
        // tmux starts the pane with SIGTTIN and SIGTTOU ignored, which a
        // shell that does not read the terminal keeps for its jobs; an
        // interactive one gives its jobs their default actions, as here.
        std::vector<std::string> argv = {"/usr/bin/env", "--default-signal=TTIN,TTOU",
                                         "/bin/bash",    "-m",
                                         "-c",           JOB_SHELL,
                                         "bash",         fifo};
        if (shape.script)
            argv.insert(argv.end(), {"/bin/sh", script});
        argv.insert(argv.end(), command.begin(), command.end());
        return argv;
    }
    static std::string make_fifo(const std::string &path) {
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    // The job's process (the one its shell watches) and the program.
    bool find_processes() {
        job_ = child_of(w_.tmux().program_pid());
        program_ = shape_.script ? child_of(job_) : job_;
        return program_ > 0;
    }
    // What stty shows as -icanon -echo: keys are read one by one, and the
    // terminal does not echo them.
    bool program_modes() {
        const std::string tty = w_.tmux().display("#{pane_tty}");
        int fd = open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        termios modes {};
        const bool got = fd >= 0 && tcgetattr(fd, &modes) == 0;
        if (fd >= 0)
            close(fd);
        return got && (modes.c_lflag & (ICANON | ECHO)) == 0;
    }

    job_shape_t shape_;
    testkit::TempDir dir_;
    std::string fifo_;
    WizardSession w_;
    int job_ = -1;
    int program_ = -1;
};

// Keeps the dialog open through a stop and fg, then answers it.
void walk_through_a_stop(const dialog_walk_t &row) {
    SCOPED_TRACE(row.name);
    testkit::FixtureRepo repo(row.repo);
    if (row.prepare)
        row.prepare(repo);
    Job job(repository_conf(repo.url()));
    WizardSession &w = job.w();
    ASSERT_TRUE(row.reach(w)) << w.screen();
    ASSERT_TRUE(w.wait_for(row.shown)) << w.screen();
    ASSERT_TRUE(job.stop());
    ASSERT_TRUE(job.fg());
    ASSERT_TRUE(job.back(row.shown));
    row.answer(w, repo);
}

void answer_yes(WizardSession &w, testkit::FixtureRepo &) {
    w.text("y");
    EXPECT_EQ(w.tmux().wait_exit(60000), 0) << w.screen();
}

// The exit question over the screen whose title shows, answered Yes.
void quit_from(WizardSession &w, const std::string &title) {
    ASSERT_TRUE(ask_exit(w)) << w.screen();
    EXPECT_NE(w.screen().find(title), std::string::npos) << w.screen();
    w.text("y");
    EXPECT_EQ(w.tmux().wait_exit(60000), 0) << w.screen();
}

// The pager that shows is the one that runs: its statistics come and go
// on the keys, over it.
void statistics_of_the_pager(WizardSession &w) {
    w.text("i");
    ASSERT_TRUE(w.wait_for("File Statistics")) << w.screen();
    w.text("x");
    ASSERT_TRUE(w.wait_gone("File Statistics")) << w.screen();
}

testkit::RepoOptions throttled() {
    testkit::RepoOptions options = index_only();
    options.limit_rate = "1k";
    return options;
}

TEST(StopWalkTest, EveryDialogTakesItsAnswerAfterAStopAndAContinue) {
    const dialog_walk_t rows[] = {
        {
            .name = "the exit question, Yes",
            .reach = [](WizardSession &w) { return welcome_ready(w) && ask_exit(w); },
            .shown = "Exit now?",
            .answer = answer_yes,
        },
        {
            .name = "the exit question, No",
            .reach = [](WizardSession &w) { return welcome_ready(w) && ask_exit(w); },
            .shown = "Exit now?",
            .answer =
                [](WizardSession &w, testkit::FixtureRepo &) {
                    w.keys({"Enter"});
                    ASSERT_TRUE(w.wait_gone("Exit now?")) << w.screen();
                    // No stays: the question came over the welcome screen,
                    // which is still the one shown.
                    quit_from(w, WELCOME);
                },
        },
        {
            .name = "the error dialog of a repository without its index",
            .prepare = [](testkit::FixtureRepo &repo) { repo.remove(INDEX); },
            .reach = reach_index_error,
            .shown = "[transport] 404 not found",
            .answer =
                [](WizardSession &w, testkit::FixtureRepo &repo) {
                    ASSERT_NO_FATAL_FAILURE(close_index_error(w, repo));
                    quit_from(w, WELCOME);
                },
        },
        {
            .name = "the release notes (F10)",
            .prepare = add_release_notes,
            .reach = reach_release_notes,
            .shown = "Faster downloads.",
            .answer =
                [](WizardSession &w, testkit::FixtureRepo &) {
                    statistics_of_the_pager(w);
                    w.keys({"Enter"});
                    ASSERT_TRUE(w.wait_gone("Faster downloads.")) << w.screen();
                    quit_from(w, VERSIONS);
                },
        },
        {
            .name = "the details of the checks",
            .repo = release_unmatched(),
            .reach = reach_check_details,
            .shown = "┤ Details ├",
            .answer =
                [](WizardSession &w, testkit::FixtureRepo &repo) {
                    statistics_of_the_pager(w);
                    w.text("o");
                    ASSERT_TRUE(w.wait_gone("┤ Details ├")) << w.screen();
                    ASSERT_TRUE(w.wait_for("[ View details ]")) << w.screen();
                    w.text("q");
                    ASSERT_TRUE(w.wait_for("Exit now?")) << w.screen();
                    answer_yes(w, repo);
                },
        },
    };
    for (const dialog_walk_t &row : rows)
        walk_through_a_stop(row);
}

// Over a download the stop and the continue reach a process whose BitTorrent
// session runs threads of its own.
TEST(StopWalkTest, TheDownloadsDialogsTakeTheirAnswerAfterAStopAndAContinue) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    const dialog_walk_t rows[] = {
        {
            .name = "the report of the downloads",
            .reach = reach_download_report,
            .shown = DOWNLOADED,
            .answer =
                [](WizardSession &w, testkit::FixtureRepo &) {
                    // Its OK ends the road.
                    w.keys({"Enter"});
                    EXPECT_EQ(w.tmux().wait_exit(60000), 0) << w.screen();
                },
        },
        {
            .name = "the download's cancel question",
            .repo = throttled(),
            .reach =
                [](WizardSession &w) {
                    if (!reach_download(w))
                        return false;
                    w.text("d");
                    if (!w.wait_for("[< Abort >]"))
                        return false;
                    w.keys({"Enter"});
                    return w.wait_for("Cancel download?");
                },
            .shown = "Cancel download?",
            .answer =
                [](WizardSession &w, testkit::FixtureRepo &) {
                    ASSERT_NO_FATAL_FAILURE(cancel_download(w));
                    quit_from(w, SUMMARY);
                },
        },
    };
    for (const dialog_walk_t &row : rows)
        walk_through_a_stop(row);
}

// The button of the open question drawn reversed (the current one), on a
// screen captured with its escapes; empty when neither is.
std::string current_button(const std::string &escaped) {
    for (size_t at = escaped.find("\x1b[7m"); at != std::string::npos;
         at = escaped.find("\x1b[7m", at + 1)) {
        size_t i = at;
        while (escaped.compare(i, 2, "\x1b[") == 0 && escaped.find('m', i) != std::string::npos)
            i = escaped.find('m', i) + 1;
        for (const std::string button : {"[ Yes ]", "[ No ]"})
            if (escaped.compare(i, button.size(), button) == 0)
                return button;
    }
    return "";
}

// The line of the screen that holds the text; empty without one.
std::string line_with(const std::string &screen, const std::string &text) {
    for (const std::string &line : screen_lines(screen))
        if (line.find(text) != std::string::npos)
            return line;
    return "";
}

constexpr int STOPS = 30;

class StopJobWalkTest : public ::testing::TestWithParam<job_shape_t> {};

// Each fg with a key at once, which comes before the program is back: it is
// taken, and no echo of it by the terminal stays on the screen (the
// program's modes are set before it draws). Tab moves between Yes and No.
TEST_P(StopJobWalkTest, AKeyRightAfterEachOfThirtyStopsOnTheExitQuestionIsTaken) {
    testkit::FixtureRepo repo(index_only());
    Job job(repository_conf(repo.url()), GetParam());
    WizardSession &w = job.w();
    ASSERT_TRUE(welcome_ready(w) && ask_exit(w)) << w.screen();
    const std::string buttons = line_with(w.screen(), "[ Yes ]");
    ASSERT_EQ(current_button(w.tmux().capture(true)), "[ No ]") << w.tmux().capture(true);
    for (int stop = 1; stop <= STOPS; ++stop) {
        SCOPED_TRACE(testing::Message() << "stop " << stop);
        ASSERT_TRUE(job.stop());
        ASSERT_TRUE(job.fg_with_key("Tab", stop));
        ASSERT_TRUE(job.back("Exit now?"));
        const std::string now = stop % 2 == 1 ? "[ Yes ]" : "[ No ]";
        ASSERT_TRUE(testkit::poll_until(
            [&] { return current_button(w.tmux().capture(true)) == now; }, 10s))
            << "the key was lost\n" << w.tmux().capture(true);
        EXPECT_EQ(line_with(w.screen(), "[ Yes ]"), buttons) << w.screen();
    }
    w.text("y");
    EXPECT_EQ(w.tmux().wait_exit(60000), 0) << w.screen();
}

// The same during a download that lasts: Enter opens the cancel question and
// Enter again answers No; the download goes on through every stop.
TEST_P(StopJobWalkTest, AKeyRightAfterEachOfThirtyStopsDuringADownloadIsTaken) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    testkit::RepoOptions options = throttled();
    options.archive_bytes = 8 << 20;
    testkit::FixtureRepo repo(options);
    Job job(repository_conf(repo.url()), GetParam());
    WizardSession &w = job.w();
    ASSERT_TRUE(reach_download(w)) << w.screen();
    w.text("d");
    ASSERT_TRUE(w.wait_for("[< Abort >]")) << w.screen();
    for (int stop = 1; stop <= STOPS; ++stop) {
        SCOPED_TRACE(testing::Message() << "stop " << stop);
        ASSERT_TRUE(job.stop());
        ASSERT_TRUE(job.fg_with_key("Enter", stop));
        ASSERT_TRUE(job.back("[< Abort >]"));
        if (stop % 2 == 1)
            ASSERT_TRUE(w.wait_for("Cancel download?")) << "the key was lost\n" << w.screen();
        else
            ASSERT_TRUE(w.wait_gone("Cancel download?")) << "the key was lost\n" << w.screen();
    }
    EXPECT_EQ(w.log().find("terminated by user"), std::string::npos) << w.log();
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_for("Cancel download?")) << w.screen();
    ASSERT_NO_FATAL_FAILURE(cancel_download(w));
    quit_from(w, SUMMARY);
}

// bg after a stop: the program, in the background, stops at its terminal
// before it draws anything; fg brings it back, and a key works at once.
TEST_P(StopJobWalkTest, AfterBgTheProgramStopsAtItsTerminalAndFgBringsItBack) {
    testkit::FixtureRepo repo(index_only());
    Job job(repository_conf(repo.url()), GetParam());
    WizardSession &w = job.w();
    ASSERT_TRUE(welcome_ready(w) && ask_exit(w)) << w.screen();
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        ASSERT_TRUE(job.stop());
        ASSERT_TRUE(job.bg());
        ASSERT_TRUE(job.fg());
        ASSERT_TRUE(job.back("Exit now?"));
        w.keys({"Tab"});
        const std::string now = round % 2 == 1 ? "[ Yes ]" : "[ No ]";
        ASSERT_TRUE(testkit::poll_until(
            [&] { return current_button(w.tmux().capture(true)) == now; }, 10s))
            << "the key was lost\n" << w.tmux().capture(true);
    }
    w.text("y");
    EXPECT_EQ(w.tmux().wait_exit(60000), 0) << w.screen();
}

INSTANTIATE_TEST_SUITE_P(Jobs, StopJobWalkTest, ::testing::ValuesIn(JOB_SHAPES),
                         [](const auto &info) { return std::string(info.param.name); });

// While the installer owns the terminal, Ctrl-Z stops it with the wizard as
// one job, and fg brings both back: the installer goes on where it was and
// its status is the program's.
TEST(StopWalkTest, AStopWhileTheInstallerRunsStopsItWithTheWizard) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    testkit::FixtureRepo repo(index_only());
    Job job(repository_conf(repo.url()), ALONE, {KR_INSTALL_ROAD_DEMO, repo.url()},
            {"FAKE_INSTALL_ASK=1", "FAKE_INSTALL_EXIT=7"});
    WizardSession &w = job.w();
    ASSERT_TRUE(w.wait_for(SUMMARY) && w.wait_for("[ Download ]")) << w.screen();
    w.text("d");
    ASSERT_TRUE(w.wait_for(INSTALLATION) && w.wait_for("[ Install ]")) << w.screen();
    w.text("i");
    ASSERT_TRUE(w.wait_for("Go on?")) << w.screen();
    w.keys({"C-z"});
    char state = '?';
    int installer = -1;
    ASSERT_TRUE(testkit::poll_until(
        [&] {
            const int program = child_of(w.tmux().program_pid());
            installer = child_of(program);
            return proc_state(program, &state) && state == 'T' &&
                   proc_state(installer, &state) && state == 'T';
        },
        10s))
        << state << "\n" << w.screen();
    ASSERT_TRUE(job.fg());
    ASSERT_TRUE(testkit::poll_until(
        [&] { return proc_state(installer, &state) && state == 'S'; }, 10s))
        << state << "\n" << w.screen();
    // The terminal as the wizard left it sends no line feed for Enter.
    w.text("yes");
    w.keys({"C-j"});
    EXPECT_EQ(w.tmux().wait_exit(60000), 7) << w.screen();
}

}  // namespace
