// Ctrl-Z and the shell's fg or bg while curses runs the screen (the rules:
// stops.h): the stop that the program's handler noted is taken here,
// between two draws, never inside one.
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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

// Another process group has the terminal: its shell took it back. On a
// terminal that is not the program's controlling one (tcgetpgrp fails)
// there is no job to be in the background of.
bool in_background() {
    const pid_t foreground = tcgetpgrp(tui_terminal_fd());
    return foreground > 0 && foreground != getpgrp();
}

// SIGTTOU blocked while the scope lasts: from the background, setting the
// terminal's modes and writing to it then go through instead of stopping
// the program.
class ttou_blocked {
public:
    ttou_blocked() {
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, SIGTTOU);
        pthread_sigmask(SIG_BLOCK, &only, &saved_);
    }
    ~ttou_blocked() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    ttou_blocked(const ttou_blocked &) = delete;
    ttou_blocked &operator=(const ttou_blocked &) = delete;

private:
    sigset_t saved_;
};

// The terminal given back. From the background (its shell has taken the
// terminal already) the modes there are the shell's: they are not the
// program's to keep, and they stay as the shell set them.
void give_terminal_back() {
    const ttou_blocked blocked;
    if (in_background())
        def_shell_mode();
    else
        def_prog_mode();
    endwin();
}

// Continued into the background (bg): a touch of the terminal that changes
// nothing, which stops the program by SIGTTOU until it is the foreground
// job again, before it reads the shell's modes or draws.
void wait_for_the_terminal() {
    if (!in_background())
        return;
    while (tcdrain(tui_terminal_fd()) != 0 && errno == EINTR) {
    }
}

}  // namespace

bool tui_take_stop() {
    if (!g_stop_pending)
        return false;
    g_stop_pending = 0;
    const bool screen = stdscr != nullptr && !isendwin();
    if (screen)
        give_terminal_back();
    ctx_stop_by_default();
    if (screen) {
        wait_for_the_terminal();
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
