// The toolkit in a real terminal: the demo program in tmux, driven with
// keys, a mouse click and a resize, read back from the pane; and the locale
// that every program a test starts runs in.
#include <gtest/gtest.h>

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

#include "fixtures/testkit.h"
#include "fixtures/tui/pty_screen.h"
#include "fixtures/tui/tmux_session.h"

namespace {

using testkit::place_on_screen;
using testkit::screen_lines;

TEST(TerminalTest, DemoAnswersKeysClicksAndResizes) {
    setlocale(LC_ALL, "C.UTF-8");
    testkit::TmuxSession tmux({KR_TUI_DEMO});
    ASSERT_TRUE(tmux.wait_for("focus: One")) << tmux.capture();
    std::string screen = tmux.capture();
    // The two-byte character of the path shows as one.
    EXPECT_NE(screen.find("Kits in /srv/kits/élodie"), std::string::npos) << screen;
    // The 40-column label is centred, its text centred in it.
    EXPECT_EQ(place_on_screen(screen, "Kits in").x, (80 - 40) / 2 + 7) << screen;
    EXPECT_NE(screen.find("┤ Box ├"), std::string::npos) << screen;
    std::vector<std::string> lines = screen_lines(screen);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[24].rfind("focus: One", 0), 0u) << screen;

    tmux.send_keys({"Tab"});
    ASSERT_TRUE(tmux.wait_for("focus: Two | key: ^I")) << tmux.capture();
    tmux.send_text("x");
    ASSERT_TRUE(tmux.wait_for("focus: Two | key: x")) << tmux.capture();
    tmux.send_keys({"BTab"});
    ASSERT_TRUE(tmux.wait_for("focus: One | key: KEY_BTAB")) << tmux.capture();

    // The focused box shows its label reversed in white on red.
    std::string attributed = tmux.capture(true);
    std::string one_line = screen_lines(attributed)[place_on_screen(screen, "One").y];
    EXPECT_NE(one_line.find("7m"), std::string::npos) << one_line;
    EXPECT_NE(one_line.find("41m"), std::string::npos) << one_line;

    testkit::ScreenPlace three = place_on_screen(tmux.capture(), "Three");
    ASSERT_GE(three.x, 0);
    tmux.click(three.x + 1, three.y);
    ASSERT_TRUE(tmux.wait_for("focus: Three | key: click | click: Three")) << tmux.capture();

    // A click beside every box changes nothing.
    tmux.click(1, 1);
    tmux.send_text("y");
    ASSERT_TRUE(tmux.wait_for("key: y")) << tmux.capture();
    EXPECT_NE(tmux.capture().find("focus: Three"), std::string::npos);

    tmux.resize(100, 30);
    ASSERT_TRUE(tmux.wait_for("size: 100x30")) << tmux.capture();
    screen = tmux.capture();
    lines = screen_lines(screen);
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[29].rfind("focus: Three", 0), 0u) << screen;
    EXPECT_EQ(place_on_screen(screen, "Kits in").x, (100 - 40) / 2 + 7) << screen;

    tmux.send_text("q");
    EXPECT_EQ(tmux.wait_exit(), 0) << tmux.capture();
}

// Writes its environment to the file.
std::vector<std::string> env_to(const std::string &path) {
    return {"/bin/sh", "-c", "env > \"$0\"", path};
}

// The locale variables among the lines that env wrote, sorted.
std::vector<std::string> locale_lines(const std::string &output) {
    std::vector<std::string> found;
    for (const std::string &line : screen_lines(output))
        if (line.rfind("LC_", 0) == 0 || line.rfind("LANG", 0) == 0)
            found.push_back(line);
    std::sort(found.begin(), found.end());
    return found;
}

TEST(TerminalTest, ProgramsRunInTheTestsLocaleWhateverTheCallerSets) {
    // As a CI job or script might leave them.
    setenv("LC_ALL", "C", 1);
    setenv("LC_CTYPE", "POSIX", 1);
    setenv("LC_MESSAGES", "C", 1);
    setenv("LANGUAGE", "fr", 1);
    setenv("LANG", "C", 1);
    const std::vector<std::string> expected = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"};

    testkit::TempDir tmp;
    ASSERT_EQ(testkit::run(env_to(tmp / "run")).status, 0);
    EXPECT_EQ(locale_lines(testkit::read_file(tmp / "run")), expected);
    {
        testkit::TmuxSession tmux(env_to(tmp / "pane"));
        ASSERT_EQ(tmux.wait_exit(), 0) << tmux.capture();
        EXPECT_EQ(locale_lines(testkit::read_file(tmp / "pane")), expected);
    }
    {
        testkit::PtyScreen screen;
        EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
        EXPECT_STREQ(setlocale(LC_CTYPE, nullptr), "C.UTF-8");
    }
    testkit::set_locale_environment(testkit::TEST_LOCALE);
}

}  // namespace
