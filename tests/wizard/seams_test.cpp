// The wizard's dialog operations on a terminal: what the download driver and
// the extraction report lands in the progress dialog's rows, the dialog's
// end gives the screen back, and the transports watch the keyboard that
// curses reads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>

#include "core/vector.h"
#include "fixtures/tui/pty_screen.h"
#include "install/install.h"
#include "transport/progress.h"
#include "tui/dialogs/main_form.h"
#include "tui/dialogs/progress_dialog.h"
#include "tui/tui.h"
#include "wizard/wizard_seams.h"

namespace {

// The markup of the torrent's checking title.
const char *const CHECKING =
    "<C><#HL><#HL><#HL><#HL><#HL><#HL><#HL><#RT></9> Checking file "
    "<!9><#LT><#HL><#HL><#HL><#HL><#HL><#HL><#HL>";

// Installs the wizard seams, then draws a form with the label "the screen beneath" over stdscr.
// Tests can then check that a dialog covers that form and that the form is drawn again once the
// dialog ends.
class SeamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The seams must be installed before inst_dialog_ops is read; once they are removed, the
        // accessor returns nullptr.
        wizard_install_seams();
        form = tui_form_create(stdscr);
        const char *rows[] = {"the screen beneath"};
        tui_label_create(form, TUI_POS_CENTER, TUI_POS_CENTER, rows, 1, 0, 0);
        tui_form_refresh(form);
        ops = inst_dialog_ops();
        dl_progress_reset();
    }
    void TearDown() override {
        // A failed assertion can leave the download dialog open, so it is destroyed before the
        // form beneath it.
        if (g_download_dialog != nullptr)
            ops->destroy(g_download_dialog, form);
        g_download_dialog = nullptr;
        tui_form_destroy_all(form);
        wizard_remove_seams();
    }
    // The row of the screen that holds the text, from the text on.
    std::string row_with(const std::string &text) const {
        // Returns "" when the text is absent. Otherwise it returns the row from the text's column
        // to the end of the row, so the padding and the border after the text are included.
        testkit::ScreenPos at = screen.find(text);
        if (!at.found())
            return "";
        std::string row = screen.row(at.y);
        return row.substr(row.find(text));
    }

    testkit::PtyScreen screen{25, 80};
    tui_form_t *form = nullptr;
    const install_dialog_ops_t *ops = nullptr;
};

TEST_F(SeamsTest, TheDownloadDriversProgressFillsTheDialog) {
    ptr_vector_t *lines = vec_new();
    vec_append_text(lines, " ");
    vec_append_text(lines, "Please wait ...");
    vec_append_text(lines, " ");
    g_download_dialog = ops->create_full(lines, "Downloading files");
    vec_free(lines, vec_item_free);
    ASSERT_NE(g_download_dialog, nullptr);
    EXPECT_FALSE(screen.contains("the screen beneath"));
    EXPECT_TRUE(screen.contains("│ Please wait ...")) << screen.text();
    lines = vec_new();
    vec_append_text(lines, "Web server");
    // set_messages replaces the dialog's message lines, so "Please wait ..." disappears.
    ops->set_messages(g_download_dialog, lines);
    vec_free(lines, vec_item_free);
    EXPECT_FALSE(screen.contains("Please wait ...")) << screen.text();
    EXPECT_TRUE(screen.contains("│ Web server")) << screen.text();
    // 1 MiB of 4 MiB done, on file 2 of 3.
    g_download_progress = {.done_bytes = 1 << 20, .total_bytes = 4 << 20, .file_index = 2,
                           .file_count = 3};

    // An HTTP report has no title and a time to completion.
    dl_dialog_progress_cb(nullptr, 2 << 20, 1 << 20, 1 << 20);
    char expected[256];
    // The same arguments given to the formatter yield the exact line the callback should draw. The
    // last argument is 1 here and 0 in the torrent case.
    dl_format_total_progress(expected, sizeof expected, 2 << 20, 1 << 20, 1 << 20, 1);
    // From the overall line's column to the border: 57 cells.
    const std::string total = expected;
    // The overall line is padded with spaces to 57 cells and closed by the border.
    EXPECT_EQ(row_with("File: 2/3"), total + std::string(57 - total.size(), ' ') + "│")
        << screen.text();
    dl_format_file_progress(expected, sizeof expected, 2 << 20, 1 << 20, 1 << 20, 1);
    EXPECT_NE(screen.find(expected).y, -1) << screen.text();
    EXPECT_TRUE(screen.contains("┤ Downloading files ├"));

    // A torrent that checks its data: its title, a fraction of 1.0.
    dl_dialog_progress_cb(CHECKING, 1.0, 0.5, 0);
    // The title markup in CHECKING replaces the dialog's title, and its line-drawing codes render
    // as box characters.
    EXPECT_TRUE(screen.contains("┤ Checking file ├")) << screen.text();
    dl_format_file_progress(expected, sizeof expected, 1.0, 0.5, 0, 0);
    EXPECT_TRUE(screen.contains(expected)) << screen.text();

    // Destroying the dialog redraws the caller's form.
    ops->destroy(g_download_dialog, form);
    g_download_dialog = nullptr;
    EXPECT_TRUE(screen.contains("the screen beneath")) << "the caller's form drawn again";
    EXPECT_FALSE(screen.contains("Checking file"));
}

