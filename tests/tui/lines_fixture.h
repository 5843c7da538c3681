// What the tests of the kinds that show lines (the scroll box, the pager)
// share: numbered lines and the pointers the kinds take, cells read back
// as text, and the table of the scrolling keys with the loop that checks it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tui/line_view.h"
#include "tui/markup.h"
#include "tui/util.h"

namespace linestest {

using Texts = std::vector<const char *>;

// stem 1, stem 2, ... stem n.
inline std::vector<std::string> numbered(int n, const std::string &stem = "line ") {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back(stem + std::to_string(i));
    return lines;
}

inline Texts pointers(const std::vector<std::string> &lines) {
    Texts texts;
    for (const std::string &line : lines)
        texts.push_back(line.c_str());
    return texts;
}

// The cells' characters; "" for none.
inline std::string text_of(const chtype *cells) {
    char *text = cells != nullptr ? tui_cells_to_text(cells) : nullptr;
    std::string out = text != nullptr ? text : "";
    tui_free_chars(text);
    return out;
}

struct ScrollCase {
    const char *name;
    int top, left;
    std::vector<int> keys;
    int want_top, want_left, bells;
};

// For each case: the view at its place, its keys pressed through press
// (which returns the bells they rang), the view where the case says; then
// the kind's own checks.
inline void check_scrolling(tui_line_view_t *view, const std::vector<ScrollCase> &cases,
                            const std::function<int(const std::vector<int> &keys)> &press,
                            const std::function<void(const ScrollCase &c)> &then) {
    for (const ScrollCase &c : cases) {
        SCOPED_TRACE(c.name);
        view->top_line = c.top;
        view->left_offset = c.left;
        EXPECT_EQ(press(c.keys), c.bells);
        EXPECT_EQ(view->top_line, c.want_top);
        EXPECT_EQ(view->left_offset, c.want_left);
        then(c);
    }
}

}  // namespace linestest
