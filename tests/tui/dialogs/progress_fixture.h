// What the progress dialog's tests share: a 25 x 80 terminal whose screen
// has the wizard's background, a dialog that is released at the end, and
// readers for its rows, cells and buttons.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/context.h"
#include "fixtures/tui/pty_screen.h"
#include "tui/dialogs/cancel_question.h"
#include "tui/dialogs/progress_dialog.h"
#include "tui/tui.h"

namespace progress_test {

inline std::string repeat(const std::string &piece, int n) {
    std::string all;
    for (int i = 0; i < n; ++i)
        all += piece;
    return all;
}

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        wbkgd(stdscr, COLOR_PAIR(29));
        tui_window_refresh(stdscr);
    }
    void TearDown() override {
        ui_progress_destroy(dialog);
        g_resize_pending = 0;
    }

    progress_dialog_t *record() { return ui_progress_of(dialog); }
    tui_msgbox_t *question() { return record()->parts.cancel_question; }
    tui_widget_t *focused() { return tui_form_get_focus(dialog); }

    // Screen row y from column x on, trailing blanks removed.
    std::string row_from(int y, int x) const {
        return tail(screen.row(y), x);
    }
    // Cells of row y from column x on whose attributes show a filled bar.
    int filled(int y, int x, int n) const {
        int count = 0;
        for (int i = 0; i < n; ++i) {
            testkit::ScreenCell c = screen.cell(y, x + i);
            count += (c.attrs & A_REVERSE) && c.pair == 29 ? 1 : 0;
        }
        return count;
    }
    bool highlighted(testkit::ScreenPos at, int n) const {
        for (int i = 0; i < n; ++i) {
            testkit::ScreenCell c = screen.cell(at.y, at.x + i);
            if (!(c.attrs & A_REVERSE) || c.pair != 2)
                return false;
        }
        return true;
    }
    void click_on(const std::string &text) {
        testkit::ScreenPos at = screen.find(text);
        ASSERT_TRUE(at.found()) << text << "\n" << screen.text();
        screen.feed_click(at.y, at.x + 1);
    }

    testkit::PtyScreen screen{25, 80};
    tui_form_t *dialog = nullptr;

private:
    // The UTF-8 text of a row from its x-th character on.
    static std::string tail(const std::string &row, int x) {
        size_t at = 0;
        for (int i = 0; i < x && at < row.size(); ++i) {
            ++at;
            while (at < row.size() && (static_cast<unsigned char>(row[at]) & 0xc0) == 0x80)
                ++at;
        }
        return row.substr(at);
    }
};

}  // namespace progress_test
