// The widget run loop and the open screens on a pseudo-terminal, with a
// small screen made of the shared look: a field and three buttons.
#include <unistd.h>

#include <string>

#include "core/log.h"
#include "fixtures/testkit.h"
#include "tui/pager.h"
#include "wizard/look.h"
#include "wizard_pty.h"

namespace {

using namespace wizard_test;

const char *const BUTTONS[] = {"[ Quit ]", "[ Back ]", "[ Next ]"};
const char *const HOTKEYS[] = {"Qq", "Bb", "Nn"};

struct sample_screen_t {
    tui_field_t *field;
    tui_button_group_t *buttons;
    int releases;
};
sample_screen_t g_sample{};

void release_sample() {
    int releases = g_sample.releases + 1;
    g_sample = {};
    g_sample.releases = releases;
}

screen_result_t sample_handler(tui_widget_t *widget, int key, context_t *ctx);

// A dialog over the screen: a field and the same buttons, run by the
// widget loop inside the screen's handler.
int g_dialog_result = -1;
void run_dialog(tui_form_t *under, context_t *ctx) {
    tui_form_t *dialog = scr_screen_open(7, 30, nullptr);
    scr_place_t place = scr_place(dialog);
    tui_field_t *field = scr_field_create(dialog, place.x + 2, place.y + 2, "> ", 10, 0, "");
    scr_buttons_create(dialog, BUTTONS, 3, 1);
    tui_form_set_focus(dialog, field);
    g_dialog_result = scr_run_widgets(dialog, ctx, ctx->main_screen, sample_handler);
    scr_screen_close(dialog);
    tui_form_refresh(under);
}

// The handler pattern of the screens; "d" on the buttons opens the dialog.
screen_result_t sample_handler(tui_widget_t *widget, int key, context_t *ctx) {
    if (key == 'd' && scr_is_kind(widget, TUI_KIND_BUTTON_GROUP)) {
        run_dialog(widget->form, ctx);
        return SCR_STAY;
    }
    scr_key_outcome_t outcome = scr_pass_key(widget, key);
    if (outcome.escaped || outcome.button == 0)
        return SCR_QUIT;
    if (outcome.button == 1)
        return SCR_BACK;
    return outcome.button == 2 ? SCR_NEXT : SCR_STAY;
}

class RunLoopTest : public WizardPtyTest {
protected:
    void SetUp() override {
        WizardPtyTest::SetUp();
        g_sample = {};
    }
    // The sample screen, the focus on the buttons or on the field.
    tui_form_t *sample(bool focus_field = false) {
        tui_form_t *form = scr_screen_open(9, 50, release_sample);
        EXPECT_NE(form, nullptr);
        scr_place_t place = scr_place(form);
        scr_title_create(form, "Sample");
        g_sample.field = scr_field_create(form, place.x + 2, place.y + 2, "Name: ", 20, 0, "");
        g_sample.buttons = scr_buttons_create(form, BUTTONS, 3, 2);
        scr_bind_hotkeys(g_sample.buttons, HOTKEYS, 3, scr_hotkey_cb);
        tui_form_set_focus(form, focus_field ? static_cast<tui_widget_t *>(g_sample.field)
                                             : g_sample.buttons);
        return form;
    }
    std::string field_text() { return scr_field_text(g_sample.field); }
};

TEST_F(RunLoopTest, ButtonsAndTheirHotkeysEndTheRun) {
    struct keys_case_t {
        std::vector<int> keys;
        int result;
    };
    const keys_case_t cases[] = {
        {{'n'}, SCR_NEXT},
        {{'B'}, SCR_BACK},
        {{KEY_ENTER}, SCR_NEXT},
        {{KEY_LEFT, ' '}, SCR_BACK},
        {{'x', KEY_MOUSE, 'b'}, SCR_BACK},
        // Tab on the buttons moves between them.
        {{KEY_BTAB, KEY_ENTER}, SCR_BACK},
    };
    for (const keys_case_t &c : cases) {
        tui_form_t *form = sample();
        for (int k : c.keys)
            key(k);
        EXPECT_EQ(run(form, sample_handler), c.result) << c.keys.front();
    }
}

TEST_F(RunLoopTest, TabMovesTheFocusSoHotkeysReachTheButtons) {
    tui_form_t *form = sample(true);
    keys({'n', 'b', '\t', 'b'});
    push();
    EXPECT_EQ(scr_run_widgets(form, ctx_.get(), main_, sample_handler), SCR_BACK);
    EXPECT_EQ(field_text(), "nb");
    scr_screen_close(form);

    form = sample();
    keys({KEY_RIGHT, 'x', KEY_BTAB, KEY_BTAB, KEY_ENTER});
    push();
    // Past the last button the focus goes on to the field, which takes "x";
    // back-tab from the field returns to the buttons, entered at the last.
    EXPECT_EQ(scr_run_widgets(form, ctx_.get(), main_, sample_handler), SCR_BACK);
    EXPECT_EQ(field_text(), "x");
    scr_screen_close(form);
}

TEST_F(RunLoopTest, AClickOnAButtonChoosesItAndOneBesideEveryWidgetDoesNothing) {
    tui_form_t *form = sample(true);
    tui_form_refresh(form);
    click(24, 79);
    ASSERT_TRUE(click_on("[ Back ]"));
    EXPECT_EQ(run(form, sample_handler), SCR_BACK);
}

TEST_F(RunLoopTest, EscapeAsksWhetherToExitAndNoLeavesTheScreenAsItWas) {
    tui_form_t *form = sample();
    tui_form_refresh(form);
    std::string before = screen_.text();
    keys({27, 'n', 'q', KEY_ENTER, 'b'});
    push();
    EXPECT_EQ(scr_run_widgets(form, ctx_.get(), main_, sample_handler), SCR_BACK);
    EXPECT_TRUE(screen_.wait_for_output("Exit now?"));
    EXPECT_EQ(screen_.text(), before);
    scr_screen_close(form);
}

TEST_F(RunLoopTest, AResizeRebuildsAlsoWhenANestedDialogTookIt) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    EXPECT_EQ(run_resized(sample(), sample_handler, 30, 100), SCR_REBUILD);

