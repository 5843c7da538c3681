// The pure parts of the look and of the screens' texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transport/http.h"
#include "wizard/auth_dialog.h"
#include "wizard/look.h"
#include "wizard/screen_settings.h"
#include "wizard/screen_welcome.h"

namespace {

std::vector<std::string> texts(const ptr_vector_t *lines) {
    std::vector<std::string> out;
    for (int i = 0; i < vec_count(lines); ++i)
        out.push_back(vec_text(lines, i));
    return out;
}

TEST(LookTest, TrimmingRemovesBlanksLineEndsAndSlashesFromTheEndOnly) {
    struct trim_case_t {
        const char *text;
        const char *expected;
    };
    const trim_case_t cases[] = {
        {"", ""},
        {"/srv/kits/", "/srv/kits"},
        {"/srv/kits// \t\r\n", "/srv/kits"},
        {"http://repo.example/", "http://repo.example"},
        {"  inner  blanks  ", "  inner  blanks"},
        {"///", ""},
        {" \t\r\n", ""},
        {"/", ""},
        {"a", "a"},
        {"pass word!", "pass word!"},
    };
    for (const trim_case_t &c : cases) {
        std::string buffer = c.text;
        scr_trim_value(buffer.data());
        EXPECT_STREQ(buffer.c_str(), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(scr_trimmed(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(LookTest, CutsNeverSplitACharacter) {
    EXPECT_EQ(scr_cut_text("abcdef", 4), "abcd");
    EXPECT_EQ(scr_cut_text("abc", 4), "abc");
    // "é" is two bytes: a cut inside it drops it whole.
    EXPECT_EQ(scr_cut_text("abcé", 4), "abc");
    EXPECT_EQ(scr_cut_text("abcé", 5), "abcé");
}

TEST(LookTest, TitlesSitBetweenTeesInTheBorder) {
    EXPECT_EQ(scr_title_markup("Summary"), "<C><#RT></9> Summary <!9><#LT>");
}

class ScreenTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_ = CONTEXT_DEFAULTS;
        ctx_set_field(ctx_.log_path, "/root/calivane/logs/cvkitrunner.log");
    }
    context_t ctx_;
    scr_lines_ptr lines_{vec_new()};
};

TEST_F(ScreenTextTest, WelcomeOffersTheChoiceToRootAndTellsOthersWhatHappens) {
    const std::vector<std::string> common = {
        "Calivane Kitrunner will help you download and install the Quorvant",
        "Calivane Orvelle 4.7 software on your computer.",
        " ",
        "Kitrunner supports both the mouse and keyboard navigation. If you need",
        "to copy some text, hold the Shift key down while selecting it with the",
        "mouse.",
        " ",
        "The full log file can be found at",
        "</B>/root/calivane/logs/cvkitrunner.log<!B>.",
    };
    ctx_.can_install = 1;
    ASSERT_EQ(scr_welcome_text(lines_.get(), &ctx_), 0);
    std::vector<std::string> root = common;
    root.insert(root.end(), {" ", "Select the action to perform:", " "});
    EXPECT_EQ(texts(lines_.get()), root);

    scr_lines_ptr user(vec_new());
    ctx_.can_install = 0;
    ASSERT_EQ(scr_welcome_text(user.get(), &ctx_), 0);
    std::vector<std::string> other = common;
    other.insert(other.end(),
                 {" ", "</9>The following action will be performed:<!9>",
                  "      </9>Download only (e.g. for the installation on another computer)<!9>",
                  " ", "If you want to automatically install Calivane Orvelle after",
                  "downloading, quit now, log in as root and restart Kitrunner."});
    EXPECT_EQ(texts(user.get()), other);
}

TEST_F(ScreenTextTest, WelcomeCutsTheLogLineAt79Characters) {
    std::string deep = "/home/" + std::string(90, 'd') + "/cvkitrunner.log";
    ctx_set_field(ctx_.log_path, deep.c_str());
    ASSERT_EQ(scr_welcome_text(lines_.get(), &ctx_), 0);
    std::string line = vec_text(lines_.get(), 8);
    EXPECT_EQ(line, ("</B>" + deep).substr(0, 79));
}

TEST_F(ScreenTextTest, SettingsNameTheConfigurationFile) {
    ASSERT_EQ(scr_settings_text(lines_.get(), "/root/calivane/conf"), 0);
    EXPECT_EQ(texts(lines_.get()),
              (std::vector<std::string>{
                  "The repository details below are taken from the",
                  "</B>/root/calivane/conf<!B> file.",
                  "Leave them as is or provide another path and credentials for",
                  "retrieving the Calivane Orvelle installation set.",
              }));
}

TEST_F(ScreenTextTest, AuthenticationNamesTheProxyOnlyFor407) {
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
    int saved = http_last_response_code();
    for (const auth_case_t &c : cases) {
        http_restore_last_response_code(c.code);
        scr_lines_ptr lines(vec_new());
        ASSERT_EQ(scr_auth_text(lines.get(), &ctx_), 0);
        EXPECT_EQ(texts(lines.get()), c.lines) << c.code;
    }
    http_restore_last_response_code(saved);
}

}  // namespace
