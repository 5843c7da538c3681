// The key reader: resize, substitutions, the control map, mouse events.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "core/context.h"
#include "tui/input.h"

tui_widget_t *g_current_modal = nullptr;

// Tests set it to signal between the resize test and the wait; nothing else
// does.
void (*g_tui_key_wait_hook)() = nullptr;

namespace {

int g_terminal_fd = STDOUT_FILENO;
int g_input_fd = STDIN_FILENO;

// The last read was interrupted by a signal. In keypad mode curses keeps
// that failed read in its input queue and hands it out again on the next
// call, without reading.
bool g_read_interrupted = false;

struct control_key_t {
    int from;
    int to;
};

// Control characters of the toolkit and the curses key codes they stand for.
const control_key_t CONTROL_MAP[] = {
    {.from = 1, .to = KEY_HOME},       {.from = 2, .to = KEY_LEFT},
    {.from = 5, .to = KEY_END},        {.from = 6, .to = KEY_RIGHT},
    {.from = 8, .to = KEY_BACKSPACE},  {.from = 9, .to = 9},
    {.from = 14, .to = 9},             {.from = 10, .to = KEY_ENTER},
    {.from = 13, .to = KEY_ENTER},     {.from = 16, .to = KEY_BTAB},
};

// Resizes handed out so far (see tui_resize_count).
unsigned long g_resize_count = 0;

void (*g_terminate_hook)() = nullptr;

// A termination signal has come and the program acts on it here.
bool terminating() { return g_terminate_hook != nullptr && g_terminate_requested; }

int handle_resize() {
    // Cleared before the size is asked for, so a signal that comes while it
    // is being read raises the flag again for the next read.
    g_resize_pending = 0;
    ++g_resize_count;
    struct winsize size {};
    if (ioctl(g_terminal_fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resize_term(size.ws_row, size.ws_col);
        wrefresh(curscr);
    }
    return KEY_RESIZE;
}

// The input descriptor does not block while it lives. Curses reads the rest
// of a mouse report, and after a press the event that pairs it, straight
// from the descriptor, for as long as that takes: a button held down or a
// report cut off would hold a read that may only wait its delay, and an
// input that ends meanwhile turns that read into one of nothing, which
// curses tries again at once, for ever. The waiting is the key reader's.
class nonblocking_input {
public:
    nonblocking_input() : fd_(g_input_fd), flags_(fcntl(fd_, F_GETFL)) {
        if (flags_ >= 0 &&
            ((flags_ & O_NONBLOCK) != 0 || fcntl(fd_, F_SETFL, flags_ | O_NONBLOCK) != 0))
            flags_ = -1;
    }
    ~nonblocking_input() {
        if (flags_ >= 0)
            fcntl(fd_, F_SETFL, flags_);
    }
    nonblocking_input(const nonblocking_input &) = delete;
    nonblocking_input &operator=(const nonblocking_input &) = delete;

private:
    int fd_;
    int flags_;
};

// Reads what is there without waiting (curses still waits the escape delay
// for the rest of a sequence, and the click interval for a release; a press
// held longer than that is no click).
int read_ready(WINDOW *window, wint_t *value) {
    int delay = wgetdelay(window);
    wtimeout(window, 0);
    int got;
    int error;
    {
        nonblocking_input nonblocking;
        errno = 0;
        got = wget_wch(window, value);
        if (got == ERR && errno != EINTR && g_read_interrupted) {
            g_read_interrupted = false;
            errno = 0;
            got = wget_wch(window, value);
        }
        error = errno;
    }
    g_read_interrupted = got == ERR && error == EINTR;
    wtimeout(window, delay);
    errno = error;
    return got;
}

enum class wait_result_t { input, closed, resize, terminate, stop, interrupted, nothing };

// Waits for the terminal's input for delay milliseconds (for ever when
// negative). SIGWINCH, SIGTSTP and the termination signals stay blocked from
// the test of their flags until the wait, which alone lets them in: a signal
// that comes in between ends the wait instead of being seen only after the
// next key.
wait_result_t wait_for_input(int delay) {
    sigset_t held, saved;
    sigemptyset(&held);
    sigaddset(&held, SIGWINCH);
    sigaddset(&held, SIGTSTP);
    for (int sig : CTX_TERMINATE_SIGNALS)
        sigaddset(&held, sig);
    pthread_sigmask(SIG_BLOCK, &held, &saved);
    wait_result_t result = terminating() ? wait_result_t::terminate : wait_result_t::resize;
    if (result != wait_result_t::terminate && g_stop_pending)
        result = wait_result_t::stop;
    else if (!g_resize_pending && result != wait_result_t::terminate) {
        if (g_tui_key_wait_hook != nullptr)
            g_tui_key_wait_hook();
        struct pollfd input = {.fd = g_input_fd, .events = POLLIN, .revents = 0};
        struct timespec timeout = {.tv_sec = delay / 1000, .tv_nsec = delay % 1000 * 1000000L};
        int ready = ppoll(&input, 1, delay < 0 ? nullptr : &timeout, &saved);
        int pending = 0;
        if (ready > 0)
            // A hung-up terminal, or input at its end, has nothing to wait for.
            result = (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ||
                             ioctl(g_input_fd, FIONREAD, &pending) != 0 || pending == 0
                         ? wait_result_t::closed
                         : wait_result_t::input;
        else if (ready < 0 && errno == EINTR && terminating())
            result = wait_result_t::terminate;
        else if (ready < 0 && errno == EINTR && g_stop_pending)
            result = wait_result_t::stop;
        else if (ready < 0 && errno == EINTR && !g_resize_pending)
            result = wait_result_t::interrupted;
        else if (!(ready < 0 && errno == EINTR))
            result = wait_result_t::nothing;
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    return result;
}

// Values that stand for no key here: key codes that curses numbers above
// its range from the terminal's description (modified and keypad keys, one
// of which comes out as TUI_KEY_CLICK), and codes past the last character
// that the C library still decodes from old five- and six-byte forms.
bool no_key(int got, wint_t value) {
    return got == KEY_CODE_YES ? value > KEY_MAX : value > TUI_LAST_CHARACTER;
}

// Bytes on the terminal that curses has not read; 0 when that can't be told.
int unread_bytes() {
    int saved = errno;
    int count = 0;
    if (ioctl(g_input_fd, FIONREAD, &count) != 0)
        count = 0;
    errno = saved;
    return count;
}

// What is there, as read_ready reads it. Curses drops a broken character
// and keeps the key that broke it, where no wait sees it: a failed read is
// tried again at once, and again while the tries take bytes.
int read_kept(WINDOW *window, wint_t *value) {
    int got = read_ready(window, value);
    bool took = true;
    while (got == ERR && errno != EINTR && took) {
        int unread = unread_bytes();
        got = read_ready(window, value);
        took = unread_bytes() < unread;
    }
    return got;
}

// What is left of a delay that started at start; -1 stays for ever.
int delay_left(int delay, const timespec &start) {
    if (delay < 0)
        return delay;
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    long spent = (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L;
    return spent >= delay ? 0 : delay - static_cast<int>(spent);
}

// One key or key code from the window: what curses holds already (keys
// pushed back, bytes read ahead for an escape sequence) is read before any
// wait, since the descriptor shows nothing of it; the wait keeps the
// window's delay. ERR with errno EINTR after an interrupted read, and with
// resized set when a resize ended the wait. A read that may wait runs the
// termination hook first when a termination signal has come (before what
// curses holds: no key acts after it); should the hook return, ERR with
// errno EINTR. A stop is taken before anything is read (tui_take_stop).
int read_value(WINDOW *window, wint_t *value, bool *resized) {
    int delay = wgetdelay(window);
    timespec start {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        if (delay != 0 && terminating()) {
            g_terminate_hook();
            errno = EINTR;
            return ERR;
        }
        tui_take_stop();
        int got = read_kept(window, value);
        if (got != ERR && no_key(got, *value))
            continue;
        if (got != ERR || errno == EINTR)
            return got;
        int left = delay_left(delay, start);
        if (left == 0)
            return ERR;
        switch (wait_for_input(left)) {
        case wait_result_t::input:
            // Bytes that give no key (a mouse press without its release)
            // are read and the wait goes on.
            continue;
        case wait_result_t::closed:
            got = read_kept(window, value);
            if (got != ERR && no_key(got, *value))
                continue;
            return got;
        case wait_result_t::resize:
            *resized = true;
            errno = 0;
            return ERR;
        case wait_result_t::terminate:
        case wait_result_t::stop:
            continue;
        case wait_result_t::interrupted:
            // Another signal's handler ran: an interrupted read, not a
            // terminal that failed.
            errno = EINTR;
            return ERR;
        case wait_result_t::nothing:
            errno = 0;
            return ERR;
        }
    }
}

}  // namespace

void tui_set_terminate_hook(void (*hook)()) { g_terminate_hook = hook; }

void tui_set_terminal_fd(int fd) { g_terminal_fd = fd; }

int tui_terminal_fd() { return g_terminal_fd; }

void tui_set_input_fd(int fd) { g_input_fd = fd; }

int tui_input_fd() { return g_input_fd; }

int tui_map_key(int key, int is_key_code) {
    if (is_key_code)
        return key == KEY_SDC ? KEY_BACKSPACE : key;
    if (key == 127)  // DEL
        key = 8;
    for (const control_key_t &entry : CONTROL_MAP)
        if (entry.from == key)
            return entry.to;
    return key;
}

int tui_read_key(tui_widget_t *widget) {
    if (widget == nullptr || widget->key_window == nullptr) {
        errno = EBADF;  // no window to read: a failed read, not an interrupted one
        return -1;
    }
    // A resize that came while no read was waiting.
    if (g_resize_pending)
        return handle_resize();
    wint_t value = 0;
    bool resized = false;
    int got = read_value(widget->key_window, &value, &resized);
    if (got == ERR)
        return resized || (errno == EINTR && g_resize_pending) ? handle_resize() : -1;
    int is_key_code = got == KEY_CODE_YES;
    int key = static_cast<int>(value);
    if (!is_key_code && key > 255)
        return key | TUI_KEY_WIDE_CHAR;
    if (const tui_binding_t *entry = tui_binding_entry(widget, key)) {
        if (entry->callback == tui_key_substitute_cb)
            return static_cast<int>(reinterpret_cast<intptr_t>(entry->data));
        if (entry->callback != nullptr)
            return key;  // handle_key runs the binding
    }
    key = tui_map_key(key, is_key_code);
    // Curses' own resize key counts as the reader's: every KEY_RESIZE that
    // comes back is one that a tui_resize_watch sees.
    if (is_key_code && key == KEY_RESIZE)
        return handle_resize();
    if (is_key_code && key == KEY_MOUSE) {
        MEVENT event{};
        // A press or a release that curses could not pair into a click
        // (where a read may not wait for the release) chooses nothing.
        if (getmouse(&event) != OK || (event.bstate & TUI_MOUSE_CLICKS) == 0)
            return KEY_MOUSE;
        return tui_route_mouse(widget, event.y, event.x, event.bstate);
    }
    return key;
}

int tui_read_key_with_flag(tui_widget_t *widget, int *function_key) {
    int key = tui_read_key(widget);
    if (function_key != nullptr)
        *function_key = key >= KEY_MIN && key <= KEY_MAX;
    return key;
}

unsigned long tui_resize_count() { return g_resize_count; }

bool tui_take_resize() {
    if (!g_resize_pending)
        return false;
    handle_resize();
    return true;
}
