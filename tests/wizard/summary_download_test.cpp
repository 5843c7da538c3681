// The summary's Download on a pseudo-terminal against the loopback
// repository: the download-only road with its README files and the
// information dialog, the install road on to the installation screen, a
// failed download, and the proxy's refusal with the authentication dialog.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "fixtures/poll.h"
#include "fixtures/repo/fixture_repo.h"
#include "fixtures/servers.h"
#include "viewer_screens.h"
#include "wizard/screen_summary.h"

namespace {

using namespace wizard_test;
using namespace std::chrono_literals;

class SummaryDownloadTest : public ViewerScreenTest {
protected:
    static testkit::RepoOptions web_seeds_only() {
        testkit::RepoOptions options;
        options.seeder = false;
        return options;
    }
    void use(const testkit::FixtureRepo &repo) {
        ctx_set_field(ctx_->repository, repo.url().c_str());
        load_index(repo.root() + "/cvkitrunner/data/index.xml");
    }
    // Runs the summary with the keys queued.
    int run_summary(std::initializer_list<int> ks) {
        tui_form_t *form = scr_summary_create(ctx_.get());
        EXPECT_NE(form, nullptr);
        if (form == nullptr)
            return -1;
        keys(ks);
        return run_viewer(form, scr_summary_handle_button);
    }
    static int occurrences(const std::string &out, const std::string &text) {
        int n = 0;
        for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1))
            ++n;
        return n;
    }
    const std::string arch_ = testkit::FixtureRepo::host_arch();
};

TEST_F(SummaryDownloadTest, TheDownloadOnlyRoadWritesTheReadmesAndSaysWhere) {
    testkit::FixtureRepo repo(web_seeds_only());
    use(repo);
    version_t *windows = version("w2k3", "x86_64", "4.6.1");
    // As the welcome screen's look at the host marks it.
    windows->foreign_platform = 1;
    choose_download({{version("Linux", arch_, "4.7.0"), COMPONENTS_DEFAULT},
                     {windows, COMPONENTS_FULL}});
    ctx_->wizard_state = WIZ_SUMMARY;
    // Download; then OK on the information dialog.
    EXPECT_EQ(run_summary({'d', KEY_ENTER}), SCR_NEXT) << log_.text();
    for (const std::string &line :
         {std::string("The selected Calivane version(s) have been successfully downloaded to the"),
          std::string("following directories:"),
          std::string(ctx_->download_dir) + "/<platform>/<architecture>",
          std::string("In each directory you can find README file with additional information"),
          std::string("on the installation.")})
        EXPECT_TRUE(screen_.wait_for_output(line)) << line;
    const std::string linux_dir = version_dir("Linux", arch_);
    const std::string windows_dir = version_dir("w2k3", "x86_64");
    EXPECT_EQ(testkit::read_file(linux_dir + "/calivane-4.7.0-" + arch_ + ".sfx"),
              repo.file("payloads/calivane-4.7.0-" + arch_ + ".sfx"));
    EXPECT_EQ(testkit::read_file(windows_dir + "/calivane4.6_x86_64.exe"),
              repo.file("payloads/calivane4.6_x86_64.exe"));
    EXPECT_NE(testkit::read_file(linux_dir + "/README").find("Orvelle 4.7 for Linux"),
              std::string::npos);
    EXPECT_NE(testkit::read_file(windows_dir + "/README").find("Orvelle 4.6 for Windows"),
              std::string::npos);
    EXPECT_EQ(g_summary.hotkeys, nullptr);
    scr_summary_leave(SCR_NEXT, ctx_.get());
    EXPECT_EQ(ctx_->wizard_state, WIZ_FINISHED);
}

TEST_F(SummaryDownloadTest, TheInstallRoadDownloadsItsVersionAndGoesOnToTheInstallation) {
    testkit::FixtureRepo repo(web_seeds_only());
    use(repo);
    choose_install(version("Linux", arch_, "4.7.0"), TEMPLATE_SET_DEFAULT);
    EXPECT_EQ(run_summary({'D'}), SCR_NEXT) << log_.text();
    const std::string dir = version_dir("Linux", arch_);
    EXPECT_EQ(testkit::read_file(dir + "/calivane-4.7.0-" + arch_ + ".sfx"),
              repo.file("payloads/calivane-4.7.0-" + arch_ + ".sfx"));
    EXPECT_EQ(testkit::read_file(dir + "/templates/web-server.tar"),
              repo.file("payloads/web-server.tar"));
    // Nothing to tell before the installation: no README, no information
    // dialog.
    EXPECT_FALSE(testkit::exists(dir + "/README"));
    EXPECT_EQ(occurrences(screen_.output(), "following director"), 0);
    scr_summary_leave(SCR_NEXT, ctx_.get());
    EXPECT_EQ(ctx_->wizard_state, WIZ_INSTALL);
}

