// The settings screen: its text, and on a pseudo-terminal the fields it
// shows, stores and saves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wizard/look.h"
#include "wizard/screen_settings.h"
#include "wizard_pty.h"

namespace {

using namespace wizard_test;

class SettingsTest : public WizardPtyTest {};

TEST_F(TextTest, SettingsNameTheConfigurationFile) {
    ASSERT_EQ(scr_settings_text(lines_.get(), "/root/calivane/conf"), 0);
    EXPECT_EQ(texts(lines_.get()),
              (std::vector<std::string>{
                  "The repository details below are taken from the",
                  "</B>/root/calivane/conf<!B> file.",
                  "Leave them as is or provide another path and credentials for",
                  "retrieving the Calivane Orvelle installation set.",
              }));
}

TEST_F(SettingsTest, SaveWhatWasTypedIntoTheFile) {
    ctx_set_field(ctx_->repository, "http://repo.example/cv");
    ctx_set_field(ctx_->proxy_passwd, "old");
    tui_form_t *form = scr_settings_create(ctx_.get());
    ASSERT_NE(form, nullptr);
    tui_form_refresh(form);
    EXPECT_TRUE(screen_.contains("Repository URL:         http://repo.example/cv"))
        << screen_.text();
    EXPECT_TRUE(screen_.contains("Proxy password:         ***....")) << screen_.text();
    EXPECT_TRUE(screen_.contains(std::string(ctx_->conf_path) + " file.")) << screen_.text();

    retype("http://other.example/cv/ ");
    key(KEY_DOWN);
    text("127.0.0.1:3128");
    key(KEY_DOWN);
    text("kit");
    key(KEY_DOWN);
    retype("p w/");  // stored as typed: the "/" the other fields lose stays
    key(KEY_DOWN);
    retype(home_ / "new/downloads/");
    key(KEY_DOWN);
    retype(home_ / "new/tmp");
    key(KEY_ENTER);
    EXPECT_EQ(run(form, scr_settings_handle_key), SCR_BACK);

    EXPECT_STREQ(ctx_->repository, "http://other.example/cv");
    EXPECT_STREQ(ctx_->proxy_passwd, "p w/");
    EXPECT_STREQ(ctx_->proxy_credential, "kit:p w/");
    EXPECT_EQ(ctx_->proxy_enabled, 1);
    EXPECT_EQ(testkit::read_file(ctx_->conf_path),
              "REPOSITORY = http://other.example/cv\n"
              "PROXY = 127.0.0.1:3128\n"
              "PROXY_LOGIN = kit\n"
              "PROXY_PASSWD = p w/\n"
              "DOWNLOAD_DIR = " + home_ / "new/downloads" + "\n"
              "TEMPORARY_DIR = " + home_ / "new/tmp" + "\n");
    EXPECT_EQ(testkit::file_mode(ctx_->conf_path), 0600);
    EXPECT_TRUE(testkit::exists(home_ / "new/downloads"));
}

TEST_F(SettingsTest, AnEmptiedProxyIsTurnedOffAndLeftOutOfTheFile) {
    ctx_set_field(ctx_->repository, "http://repo.example/cv");
    ctx_set_field(ctx_->proxy, "127.0.0.1:3128");
    ctx_->proxy_enabled = 1;
    tui_form_t *form = scr_settings_create(ctx_.get());
    ASSERT_NE(form, nullptr);
    key(KEY_DOWN);
    retype("");
    key(KEY_ENTER);
    EXPECT_EQ(run(form, scr_settings_handle_key), SCR_BACK);
    EXPECT_STREQ(ctx_->proxy, "");
    EXPECT_EQ(ctx_->proxy_enabled, 0);
    EXPECT_EQ(testkit::read_file(ctx_->conf_path),
              "REPOSITORY = http://repo.example/cv\n"
              "DOWNLOAD_DIR = " + home_ / "download" + "\n"
              "TEMPORARY_DIR = " + home_ / "tmp" + "\n");
}

TEST_F(SettingsTest, ThatCannotBeStoredStoreNothing) {
    ctx_set_field(ctx_->repository, "http://repo.example/cv");
    tui_form_t *form = scr_settings_create(ctx_.get());
    ASSERT_NE(form, nullptr);
    retype("http://changed.example");
    for (int i = 0; i < 4; ++i)
        key(KEY_DOWN);
    key(21);  // an empty download directory cannot be made
    // Ok fails with the error shown; Escape then goes back.
    keys({KEY_UP, KEY_DOWN, KEY_ENTER, KEY_ENTER, 27});
    EXPECT_EQ(run(form, scr_settings_handle_key), SCR_BACK);
    EXPECT_STREQ(ctx_->repository, "http://repo.example/cv");
    EXPECT_TRUE(screen_.wait_for_output("Error!"));
    EXPECT_NE(log_.text().find("[general] error creating path"), std::string::npos);
    EXPECT_FALSE(testkit::exists(ctx_->conf_path));
}

TEST_F(SettingsTest, AValueTheFileWouldNotKeepIsNamedAndTheFileKept) {
    const std::string before = "REPOSITORY = http://repo.example/cv\n";
    testkit::write_file(ctx_->conf_path, before, 0600);
    tui_form_t *form = scr_settings_create(ctx_.get());
    ASSERT_NE(form, nullptr);
    for (int i = 0; i < 3; ++i)
        key(KEY_DOWN);
    retype("=pw/ ");
    // Ok fails with the reason shown; OK closes it, Escape goes back.
    keys({KEY_ENTER, KEY_ENTER, 27});
    EXPECT_EQ(run(form, scr_settings_handle_key), SCR_BACK);
    EXPECT_TRUE(screen_.wait_for_output("Error!"));
    EXPECT_TRUE(screen_.wait_for_output("PROXY_PASSWD begins with a blank")) << screen_.text();
    EXPECT_EQ(testkit::read_file(ctx_->conf_path), before);
    // In force for this run, as after any failed save.
    EXPECT_STREQ(ctx_->proxy_passwd, "=pw/ ");
}

TEST_F(SettingsTest, ArrowsWalkTheFieldsAndWrapToTheButtons) {
    tui_form_t *form = scr_settings_create(ctx_.get());
    ASSERT_NE(form, nullptr);
    // Up from the first field reaches the buttons (Cancel current): Enter
    // cancels, and nothing is written.
    keys({KEY_UP, KEY_ENTER});
    EXPECT_EQ(run(form, scr_settings_handle_key), SCR_BACK);
    EXPECT_FALSE(testkit::exists(ctx_->conf_path));
}

}  // namespace
