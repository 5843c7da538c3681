// The checks screen: its lines, verdicts and buttons on a pseudo-terminal
// over fixture host facts, the details view, the hardware list fetched from
// a real server (and a stalled one cancelled), and a rebuild that shows the
// saved run.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "checks_screen_fixture.h"
#include "fixtures/poll.h"
#include "fixtures/repo/fixture_repo.h"
#include "fixtures/servers.h"
#include "fixtures/testkit.h"
#include "tui/scrollbox.h"
#include "tui/slider.h"
#include "wizard/look.h"
#include "wizard/screen_checks.h"
#include "wizard/wizard_seams.h"

namespace {

using namespace wizard_test;

TEST(ChecksLineTest, NameDotsAndStatusFillSeventyCharacters) {
    struct line_case_t {
        const char *name;
        const char *status;
        std::string expected;
    };
    const std::string long_name(40, 'n');
    // Room for 30 bytes of status after the long name.
    const std::string parted_escape = "</B>" + std::string(25, 'x') + "\\<yy<!B>";
    const std::string whole_escape = "</B>" + std::string(24, 'x') + "\\<yy<!B>";
    const std::string parted_tag = "</B>" + std::string(25, 'x') + "<!B>";
    const line_case_t cases[] = {
        {"Checking for system platform", " ",
         "Checking for system platform" + std::string(41, '.') + " "},
        // Markup counts: a bold status shows eight dots fewer.
        {"Checking for hardware support", "</B>ok<!B>",
         "Checking for hardware support" + std::string(31, '.') + "</B>ok<!B>"},
        // No room for dots: the status is cut to what the name leaves.
        {long_name.c_str(), "</B>Calivane Orvelle 4.7 for a long name<!B>",
         long_name + "</B>Calivane Orvelle 4.7 for a"},
        // A character that would be cut in two goes whole; a dot fills.
        {long_name.c_str(), "</B>Calivane Orvelle 4.7 for \xc3\xa9",
         long_name + ".</B>Calivane Orvelle 4.7 for "},
        {"", "", std::string(70, '.')},
        // The cut never parts the escape of a "<" nor the "<" of a tag from
        // the rest: either would show a character of the markup. A dot
        // fills.
        {long_name.c_str(), parted_escape.c_str(),
         long_name + ".</B>" + std::string(25, 'x')},
        {long_name.c_str(), whole_escape.c_str(),
         long_name + "</B>" + std::string(24, 'x') + "\\<"},
        {long_name.c_str(), parted_tag.c_str(), long_name + ".</B>" + std::string(25, 'x')},
    };
    for (const line_case_t &c : cases) {
        char buffer[71];
        EXPECT_EQ(scr_checks_dotted_line(c.name, c.status, buffer, sizeof buffer), buffer);
        EXPECT_EQ(std::string(buffer), c.expected) << c.name << " / " << c.status;
        EXPECT_EQ(strlen(buffer), 70u);
    }
}

TEST(ChecksLineTest, TheWorseResultStays) {
    const int cases[][3] = {
        // overall, this check's, after
        {CHECKS_OK, CHECKS_OK, CHECKS_OK},
        {CHECKS_OK, CHECKS_PROBLEMS, CHECKS_PROBLEMS},
        {CHECKS_OK, CHECKS_FAILED, CHECKS_FAILED},
        {CHECKS_PROBLEMS, CHECKS_OK, CHECKS_PROBLEMS},
        {CHECKS_PROBLEMS, CHECKS_FAILED, CHECKS_FAILED},
        {CHECKS_FAILED, CHECKS_OK, CHECKS_FAILED},
        {CHECKS_FAILED, CHECKS_PROBLEMS, CHECKS_FAILED},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scr_checks_merge(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST(ChecksLineTest, EachVerdictHasItsRowsAndButtons) {
    struct verdict_case_t {
        int result;
        std::vector<std::string> rows;
        std::vector<std::string> buttons;
        std::vector<std::string> hotkeys;
    };
    const verdict_case_t cases[] = {
        {CHECKS_NOT_RUN,
         {std::string(70, ' '), "<C>Please wait while Kitrunner",
          "<C>checks your system configuration."},
         {},
         {}},
        {CHECKS_OK,
         {" ", "<C>All checks passed successfully."},
         {"[ Quit ]", "[ Back ]", "[ Next ]"},
         {"Qq", "Bb", "Nn"}},
        {CHECKS_PROBLEMS,
         {"Calivane Kitrunner encountered following problems.",
          "You should either solve them and restart Calivane Kitrunner",
          "or ignore them and proceed at your own risk.",
          "Click \"View details\" to get additional information."},
         {"[ Quit ]", "[ Back ]", "[ View details ]", "[ Ignore ]"},
         {"Qq", "Bb", "Vv", "Ii"}},
        {CHECKS_FAILED,
         {"Calivane Kitrunner cannot proceed due to the following",
          "problems. Please solve them and restart Calivane Kitrunner.",
          "Click \"View details\" to get additional information."},
         {"[ Quit ]", "[ Back ]", "[ View details ]"},
         {"Qq", "Bb", "Vv"}},
        {7, {}, {}, {}},
    };
    for (const verdict_case_t &c : cases) {
        const char *const *rows = nullptr;
        int n = scr_checks_status_rows(c.result, &rows);
        EXPECT_EQ(std::vector<std::string>(rows, rows + n), c.rows) << c.result;
        context_t ctx = CONTEXT_DEFAULTS;
        ctx.checks_result = c.result;
        ptr_vector_t *labels = vec_new();
        ptr_vector_t *hotkeys = vec_new();
        ASSERT_EQ(scr_checks_buttons(labels, hotkeys, &ctx), 0);
        EXPECT_EQ(texts(labels), c.buttons) << c.result;
        EXPECT_EQ(texts(hotkeys), c.hotkeys) << c.result;
        vec_free(labels, nullptr);
        vec_free(hotkeys, nullptr);
    }
}

class ChecksTest : public ChecksScreenTest {
protected:
    // The screen drawn, as its run loop starts with.
    tui_form_t *create() {
        tui_form_t *form = scr_checks_create(ctx_.get());
        if (form != nullptr)
            tui_form_refresh(form);
        return form;
    }
    // The screen of a first visit over new host facts.
    tui_form_t *create_anew(host_case_t c) {
        vec_free(ctx_->versions, index_version_free);
        ctx_->versions = vec_new();
        ctx_->checks_result = CHECKS_NOT_RUN;
        host(c);
        return create();
    }
    // The rendered rows of the check box (screen rows 9 to 13).
    std::vector<std::string> box_rows() {
        std::vector<std::string> rows;
        for (int y = 9; y < 14; ++y)
            rows.push_back(screen_.row(y));
        return rows;
    }
    // A check line with its markup taken out, as the box shows it.
    static std::string shown(std::string line) {
        for (const char *tag : {"</B>", "<!B>", "</2>", "<!2>"})
            for (size_t at; (at = line.find(tag)) != std::string::npos;)
                line.erase(at, 4);
        return line;
    }
};

TEST_F(ChecksTest, EachVerdictShowsItsLinesRowsAndButtons) {
    struct screen_case_t {
        host_case_t host;
        int result;
        const char *status_row;
        std::vector<std::string> buttons;
        std::vector<std::string> lines;
    };
    const std::string ok = bold("ok");
    const std::string failed = "</2>failed<!2>";
    const screen_case_t cases[] = {
        {HOST_PASSES, CHECKS_OK, "All checks passed successfully.",
         {"[ Quit ]", "[ Back ]", "[ Next ]"}, lines_of_checks(ok)},
        {HOST_HAS_PROBLEMS, CHECKS_PROBLEMS, "You should either solve them and restart",
         {"[ Quit ]", "[ Back ]", "[ View details ]", "[ Ignore ]"}, lines_of_checks(failed)},
        {HOST_FAILS, CHECKS_FAILED, "problems. Please solve them and restart",
         {"[ Quit ]", "[ Back ]", "[ View details ]"}, lines_of_checks(failed, failed, failed)},
    };
    for (const screen_case_t &c : cases) {
        SCOPED_TRACE(c.result);
        tui_form_t *form = create_anew(c.host);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(ctx_->checks_result, c.result);
        EXPECT_EQ(texts(ctx_->check_lines), c.lines);
        std::vector<std::string> expected_rows;
        for (const std::string &l : c.lines)
            expected_rows.push_back(std::string(7, ' ') + "│ " + shown(l) + " │");
        EXPECT_EQ(box_rows(), expected_rows) << screen_.text();
        std::string text = screen_.text();
        EXPECT_NE(text.find("┤ Checking system requirements ├"), std::string::npos) << text;
        EXPECT_NE(text.find(c.status_row), std::string::npos) << text;
        // The buttons in their order, and no other.
        std::string row = screen_.row(20);
        size_t at = 0;
        for (const std::string &label : c.buttons) {
            at = row.find(label, at);
            EXPECT_NE(at, std::string::npos) << label << "\n" << text;
        }
        EXPECT_EQ(std::count(row.begin(), row.end(), '['), static_cast<long>(c.buttons.size()));
        // The third button is current and the group has the focus.
        ASSERT_NE(g_checks.buttons, nullptr);
        EXPECT_EQ(tui_button_group_get_current(g_checks.buttons), 2);
        EXPECT_EQ(tui_form_get_focus(form), g_checks.buttons);
        // The bar is full: every one of its 62 cells reversed.
        int filled = 0;
        for (int x = 9; x < 71; ++x)
            filled += (screen_.cell(7, x).attrs & A_REVERSE) != 0;
        EXPECT_EQ(filled, 62);
        scr_screen_close(form);
        EXPECT_EQ(g_checks.buttons, nullptr);
        EXPECT_EQ(g_checks.hotkeys, nullptr);
    }
}

TEST_F(ChecksTest, TheKeysOfEachVerdictLeadWhereTheButtonsSay) {
    struct key_case_t {
        host_case_t host;
        std::vector<int> keys;
        int result;
        int next_state;  // after the leave function
    };
    const key_case_t cases[] = {
        {HOST_PASSES, {KEY_ENTER}, SCR_NEXT, WIZ_COMPONENTS},
        {HOST_PASSES, {'B'}, SCR_BACK, WIZ_WELCOME},
        {HOST_HAS_PROBLEMS, {'I'}, SCR_NEXT, WIZ_COMPONENTS},
        {HOST_HAS_PROBLEMS, {'i'}, SCR_NEXT, WIZ_COMPONENTS},
        // "N" is no hotkey here: the details open and close, then Back.
        {HOST_HAS_PROBLEMS, {'n', KEY_ENTER, 'o', 'b'}, SCR_BACK, WIZ_WELCOME},
        {HOST_FAILS, {'n', 'i', 'b'}, SCR_BACK, WIZ_WELCOME},
        // Escape asks whether to exit; No goes on with the hotkeys bound.
        {HOST_FAILS, {27, 'n', 'B'}, SCR_BACK, WIZ_WELCOME},
        {HOST_PASSES, {'q', 'n', KEY_RIGHT, KEY_RIGHT, KEY_ENTER}, SCR_NEXT, WIZ_COMPONENTS},
        // Tab into the box: Enter and Space stay there, back-tab returns.
        {HOST_PASSES, {'\t', KEY_ENTER, ' ', KEY_DOWN, KEY_BTAB, 'n'},
         SCR_NEXT, WIZ_COMPONENTS},
    };
    for (const key_case_t &c : cases) {
        SCOPED_TRACE(c.keys.size());
        tui_form_t *form = create_anew(c.host);
        ASSERT_NE(form, nullptr);
        for (int k : c.keys)
            key(k);
        screen_result_t result = run(form, scr_checks_handle_key);
        EXPECT_EQ(result, c.result);
        ctx_->wizard_state = WIZ_CHECKS;
        scr_checks_leave(result, ctx_.get());
        EXPECT_EQ(ctx_->wizard_state, c.next_state);
        EXPECT_EQ(g_checks.hotkeys, nullptr);
    }
}

TEST_F(ChecksTest, TheDetailsShowTheMessagesOfTheLastRunOnly) {
    host(HOST_FAILS);
    tui_form_t *form = create();
    ASSERT_NE(form, nullptr);
    scr_screen_close(form);
    // The host is fixed; the next run finds problems only.
    form = create_anew(HOST_HAS_PROBLEMS);
    ASSERT_NE(form, nullptr);
    // View details, then its hotkey "K" closes the pager, then Enter (on
    // View details again) and "o".
    keys({'v', 'K', KEY_ENTER, 'o', 'b'});
    EXPECT_EQ(run(form, scr_checks_handle_key), SCR_BACK);
    std::string output = screen_.output();
    EXPECT_NE(output.find("Details"), std::string::npos);
    EXPECT_NE(output.find("The following devices are not supported"), std::string::npos);
    EXPECT_EQ(output.find("Not found Calivane for your system"), std::string::npos);
    EXPECT_EQ(g_current_modal, nullptr);
}

TEST_F(ChecksTest, TheDetailsGoAndTheScreenComesBack) {
    host(HOST_HAS_PROBLEMS);
    tui_form_t *form = create();
    ASSERT_NE(form, nullptr);
    std::string before = screen_.text();
    int widgets = live(g_tui_all_widgets);
    key(27);
    push();
    scr_checks_show_details(g_checks.buttons, ctx_.get());
    EXPECT_EQ(live(g_tui_all_widgets), widgets);
    EXPECT_EQ(screen_.text(), before);
    EXPECT_EQ(tui_form_get_focus(form), g_checks.buttons);
    scr_screen_close(form);
}

TEST_F(ChecksTest, AClickOnAButtonChoosesIt) {
    host(HOST_PASSES);
    tui_form_t *form = create();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(click_on("[ Back ]"));
    EXPECT_EQ(run(form, scr_checks_handle_key), SCR_BACK);
}

TEST_F(ChecksTest, ARebuildShowsTheSavedRunWithoutRunningTheChecks) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    host(HOST_HAS_PROBLEMS);
    int widgets = live(g_tui_all_widgets);
    tui_form_t *form = create();
    ASSERT_NE(form, nullptr);
    std::vector<std::string> lines = texts(ctx_->check_lines);
    std::vector<std::string> messages = texts(ctx_->check_messages);
    std::string calls = lspci_.calls();
    EXPECT_EQ(run_resized(form, scr_checks_handle_key, 30, 100), SCR_REBUILD);
    EXPECT_EQ(live(g_tui_all_widgets), widgets);  // the screen's widgets are gone

    form = create();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(lspci_.calls(), calls) << "the checks ran again";
    EXPECT_EQ(texts(ctx_->check_lines), lines);
    EXPECT_EQ(texts(ctx_->check_messages), messages);
    EXPECT_EQ(ctx_->checks_result, CHECKS_PROBLEMS);
    // Centred on the new size, the saved lines and verdict.
    EXPECT_EQ(screen_.find("┤ Checking system requirements ├").y, 15 - 10);
    testkit::ScreenPos hardware = screen_.find("Checking for hardware support");
    EXPECT_EQ(hardware.x, 50 - 31);
    EXPECT_EQ(screen_.row(hardware.y), std::string(17, ' ') + "│ " + shown(lines[3]) + " │");
    EXPECT_TRUE(screen_.contains("[ Ignore ]"));
    EXPECT_EQ(tui_button_group_get_current(g_checks.buttons), 2);
    key('i');
    EXPECT_EQ(run(form, scr_checks_handle_key), SCR_NEXT);
}

TEST_F(ChecksTest, AVerdictWithoutButtonsCannotBeBuilt) {
    host(HOST_PASSES);
    ctx_->checks_result = 7;
    int widgets = live(g_tui_all_widgets);
    EXPECT_EQ(create(), nullptr);
    EXPECT_EQ(scr_screen_open_count(), 0);
    EXPECT_EQ(live(g_tui_all_widgets), widgets);
    EXPECT_EQ(g_checks.hotkeys, nullptr);
}

// The hardware list from the repository, fetched before the checks that
// need it.
class ChecksFetchTest : public ChecksTest {
protected:
    void SetUp() override {
        ChecksTest::SetUp();
        version_ = add_version("Calivane Orvelle 4.7", true);
        list_ = version_->hcl;
        version_->hcl.clear();
        version_->hcl_file = "/hcl/4.7.txt";
    }
    void serve() {
        web_ = std::make_unique<testkit::NginxServer>(served_.path());
        ctx_set_field(ctx_->repository, web_->url("").c_str());
    }
    std::vector<std::string> fetches() const {
        std::vector<std::string> out;
        for (const std::string &r : web_->requests())
            if (r.find("/hcl/4.7.txt") != std::string::npos)
                out.push_back(r);
        return out;
    }

    version_t *version_ = nullptr;
    std::string list_;
    testkit::TempDir served_;
    std::unique_ptr<testkit::NginxServer> web_;
};

TEST_F(ChecksFetchTest, TheListIsFetchedOnceAndUsed) {
    testkit::write_file(served_ / "hcl/4.7.txt", list_);
    serve();
    tui_form_t *form = create();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(version_->hcl, list_);
    EXPECT_EQ(ctx_->checks_result, CHECKS_OK) << log_.text();
    testkit::requests_once(*web_, 1);
    EXPECT_EQ(fetches(), std::vector<std::string>{"GET /hcl/4.7.txt 200 -"});
    scr_screen_close(form);
}

TEST_F(ChecksFetchTest, AFailedFetchFailsTheChecksAndIsTriedAgain) {
    serve();  // nothing served: 404
    tui_form_t *form = create();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(ctx_->checks_result, CHECKS_FAILED);
    // Once before the hardware check, once before the distribution check.
    testkit::requests_once(*web_, 2);
    EXPECT_EQ(fetches(), (std::vector<std::string>{"GET /hcl/4.7.txt 404 -",
                                                    "GET /hcl/4.7.txt 404 -"}));
    EXPECT_NE(texts(ctx_->check_messages), std::vector<std::string>{});
    EXPECT_EQ(ctx_->check_lines->count, 5);
    EXPECT_TRUE(screen_.contains("[ View details ]"));
    EXPECT_FALSE(screen_.contains("[ Next ]"));
    scr_screen_close(form);
}

// A server that takes the connection and never answers.
class SilentServer {
public:
    SilentServer() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(fd_, reinterpret_cast<sockaddr *>(&address), size) == 0 && listen(fd_, 4) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { stop(); }
    // The connections it holds are reset.
    void stop() {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

TEST_F(ChecksFetchTest, AStalledFetchIsCancelledAndNotStartedAgain) {
    SilentServer silent;
    ASSERT_NE(silent.port(), 0);
    ctx_set_field(ctx_->repository, silent.url().c_str());
    wizard_install_seams();
    // Once the fetch shows its dialog: Enter opens the cancel question,
    // Left and Enter answer Yes. Should that not end the fetch, the server
    // goes after a while, so that the test ends all the same.
    bool asked = false;
    std::atomic<bool> done{false};
    std::thread user([&] {
        if (screen_.wait_for_output("Downloading files", 20000)) {
            screen_.type("\r");
            asked = screen_.wait_for_output("Cancel download?", 20000);
            screen_.type("\x1bOD\r");
        }
        if (!testkit::poll_until([&] { return done.load(); }, std::chrono::seconds(30),
                                 std::chrono::milliseconds(100)))
            silent.stop();
    });
    tui_form_t *form = create();
    done = true;
    user.join();
    wizard_remove_seams();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(asked);
    EXPECT_EQ(ctx_->checks_result, CHECKS_FAILED);
    EXPECT_NE(log_.text().find("[transport] download was terminated by user"), std::string::npos)
        << log_.text();
    // Not started again before the last check.
    std::string log = log_.text();
    EXPECT_EQ(log.find("[transport] download http"), log.rfind("[transport] download http"))
        << log;
    std::vector<std::string> messages = texts(ctx_->check_messages);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "HCL not found"), messages.end());
    // The dialog is gone; the screen shows the verdict.
    EXPECT_FALSE(screen_.contains("Downloading files"));
    EXPECT_TRUE(screen_.contains("[ View details ]"));
    scr_screen_close(form);
}

}  // namespace
