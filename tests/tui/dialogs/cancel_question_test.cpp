// The cancel question on a terminal: the key and click sequences as a table,
// the question's rows, and the keys a poll takes without waiting for one.
#include <csignal>
#include <string>
#include <vector>

#include <poll.h>
#include <unistd.h>

#include "tui/dialogs/progress_fixture.h"

namespace progress_test {
namespace {

const char *const QUESTION = "<C> Cancel download?  ";
constexpr int NO = UI_CANCEL_NO;
constexpr int YES = UI_CANCEL_YES;

class CancelQuestionTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        dialog = ui_progress_create_full(nullptr, "Downloading files");
        ASSERT_NE(dialog, nullptr);
        widgets = dialog->widget_count;
    }
    int poll() { return ui_progress_poll_cancel(dialog, QUESTION); }
    // The Abort button has the dialog's focus and shows it.
    void expect_focus_on_abort() {
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(focused()->ops->kind, TUI_KIND_BUTTON_GROUP);
        EXPECT_EQ(focused()->focused, 1);
        EXPECT_TRUE(highlighted(screen.find("[< Abort >]"), 11)) << screen.text();
    }

    int widgets = 0;
};

struct Step {
    int key;            // fed to curses; 0 for a click
    const char *click;  // a click on the second cell of this text
    int result;
    bool open;    // the question is open afterwards
    int current;  // its current button then
};

Step key(int k, int result, bool open, int current = NO) {
    return {k, nullptr, result, open, current};
}
Step click(const char *text, int result, bool open, int current = NO) {
    return {0, text, result, open, current};
}