// The driver hands its message lines as plain text: a name from the index
// shows as written, on one row, whatever markup or line break it holds.
TEST_F(SeamsTest, MessageLinesShowAsWrittenOnOneRow) {
    // In the shown text, the line break becomes a blank while the markup stays as literal
    // characters.
    const char *const name = "Web </5>server <C>\nnext</>";
    const std::string shown = "Web </5>server <C> next</>";
    ptr_vector_t *lines = vec_new();
    for (const char *line : {" ", name, " "})
        vec_append_text(lines, line);
    struct step_case {
        const char *step;
        std::function<void()> run;
    };
    const step_case steps[] = {
        {"create_full", [&] { g_download_dialog = ops->create_full(lines, "Downloading files"); }},
        {"set_messages", [&] { ops->set_messages(g_download_dialog, lines); }},
    };
    for (const step_case &s : steps) {
        SCOPED_TRACE(s.step);
        // Before set_messages runs, other lines are drawn first, so the check cannot pass on what
        // create_full drew.
        if (g_download_dialog != nullptr) {
            ptr_vector_t *other = vec_new();
            vec_append_text(other, "Please wait ...");
            ops->set_messages(g_download_dialog, other);
            vec_free(other, vec_item_free);
            ASSERT_FALSE(screen.contains("next")) << screen.text();
        }
        s.run();
        ASSERT_NE(g_download_dialog, nullptr);
        // Where the other message lines stand, not centred.
        const testkit::ScreenPos at = screen.find("│ " + shown);
        ASSERT_TRUE(at.found()) << screen.text();
        // Eight characters past "Web " is the "s" of "server", just after the literal "</5>". Its
        // colour pair equals that of "W".
        EXPECT_EQ(screen.cell(at.y, at.x + 2 + 8).pair, screen.cell(at.y, at.x + 2).pair)
            << "no colour from the name";
    }
    vec_free(lines, vec_item_free);
}

TEST_F(SeamsTest, TheExtractionsPercentage) {
    tui_form_t *dialog = ops->create_simple("Extracting");
    ASSERT_NE(dialog, nullptr);
    ops->set_file_text(dialog, "Please wait ...");
    // Row 10 has 12 blanks, the text and 31 blanks inside the borders: 58 inner cells.
    EXPECT_EQ(screen.row(10), std::string(10, ' ') + "│" + std::string(12, ' ') +
                                  "Please wait ..." + std::string(31, ' ') + "│");
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    // A progress report ends with a carriage return; all 14 bytes are written at once.
    ASSERT_EQ(write(out[1], "Progress: 42%\r", 14), 14);
    EXPECT_EQ(inst_read_progress(dialog, out[0]), 1);
    close(out[0]);
    close(out[1]);
    // The percentage is centred: 27 + 3 + 28 fills the same 58 cells.
    EXPECT_EQ(screen.row(10), std::string(10, ' ') + "│" + std::string(27, ' ') + "42%" +
                                  std::string(28, ' ') + "│")
        << screen.text();
    const int bar_row = 11;
    int filled = 0;
    // Columns 19 through 67 make 49 bar cells; 42 % of 49 is 20.58, and 20 are filled, so the
    // fraction is cut down, not rounded.
    for (int x = 19; x < 68; ++x)
        filled += (screen.cell(bar_row, x).attrs & A_REVERSE) != 0;
    EXPECT_EQ(filled, 20);  // 42 % of 49 cells
    ops->destroy(dialog, form);
}

