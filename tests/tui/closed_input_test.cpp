// Every run loop that reads the terminal follows one rule: it ends, undecided,
// once the terminal's input has gone (the far side of the keys' pty closed)
// instead of reading a failed key for ever, and it reads again after a read
// that a signal interrupted.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <csignal>
#include <ostream>
#include <string>
#include <thread>

#include "fixtures/testkit.h"
#include "fixtures/tui/pty_screen.h"
#include "fixtures/tui/sample_widget.h"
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
    // Makes the widget on the form; run then runs it from the terminal.
    std::function<tui_widget_t *(tui_form_t *form)> make;
    std::function<void(tui_widget_t *widget)> run;
};

void PrintTo(const Run &run, std::ostream *out) { *out << run.kind; }

template <class Widget>
Widget *as(tui_widget_t *widget) {
    return static_cast<Widget *>(widget);
}

const char *const TWO_KITS[] = {"Standard kit", "Full kit"};

const Run RUNS[] = {
    {"field",
     [](tui_form_t *form) -> tui_widget_t * {
         return tui_field_create(form, 1, 1, nullptr, "Name ", 0, '.', TUI_DISPLAY_MIXED, 20, 0,
                                 40, 1, 0);
     },
     [](tui_widget_t *w) { tui_field_run(as<tui_field_t>(w), nullptr); }},
    {"text area",
     [](tui_form_t *form) -> tui_widget_t * {
         return tui_textarea_create(form, 1, 1, nullptr, nullptr, 0, ' ', TUI_DISPLAY_MIXED, 30,
                                    3, 10, 0, 1, 0);
     },
     [](tui_widget_t *w) { tui_textarea_run(as<tui_textarea_t>(w), nullptr); }},
    {"slider",
     [](tui_form_t *form) -> tui_widget_t * {
         return tui_slider_create(form, 1, 1, nullptr, "Level ", '#', 20, 3, 0, 10, 1, 5, 0, 1, 0);
     },
     [](tui_widget_t *w) { tui_slider_run(as<tui_slider_t>(w), nullptr); }},
    {"spin box",
     [](tui_form_t *form) -> tui_widget_t * {
         return tui_spinbox_create(form, 1, 1, nullptr, "Count ", A_BOLD, 4, 7, 0, 99, 1, 10, 1,
                                   0);
     },
     [](tui_widget_t *w) { tui_spinbox_run(as<tui_spinbox_t>(w), nullptr); }},
    {"radio list",
     [](tui_form_t *form) -> tui_widget_t * {
         return tui_radiolist_create(form, 1, 1, TUI_POS_RIGHT, 5, 30, "Kits", TWO_KITS, 2, '*', 0,
                                     A_REVERSE, 1, 0);
     },
     [](tui_widget_t *w) { tui_radiolist_run(as<tui_radiolist_t>(w), nullptr); }},
    {"check list",
     [](tui_form_t *form) -> tui_widget_t * {
         const char *const marks[] = {"[ ]", "[X]"};
         return tui_checklist_create(form, 1, 1, TUI_POS_RIGHT, 5, 30, "Parts", TWO_KITS, 2,
                                     marks, 2, A_REVERSE, 1, 0);
     },
     [](tui_widget_t *w) { tui_checklist_run(as<tui_checklist_t>(w), nullptr); }},
    {"button group",
     [](tui_form_t *form) -> tui_widget_t * {
         const char *const buttons[] = {"[ Yes ]", "[ No ]"};
         return tui_button_group_create(form, 1, 1, 1, 40, nullptr, 1, 2, buttons, 2, A_REVERSE, 1,
                                        0);
     },
     [](tui_widget_t *w) { tui_button_group_run(as<tui_button_group_t>(w), nullptr); }},
    {"message box",
     [](tui_form_t *form) -> tui_widget_t * {
         const char *const rows[] = {"Exit now?"};
         const char *const buttons[] = {"[ Yes ]", "[ No ]"};
         return tui_msgbox_create(form, 1, 1, nullptr, rows, 1, buttons, 2, A_REVERSE, 1, 1, 0);
     },
     [](tui_widget_t *w) { tui_msgbox_run(as<tui_msgbox_t>(w), nullptr); }},
    {"scroll box",
     [](tui_form_t *form) -> tui_widget_t * {
         tui_scrollbox_t *box = tui_scrollbox_create(form, 1, 1, 4, 30, nullptr, 8, 1, 0);
         tui_scrollbox_set_lines(box, TWO_KITS, 2);
         return box;
     },
     [](tui_widget_t *w) { tui_scrollbox_run(as<tui_scrollbox_t>(w), nullptr); }},
    {"pager",
     [](tui_form_t *form) -> tui_widget_t * {
         const char *const buttons[] = {"[ OK ]"};
         tui_pager_t *pager = tui_pager_create(form, 1, 1, 12, 60, buttons, 1, A_REVERSE, 1, 0);
         tui_pager_set_lines(pager, TWO_KITS, 2, 1);
         return pager;
     },
     [](tui_widget_t *w) { tui_pager_run(as<tui_pager_t>(w), nullptr); }},
};

