// The wizard stopped with Ctrl-Z while a dialog is open, then continued as
// a shell's fg continues it: the dialog is on the screen again and takes
// its answer as if nothing had happened. In tmux, on the loopback
// repository.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "dialog_reach.h"
#include "fixtures/testkit.h"
#include "resize_walk.h"

namespace {

using namespace wizard_test;

// The program under a shell with job control, as a user runs it: the
// program is a job of its own, which Ctrl-Z stops; the shell then waits for
// a line on the fifo before it brings the job back with fg, as the user does.
// The shell ends with the program's status.
const char *const JOB_SHELL =
    "fifo=$1; shift; \"$@\"; s=$?; "
    "while [ $s -eq 148 ]; do read -r _ < \"$fifo\"; fg > /dev/null; s=$?; done; exit $s";

// The state letter of a process; false once it is gone.
bool proc_state(int pid, char *state) {
    const std::string text = testkit::read_file("/proc/" + std::to_string(pid) + "/stat");
    const size_t name_end = text.rfind(')');
    if (name_end == std::string::npos || name_end + 2 >= text.size())
        return false;
    *state = text[name_end + 2];
    return *state != 'Z' && *state != 'X';
}

// The first child of a process, -1 without one.
int child_of(int pid) {
    std::istringstream children(testkit::read_file("/proc/" + std::to_string(pid) + "/task/" +
                                                   std::to_string(pid) + "/children"));
    int child = -1;
    return children >> child ? child : -1;
}

// Tells the shell to bring the job back, once it reads the fifo.
bool fg(const std::string &fifo) {
    return testkit::poll_until(
        [&] {
            int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                return false;
            bool written = write(fd, "fg\n", 3) == 3;
            close(fd);
            return written;
        },
        10s);
}

// Keeps the dialog open through a stop and fg, then answers it.
void walk_through_a_stop(const dialog_walk_t &row) {
    SCOPED_TRACE(row.name);
    testkit::FixtureRepo repo(row.repo);
    if (row.prepare)
        row.prepare(repo);
    testkit::TempDir dir;
    const std::string fifo = dir / "fg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    WizardSession w(repository_conf(repo.url()), 100, 30, {},
                    {"/bin/bash", "-m", "-c", JOB_SHELL, "bash", fifo, testkit::program_path()});
    ASSERT_TRUE(row.reach(w)) << w.screen();
    ASSERT_TRUE(w.wait_for(row.shown)) << w.screen();
    const int program = child_of(w.tmux().program_pid());
    ASSERT_GT(program, 0);
    char state = '?';

    // Ctrl-Z: curses gives the terminal back, then the program stops.
    w.keys({"C-z"});
    ASSERT_TRUE(testkit::poll_until(
        [&] {
            return proc_state(program, &state) && state == 'T' &&
                   w.tmux().display("#{alternate_on}") == "0";
        },
        10s))
        << state << "\n" << w.screen();

    // fg: the program waits for a key again with its dialog on the screen.
    ASSERT_TRUE(fg(fifo));
    ASSERT_TRUE(w.wait_until([&](const std::string &s) {
        return proc_state(program, &state) && state == 'S' &&
               s.find(row.shown) != std::string::npos &&
               w.tmux().display("#{alternate_on}") == "1";
    })) << state << "\n" << w.screen();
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

}  // namespace