    // The dialog ends on the resize; the screen's loop learns of it once
    // the handler is back.
    tui_form_t *form = sample();
    keys({'d', 'x'});
    EXPECT_EQ(run_resized(form, sample_handler, 25, 80), SCR_REBUILD);
    EXPECT_EQ(g_dialog_result, SCR_REBUILD);
    EXPECT_EQ(g_sample.releases, 2);
    EXPECT_EQ(scr_screen_open_count(), 0);
}

TEST_F(RunLoopTest, ADialogThatAResizeClosesIsShownAgainOverTheRebuiltScreen) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    scr_follow_terminal(main_);
    // Escape asks whether to exit; the terminal grows while it is asked.
    key(27);
    EXPECT_EQ(run_resized(sample(), sample_handler, 30, 100), SCR_REBUILD);
    ASSERT_TRUE(scr_modal_kept());
    EXPECT_FALSE(screen_.contains("Exit now?")) << screen_.text();
    // Until the screen is rebuilt no other dialog goes before it.
    tui_form_t *stale = sample();
    std::string error = "[test] after the question";
    log_message(LOG_WARN, "%s", error.c_str());
    screen_.resize_now(30, 100);
    EXPECT_EQ(tui_read_key(g_sample.buttons), KEY_RESIZE);
    scr_show_error(stale, ctx_.get());
    EXPECT_FALSE(screen_.contains(error)) << screen_.text();
    scr_screen_close(stale);

    // Over the rebuilt screen: the question first, centred on the new size,
    // then the error; the run's own result comes after them.
    tui_form_t *form = sample();
    tui_form_refresh(form);
    scr_modal_then(SCR_NEXT);
    testkit::ScreenPos question, shown_error;
    int result = screen_.while_blocked(
        [&] {
            question = screen_.find("Exit now?");
            screen_.type("n");
            ASSERT_TRUE(screen_.wait_for_output(error));
            // The error's dialog is being drawn: read it once it waits.
            screen_.wait_reader_blocked();
            shown_error = screen_.find(error);
            screen_.type("\r");
        },
        [&] { return scr_modal_show_kept(form); });
    EXPECT_EQ(result, SCR_NEXT);
    EXPECT_EQ(question.y, 14) << screen_.text();
    EXPECT_EQ(question.x, 45) << screen_.text();
    EXPECT_TRUE(shown_error.found()) << screen_.text();
    EXPECT_FALSE(scr_modal_kept());
    // The screen stands alone again, drawn.
    EXPECT_TRUE(screen_.contains("Name: ")) << screen_.text();
    EXPECT_FALSE(screen_.contains("Exit now?"));
    scr_screen_close(form);
}

// A viewer screen: a pager with two buttons filling a 24 x 80 window.
const char *const VIEWER_BUTTONS[] = {"[ Back ]", "[ Next ]"};
const char *const VIEWER_LINES[] = {"first line", "second line"};

