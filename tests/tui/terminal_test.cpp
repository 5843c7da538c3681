// The toolkit in a real terminal: the demo program in tmux, driven with
// keys, mouse clicks and a resize, read back from the pane; and the locale
// that every program a test starts runs in.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <string>
#include <vector>

#include "fixtures/poll.h"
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

// One widget of each kind: keys for each, then one click on each.
TEST(TerminalTest, EveryKindAnswersKeysAndAClick) {
    setlocale(LC_ALL, "C.UTF-8");
    testkit::TmuxSession tmux({KR_TUI_DEMO, "kinds"}, 100, 34);
    ASSERT_TRUE(tmux.wait_for("focus: buttons | key: none")) << tmux.capture();
    std::string screen = tmux.capture();
    const char *const shown[] = {
        "Widget kinds", "[ One ]", "[ Three ]", "Name: ....", "Level ###", "Count   7",
        "Notes", "(*)Standard kit", "[ ]Server", "log line 1", "Keep the changes?",
        "[ Yes ] [ No ]", "pager line 1", "[ Back ]",
    };
    for (const char *text : shown)
        EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;

    // Keys: each kind's own, each ending with its result.
    const struct {
        std::vector<std::string> keys;
        std::string text;  // typed after the keys
        std::vector<std::string> end;
        std::string status;
    } steps[] = {
        {{"Right"}, "", {"Enter"}, "focus: buttons | key: KEY_ENTER | result: buttons=1"},
        {{"Tab"}, "abc", {"Enter"}, "focus: field | key: KEY_ENTER | result: field=abc"},
        {{"Tab", "Up", "Up"}, "", {"Enter"}, "focus: slider | key: KEY_ENTER | result: slider=5"},
        {{"Tab", "Up"}, "", {"Tab"}, "focus: textarea | key: ^I | result: spinbox=8"},
        {{}, "hi", {"Tab"}, "focus: radiolist | key: ^I | result: textarea=hi"},
        {{"Down", "Space"}, "", {"Tab"}, "focus: checklist | key: ^I | result: radiolist=1"},
        {{"Space"}, "", {"Tab"}, "focus: scrollbox | key: ^I | result: checklist=1"},
        {{"Down", "Down"}, "", {"Tab"}, "focus: msgbox | key: ^I | result: scrollbox=1"},
        {{"Right"}, "", {"Enter"}, "focus: msgbox | key: KEY_ENTER | result: msgbox=1"},
    };
    for (const auto &step : steps) {
        if (!step.keys.empty())
            tmux.send_keys(step.keys);
        if (!step.text.empty())
            tmux.send_text(step.text);
        tmux.send_keys(step.end);
        ASSERT_TRUE(tmux.wait_for(step.status)) << step.status << "\n" << tmux.capture();
    }
    screen = tmux.capture();
    const char *const changed[] = {"Name: abc...", "Count   8", "(*)Full kit", "[X]Server"};
    for (const char *text : changed)
        EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
    // The scroll box moved down two lines.
    EXPECT_EQ(screen.find("log line 2"), std::string::npos) << screen;
    EXPECT_NE(screen.find("log line 3"), std::string::npos) << screen;

    // The pager runs on Enter: G shows its last lines, Enter chooses OK.
    tmux.send_keys({"Tab"});
    ASSERT_TRUE(tmux.wait_for("focus: pager | key: ^I")) << tmux.capture();
    tmux.send_keys({"Enter"});
    tmux.send_text("G");
    ASSERT_TRUE(tmux.wait_for("pager line 30")) << tmux.capture();
    EXPECT_EQ(tmux.capture().find("pager line 1 "), std::string::npos);
    tmux.send_keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for("focus: pager | key: KEY_ENTER | result: pager=0"))
        << tmux.capture();

    // A click on each kind: the focus goes to it; on a button or an item it
    // chooses.
    screen = tmux.capture();
    const struct {
        std::string target;
        int dx;
        std::string status;  // after the click
        std::string then;    // on the screen
    } clicks[] = {
        {"[ Three ]", 2, "focus: buttons | key: click | result: buttons=2", ""},
        {"Name: abc", 7, "focus: field", ""},
        {"Level ###", 1, "focus: slider", ""},
        {"Count   8", 1, "focus: spinbox", ""},
        {"hi   ", 0, "focus: textarea", ""},
        {"( )Custom kit", 4, "focus: radiolist", "(*)Custom kit"},
        {"[ ]Drivers", 4, "focus: checklist", "[X]Drivers"},
        {"log line 4", 1, "focus: scrollbox", ""},
        {"[ Yes ]", 2, "focus: msgbox | key: click | result: msgbox=0", ""},
        {"[ Back ]", 2, "focus: pager | key: click | result: pager=1", ""},
    };
    for (const auto &click : clicks) {
        testkit::ScreenPlace at = place_on_screen(screen, click.target);
        ASSERT_GE(at.x, 0) << click.target << "\n" << screen;
        tmux.click(at.x + click.dx, at.y);
        ASSERT_TRUE(tmux.wait_for(click.status)) << click.target << "\n" << tmux.capture();
        if (!click.then.empty()) {
            ASSERT_TRUE(tmux.wait_for(click.then)) << click.then << "\n" << tmux.capture();
        }
    }
    // A click on the label changes nothing: it never takes the focus.
    testkit::ScreenPlace label = place_on_screen(screen, "Widget kinds");
    tmux.click(label.x + 1, label.y);
    tmux.send_text("x");
    ASSERT_TRUE(tmux.wait_for("focus: pager | key: x | result: pager=1")) << tmux.capture();
    // While the pager runs (from Enter on), a click on its button ends the
    // run with it.
    tmux.send_keys({"Enter"});
    testkit::ScreenPlace ok = place_on_screen(screen, "[ OK ]");
    tmux.click(ok.x + 1, ok.y);
    ASSERT_TRUE(tmux.wait_for("focus: pager | key: KEY_ENTER | result: pager=0"))
        << tmux.capture();

    tmux.send_keys({"F10"});
    EXPECT_EQ(tmux.wait_exit(), 0) << tmux.capture();
}

