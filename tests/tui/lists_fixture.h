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

    // The list alone has the focus.
    void focus_on(tui_widget_t *list) {
        for (int i = 0; i < form->widget_count; ++i)
            form->widgets[i]->focused = 0;
        tui_form_set_focus(form, list);
        list->focused = 1;
    }

    // One key handed to the list.
    static int key(tui_widget_t *list, int k) { return list->ops->handle_key(list, k); }

    // Hands a key to the list and checks what both kinds show alike: the
    // result, the exit reason, the current item and the top row. Returns
    // the bells that the key rang.
    int expect_key(tui_list_widget_t *list, int k, int ended, int result, tui_exit_reason_t reason,
                   int current, int top, const char *what) {
        int before = bells();
        EXPECT_EQ(key(list, k), ended) << what;
        EXPECT_EQ(list->result_value.number, result) << what;
        EXPECT_EQ(list->exit_reason, reason) << what;
        EXPECT_EQ(list->exit_copy, reason) << what;
        EXPECT_EQ(list->current_item, current) << what;
        EXPECT_EQ(list->top_item, top) << what;
        EXPECT_EQ(list->current_row, current - top) << what;
        return bells() - before;
    }

    // The seven letter keys of both lists, typed, read through the key
    // reader and handed to the list, one of 10 items in 4 rows.
    void expect_letter_keys(tui_list_widget_t *list) {
        ASSERT_EQ(list->item_count, 10);
        ASSERT_EQ(list->view_rows, 4);
        struct Case {
            int typed, becomes, start, current;
        } cases[] = {
            {2, KEY_PPAGE, 9, 6},  // Ctrl-B: from items 6 to 9 on the rows, 3 rows up
            {6, KEY_NPAGE, 0, 3},  // Ctrl-F
            {'g', KEY_HOME, 5, 0}, {'1', KEY_HOME, 5, 0}, {'<', KEY_HOME, 5, 0},
            {'G', KEY_END, 1, 9},  {'>', KEY_END, 1, 9},
        };
        for (const Case &c : cases) {
            tui_list_view_home(list);
            tui_list_view_set_current(list, c.start);
            screen.feed({c.typed});
            int read = tui_read_key(list);
            EXPECT_EQ(read, c.becomes) << c.typed;
            list->ops->handle_key(list, read);
            EXPECT_EQ(list->current_item, c.current) << c.typed;
        }
        // Other letters stay letters.
        screen.feed({'h'});
        EXPECT_EQ(tui_read_key(list), 'h');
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
