// The install road's checks and components screens in the program, in tmux,
// on the loopback repository. The checks run on this host: what the screen
// must show is worked out here with the checks themselves.
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "fixtures/checks/checks_fixture.h"
#include "index/catalogue.h"
#include "index/index_reader.h"
#include "wizard_session.h"

namespace {

using namespace wizard_test;

struct ContextFree {
    void operator()(context_t *ctx) const { ctx_free(ctx); }
};

// The checks of the program's first run on this host against the
// repository, as the screen shows them.
struct expected_run_t {
    int result = CHECKS_NOT_RUN;
    std::vector<std::string> lines;     // as drawn: markup taken out
    std::vector<std::string> messages;  // likewise
};

std::string shown(const std::string &markup) {
    static const std::regex tag("<[/!][^>]*>");
    return std::regex_replace(markup, tag, "");
}

expected_run_t run_checks_here(const testkit::FixtureRepo &repo) {
    std::unique_ptr<context_t, ContextFree> ctx(new context_t);
    ctx_init(ctx.get());
    vec_free(ctx->versions, nullptr);
    // The reader's own messages are not wanted here.
    FILE *quiet = fopen("/dev/null", "w");
    ctx->versions = index_load((repo.root() + "/cvkitrunner/data/index.xml").c_str(), quiet);
    if (quiet != nullptr)
        fclose(quiet);
    testkit::TextMode markup(false);
    expected_run_t run;
    run.result = CHECKS_OK;
    version_t *version = nullptr;
    for (const check_t &check : SYSTEM_CHECKS) {
        if (version == nullptr && vec_count(ctx->selected_versions) > 0) {
            version = vec_at<version_t>(ctx->selected_versions, 0);
            if (version->hcl.empty() && !version->hcl_file.empty())
                version->hcl = repo.file(version->hcl_file.substr(1));
        }
        char status[64] = "";
        int result = check.fn(version, ctx.get(), ctx->check_messages, status, sizeof status);
        if (result != CHECKS_OK && run.result != CHECKS_FAILED)
            run.result = result;
        std::string name = check.name;
        std::string dots(70 - name.size() - std::string(status).size(), '.');
        run.lines.push_back(name + dots + shown(status));
    }
    for (int i = 0; i < vec_count(ctx->check_messages); ++i)
        run.messages.push_back(shown(vec_text(ctx->check_messages, i)));
    return run;
}

size_t hardware_list_fetches(const testkit::NginxServer &web) {
    size_t n = 0;
    for (const std::string &r : web.requests())
        n += r.find("/hcl/host.txt") != std::string::npos;
    return n;
}

// Walks welcome, checks (with a resize and the details when the checks did
// not all pass) and, when the verdict lets the user on, the components.
void walk_checks(const testkit::RepoOptions &options) {
    testkit::FixtureRepo repo(options);
    expected_run_t expected = run_checks_here(repo);
    ASSERT_EQ(expected.lines.size(), 5u);
    WizardSession w(repository_conf(repo.url()));
    // Until the text stands in the column (a resize redraws the screen).
    auto poll_place = [&](const std::string &text, int x) {
        return testkit::poll_until([&] { return place_on_screen(w.screen(), text).x == x; }, 10s);
    };
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    w.text("N");
    ASSERT_TRUE(w.wait_for(CHECKS)) << w.screen();
    ASSERT_TRUE(w.wait_for("[ Back ]")) << w.screen();
    std::string screen = w.screen();
    for (const std::string &line : expected.lines)
        EXPECT_NE(screen.find("│ " + line + " │"), std::string::npos) << line << "\n" << screen;
    EXPECT_EQ(hardware_list_fetches(repo.web()), 1u);
    const char *verdict = expected.result == CHECKS_OK         ? "All checks passed successfully."
                          : expected.result == CHECKS_PROBLEMS ? "[ Ignore ]"
                                                               : "cannot proceed";
    EXPECT_NE(screen.find(verdict), std::string::npos) << screen;

    // A resize shows the same run again, centred, without running it.
    w.tmux().resize(100, 30);
    ASSERT_TRUE(poll_place("Checking for system platform", 50 - 31)) << w.screen();
    ASSERT_TRUE(w.wait_for("[ Back ]")) << w.screen();
    screen = w.screen();
    for (const std::string &line : expected.lines)
        EXPECT_NE(screen.find("│ " + line + " │"), std::string::npos) << line << "\n" << screen;
    EXPECT_EQ(hardware_list_fetches(repo.web()), 1u);
    w.tmux().resize(80, 25);
    ASSERT_TRUE(poll_place("Checking for system platform", 40 - 31)) << w.screen();

    if (expected.result != CHECKS_OK) {
        // The details list the checks' explanations.
        w.text("v");
        ASSERT_TRUE(w.wait_for("┤ Details ├")) << w.screen();
        ASSERT_FALSE(expected.messages.empty());
        EXPECT_NE(w.screen().find(expected.messages[0]), std::string::npos) << w.screen();
        w.text("o");
        ASSERT_TRUE(w.wait_gone("┤ Details ├")) << w.screen();
    }
    if (expected.result == CHECKS_FAILED) {
        w.text("b");
        ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
        ASSERT_TRUE(w.quit("y"));
        EXPECT_EQ(w.tmux().wait_exit(), 0) << w.screen();
        return;
    }
    // Next when every check passed, else Ignore.
    w.text(expected.result == CHECKS_OK ? "n" : "i");
    ASSERT_TRUE(w.wait_for(COMPONENTS)) << w.screen();
    screen = w.screen();
    EXPECT_NE(screen.find("Your system supports Calivane Orvelle 4.7 for the " +
                          testkit::FixtureRepo::host_arch() + " architecture."),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("(*) Default"), std::string::npos) << screen;
    EXPECT_NE(screen.find("( ) Full"), std::string::npos) << screen;
    EXPECT_NE(screen.find("( ) Custom"), std::string::npos) << screen;

    // A click on the Full row selects it; a resize keeps the choice.
    ASSERT_TRUE(w.click("( ) Full")) << screen;
    ASSERT_TRUE(w.wait_for("(*) Full")) << w.screen();
    const int x = place_on_screen(w.screen(), "(*) Full").x;
    w.tmux().resize(100, 30);
    ASSERT_TRUE(poll_place("(*) Full", x + 10)) << w.screen();
    // The rebuilt screen keeps the focus where the click put it, on the
    // list; Tab takes it to the buttons, where "b" goes back.
    w.keys({"Tab"});
    w.text("b");
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    ASSERT_TRUE(w.quit("y"));
    EXPECT_EQ(w.tmux().wait_exit(), 0) << w.screen();
}

TEST(ChecksWalkTest, AResizeWhileTheHardwareListIsFetchedBuildsTheScreenForTheNewSize) {
    // A hardware list that takes seconds to come: the terminal grows while
    // its progress dialog shows over the screen being built.
    testkit::RepoOptions options = index_only();
    options.limit_rate = "20k";
    testkit::FixtureRepo repo(options);
    std::string list = repo.file("hcl/host.txt");
    // Some 150 KB: several seconds at that rate, also when the first of it
    // comes at once.
    for (int i = 0; i < 6000; ++i)
        list += "ffff ffff padding-device\n";
    repo.write("hcl/host.txt", list);
    WizardSession w(repository_conf(repo.url()));
    ASSERT_TRUE(w.wait_for("[ Configure settings ]")) << w.screen();
    w.text("N");
    // The screen's place and the dialog, read off one capture.
    int x = -1;
    ASSERT_TRUE(w.wait_until([&](const std::string &s) {
        x = place_on_screen(s, CHECKS).x;
        return x >= 0 && s.find("┤ Downloading files ├") != std::string::npos;
    })) << w.screen();
    w.tmux().resize(100, 30);
    // Once the list is in, the screen stands in the middle of the new size,
    // the checks run once.
    ASSERT_TRUE(w.wait_for("[ Back ]")) << w.screen();
    EXPECT_TRUE(w.wait_until(
        [&](const std::string &s) { return place_on_screen(s, CHECKS).x == x + 10; }))
        << w.screen();
    EXPECT_EQ(hardware_list_fetches(repo.web()), 1u);
    w.text("q");
    ASSERT_TRUE(w.wait_for("Exit now?")) << w.screen();
    w.text("y");
    EXPECT_EQ(w.tmux().wait_exit(), 0) << w.screen();
}

TEST(ChecksWalkTest, TheChecksOfThisHostLeadToTheComponentsAndSurviveAResize) {
    walk_checks(index_only());
}

TEST(ChecksWalkTest, AReleaseThatTheVersionDoesNotSupportStopsTheRoad) {
    testkit::RepoOptions options = index_only();
    options.release_matches = false;
    walk_checks(options);
}

}  // namespace
