// The key reader: resize, substitutions, the control map, mouse events.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "core/context.h"
#include "tui/input.h"

tui_widget_t *g_current_modal = nullptr;

namespace {

int g_terminal_fd = STDOUT_FILENO;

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

}  // namespace

void tui_set_terminal_fd(int fd) { g_terminal_fd = fd; }

int tui_terminal_fd() { return g_terminal_fd; }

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
    if (widget == nullptr || widget->key_window == nullptr)
        return -1;
    // A resize that came while no read was blocked.
    if (g_resize_pending)
        return handle_resize();
    wint_t value = 0;
    errno = 0;
    int got = wget_wch(widget->key_window, &value);
    if (got == ERR && errno != EINTR && g_read_interrupted) {
        g_read_interrupted = false;
        errno = 0;
        got = wget_wch(widget->key_window, &value);
    }
    if (got == ERR) {
        if (errno != EINTR)
            return -1;
        g_read_interrupted = true;
        return g_resize_pending ? handle_resize() : -1;
    }
    g_read_interrupted = false;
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
    if (is_key_code && key == KEY_MOUSE) {
        MEVENT event{};
        if (getmouse(&event) != OK)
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
