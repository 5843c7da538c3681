// Both roads of the wizard walked end to end in tmux as a user walks them,
// on the loopback repository: what they leave on disk and hand to the
// installer is what the unattended commands leave and hand for the same
// choices.
#include <unistd.h>

#include <filesystem>
#include <set>

#include "dialog_reach.h"
#include "fixtures/testkit.h"
#include "resize_walk.h"

namespace {

using namespace wizard_test;

std::set<std::string> files_under(const std::string &dir) {
    std::set<std::string> files;
    std::error_code ec;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(dir, ec))
        if (entry.is_regular_file())
            files.insert(std::filesystem::relative(entry.path(), dir).string());
    return files;
}

std::vector<std::string> lines_of_file(const std::string &path) {
    return screen_lines(testkit::read_file(path));
}

// A resize moves the screen whose title is shown to the middle of the new
// size, and back.
void resize_keeps(WizardSession &w, const std::string &title) {
    const int x = place_on_screen(w.screen(), title).x;
    ASSERT_GE(x, 0) << w.screen();
    w.tmux().resize(100, 30);
    ASSERT_TRUE(testkit::poll_until(
        [&] { return place_on_screen(w.screen(), title).x == x + 10; }, 10s))
        << title << "\n" << w.screen();
    w.tmux().resize(80, 25);
    ASSERT_TRUE(
        testkit::poll_until([&] { return place_on_screen(w.screen(), title).x == x; }, 10s))
        << title << "\n" << w.screen();
}

TEST(RoadTest, DownloadOnlyLeavesWhatTheDownloadCommandLeaves) {
    testkit::FixtureRepo repo(index_only());
    const std::string arch = testkit::FixtureRepo::host_arch();
    const std::string host = host_version();
    WizardSession w(repository_conf(repo.url()));
    ASSERT_TRUE(w.reach_versions()) << w.screen();
    ASSERT_TRUE(w.wait_for("[o] " + host)) << w.screen();

    // Space on the host's row cycles its set through Full and None back to
    // the default.
    ASSERT_TRUE(w.go_to_row(host)) << w.screen();
    for (const char *mark : {"[x] ", "[ ] ", "[o] "}) {
        w.keys({"Space"});
        ASSERT_TRUE(w.wait_for(mark + host)) << mark << "\n" << w.screen();
    }
    // The template dialog, left with Escape, changes nothing.
    w.keys({"F2"});
    ASSERT_TRUE(w.wait_for(TEMPLATES)) << w.screen();
    ASSERT_TRUE(w.wait_for("[x] Web server")) << w.screen();
    w.keys({"Space"});
    ASSERT_TRUE(w.wait_for("[ ] Web server")) << w.screen();
    w.keys({"Escape"});
    ASSERT_TRUE(w.wait_gone(TEMPLATES)) << w.screen();
    ASSERT_TRUE(w.wait_for(VERSIONS)) << w.screen();
    EXPECT_NE(w.screen().find(" Default "), std::string::npos) << w.screen();

    // Enter on the list is Next.
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_for(SUMMARY)) << w.screen();
    const std::string dir = w.home() + "/calivane/download/Linux/" + arch;
    ASSERT_TRUE(w.wait_for("[ Download ]")) << w.screen();
    EXPECT_NE(w.screen().find("   " + dir), std::string::npos) << w.screen();
    resize_keeps(w, SUMMARY);

    w.text("d");
    ASSERT_TRUE(w.wait_for("have been successfully downloaded to the")) << w.screen() << w.log();
    EXPECT_NE(w.screen().find(dir), std::string::npos) << w.screen();
    w.keys({"Enter"});
    EXPECT_EQ(w.tmux().wait_exit(60000), 0) << w.screen();

    // The download command with the same choices (the host's version, its
    // default set) in a home of its own.
    testkit::TempDir home;
    testkit::RunOptions opts;
    opts.timeout_seconds = 60;
    testkit::RunResult r = testkit::run_program(home.path(), {"download", "--repo", repo.url()}, opts);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string command_dir = home / ("calivane/download/Linux/" + arch);
    const std::set<std::string> files = files_under(command_dir);
    EXPECT_EQ(files_under(dir), files);
    for (const std::string &file : files)
        EXPECT_TRUE(file.find(".fastresume") != std::string::npos ||
                    testkit::read_file(dir + "/" + file) ==
                        testkit::read_file(command_dir + "/" + file))
            << file;
    EXPECT_NE(testkit::read_file(dir + "/README").find("Orvelle 4.7 for Linux"), std::string::npos);
}

