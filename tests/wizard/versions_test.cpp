// The versions screen: its text and set rules, and on a pseudo-terminal its
// rows, the information box, Space cycling the sets, Next, the keys that
// act only where the focus is, clicks, the exit question, a resize and an
// empty index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/testkit.h"
#include "tui/checklist.h"
#include "tui/form.h"
#include "tui/input.h"
#include "wizard/look.h"
#include "wizard/screen_versions.h"
#include "wizard/version_sets.h"
#include "versions_fixture.h"

namespace {

using namespace wizard_test;

// Each key name sits in a colour tag and is padded to eight columns: <F10> plus three blanks,
// <SPACE> plus one, <F2> plus four. This makes the three explanations start in one column.
TEST_F(TextTest, VersionsExplainTheirKeys) {
    ASSERT_EQ(scr_versions_text(lines_.get(), &ctx_), 0);
    EXPECT_EQ(texts(lines_.get()),
              (std::vector<std::string>{
                  "Select the Calivane Orvelle version to download.",
                  "</9><F10><!9>   displays additional information on the selected version.",
                  "</9><SPACE><!9> switches between the components sets.",
                  "</9><F2><!9>    allows you to customize the selection of templates to "
                  "download.",
              }));
}

// Mark 0 is None, 1 is Default and 2 is Full. For another platform's version (foreign), mark 1
// gives Full, because such a version never takes Default.
TEST(VersionSetsTest, MarksStandForSets) {
    struct mark_case_t {
        int mark;
        int foreign;
        int set;
    };
    const mark_case_t cases[] = {
        {0, 0, COMPONENTS_NONE},    {1, 0, COMPONENTS_DEFAULT}, {2, 0, COMPONENTS_FULL},
        {0, 1, COMPONENTS_NONE},    {1, 1, COMPONENTS_FULL},    {2, 1, COMPONENTS_FULL},
    };
    for (const mark_case_t &c : cases)
        EXPECT_EQ(scr_versions_set_of_mark(c.mark, c.foreign), c.set) << c.mark << c.foreign;
    // A Custom set shows the Default mark.
    const int marks[] = {0, 1, 2, 1};
    for (int set = COMPONENTS_NONE; set <= COMPONENTS_CUSTOM; ++set)
        EXPECT_EQ(scr_versions_mark_of(set), marks[set]) << set;
}

TEST(VersionSetsTest, TheDialogsMarksGiveTheSetButNeverDefault) {
    struct marks_case_t {
        int before;
        int marked;
        int unmarked;
        int after;
    };
    // Each case gives the set before the dialog and the counts of templates it closed with marked
    // and unmarked. All marked gives Full. None of several marked keeps None only when the set was
    // None. Every other case, a version with no templates included, is Custom.
    const marks_case_t cases[] = {
        {COMPONENTS_NONE, 0, 3, COMPONENTS_NONE},      // not to be downloaded stays so
        {COMPONENTS_DEFAULT, 0, 3, COMPONENTS_CUSTOM}, // the version alone
        {COMPONENTS_FULL, 0, 1, COMPONENTS_CUSTOM},
        {COMPONENTS_NONE, 3, 0, COMPONENTS_FULL},
        {COMPONENTS_DEFAULT, 1, 2, COMPONENTS_CUSTOM}, // even when these are the default marks
        {COMPONENTS_NONE, 1, 2, COMPONENTS_CUSTOM},
        {COMPONENTS_NONE, 0, 0, COMPONENTS_CUSTOM},    // a version without templates
        {COMPONENTS_FULL, 0, 0, COMPONENTS_CUSTOM},
    };
    for (const marks_case_t &c : cases)
        EXPECT_EQ(scr_templates_set_from_marks(c.before, c.marked, c.unmarked), c.after)
            << c.before << " " << c.marked << "/" << c.unmarked;
}

TEST(VersionSetsTest, TheTotalStandsInItsColumn) {
    EXPECT_EQ(scr_versions_total_line(315 * MB),
              "     Total:                                              315MB");
    // A zero size reads 0KB, and the line is 11 + 46 + 3 = 60 characters long.
    EXPECT_EQ(scr_versions_total_line(0), "     Total:" + std::string(46, ' ') + "0KB");
}

// Fixture for the screen itself: open refreshes the form so the pseudo-terminal shows it before
// any check reads the screen.
class VersionsTest : public CatalogueTest {
protected:
    tui_form_t *open() {
        tui_form_t *form = scr_versions_create(ctx_.get());
        EXPECT_NE(form, nullptr);
        if (form != nullptr)
            tui_form_refresh(form);
        return form;
    }
    // One key to the list, as the run loop hands it.
    int press(int key) { return scr_versions_handle_key(g_versions.list, key, ctx_.get()); }
    std::string info() const {
        testkit::ScreenPos total = screen_.find("Total:");
        if (!total.found())
            return "(no total)";
        // Returns the Total row and the row under it, which holds the current version's
        // description.
        return squeezed(screen_.row(total.y)) + " / " + squeezed(screen_.row(total.y + 1));
    }
};

TEST_F(VersionsTest, EntryAfterDownloadOnlyOffersTheHostsVersion) {
    detect_host();
    tui_form_t *form = open();
    ASSERT_NE(form, nullptr);
    scr_place_t place = scr_place(form);
    EXPECT_EQ(place.height, 22);
    EXPECT_EQ(place.width, 76);
    // The 22 by 76 box is centred in the 25 by 80 terminal: y = 12 - 11 = 1 and x = 40 - 38 = 2.
    EXPECT_EQ(place.y, 25 / 2 - 11);
    EXPECT_EQ(place.x, 80 / 2 - 38);
    EXPECT_EQ(screen_.find("┤ Select Calivane Orvelle version ├").y, place.y) << screen_.text();
    EXPECT_EQ(screen_.find("Select the Calivane Orvelle version to download.").x, place.x + 2);
    EXPECT_TRUE(screen_.contains("<F10>   displays additional information")) << screen_.text();
    EXPECT_TRUE(screen_.contains("<SPACE> switches between the components sets."));
    EXPECT_TRUE(screen_.contains("<F2>    allows you to customize"));
    EXPECT_EQ(shown_row("Version"), "Version Components set Download size");

    // After the version check only the host's newest version has a set. The others show None and
    // 0KB, in the index's order.
    EXPECT_EQ(shown_row("4.7.0"), "[o] 4.7.0 Linux/x86_64 Default 315MB");
    EXPECT_EQ(shown_row("4.6.1"), "[ ] 4.6.1 w2k3/x86_64 None 0KB");
    EXPECT_EQ(shown_row("4.6.0"), "[ ] 4.6.0 Linux/x86_64 None 0KB");
    EXPECT_LT(screen_.find("4.7.0").y, screen_.find("4.6.1").y);
    EXPECT_LT(screen_.find("4.6.1").y, screen_.find("4.6.0").y);
    EXPECT_EQ(info(), "Total: 315MB / The newest release");
    EXPECT_EQ(screen_.find("[ Quit ]").y, place.y + place.height - 2) << screen_.text();
    EXPECT_LT(screen_.find("[ Quit ]").x, screen_.find("[ Back ]").x);
    EXPECT_LT(screen_.find("[ Back ]").x, screen_.find("[< Next >]").x);
    EXPECT_EQ(tui_form_get_focus(form), g_versions.list);
    scr_screen_close(form);
    // Closing the screen clears its widget pointers in g_versions, and the next open builds them
    // again.
    EXPECT_EQ(g_versions.list, nullptr);
    EXPECT_EQ(g_versions.info, nullptr);
    EXPECT_EQ(g_versions.buttons, nullptr);
}

TEST_F(VersionsTest, VersionsFromTheIndexAreShownAsWritten) {
    // A "<" from the index would open a tag: colours, bold, a justification,
    // line cells; in the list and in the description under it.
    v47_->version = "4.7</B><C>";
    v47_->description = "The </B>newest<#HL(5)> release";
    tui_form_t *form = open();
    ASSERT_NE(form, nullptr);
    testkit::ScreenPos row = screen_.find("4.7</B><C> Linux/x86_64");
    ASSERT_TRUE(row.found()) << screen_.text();
    // x + 12 falls inside Linux, after the literal </B>; had that been read as a tag, the rest of
    // the row would be bold.
    EXPECT_FALSE(screen_.cell(row.y, row.x + 1).attrs & A_BOLD);
    EXPECT_FALSE(screen_.cell(row.y, row.x + 12).attrs & A_BOLD);
    testkit::ScreenPos description = screen_.find("The </B>newest<#HL(5)> release");
    ASSERT_TRUE(description.found()) << screen_.text();
    // x + 9 is inside newest, again just after a literal </B>.
    EXPECT_FALSE(screen_.cell(description.y, description.x + 9).attrs & A_BOLD);
    scr_screen_close(form);
}

TEST_F(VersionsTest, SpaceCyclesTheSetAndTheSizesFollow) {
    detect_host();
    ASSERT_NE(open(), nullptr);
    struct step_t {
        int key;
        const char *row_of;
        const char *row;
        const char *info;
        version_t *version;
        std::vector<int> marks;  // its templates' selected marks
    };
    // Sizes: Full for 4.7.0 is 300 + 10 + 5 + 20 + 0 = 335MB, and Default is 315MB. Full for 4.6.1
    // is 100 + 1 = 101MB. The total sums every row's size, e.g. 315 + 101 = 416MB.
    const step_t steps[] = {
        {' ', "4.7.0", "[x] 4.7.0 Linux/x86_64 Full 335MB", "Total: 335MB / The newest release",
         v47_, {1, 1, 1}},
        {' ', "4.7.0", "[ ] 4.7.0 Linux/x86_64 None 0KB", "Total: 0KB / The newest release",
         v47_, {0, 0, 0}},
        {' ', "4.7.0", "[o] 4.7.0 Linux/x86_64 Default 315MB",
         "Total: 315MB / The newest release", v47_, {1, 0, 0}},
        // Another platform's version never takes the default set.
        {KEY_DOWN, "4.6.1", "[ ] 4.6.1 w2k3/x86_64 None 0KB", "Total: 315MB / Windows hosts",
         windows_, {1}},
        {' ', "4.6.1", "[x] 4.6.1 w2k3/x86_64 Full 101MB", "Total: 416MB / Windows hosts",
         windows_, {1}},
        {' ', "4.6.1", "[ ] 4.6.1 w2k3/x86_64 None 0KB", "Total: 315MB / Windows hosts",
         windows_, {0}},
        // Without a description the box's second line is blank.
        {KEY_DOWN, "4.6.0", "[ ] 4.6.0 Linux/x86_64 None 0KB", "Total: 315MB / ", v46_, {}},
        {' ', "4.6.0", "[o] 4.6.0 Linux/x86_64 Default 200MB", "Total: 515MB / ", v46_, {}},
    };
    // Every key keeps the screen (SCR_STAY), and the marks follow the set. The exception is the
    // untouched 4.6.1, which still shows its template's own mark {1} while None.
    for (const step_t &s : steps) {
        EXPECT_EQ(press(s.key), SCR_STAY);
        EXPECT_EQ(shown_row(s.row_of), s.row) << s.row;
        EXPECT_EQ(info(), s.info) << s.row;
        EXPECT_EQ(selected(s.version), s.marks) << s.row;
    }
    EXPECT_EQ(v47_->components_set, COMPONENTS_DEFAULT);
    EXPECT_EQ(windows_->components_set, COMPONENTS_NONE);
    EXPECT_EQ(v46_->components_set, COMPONENTS_DEFAULT);
}

TEST_F(VersionsTest, ACustomSetShowsTheDefaultMarkAndSpaceMakesItFull) {
    detect_host();
    v47_->components_set = COMPONENTS_CUSTOM;
    mail_->selected = 1;
    ASSERT_NE(open(), nullptr);
    // Custom shows the o mark and sizes only its chosen templates: 300 + 15 + 20 = 335MB. Space
    // from Custom goes to Full, which is the same size here.
    EXPECT_EQ(shown_row("4.7.0"), "[o] 4.7.0 Linux/x86_64 Custom 335MB");
    press(' ');
    EXPECT_EQ(shown_row("4.7.0"), "[x] 4.7.0 Linux/x86_64 Full 335MB");
    EXPECT_EQ(v47_->components_set, COMPONENTS_FULL);
}

TEST_F(VersionsTest, NextTakesTheChosenVersionsInListOrder) {
    detect_host();
    tui_form_t *form = open();
    ASSERT_NE(form, nullptr);
    // The last row gets a set; Enter on the list is Next and marks nothing.
    keys({KEY_DOWN, KEY_DOWN, ' ', KEY_ENTER});
    EXPECT_EQ(run(form, scr_versions_handle_key), SCR_NEXT);
    EXPECT_EQ(ctx_->next_step, STEP_SUMMARY);
    // Selected versions follow list order, skipping 4.6.1, whose set is None.
    ASSERT_EQ(vec_count(ctx_->selected_versions), 2);
    EXPECT_EQ(vec_at<version_t>(ctx_->selected_versions, 0), v47_);
    EXPECT_EQ(vec_at<version_t>(ctx_->selected_versions, 1), v46_);
    EXPECT_EQ(v46_->components_set, COMPONENTS_DEFAULT);
    // Leaving with SCR_NEXT after a real choice moves the wizard to the summary.
    scr_versions_leave(SCR_NEXT, ctx_.get());
    EXPECT_EQ(ctx_->wizard_state, WIZ_SUMMARY);
}

TEST_F(VersionsTest, NextWithNothingChosenStaysWithoutAWord) {
    detect_host();
    tui_form_t *form = open();
    ASSERT_NE(form, nullptr);
    // None for the one version with a set; Enter on the list, then "n" on
    // the buttons, stay; "b" goes back.
    keys({' ', ' ', KEY_ENTER, '\t', 'n', 'b'});
    EXPECT_EQ(run(form, scr_versions_handle_key), SCR_BACK);
    // Space twice took 4.7.0 from Default through Full to None. No version has a set, so both Next
    // attempts stayed without an error.
    EXPECT_EQ(vec_count(ctx_->selected_versions), 0);
    EXPECT_FALSE(screen_.contains("Error!"));
    EXPECT_NE(ctx_->next_step, STEP_SUMMARY);
    // A Next that chose nothing keeps the wizard here.
    ctx_->wizard_state = WIZ_VERSIONS;
    scr_versions_leave(SCR_NEXT, ctx_.get());
    EXPECT_EQ(ctx_->wizard_state, WIZ_VERSIONS);
    scr_versions_leave(SCR_BACK, ctx_.get());
    EXPECT_EQ(ctx_->wizard_state, WIZ_WELCOME);
}

TEST_F(VersionsTest, KeysActOnlyWhereTheFocusIs) {
    detect_host();
    tui_form_t *form = open();
    ASSERT_NE(form, nullptr);
    // On the list "q", "b" and "n" do nothing; on the buttons F2 opens no
    // dialog (it would leave the version alone in the selection) and Space
    // changes no set; "Q" there asks to exit, and No goes on.
    keys({'q', 'b', 'n', '\t', KEY_F(2), KEY_F(10), 'Q', 'n', 'B'});
    EXPECT_EQ(run(form, scr_versions_handle_key), SCR_BACK);
    EXPECT_TRUE(screen_.wait_for_output("Exit now?"));
    // Two selected versions remain. The template dialog leaves its one version alone in the
    // selection, so this shows F2 opened none.
    EXPECT_EQ(vec_count(ctx_->selected_versions), 2);
    EXPECT_EQ(v47_->components_set, COMPONENTS_DEFAULT);
}

TEST_F(VersionsTest, EscapeAsksAndNoLeavesTheScreenAsItWas) {
    detect_host();
    tui_form_t *form = open();
    ASSERT_NE(form, nullptr);
    std::string before = screen_.text();
    keys({27, 'n'});
    push();
    // Once No has closed the question, the screen is as it was and keys
    // reach the list again.
    int result = screen_.while_blocked(
        [&] {
            // The text captured before Escape must match exactly, so the question left nothing
            // behind.
            EXPECT_EQ(screen_.text(), before);
            screen_.type(" \tb");
        },
        [&] { return scr_run_widgets(form, ctx_.get(), main_, scr_versions_handle_key); });
    scr_screen_close(form);
    EXPECT_EQ(result, SCR_BACK);
    EXPECT_TRUE(screen_.wait_for_output("Exit now?"));
    // The Space typed after the question reached the list and moved 4.7.0 from Default to Full.
    EXPECT_EQ(v47_->components_set, COMPONENTS_FULL);
}

TEST_F(VersionsTest, AClickOnARowActsAsSpaceAndOnAButtonChoosesIt) {
    detect_host();
    tui_form_t *form = open();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(click_on("4.6.1 w2k3", 3));
    ASSERT_TRUE(click_on("[ Back ]", 3));
    EXPECT_EQ(run(form, scr_versions_handle_key), SCR_BACK);
    // The click on the 4.6.1 row did what Space does: None to Full for a foreign version.
    EXPECT_EQ(windows_->components_set, COMPONENTS_FULL);
    EXPECT_EQ(v47_->components_set, COMPONENTS_DEFAULT);
}

TEST_F(VersionsTest, AResizeRebuildsTheScreenWithTheSetsAsLeft) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    detect_host();
    tui_form_t *form = open();
    ASSERT_NE(form, nullptr);
    keys({KEY_DOWN, ' '});
    // The set chosen before the resize is kept in the version, so it survives the rebuild.
    EXPECT_EQ(run_resized(form, scr_versions_handle_key, 30, 100), SCR_REBUILD);
    EXPECT_EQ(windows_->components_set, COMPONENTS_FULL);
    form = open();
    ASSERT_NE(form, nullptr);
    // The screen reopens at the new size, centred again: x = 50 - 38 = 12 and y = 15 - 11 = 4. The
    // total of 416MB is 315 + 101.
    EXPECT_EQ(scr_place(form).x, 100 / 2 - 38);
    EXPECT_EQ(scr_place(form).y, 30 / 2 - 11);
    EXPECT_EQ(shown_row("4.6.1"), "[x] 4.6.1 w2k3/x86_64 Full 101MB");
    EXPECT_EQ(shown_row("4.7.0"), "[o] 4.7.0 Linux/x86_64 Default 315MB");
    EXPECT_EQ(info(), "Total: 416MB / The newest release");
    scr_screen_close(form);
}

