// What the versions screen opens for its current row: the release notes
// from a real web server on 127.0.0.1 (F10), and the template dialog (F2),
// which changes the row's set and size and leaves nothing behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/repo/fixture_repo.h"
#include "fixtures/servers.h"
#include "fixtures/testkit.h"
#include "tui/checklist.h"
#include "tui/form.h"
#include "wizard/look.h"
#include "wizard/screen_versions.h"
#include "wizard/wizard_seams.h"
#include "versions_fixture.h"

namespace {

using namespace wizard_test;

// Puts the newest host version's notes on a real nginx server and points the repository at it. The
// other platform's row gets a notes path the server lacks, and the third row (4.6.0) gets none
// here; the F10 tests pick their rows by this.
class VersionsDetailsTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // Runs the version check so that the host's newest version starts with the Default set;
        // the F10 tests compare against it to show that viewing the notes changes no set.
        detect_host();
        testkit::write_file(site_ / "notes/4.7.txt",
                            "</B>What is new<!B>\nFaster downloads\n");
        // The root URL url("") is joined to notes paths that start with a slash; the
        // trailing-slash test below checks the other form.
        ctx_set_field(ctx_->repository, web_server_.url("").c_str());
        v47_->release_notes = "/notes/4.7.txt";
        windows_->release_notes = "/notes/missing.txt";
    }
    // Only EXPECT here, so a failed create is reported and each caller still stops on its own
    // ASSERT. Unlike the plain versions test, the form is not refreshed before the keys run.
    tui_form_t *open() {
        tui_form_t *form = scr_versions_create(ctx_.get());
        EXPECT_NE(form, nullptr);
        return form;
    }

    // site_ must stay declared before web_server_: members are built in declaration order, so the
    // directory exists when the server is started on its path.
    testkit::TempDir site_;
    testkit::NginxServer web_server_{site_.path()};
};

TEST_F(VersionsDetailsTest, F10ShowsTheReleaseNotesFromTheRepository) {
    tui_form_t *form = open();
    ASSERT_NE(form, nullptr);
    // The viewer's OK closes it; then back.
    keys({KEY_F(10), KEY_ENTER, '\t', 'b'});
    EXPECT_EQ(run(form, scr_versions_handle_key), SCR_BACK);
    EXPECT_TRUE(screen_.wait_for_output("Calivane Orvelle 4.7")) << screen_.output();
    EXPECT_TRUE(screen_.wait_for_output("Faster downloads"));
    EXPECT_TRUE(screen_.wait_for_output("[ OK ]"));
    // The markup is drawn, not shown.
    EXPECT_EQ(screen_.output().find("</B>"), std::string::npos);
    EXPECT_TRUE(screen_.wait_for_output("What is new"));
    // The fetched notes are kept byte for byte, markup included, under HOME's meta directory by
    // the file's base name.
    EXPECT_EQ(testkit::read_file(home_ / "meta/4.7.txt"),
              "</B>What is new<!B>\nFaster downloads\n");
    EXPECT_NE(log_.text().find("[transport] download " + web_server_.url("/notes/4.7.txt")),
              std::string::npos)
        << log_.text();
    EXPECT_EQ(v47_->components_set, COMPONENTS_DEFAULT);
}

TEST_F(VersionsDetailsTest, ARepositoryWithATrailingSlashGivesOneSlashBeforeTheNotes) {
    // url("/") ends in a slash and the notes path starts with one, so a plain join would ask for
    // //notes/4.7.txt and the logged request would differ.
    ctx_set_field(ctx_->repository, web_server_.url("/").c_str());
    tui_form_t *form = open();
    ASSERT_NE(form, nullptr);
    keys({KEY_F(10), KEY_ENTER, '\t', 'b'});
    EXPECT_EQ(run(form, scr_versions_handle_key), SCR_BACK);
    EXPECT_EQ(testkit::requests_once(web_server_, 1),
              std::vector<std::string>{"GET /notes/4.7.txt 200 -"});
}

