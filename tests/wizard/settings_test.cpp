// The settings screen: its text, and on a pseudo-terminal the fields it
// shows, stores and saves.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "transport/http.h"
#include "tui/markup.h"
#include "tui/util.h"
#include "wizard/auth_dialog.h"
#include "wizard/look.h"
#include "wizard/screen_settings.h"
#include "wizard_pty.h"

namespace {

using namespace wizard_test;

class SettingsTest : public WizardPtyTest {};

// The configuration file's place and the addresses of the configuration
// (proxy, repository) are anyone's text: on the screens that name them
// they show as written, in bold, and read as no markup.
TEST_F(TextTest, ConfiguredPlacesAndAddressesShowAsWritten) {
    const std::string outside = "<#HL(30)>x</R>y \\<z";
    ctx_set_field(ctx_.proxy, outside.c_str());
    ctx_set_field(ctx_.repository, outside.c_str());
    struct named_case_t {
        const char *where;
        int response_code;  // the last HTTP status, for the authentication
        std::function<int(ptr_vector_t *)> text;
        std::string after;  // what follows the value on its line
    };
    const named_case_t cases[] = {
        {"settings", 0, [&](ptr_vector_t *l) { return scr_settings_text(l, outside.c_str()); },
         " file."},
        {"proxy authentication", 407, [&](ptr_vector_t *l) { return scr_auth_text(l, &ctx_); },
         "."},
        {"repository authentication", 401,
         [&](ptr_vector_t *l) { return scr_auth_text(l, &ctx_); }, "."},
    };
    const int saved = http_last_response_code();
    for (const named_case_t &c : cases) {
        SCOPED_TRACE(c.where);
        http_restore_last_response_code(c.response_code);
        scr_lines_ptr lines(vec_new());
        ASSERT_EQ(c.text(lines.get()), 0);
        ASSERT_GE(vec_count(lines.get()), 2);
        const char *line = vec_text(lines.get(), 1);
        int length = 0;
        chtype *cells = tui_markup_to_cells(line, &length, nullptr);
        ASSERT_NE(cells, nullptr);
        char *text = tui_cells_to_text(cells);
        EXPECT_EQ(std::string(text), outside + c.after) << line;
        // B for a bold cell, - for a plain one, ? for any other.
        std::string looks;
        for (int i = 0; i < length; ++i) {
            const chtype attrs = cells[i] & ~A_CHARTEXT;
            looks += attrs == A_BOLD ? 'B' : attrs == 0 ? '-' : '?';
        }
        EXPECT_EQ(looks, std::string(outside.size(), 'B') + std::string(c.after.size(), '-'))
            << line;
        tui_free_chars(text);
        tui_free_cells(cells);
    }
    http_restore_last_response_code(saved);
}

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

TEST_F(SettingsTest, ADirectoryIsStoredAsThePathItsTrimmedTextResolvesTo) {
    // Relative to where the program started; what the field held after it
    // is not part of the name.
    ASSERT_EQ(chdir(home_.path().c_str()), 0);
    char real[PATH_MAX];
    ASSERT_NE(realpath(home_.path().c_str(), real), nullptr);
    ASSERT_EQ(symlink(real, (home_ / "via-link").c_str()), 0);
    struct directory_case {
        const char *held;
        std::string stored;
    };
    const directory_case cases[] = {
        {"reldl \t", std::string(real) + "/reldl"},
        {"via-link/t/u/ ", std::string(real) + "/t/u"},
    };
    testing::internal::CaptureStderr();
    for (const directory_case &c : cases) {
        SCOPED_TRACE(c.held);
        ctx_set_field(ctx_->temp_dir, c.held);
        tui_form_t *form = scr_settings_create(ctx_.get());
        ASSERT_NE(form, nullptr);
        key(KEY_ENTER);
        EXPECT_EQ(run(form, scr_settings_handle_key), SCR_BACK);
        EXPECT_EQ(std::string(ctx_->temp_dir), c.stored);
        EXPECT_TRUE(testkit::exists(c.stored));
    }
    // Standard error would land in the middle of the screen.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(chdir("/"), 0);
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