TEST_F(SeamsTest, TheTransportsWatchTheKeyboardCursesReads) {
    tui_form_t *dialog = ops->create_simple("Extracting");
    ASSERT_NE(dialog, nullptr);
    int fds[2] = {-1, -1};
    // Without an extra input fd, only curses's input fd is handed over.
    ASSERT_EQ(transfer_input_fds(dialog, fds), 1);
    EXPECT_EQ(fds[0], tui_input_fd());
    EXPECT_NE(fds[0], 0) << "curses reads the test's terminal";
    EXPECT_EQ(transfer_input_fds(nullptr, fds), 0) << "no dialog, nothing watched";
    // The HTTP transfer hides the cursor that the dialog shows.
    curs_set(1);
    transfer_dialog_ops()->hide_cursor();
    EXPECT_EQ(curs_set(1), 0);
    // Enter answers the question that poll_cancel draws, and gives 0.
    screen.feed({KEY_ENTER});
    EXPECT_EQ(transfer_dialog_ops()->poll_cancel(dialog, "<C> Cancel extraction?  "), 0);
    EXPECT_TRUE(screen.contains("Cancel extraction?")) << screen.text();
    ops->destroy(dialog, form);
    // Removing the seams makes both ops accessors return nullptr.
    wizard_remove_seams();
    EXPECT_EQ(inst_dialog_ops(), nullptr);
    EXPECT_EQ(transfer_dialog_ops(), nullptr);
}

TEST_F(SeamsTest, TheMouseConnectionIsWatchedBesideTheKeyboard) {
    tui_form_t *dialog = ops->create_simple("Extracting");
    ASSERT_NE(dialog, nullptr);
    int mouse[2];
    ASSERT_EQ(pipe(mouse), 0);
    // A non-zero g_extra_input_fd becomes the second watched fd; 0 means there is none.
    g_extra_input_fd = mouse[0];
    int fds[2] = {-1, -1};
    EXPECT_EQ(transfer_input_fds(dialog, fds), 2);
    EXPECT_EQ(fds[1], mouse[0]);
    // It is reset before the pipe is closed so no later call hands over a closed fd.
    g_extra_input_fd = 0;
    EXPECT_EQ(transfer_input_fds(dialog, fds), 1) << "no connection, the keyboard alone";
    close(mouse[0]);
    close(mouse[1]);
    ops->destroy(dialog, form);
}

TEST_F(SeamsTest, AnInstallerThatCannotRunIsReportedInTheErrorDialog) {
    ASSERT_NE(ops->error_dialog, nullptr);
    std::string shown;
    // error_dialog waits for a key, so the screen is captured while it blocks and Enter lets it
    // return. Afterwards the form beneath is drawn again.
    screen.while_blocked(
        [&] {
            shown = screen.text();
            screen.type("\r");
        },
        [&] {
            ops->error_dialog(form, "[general] error executing file /tmp/x (No such file)");
            return 0;
        });
    EXPECT_NE(shown.find("Error!"), std::string::npos) << shown;
    EXPECT_NE(shown.find("[general] error executing file /tmp/x (No such file)"),
              std::string::npos)
        << shown;
    EXPECT_TRUE(screen.contains("the screen beneath")) << "the caller's form drawn again";
}

}  // namespace
