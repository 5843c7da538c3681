#include "tui/dialogs/console_progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/util.h"

volatile sig_atomic_t g_console_remeasure = 1;
int g_console_width = UI_CONSOLE_DEFAULT_WIDTH;
const char *g_console_prefix = nullptr;

namespace {

// The SIGWINCH disposition that the open line replaced.
struct sigaction g_console_old_handler;
bool g_console_handler_saved = false;
// The width in use was measured from a terminal.
bool g_console_on_terminal = false;

// The column count of the terminal on standard input, at most 90; 0 when
// standard input is no terminal, or one that reports no size.
int terminal_width() {
    struct winsize ws {};
    if (ioctl(fileno(stdin), TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0)
        return 0;
    return ws.ws_col > UI_CONSOLE_MAX_WIDTH ? UI_CONSOLE_MAX_WIDTH : ws.ws_col;
}

}  // namespace

int ui_console_width() {
    const int width = terminal_width();
    return width > 0 ? width : UI_CONSOLE_DEFAULT_WIDTH;
}

void ui_console_on_sigwinch(int) { g_console_remeasure = 1; }

void ui_console_line_begin(const char *prefix) {
    g_console_remeasure = 1;
    g_console_prefix = prefix;
    struct sigaction sa {};
    sa.sa_handler = ui_console_on_sigwinch;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    g_console_handler_saved = sigaction(SIGWINCH, &sa, &g_console_old_handler) == 0;
}

void ui_console_line_update(const char *text) {
    if (g_console_prefix == nullptr || text == nullptr)
        return;
    if (g_console_remeasure) {
        g_console_remeasure = 0;
        const int width = terminal_width();
        g_console_on_terminal = width > 0;
        g_console_width = width > 0 ? width : UI_CONSOLE_DEFAULT_WIDTH;
    }
    const std::string line =
        ui_console_line_text(g_console_prefix, text, g_console_width, g_console_on_terminal);
    printf("\r%s", line.c_str());
    fflush(stdout);
}

void ui_console_line_end() {
    fputs("\n", stdout);
    fflush(stdout);
    g_console_prefix = nullptr;
    if (g_console_handler_saved) {
        sigaction(SIGWINCH, &g_console_old_handler, nullptr);
        g_console_handler_saved = false;
    }
}

std::string ui_console_line_text(std::string_view prefix_in, std::string_view text_in, int width,
                                 bool on_terminal) {
    // A file name may hold control characters; on the terminal they would
    // move the cursor or worse.
    std::string prefix = util_sanitize_text(prefix_in);
    std::string text = util_sanitize_text(text_in);
    const int text_columns = util_text_columns(text);
    // A line wider than the terminal wraps, and the carriage return of the
    // next update goes back to its last row only: each update would leave a
    // row behind. The end of the name goes first, then that of the text.
    // Without a terminal the width is only a default, and the texts stay
    // whole.
    if (on_terminal && util_text_columns(prefix) + 2 + text_columns > width) {
        const int room = width - 2 - text_columns;
        prefix.resize(room > 0 ? util_text_fit(prefix, room) : 0);
        if (room < 0)
            text.resize(util_text_fit(text, std::max(0, width - 2)));
    }
    // Measured in columns, so that the line is as wide as the terminal
    // whatever characters the name has; a wide character left out by the
    // cut leaves a blank more.
    const int pad =
        std::max(1, width - util_text_columns(prefix) - util_text_columns(text) - 1);
    return prefix + ":" + std::string(static_cast<size_t>(pad), ' ') + text;
}