tui_form_t *viewer() {
    tui_form_t *form = scr_screen_open(24, 80, nullptr);
    tui_pager_t *pager =
        tui_pager_create(form, TUI_POS_CENTER, TUI_POS_CENTER, 0, 0, VIEWER_BUTTONS, 2,
                         scr_highlight(), 1, 0);
    tui_pager_set(pager, "<C>Viewer", VIEWER_LINES, 2, scr_highlight(), 1, 0, 1);
    pager->current_button = 1;
    return form;
}

tui_widget_t *g_modal_seen = nullptr;

screen_result_t viewer_handler(tui_widget_t *, int button, context_t *) {
    g_modal_seen = g_current_modal;
    if (button < 0)
        return SCR_QUIT;
    return button == 0 ? SCR_BACK : SCR_NEXT;
}

TEST_F(RunLoopTest, TheViewerLoopRunsThePagerModallyAndHandsOverItsButton) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    struct viewer_case_t {
        std::vector<int> keys;
        int result;
    };
    const viewer_case_t cases[] = {
        {{KEY_ENTER}, SCR_NEXT},
        {{KEY_LEFT, ' '}, SCR_BACK},
        // Escape asks whether to exit; No runs the pager again.
        {{27, 'n', KEY_ENTER}, SCR_NEXT},
    };
    for (const viewer_case_t &c : cases) {
        tui_form_t *form = viewer();
        for (int k : c.keys)
            key(k);
        push();
        g_modal_seen = nullptr;
        EXPECT_EQ(scr_run_viewer(form, ctx_.get(), main_, viewer_handler), c.result)
            << c.keys.front();
        // The handler runs with the pager no longer modal.
        EXPECT_EQ(g_modal_seen, nullptr);
        EXPECT_EQ(g_current_modal, nullptr);
        scr_screen_close(form);
    }
    tui_form_t *form = viewer();
    EXPECT_EQ(screen_.resize_while_blocked(
                  30, 100, [&] { return scr_run_viewer(form, ctx_.get(), main_, viewer_handler); }),
              SCR_REBUILD);
    scr_screen_close(form);
}

TEST_F(RunLoopTest, ATerminalThatCannotBeReadEndsTheProgram) {
    // Input that has hung up fails every read at once; both loops give up
    // with status 1 instead of spinning (the viewer's pager would otherwise
    // take each failure for Escape and ask whether to exit). The child runs
    // the test afresh: the pty fixture has a thread of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool viewer_loop : {false, true}) {
        EXPECT_EXIT(
            {
                int ends[2];
                if (pipe(ends) != 0)
                    _exit(9);
                close(ends[1]);
                tui_form_t *form = viewer_loop ? viewer() : sample();
                tui_set_input_fd(ends[0]);
                if (viewer_loop)
                    scr_run_viewer(form, ctx_.get(), main_, viewer_handler);
                else
                    scr_run_widgets(form, ctx_.get(), main_, sample_handler);
                _exit(8);
            },
            ::testing::ExitedWithCode(1), "")
            << (viewer_loop ? "viewer" : "widgets");
    }
}

tui_form_t *g_order[2];
std::vector<int> g_released;
void release_first() { g_released.push_back(0); }
void release_second() { g_released.push_back(1); }

TEST_F(RunLoopTest, EveryOpenScreenIsReleasedOnceWhicheverWayItEnds) {
    int widgets = live(g_tui_all_widgets);
    int forms = live(g_tui_all_forms);
    for (int round = 0; round < 20; ++round) {
        scr_screen_close(sample());
        scr_screen_close_all();
    }
    EXPECT_EQ(g_sample.releases, 20);

    g_released.clear();
    g_order[0] = scr_screen_open(5, 20, release_first);
    g_order[1] = scr_screen_open(5, 20, release_second);
    ASSERT_EQ(scr_screen_open_count(), 2);
    scr_screen_close_all();
    EXPECT_EQ(g_released, (std::vector<int>{1, 0}));
    EXPECT_EQ(scr_screen_open_count(), 0);
    EXPECT_EQ(live(g_tui_all_widgets), widgets);
    EXPECT_EQ(live(g_tui_all_forms), forms);

    // A screen too big for the terminal cannot be opened, and nothing of it
    // is released.
    EXPECT_EQ(scr_screen_open(26, 20, release_first), nullptr);
    EXPECT_EQ(scr_screen_open(5, 81, release_first), nullptr);
    EXPECT_EQ(g_released.size(), 2u);
}

}  // namespace
