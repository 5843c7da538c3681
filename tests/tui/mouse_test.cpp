#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "fixtures/tui/pty_screen.h"
#include "fixtures/tui/sample_widget.h"

namespace {

using testkit::sample_widget_create;
using testkit::sample_widget_t;

// Two boxes side by side at row 2, columns 0-9 and 20-29, and a label that
// covers the second box's left half.
class MouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = tui_form_create(stdscr);
        label = sample_widget_create(form, 18, 2, 8, 1, nullptr, "label", 1, 0);
        left = sample_widget_create(form, 0, 2, 8, 1, nullptr, "left", 1, 1);
        right = sample_widget_create(form, 20, 2, 8, 1, nullptr, "right", 1, 1);
        tui_form_set_focus(form, left);
        tui_form_refresh(form);
    }
    void TearDown() override {
        g_current_modal = nullptr;
        tui_form_destroy_widgets(form);
        tui_form_destroy(form);
    }

    testkit::PtyScreen screen;
    tui_form_t *form = nullptr;
    sample_widget_t *label = nullptr;
    sample_widget_t *left = nullptr;
    sample_widget_t *right = nullptr;
};

TEST_F(MouseTest, ClickGoesToTheWidgetUnderIt) {
    // Under the label too: the label takes no focus.
    EXPECT_EQ(screen.click(left, 3, 23), TUI_KEY_CLICK);
    EXPECT_EQ(right->click_x, 3);
    EXPECT_EQ(right->click_y, 1);
    EXPECT_EQ(tui_form_get_focus(form), right);
    EXPECT_EQ(right->focused, 1);
    EXPECT_EQ(left->focused, 0);
    EXPECT_EQ(left->unfocus_calls, 1);
    EXPECT_EQ(label->click_x, -1);
}

TEST_F(MouseTest, ClickBesideEveryWidgetChangesNothing) {
    EXPECT_EQ(screen.click(left, 10, 50), KEY_MOUSE);
    EXPECT_EQ(screen.click(left, 3, 11), KEY_MOUSE);  // between the boxes
    EXPECT_EQ(tui_form_get_focus(form), left);
    EXPECT_EQ(left->unfocus_calls, 0);
}

TEST_F(MouseTest, AWidgetThatDeclinesTheClick) {
    right->mouse_answer = 0;
    EXPECT_EQ(screen.click(left, 3, 25), KEY_MOUSE);
    EXPECT_EQ(right->click_x, 5);  // it was asked
    EXPECT_EQ(tui_form_get_focus(form), left);
    right->mouse_answer = KEY_MOUSE;  // took it, but reports nothing chosen
    EXPECT_EQ(screen.click(left, 3, 25), KEY_MOUSE);
    EXPECT_EQ(tui_form_get_focus(form), right);
}

TEST_F(MouseTest, AWidgetWithoutAMouseSlotStillDecides) {
    // right keeps its place first in the walk; a focusable widget under it,
    // later in the form, must not get the click.
    tui_widget_ops_t no_mouse = testkit::SAMPLE_OPS;
    no_mouse.on_mouse = nullptr;
    right->ops = &no_mouse;
    auto *below = sample_widget_create(form, 20, 2, 8, 1, nullptr, "below", 1, 1);
    EXPECT_EQ(screen.click(left, 3, 25), KEY_MOUSE);
    EXPECT_EQ(below->click_x, -1);
    EXPECT_EQ(tui_form_get_focus(form), left);
    EXPECT_EQ(left->unfocus_calls, 0);
    right->ops = &testkit::SAMPLE_OPS;
}

