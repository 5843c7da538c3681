// Bells that an action rings on the pseudo-terminal. Curses writes them to
// the terminal, whose output arrives on another thread: a marker drawn on the
// screen's last row before and after the action shows that everything in
// between has arrived.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <functional>
#include <string>

#include "fixtures/tui/pty_screen.h"

namespace texttest {

// Draws a marker no earlier one looked like and waits for it; the position
// just after it in the output.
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

}  // namespace texttest
