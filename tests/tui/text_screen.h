// What the tests of the text field and the text area share: a form on a
// pseudo-terminal of 25 x 80, the bells an action rings, cells read back as
// text, and the paste buffer emptied after each test. The screen's last row
// is kept free for the bell markers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/tui/pty_screen.h"
#include "tui/tui.h"

namespace texttest {

// Draws a marker no earlier one looked like and waits for it; the position
// just after it in the output.
// Curses writes bells to the terminal, whose output arrives on another
// thread: a marker drawn on the last row before and after the action shows
// that everything in between has arrived.
inline size_t mark(const testkit::PtyScreen &screen) {
    static int serial = 0;
    std::string token = "@m" + std::to_string(++serial) + "m@";
    WINDOW *window = newwin(1, static_cast<int>(token.size()), LINES - 1, 0);
    mvwaddstr(window, 0, 0, token.c_str());
    wrefresh(window);
    EXPECT_TRUE(screen.wait_for_output(token));
    size_t at = screen.output().rfind(token);
    werase(window);
    wrefresh(window);
    delwin(window);
    return at == std::string::npos ? 0 : at + token.size();
}

inline int bells_during(const testkit::PtyScreen &screen, const std::function<void()> &action) {
    size_t start = mark(screen);
    action();
    size_t end = mark(screen);
    std::string output = screen.output();
    end = std::min(end, output.size());
    return static_cast<int>(std::count(output.begin() + static_cast<long>(start),
                                       output.begin() + static_cast<long>(end), '\a'));
}

// n cells of the screen from row y, column x, as UTF-8; a blank for an
// empty cell.
inline std::string cells(const testkit::PtyScreen &screen, int y, int x, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        wchar_t c = screen.cell(y, x + i).ch;
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        size_t used = std::wcrtomb(bytes, c != 0 ? c : L' ', &state);
        if (used != static_cast<size_t>(-1))
            text.append(bytes, used);
    }
    return text;
}

constexpr int CTRL_L = 12, CTRL_T = 20, CTRL_U = 21, CTRL_V = 22, CTRL_X = 24, CTRL_Y = 25;

class TextKindTest : public ::testing::Test {
protected:
    void SetUp() override { form = tui_form_create(stdscr); }
    void TearDown() override {
        tui_form_destroy_widgets(form);
        tui_form_destroy(form);
        std::free(g_tui_paste_buffer);
        g_tui_paste_buffer = nullptr;
    }

    static int key(tui_widget_t *widget, int k) { return widget->ops->handle_key(widget, k); }
    // The keys one by one; the last key's answer.
    static int keys(tui_widget_t *widget, const std::vector<int> &list) {
        int result = 0;
        for (int k : list)
            result = key(widget, k);
        return result;
    }
    int bells(const std::function<void()> &action) const { return bells_during(screen, action); }
    std::string at(int y, int x, int n) const { return cells(screen, y, x, n); }

    testkit::PtyScreen screen;
    tui_form_t *form = nullptr;
};

}  // namespace texttest
