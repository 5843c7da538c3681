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

#include "fixtures/sample_text.h"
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

// Characters that are not ASCII, and the keys that type them as the key
// reader gives them: a character up to 255 as itself, any other ORed with
// TUI_KEY_WIDE_CHAR.
using testkit::COMBINING_ACUTE;
using testkit::E_ACUTE;
using testkit::EURO;
using testkit::JI;
using testkit::KAN;
using testkit::O_UMLAUT;
constexpr int KEY_E_ACUTE = 0xe9;
constexpr int KEY_O_UMLAUT = 0xf6;
constexpr int KEY_EURO = 0x20ac | TUI_KEY_WIDE_CHAR;
constexpr int KEY_COMBINING_ACUTE = 0x301 | TUI_KEY_WIDE_CHAR;
constexpr int KEY_KAN = 0x6f22 | TUI_KEY_WIDE_CHAR;
constexpr int KEY_JI = 0x5b57 | TUI_KEY_WIDE_CHAR;
constexpr int KEY_C1_NEL = 0x85;  // a C1 control

// Four texts of four columns: ASCII, accented, wide and with a combining
// accent; the keys that type each, and the screen as it reads them back (a
// wide character in each of its columns, a letter without its accent).
struct FourColumns {
    const char *name;
    std::string text;
    std::vector<int> keys;
    std::string shown;
};

inline const std::vector<FourColumns> &four_texts() {
    static const std::vector<FourColumns> all = {
        {"ascii", "cafe", {'c', 'a', 'f', 'e'}, "cafe"},
        {"accented", "caf" + E_ACUTE, {'c', 'a', 'f', KEY_E_ACUTE}, "caf" + E_ACUTE},
        {"wide", KAN + JI, {KEY_KAN, KEY_JI}, KAN + KAN + JI + JI},
        {"combining", "cafe" + COMBINING_ACUTE, {'c', 'a', 'f', 'e', KEY_COMBINING_ACUTE},
         "cafe"},
    };
    return all;
}

inline std::string repeat(const std::string &text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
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
