#include "tui/dialogs/console_progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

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

}  // namespace

int ui_console_width() {
    struct winsize ws {};
    // A terminal that reports no size counts as none.
    if (ioctl(fileno(stdin), TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0)
        return UI_CONSOLE_DEFAULT_WIDTH;
    return ws.ws_col > UI_CONSOLE_MAX_WIDTH ? UI_CONSOLE_MAX_WIDTH : ws.ws_col;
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
        g_console_width = ui_console_width();
    }
    // A file name may hold control characters; on the terminal they would
    // move the cursor or worse.
    const std::string prefix = util_sanitize_text(g_console_prefix);
    const std::string shown = util_sanitize_text(text);
    int pad =
        g_console_width - static_cast<int>(prefix.size()) - static_cast<int>(shown.size()) - 1;
    if (pad < 1)
        pad = 1;
    printf("\r%s:%*s%s", prefix.c_str(), pad, "", shown.c_str());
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
