#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "core/context.h"
#include "fixtures/poll.h"
#include "fixtures/testkit.h"
#include "fixtures/tui/key_wait_hook.h"
#include "fixtures/tui/pty_screen.h"
#include "fixtures/tui/sample_widget.h"

namespace {

using testkit::SAMPLE_KIND;
using testkit::sample_widget_t;

class KeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = tui_form_create(stdscr);
        reader = testkit::sample_widget_create(form, 0, 0, 10, 1, nullptr, "reader", 0, 1);
    }
    void TearDown() override {
        g_tui_key_wait_hook = nullptr;
        tui_form_destroy_widgets(form);
        tui_form_destroy(form);
    }
    int read() { return tui_read_key(reader); }

    testkit::PtyScreen screen;
    tui_form_t *form = nullptr;
    sample_widget_t *reader = nullptr;
};

int consume(int, tui_widget_t *, void *, int) { return 1; }
int decline(int, tui_widget_t *, void *, int) { return 0; }

TEST_F(KeysTest, ControlMapAndKeyCodes) {
    struct Case {
        int input;
        bool key_code;
        int key;
    } cases[] = {
        {1, false, KEY_HOME},       {2, false, KEY_LEFT},       {5, false, KEY_END},
        {6, false, KEY_RIGHT},      {8, false, KEY_BACKSPACE},  {127, false, KEY_BACKSPACE},
        {9, false, 9},              {14, false, 9},             {10, false, KEY_ENTER},
        {13, false, KEY_ENTER},     {16, false, KEY_BTAB},      {27, false, 27},
        {'a', false, 'a'},          {12, false, 12},            {0xe9, false, 0xe9},
        {KEY_SDC, true, KEY_BACKSPACE}, {KEY_DC, true, KEY_DC}, {KEY_LEFT, true, KEY_LEFT},
        {KEY_F(10), true, KEY_F(10)},   {KEY_ENTER, true, KEY_ENTER},
        // Characters whose codes are key codes stay characters.
        {0x107, false, 0x107 | TUI_KEY_WIDE_CHAR},  // would be KEY_BACKSPACE
        {0x17f, false, 0x17f | TUI_KEY_WIDE_CHAR},  // low byte 127: not Delete
        {0x112, false, 0x112 | TUI_KEY_WIDE_CHAR},  // would be F10
        {555, false, 555 | TUI_KEY_WIDE_CHAR},      // would be a click
        {0x20ac, false, 0x20ac | TUI_KEY_WIDE_CHAR},
    };
    for (const Case &c : cases) {
        if (c.key_code)
            ungetch(c.input);
        else
            screen.feed_char(static_cast<wchar_t>(c.input));
        int function_key = -1;
        EXPECT_EQ(tui_read_key_with_flag(reader, &function_key), c.key) << c.input;
        EXPECT_EQ(function_key, c.key >= KEY_MIN && c.key <= KEY_MAX) << c.input;
        EXPECT_EQ(tui_map_key(c.input, c.key_code), c.input > 255 && !c.key_code ? c.input : c.key);
    }
    EXPECT_TRUE(tui_key_is_wide_char(0x107 | TUI_KEY_WIDE_CHAR));
    EXPECT_EQ(tui_key_wide_char(0x107 | TUI_KEY_WIDE_CHAR), 0x107);
    EXPECT_FALSE(tui_key_is_wide_char(-1));
}

TEST_F(KeysTest, BytesFromTheTerminal) {
    struct Case {
        const char *bytes;
        int key;
    } cases[] = {
        {"\x1bOD", KEY_LEFT},  {"\x7f", KEY_BACKSPACE}, {"\x1b[3~", KEY_DC},
        {"\r", KEY_ENTER},     {"\x1b[Z", KEY_BTAB},    {"\xc3\xa9", 0xe9},
        {"\xc4\x87", 0x107 | TUI_KEY_WIDE_CHAR},        {"q", 'q'},
    };
    for (const Case &c : cases) {
        screen.type(c.bytes);
        EXPECT_EQ(read(), c.key) << c.bytes;
    }
}

TEST_F(KeysTest, BytesThatStandForNoKeyGiveNone) {
    // Keys that curses numbers above its own range from the terminal's
    // description, and codes past U+10FFFF that the C library decodes: the
    // reader goes on to the key after them.
    const struct {
        const char *name;
        const char *bytes;
    } cases[] = {
        {"Ctrl-PageDown, numbered as a click here", "\x1b[6;5~"},
        {"Ctrl-Up", "\x1b[1;5A"},
        {"Ctrl-Delete", "\x1b[3;5~"},
        {"keypad +", "\x1bOk"},
        {"U+110000", "\xf4\x90\x80\x80"},
        {"a six-byte form", "\xfd\xbf\xbf\xbf\xbf\xbf"},
    };
    for (const auto &c : cases) {
        screen.type(std::string(c.bytes) + "x");
        std::vector<int> keys{read()};
        while (keys.back() != 'x' && keys.size() < 3)
            keys.push_back(read());
        EXPECT_EQ(keys, std::vector<int>{'x'}) << c.name;
    }
}

