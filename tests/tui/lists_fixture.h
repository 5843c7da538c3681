// What the tests of the radio list and the check list share: a terminal of
// 25 x 80 with a form over the whole screen, and the terminal's bells.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/tui/pty_screen.h"
#include "fixtures/tui/sample_widget.h"
#include "tui/tui.h"

namespace testkit {

class ListsTest : public ::testing::Test {
protected:
    void SetUp() override { form = tui_form_create(stdscr); }
    void TearDown() override {
        tui_form_destroy_widgets(form);
        tui_form_destroy(form);
    }

    // The bells the terminal has had so far: a marker drawn in the screen's
    // last row after them shows when everything before it has arrived.
    int bells() {
        static int serial = 0;
        std::string marker = "{sync " + std::to_string(++serial) + "}";
        WINDOW *corner = newwin(1, 20, LINES - 1, COLS - 20);
        mvwaddstr(corner, 0, 0, marker.c_str());
        wrefresh(corner);
        EXPECT_TRUE(screen.wait_for_output(marker));
        werase(corner);
        wrefresh(corner);
        delwin(corner);
        std::string out = screen.output();
        out.resize(out.find(marker));
        return static_cast<int>(std::count(out.begin(), out.end(), '\a'));
    }

    // n columns of row y from column x, as UTF-8 (blanks past the row's end).
    std::string columns(int y, int x, int n) const {
        std::string row = screen.row(y);
        std::wstring wide(row.size() + 1, L'\0');
        size_t count = std::mbstowcs(wide.data(), row.c_str(), wide.size());
        wide.resize(count == static_cast<size_t>(-1) ? 0 : count);
        wide.resize(std::max<size_t>(wide.size(), static_cast<size_t>(x + n)), L' ');
        std::wstring part = wide.substr(static_cast<size_t>(x), static_cast<size_t>(n));
        std::string out(part.size() * MB_CUR_MAX + 1, '\0');
        size_t bytes = std::wcstombs(out.data(), part.c_str(), out.size());
        out.resize(bytes == static_cast<size_t>(-1) ? 0 : bytes);
        return out;
    }

    // A focusable box of one row, for the focus to go to.
    sample_widget_t *neighbour(int x, int y) {
        return sample_widget_create(form, x, y, 6, 1, nullptr, "n", 0, 1);
    }

    // Texts as the creation functions take them.
    static std::vector<const char *> texts(const std::vector<std::string> &items) {
        std::vector<const char *> out;
        for (const std::string &item : items)
            out.push_back(item.c_str());
        return out;
    }

    PtyScreen screen;
    tui_form_t *form = nullptr;
};

// n horizontal lines of a box.
inline std::string hline(int n) {
    std::string line;
    for (int i = 0; i < n; ++i)
        line += "─";
    return line;
}

// n items "item 0", "item 1", ...
inline std::vector<std::string> numbered(int n) {
    std::vector<std::string> items;
    for (int i = 0; i < n; ++i)
        items.push_back("item " + std::to_string(i));
    return items;
}

}  // namespace testkit
