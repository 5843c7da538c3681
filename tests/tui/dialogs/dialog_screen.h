// What the tests of the program's dialogs share: curses on a pseudo-terminal
// with a form over the whole screen, keys fed in order, and a dialog looked
// at and answered while it waits for its first key.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/tui/pty_screen.h"
#include "tui/dialogs/ui.h"
#include "tui/tui.h"

namespace dialogtest {

using Keys = std::vector<int>;

inline std::string repeat(const std::string &piece, int n) {
    std::string all;
    for (int i = 0; i < n; ++i)
        all += piece;
    return all;
}

inline std::string letters(int n, char c) { return std::string(static_cast<size_t>(n), c); }

class DialogScreen : public ::testing::Test {
protected:
    explicit DialogScreen(int rows = 25, int columns = 80) : screen(rows, columns) {}
    void SetUp() override { form = tui_form_create(stdscr); }
    void TearDown() override {
        ui_set_dialog_resize_hook(nullptr);
        tui_form_destroy_widgets(form);
        tui_form_destroy(form);
    }

    void feed(const Keys &keys) {
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            screen.feed({*it});
    }
    // Runs the dialog; once it waits for a key, look sees the screen and the
    // bytes are typed.
    int shown(const std::function<int()> &run, const std::function<void()> &look,
              const std::string &typed) {
        return screen.while_blocked(
            [&] {
                look();
                screen.type(typed);
            },
            run);
    }
    // The error dialog of the text, seen and answered as by shown.
    void error_shown(const std::string &text, const std::function<void()> &look,
                     const std::string &typed) {
        shown(
            [&] {
                ui_error_dialog(form, text.c_str());
                return 0;
            },
            look, typed);
    }
    bool highlighted(const testkit::ScreenCell &cell) const {
        return (cell.attrs & A_REVERSE) && cell.pair == 2;
    }

    testkit::PtyScreen screen;
    tui_form_t *form = nullptr;
};

}  // namespace dialogtest
