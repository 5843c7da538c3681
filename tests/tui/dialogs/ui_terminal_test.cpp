// The main form and the dialogs in a real terminal: the demo in tmux,
// answered with keys and a click, resized while a dialog waits.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "fixtures/tui/tmux_session.h"

namespace {

using testkit::pane_lines;
using testkit::pane_place;
using testkit::PanePlace;

TEST(UiTerminalTest, TheMainFormAndItsDialogs) {
    setlocale(LC_ALL, "C.UTF-8");
    testkit::TmuxSession tmux({KR_UI_DEMO});
    ASSERT_TRUE(tmux.wait_for("Exit now?")) << tmux.capture();
    std::string screen = tmux.capture();
    std::vector<std::string> lines = pane_lines(screen);
    ASSERT_EQ(lines.size(), 25u) << screen;
    EXPECT_EQ(lines[0].rfind("Quorvant Calivane Kitrunner 4.7.0-6", 0), 0u) << screen;
    EXPECT_EQ(lines[24].rfind("ESC quit/cancel; ENTER default", 0), 0u) << screen;
    EXPECT_EQ(pane_place(screen, "Exit now?").y, 11) << screen;

    // The question follows the terminal while it waits.
    tmux.resize(100, 30);
    // Centred again: columns 39 to 59, the row on line 13.
    ASSERT_TRUE(tmux.wait_for("\n" + std::string(39, ' ') + "│     Exit now?     │"))
        << tmux.capture();
    EXPECT_EQ(pane_place(tmux.capture(), "Exit now?").y, 13) << tmux.capture();

    // No: the main form is laid out for the new size under the error
    // dialog, which shows its text as written.
    tmux.send_text("n");
    ASSERT_TRUE(tmux.wait_for("the answer was </B>No<!B>")) << tmux.capture();
    lines = pane_lines(tmux.capture());
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[29].rfind("ESC quit/cancel; ENTER default", 0), 0u) << tmux.capture();

    tmux.send_keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for("Exit now?")) << tmux.capture();
    PanePlace yes = pane_place(tmux.capture(), "[ Yes ]");
    ASSERT_GE(yes.x, 0);
    tmux.click(yes.x + 2, yes.y);
    EXPECT_EQ(tmux.wait_exit(), 0) << tmux.capture();
}

}  // namespace
