// The key reader over raw terminal bytes: keys, escape sequences, X10 and
// SGR mouse reports, broken UTF-8 and lone Escapes typed into a
// pseudo-terminal and read back for the focused widget of a small form (a
// radio list and a button group, so that clicks are routed and move the
// focus), then once more while a message box of another form is the modal
// widget. Every key must be one the toolkit knows, and the reader must give
// up once the bytes have run out, with nothing left in curses.
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/context.h"
#include "fuzz_support.h"
#include "tui/tui.h"

namespace {

// The terminal's input queue holds 4096 bytes: an input never waits for
// room in it.
constexpr size_t MOST_BYTES = 2048;
// Every byte is there before the first read, so the delays count only where
// an input ends in a cut sequence or a lone Escape, and once per pass.
constexpr int READ_DELAY_MS = 1;
constexpr int ESCAPE_DELAY_MS = 5;
constexpr int CLICK_INTERVAL_MS = 5;

// Curses on a pseudo-terminal of 24 x 80 in UTF-8, started once for the
// process; what curses writes is read away on a thread of its own.
class key_terminal {
public:
    key_terminal();
    ~key_terminal();
    key_terminal(const key_terminal &) = delete;
    key_terminal &operator=(const key_terminal &) = delete;

    // Writes the bytes to the terminal and waits until all of them can be
    // read on its side.
    void type(const uint8_t *data, size_t size);
    // Bytes on the terminal that curses has not read yet.
    int unread() const;
    // Asks curses for a key without letting it wait in any way; what it
    // gives is lost.
    bool curses_holds_a_key();

private:
    int master_ = -1;
    int slave_ = -1;
    FILE *out_ = nullptr;
    FILE *in_ = nullptr;
    SCREEN *screen_ = nullptr;
    std::thread drain_;
};

key_terminal::key_terminal() {
    // The first form takes the locale from the environment; the terminal's
    // size counts, not one left there.
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LINES");
    unsetenv("COLUMNS");
    setlocale(LC_ALL, "");
    // The wizard's resize handler: curses then installs none of its own.
    ctx_set_sigwinch();
    struct winsize size {};
    size.ws_row = 24;
    size.ws_col = 80;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
        fuzz_fail("openpty failed");
    drain_ = std::thread([master = master_] {
        char buffer[4096];
        while (read(master, buffer, sizeof buffer) > 0) {
        }
    });
    out_ = fdopen(dup(slave_), "w");
    in_ = fdopen(dup(slave_), "r");
    if (out_ == nullptr || in_ == nullptr)
        fuzz_fail("no streams on the terminal");
    screen_ = newterm("xterm-256color", out_, in_);
    if (screen_ == nullptr)
        fuzz_fail("newterm failed");
    set_term(screen_);
    tui_set_terminal_fd(slave_);
    tui_set_input_fd(fileno(in_));
    set_escdelay(ESCAPE_DELAY_MS);
    mouseinterval(CLICK_INTERVAL_MS);
    keypad(stdscr, TRUE);
    mousemask(TUI_MOUSE_CLICKS, nullptr);
}

key_terminal::~key_terminal() {
    endwin();
    delscreen(screen_);
    tui_set_terminal_fd(STDOUT_FILENO);
    tui_set_input_fd(STDIN_FILENO);
    fclose(out_);
    fclose(in_);
    close(slave_);
    // With every descriptor of the terminal's side closed the drain ends.
    drain_.join();
    close(master_);
}

void key_terminal::type(const uint8_t *data, size_t size) {
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(master_, data + done, size - done);
        if (n <= 0)
            fuzz_fail("can't write to the terminal");
        done += static_cast<size_t>(n);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (static_cast<size_t>(unread()) < size) {
        if (std::chrono::steady_clock::now() > deadline)
            fuzz_fail("the bytes typed did not reach the terminal");
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
}

int key_terminal::unread() const {
    int count = 0;
    return ioctl(fileno(in_), FIONREAD, &count) == 0 ? count : 0;
}

bool key_terminal::curses_holds_a_key() {
    const int fd = fileno(in_);
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)
        fuzz_fail("can't make the terminal's side non-blocking");
    wint_t held = 0;
    wtimeout(stdscr, 0);
    const bool holds = wget_wch(stdscr, &held) != ERR;
    fcntl(fd, F_SETFL, flags);
    return holds;
}

// The two forms: the screen's and, above it, the modal message box's.
struct key_forms {
    key_terminal terminal;
    form_ptr screen;
    form_ptr dialog;
    tui_radiolist_t *list = nullptr;
    tui_button_group_t *group = nullptr;
    tui_msgbox_t *box = nullptr;

