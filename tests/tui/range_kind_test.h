// What the slider's and the spin box's tests share: a form on the pty
// screen, keys handed on as the key reader gives them, and hooks that log
// the keys they see.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/tui/pty_screen.h"
#include "tui/tui.h"

namespace testkit {

class RangeKindTest : public ::testing::Test {
protected:
    void SetUp() override { form = tui_form_create(stdscr); }
    void TearDown() override {
        tui_form_destroy_widgets(form);
        tui_form_destroy(form);
    }

    // One key as the key reader gives it (bindings applied), then handed on.
    int press(tui_widget_t *widget, int key) {
        screen.feed({key});
        return widget->ops->handle_key(widget, tui_read_key(widget));
    }

    PtyScreen screen;
    tui_form_t *form = nullptr;
};

// Named testkit::HookLog and testkit::log_hook as in
// fixtures/tui/button_hooks.h, but not the same: an inline namespace of their
// own keeps the two apart in a test program that links both (one definition
// of each name per program).
inline namespace range_kinds {

struct HookLog {
    int kind = 0;  // the kind the hook is to be called with
    std::vector<int> keys;
    int answer = 1;
};

inline int log_hook(int kind, tui_widget_t *, void *data, int key) {
    auto *log = static_cast<HookLog *>(data);
    EXPECT_EQ(kind, log->kind);
    log->keys.push_back(key);
    return log->answer;
}

}  // namespace range_kinds

// A binding that consumes its key.
inline int consume(int, tui_widget_t *, void *, int) { return 1; }

}  // namespace testkit
