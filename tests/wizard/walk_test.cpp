// The program's wizard walked as a user would, in tmux, against the loopback
// repository: the welcome screen and its roads, the exit question, clicks
// and resizes, a terminal too small for a screen.
#include "wizard_session.h"

namespace {

using namespace wizard_test;

TEST(WalkTest, DownloadOnlyRoadFetchesTheIndexAndReachesTheVersions) {
    testkit::FixtureRepo repo(index_only());
    WizardSession w(repository_conf(repo.url()));
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    // The screen's widgets are drawn one after the other: each is waited for.
    EXPECT_TRUE(w.wait_for(w.home() + "/calivane/logs/cvkitrunner.log.")) << w.screen();
    EXPECT_TRUE(w.wait_for("Select the action to perform:")) << w.screen();
    EXPECT_TRUE(w.wait_for("(*)  Download and install")) << w.screen();

    // A click on the second action chooses it and gives the list the focus;
    // Enter there goes on.
    ASSERT_TRUE(w.click(DOWNLOAD_ONLY)) << w.screen();
    ASSERT_TRUE(w.wait_for(std::string("(*)  ") + DOWNLOAD_ONLY)) << w.screen();
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_for(VERSIONS)) << w.screen();
    std::string log = w.log();
    EXPECT_NE(log.find("[transport] download " + repo.url() + "/cvkitrunner/data/index.xml"),
              std::string::npos)
        << log;

    // Back (the list has the focus, Tab reaches the buttons): the welcome
    // screen shows the choice kept.
    w.keys({"Tab"});
    w.text("b");
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    EXPECT_TRUE(w.wait_for(std::string("(*)  ") + DOWNLOAD_ONLY)) << w.screen();
    ASSERT_TRUE(w.quit("y"));
    EXPECT_EQ(w.tmux().wait_exit(), 0) << w.screen();
}

TEST(WalkTest, TheInstallRoadGoesToTheChecks) {
    testkit::FixtureRepo repo(index_only());
    WizardSession w(repository_conf(repo.url()));
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    w.text("N");
    ASSERT_TRUE(w.wait_for(CHECKS)) << w.screen();
    // The buttons come once the checks have run (a key typed while the
    // hardware list is fetched goes to the fetch's dialog).
    ASSERT_TRUE(w.wait_for("[ Back ]")) << w.screen();
    w.text("b");
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    ASSERT_TRUE(w.quit("Y"));
    EXPECT_EQ(w.tmux().wait_exit(), 0) << w.screen();
}

TEST(WalkTest, AFailedIndexFetchShowsTheReasonAndStays) {
    testkit::FixtureRepo repo(index_only());
    repo.remove("cvkitrunner/data/index.xml");
    WizardSession w(repository_conf(repo.url()));
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    w.text("n");
    ASSERT_TRUE(w.wait_for("Error!")) << w.screen();
    EXPECT_TRUE(w.wait_for("[transport] 404 not found")) << w.screen();
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_gone("Error!")) << w.screen();
    EXPECT_TRUE(w.wait_for(WELCOME)) << w.screen();
    ASSERT_TRUE(w.quit("y"));
    EXPECT_EQ(w.tmux().wait_exit(), 0) << w.screen();
}

TEST(WalkTest, NoToTheExitQuestionLeavesTheScreenAsItWas) {
    WizardSession w(repository_conf("http://127.0.0.1:9"));
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    ASSERT_TRUE(w.wait_for("[ Configure settings ]")) << w.screen();
    std::string before = w.screen();
    ASSERT_TRUE(w.quit("n"));
    ASSERT_TRUE(w.wait_gone("Exit now?")) << w.screen();
    // The screen is drawn again widget by widget.
    EXPECT_TRUE(testkit::poll_until([&] { return w.screen() == before; }, 10s))
        << before << w.screen();
    // "q" asks the same question.
    w.text("q");
    ASSERT_TRUE(w.wait_for("Exit now?")) << w.screen();
    w.keys({"Enter"});  // No is the default
    ASSERT_TRUE(w.wait_gone("Exit now?")) << w.screen();
    ASSERT_TRUE(w.quit("y"));
    EXPECT_EQ(w.tmux().wait_exit(), 0) << w.screen();
    // The terminal is given back: the wizard's screen is gone.
    EXPECT_EQ(w.screen().find(WELCOME), std::string::npos) << w.screen();
}