    key_forms();
};

key_forms::key_forms()
    : screen(tui_form_create(stdscr)), dialog(tui_form_create(stdscr)) {
    if (screen == nullptr || dialog == nullptr)
        fuzz_fail("no form");
    // Raw, not the program's cbreak: the terminal then hands on every byte
    // (Ctrl-S would stop curses' output, Ctrl-C would empty the input).
    raw();
    const char *items[] = {"First", "Second", "Third", "Fourth", "Fifth"};
    const char *buttons[] = {"< Back >", "< Next >", "< Quit >"};
    const char *rows[] = {"<C>Leave the installation?"};
    const char *answers[] = {"< Yes >", "< No >"};
    list = tui_radiolist_create(screen.get(), 2, 1, TUI_POS_RIGHT, 5, 30, "<C>Versions", items, 5,
                                '*', 0, A_REVERSE, 1, 0);
    group = tui_button_group_create(screen.get(), TUI_POS_CENTER, 18, 3, 40, nullptr, 1, 3,
                                    buttons, 3, A_REVERSE, 1, 0);
    box = tui_msgbox_create(dialog.get(), TUI_POS_CENTER, TUI_POS_CENTER, "<C>Question", rows, 1,
                            answers, 2, A_REVERSE, 1, 1, 1);
    if (list == nullptr || group == nullptr || box == nullptr)
        fuzz_fail("the widgets could not be made");
    for (tui_widget_t *widget : {static_cast<tui_widget_t *>(list),
                                 static_cast<tui_widget_t *>(group),
                                 static_cast<tui_widget_t *>(box)})
        wtimeout(widget->key_window, READ_DELAY_MS);
    tui_form_refresh(screen.get());
    box->ops->draw(box, box->boxed);
}

key_forms &forms() {
    static key_forms made;
    return made;
}

bool known_key(int key) {
    if (key == -1 || key == TUI_KEY_CLICK || (key >= 0 && key <= 255) ||
        (key >= KEY_MIN && key <= KEY_MAX))
        return true;
    if (!tui_key_is_wide_char(key))
        return false;
    const int c = tui_key_wide_char(key);
    return c > 255 && c <= static_cast<int>(TUI_LAST_CHARACTER) && (c < 0xd800 || c > 0xdfff);
}

// Reads keys for the widget that reader() names until the reader gives
// nothing and the terminal holds nothing more, then asks curses itself
// whether it still holds a key.
template <typename Reader>
void read_out(key_forms &f, size_t size, Reader reader) {
    // No byte gives more than one key, and no byte more than one failure.
    const size_t most_reads = 2 * size + 4;
    for (size_t reads = 0;; ++reads) {
        if (reads > most_reads)
            fuzz_fail("the key reader gives more keys than there were bytes");
        errno = 0;
        const int key = tui_read_key(reader());
        if (!known_key(key)) {
            char what[80];
            std::snprintf(what, sizeof what, "the key reader gave the unknown key %d (%#x)", key,
                          static_cast<unsigned>(key));
            fuzz_fail(what);
        }
        // An interrupted read (the fuzzer's own timer) fails, and curses
        // keeps what it had read for the next one.
        if (key == -1 && errno != EINTR && f.terminal.unread() == 0)
            break;
    }
    if (f.terminal.curses_holds_a_key())
        fuzz_fail("the key reader gave up while curses held a key");
    flushinp();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    key_forms &f = forms();
    if (size > MOST_BYTES)
        return 0;
    // Each input starts on the first button, whatever clicks did before.
    tui_widget_t *before = tui_form_get_focus(f.screen.get());
    tui_form_set_focus(f.screen.get(), f.group);
    tui_change_focus(f.group, before);
    tui_button_group_set_current(f.group, 0);

    f.terminal.type(data, size);
    read_out(f, size, [&f] { return tui_form_get_focus(f.screen.get()); });
    {
        tui_modal_scope modal(f.box);
        f.terminal.type(data, size);
        read_out(f, size, [&f] { return static_cast<tui_widget_t *>(f.box); });
    }
    return 0;
}