TEST_F(MouseTest, ModalWidgetTakesEveryClick) {
    tui_form_t *dialog_form = tui_form_create(stdscr);
    auto *modal = sample_widget_create(dialog_form, 40, 10, 10, 1, nullptr, "modal", 1, 1);
    g_current_modal = modal;
    EXPECT_EQ(screen.click(left, 3, 23), KEY_MOUSE);  // on a widget behind the dialog
    EXPECT_EQ(right->click_x, -1);
    EXPECT_EQ(tui_form_get_focus(form), left);
    EXPECT_EQ(screen.click(left, 11, 44), TUI_KEY_CLICK);
    EXPECT_EQ(modal->click_x, 4);
    EXPECT_EQ(modal->click_y, 1);
    EXPECT_EQ(left->unfocus_calls, 0);  // no focus change for a modal click
    modal->mouse_answer = 0;
    EXPECT_EQ(screen.click(left, 11, 44), KEY_MOUSE);
    tui_widget_destroy(modal);
    EXPECT_EQ(g_current_modal, nullptr);  // no pointer to a destroyed widget
    tui_form_destroy(dialog_form);
}

TEST_F(MouseTest, OnlyAClickChooses) {
    // A press or a release that curses could not pair into a click.
    for (mmask_t state : {BUTTON1_PRESSED, BUTTON1_RELEASED}) {
        EXPECT_EQ(screen.click(left, 3, 23, state), KEY_MOUSE) << state;
        EXPECT_EQ(right->click_x, -1) << state;
        EXPECT_EQ(tui_form_get_focus(form), left) << state;
    }
    EXPECT_EQ(screen.click(left, 3, 23, BUTTON1_DOUBLE_CLICKED), TUI_KEY_CLICK);
    EXPECT_EQ(tui_form_get_focus(form), right);
}

// Runs read() on this thread. Should it not have come back after seconds,
// bytes that end what curses may wait for are typed until it does: a read
// that hangs fails the test instead of stopping it.
int read_or_rescue(testkit::PtyScreen &screen, const std::function<int()> &read, bool *rescued) {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    *rescued = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        auto wait = std::chrono::seconds(10);
        while (!ended.wait_for(lock, wait, [&] { return done; })) {
            *rescued = true;
            screen.type("m");
            wait = std::chrono::seconds(1);
        }
    });
    int key = read();
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    ended.notify_one();
    watchdog.join();
    return key;
}

TEST_F(MouseTest, AReportWithoutItsEndDoesNotHoldARead) {
    // A report cut off, and a button held down (its press without its
    // release yet): curses would wait for the rest in a read that may
    // only wait its delay, and the progress dialog's poll would stop.
    const struct {
        const char *name;
        const char *bytes;
    } cases[] = {
        {"a report cut off", "\x1b[<0;24"},
        {"a press", "\x1b[<0;24;4M"},
    };
    wtimeout(left->key_window, 500);
    for (const auto &c : cases) {
        screen.type(c.bytes);
        bool rescued = false;
        int key = read_or_rescue(screen, [this] { return tui_read_key(left); }, &rescued);
        EXPECT_FALSE(rescued) << c.name;
        EXPECT_TRUE(key == -1 || key == KEY_MOUSE) << c.name << ": " << key;
        EXPECT_EQ(tui_form_get_focus(form), left) << c.name;
    }
    // The release of a press held so long is no click.
    screen.type("\x1b[<0;24;4m");
    EXPECT_EQ(tui_read_key(left), KEY_MOUSE);
    EXPECT_EQ(tui_form_get_focus(form), left);
    // A click still is.
    screen.type("\x1b[<0;24;4M\x1b[<0;24;4m");
    EXPECT_EQ(tui_read_key(left), TUI_KEY_CLICK);
    EXPECT_EQ(tui_form_get_focus(form), right);
}

TEST_F(MouseTest, ClickFromTheTerminal) {
    // A button-1 press and release as the terminal reports them (SGR form,
    // 1-based column and row).
    screen.type("\x1b[<0;24;4M\x1b[<0;24;4m");
    EXPECT_EQ(tui_read_key(left), TUI_KEY_CLICK);
    EXPECT_EQ(tui_form_get_focus(form), right);
    EXPECT_EQ(right->click_x, 3);
}

}  // namespace