TEST_F(KeysTest, TheKeyAfterABrokenCharacterIsNotHeldBack) {
    // Curses drops the broken character and keeps the key that broke it,
    // where no wait on the terminal sees it.
    wtimeout(reader->key_window, 2000);
    screen.type("\xc3\x1b[Z");
    EXPECT_EQ(read(), KEY_BTAB);
}

TEST_F(KeysTest, BindingsComeBeforeTheControlMap) {
    tui_bind_key(SAMPLE_KIND, reader, 8, consume, nullptr);  // Ctrl-H has a real callback
    tui_bind_key(SAMPLE_KIND, reader, 9, consume, nullptr);
    ASSERT_EQ(reader->binding_table_size, 10);
    screen.feed({8, 9, 10});
    EXPECT_EQ(read(), 8);  // handle_key will run the binding
    EXPECT_EQ(read(), 9);
    EXPECT_EQ(read(), KEY_ENTER);  // outside the table: mapped

    tui_bind_substitute(SAMPLE_KIND, reader, 2, KEY_PPAGE);
    tui_bind_substitute(SAMPLE_KIND, reader, 'g', 1);  // a substitute that is a control key
    tui_bind_substitute(SAMPLE_KIND, reader, KEY_SDC, KEY_END);
    screen.feed({2, 'g', KEY_SDC, 127, 10});
    EXPECT_EQ(read(), KEY_PPAGE);  // not KEY_LEFT
    EXPECT_EQ(read(), 1);
    EXPECT_EQ(read(), KEY_END);
    EXPECT_EQ(read(), KEY_BACKSPACE);  // in the table but unbound: mapped
    EXPECT_EQ(read(), KEY_ENTER);
}

TEST_F(KeysTest, BindingTable) {
    EXPECT_EQ(reader->binding_table_size, 0);
    tui_bind_key(SAMPLE_KIND, reader, 0, consume, nullptr);  // key 0 never grows the table
    EXPECT_EQ(reader->binding_table_size, 0);
    EXPECT_FALSE(tui_is_bound(SAMPLE_KIND, reader, 0));

    for (int key : {511, TUI_KEY_CLICK, -1, 0x107 | TUI_KEY_WIDE_CHAR})
        tui_bind_key(SAMPLE_KIND, reader, key, consume, nullptr);
    EXPECT_EQ(reader->binding_table_size, 0);
    tui_bind_key(TUI_KIND_FIELD, reader, 5, consume, nullptr);  // another kind
    EXPECT_EQ(reader->binding_table_size, 0);

    tui_bind_key(SAMPLE_KIND, reader, 510, decline, nullptr);
    EXPECT_EQ(reader->binding_table_size, 511);
    tui_bind_key(SAMPLE_KIND, reader, 0, consume, nullptr);  // stored now that a table exists
    EXPECT_TRUE(tui_is_bound(SAMPLE_KIND, reader, 0));
    EXPECT_EQ(tui_run_binding(SAMPLE_KIND, reader, 0), 1);
    EXPECT_EQ(tui_run_binding(SAMPLE_KIND, reader, 510), 0);
    EXPECT_EQ(tui_run_binding(TUI_KIND_FIELD, reader, 0), 0);
    // The read error and keys past the table never index it.
    EXPECT_EQ(tui_run_binding(SAMPLE_KIND, reader, -1), 0);
    EXPECT_FALSE(tui_is_bound(SAMPLE_KIND, reader, -1));
    EXPECT_EQ(tui_binding_entry(reader, -1), nullptr);
    EXPECT_EQ(tui_binding_entry(reader, 511), nullptr);
    tui_unbind_key(SAMPLE_KIND, reader, 0);
    EXPECT_FALSE(tui_is_bound(SAMPLE_KIND, reader, 0));

    tui_clear_bindings(SAMPLE_KIND, reader);
    EXPECT_EQ(reader->bindings, nullptr);
    EXPECT_EQ(reader->binding_table_size, 0);
    tui_bind_substitute(SAMPLE_KIND, reader, 5, KEY_HOME);
    EXPECT_EQ(reader->binding_table_size, 6);
    for (int key = 0; key < 6; ++key)
        EXPECT_EQ(tui_is_bound(SAMPLE_KIND, reader, key), key == 5) << key;
    EXPECT_EQ(tui_run_binding(SAMPLE_KIND, reader, 5), 0);  // a substitution consumes nothing
}

