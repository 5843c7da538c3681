// The welcome screen, the settings screen and the authentication dialog on a
// pseudo-terminal.
#include <sys/stat.h>

#include <string>

#include "checks/checks.h"
#include "core/config.h"
#include "fixtures/repo/fixture_repo.h"
#include "transport/http.h"
#include "wizard/auth_dialog.h"
#include "wizard/look.h"
#include "wizard/screen_settings.h"
#include "wizard/screen_welcome.h"
#include "wizard_pty.h"

namespace {

using namespace wizard_test;

// Returns only the permission bits of the path (st_mode masked with 07777), or -1 when stat fails,
// so a missing file never matches a mode such as 0600.
int mode_of(const std::string &path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Runs the wizard screens on the pty fixture of WizardPtyTest and adds only retype, for fields
// that start with a value.
class ScreensTest : public WizardPtyTest {
protected:
    // Clears the focused field and types the text into it.
    void retype(const std::string &t) {
        // The clearing key must be queued before the text, or the typed text would join whatever
        // the field already held.
        key(21);
        text(t);
    }
};

// With can_install set and download_only starting at 1, the keys choose the first action in the
// list and then leave by "c". The run resets download_only to 0, sets next_step to STEP_SETTINGS
// and leaves g_welcome_buttons null.
TEST_F(ScreensTest, WelcomeOffersRootTheChoiceItKeeps) {
    ctx_->can_install = 1;
    ctx_->download_only = 1;
    tui_form_t *form = scr_welcome_create(ctx_.get());
    ASSERT_NE(form, nullptr);
    // The welcome form is 19 rows high here and 20 in the other-user case, so its height depends
    // on which variant is built.
    EXPECT_EQ(scr_place(form).height, 12 + 7);
    EXPECT_EQ(scr_place(form).width, 76);
    tui_form_refresh(form);
    EXPECT_TRUE(screen_.contains("Welcome to Calivane Orvelle Kitrunner")) << screen_.text();
    // The log path is shown followed directly by a period.
    EXPECT_TRUE(screen_.contains(std::string(ctx_->log_path) + ".")) << screen_.text();
    // Back-tab from the buttons reaches the list; Space there chooses the
    // first action; "c" on the buttons leads to the settings.
    keys({KEY_BTAB, KEY_BTAB, KEY_UP, ' ', '\t', 'c'});
    // The run's own result is SCR_NEXT even when "c" was pressed; the step that follows is read
    // from next_step.
    EXPECT_EQ(run(form, scr_welcome_handle_key), SCR_NEXT);
    EXPECT_EQ(ctx_->download_only, 0);
    EXPECT_EQ(ctx_->next_step, STEP_SETTINGS);
    EXPECT_EQ(g_welcome_buttons, nullptr);
}

// With can_install clear, the screen only describes the action to be performed and does not offer
// the install choice.
TEST_F(ScreensTest, WelcomeTellsOtherUsersTheyOnlyDownload) {
    ctx_->can_install = 0;
    ctx_->download_only = 1;
    tui_form_t *form = scr_welcome_create(ctx_.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(scr_place(form).height, 15 + 5);
    tui_form_refresh(form);
    EXPECT_TRUE(screen_.contains("The following action will be performed:")) << screen_.text();
    EXPECT_FALSE(screen_.contains("Download and install")) << screen_.text();
    // The form was drawn but never run, so the test closes it itself.
    scr_screen_close(form);
}

TEST_F(ScreensTest, WelcomeShowsAFailedFetchAndStays) {
    // The repository points at a local port where no connection is made, so the fetch started by
    // Next fails.
    ctx_set_field(ctx_->repository, "http://127.0.0.1:9");
    tui_form_t *form = scr_welcome_create(ctx_.get());
    ASSERT_NE(form, nullptr);
    // Next fails; the error dialog takes Enter; then Quit and No.
    keys({'n', KEY_ENTER, 'c'});
    // The failed fetch does not end the run, so the later "c" still ends it with SCR_NEXT.
    EXPECT_EQ(run(form, scr_welcome_handle_key), SCR_NEXT);
    EXPECT_TRUE(screen_.wait_for_output("Error!"));
    EXPECT_NE(log_.text().find("[transport] could not connect to repository or proxy"),
              std::string::npos)
        << log_.text();
    // A failed fetch leaves the version list empty.
    EXPECT_EQ(vec_count(ctx_->versions), 0);
}

// Each round resets checks_result to CHECKS_FAILED and empties selected_versions, so any change to
// either comes from that round's Next.
TEST_F(ScreensTest, WelcomeNextLoadsTheIndexAndOnTheDownloadRoadFindsTheHost) {
    testkit::RepoOptions options;
    options.seeder = false;
    testkit::FixtureRepo repo(options);
    ctx_set_field(ctx_->repository, repo.url().c_str());
    for (int download_only : {0, 1}) {
        ctx_->download_only = download_only;
        ctx_->checks_result = CHECKS_FAILED;
        vec_resize(ctx_->selected_versions, 0);
        tui_form_t *form = scr_welcome_create(ctx_.get());
        ASSERT_NE(form, nullptr);
        key('N');
        EXPECT_EQ(run(form, scr_welcome_handle_key), SCR_NEXT) << log_.text();
        EXPECT_EQ(ctx_->next_step, STEP_PROCEED);
        // The fixture repository's index yields 4 versions.
        ASSERT_EQ(vec_count(ctx_->versions), 4);
        // With download_only set, the checks result is left as it was, the host platform is found,
        // and at least one version is selected. Without it, checks_result returns to
        // CHECKS_NOT_RUN and nothing is selected.
        if (download_only) {
            EXPECT_EQ(ctx_->checks_result, CHECKS_FAILED);
            EXPECT_STREQ(ctx_->host_platform, "Linux");
            EXPECT_GE(vec_count(ctx_->selected_versions), 1);
        } else {
            EXPECT_EQ(ctx_->checks_result, CHECKS_NOT_RUN);
            EXPECT_EQ(vec_count(ctx_->selected_versions), 0);
        }
    }
}

// The six fields are walked in order with KEY_DOWN: repository, proxy, login, password, download
// directory and temporary directory. Enter on the last field saves and returns SCR_BACK.
TEST_F(ScreensTest, SettingsSaveWhatWasTypedIntoTheFile) {
    ctx_set_field(ctx_->repository, "http://repo.example/cv");
    ctx_set_field(ctx_->proxy_passwd, "old");
    tui_form_t *form = scr_settings_create(ctx_.get());
    ASSERT_NE(form, nullptr);
    tui_form_refresh(form);
    EXPECT_TRUE(screen_.contains("Repository URL:         http://repo.example/cv"))
        << screen_.text();
    // The stored password "old" shows as three stars followed by the field's fill dots.
    EXPECT_TRUE(screen_.contains("Proxy password:         ***....")) << screen_.text();
    EXPECT_TRUE(screen_.contains(std::string(ctx_->conf_path) + " file.")) << screen_.text();

    // The focus starts on the repository field. The trailing slash and blank typed here are
    // dropped when the value is stored.
    retype("http://other.example/cv/ ");
    key(KEY_DOWN);
    text("127.0.0.1:3128");
    key(KEY_DOWN);
    text("kit");
    key(KEY_DOWN);
    // The password keeps its slash and its blanks exactly as typed.
    retype("p w/ ");
    key(KEY_DOWN);
    retype(home_ / "new/downloads/");
    key(KEY_DOWN);
    retype(home_ / "new/tmp");
    key(KEY_ENTER);
    EXPECT_EQ(run(form, scr_settings_handle_key), SCR_BACK);

    EXPECT_STREQ(ctx_->repository, "http://other.example/cv");
    EXPECT_STREQ(ctx_->proxy_passwd, "p w/ ");
    // The credential is the login and the password joined by a colon.
    EXPECT_STREQ(ctx_->proxy_credential, "kit:p w/ ");
    EXPECT_EQ(ctx_->proxy_enabled, 1);
    // The file holds one KEY = value line per field, in field order, with the trailing slashes of
    // both directories removed.
    EXPECT_EQ(testkit::read_file(ctx_->conf_path),
              "REPOSITORY = http://other.example/cv\n"
              "PROXY = 127.0.0.1:3128\n"
              "PROXY_LOGIN = kit\n"
              "PROXY_PASSWD = p w/ \n"
              "DOWNLOAD_DIR = " + home_ / "new/downloads" + "\n"
              "TEMPORARY_DIR = " + home_ / "new/tmp" + "\n");
    // The saved file is readable and writable by its owner only.
    EXPECT_EQ(mode_of(ctx_->conf_path), 0600);
    // Saving also creates the download directory.
    EXPECT_TRUE(testkit::exists(home_ / "new/downloads"));
}

TEST_F(ScreensTest, SettingsThatCannotBeStoredStoreNothing) {
    ctx_set_field(ctx_->repository, "http://repo.example/cv");
    tui_form_t *form = scr_settings_create(ctx_.get());
    ASSERT_NE(form, nullptr);
    retype("http://changed.example");
    // Four downs from the repository field land on the download directory.
    for (int i = 0; i < 4; ++i)
        key(KEY_DOWN);
    key(21);  // an empty download directory cannot be made
    // Ok fails with the error shown; Escape then goes back.
    keys({KEY_UP, KEY_DOWN, KEY_ENTER, KEY_ENTER, 27});
    EXPECT_EQ(run(form, scr_settings_handle_key), SCR_BACK);
    // Because saving failed, the repository keeps its old value even though it was retyped, and no
    // file is written.
    EXPECT_STREQ(ctx_->repository, "http://repo.example/cv");
    EXPECT_TRUE(screen_.wait_for_output("Error!"));
    EXPECT_NE(log_.text().find("[general] error creating path"), std::string::npos);
    EXPECT_FALSE(testkit::exists(ctx_->conf_path));
}

// KEY_UP on the first field wraps to the buttons instead of staying put.
TEST_F(ScreensTest, SettingsArrowsWalkTheFieldsAndWrapToTheButtons) {
    tui_form_t *form = scr_settings_create(ctx_.get());
    ASSERT_NE(form, nullptr);
    // Up from the first field reaches the buttons (Cancel current): Enter
    // cancels, and nothing is written.
    keys({KEY_UP, KEY_ENTER});
    EXPECT_EQ(run(form, scr_settings_handle_key), SCR_BACK);
    EXPECT_FALSE(testkit::exists(ctx_->conf_path));
}

// Gives the dialog a proxy with the login kit and the password secret, a built credential and a
// repository. It also opens a 12 x 60 screen beneath the dialog, which stays open after every run.
class AuthDialogTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        ctx_set_field(ctx_->proxy, "127.0.0.1:3128");
        ctx_set_field(ctx_->proxy_login, "kit");
        ctx_set_field(ctx_->proxy_passwd, "secret");
        config_build_proxy_credential(ctx_.get());
        ctx_set_field(ctx_->repository, "http://repo.example/cv");
        under_ = scr_screen_open(12, 60, nullptr);
    }
    void TearDown() override {
        // The repository form passes its login to the HTTP layer, so it is cleared here to keep it
        // out of later tests.
        http_set_repository_login("", "");
        ScreensTest::TearDown();
    }
    tui_form_t *under_ = nullptr;
};

// Runs the dialog; once it waits for a key, checks the screen and types.
int auth_run(testkit::PtyScreen &screen, tui_form_t *under, context_t *ctx,
             const std::vector<std::string> &shown, const std::string &typed) {
    // while_blocked runs the first lambda once the dialog waits for a key, so the checks see the
    // drawn dialog before the keys arrive.
    return screen.while_blocked(
        [&] {
            for (const std::string &text : shown)
                EXPECT_TRUE(screen.contains(text)) << text << "\n" << screen.text();
            screen.type(typed);
        },
        [&] { return scr_auth_run(under, ctx); });
}

TEST_F(AuthDialogTest, TheProxyFormStoresTheLoginForThisRunOnly) {
    // Response code 407 selects the proxy form; 401 selects the repository form.
    http_restore_last_response_code(407);
    // Clear the name, type one with a blank after it, Tab, add to the
    // password, Enter.
    EXPECT_EQ(auth_run(screen_, under_, ctx_.get(),
                       {"Proxy Authentication Required", "Enter username and password for proxy",
                        "127.0.0.1:3128.", "User Name: kit....", "Password:  ******...."},
                       "\x15new \x0e/ \r"),
              SCR_NEXT);
    // The name field was cleared and the blank typed after "new" is trimmed, while the password
    // keeps "/ " as typed. Nothing reaches the config file, and only under_ stays open.
    EXPECT_STREQ(ctx_->proxy_login, "new");
    EXPECT_STREQ(ctx_->proxy_passwd, "secret/ ");
    EXPECT_STREQ(ctx_->proxy_credential, "new:secret/ ");
    EXPECT_FALSE(testkit::exists(ctx_->conf_path));
    EXPECT_EQ(scr_screen_open_count(), 1);
}

TEST_F(AuthDialogTest, CancelEscapeAndAResizeStoreNothing) {
    http_restore_last_response_code(407);
    struct leave_case_t {
        const char *typed;
        int result;
    };
    // Back-tab from the name reaches the buttons at Cancel.
    const leave_case_t cases[] = {{"x\x1b", SCR_BACK}, {"x\x10\r", SCR_BACK}};
    // Each case types into the name and then leaves, and the login keeps its earlier value.
    for (const leave_case_t &c : cases) {
        EXPECT_EQ(auth_run(screen_, under_, ctx_.get(), {}, c.typed), c.result) << c.typed;
        EXPECT_STREQ(ctx_->proxy_login, "kit");
    }
    // The queued 'x' keeps the dialog reading while the terminal is resized; it ends with
    // SCR_REBUILD and leaves both the login and the credential unchanged.
    key('x');
    push();
    EXPECT_EQ(screen_.resize_while_blocked(30, 90, [&] { return scr_auth_run(under_, ctx_.get()); }),
              SCR_REBUILD);
    EXPECT_STREQ(ctx_->proxy_login, "kit");
    EXPECT_STREQ(ctx_->proxy_credential, "kit:secret");
}

TEST_F(AuthDialogTest, TheRepositoryFormKeepsTheLoginOutOfTheContext) {
    // The repository form starts with empty fields and changes none of the proxy values in the
    // context.
    http_restore_last_response_code(401);
    EXPECT_EQ(auth_run(screen_, under_, ctx_.get(),
                       {"Authorization Required", "Enter username and password for repository",
                        "http://repo.example/cv.", "User Name: ....", "Password:  ...."},
                       "reader\x0epass\r"),
              SCR_NEXT);
    EXPECT_STREQ(ctx_->proxy_login, "kit");
    EXPECT_STREQ(ctx_->proxy_passwd, "secret");
    EXPECT_FALSE(testkit::exists(ctx_->conf_path));
    // The typed password never appears in the log.
    EXPECT_EQ(log_.text().find("pass"), std::string::npos) << log_.text();
}

TEST_F(AuthDialogTest, OpenedManyTimesItLeavesNothingBehind) {
    http_restore_last_response_code(407);
    int widgets = live(g_tui_all_widgets);
    int forms = live(g_tui_all_forms);
    // Each round opens the dialog and leaves it by Escape. Afterwards the counts of live widgets
    // and forms match those taken before the loop.
    for (int round = 0; round < 25; ++round) {
        key(27);
        push();
        EXPECT_EQ(scr_auth_run(under_, ctx_.get()), SCR_BACK);
    }
    EXPECT_EQ(live(g_tui_all_widgets), widgets);
    EXPECT_EQ(live(g_tui_all_forms), forms);
    EXPECT_EQ(scr_screen_open_count(), 1);
}

}  // namespace