TEST(WalkTest, AResizeRebuildsTheWelcomeScreenCentred) {
    WizardSession w(repository_conf("http://127.0.0.1:9"));
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    EXPECT_EQ(place_on_screen(w.screen(), "Calivane Kitrunner will help").x, (80 - 76) / 2 + 2);
    w.tmux().resize(100, 30);
    ASSERT_TRUE(testkit::poll_until(
        [&] { return place_on_screen(w.screen(), "Calivane Kitrunner will help").x == 50 - 38 + 2; },
        10s))
        << w.screen();
    std::vector<std::string> lines = screen_lines(w.screen());
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[29].rfind("ESC quit/cancel", 0), 0u) << w.screen();
    ASSERT_TRUE(w.quit("y"));
    EXPECT_EQ(w.tmux().wait_exit(), 0) << w.screen();
}

TEST(WalkTest, ATerminalTooSmallForTheFirstScreenEndsWithStatusOne) {
    WizardSession w(repository_conf("http://127.0.0.1:9"), 72, 20);
    ASSERT_TRUE(w.wait_for("Error!")) << w.screen();
    EXPECT_TRUE(w.wait_for("your screen is too narrow/short.")) << w.screen();
    w.keys({"Enter"});
    EXPECT_EQ(w.tmux().wait_exit(), 1) << w.screen();
    EXPECT_EQ(w.screen().find("Error!"), std::string::npos) << w.screen();
    std::string log = w.log();
    EXPECT_NE(log.find("[WARN] [general] error creating screen - display parameters may be "
                       "wrong.\nPossible reason: your screen is too narrow/short."),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("[WARN] [general] errno: "), std::string::npos) << log;
}

TEST(WalkTest, ARebuildThatNoLongerFitsIsTriedAgainOnceItsErrorIsClosed) {
    testkit::FixtureRepo repo(index_only());
    WizardSession w(repository_conf(repo.url()), 100, 30);
    ASSERT_TRUE(w.reach_versions()) << w.screen();
    w.tmux().resize(80, 24);
    ASSERT_TRUE(w.wait_until([](const std::string &s) {
        return help_line_at_bottom(s, 24) && s.find(VERSIONS) != std::string::npos;
    })) << w.screen();
    ASSERT_TRUE(w.click("[ Back ]")) << w.screen();
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    ASSERT_TRUE(w.wait_for("[ Configure settings ]")) << w.screen();
    // Too narrow for the welcome screen.
    w.tmux().resize(70, 22);
    ASSERT_TRUE(w.wait_for("Error!")) << w.screen();
    const std::string warning = "[WARN] [general] error creating screen";
    const std::string errno_line = "[WARN] [general] errno: ";
    // Closed at the same size, the build is tried again and fails again:
    // its warning, the error again, and once that is closed its errno.
    w.keys({"Enter"});
    ASSERT_TRUE(testkit::poll_until([&] { return lines_with(w.log(), warning) == 2; }, 10s))
        << w.log();
    ASSERT_TRUE(w.wait_for("Error!")) << w.screen();
    EXPECT_EQ(lines_with(w.log(), errno_line), 1u) << w.log();

    // A terminal made big enough while the error shows: the error is drawn
    // again, centred on the new size; the Enter that closes it builds the
    // screen and does nothing on it.
    w.tmux().resize(100, 30);
    ASSERT_TRUE(testkit::poll_until(
        [&] { return place_on_screen(w.screen(), "[general] error creating screen").x == 50 - 34 + 1; },
        10s))
        << w.screen();
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    ASSERT_TRUE(w.wait_for("[ Configure settings ]")) << w.screen();
    const std::string log = w.log();
    EXPECT_EQ(lines_with(log, warning), 2u) << log;
    EXPECT_EQ(lines_with(log, errno_line), 2u) << log;
    EXPECT_EQ(downloads_of(log, repo.url() + "/cvkitrunner/data/index.xml"), 1u) << log;
    EXPECT_EQ(lines_with(log, "/hcl/"), 0u) << log;
    ASSERT_TRUE(w.quit("y"));
    EXPECT_EQ(w.tmux().wait_exit(), 0) << w.screen();
}

}  // namespace
