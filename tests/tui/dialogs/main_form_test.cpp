#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/testkit.h"
#include "fixtures/tui/pty_screen.h"
#include "tui/dialogs/ui.h"
#include "tui/tui.h"

namespace {

const char *const TITLE = "Quorvant Calivane Kitrunner 4.7.0-6";
const std::string HELP_LINE =
    "ESC quit/cancel; ENTER default [< button >]; SPACE select/clear; TAB/BTAB change focus";

// Descriptor 7 as a test wants it. What the process had there is put aside
// for the test, and a placeholder holds the number meanwhile, so that the
// terminal's descriptors never land on it.
class Descriptor7 {
public:
    enum what_t { CLOSED, SOCKET, PIPE, FILE };

    Descriptor7() : saved_(fcntl(7, F_DUPFD_CLOEXEC, 100)) { put(FILE); }
    ~Descriptor7() {
        clear();
        if (saved_ >= 0) {
            dup2(saved_, 7);
            close(saved_);
        }
    }
    Descriptor7(const Descriptor7 &) = delete;
    Descriptor7 &operator=(const Descriptor7 &) = delete;

    // The new descriptors are moved above 7 before one takes its place:
    // with 7 free and the numbers below it held (a test program started
    // with descriptors open), one would be made on 7 itself.
    void put(what_t what) {
        int pair[2] = {-1, -1};
        if (what == SOCKET)
            ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        else if (what == PIPE)
            ASSERT_EQ(pipe(pair), 0);
        else if (what == FILE)
            pair[0] = open("/dev/null", O_RDONLY);
        for (int &fd : pair)
            fd = above_7(fd);
        clear();
        if (pair[0] >= 0) {
            ASSERT_EQ(dup2(pair[0], 7), 7);
            close(pair[0]);
        }
        peer_ = pair[1];
    }

private:
    static int above_7(int fd) {
        if (fd < 0 || fd > 7)
            return fd;
        int moved = fcntl(fd, F_DUPFD, 8);
        close(fd);
        return moved;
    }

    void clear() {
        close(7);
        if (peer_ >= 0)
            close(peer_);
        peer_ = -1;
    }

    int saved_;
    int peer_ = -1;
};

// The TERM of the environment while a test lasts.
class TermVariable {
public:
    TermVariable() {
        if (const char *term = getenv("TERM"))
            saved_ = term;
    }
    ~TermVariable() {
        if (saved_)
            setenv("TERM", saved_->c_str(), 1);
        else
            unsetenv("TERM");
    }
    void set(const char *value) {
        if (value != nullptr)
            setenv("TERM", value, 1);
        else
            unsetenv("TERM");
    }

private:
    std::optional<std::string> saved_;
};

testkit::PtyOptions bare_terminal() {
    // Colours and the mouse are the main form's to set up.
    testkit::PtyOptions options;
    options.colors = false;
    options.mouse = false;
    return options;
}

class MainFormTest : public ::testing::Test {
protected:
    void check_mouse_connection();