TEST_F(KeysTest, HandleKeyRunsBindingsWithTheirExit) {
    tui_bind_key(SAMPLE_KIND, reader, 'y', consume, nullptr);
    reader->binding_exit = TUI_EXIT_NORMAL;
    EXPECT_EQ(reader->ops->handle_key(reader, 'y'), 0);
    EXPECT_EQ(reader->exit_copy, TUI_EXIT_NORMAL);
    EXPECT_TRUE(reader->keys.empty());  // consumed before the kind's own keys
}

TEST_F(KeysTest, ResizeWhileBlocked) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    int key = screen.resize_while_blocked(30, 100, [this] { return read(); });
    EXPECT_EQ(key, KEY_RESIZE);
    EXPECT_EQ(g_resize_pending, 0);
    EXPECT_EQ(LINES, 30);
    EXPECT_EQ(COLS, 100);
    EXPECT_EQ(screen.rows(), 30);
    // The next read blocks again and gets the next key, not a second resize.
    key = screen.while_blocked([this] { screen.type("x"); }, [this] { return read(); });
    EXPECT_EQ(key, 'x');
}

TEST_F(KeysTest, ResizeBeforeTheReadIsNotLost) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    screen.resize_now(20, 60);
    screen.resize_now(22, 70);  // several signals: one resize, the last size
    EXPECT_EQ(g_resize_pending, 1);
    screen.feed({'a'});
    EXPECT_EQ(read(), KEY_RESIZE);
    EXPECT_EQ(g_resize_pending, 0);
    EXPECT_EQ(LINES, 22);
    EXPECT_EQ(COLS, 70);
    EXPECT_EQ(read(), 'a');
}

TEST_F(KeysTest, ResizeJustBeforeTheWaitIsNotLost) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    // The signal comes after the reader found no resize pending and nothing
    // to read: the wait must end at once, not after the next key.
    const struct {
        const char *sent;
        void (*send)();
    } cases[] = {
        {"to the reading thread", [] { raise(SIGWINCH); }},
        // As a terminal sends it: to the process, where another thread (here
        // one of the fixture's) takes it while the reader holds it off.
        {"to the process",
         [] {
             kill(getpid(), SIGWINCH);
             testkit::poll_until([] { return g_resize_pending != 0; }, std::chrono::seconds(10),
                                 std::chrono::milliseconds(1));
         }},
    };
    static void (*send)() = nullptr;
    int rows = 30;
    for (const auto &c : cases) {
        screen.set_size(rows, 100);
        send = c.send;
        g_tui_key_wait_hook = [] {
            g_tui_key_wait_hook = nullptr;
            send();
        };
        EXPECT_EQ(screen.read_unblocked([this] { return read(); }, "x"), KEY_RESIZE) << c.sent;
        EXPECT_EQ(g_resize_pending, 0) << c.sent;
        EXPECT_EQ(LINES, rows) << c.sent;
        EXPECT_EQ(COLS, 100) << c.sent;
        ++rows;
    }
}

// The wizard's end on a termination signal, as the key reader sees it: the
// hook stands in for the end and returns, so the read fails.
class TerminateKeysTest : public KeysTest {
protected:
    void SetUp() override {
        KeysTest::SetUp();
        ASSERT_EQ(ctx_set_terminate_signals(), 0);
        hook_calls = 0;
        tui_set_terminate_hook([] { ++hook_calls; });
    }
    void TearDown() override {
        tui_set_terminate_hook(nullptr);
        for (int sig : CTX_TERMINATE_SIGNALS)
            signal(sig, SIG_DFL);
        g_terminate_requested = 0;
        KeysTest::TearDown();
    }
    static inline int hook_calls = 0;
};

TEST_F(TerminateKeysTest, ASignalEndsTheWaitForAKeyHoweverItComes) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    static void (*send)() = nullptr;
    const struct {
        const char *sent;
        void (*send)();
    } cases[] = {
        {"to the reading thread", [] { raise(SIGTERM); }},
        {"to the process",
         [] {
             kill(getpid(), SIGINT);
             testkit::poll_until([] { return g_terminate_requested != 0; },
                                 std::chrono::seconds(10), std::chrono::milliseconds(1));
         }},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(ctx_set_terminate_signals(), 0);
        hook_calls = 0;
        // Between the reader's test of the flags and its wait.
        send = c.send;
        g_tui_key_wait_hook = [] {
            g_tui_key_wait_hook = nullptr;
            send();
        };
        EXPECT_EQ(screen.read_unblocked([this] { return read(); }, "x"), -1) << c.sent;
        EXPECT_EQ(hook_calls, 1) << c.sent;
    }
    // While the reader waits.
    ASSERT_EQ(ctx_set_terminate_signals(), 0);
    hook_calls = 0;
    pthread_t self = pthread_self();
    EXPECT_EQ(screen.while_blocked([self] { pthread_kill(self, SIGHUP); }, [this] { return read(); }),
              -1);
    EXPECT_EQ(hook_calls, 1);
    EXPECT_EQ(ctx_terminate_signal(), SIGHUP);
}

