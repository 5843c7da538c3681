// Ctrl-Z and the shell's fg while curses runs the screen: the stop that the
// program's handler noted is taken here, between two draws, never inside
// one.
#include <unistd.h>

#include <cstring>

#include "core/context.h"
#include "tui/input.h"

// After every other header: its capability names are macros.
#include <term.h>

namespace {

// The terminal's keypad mode on at once: keys typed before curses' next
// read (during a download) would otherwise come in the terminal's other
// form, which curses does not read as keys.
void keypad_on() {
    const char *on = tigetstr("smkx");
    if (on == nullptr || on == reinterpret_cast<char *>(-1))
        return;
    const size_t length = strlen(on);
    if (write(tui_terminal_fd(), on, length) != static_cast<ssize_t>(length)) {
        // The next read sets it.
    }
}

}  // namespace

bool tui_take_stop() {
    if (!g_stop_pending)
        return false;
    g_stop_pending = 0;
    const bool screen = stdscr != nullptr && !isendwin();
    if (screen) {
        // The modes as they are now are the ones to come back to.
        def_prog_mode();
        endwin();
    }
    ctx_stop_by_default();
    if (screen) {
        // What the shell leaves on the terminal is what the end gives back.
        def_shell_mode();
        // Before anything is drawn: a key typed once the screen shows is
        // read, never echoed by the terminal.
        reset_prog_mode();
        keypad_on();
        // Anything may have been written over the screen meanwhile.
        wrefresh(curscr);
    }
    return true;
}
