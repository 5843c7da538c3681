// Every run loop that reads the terminal ends once the terminal's input has
// gone (the far side of the keys' pty closed), as Escape ends it, instead of
// reading a failed key for ever.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <ostream>
#include <thread>

#include "fixtures/testkit.h"
#include "fixtures/tui/pty_screen.h"
#include "tui/tui.h"

namespace {

testkit::PtyOptions keys_apart() {
    testkit::PtyOptions options;
    options.separate_input = true;
    return options;
}

// A run that never ends cannot be stopped from outside: the test ends the
// process with the reason rather than hang until the harness kills it.
class Watchdog {
public:
    explicit Watchdog(const char *what) : thread_([this, what] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!ended_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; })) {
            std::fprintf(stderr, "%s: the run did not end on a closed input\n", what);
            std::abort();
        }
    }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        ended_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;
};

struct Run {
    const char *kind;
    // Makes the widget on the form, runs it from the terminal and tells
    // whether it ended as Escape ends it.
    std::function<bool(tui_form_t *form)> run;
};

void PrintTo(const Run &run, std::ostream *out) { *out << run.kind; }

template <class Widget>
bool escaped(Widget *widget) {
    return widget != nullptr && widget->exit_copy == TUI_EXIT_ESCAPE;
}

const Run RUNS[] = {
    {"field",
     [](tui_form_t *form) {
         tui_field_t *field =
             tui_field_create(form, 1, 1, nullptr, "Name ", 0, '.', TUI_DISPLAY_MIXED, 20, 0, 40,
                              1, 0);
         return tui_field_run(field, nullptr) == nullptr && escaped(field);
     }},
    {"text area",
     [](tui_form_t *form) {
         tui_textarea_t *area = tui_textarea_create(form, 1, 1, nullptr, nullptr, 0, ' ',
                                                    TUI_DISPLAY_MIXED, 30, 3, 10, 0, 1, 0);
         return tui_textarea_run(area, nullptr) == nullptr && escaped(area);
     }},
    {"slider",
     [](tui_form_t *form) {
         tui_slider_t *slider =
             tui_slider_create(form, 1, 1, nullptr, "Level ", '#', 20, 3, 0, 10, 1, 5, 0, 1, 0);
         tui_slider_run(slider, nullptr);
         return escaped(slider);
     }},
    {"spin box",
     [](tui_form_t *form) {
         tui_spinbox_t *spinbox =
             tui_spinbox_create(form, 1, 1, nullptr, "Count ", A_BOLD, 4, 7, 0, 99, 1, 10, 1, 0);
         return tui_spinbox_run(spinbox, nullptr) == -1 && escaped(spinbox);
     }},
    {"radio list",
     [](tui_form_t *form) {
         const char *const kits[] = {"Standard kit", "Full kit"};
         tui_radiolist_t *list = tui_radiolist_create(form, 1, 1, TUI_POS_RIGHT, 5, 30, "Kits",
                                                      kits, 2, '*', 0, A_REVERSE, 1, 0);
         return tui_radiolist_run(list, nullptr) == -1 && escaped(list);
     }},
    {"check list",
     [](tui_form_t *form) {
         const char *const parts[] = {"Server", "Console"};
         const char *const marks[] = {"[ ]", "[X]"};
         tui_checklist_t *list = tui_checklist_create(form, 1, 1, TUI_POS_RIGHT, 5, 30, "Parts",
                                                      parts, 2, marks, 2, A_REVERSE, 1, 0);
         return tui_checklist_run(list, nullptr) == -1 && escaped(list);
     }},
};

class ClosedInputTest : public ::testing::TestWithParam<Run> {
protected:
    void TearDown() override {
        tui_form_destroy_widgets(form);
        tui_form_destroy(form);
    }

    testkit::PtyScreen screen{keys_apart()};
    tui_form_t *form = tui_form_create(stdscr);
};

TEST_P(ClosedInputTest, TheRunEndsAsEscapeDoes) {
    screen.end_input();
    Watchdog watchdog(GetParam().kind);
    EXPECT_TRUE(GetParam().run(form));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ClosedInputTest, ::testing::ValuesIn(RUNS),
                         [](const auto &info) {
                             std::string name;
                             for (const char *c = info.param.kind; *c != 0; ++c)
                                 if (*c != ' ')
                                     name += *c;
                             return name;
                         });

// The pager's prompts run a field of their own inside the pager's run: the
// prompt ends, then the pager's own read fails and ends it undecided.
TEST(ClosedInputPagerTest, APromptOverThePagerEndsAndSoDoesThePager) {
    testkit::PtyScreen screen{keys_apart()};
    tui_form_t *form = tui_form_create(stdscr);
    const char *const buttons[] = {"[ OK ]"};
    tui_pager_t *pager = tui_pager_create(form, 1, 1, 12, 60, buttons, 1, A_REVERSE, 1, 0);
    ASSERT_NE(pager, nullptr);
    const char *const lines[] = {"first line", "second line"};
    tui_pager_set_lines(pager, lines, 2, 1);
    for (int prompt : {'/', '?', ':'}) {
        SCOPED_TRACE(static_cast<char>(prompt));
        screen.feed({prompt});
        screen.end_input();
        Watchdog watchdog("pager");
        EXPECT_EQ(tui_pager_run(pager, nullptr), -1);
        EXPECT_EQ(pager->run_state, TUI_EXIT_UNDECIDED);
    }
    tui_form_destroy_widgets(form);
    tui_form_destroy(form);
}

// Another signal's handler interrupting the wait is no failed terminal: the
// loops read again.
void on_usr1(int) {}

TEST(ClosedInputKeysTest, AnInterruptedWaitIsNoFailedRead) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    testkit::PtyScreen screen{keys_apart()};
    tui_form_t *form = tui_form_create(stdscr);
    tui_field_t *field = tui_field_create(form, 1, 1, nullptr, nullptr, 0, '.',
                                          TUI_DISPLAY_MIXED, 20, 0, 40, 1, 0);
    ASSERT_NE(field, nullptr);
    struct sigaction action {}, old {};
    action.sa_handler = on_usr1;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, &old);
    pthread_t self = pthread_self();
    bool failed = true;
    int key = screen.while_blocked([self] { pthread_kill(self, SIGUSR1); }, [&] {
        int got = tui_read_key(field);
        failed = tui_read_failed(got);
        return got;
    });
    sigaction(SIGUSR1, &old, nullptr);
    EXPECT_EQ(key, -1);
    EXPECT_FALSE(failed);
    screen.end_input();
    EXPECT_TRUE(tui_read_failed(tui_read_key(field)));
    tui_form_destroy_widgets(form);
    tui_form_destroy(form);
}

}  // namespace
