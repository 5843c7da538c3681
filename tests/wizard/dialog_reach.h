// The ways from the wizard's start to each of its dialogs, in tmux on the
// loopback repository: each gives whether the dialog shows. The walks that
// keep a dialog open through something a user does (a resize, a stop) start
// from here.
#pragma once

#include <string>

#include "wizard_session.h"

namespace wizard_test {

// The index of the repository, relative to its root.
inline const char *const INDEX = "cvkitrunner/data/index.xml";

inline bool welcome_ready(WizardSession &w) { return w.wait_for("[ Configure settings ]"); }

// Escape, then the question once it shows (curses tells Escape from a key
// sequence only after a pause).
inline bool ask_exit(WizardSession &w) {
    w.keys({"Escape"});
    return w.wait_for("Exit now?");
}

// The error of a repository without its index: Next on the welcome screen.
inline bool reach_index_error(WizardSession &w) {
    if (!welcome_ready(w))
        return false;
    w.text("n");
    return w.wait_for("Error!");
}

// Enter on that error closes it and leaves the welcome screen, without a
// second fetch of the index.
inline void close_index_error(WizardSession &w, testkit::FixtureRepo &repo) {
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_gone("Error!")) << w.screen();
    ASSERT_TRUE(welcome_ready(w)) << w.screen();
    EXPECT_EQ(downloads_of(w.log(), repo.url() + "/" + INDEX), 1u) << w.log();
}

// The release notes of the host's newest version (add_release_notes): F10
// on its row of the versions screen.
inline bool reach_release_notes(WizardSession &w) {
    if (!w.reach_versions() || !w.go_to_row(host_version()))
        return false;
    w.keys({"F10"});
    return w.wait_for("Faster downloads.");
}

// The template dialog of the host's newest version: F2 on its row.
inline bool reach_template_dialog(WizardSession &w) {
    if (!w.reach_versions() || !w.go_to_row(host_version()))
        return false;
    w.keys({"F2"});
    return w.wait_for("[x] Web server");
}

// A repository whose versions do not support this host's release: the
// checks screen has details to show.
inline testkit::RepoOptions release_unmatched() {
    testkit::RepoOptions options = index_only();
    options.release_matches = false;
    return options;
}

// The details of the checks (release_unmatched): "Download and install",
// then View details.
inline bool reach_check_details(WizardSession &w) {
    if (!welcome_ready(w))
        return false;
    w.text("N");
    if (!w.wait_for(CHECKS) || !w.wait_for("[ Back ]"))
        return false;
    w.text("v");
    return w.wait_for("┤ Details ├");
}

// The download-only road up to the summary of the host's newest version,
// its Download button shown.
inline bool reach_download(WizardSession &w) {
    if (!w.reach_versions() || !w.wait_for("[o] " + host_version()))
        return false;
    w.keys({"Enter"});
    return w.wait_for(SUMMARY) && w.wait_for("[ Download ]");
}

// The information dialog that reports the downloads: Download on the
// summary.
inline const char *const DOWNLOADED = "have been successfully downloaded to the";
inline bool reach_download_report(WizardSession &w) {
    if (!reach_download(w))
        return false;
    w.text("d");
    return w.wait_for(DOWNLOADED);
}

// On the open cancel question of a download: Left makes Yes current, Enter
// answers it, and the download ends as cancelled, its dialog gone.
inline void cancel_download(WizardSession &w) {
    w.keys({"Left"});
    w.keys({"Enter"});
    ASSERT_TRUE(testkit::poll_until(
        [&] {
            return w.log().find("[transport] download was terminated by user") !=
                   std::string::npos;
        },
        std::chrono::seconds(10)))
        << w.screen() << w.log();
    ASSERT_TRUE(w.wait_gone("[< Abort >]")) << w.screen();
}

}  // namespace wizard_test
