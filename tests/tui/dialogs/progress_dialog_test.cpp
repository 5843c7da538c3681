// The progress dialog on a terminal: each variant's rows read back from the
// screen, the set operations, the redraw over an open question, and the
// release. Its layouts for other sizes: progress_layout_test.cpp.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/testkit.h"
#include "tui/dialogs/progress_fixture.h"

namespace progress_test {
namespace {

const std::string LEFT(10, ' ');  // the dialog's column on an 80-column screen
const std::string INNER(58, ' ');
const std::string HL = "─";
const char *const QUESTION = "<C> Cancel download?  ";

std::string bar_row(const char *label) {
    return "│ " + std::string(label) + std::string(50, ' ') + "│";
}

const std::vector<std::string> ABORT_ROWS = {
    "├" + repeat(HL, 58) + "┤",
    "│" + std::string(23, ' ') + "[< Abort >]" + std::string(24, ' ') + "│",
    "└" + repeat(HL, 58) + "┘",
};

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct lines_free {
    void operator()(ptr_vector_t *lines) const { vec_free(lines, vec_item_free); }
};
using lines_ptr = std::unique_ptr<ptr_vector_t, lines_free>;

// The download driver's first message lines.
lines_ptr message_lines() {
    lines_ptr lines(vec_new());
    for (const char *text : {" ", "Please wait ...", " "})
        vec_append_text(lines.get(), text);
    return lines;
}

TEST_F(ProgressTest, EachVariantRowByRow) {
    const struct {
        const char *name;
        std::function<tui_form_t *()> make;
        int top;  // the dialog's first row
        std::vector<std::string> rows;
        int file_bar;  // its row in the dialog
        bool abort;
    } cases[] = {
        // A 17-character title: a title row of 30 cells centred on the top
        // border; 8 rows without messages.
        {"full without messages",
         [] { return ui_progress_create_full(nullptr, "Downloading files"); }, 8,
         join({"┌" + repeat(HL, 18) + "┤ Downloading files ├" + repeat(HL, 19) + "┐",
               "│" + INNER + "│", bar_row("Total :"), "│" + INNER + "│", bar_row("File  :")},
              ABORT_ROWS),
         4, true},
        // The message window's three rows; the Abort group's bottom line
        // lies on the dialog's bottom border.
        {"full", [] { return ui_progress_create_full(message_lines().get(), "Downloading files"); },
         7,
         join({"┌" + repeat(HL, 18) + "┤ Downloading files ├" + repeat(HL, 19) + "┐",
               "│" + INNER + "│", bar_row("Total :"), "│" + INNER + "│", bar_row("File  :"),
               "│" + INNER + "│", "│ Please wait ..." + std::string(42, ' ') + "│",
               "│" + INNER + "│"},
              ABORT_ROWS),
         4, true},
        {"simple", [] { return ui_progress_create_simple("Extracting"); }, 9,
         join({"┌" + repeat(HL, 21) + "┤ Extracting ├" + repeat(HL, 23) + "┐", "│" + INNER + "│",
               bar_row("File  :")},
              ABORT_ROWS),
         2, true},
        {"bar alone",
         [] { return ui_progress_create(nullptr, "T", 0, 0, 0); },
         11,
         {"┌" + repeat(HL, 26) + "┤ T ├" + repeat(HL, 27) + "┐", bar_row("File  :"),
          "└" + repeat(HL, 58) + "┘"},
         1,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialog = c.make();
        ASSERT_NE(dialog, nullptr);
        const int height = static_cast<int>(c.rows.size());
        EXPECT_EQ(getmaxy(dialog->window), height);
        EXPECT_EQ(screen.row(c.top - 1), "") << screen.text();
        for (int i = 0; i < height; ++i)
            EXPECT_EQ(screen.row(c.top + i), LEFT + c.rows[i]) << i << "\n" << screen.text();
        // The title's words in the warning colours, the bars empty.
        EXPECT_EQ(screen.cell(c.top, screen.find(" ├").x - 1).pair, 9);
        EXPECT_EQ(filled(c.top + c.file_bar, 19, 49), 0);
        EXPECT_EQ(screen.cell(c.top + c.file_bar, 19).pair, 29);
        // The shadow: one row down and one column right, in no colour.
        EXPECT_EQ(screen.cell(c.top + height, 11).pair, 0);
        EXPECT_EQ(screen.cell(c.top + height, 10).pair, 29);
        EXPECT_EQ(screen.cell(c.top + 1, 70).pair, 0);
        EXPECT_EQ(screen.cell(c.top, 70).pair, 29);
        testkit::ScreenPos abort = screen.find("[< Abort >]");
        EXPECT_EQ(abort.found(), c.abort);
        if (c.abort) {
            EXPECT_TRUE(highlighted(abort, 11)) << "the Abort button shows the focus";
            EXPECT_EQ(focused()->ops->kind, TUI_KIND_BUTTON_GROUP);
        }
        ui_progress_destroy(dialog);
        dialog = nullptr;
        tui_window_refresh(stdscr);
        EXPECT_EQ(screen.row(c.top), "") << "the dialog is gone";
    }
}

TEST_F(ProgressTest, TheSetOperationsChangeTheirRowOnly) {
    dialog = ui_progress_create_full(nullptr, "Downloading files");
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> before;
    for (int y = 0; y < 25; ++y)
        before.push_back(screen.row(y));
    ui_progress_set_total_text(dialog, "File: 1/2   1.5 MB /   3 MB ( 50%)");
    ui_progress_set_file_text(dialog, "1.5 MB /   3 MB ( 50%)");
    // The torrent's title, a cell wider than the label: the label keeps its
    // width.
    ui_progress_set_title(dialog,
                          "<C><#HL><#HL><#HL><#HL><#HL><#RT></9> Downloading files "
                          "<!9><#LT><#HL><#HL><#HL><#HL><#HL>");
    const float file_bar[2] = {200, 100};
    const float total_bar[2] = {4, 1};
    ui_progress_set_file_bar(dialog, file_bar);
    ui_progress_set_total_bar(dialog, total_bar);
    EXPECT_EQ(screen.row(8),
              LEFT + "┌" + repeat(HL, 19) + "┤ Downloading files ├" + repeat(HL, 18) + "┐");
    EXPECT_EQ(screen.row(9),
              LEFT + "│ File: 1/2   1.5 MB /   3 MB ( 50%)" + std::string(23, ' ') + "│");
    EXPECT_EQ(screen.row(11), LEFT + "│" + std::string(12, ' ') + "1.5 MB /   3 MB ( 50%)" +
                                  std::string(24, ' ') + "│");
    EXPECT_EQ(filled(12, 19, 49), 24);
    EXPECT_EQ(filled(10, 19, 49), 12);
    // The other rows keep their text (the bars change attributes only).
    for (int y = 0; y < 25; ++y)
        if (y != 8 && y != 9 && y != 11) {
            EXPECT_EQ(screen.row(y), before[y]) << y;
        }
}

TEST_F(ProgressTest, TheMessageWindowTakesNewLines) {
    dialog = ui_progress_create_full(message_lines().get(), "Downloading files");
    ASSERT_NE(dialog, nullptr);
    lines_ptr item(vec_new());
    for (const char *text : {" ", "<C>Calivane Orvelle 4.7", " "})
        vec_append_text(item.get(), text);
    ui_progress_set_messages(dialog, item.get());
    EXPECT_FALSE(screen.contains("Please wait")) << screen.text();
    // Centred within the window's 55 columns from column 12: at (55 - 20) / 2.
    EXPECT_EQ(screen.row(13), LEFT + "│" + std::string(18, ' ') + "Calivane Orvelle 4.7" +
                                  std::string(20, ' ') + "│")
        << screen.text();
    // A fourth line: the window keeps them all and shows the first three.
    vec_append_text(item.get(), "last");
    ui_progress_set_messages(dialog, item.get());
    EXPECT_FALSE(screen.contains("last"));
    EXPECT_TRUE(screen.contains("Calivane Orvelle 4.7"));
    EXPECT_EQ(record()->parts.message_box->lines.count, 4);
    // A dialog without the window takes none.
    tui_form_t *simple = ui_progress_create_simple("Extracting");
    ui_progress_set_messages(simple, item.get());
    EXPECT_FALSE(screen.contains("last"));
    ui_progress_destroy(simple);
}

TEST_F(ProgressTest, BarsClampWithoutTheBell) {
    dialog = ui_progress_create_full(nullptr, "Downloading files");
    ASSERT_NE(dialog, nullptr);
    const int bells = screen.bells();
    // A bar that showed a finished file set for the next, smaller one, done
    // beyond total, and a negative done.
    const struct {
        float bar[2];
        int filled;
    } cases[] = {{{100, 100}, 49}, {{0, 0}, 0}, {{10, 300}, 49}, {{10, -5}, 0}};
    for (const auto &c : cases) {
        ui_progress_set_file_bar(dialog, c.bar);
        ui_progress_set_total_bar(dialog, c.bar);
        EXPECT_EQ(filled(12, 19, 49), c.filled) << c.bar[0] << " " << c.bar[1];
        EXPECT_EQ(filled(10, 19, 49), c.filled) << c.bar[0] << " " << c.bar[1];
    }
    EXPECT_EQ(screen.bells(), bells);
}

TEST_F(ProgressTest, PartsTheDialogWasMadeWithoutAreLeftAlone) {
    dialog = ui_progress_create(nullptr, "T", 0, 0, 0);
    ASSERT_NE(dialog, nullptr);
    const std::string before = screen.text();
    const float bar[2] = {10, 5};
    ui_progress_set_total_text(dialog, "overall");
    ui_progress_set_file_text(dialog, "file");
    ui_progress_set_total_bar(dialog, bar);
    ui_progress_redraw(dialog);
    EXPECT_EQ(screen.text(), before);
    // Nothing happens for a form that is no progress dialog, nor for none.
    tui_form_t *other = tui_form_create(stdscr);
    ui_progress_set_title(other, "x");
    ui_progress_set_file_bar(other, bar);
    ui_progress_redraw(other);
    ui_progress_destroy(other);
    ui_progress_set_file_text(nullptr, "x");
    ui_progress_destroy(nullptr);
    EXPECT_EQ(ui_progress_poll_cancel(other, "<C>q"), 0);
    EXPECT_EQ(screen.text(), before);
    tui_form_destroy(other);
}

TEST_F(ProgressTest, RedrawPutsTheQuestionBackOnTop) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    dialog = ui_progress_create_full(nullptr, "Downloading files");
    ASSERT_NE(dialog, nullptr);
    screen.feed({KEY_ENTER});
    ASSERT_EQ(ui_progress_poll_cancel(dialog, QUESTION), 0);
    ASSERT_NE(question(), nullptr);
    // The question's separator lies on the file line's row.
    const std::string separator = "├" + repeat(HL, 19) + "┤";
    ASSERT_EQ(row_from(11, 29).rfind(separator, 0), 0u) << screen.text();
    ui_progress_set_file_text(dialog, std::string(46, 'x').c_str());
    EXPECT_EQ(row_from(11, 29).rfind(std::string(21, 'x'), 0), 0u) << screen.text();
    ui_progress_redraw(dialog);
    // Right of it its shadow, then the rest of the line.
    EXPECT_EQ(row_from(11, 29), separator + " " + std::string(18, 'x') + "│") << screen.text();
    EXPECT_EQ(row_from(10, 29).rfind("│ Cancel download?  │", 0), 0u) << screen.text();
}

}  // namespace
}  // namespace progress_test
