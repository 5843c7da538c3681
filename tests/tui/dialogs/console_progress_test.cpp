// The console progress line: its format, its width from the terminal on
// standard input, the re-measure after SIGWINCH, and the cut that keeps it
// on one row of a real terminal.
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <functional>
#include <string>

#include "fixtures/testkit.h"
#include "fixtures/tui/tmux_session.h"
#include "tui/dialogs/console_progress.h"

namespace {

// Standard input from a terminal of the given width (or from a file with
// width 0), standard output into a file, for the length of one call.
class Console {
public:
    explicit Console(int columns) {
        if (columns > 0) {
            winsize ws{};
            ws.ws_row = 25;
            ws.ws_col = static_cast<unsigned short>(columns);
            EXPECT_EQ(openpty(&master_, &input_, nullptr, nullptr, &ws), 0);
        } else {
            testkit::write_file(tmp_ / "in", "");
            input_ = open((tmp_ / "in").c_str(), O_RDONLY);
        }
        output_ = open((tmp_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    ~Console() {
        for (int fd : {master_, input_, output_})
            if (fd >= 0)
                close(fd);
    }

    void resize(int columns) {
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = static_cast<unsigned short>(columns);
        ioctl(master_, TIOCSWINSZ, &ws);
    }

    // What fn wrote to standard output.
    std::string capture(const std::function<void()> &fn) {
        fflush(stdout);
        int saved_in = dup(0), saved_out = dup(1);
        dup2(input_, 0);
        dup2(output_, 1);
        fn();
        fflush(stdout);
        dup2(saved_in, 0);
        dup2(saved_out, 1);
        close(saved_in);
        close(saved_out);
        return testkit::read_file(tmp_ / "out");
    }

private:
    testkit::TempDir tmp_;
    int master_ = -1, input_ = -1, output_ = -1;
};

std::string line(const std::string &prefix, int blanks, const std::string &text) {
    return "\r" + prefix + ":" + std::string(static_cast<size_t>(blanks), ' ') + text;
}

TEST(ConsoleProgress, TheLineIsAsWideAsTheTerminalUpTo90Columns) {
    struct Case {
        int columns;  // 0: standard input is a file
        std::string prefix, text, out;
    };
    const Case cases[] = {
        {60, "0123456789", "abcdef", line("0123456789", 43, "abcdef")},
        {200, "[1/1] a", "5", line("[1/1] a", 81, "5")},
        // No terminal: 20 columns, so mostly one blank.
        {0, "[1/2] base.tgz", "1.0M / 2.0M", line("[1/2] base.tgz", 1, "1.0M / 2.0M")},
        {0, "[1/2] b", "ok", line("[1/2] b", 10, "ok")},
        // A text wider than the terminal: its start alone.
        {40, "prefix", std::string(50, 'x'), line("", 1, std::string(38, 'x'))},
        // No terminal: a name too long for 20 columns is written whole.
        {0, "[1/1] " + std::string(45, 'n'), "1.0M / 2.0M",
         line("[1/1] " + std::string(45, 'n'), 1, "1.0M / 2.0M")},
    };
    for (const auto &c : cases) {
        Console console(c.columns);
        std::string out = console.capture([&] {
            ui_console_line_begin(c.prefix.c_str());
            ui_console_line_update(c.text.c_str());
            ui_console_line_end();
        });
        EXPECT_EQ(out, c.out + "\n") << c.columns << " " << c.prefix;
    }
}

TEST(ConsoleProgress, NothingIsWrittenWithoutAnOpenLineButTheEndsNewline) {
    Console console(60);
    std::string out = console.capture([] {
        ui_console_line_update("before");
        ui_console_line_begin("job");
        ui_console_line_update(nullptr);
        ui_console_line_end();
        ui_console_line_update("after");
    });
    EXPECT_EQ(out, "\n");
}

TEST(ConsoleProgress, AResizeIsMeasuredAtTheNextUpdateAfterSigwinch) {
    Console console(30);
    std::string out = console.capture([&] {
        ui_console_line_begin("job");
        ui_console_line_update("1");
        console.resize(50);  // no signal yet: the width stays
        ui_console_line_update("2");
        raise(SIGWINCH);
        ui_console_line_update("3");
        ui_console_line_end();
    });
    EXPECT_EQ(out, line("job", 25, "1") + line("job", 25, "2") + line("job", 45, "3") + "\n");
}

volatile sig_atomic_t g_own_handler_ran = 0;
void own_handler(int) { g_own_handler_ran = 1; }

TEST(ConsoleProgress, TheFormerSigwinchHandlerComesBackAtTheEnd) {
    struct sigaction own {}, before {};
    own.sa_handler = own_handler;
    sigemptyset(&own.sa_mask);
    sigaction(SIGWINCH, &own, &before);
    Console console(30);
    console.capture([] {
        ui_console_line_begin("job");
        raise(SIGWINCH);  // the line's own handler
        ui_console_line_end();
    });
    EXPECT_EQ(g_own_handler_ran, 0);
    raise(SIGWINCH);
    EXPECT_EQ(g_own_handler_ran, 1);
    sigaction(SIGWINCH, &before, nullptr);
}

TEST(ConsoleProgress, ControlCharactersOfNamesShowAsQuestionMarks) {
    struct Case {
        std::string prefix, text, out;
    };
    const Case cases[] = {
        {"[1/1] a\033[2Jb", "x\ry", line("[1/1] a?[2Jb", 4, "x?y")},
        // C1 controls, UTF-8 encoded (U+009B) and as a raw byte.
        {"[1/1] a\xc2\x9b" "2Jb", "x\x9by", line("[1/1] a?2Jb", 5, "x?y")},
        // A UTF-8 name is shown as it is.
        {"[1/1] caf\xc3\xa9", "ok", line("[1/1] caf\xc3\xa9", 7, "ok")},
    };
    const std::string saved = setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    for (const auto &c : cases) {
        Console console(0);
        std::string out = console.capture([&] {
            ui_console_line_begin(c.prefix.c_str());
            ui_console_line_update(c.text.c_str());
            ui_console_line_end();
        });
        EXPECT_EQ(out, c.out + "\n") << testing::PrintToString(c.prefix);
    }
    setlocale(LC_CTYPE, saved.c_str());
}

// A name of 45 characters, and one with wide and accented characters.
const std::string LONG_NAME = "Calivane Orvelle 4.7.1 for x86_64 hosts, slow";
const std::string WIDE_NAME =
    "Calivane \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe7\x89\x88 "
    "\xc3\xa9t\xc3\xa9 \xe6\x9c\x80\xe6\x96\xb0\xe3\x81\xae"
    "\xe3\x83\x91\xe3\x83\x83\xe3\x82\xb1\xe3\x83\xbc\xe3\x82\xb8 "
    "cr\xc3\xa8me \xe4\xb8\x8a\xe7\xb4\x9a\xe8\x80\x85\xe5\x90\x91"
    "\xe3\x81\x91 4.7.1 \xe9\x85\x8d\xe5\xb8\x83";

TEST(ConsoleProgress, OnATerminalTheNameIsCutToKeepTheLineAsWideAsIt) {
    const std::string saved = setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    // The progress text with a rate and a time left, as a download shows it.
    const std::string eta = "  1.0M /   8.0M ( 12%)   1.0M/s ETA:   0:07";
    struct Case {
        const char *name;
        int width;
        bool on_terminal;
        std::string prefix, text, out;
    };
    const Case cases[] = {
        {"room for both: blanks between", 60, true, "0123456789", "abcdef",
         "0123456789:" + std::string(43, ' ') + "abcdef"},
        {"padded by columns, not bytes", 20, true, "[1/1] caf\xc3\xa9", "ok",
         "[1/1] caf\xc3\xa9:" + std::string(7, ' ') + "ok"},
        {"a long name on 80 columns: its start", 80, true, "[1/1] " + LONG_NAME, eta,
         "[1/1] Calivane Orvelle 4.7.1 for x8: " + eta},
        {"a long name on 60 columns", 60, true, "[1/1] " + LONG_NAME, eta,
         "[1/1] Calivane : " + eta},
        // 35 columns for the prefix: the wide character that would take the
        // 35th and a 36th stays out, a blank stands for it.
        {"wide characters are never halved", 80, true, "[1/1] " + WIDE_NAME, eta,
         "[1/1] Calivane \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe7\x89\x88 "
         "\xc3\xa9t\xc3\xa9 \xe6\x9c\x80\xe6\x96\xb0\xe3\x81\xae:  " + eta},
        {"an accented character is one column", 70, true, "[1/1] " + WIDE_NAME, eta,
         "[1/1] Calivane \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe7\x89\x88 "
         "\xc3\xa9: " + eta},
        {"a text wider than the terminal: its start alone", 30, true, "[1/1] a", eta,
         ": " + eta.substr(0, 28)},
        {"no terminal: the whole of both", 20, false, "[1/1] " + LONG_NAME, eta,
         "[1/1] " + LONG_NAME + ": " + eta},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ui_console_line_text(c.prefix, c.text, c.width, c.on_terminal), c.out)
            << c.name;
    }
    setlocale(LC_CTYPE, saved.c_str());
}

// What a terminal shows is the proof: a line that wraps leaves a row behind
// at every update.
TEST(ConsoleProgress, TenUpdatesOfALongNameTakeOneRowOfARealTerminal) {
    setlocale(LC_ALL, "C.UTF-8");
    for (int columns : {60, 80}) {
        for (const std::string &name : {LONG_NAME, WIDE_NAME}) {
            SCOPED_TRACE(std::to_string(columns) + " columns, " + name);
            testkit::TmuxSession tmux({KR_CONSOLE_LINE_DEMO, "[1/1] " + name}, columns, 25);
            tmux.send_keys({"Enter"});
            ASSERT_TRUE(tmux.wait_for("line ended")) << tmux.capture();
            const std::string screen = tmux.capture();
            const std::vector<std::string> rows = testkit::screen_lines(screen);
            const auto ended = std::find(rows.begin(), rows.end(), "line ended");
            ASSERT_NE(ended, rows.begin()) << screen;
            // One row for the line, and nothing but the typed line's echo
            // before it.
            const std::string &line = *(ended - 1);
            EXPECT_EQ(std::count(rows.begin(), ended - 1, ""), ended - 1 - rows.begin()) << screen;
            // The last update covered the longer ones before it whole.
            EXPECT_EQ(line.rfind("[1/1] Calivane", 0), 0u) << screen;
            EXPECT_TRUE(line.ends_with("  8.0M /   8.0M (100%)")) << screen;
        }
    }
}

}  // namespace
