// The wizard's screens on curses over a pseudo-terminal: a context whose
// files lie in a temporary home, a stand-in main form on the standard
// screen, and the log captured.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include <memory>
#include <string>
#include <vector>

#include "core/context.h"
#include "fixtures/log_capture.h"
#include "fixtures/testkit.h"
#include "fixtures/tui/pty_screen.h"
#include "tui/tui.h"
#include "wizard/modal.h"
#include "wizard/wizard.h"

namespace wizard_test {

struct ContextFree {
    void operator()(context_t *ctx) const { ctx_free(ctx); }
};

class WizardPtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_.reset(new context_t);
        ASSERT_EQ(ctx_init(ctx_.get()), 0);
        ctx_set_field(ctx_->conf_path, (home_ / "calivane/conf").c_str());
        ctx_set_field(ctx_->log_path, (home_ / "calivane/logs/cvkitrunner.log").c_str());
        ctx_set_field(ctx_->download_dir, (home_ / "download").c_str());
        ctx_set_field(ctx_->temp_dir, (home_ / "tmp").c_str());
        ctx_set_field(ctx_->meta_dir, (home_ / "meta").c_str());
        testkit::write_file(home_ / "calivane/logs/cvkitrunner.log", "");
        main_ = tui_form_create(stdscr);
        const char *rows[] = {"main form"};
        tui_label_create(main_, 0, 0, rows, 1, 0, 0);
        ctx_->main_screen = main_;
    }
    void TearDown() override {
        scr_follow_terminal(nullptr);
        scr_modal_forget();
        scr_screen_close_all();
        tui_form_destroy_all(main_);
    }

    // Input in the order given: keys (characters below KEY_MIN, curses key
    // codes from it on), texts and clicks, queued at once by push (the
    // queue is a stack).
    void key(int k) { script_.push_back({k, -1, -1}); }
    void keys(std::initializer_list<int> ks) {
        for (int k : ks)
            key(k);
    }
    void text(const std::string &t) {
        for (unsigned char c : t)
            key(c);
    }
    void click(int y, int x) { script_.push_back({KEY_MOUSE, y, x}); }
    // A click on the cell dx columns into a text drawn on the screen (a
    // button's label by default); false, and the screen shown, when the
    // text is not there.
    bool click_on(const std::string &text, int dx = 2) {
        testkit::ScreenPos at = screen_.find(text);
        if (!at.found()) {
            ADD_FAILURE() << text << " is not on the screen\n" << screen_.text();
            return false;
        }
        click(at.y, at.x + dx);
        return true;
    }
    void push() {
        for (auto it = script_.rbegin(); it != script_.rend(); ++it) {
            if (it->y >= 0)
                screen_.feed_click(it->y, it->x);
            else if (it->key >= KEY_MIN)
                ungetch(it->key);
            else
                unget_wch(static_cast<wchar_t>(it->key));
        }
        script_.clear();
    }

    // Clears the focused field and types the text into it.
    void retype(const std::string &t) {
        key(21);
        text(t);
    }

    // Runs a screen's form with the widget loop and closes it.
    screen_result_t run(tui_form_t *form, screen_handler_fn_t handler) {
        push();
        screen_result_t result = scr_run_widgets(form, ctx_.get(), main_, handler);
        scr_screen_close(form);
        return result;
    }
    // The same, with a resize signalled once the loop waits for a key.
    int run_resized(tui_form_t *form, screen_handler_fn_t handler, int rows, int columns) {
        push();
        int result = screen_.resize_while_blocked(
            rows, columns, [&] { return scr_run_widgets(form, ctx_.get(), main_, handler); });
        scr_screen_close(form);
        return result;
    }
    // Widgets and forms still alive beside the main form and its label.
    static int live(const tui_registry_node_t *head) {
        int n = 0;
        for (; head != nullptr; head = head->next)
            ++n;
        return n;
    }

    struct input_t {
        int key;
        int y;
        int x;
    };
    std::vector<input_t> script_;
    testkit::PtyScreen screen_{25, 80};
    testkit::TempDir home_;
    testkit::LogCapture log_;
    std::unique_ptr<context_t, ContextFree> ctx_;
    tui_form_t *main_ = nullptr;
};

// The lines of a text vector.
inline std::vector<std::string> texts(const ptr_vector_t *lines) {
    std::vector<std::string> out;
    for (int i = 0; i < vec_count(lines); ++i)
        out.push_back(vec_text(lines, i));
    return out;
}

// The screens' texts: a context of the defaults with a log path.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_ = CONTEXT_DEFAULTS;
        ctx_set_field(ctx_.log_path, "/root/calivane/logs/cvkitrunner.log");
    }
    context_t ctx_;
    std::unique_ptr<ptr_vector_t, void (*)(ptr_vector_t *)> lines_{
        vec_new(), [](ptr_vector_t *v) { vec_free(v, vec_item_free); }};
};

}  // namespace wizard_test
