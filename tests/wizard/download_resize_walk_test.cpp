// A download's progress dialog while the terminal shrinks below its size and
// grows back, as a user who drags a window's corner meets it: in between
// the reason and the Abort button stand there, and Abort still asks; then
// the dialog is whole again, and Abort cancels. In tmux, on a loopback
// repository slow enough for the download to last.
#include <string>
#include <utility>

#include "dialog_reach.h"

namespace {

using namespace wizard_test;

// The whole dialog on 100 x 30: its labels, both bars' rows, Abort and the
// bottom border in the middle (column 50 - 30), and the main form's key help
// on the last row.
bool dialog_whole(const std::string &s) {
    const testkit::ScreenPlace total = place_on_screen(s, "Total :");
    const testkit::ScreenPlace file = place_on_screen(s, "File  :");
    std::string border = "└";
    for (int i = 0; i < 58; ++i)
        border += "─";
    border += "┘";
    const testkit::ScreenPlace end = place_on_screen(s, border);
    return help_line_at_bottom(s, 30) && total.x == 22 && file.x == 22 && file.y == total.y + 2 &&
           s.find("[< Abort >]") != std::string::npos && end.x == 20 && end.y > file.y;
}

TEST(DownloadResizeWalkTest, TheProgressDialogComesBackWholeAndAbortCancels) {
    testkit::RepoOptions options = index_only();
    options.limit_rate = "1k";
    testkit::FixtureRepo repo(options);
    WizardSession w(repository_conf(repo.url()), 100, 30);
    ASSERT_TRUE(reach_download(w)) << w.screen();
    w.text("d");
    ASSERT_TRUE(w.wait_until(dialog_whole)) << w.screen();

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
        ASSERT_TRUE(w.wait_until(dialog_whole)) << w.screen();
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
