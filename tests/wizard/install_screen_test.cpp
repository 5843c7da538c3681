// The installation screen on a pseudo-terminal: its lines, buttons and
// hotkeys with the states that follow, a failed and a cancelled extraction
// of the fixture's archive. Its installer, which ends the program, runs in
// the tmux test of the wizard's last screens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "fixtures/poll.h"
#include "viewer_screens.h"
#include "wizard/look.h"
#include "wizard/screen_install.h"

namespace {

using namespace wizard_test;
using namespace std::chrono_literals;

// Each test starts on the installation screen with one Linux x86_64 version chosen for install
// with the default template set; TearDown clears the two variables the failure and cancel tests
// set, so a status or a delay cannot reach a later test.
class InstallScreenTest : public ViewerScreenTest {
protected:
    void SetUp() override {
        ViewerScreenTest::SetUp();
        // The base SetUp runs first because it makes ctx_; the version is added to ctx_->versions
        // before choose_install takes it.
        version_ = index_version_new();
        version_->platform = "Linux";
        version_->arch = "x86_64";
        version_->name = "Calivane Orvelle 4.7";
        version_->archive_file = "payloads/calivane.sfx";
        vec_append(ctx_->versions, version_);
        choose_install(version_, TEMPLATE_SET_DEFAULT);
        ctx_->wizard_state = WIZ_INSTALL;
    }
    void TearDown() override {
        unsetenv("FAKE_SFX_EXIT");
        unsetenv("FAKE_SFX_SLEEP");
        ViewerScreenTest::TearDown();
    }
    // This is the path the failure test expects in the log: the Linux x86_64 version directory
    // plus the file name from archive_file.
    std::string archive() const { return version_dir("Linux", "x86_64") + "/calivane.sfx"; }
    // Copies the fixture's fake archive to that path with mode 0755 so it can be run; until this
    // is called there is no archive.
    void write_archive() {
        testkit::write_file(archive(),
                            testkit::read_file(testkit::fixtures_dir() + "/repo/fake-sfx"), 0755);
    }
    version_t *version_ = nullptr;
};

// Long values are cut before the line is built: the name to 20 columns, which gives "Calivane
// Orvelle 4.7", and the arch to 8, which gives "x86_64_v" from "x86_64_v2_long".
TEST_F(InstallScreenTest, TheLinesTitleAndButtons) {
    scr_lines_ptr lines(vec_new());
    version_->name = "Calivane Orvelle 4.7 with a long name";
    version_->arch = "x86_64_v2_long";
    ASSERT_EQ(scr_install_text(lines.get(), ctx_.get()), 0);
    EXPECT_EQ(texts(lines.get()),
              (std::vector<std::string>{
                  "Calivane Orvelle 4.7 for Linux x86_64_v has been downloaded successfully.",
                  " ", "The Calivane Orvelle installation is ready to be started.", " "}));

    tui_form_t *form = scr_install_create(ctx_.get());
    ASSERT_NE(form, nullptr);
    tui_form_refresh(form);
    for (const char *shown : {"┤ Installation ├", "has been downloaded successfully.", "[ Quit ]",
                              "[ Back ]", "[ Install ]"})
        EXPECT_TRUE(screen_.contains(shown)) << shown << "\n" << screen_.text();
    testkit::ScreenPos install = screen_.find("[ Install ]");
    // Two cells into "[ Install ]" is its first letter, which is drawn in reverse video when the
    // screen opens.
    EXPECT_TRUE(screen_.cell(install.y, install.x + 2).attrs & A_REVERSE);
    scr_screen_close(form);
    // Closing the screen leaves g_install without hotkeys.
    EXPECT_EQ(g_install.hotkeys, nullptr);
}

TEST_F(InstallScreenTest, TheVersionsNameIsCutInColumnsAndShownAsWritten) {
    scr_lines_ptr lines(vec_new());
    // 20 columns hold "Édition </B>spéciale" whole; the rest goes.
    version_->name = "\xc3\x89" "dition </B>sp\xc3\xa9" "ciale 4.7";
    ASSERT_EQ(scr_install_text(lines.get(), ctx_.get()), 0);
    // The text line escapes "<" with a backslash, while the drawn screen shows the name as
    // written, markup and all.
    EXPECT_EQ(texts(lines.get())[0], "\xc3\x89" "dition \\</B>sp\xc3\xa9" "ciale for Linux "
                                     "x86_64 has been downloaded successfully.");
    tui_form_t *form = scr_install_create(ctx_.get());
    ASSERT_NE(form, nullptr);
    tui_form_refresh(form);
    EXPECT_TRUE(screen_.contains("\xc3\x89" "dition </B>sp\xc3\xa9" "ciale for Linux x86_64"))
        << screen_.text();
    scr_screen_close(form);
}

TEST_F(InstallScreenTest, BackLeadsToTheSummaryAndQuitAsksFirst) {
    struct key_case_t {
        std::vector<int> keys;
        const char *click;  // a button clicked after the keys, or none
    };
    // The first three cases reach Back in three ways: its hotkey in lower case, its hotkey in
    // upper case, or moving left onto it and pressing Space. The last case answers No to the exit
    // question three times, after Escape, q and Q, and then clicks Back.
    const key_case_t cases[] = {
        {{'b'}, nullptr},
        {{'B'}, nullptr},
        {{KEY_LEFT, ' '}, nullptr},
        {{27, 'n', 'q', 'n', 'Q', 'n'}, "[ Back ]"},
    };
    for (const key_case_t &c : cases) {
        // The state is reset on each round, since the previous round's leave moved it to
        // WIZ_SUMMARY.
        ctx_->wizard_state = WIZ_INSTALL;
        tui_form_t *form = scr_install_create(ctx_.get());
        ASSERT_NE(form, nullptr);
        tui_form_refresh(form);
        for (int k : c.keys)
            key(k);
        if (c.click != nullptr) {
            ASSERT_TRUE(click_on(c.click));
        }
        EXPECT_EQ(run_viewer(form, scr_install_handle_button), SCR_BACK) << c.keys.front();
        EXPECT_EQ(g_install.hotkeys, nullptr);
        scr_install_leave(SCR_BACK, ctx_.get());
        EXPECT_EQ(ctx_->wizard_state, WIZ_SUMMARY);
    }
    EXPECT_TRUE(screen_.wait_for_output("Exit now?"));
}

TEST_F(InstallScreenTest, AFailedExtractionShowsTheReasonAndStays) {
    struct failure_case_t {
        bool archive;
        const char *exit;  // the archive's status
        std::string logged;
    };
    // The order matters because write_archive leaves the file behind: the first case sees no
    // archive, and the second sees one that exits with status 3, which its log line then carries.
    const failure_case_t cases[] = {
        {false, nullptr, "[general] error extracting file " + archive()},
        {true, "3", "[general] error extracting file " + archive() + " (exit code 3)"},
    };
    for (const failure_case_t &c : cases) {
        if (c.archive)
            write_archive();
        if (c.exit != nullptr)
            setenv("FAKE_SFX_EXIT", c.exit, 1);
        tui_form_t *form = scr_install_create(ctx_.get());
        ASSERT_NE(form, nullptr);
        // Install fails; OK on the error; then Back.
        keys({'i', KEY_ENTER, 'b'});
        EXPECT_EQ(run_viewer(form, scr_install_handle_button), SCR_BACK);
        EXPECT_NE(log_.text().find(c.logged), std::string::npos) << log_.text();
        EXPECT_TRUE(screen_.wait_for_output("Error!"));
    }
    // Neither failure gets as far as a log line containing "executing".
    EXPECT_EQ(log_.text().find("executing"), std::string::npos) << log_.text();
}

TEST_F(InstallScreenTest, ACancelledExtractionStaysWithoutAMessage) {
    write_archive();
    // The fake archive gets a delay of 120, so the extraction is still running when the user
    // thread cancels it.
    setenv("FAKE_SFX_SLEEP", "120", 1);
    tui_form_t *form = scr_install_create(ctx_.get());
    ASSERT_NE(form, nullptr);
    key('i');
    push();
    // Once the archive reports its progress: Enter asks, Tab and Enter
    // answer Yes; then Back on the screen that stayed.
    std::thread user([&] {
        // Each wait gives up after 20 seconds, and the thread then returns without typing the
        // rest.
        if (!screen_.wait_for_output("42%", 20000))
            return;
        screen_.type("\r");
        if (!screen_.wait_for_output("Cancel extraction?", 20000))
            return;
        screen_.type("\t\r");
        testkit::poll_until(
            [&] { return log_.text().find("terminated by user") != std::string::npos; }, 20s);
        screen_.type("b");
    });
    // The viewer loop runs on this thread while the other thread types, and that thread is joined
    // before the form is closed.
    const int result = scr_run_viewer(form, ctx_.get(), main_, scr_install_handle_button);
    user.join();
    scr_screen_close(form);
    EXPECT_EQ(result, SCR_BACK);
    EXPECT_NE(log_.text().find("[general] extraction process was terminated by user"),
              std::string::npos)
        << log_.text();
    // A cancel by the user is logged but brings no error dialog.
    EXPECT_FALSE(screen_.output().find("Error!") != std::string::npos) << screen_.text();
}

}  // namespace