TEST_F(VersionsDetailsTest, ANotesFileThatCannotBeFetchedIsReportedAndTheScreenStays) {
    tui_form_t *form = open();
    ASSERT_NE(form, nullptr);
    // The second row's file is missing; Enter closes the error; Space still
    // reaches the list.
    keys({KEY_DOWN, KEY_F(10), KEY_ENTER, ' ', '\t', 'b'});
    EXPECT_EQ(run(form, scr_versions_handle_key), SCR_BACK);
    EXPECT_TRUE(screen_.wait_for_output("Error!"));
    EXPECT_TRUE(screen_.wait_for_output("[transport] 404 not found")) << log_.text();
    // Space after the error reaches the list: the other platform's row goes from None straight to
    // Full, because it never takes Default.
    EXPECT_EQ(windows_->components_set, COMPONENTS_FULL);
}

TEST_F(VersionsDetailsTest, WithoutANotesFileF10DoesNothing) {
    tui_form_t *form = open();
    ASSERT_NE(form, nullptr);
    // Two downs land on 4.6.0, which has no notes path, so F10 must send no request and log no
    // download.
    keys({KEY_DOWN, KEY_DOWN, KEY_F(10), '\t', 'b'});
    EXPECT_EQ(run(form, scr_versions_handle_key), SCR_BACK);
    EXPECT_TRUE(web_server_.requests().empty());
    EXPECT_EQ(log_.text().find("[transport] download"), std::string::npos) << log_.text();
}

TEST_F(VersionsDetailsTest, AResizeWhileTheNotesShowRebuildsTheScreen) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    tui_form_t *form = open();
    ASSERT_NE(form, nullptr);
    key(KEY_F(10));
    // The resize arrives while the notes viewer is up. The run ends in SCR_REBUILD with no screen
    // left open and the set untouched.
    EXPECT_EQ(run_resized(form, scr_versions_handle_key, 30, 100), SCR_REBUILD);
    EXPECT_EQ(scr_screen_open_count(), 0);
    EXPECT_EQ(v47_->components_set, COMPONENTS_DEFAULT);
}

TEST_F(VersionsDetailsTest, ACancelledFetchShowsNothing) {
    testkit::TempDir slow_site;
    // 400 KiB at 1k per second keeps the fetch running long enough for the typed keys to reach its
    // progress dialog.
    testkit::write_file(slow_site / "notes/4.7.txt", std::string(400 * 1024, 'x'));
    testkit::NginxServer::Options limited;
    limited.limit_rate = "1k";
    testkit::NginxServer slow(slow_site.path(), limited);
    ctx_set_field(ctx_->repository, slow.url("").c_str());
    // The seams are installed only around this run and removed once the form is closed, so they
    // stay out of the other tests.
    wizard_install_seams();
    tui_form_t *form = open();
    ASSERT_NE(form, nullptr);
    key(KEY_F(10));
    push();
    // While the file comes: Space asks whether to cancel, Tab and Enter
    // say Yes; then back.
    int result = screen_.while_blocked(
        [&] { screen_.type(" \t\r\tb"); },
        [&] { return scr_run_widgets(form, ctx_.get(), main_, scr_versions_handle_key); });
    scr_screen_close(form);
    wizard_remove_seams();
    EXPECT_EQ(result, SCR_BACK);
    EXPECT_TRUE(screen_.wait_for_output("Cancel download?"));
    EXPECT_NE(log_.text().find("[transport] download was terminated by user"), std::string::npos)
        << log_.text();
    EXPECT_EQ(screen_.output().find("Calivane Orvelle 4.7"), std::string::npos);
    EXPECT_EQ(screen_.output().find("Error!"), std::string::npos);
    // A cancelled fetch leaves no notes file, unlike the finished one in the first test.
    EXPECT_FALSE(testkit::exists(home_ / "meta/4.7.txt"));
}

