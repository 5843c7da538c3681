// The console progress line: its format, its width from the terminal on
// standard input, and the re-measure after SIGWINCH.
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include "fixtures/testkit.h"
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
        {40, "prefix", std::string(50, 'x'), line("prefix", 1, std::string(50, 'x'))},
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
        // A UTF-8 name is shown as it is (padded by its byte count).
        {"[1/1] caf\xc3\xa9", "ok", line("[1/1] caf\xc3\xa9", 6, "ok")},
    };
    for (const auto &c : cases) {
        Console console(0);
        std::string out = console.capture([&] {
            ui_console_line_begin(c.prefix.c_str());
            ui_console_line_update(c.text.c_str());
            ui_console_line_end();
        });
        EXPECT_EQ(out, c.out + "\n") << testing::PrintToString(c.prefix);
    }
}

}  // namespace