TEST_F(VersionsTest, ATerminalTooSmallBuildsNoScreen) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    // 21 rows is one short of the box's 22. The resize key is read first so curses takes the new
    // size before create is tried.
    screen_.resize_now(21, 80);
    ASSERT_EQ(tui_read_key(main_->widgets[0]), KEY_RESIZE);
    EXPECT_EQ(scr_versions_create(ctx_.get()), nullptr);
    EXPECT_EQ(scr_screen_open_count(), 0);
    EXPECT_EQ(g_versions.list, nullptr);
}

TEST_F(VersionsTest, AnEmptyIndexListsNothingAndNextStays) {
    vec_free(ctx_->versions, index_version_free);
    ctx_->versions = vec_new();
    tui_form_t *form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(screen_.contains("Total:")) << screen_.text();
    EXPECT_EQ(tui_checklist_get_items(g_versions.list, nullptr), 0);
    // With nothing listed, F2, F10, Space and Enter all do nothing and Next stays; b on the
    // buttons then goes back.
    keys({KEY_F(2), KEY_F(10), ' ', KEY_ENTER, '\t', 'n', 'b'});
    EXPECT_EQ(run(form, scr_versions_handle_key), SCR_BACK);
    EXPECT_EQ(vec_count(ctx_->selected_versions), 0);
    EXPECT_EQ(scr_screen_open_count(), 0);
}

}  // namespace