// Ctrl-L on each kind, text written to the terminal behind the demo's back
// first (as the kernel writes its messages on a console): the terminal is
// painted again whole, as it was before the text.
TEST(TerminalTest, CtrlLOnEveryKindPaintsTheWholeTerminalAgain) {
    setlocale(LC_ALL, "C.UTF-8");
    testkit::TmuxSession tmux({KR_TUI_DEMO, "kinds"}, 100, 34);
    ASSERT_TRUE(tmux.wait_for("focus: buttons | key: none")) << tmux.capture();
    // The screen without the status line, which names the last key.
    auto widgets = [&] {
        std::string shown;
        for (const std::string &line : screen_lines(tmux.capture()))
            if (line.find("focus: ") == std::string::npos)
                shown += line + "\n";
        return shown;
    };
    const std::string stray = "kernel: stray message";
    const char *const kinds[] = {"buttons",   "field",     "slider",    "spinbox", "textarea",
                                 "radiolist", "checklist", "scrollbox", "msgbox"};
    for (const char *kind : kinds) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(tmux.wait_for(std::string("focus: ") + kind)) << tmux.capture();
        const std::string before = widgets();
        const std::string tty = tmux.display("#{pane_tty}");
        const int fd = open(tty.c_str(), O_WRONLY | O_NOCTTY);
        ASSERT_GE(fd, 0) << tty;
        const std::string text = "\r\n" + stray + "\r\n" + stray;
        EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fd);
        ASSERT_TRUE(tmux.wait_for(stray)) << tmux.capture();
        tmux.send_keys({"C-l"});
        EXPECT_TRUE(testkit::poll_until([&] { return widgets() == before; },
                                        std::chrono::seconds(10)))
            << "before:\n" << before << "\nafter:\n" << tmux.capture();
        tmux.send_keys({"Tab"});
    }
}

}  // namespace
