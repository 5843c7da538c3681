// A dialog of the program's wizard kept open while the terminal shrinks
// from 184 x 33 to 80 x 24, to 40 x 12 and to 27 x 8 and grows back, then
// answered: in tmux, on the loopback repository.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "wizard_session.h"

namespace wizard_test {

struct dialog_walk_t {
    const char *name;
    testkit::RepoOptions repo = index_only();
    std::function<void(testkit::FixtureRepo &)> prepare = nullptr;
    // From the start to the open dialog.
    std::function<bool(WizardSession &)> reach;
    // A text of the open dialog, and one of the screen under it that the
    // dialog leaves visible (empty when it covers the screen).
    std::string shown;
    std::string under = "";
    // Answers the dialog and checks what follows.
    std::function<void(WizardSession &, testkit::FixtureRepo &)> answer;
};

// The first row of the error that says the terminal is too small, whole only
// in a box made for at least 68 columns.
inline const char *const TOO_SMALL =
    "[general] error creating screen - display parameters may be wrong.";

// command and patience: as WizardSession takes them, for a program run by
// another (valgrind).
inline void walk_through_resizes(const dialog_walk_t &row,
                                 const std::vector<std::string> &command = {},
                                 int patience_ms = 10000) {
    SCOPED_TRACE(row.name);
    testkit::FixtureRepo repo(row.repo);
    if (row.prepare)
        row.prepare(repo);
    WizardSession w(repository_conf(repo.url()), 184, 33, {}, command);
    w.set_patience(patience_ms);
    ASSERT_TRUE(row.reach(w)) << w.screen();
    ASSERT_TRUE(w.wait_for(row.shown)) << w.screen();
    const std::string wide = w.screen();
    const testkit::ScreenPlace dialog = place_on_screen(wide, row.shown);
    const testkit::ScreenPlace under = place_on_screen(wide, row.under);
    ASSERT_TRUE(row.under.empty() || under.x >= 0) << wide;
    auto at = [](const std::string &screen, const std::string &text, int x) {
        return text.empty() || place_on_screen(screen, text).x == x;
    };

    // The screen is built again for 80 columns and the dialog shown again
    // over it, both centred: 52 columns further left than on 184.
    w.tmux().resize(80, 24);
    ASSERT_TRUE(w.wait_until([&](const std::string &s) {
        return screen_lines(s).size() == 24 && at(s, row.shown, dialog.x - 52) &&
               at(s, row.under, under.x - 52);
    })) << w.screen();

    // Too small for the screen: its error instead, and no dialog that could
    // be answered unseen.
    for (auto [columns, rows] : {std::pair{40, 12}, std::pair{27, 8}}) {
        w.tmux().resize(columns, rows);
        ASSERT_TRUE(w.wait_until([&](const std::string &s) {
            return help_line_at_bottom(s, rows) && s.find("Error!") != std::string::npos &&
                   s.find("Possible reason") != std::string::npos;
        })) << columns << "x" << rows << "\n" << w.screen();
        EXPECT_EQ(w.screen().find(row.shown), std::string::npos) << w.screen();
    }

    // Grown back: the error is made again for the new size; once it is
    // closed the screen and the dialog stand where they stood.
    w.tmux().resize(184, 33);
    ASSERT_TRUE(w.wait_for(TOO_SMALL)) << w.screen();
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_until([&](const std::string &s) {
        return at(s, row.shown, dialog.x) && at(s, row.under, under.x) &&
               s.find(TOO_SMALL) == std::string::npos;
    })) << w.screen();
    row.answer(w, repo);
}

}  // namespace wizard_test