TEST(RoadTest, InstallRunsTheInstallerOnTheTerminalAndEndsWithItsStatus) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    if (geteuid() != 0)
        GTEST_SKIP() << "the install road is root's";
    // Mail server comes from the seeder.
    testkit::FixtureRepo repo;
    const std::string arch = testkit::FixtureRepo::host_arch();
    testkit::TempDir record;
    WizardSession w(repository_conf(repo.url()), 80, 25,
                    {"FAKE_SFX_RECORD=" + record.path(), "FAKE_INSTALL_EXIT=7"});
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    w.text("N");
    ASSERT_TRUE(w.wait_for(CHECKS)) << w.screen();
    ASSERT_TRUE(w.wait_for("[ Back ]")) << w.screen();
    resize_keeps(w, CHECKS);
    const std::string checks = w.screen();
    ASSERT_EQ(checks.find("cannot proceed"), std::string::npos) << checks;
    w.text(checks.find("[ Ignore ]") != std::string::npos ? "i" : "n");

    // Components: Custom, then the templates of the host's version.
    ASSERT_TRUE(w.wait_for(COMPONENTS)) << w.screen();
    ASSERT_TRUE(w.wait_for("(*) Default")) << w.screen();
    resize_keeps(w, COMPONENTS);
    ASSERT_TRUE(w.click("( ) Custom")) << w.screen();
    ASSERT_TRUE(w.wait_for("(*) Custom")) << w.screen();
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_for(TEMPLATES)) << w.screen();
    ASSERT_TRUE(w.wait_for("[x] Web server")) << w.screen();
    resize_keeps(w, TEMPLATES);
    // The second row, Mail server, joins the first.
    w.keys({"Down", "Space"});
    ASSERT_TRUE(w.wait_for("[x] Mail server")) << w.screen();
    w.keys({"Enter"});

    ASSERT_TRUE(w.wait_for(SUMMARY)) << w.screen();
    ASSERT_TRUE(w.wait_for("[ Download ]")) << w.screen();
    EXPECT_NE(w.screen().find("Web server"), std::string::npos) << w.screen();
    // Back leads to the templates and keeps their marks.
    w.text("b");
    ASSERT_TRUE(w.wait_for(TEMPLATES)) << w.screen();
    ASSERT_TRUE(w.wait_for("[x] Mail server")) << w.screen();
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_for(SUMMARY)) << w.screen();
    ASSERT_TRUE(w.wait_for("[ Download ]")) << w.screen();
    const std::string summary = w.screen();
    EXPECT_NE(summary.find("Calivane is ready to be downloaded and installed."),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("Mail server"), std::string::npos) << summary;
    w.text("d");

    ASSERT_TRUE(w.wait_for(INSTALLATION)) << w.screen() << w.log();
    ASSERT_TRUE(w.wait_for("[ Install ]")) << w.screen();
    EXPECT_NE(w.screen().find("has been downloaded successfully."), std::string::npos)
        << w.screen();
    resize_keeps(w, INSTALLATION);
    // The installer writes over the wizard's screen, which the program's
    // end then gives back; its status is the program's.
    w.text("i");
    EXPECT_EQ(w.tmux().wait_exit(60000), 7) << w.screen() << w.log();

    // The download: the archive and both templates, as fetched.
    const std::string dir = w.home() + "/calivane/download/Linux/" + arch;
    const std::string sfx = "calivane-4.7.0-" + arch + ".sfx";
    EXPECT_TRUE(testkit::read_file(dir + "/" + sfx) == repo.file("payloads/" + sfx));
    const std::set<std::string> files = files_under(dir);
    for (const char *file : {"templates/web-server.tar", "templates/web-modules.tar",
                             "templates/mail-server.tar"})
        EXPECT_EQ(files.count(file), 1u) << file;

    // The installer's arguments are the install command's without --auto,
    // and its standard input is the terminal.
    const std::vector<std::string> sfx_args = lines_of_file(record / "sfx-args");
    ASSERT_EQ(sfx_args.size(), 5u);
    const std::string extracted = sfx_args[3];
    EXPECT_EQ(sfx_args, (std::vector<std::string>{dir + "/" + sfx, "-p", "-d", extracted,
                                                  "--extract"}));
    EXPECT_EQ(lines_of_file(record / "install-args"),
              (std::vector<std::string>{extracted + "/install", "--log-path",
                                        w.home() + "/calivane/logs/cvkitrunner.log",
                                        "--kitrunner", "--kitrunner-sfx", "--removedir", extracted,
                                        "--sfxtemplates=" + dir + "/templates"}));
    const std::vector<std::string> fds = lines_of_file(record / "install-fds");
    ASSERT_FALSE(fds.empty());
    EXPECT_EQ(fds[0].rfind("0 /dev/pts/", 0), 0u) << fds[0];
}

TEST(RoadTest, TheDownloadsReportIsShownAgainOverTheSummaryRebuilt) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    walk_through_resizes({
        .name = "the summary's information dialog",
        .reach = reach_download_report,
        .shown = DOWNLOADED,
        .under = SUMMARY,
        .answer =
            [](WizardSession &w, testkit::FixtureRepo &) {
                // Its OK ends the road, once, after the one download.
                w.keys({"Enter"});
                EXPECT_EQ(w.tmux().wait_exit(60000), 0) << w.screen();
                const std::string dir =
                    w.home() + "/calivane/download/Linux/" + testkit::FixtureRepo::host_arch();
                EXPECT_TRUE(testkit::exists(dir + "/README"));
                // One build failed, at 40 x 12; its error then followed the
                // terminal.
                EXPECT_EQ(lines_with(w.log(), "[WARN] [general] error creating screen"), 1u)
                    << w.log();
            },
    });
}

}  // namespace
