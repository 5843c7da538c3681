// The versions screen of the program's wizard in tmux, reached as a user
// reaches it (welcome, "Download only", Enter) on the loopback repository:
// the rows and their sets, a click and Space cycling a set, the release
// notes viewer, the template dialog, a resize and Back.
#include "wizard_session.h"

namespace {

using namespace wizard_test;

// The squeezed text of the screen row that holds text.
std::string row_of(const std::string &screen, const std::string &text) {
    for (const std::string &line : screen_lines(screen)) {
        if (line.find(text) == std::string::npos)
            continue;
        std::string out;
        bool blank = true;
        for (size_t i = 0; i < line.size(); ++i) {
            bool rule = line.compare(i, 3, "│") == 0;
            if (rule || line[i] == ' ') {
                i += rule ? 2 : 0;
                blank = true;
                continue;
            }
            if (blank && !out.empty())
                out += ' ';
            out += line[i];
            blank = false;
        }
        return out;
    }
    return "(not shown: " + text + ")";
}

TEST(VersionsWalkTest, TheDownloadOnlyRoadChoosesVersionsAndTheirTemplates) {
    testkit::FixtureRepo repo(index_only());
    add_release_notes(repo);
    const std::string host = host_version();
    WizardSession w(repository_conf(repo.url()));
    ASSERT_TRUE(w.reach_versions()) << w.screen();

    // The host's version with the default set, every other one with none.
    std::string screen = w.screen();
    EXPECT_EQ(row_of(screen, host).rfind("[o] " + host + " Default ", 0), 0u) << screen;
    EXPECT_EQ(row_of(screen, "4.6.1 w2k3"), "[ ] 4.6.1 w2k3/x86_64 None 0KB") << screen;
    EXPECT_NE(screen.find("Calivane Orvelle 4.7"), std::string::npos) << screen;

    // A click on another platform's row gives it the full set; Space on it
    // then none again.
    ASSERT_TRUE(w.click("4.6.1 w2k3/x86_64")) << screen;
    ASSERT_TRUE(w.wait_for("[x] 4.6.1 w2k3/x86_64")) << w.screen();
    EXPECT_NE(w.screen().find("Calivane Orvelle 4.6 for Windows"), std::string::npos);
    w.keys({"Space"});
    ASSERT_TRUE(w.wait_for("[ ] 4.6.1 w2k3/x86_64")) << w.screen();

    // F10 on the host's row (the list's first rows both hold 4.7.0): its
    // release notes, fetched from the repository.
    ASSERT_TRUE(w.go_to_row(host)) << w.screen();
    w.keys({"F10"});
    ASSERT_TRUE(w.wait_for("┤ Calivane Orvelle 4.7 ├")) << w.screen();
    ASSERT_TRUE(w.wait_for("Faster downloads.")) << w.screen();
    EXPECT_NE(w.screen().find("What is new in 4.7"), std::string::npos) << w.screen();
    EXPECT_EQ(w.screen().find("</B>"), std::string::npos) << w.screen();
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_gone("Faster downloads.")) << w.screen();
    EXPECT_NE(w.log().find("[transport] download " + repo.url() + "/notes/4.7.0.txt"),
              std::string::npos)
        << w.log();

    // F2: the template dialog; Web server unmarked and Enter makes the set
    // Custom.
    w.keys({"F2"});
    ASSERT_TRUE(w.wait_for(TEMPLATES)) << w.screen();
    EXPECT_NE(w.screen().find("Select the Plume templates groups for downloading."),
              std::string::npos)
        << w.screen();
    ASSERT_TRUE(w.wait_for("[x] Web server")) << w.screen();
    w.keys({"Space"});
    ASSERT_TRUE(w.wait_for("[ ] Web server")) << w.screen();
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_gone(TEMPLATES)) << w.screen();
    ASSERT_TRUE(w.wait_for(" Custom ")) << w.screen();
    EXPECT_EQ(row_of(w.screen(), host).rfind("[o] " + host + " Custom ", 0), 0u) << w.screen();

    // A resize builds the screen again, centred, with the sets as left.
    w.tmux().resize(100, 30);
    ASSERT_TRUE(testkit::poll_until(
        [&] { return place_on_screen(w.screen(), VERSIONS).y == 15 - 11; }, 10s))
        << w.screen();
    EXPECT_EQ(row_of(w.screen(), host).rfind("[o] " + host + " Custom ", 0), 0u) << w.screen();

    // A click on Back: the welcome screen.
    ASSERT_TRUE(w.click("[ Back ]")) << w.screen();
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    ASSERT_TRUE(w.quit("y"));
    EXPECT_EQ(w.tmux().wait_exit(), 0) << w.screen();
}

}  // namespace