TEST_F(SummaryDownloadTest, ASignalDuringTheUpdatesStaysOnTheSummary) {
    testkit::FixtureRepo repo(web_seeds_only());
    testkit::TrickleServer stalled;
    std::string index = repo.file("cvkitrunner/data/index.xml");
    const std::string list = repo.web().url("/updates/list.xml");
    ASSERT_NE(index.find(list), std::string::npos);
    index.replace(index.find(list), list.size(), stalled.url("/updates/list.xml"));
    repo.write("cvkitrunner/data/index.xml", index);
    use(repo);
    choose_install(version("Linux", arch_, "4.7.0"), TEMPLATE_SET_DEFAULT);
    // The flag as the signal's handler raises it, once the list is under
    // way (at the limit too: nothing else ends the stalled fetch).
    std::atomic<bool> under_way = false;
    std::thread signal([&] {
        under_way = testkit::poll_until(
            [&] { return stalled.requests().find("/updates/list.xml") != std::string::npos; },
            60s);
        g_terminate_requested = 1;
    });
    // Download; then Back, where the summary waits for a key again.
    const int result = run_summary({'d', 'b'});
    signal.join();
    g_terminate_requested = 0;
    EXPECT_TRUE(under_way);
    EXPECT_EQ(result, SCR_BACK) << log_.text();
    EXPECT_NE(log_.text().find("[INFO] [transport] download was terminated by user"),
              std::string::npos);
}

TEST_F(SummaryDownloadTest, AFailedDownloadShowsTheReasonAndStays) {
    testkit::FixtureRepo repo(web_seeds_only());
    use(repo);
    ctx_set_field(ctx_->repository, "http://127.0.0.1:9");
    choose_install(version("Linux", arch_, "4.7.0"), TEMPLATE_SET_DEFAULT);
    // Download fails; OK on the error; Download may be chosen again; then
    // Back.
    EXPECT_EQ(run_summary({'d', KEY_ENTER, 'd', KEY_ENTER, 'b'}), SCR_BACK);
    EXPECT_TRUE(screen_.wait_for_output("Error!"));
    // Each Download ran and failed.
    EXPECT_EQ(occurrences(log_.text(), "could not connect to repository or proxy"), 2)
        << log_.text();
    EXPECT_EQ(occurrences(screen_.output(), "Proxy Authentication Required"), 0);
    EXPECT_FALSE(testkit::exists(version_dir("Linux", arch_) + "/README"));
}

TEST_F(SummaryDownloadTest, TheProxysRefusalAsksForTheLoginAndApplyDownloadsAgain) {
    testkit::FixtureRepo repo(web_seeds_only());
    testkit::SquidProxy squid("kit", "right pass");
    use(repo);
    ctx_set_field(ctx_->proxy, squid.address().c_str());
    ctx_->proxy_enabled = 1;
    choose_install(version("Linux", arch_, "4.7.0"), TEMPLATE_SET_DEFAULT);
    // A wrong password: Apply repeats the download, which the proxy refuses
    // again; Escape in the dialog shows the reason, OK on it, then Back.
    key('d');
    text("kit");
    key(KEY_DOWN);
    text("wrong");
    keys({KEY_ENTER, 27, KEY_ENTER, 'b'});
    EXPECT_EQ(run_summary({}), SCR_BACK);
    EXPECT_TRUE(screen_.wait_for_output("Error!"));
    EXPECT_TRUE(screen_.wait_for_output("Proxy Authentication Required"));
    EXPECT_STREQ(ctx_->proxy_login, "kit");
    // The download ran twice, refused both times.
    EXPECT_EQ(occurrences(log_.text(), "calivane-4.7.0-" + arch_ + ".sfx.torrent\n"), 2)
        << log_.text();
    EXPECT_NE(log_.text().find("[transport] proxy authentication failed (407"),
              std::string::npos);
    EXPECT_FALSE(testkit::exists(version_dir("Linux", arch_) + "/README"));
}

}  // namespace
