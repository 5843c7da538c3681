// Ctrl-L in the real wizard in tmux: text written straight to the terminal
// (as the kernel writes its messages on a console) is gone once the screen
// is painted again, whichever widget has the focus.
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "dialog_reach.h"
#include "wizard_session.h"

namespace {

using namespace wizard_test;

const std::string STRAY = "kernel: stray message over the screen";

// Writes the text to the pane's terminal, behind the program's back.
void write_to_terminal(WizardSession &w, const std::string &text) {
    const std::string tty = w.tmux().display("#{pane_tty}");
    const int fd = open(tty.c_str(), O_WRONLY | O_NOCTTY);
    ASSERT_GE(fd, 0) << tty;
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
}

struct Place {
    const char *name;
    // From the start to the widget that is to take the Ctrl-L, focused.
    std::function<bool(WizardSession &)> reach;
    // What shows once it is drawn.
    std::string shown;
};

TEST(RepaintWalkTest, CtrlLPaintsTheWholeTerminalAgain) {
    const Place places[] = {
        {.name = "the welcome screen's buttons", .reach = welcome_ready, .shown = WELCOME},
        {.name = "the welcome screen's actions",
         .reach = [](WizardSession &w) {
             if (!welcome_ready(w))
                 return false;
             w.keys({"Tab"});
             return true;
         },
         .shown = WELCOME},
        {.name = "a settings field",
         .reach = [](WizardSession &w) {
             if (!welcome_ready(w))
                 return false;
             w.text("c");
             return w.wait_for(SETTINGS);
         },
         .shown = "Repository URL:"},
        {.name = "the versions list",
         .reach = [](WizardSession &w) { return w.reach_versions(); },
         .shown = "[o] " + host_version()},
        {.name = "the summary's viewer", .reach = reach_download, .shown = "[ Download ]"},
        {.name = "the exit question",
         .reach = [](WizardSession &w) { return welcome_ready(w) && ask_exit(w); },
         .shown = "Exit now?"},
    };
    for (const Place &place : places) {
        SCOPED_TRACE(place.name);
        testkit::FixtureRepo repo(index_only());
        WizardSession w(repository_conf(repo.url()));
        ASSERT_TRUE(place.reach(w)) << w.screen();
        ASSERT_TRUE(w.wait_for(place.shown)) << w.screen();
        // Settled: two captures alike.
        std::string before;
        ASSERT_TRUE(w.wait_until([&](const std::string &s) {
            const bool same = s == before;
            before = s;
            return same;
        }));
        ASSERT_NO_FATAL_FAILURE(write_to_terminal(w, "\r\n" + STRAY + "\r\n" + STRAY));
        ASSERT_TRUE(w.wait_for(STRAY)) << w.screen();
        w.keys({"C-l"});
        EXPECT_TRUE(w.wait_until([&](const std::string &s) { return s == before; }))
            << "before:\n" << before << "\nafter:\n" << w.screen();
    }
}

}  // namespace