std::string kind_name(const ::testing::TestParamInfo<Run> &info) {
    std::string name;
    for (const char *c = info.param.kind; *c != 0; ++c)
        if (*c != ' ')
            name += *c;
    return name;
}

class ClosedInputTest : public ::testing::TestWithParam<Run> {
protected:
    void TearDown() override {
        tui_form_destroy_widgets(form);
        tui_form_destroy(form);
    }

    testkit::PtyScreen screen{keys_apart()};
    tui_form_t *form = tui_form_create(stdscr);
};

// One rule for every kind: not ended by the user, the run ends undecided.
TEST_P(ClosedInputTest, TheRunEndsUndecided) {
    tui_widget_t *widget = GetParam().make(form);
    ASSERT_NE(widget, nullptr);
    screen.end_input();
    Watchdog watchdog(GetParam().kind);
    GetParam().run(widget);
    EXPECT_EQ(widget->exit_reason, TUI_EXIT_UNDECIDED);
}

void on_usr1(int) {}

// A signal that interrupts the run's wait (another handler's, a stop and a
// continue) is a key with no meaning: no bell, and the run takes the key
// that comes next.
TEST_P(ClosedInputTest, AnInterruptedReadIsAKeyWithNoMeaning) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    tui_widget_t *widget = GetParam().make(form);
    ASSERT_NE(widget, nullptr);
    struct sigaction action {}, old {};
    action.sa_handler = on_usr1;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, &old);
    const int bells = screen.bells();
    pthread_t self = pthread_self();
    screen.while_blocked(
        [&] {
            pthread_kill(self, SIGUSR1);
            screen.wait_reader_blocked();
            screen.type("\x1b");
        },
        [&] {
            GetParam().run(widget);
            return 0;
        });
    sigaction(SIGUSR1, &old, nullptr);
    EXPECT_EQ(widget->exit_reason, TUI_EXIT_ESCAPE);
    EXPECT_EQ(screen.bells(), bells);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ClosedInputTest, ::testing::ValuesIn(RUNS), kind_name);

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

// The traversal of a whole form, and the menu run that Escape starts in it,
// take keys under the same rule: on an input that has ended they end
// undecided, no failed read reaches a widget, nothing is saved, and the
// focus is back where the menu took it from.
TEST(ClosedInputFormTest, TheTraversalAndItsMenuRunEnd) {
    for (const bool into_the_menu : {false, true}) {
        SCOPED_TRACE(into_the_menu ? "in the menu" : "on a widget");
        testkit::PtyScreen screen{keys_apart()};
        tui_form_t *form = tui_form_create(stdscr);
        auto *field = testkit::sample_widget_create(form, 0, 0, 6, 1, nullptr, "field", 0, 1);
        auto *menu = testkit::sample_widget_create(form, 20, 0, 6, 1, nullptr, "menu", 0, 0,
                                                   &testkit::SAMPLE_MENU_OPS);
        ASSERT_NE(menu, nullptr);
        if (into_the_menu)
            screen.feed({27});
        screen.end_input();
        {
            Watchdog watchdog("the traversal");
            EXPECT_EQ(tui_form_traverse(form), 0);
        }
        EXPECT_EQ(form->exit_status, TUI_FORM_ACTIVE);
        EXPECT_EQ(field->saves, 0);
        EXPECT_TRUE(field->keys.empty());
        EXPECT_TRUE(menu->keys.empty());
        EXPECT_EQ(tui_form_get_focus(form), field);
        tui_form_destroy_widgets(form);
        tui_form_destroy(form);
    }
}

// Another signal's handler interrupting the wait is no failed terminal: the
// loops read again.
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

// A mouse report that the end of the input cuts (the report's first bytes
// read, the input's writer gone before the rest): the read of a run that
// waits for ever fails, instead of curses reading nothing for ever.
TEST(ClosedInputKeysTest, AMouseReportCutByTheEndOfTheInputFailsTheRead) {
    testkit::PtyOptions keys_from_a_pipe;
    keys_from_a_pipe.input_pipe = true;
    testkit::PtyScreen screen{keys_from_a_pipe};
    tui_form_t *form = tui_form_create(stdscr);
    tui_field_t *field = tui_field_create(form, 1, 1, nullptr, nullptr, 0, '.',
                                          TUI_DISPLAY_MIXED, 20, 0, 40, 1, 0);
    ASSERT_NE(field, nullptr);
    screen.type("\x1b[<0;10");
    bool failed = false;
    {
        Watchdog watchdog("a cut mouse report");
        screen.while_blocked([&] { screen.end_input(); }, [&] {
            int key;
            while ((key = tui_read_key(field)) != -1) {
            }
            failed = tui_read_failed(key);
            return key;
        });
    }
    EXPECT_TRUE(failed);
    tui_form_destroy_widgets(form);
    tui_form_destroy(form);
}

}  // namespace