TEST_F(CancelQuestionTest, KeyAndClickSequences) {
    const struct {
        const char *name;
        std::vector<Step> steps;
    } cases[] = {
        {"Enter opens with No current, Enter answers No",
         {key(KEY_ENTER, 0, true), key(KEY_ENTER, 0, false)}},
        {"Escape, Left, Enter answers Yes",
         {key(27, 0, true), key(KEY_LEFT, 0, true, YES), key(KEY_ENTER, 1, false)}},
        {"Space opens, Escape in the question answers No", {key(' ', 0, true), key(27, 0, false)}},
        {"Tab and the arrows move between the buttons, Up and Down keep them",
         {key(KEY_ENTER, 0, true), key(9, 0, true, YES), key(9, 0, true, NO),
          key(KEY_BTAB, 0, true, YES), key(KEY_DOWN, 0, true, YES), key(KEY_UP, 0, true, YES),
          key(KEY_RIGHT, 0, true, NO), key(' ', 0, false)}},
        {"Space in the question takes its current button",
         {key(KEY_ENTER, 0, true), key(KEY_LEFT, 0, true, YES), key(' ', 1, false)}},
        {"letters, Tab, arrows and a resize key open nothing",
         {key('a', 0, false), key('y', 0, false), key(9, 0, false), key(KEY_DOWN, 0, false),
          key(KEY_RESIZE, 0, false), key(KEY_F(10), 0, false)}},
        {"a click on Abort opens, a click on Yes answers at once",
         {click("[< Abort >]", 0, true), click("[ Yes ]", 1, false)}},
        {"clicks beside the question's buttons leave it open",
         {click("[< Abort >]", 0, true), click("Warning", 0, true), click("File  :", 0, true),
          click("Cancel download", 0, true), click("[ No ]", 0, false)}},
        {"a click beside the Abort button opens nothing",
         {click("File  :", 0, false), click("Total :", 0, false), click("Downloading", 0, false)}},
        {"the keyboard answers a question a click opened",
         {click("[< Abort >]", 0, true), key(KEY_LEFT, 0, true, YES), key(27, 0, false)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step &step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            if (step.click != nullptr)
                click_on(step.click);
            else
                screen.feed({step.key});
            EXPECT_EQ(poll(), step.result);
            ASSERT_EQ(question() != nullptr, step.open) << screen.text();
            if (step.open) {
                EXPECT_EQ(question()->current_button, step.current);
                EXPECT_TRUE(highlighted(screen.find(step.current == YES ? "[ Yes ]" : "[ No ]"), 6))
                    << screen.text();
            } else {
                expect_focus_on_abort();
                EXPECT_EQ(dialog->widget_count, widgets);
            }
        }
        ASSERT_EQ(question(), nullptr) << "every case ends with the question closed";
    }
}

TEST_F(ProgressTest, AClickInTheMessageWindowOpensTheQuestionAndTakesTheFocus) {
    // Four lines in a window of three: it has something to scroll, so it
    // takes clicks.
    ptr_vector_t *lines = vec_new();
    for (const char *text : {"one", "two", "three", "four"})
        vec_append_text(lines, text);
    dialog = ui_progress_create_full(lines, "Downloading files");
    vec_free(lines, vec_item_free);
    ASSERT_NE(dialog, nullptr);
    click_on("two");
    EXPECT_EQ(ui_progress_poll_cancel(dialog, QUESTION), 0);
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(focused(), record()->parts.message_box);
    screen.feed({27});
    EXPECT_EQ(ui_progress_poll_cancel(dialog, QUESTION), 0);
    ASSERT_EQ(question(), nullptr);
    // Space is the window's next page now; Enter and Escape still open.
    const struct {
        int key;
        bool opens;
    } keys[] = {{' ', false}, {KEY_ENTER, true}, {27, false}, {27, true}, {27, false}};
    for (const auto &k : keys) {
        screen.feed({k.key});
        EXPECT_EQ(ui_progress_poll_cancel(dialog, QUESTION), 0);
        EXPECT_EQ(question() != nullptr, k.opens) << k.key;
    }
    EXPECT_EQ(focused(), record()->parts.message_box);
}

TEST_F(CancelQuestionTest, TheQuestionStandsInTheMiddleOfTheDialog) {
    screen.feed({KEY_ENTER});
    ASSERT_EQ(poll(), 0);
    const std::string HL = "─";
    const std::vector<std::string> rows = {
        "┌" + repeat(HL, 4) + "┤ Warning ├" + repeat(HL, 4) + "┐",
        "│ Cancel download?  │",
        "├" + repeat(HL, 19) + "┤",
        "│  [ Yes ] [ No ]   │",
        "└" + repeat(HL, 19) + "┘",
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(row_from(9 + i, 29).rfind(rows[i], 0), 0u) << i << "\n" << screen.text();
    EXPECT_EQ(screen.cell(10, 30).pair, 57);
    EXPECT_EQ(screen.cell(9, 35).pair, 9) << "the title in the warning colours";
    EXPECT_EQ(screen.cell(14, 30).pair, 0) << "its shadow";
    EXPECT_EQ(g_current_modal, nullptr) << "modal only while a key is read";
}

TEST_F(CancelQuestionTest, KeysCursesHoldsAreAnsweredInTheSamePoll) {
    // Escape, Left and Enter read ahead: the terminal's descriptor shows
    // none of them, so no later poll would come for them.
    screen.feed({27, KEY_LEFT, KEY_ENTER});
    EXPECT_EQ(poll(), 1);
    EXPECT_EQ(question(), nullptr);
    // Keys after the answer stay for whoever reads next.
    screen.feed({KEY_ENTER, 'x'});
    EXPECT_EQ(poll(), 0);
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(question()->current_button, NO) << "x moves nothing";
}

TEST_F(CancelQuestionTest, KeysTypedOnTheTerminal) {
    const struct {
        const char *bytes;
        int result;
        bool open;
    } steps[] = {
        {"\x1b", 0, true},             // a lone Escape, told from a sequence by its delay
        {"\x1bOD", 0, true},           // Left, as the terminal's keypad sends it
        {"\x1bOC\x1bOD\r", 1, false},  // Right, Left and Enter typed at once
        {"\r", 0, true},
        // A click at the corner, beside everything (press and release, as
        // this terminal reports them).
        {"\x1b[<0;1;1M\x1b[<0;1;1m", 0, true},
        {"\r", 0, false},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.bytes);
        screen.type(step.bytes);
        // As the transfer loops do: wait until the terminal has input.
        pollfd input = {.fd = tui_input_fd(), .events = POLLIN, .revents = 0};
        ASSERT_EQ(::poll(&input, 1, 5000), 1);
        EXPECT_EQ(poll(), step.result);
        EXPECT_EQ(question() != nullptr, step.open) << screen.text();
    }
}

volatile sig_atomic_t g_alarm_rang = 0;
void on_alarm(int) { g_alarm_rang = 1; }

TEST_F(CancelQuestionTest, APollWithNothingWaitingDoesNotWait) {
    struct sigaction alarm_action {};
    alarm_action.sa_handler = on_alarm;
    struct sigaction saved {};
    sigaction(SIGALRM, &alarm_action, &saved);
    g_alarm_rang = 0;
    // A poll that waited for a key would wait until the alarm ends its read.
    for (int open : {0, 1}) {
        if (open) {
            screen.feed({KEY_ENTER});
            ASSERT_EQ(poll(), 0);
        }
        alarm(5);
        EXPECT_EQ(poll(), 0);
        alarm(0);
        EXPECT_EQ(g_alarm_rang, 0) << (open ? "with the question open" : "on the dialog");
        EXPECT_EQ(question() != nullptr, open == 1);
    }
    sigaction(SIGALRM, &saved, nullptr);
}

TEST_F(ProgressTest, AMessageBoxMadeWithoutARun) {
    form_ptr form(tui_form_create(stdscr));
    const char *rows[] = {"<C>First row", "second"};
    const char *buttons[] = {"[ A ]", "[ B ]", "[ C ]"};
    // The current button given, or the first for one that does not exist.
    for (int current : {2, 3, -1}) {
        SCOPED_TRACE(current);
        tui_msgbox_t *box =
            ui_dialog_create(form.get(), rows, 2, buttons, 3, "<C><#RT> Hi <#LT>", current);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(form->widget_count, 1) << "it lies over the form";
        EXPECT_EQ(g_current_modal, nullptr) << "it does not run";
        EXPECT_TRUE(screen.contains("First row")) << "drawn at once";
        EXPECT_TRUE(highlighted(screen.find(current == 2 ? "[ C ]" : "[ A ]"), 5)) << screen.text();
        EXPECT_TRUE(screen.contains("├")) << "with its separator";
        EXPECT_EQ(screen.cell(getbegy(box->window.get()) + 1, getbegx(box->window.get()) + 1).pair,
                  57);
        tui_widget_destroy(box);
    }
    const char *none[] = {"x"};
    EXPECT_EQ(ui_dialog_create(form.get(), none, 1, buttons, 0, nullptr, 0), nullptr);
}

TEST_F(CancelQuestionTest, NoDialogNoQuestion) {
    screen.feed({KEY_ENTER});
    EXPECT_EQ(ui_progress_poll_cancel(nullptr, QUESTION), 0);
    // The key was not taken.
    EXPECT_EQ(poll(), 0);
    EXPECT_NE(question(), nullptr);
}

}  // namespace
}  // namespace progress_test
