// The welcome screen: its text, and on a pseudo-terminal its list, buttons,
// hotkeys and the Next that loads the index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "fixtures/repo/fixture_repo.h"
#include "index/index_reader.h"
#include "tui/markup.h"
#include "tui/util.h"
#include "wizard/look.h"
#include "wizard/screen_welcome.h"
#include "wizard_pty.h"

namespace {

using namespace wizard_test;

class WelcomeTest : public WizardPtyTest {};

TEST_F(TextTest, WelcomeOffersTheChoiceToRootAndTellsOthersWhatHappens) {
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

TEST_F(TextTest, WelcomeCutsTheLogLineAt79Characters) {
    std::string deep = "/home/" + std::string(90, 'd') + "/cvkitrunner.log";
    ctx_set_field(ctx_.log_path, deep.c_str());
    ASSERT_EQ(scr_welcome_text(lines_.get(), &ctx_), 0);
    std::string line = vec_text(lines_.get(), 8);
    EXPECT_EQ(line, ("</B>" + deep).substr(0, 79));
}

// The cut at 79 counts the markup; wherever it falls, in the escape of a
// "<" the path holds or in the tag that ends the bold, the line shows the
// start of the path and its full stop, in bold, and nothing of the markup.
TEST_F(TextTest, TheLogLineCutShowsTheStartOfThePath) {
    std::vector<std::string> paths;
    for (size_t k = 70; k <= 76; ++k)
        paths.push_back("/" + std::string(k, 'd') + "<" + std::string(20, 'e'));
    for (size_t n = 69; n <= 76; ++n)
        paths.push_back("/" + std::string(n, 'd'));
    for (const std::string &path : paths) {
        SCOPED_TRACE(path);
        ctx_set_field(ctx_.log_path, path.c_str());
        scr_lines_ptr lines(vec_new());
        ASSERT_EQ(scr_welcome_text(lines.get(), &ctx_), 0);
        const std::string line = vec_text(lines.get(), 8);
        int length = 0;
        chtype *cells = tui_markup_to_cells(line.c_str(), &length, nullptr);
        ASSERT_NE(cells, nullptr);
        char *text = tui_cells_to_text(cells);
        const std::string shown = text;
        const std::string whole = path + ".";
        EXPECT_TRUE(whole.starts_with(shown)) << line;
        // All of the room but an escape's backslash; the full stop may be
        // what the cut leaves out.
        EXPECT_GE(shown.size(), std::min(path.size(), size_t{79 - 4 - 1})) << line;
        int plain = 0;  // of the path's cells
        for (int i = 0; i < length && i < static_cast<int>(path.size()); ++i)
            plain += (cells[i] & ~A_CHARTEXT) != A_BOLD;
        EXPECT_EQ(plain, 0) << line;
        tui_free_chars(text);
        tui_free_cells(cells);
    }
}

TEST_F(WelcomeTest, TheWindowFitsTheTextOfWhoeverRunsIt) {
    struct user_case_t {
        int can_install;
        int height;  // the text's rows and the room below it
        const char *shown;
        const char *hidden;
    };
    const user_case_t cases[] = {
        {1, 12 + 7, "(*)  Download only (e.g.", "The following action will be performed:"},
        {0, 15 + 5, "The following action will be performed:", "Download and install"},
    };
    for (const user_case_t &c : cases) {
        ctx_->can_install = c.can_install;
        ctx_->download_only = 1;
        tui_form_t *form = scr_welcome_create(ctx_.get());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(scr_place(form).height, c.height);
        EXPECT_EQ(scr_place(form).width, 76);
        tui_form_refresh(form);
        std::string shown = screen_.text();
        EXPECT_NE(shown.find("Welcome to Calivane Orvelle Kitrunner"), std::string::npos);
        EXPECT_NE(shown.find(std::string(ctx_->log_path) + "."), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
        EXPECT_EQ(shown.find(c.hidden), std::string::npos) << shown;
        scr_screen_close(form);
    }
}

TEST_F(WelcomeTest, AnAccentedHomeDrawsAsAnAsciiOneDoes) {
    // Log paths of 72 columns: the widest row of the text.
    const std::string tail = "/calivane/logs/" + std::string(34, 'd') + ".log";
    const std::string paths[] = {"/home/jose-francois" + tail,
                                 "/home/jos\xc3\xa9-fran\xc3\xa7ois" + tail};
    for (const std::string &path : paths) {
        SCOPED_TRACE(path);
        ASSERT_EQ(std::mbstowcs(nullptr, path.c_str(), 0), 72u);
        ctx_set_field(ctx_->log_path, path.c_str());
        ctx_->can_install = 1;
        tui_form_t *form = scr_welcome_create(ctx_.get());
        ASSERT_NE(form, nullptr);
        tui_form_refresh(form);
        scr_place_t place = scr_place(form);
        testkit::ScreenPos first = screen_.find("Calivane Kitrunner will help");
        EXPECT_EQ(first.x, place.x + 2) << screen_.text();
        EXPECT_EQ(screen_.find(path).x, place.x + 2) << screen_.text();
        // The right border stands beside the text, above the buttons.
        for (int y = place.y + 1; y < place.y + place.height - 3; ++y) {
            std::string row = screen_.row(y);
            EXPECT_EQ(std::mbstowcs(nullptr, row.c_str(), 0),
                      static_cast<size_t>(place.x + place.width))
                << row;
            EXPECT_EQ(row.substr(row.size() - 3), "\u2502") << row;
        }
        scr_screen_close(form);
    }
}

TEST_F(WelcomeTest, TheListChoosesTheWayAndTheHotkeysLead) {
    ctx_->can_install = 1;
    ctx_->download_only = 1;
    tui_form_t *form = scr_welcome_create(ctx_.get());
    ASSERT_NE(form, nullptr);
    // Back-tab from the buttons reaches the list; Space there chooses the
    // first action; "c" on the buttons leads to the settings.
    keys({KEY_BTAB, KEY_BTAB, KEY_UP, ' ', '\t', 'c'});
    EXPECT_EQ(run(form, scr_welcome_handle_key), SCR_NEXT);
    EXPECT_EQ(ctx_->download_only, 0);
    EXPECT_EQ(ctx_->next_step, STEP_SETTINGS);
    EXPECT_EQ(g_welcome.buttons, nullptr);
}

TEST_F(WelcomeTest, ShowsAFailedFetchAndStays) {
    ctx_set_field(ctx_->repository, "http://127.0.0.1:9");
    tui_form_t *form = scr_welcome_create(ctx_.get());
    ASSERT_NE(form, nullptr);
    // Next fails; the error dialog takes Enter; then the settings.
    keys({'n', KEY_ENTER, 'c'});
    EXPECT_EQ(run(form, scr_welcome_handle_key), SCR_NEXT);
    EXPECT_TRUE(screen_.wait_for_output("Error!"));
    EXPECT_NE(log_.text().find("[transport] could not connect to repository or proxy"),
              std::string::npos)
        << log_.text();
    EXPECT_EQ(vec_count(ctx_->versions), 0);
}

// The index of another format is told in the error dialog, its version as
// the index wrote it: a letter with more accents than a row holds is no
// reason to cut inside a character.
TEST_F(WelcomeTest, AnIndexOfAnotherFormatIsToldInWholeCharacters) {
    std::string version = "a";
    for (int i = 0; i < 45; ++i)
        version += "\xcc\x81";  // a combining acute accent
    const std::string index = home_ / "index.xml";
    testkit::write_file(index, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<calivane xmlversion=\"" + version + "\"/>\n");
    EXPECT_EQ(index_load(index.c_str(), nullptr), nullptr);
    ASSERT_NE(std::string(log_last_message()).find(version), std::string::npos)
        << log_last_message();
    std::string shown;
    screen_.while_blocked(
        [&] {
            shown = screen_.text();
            screen_.type("\r");
        },
        [&] {
            scr_show_error(main_, ctx_.get());
            return 0;
        });
    EXPECT_NE(shown.find("update your kitrunner client"), std::string::npos) << shown;
    EXPECT_EQ(shown.find('?'), std::string::npos) << shown;
}

TEST_F(WelcomeTest, NextLoadsTheIndexAndOnTheDownloadRoadFindsTheHost) {
    testkit::PinnedArch arch("x86_64");  // four versions, one of them for i386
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
        ASSERT_EQ(vec_count(ctx_->versions), 4);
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

}  // namespace