TEST_F(TerminateKeysTest, OnlyAReadThatMayWaitEndsAndNoKeyComesBeforeIt) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    raise(SIGQUIT);
    screen.feed({'a'});
    // A poll of the keys (a transfer's dialog) is handed what waits.
    nodelay(reader->key_window, TRUE);
    EXPECT_EQ(read(), 'a');
    EXPECT_EQ(hook_calls, 0);
    screen.feed({'b'});
    nodelay(reader->key_window, FALSE);
    EXPECT_EQ(read(), -1);
    EXPECT_EQ(hook_calls, 1);
    // Without a hook the flag changes nothing here.
    tui_set_terminate_hook(nullptr);
    EXPECT_EQ(read(), 'b');
}

TEST_F(KeysTest, WhatCursesHoldsIsReadWithoutWaiting) {
    auto read_now = [this] { return screen.read_unblocked([this] { return read(); }, "!"); };
    // Escape, then a byte that curses read while it looked for a sequence.
    screen.type("\x1bx");
    EXPECT_EQ(read(), 27);
    EXPECT_EQ(read_now(), 'x');
    // Keys pushed back come before bytes waiting on the terminal.
    screen.type("t");
    screen.feed({'a', KEY_LEFT});
    EXPECT_EQ(read_now(), 'a');
    EXPECT_EQ(read_now(), KEY_LEFT);
    EXPECT_EQ(read(), 't');
    // A lone Escape comes once the escape delay has passed.
    screen.type("\x1b");
    EXPECT_EQ(read(), 27);
    // A window with a timeout: nothing gives -1, a key is read.
    wtimeout(reader->key_window, 20);
    EXPECT_EQ(read(), -1);
    screen.type("k");
    EXPECT_EQ(read(), 'k');
}

TEST_F(KeysTest, ResizeWithoutAUsableSize) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    int terminal = tui_terminal_fd();
    tui_set_terminal_fd(-1);  // the size query fails
    screen.resize_now(30, 100);
    EXPECT_EQ(read(), KEY_RESIZE);
    EXPECT_EQ(g_resize_pending, 0);
    EXPECT_EQ(LINES, 25);
    tui_set_terminal_fd(terminal);
    screen.resize_now(0, 0);  // a size of nothing is not taken
    EXPECT_EQ(read(), KEY_RESIZE);
    EXPECT_EQ(LINES, 25);
    EXPECT_EQ(COLS, 80);
}

void on_usr1(int) {}

TEST_F(KeysTest, FailedReads) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    // Interrupted without a pending resize.
    struct sigaction action {}, old {};
    action.sa_handler = on_usr1;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, &old);
    pthread_t self = pthread_self();
    int key = screen.while_blocked([self] { pthread_kill(self, SIGUSR1); },
                                   [this] { return read(); });
    sigaction(SIGUSR1, &old, nullptr);
    EXPECT_EQ(key, -1);

    // A terminal whose input has hung up: -1 at once, no waiting for ever.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[1]);
    int terminal = tui_input_fd();
    tui_set_input_fd(ends[0]);
    EXPECT_EQ(read(), -1);
    tui_set_input_fd(terminal);
    close(ends[0]);

    nodelay(reader->key_window, TRUE);  // nothing to read
    EXPECT_EQ(read(), -1);
    EXPECT_EQ(tui_read_key(nullptr), -1);
}

TEST_F(KeysTest, EveryResizeHandedOutIsCounted) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    unsigned long before = tui_resize_count();
    screen.resize_now(20, 60);
    screen.resize_now(22, 70);  // one resize for both signals
    screen.feed({'a'});
    EXPECT_EQ(read(), KEY_RESIZE);
    EXPECT_EQ(read(), 'a');
    EXPECT_EQ(tui_resize_count(), before + 1);
    EXPECT_EQ(screen.resize_while_blocked(30, 100, [this] { return read(); }), KEY_RESIZE);
    EXPECT_EQ(tui_resize_count(), before + 2);
    nodelay(reader->key_window, TRUE);  // a read that fails is no resize
    EXPECT_EQ(read(), -1);
    EXPECT_EQ(tui_resize_count(), before + 2);
}

}  // namespace
