// A download's progress dialog while the terminal shrinks below its size and
// grows back, as a user who drags a window's corner meets it: in between
// the reason and the Abort button stand there, and Abort still asks; then
// the dialog is whole again, and Abort cancels. In tmux, on a loopback
// repository slow enough for the download to last.
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dialog_reach.h"
#include "fixtures/testkit.h"

namespace {

using namespace wizard_test;

// A captured line, one character a column.
std::wstring columns_of(const std::string &line) {
    std::wstring wide(line.size(), L'\0');
    const size_t length = std::mbstowcs(wide.data(), line.c_str(), wide.size());
    wide.resize(length == static_cast<size_t>(-1) ? 0 : length);
    return wide;
}

// The dialog's frame, 11 rows from its top border on the row given, in
// columns 20 and 79: the corners, and the sides on every row between (tees
// where the Abort button's box meets them).
bool frame_whole(const std::string &s, int top) {
    const std::vector<std::string> lines = screen_lines(s);
    if (top < 0 || static_cast<size_t>(top) + 10 >= lines.size())
        return false;
    for (int y = top; y <= top + 10; ++y) {
        const std::wstring row = columns_of(lines[static_cast<size_t>(y)]);
        if (row.size() < 80)
            return false;
        const wchar_t left = row[20];
        const wchar_t right = row[79];
        const bool sides = y == top        ? left == L'┌' && right == L'┐'
                           : y == top + 10 ? left == L'└' && right == L'┘'
                                           : (left == L'│' || left == L'├') &&
                                                 (right == L'│' || right == L'┤');
        if (!sides)
            return false;
    }
    return true;
}

// The blank cells on the bars' blue background (colour pair 29) that follow
// the label up to the dialog's side, on a screen captured with its escapes
// (whose colours carry on from line to line).
int bar_cells(const std::string &escaped, const std::string &label) {
    const size_t at = escaped.find(label);
    if (at == std::string::npos)
        return 0;
    bool blue = false;
    int cells = 0;
    for (size_t i = 0; i < escaped.size();) {
        if (escaped.compare(i, 2, "\x1b[") == 0) {
            const size_t end = escaped.find('m', i);
            if (end == std::string::npos)
                break;
            std::istringstream codes(escaped.substr(i + 2, end - i - 2));
            for (std::string code; std::getline(codes, code, ';');)
                if (code == "0" || (code.size() == 2 && code[0] == '4'))
                    blue = code == "44";
            i = end + 1;
            continue;
        }
        if (i >= at + label.size()) {
            if (escaped[i] != ' ')
                break;
            cells += blue ? 1 : 0;
        }
        ++i;
    }
    return cells;
}

// The whole dialog on 100 x 30: its frame, its labels, both bars (49 cells
// each), Abort in the middle (column 50 - 30), and the main form's key help
// on the last row.
bool dialog_whole(WizardSession &w, const std::string &s) {
    const testkit::ScreenPlace total = place_on_screen(s, "Total :");
    const testkit::ScreenPlace file = place_on_screen(s, "File  :");
    std::string border = "└";
    for (int i = 0; i < 58; ++i)
        border += "─";
    border += "┘";
    const testkit::ScreenPlace end = place_on_screen(s, border);
    if (!(help_line_at_bottom(s, 30) && total.x == 22 && file.x == 22 &&
          file.y == total.y + 2 && s.find("[< Abort >]") != std::string::npos && end.x == 20 &&
          end.y > file.y && frame_whole(s, end.y - 10)))
        return false;
    const std::string escaped = w.tmux().capture(true);
    return bar_cells(escaped, "Total :") == 49 && bar_cells(escaped, "File  :") == 49;
}

TEST(DownloadResizeWalkTest, TheProgressDialogComesBackWholeAndAbortCancels) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    testkit::RepoOptions options = index_only();
    options.limit_rate = "1k";
    testkit::FixtureRepo repo(options);
    WizardSession w(repository_conf(repo.url()), 100, 30);
    ASSERT_TRUE(reach_download(w)) << w.screen();
    w.text("d");
    const auto whole = [&](const std::string &s) { return dialog_whole(w, s); };
    ASSERT_TRUE(w.wait_until(whole)) << w.screen() << w.tmux().capture(true);

    for (auto [columns, rows] : {std::pair{25, 5}, std::pair{40, 12}, std::pair{59, 15}}) {
        SCOPED_TRACE(testing::Message() << columns << "x" << rows);
        w.tmux().resize(columns, rows);
        ASSERT_TRUE(w.wait_until([&](const std::string &s) {
            return screen_lines(s).size() == static_cast<size_t>(rows) &&
                   s.find("[< Abort >]") != std::string::npos &&
                   s.find("Your screen is") != std::string::npos &&
                   s.find("Total :") == std::string::npos;
        })) << w.screen();
        if (rows == 12) {
            // Abort asks here too; Escape answers No.
            w.keys({"Enter"});
            ASSERT_TRUE(w.wait_for("Cancel download?")) << w.screen();
            w.keys({"Escape"});
            ASSERT_TRUE(w.wait_gone("Cancel download?")) << w.screen();
        }
        w.tmux().resize(100, 30);
        ASSERT_TRUE(w.wait_until(whole)) << w.screen() << w.tmux().capture(true);
    }

    // Abort asks, and cancels.
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_for("Cancel download?")) << w.screen();
    ASSERT_NO_FATAL_FAILURE(cancel_download(w));
    ASSERT_TRUE(w.wait_for(SUMMARY)) << w.screen();
    ASSERT_TRUE(ask_exit(w)) << w.screen();
    w.text("y");
    EXPECT_EQ(w.tmux().wait_exit(60000), 0) << w.screen();
}

}  // namespace
