// The wizard's dialogs open while the terminal shrinks and grows back, as a
// user who maximises and restores a window meets them: each is shown again,
// on the screen, over its screen rebuilt for the size, and answers as it
// would have. One walk runs under valgrind, which sees stray reads inside
// the curses library that the sanitizers cannot.
#include <string>

#include "dialog_reach.h"
#include "fixtures/testkit.h"
#include "resize_walk.h"

namespace {

using namespace wizard_test;

void answer_yes(WizardSession &w, testkit::FixtureRepo &) {
    w.text("y");
    EXPECT_EQ(w.tmux().wait_exit(60000), 0) << w.screen();
}

const dialog_walk_t EXIT_QUESTION = {
    .name = "the exit question",
    .reach = [](WizardSession &w) { return welcome_ready(w) && ask_exit(w); },
    .shown = "Exit now?",
    .under = WELCOME,
    .answer = answer_yes,
};

TEST(ResizeWalkTest, EveryDialogIsShownAgainOverItsScreenRebuilt) {
    const dialog_walk_t rows[] = {
        EXIT_QUESTION,
        {
            .name = "the error dialog",
            .prepare = [](testkit::FixtureRepo &repo) { repo.remove(INDEX); },
            .reach = reach_index_error,
            .shown = "[transport] 404 not found",
            .under = WELCOME,
            .answer =
                [](WizardSession &w, testkit::FixtureRepo &repo) {
                    // Shown again, not fetched again.
                    ASSERT_NO_FATAL_FAILURE(close_index_error(w, repo));
                    ASSERT_TRUE(ask_exit(w));
                    answer_yes(w, repo);
                },
        },
        {
            .name = "the release notes (F10)",
            .prepare = add_release_notes,
            .reach = reach_release_notes,
            .shown = "Faster downloads.",
            .under = "",
            .answer =
                [](WizardSession &w, testkit::FixtureRepo &repo) {
                    w.keys({"Enter"});
                    ASSERT_TRUE(w.wait_gone("Faster downloads.")) << w.screen();
                    ASSERT_TRUE(w.wait_for(VERSIONS)) << w.screen();
                    EXPECT_EQ(downloads_of(w.log(), repo.url() + "/notes/4.7.0.txt"), 1u)
                        << w.log();
                    ASSERT_TRUE(ask_exit(w));
                    answer_yes(w, repo);
                },
        },
        {
            .name = "the template dialog (F2)",
            .reach = reach_template_dialog,
            .shown = "Select the Plume templates groups for downloading.",
            .under = VERSIONS,
            .answer =
                [](WizardSession &w, testkit::FixtureRepo &repo) {
                    // The dialog shown again is the one that answers: its Ok
                    // makes the set Custom on the screen under it.
                    w.keys({"Space"});
                    ASSERT_TRUE(w.wait_for("[ ] Web server")) << w.screen();
                    w.keys({"Enter"});
                    ASSERT_TRUE(w.wait_gone(TEMPLATES)) << w.screen();
                    ASSERT_TRUE(w.wait_for(" Custom ")) << w.screen();
                    ASSERT_TRUE(ask_exit(w));
                    answer_yes(w, repo);
                },
        },
        {
            .name = "the details of the checks",
            .repo = release_unmatched(),
            .reach = reach_check_details,
            .shown = "┤ Details ├",
            .under = "",
            .answer =
                [](WizardSession &w, testkit::FixtureRepo &repo) {
                    w.text("o");
                    ASSERT_TRUE(w.wait_gone("┤ Details ├")) << w.screen();
                    ASSERT_TRUE(w.wait_for("[ View details ]")) << w.screen();
                    // The rebuilt screen showed the checks of the one run.
                    size_t fetches = 0;
                    for (const std::string &r : repo.web().requests())
                        fetches += r.find("/hcl/host.txt") != std::string::npos;
                    EXPECT_EQ(fetches, 1u);
                    w.text("q");
                    ASSERT_TRUE(w.wait_for("Exit now?")) << w.screen();
                    answer_yes(w, repo);
                },
        },
    };
    for (const dialog_walk_t &row : rows)
        walk_through_resizes(row);
}

TEST(ResizeWalkTest, UnderValgrindNothingIsReadOutsideTheScreen) {
    KR_NEEDS(runs_natively, NOT_NATIVE_VALGRIND);
    testkit::TempDir logs;
    const std::string report = logs / "valgrind.txt";
    // Its own exit status when it saw an error; the program's otherwise.
    walk_through_resizes(EXIT_QUESTION,
                         {"/usr/bin/valgrind", "-q", "--error-exitcode=9",
                          "--log-file=" + report, KR_PLAIN_BINARY},
                         120000);
    EXPECT_EQ(testkit::read_file(report).find("Invalid read"), std::string::npos)
        << testkit::read_file(report);
}

}  // namespace