    Descriptor7 fd7;
    TermVariable term;
    testkit::PtyScreen screen{bare_terminal()};
};

// The numbers below 7 that the process has free, held while the object
// lasts: as in a test program started with descriptors 3 to 6 open (a
// shell's redirections, a CI runner's).
class DescriptorsBelow7 {
public:
    DescriptorsBelow7() {
        for (;;) {
            int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                break;
            if (fd >= 7) {
                close(fd);
                break;
            }
            held_.push_back(fd);
        }
    }
    ~DescriptorsBelow7() {
        for (int fd : held_)
            close(fd);
    }
    DescriptorsBelow7(const DescriptorsBelow7 &) = delete;
    DescriptorsBelow7 &operator=(const DescriptorsBelow7 &) = delete;

private:
    std::vector<int> held_;
};

// The main form's tests with every number below 7 taken before the test
// takes 7 (the base comes first).
class MainFormBelow7TakenTest : private DescriptorsBelow7, public MainFormTest {};

TEST_F(MainFormTest, TitleAndKeyHelpOverTheScreen) {
    set_escdelay(1000);
    tui_form_t *form = ui_screen_create();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->widget_count, 2);
    EXPECT_TRUE(tui_widget_kind_valid(form->widgets[0], TUI_KIND_LABEL));
    EXPECT_TRUE(tui_widget_kind_valid(form->widgets[1], TUI_KIND_LABEL));
    EXPECT_EQ(screen.row(0), TITLE);
    EXPECT_TRUE(screen.cell(0, 0).attrs & A_BOLD);
    EXPECT_EQ(screen.cell(0, 0).pair, 29);
    // Cut at the edge of the terminal.
    EXPECT_EQ(screen.row(24), HELP_LINE.substr(0, 80));
    EXPECT_EQ(screen.cell(24, 0).pair, 29);
    EXPECT_EQ(screen.cell(12, 40).pair, 29) << "the screen's background";
    short foreground = -1, background = -1;
    pair_content(29, &foreground, &background);
    EXPECT_EQ(foreground, COLOR_YELLOW);
    EXPECT_EQ(background, COLOR_BLUE);
    EXPECT_EQ(get_escdelay(), 100);
    mmask_t mask = 0;
    mousemask(0, &mask);
    EXPECT_EQ(mask, static_cast<mmask_t>(BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED));
    ui_screen_release(form);
    EXPECT_TRUE(isendwin());
    ui_screen_release(nullptr);
}

TEST_F(MainFormTest, TheKeyHelpGoesToTheNewBottomRow) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    const struct {
        int rows, columns;
        std::string help;
    } cases[] = {
        {30, 100, HELP_LINE},               // the whole line once there is room
        {20, 60, HELP_LINE.substr(0, 60)},  // cut at a narrower edge
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        tui_form_t *form = ui_screen_create();
        ASSERT_NE(form, nullptr);
        screen.resize_now(c.rows, c.columns);
        ASSERT_EQ(tui_read_key(form->widgets[0]), KEY_RESIZE);
        ui_screen_relayout(form);
        EXPECT_EQ(screen.row(c.rows - 1), c.help);
        EXPECT_EQ(screen.row(0), TITLE);
        ui_screen_release(form);
    }
}

void MainFormTest::check_mouse_connection() {
    const struct {
        const char *term;
        Descriptor7::what_t fd7;
        int expected;
    } cases[] = {
        {"linux", Descriptor7::SOCKET, 7},
        {"screen", Descriptor7::SOCKET, 7},
        {"xterm", Descriptor7::SOCKET, 0},
        {"xterm-256color", Descriptor7::SOCKET, 0},
        {"rxvt-xterm", Descriptor7::SOCKET, 0},
        {nullptr, Descriptor7::SOCKET, 0},
        {"linux", Descriptor7::PIPE, 0},
        {"linux", Descriptor7::FILE, 0},
        {"linux", Descriptor7::CLOSED, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.term ? c.term : "no TERM") << " " << c.fd7);
        term.set(c.term);
        fd7.put(c.fd7);
        g_extra_input_fd = -1;
        tui_form_t *form = ui_screen_create();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(g_extra_input_fd, c.expected);
        ui_screen_release(form);
    }
}

TEST_F(MainFormTest, TheMouseConnection) { check_mouse_connection(); }

TEST_F(MainFormBelow7TakenTest, TheMouseConnection) { check_mouse_connection(); }

testkit::PtyOptions colourless_terminal() {
    testkit::PtyOptions options = bare_terminal();
    options.term = "vt100";
    return options;
}

class ColourlessMainFormTest : public ::testing::Test {
protected:
    testkit::PtyScreen screen{colourless_terminal()};
};

TEST_F(ColourlessMainFormTest, TheDefaultColoursStay) {
    tui_form_t *form = ui_screen_create();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(has_colors());
    EXPECT_EQ(screen.row(0), TITLE);
    EXPECT_TRUE(screen.cell(0, 0).attrs & A_BOLD);
    EXPECT_EQ(screen.row(24), HELP_LINE.substr(0, 80));
    ui_screen_release(form);
}

}  // namespace