TEST_F(VersionsDetailsTest, F2ChangesTheRowsSetThroughTheTemplateDialog) {
    tui_form_t *form = open();
    ASSERT_NE(form, nullptr);
    tui_form_refresh(form);
    // Default here is 300MB of archive plus Web server (10MB) with its Web modules (5MB), giving
    // 315MB; the dialog shows that pair as 15MB.
    EXPECT_EQ(shown_row("4.7.0"), "[o] 4.7.0 Linux/x86_64 Default 315MB");
    key(KEY_F(2));
    push();
    // The dialog over the screen: Web server unmarked, Enter on the list is
    // Ok; back on the screen, Tab and "b".
    int result = screen_.while_blocked(
        [&] {
            EXPECT_TRUE(screen_.contains("┤ Select templates ├")) << screen_.text();
            EXPECT_EQ(shown_row("Web server"), "[x] Web server 15MB");
            screen_.type(" \r\tb");
        },
        [&] { return scr_run_widgets(form, ctx_.get(), main_, scr_versions_handle_key); });
    EXPECT_EQ(result, SCR_BACK);
    // Unmarking Web server drops its 15MB, leaving 300MB and a Custom set even though no template
    // is marked.
    EXPECT_EQ(shown_row("4.7.0"), "[o] 4.7.0 Linux/x86_64 Custom 300MB");
    EXPECT_NE(screen_.find("Total:").y, -1);
    EXPECT_EQ(squeezed(screen_.row(screen_.find("Total:").y)), "Total: 300MB");
    scr_screen_close(form);
    EXPECT_EQ(v47_->components_set, COMPONENTS_CUSTOM);
    EXPECT_EQ(selected(v47_), (std::vector<int>{0, 0, 0}));
    // The edited version alone is the selection until Next collects again.
    ASSERT_EQ(vec_count(ctx_->selected_versions), 1);
    EXPECT_EQ(vec_at<version_t>(ctx_->selected_versions, 0), v47_);
}

TEST_F(VersionsDetailsTest, AResizeInTheDialogRebuildsTheScreenAndStoresNothing) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    tui_form_t *form = open();
    ASSERT_NE(form, nullptr);
    // Space inside the dialog unmarks Web server, and the resize then ends the run. The marks
    // staying {1, 0, 0} shows that the dialog's change was never stored.
    keys({KEY_F(2), ' '});
    EXPECT_EQ(run_resized(form, scr_versions_handle_key, 30, 100), SCR_REBUILD);
    EXPECT_EQ(scr_screen_open_count(), 0);
    EXPECT_EQ(v47_->components_set, COMPONENTS_DEFAULT);
    EXPECT_EQ(selected(v47_), (std::vector<int>{1, 0, 0}));
}

TEST_F(VersionsDetailsTest, TheDialogOpenedManyTimesLeavesNothingBehind) {
    tui_form_t *form = open();
    ASSERT_NE(form, nullptr);
    // These are the live widget and form counts before the dialogs. Equal counts after twenty
    // rounds mean each dialog freed what it built.
    int widgets = live(g_tui_all_widgets);
    int forms = live(g_tui_all_forms);
    // Twenty dialogs, closed by Escape and by Cancel (the keys stay within
    // what curses can queue).
    for (int round = 0; round < 10; ++round)
        keys({'g', KEY_F(2), 27, KEY_DOWN, KEY_F(2), '\t', 'c'});
    keys({'\t', 'b'});
    push();
    EXPECT_EQ(scr_run_widgets(form, ctx_.get(), main_, scr_versions_handle_key), SCR_BACK);
    EXPECT_EQ(live(g_tui_all_widgets), widgets);
    EXPECT_EQ(live(g_tui_all_forms), forms);
    // The one screen still open is the versions screen itself, which is closed next.
    EXPECT_EQ(scr_screen_open_count(), 1);
    scr_screen_close(form);
    // The last dialog was the second row's; Escape and Cancel stored
    // nothing.
    ASSERT_EQ(vec_count(ctx_->selected_versions), 1);
    EXPECT_EQ(vec_at<version_t>(ctx_->selected_versions, 0), windows_);
    EXPECT_EQ(v47_->components_set, COMPONENTS_DEFAULT);
    EXPECT_EQ(windows_->components_set, COMPONENTS_NONE);
}

}  // namespace
