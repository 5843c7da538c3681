// What the user set on a screen outlives a resize, in the real wizard in
// tmux: after the terminal grows and comes back, the screen rebuilt for each
// size shows the focus on the same widget, the same button and list item
// current, the same text typed with the cursor where it stood.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dialog_reach.h"
#include "wizard_session.h"

namespace {

using namespace wizard_test;

// The screen with its attributes, and the cursor's place.
std::string state_of(WizardSession &w) {
    return w.tmux().capture(true) + "\ncursor " + w.tmux().display("#{cursor_x},#{cursor_y}");
}

// Once two looks a moment apart find it the same.
bool settled(WizardSession &w, std::string *state) {
    std::string before;
    return w.wait_until([&](const std::string &) {
        *state = state_of(w);
        const bool same = *state == before;
        before = *state;
        return same;
    });
}

bool reach_settings(WizardSession &w) {
    if (!welcome_ready(w))
        return false;
    w.text("c");
    return w.wait_for(SETTINGS) && w.wait_for("[ Cancel ]");
}

// The install road: Next on the welcome screen, Next on the checks.
bool reach_components(WizardSession &w) {
    if (!welcome_ready(w))
        return false;
    w.text("N");
    if (!w.wait_for(CHECKS) || !w.wait_for("[ Next ]"))
        return false;
    w.text("n");
    return w.wait_for(COMPONENTS) && w.wait_for("( ) Custom");
}

struct Row {
    const char *name;
    std::function<bool(WizardSession &)> reach;
    // What the user does there: tmux key names, or text to type ("=" first).
    std::vector<std::string> keys;
};

TEST(FocusWalkTest, AResizeAndBackKeepsTheFocusAndWhatTheWidgetsShow) {
    const Row rows[] = {
        {.name = "the welcome screen's other button", .reach = welcome_ready, .keys = {"Tab"}},
        {.name = "the welcome screen's actions, the second current",
         .reach = welcome_ready,
         .keys = {"Tab", "Tab", "Down"}},
        {.name = "a settings field typed in",
         .reach = reach_settings,
         .keys = {"Down", "Down", "=admin", "Left", "Left"}},
        {.name = "the versions screen's first button (its list's second row current)",
         .reach = [](WizardSession &w) { return w.reach_versions(); },
         .keys = {"Down", "Tab"}},
        {.name = "the versions list, its third row current",
         .reach = [](WizardSession &w) { return w.reach_versions(); },
         .keys = {"Down", "Down"}},
        {.name = "the components list, entered from its buttons",
         .reach = reach_components,
         .keys = {"BTab", "BTab", "BTab", "Up"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        testkit::FixtureRepo repo(index_only());
        WizardSession w(repository_conf(repo.url()));
        ASSERT_TRUE(row.reach(w)) << w.screen();
        std::string first;
        ASSERT_TRUE(settled(w, &first));
        for (const std::string &key : row.keys) {
            if (key.rfind("=", 0) == 0)
                w.text(key.substr(1));
            else
                w.keys({key});
        }
        std::string set;
        ASSERT_TRUE(w.wait_until([&](const std::string &) { return state_of(w) != first; }))
            << "the keys changed nothing\n" << w.screen();
        ASSERT_TRUE(settled(w, &set));

        w.tmux().resize(100, 30);
        ASSERT_TRUE(w.wait_until([](const std::string &s) { return help_line_at_bottom(s, 30); }))
            << w.screen();
        std::string wide;
        ASSERT_TRUE(settled(w, &wide));
        w.tmux().resize(80, 25);
        EXPECT_TRUE(w.wait_until([&](const std::string &) { return state_of(w) == set; }))
            << "before:\n" << set << "\nafter:\n" << state_of(w);
    }
}

}  // namespace

namespace {

// The program as a job of a shell with job control, brought back by fg each
// time a line comes through the fifo.
const char *const JOB_SHELL =
    "fifo=$1; shift; "
    "back() { read -r _ < \"$fifo\"; fg > /dev/null; s=$?; [ $s -eq 148 ] && back; }; "
    "\"$@\"; s=$?; [ $s -eq 148 ] && back; exit $s";

std::string state_letter(int pid) {
    const std::string text = testkit::read_file("/proc/" + std::to_string(pid) + "/stat");
    const size_t name_end = text.rfind(')');
    return name_end != std::string::npos && name_end + 2 < text.size()
               ? text.substr(name_end + 2, 1)
               : "";
}

// Ctrl-Z on the versions screen, a Tab typed while the job is stopped, fg,
// and the terminal's new size coming to the program only after it (as a
// resize made while the job was stopped reaches it when the terminal tells
// it late): the Tab moves the focus to Quit, and the screen rebuilt for the
// new size keeps it there, so that Space asks whether to exit.
TEST(FocusWalkTest, ATabRightAfterFgOverAResizeIsKept) {
    testkit::FixtureRepo repo(index_only());
    testkit::TempDir dir;
    const std::string fifo = dir / "fg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    WizardSession w(repository_conf(repo.url()), 80, 25, {},
                    {"/bin/bash", "-m", "-c", JOB_SHELL, "bash", fifo, testkit::program_path()});
    ASSERT_TRUE(w.reach_versions()) << w.screen();
    std::istringstream children(testkit::read_file(
        "/proc/" + std::to_string(w.tmux().program_pid()) + "/task/" +
        std::to_string(w.tmux().program_pid()) + "/children"));
    int program = -1;
    ASSERT_TRUE(children >> program);
    for (auto [columns, rows] : {std::pair{100, 30}, std::pair{80, 25}}) {
        SCOPED_TRACE(testing::Message() << columns << "x" << rows);
        w.keys({"C-z"});
        ASSERT_TRUE(testkit::poll_until([&] { return state_letter(program) == "T"; },
                                        std::chrono::seconds(10)))
            << w.screen();
        // Typed before the shell reads fg: it waits for the program.
        w.keys({"Tab"});
        ASSERT_TRUE(testkit::poll_until(
            [&] {
                const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                const bool written = fd >= 0 && write(fd, "fg\n", 3) == 3;
                if (fd >= 0)
                    close(fd);
                return written;
            },
            std::chrono::seconds(10)));
        // The new size reaches the program once it runs again, after the
        // Tab that waited for it, as a terminal that tells it late does.
        w.tmux().resize(columns, rows);
        ASSERT_TRUE(w.wait_until([&](const std::string &s) {
            return help_line_at_bottom(s, static_cast<size_t>(rows)) &&
                   s.find(VERSIONS) != std::string::npos;
        })) << w.screen();
        w.keys({"Space"});
        ASSERT_TRUE(w.wait_for("Exit now?")) << w.screen();
        w.keys({"Escape"});
        ASSERT_TRUE(w.wait_gone("Exit now?")) << w.screen();
        // Back on the list for the next round.
        w.keys({"BTab"});
    }
}

}  // namespace
