// The authentication dialog: its two forms, what Apply stores, and what
// Cancel, Escape and a resize leave alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config.h"
#include "fixtures/testkit.h"
#include "transport/http.h"
#include "wizard/auth_dialog.h"
#include "wizard/look.h"
#include "wizard_pty.h"

namespace {

using namespace wizard_test;

// Only code 407 names the proxy from ctx_.proxy; 401 and 0, the code before any response, both
// name the repository URL.
TEST_F(TextTest, AuthenticationNamesTheProxyOnlyFor407) {
    ctx_set_field(ctx_.proxy, "127.0.0.1:3128");
    ctx_set_field(ctx_.repository, "http://repo.example/cv");
    struct auth_case_t {
        int code;
        std::vector<std::string> lines;
    };
    const auth_case_t cases[] = {
        {407, {"Enter username and password for proxy", "</B>127.0.0.1:3128<!B>."}},
        {401,
         {"Enter username and password for repository", "</B>http://repo.example/cv<!B>."}},
        {0, {"Enter username and password for repository", "</B>http://repo.example/cv<!B>."}},
    };
    // The code is global HTTP state, so it is put back after the loop and later tests see what
    // they started with.
    int saved = http_last_response_code();
    for (const auth_case_t &c : cases) {
        http_restore_last_response_code(c.code);
        scr_lines_ptr lines(vec_new());
        ASSERT_EQ(scr_auth_text(lines.get(), &ctx_), 0);
        // Streaming the code names the failing case.
        EXPECT_EQ(texts(lines.get()), c.lines) << c.code;
    }
    http_restore_last_response_code(saved);
}

class AuthDialogTest : public WizardPtyTest {
protected:
    void SetUp() override {
        WizardPtyTest::SetUp();
        ctx_set_field(ctx_->proxy, "127.0.0.1:3128");
        ctx_set_field(ctx_->proxy_login, "kit");
        ctx_set_field(ctx_->proxy_passwd, "secret");
        // Builds proxy_credential from login and password, "kit:secret" here, which the resize
        // case expects unchanged at the end.
        config_build_proxy_credential(ctx_.get());
        ctx_set_field(ctx_->repository, "http://repo.example/cv");
        // The 12 by 60 screen under the dialog; the open count of 1 checked later is this screen
        // alone, so the dialog adds no screen of its own.
        under_ = scr_screen_open(12, 60, nullptr);
    }
    void TearDown() override {
        // A repository login stored by the 401 test is cleared so that it cannot reach the next
        // test.
        http_set_repository_login("", "");
        WizardPtyTest::TearDown();
    }
    // Runs the dialog; once it waits for a key, checks the screen and types.
    int auth_run(const std::vector<std::string> &shown, const std::string &typed) {
        return screen_.while_blocked(
            [&] {
                // The checks run before typing, so they see the dialog as first drawn, with the
                // fields' starting values.
                for (const std::string &text : shown)
                    EXPECT_TRUE(screen_.contains(text)) << text << "\n" << screen_.text();
                screen_.type(typed);
            },
            [&] { return scr_auth_run(under_, ctx_.get()); });
    }

    tui_form_t *under_ = nullptr;
};

TEST_F(AuthDialogTest, TheProxyFormStoresTheLoginForThisRunOnly) {
    // 407 picks the proxy form, filled from the context set in SetUp.
    http_restore_last_response_code(407);
    // Clear the name, type one with a blank after it, Tab, add to the
    // password, Enter.
    EXPECT_EQ(auth_run({"Proxy Authentication Required", "Enter username and password for proxy",
                        "127.0.0.1:3128.", "User Name: kit....", "Password:  ******...."},
                       "\x15new \x0e/ \r"),
              SCR_NEXT);
    // The blank typed after the name is dropped, while the password keeps its trailing "/ ".
    EXPECT_STREQ(ctx_->proxy_login, "new");
    EXPECT_STREQ(ctx_->proxy_passwd, "secret/ ");
    // The credential is rebuilt from the new pair as name:password.
    EXPECT_STREQ(ctx_->proxy_credential, "new:secret/ ");
    // Nothing goes to the configuration file; the login holds for this run only.
    EXPECT_FALSE(testkit::exists(ctx_->conf_path));
    EXPECT_EQ(scr_screen_open_count(), 1);
}

TEST_F(AuthDialogTest, CancelEscapeAndAResizeStoreNothing) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    http_restore_last_response_code(407);
    struct leave_case_t {
        const char *typed;
        int result;
    };
    // Back-tab from the name reaches the buttons at Cancel.
    const leave_case_t cases[] = {{"x\x1b", SCR_BACK}, {"x\x10\r", SCR_BACK}};
    // Each case first types an x into the name, so an unchanged login shows the typed text was
    // thrown away.
    for (const leave_case_t &c : cases) {
        EXPECT_EQ(auth_run({}, c.typed), c.result) << c.typed;
        EXPECT_STREQ(ctx_->proxy_login, "kit");
    }
    // An x is queued before the resize; like the cases above, it must not reach the login.
    key('x');
    push();
    EXPECT_EQ(screen_.resize_while_blocked(30, 90,
                                           [&] { return scr_auth_run(under_, ctx_.get()); }),
              SCR_REBUILD);
    EXPECT_STREQ(ctx_->proxy_login, "kit");
    // Still the credential built in SetUp.
    EXPECT_STREQ(ctx_->proxy_credential, "kit:secret");
}

TEST_F(AuthDialogTest, TheRepositoryFormKeepsTheLoginOutOfTheContext) {
    http_restore_last_response_code(401);
    // Unlike the proxy fields, the repository fields start empty.
    EXPECT_EQ(auth_run({"Authorization Required", "Enter username and password for repository",
                        "http://repo.example/cv.", "User Name: ....", "Password:  ...."},
                       "reader\x0epass\r"),
              SCR_NEXT);
    EXPECT_STREQ(ctx_->proxy_login, "kit");
    EXPECT_STREQ(ctx_->proxy_passwd, "secret");
    EXPECT_FALSE(testkit::exists(ctx_->conf_path));
    // The typed password must not show up in the log.
    EXPECT_EQ(log_.text().find("pass"), std::string::npos) << log_.text();
}

TEST_F(AuthDialogTest, OpenedManyTimesItLeavesNothingBehind) {
    http_restore_last_response_code(407);
    // Live counts before the rounds; equal counts after show that each round frees what it made.
    int widgets = live(g_tui_all_widgets);
    int forms = live(g_tui_all_forms);
    for (int round = 0; round < 25; ++round) {
        // 27 is Escape, which closes the dialog with SCR_BACK.
        key(27);
        push();
        EXPECT_EQ(scr_auth_run(under_, ctx_.get()), SCR_BACK);
    }
    EXPECT_EQ(live(g_tui_all_widgets), widgets);
    EXPECT_EQ(live(g_tui_all_forms), forms);
    EXPECT_EQ(scr_screen_open_count(), 1);
}

}  // namespace
