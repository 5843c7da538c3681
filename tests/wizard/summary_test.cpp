// The summary screen: its lines on both roads, and on a pseudo-terminal its
// buttons, hotkeys, click, resize and the transitions that follow it.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "checks/disk.h"
#include "fixtures/sample_text.h"
#include "fixtures/testkit.h"
#include "wizard/look.h"
#include "wizard/screen_summary.h"
#include "viewer_screens.h"

namespace {

using namespace wizard_test;

// Sizes are in bytes, so expectations like 300 * KB match the "300KB" the summary prints.
constexpr int64_t KB = 1024;

// Builds catalogue versions and templates in the test's context and reads back the lines the
// summary screen builds from it.
class SummaryTest : public ViewerScreenTest {
protected:
    // Appends to whichever list it is given, so nesting comes from passing another template's
    // list, as installed() does with web->templates; the size is the archive size the summary adds
    // up.
    template_t *add_template(ptr_vector_t *to, const char *name, int64_t size, int selected) {
        template_t *t = index_template_new();
        t->name = name;
        t->disk_usage.archive_size = size;
        t->selected = selected;
        vec_append(to, t);
        return t;
    }
    // A version of the catalogue, kept by the context.
    version_t *add_version(const char *platform, const char *name, int64_t size) {
        version_t *v = index_version_new();
        v->platform = platform;
        // The architecture is fixed, which is why every expected component line ends in "/x86_64"
        // and each download directory in "/Linux/x86_64".
        v->arch = "x86_64";
        v->version = "4.7.0";
        v->name = name;
        v->disk_usage.archive_size = size;
        vec_append(ctx_->versions, v);
        return v;
    }
    // 4.7 with "Web server" (and its nested "Web modules") and "Database"
    // selected, "Mail server" not.
    version_t *installed(int64_t database_size) {
        version_t *v = add_version("Linux", "Calivane Orvelle 4.7 for this host", 300 * KB);
        template_t *web = add_template(v->templates, "Web server", 20 * KB, 1);
        add_template(web->templates, "Web modules", 4 * KB, 0);
        add_template(v->templates, "Mail server", 50 * KB, 0);
        add_template(v->templates, "Database", database_size, 1);
        // Puts the context on the install road with v as the only selected version; emptying the
        // selection first keeps an earlier call's version out.
        ctx_->download_only = 0;
        vec_resize(ctx_->selected_versions, 0);
        vec_append(ctx_->selected_versions, v);
        return v;
    }
    // Chooses the text builder by download_only, so a test switches roads by setting that flag
    // before calling; the builder must return 0.
    std::vector<std::string> summary() {
        scr_lines_ptr lines(vec_new());
        EXPECT_EQ((ctx_->download_only ? scr_summary_text_download
                                       : scr_summary_text_install)(lines.get(), ctx_.get()),
                  0);
        return texts(lines.get());
    }
    // The disk table that closes the install road's summary.
    std::vector<std::string> disk_table(const version_t *v) {
        scr_lines_ptr lines(vec_new());
        // disk_requirements reports through ok whether space suffices; only the lines it produces
        // are compared here.
        int ok = 1;
        EXPECT_EQ(disk_requirements(v, lines.get(), ctx_.get(), &ok), 0);
        return texts(lines.get());
    }
    // Read from the context each call, so these lines follow any directory a test sets before
    // building the summary.
    std::vector<std::string> directories() {
        return {" ", "Download directory:  " + std::string(ctx_->download_dir),
                "Temporary directory: " + std::string(ctx_->temp_dir), " ",
                "Disk space requirements:"};
    }
};

// Concatenates the expected parts in the order given, matching the order the summary emits its
// sections.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(SummaryTest, TheInstallRoadWithEnoughSpace) {
    // Selected archives add up to 300 + (20 + 4) + 2048 = 2372KB, which the summary prints as 2MB;
    // "Mail server" is unselected and counts nothing, while "Web modules" counts within Web
    // server's 24KB although its own flag is 0.
    const version_t *v = installed(2048 * KB);
    const std::vector<std::string> lines = summary();
    // The version's own archive, then each selected top-level template with
    // its whole subtree.
    EXPECT_EQ(lines, joined({{"Calivane is ready to be downloaded and installed.",
                              "The total download size is 2MB. Installer has detected there is "
                              "enough",
                              "free space to complete the installation.", " ",
                              "Components for download:",
                              "  Calivane Orvelle 4.7/x86_64         300KB",
                              "Precreated template sets:",
                              "  Web server                           24KB",
                              "  Database                              2MB"},
                             directories(), disk_table(v)}));
    // With enough space the disk table's last row carries no red markup.
    EXPECT_EQ(lines.back().find("</9>"), std::string::npos);
}

TEST_F(SummaryTest, TheInstallRoadShortOfSpaceWarnsInRedFirst) {
    // 2^60 bytes is 2^30 GB, hence the "1073741824.0GB" total; the warning replaces both the
    // "ready" line and the sentence about enough free space.
    const version_t *v = installed(int64_t{1} << 60);
    const std::vector<std::string> lines = summary();
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 11),
              (std::vector<std::string>{
                  "</9>Attention! There is not enough free disk space for Calivane download "
                  "and/or",
                  "</9>installation (see details below). Please, go to the first screen and press",
                  "</9>\"Configure settings\" in order to select other partitions, or free some "
                  "disk",
                  "</9>space on the server. Press \"Download\" if you want to begin download "
                  "anyway",
                  "</9>(the operation may fail).", " ",
                  "The total download size is 1073741824.0GB.", "Components for download:",
                  "  Calivane Orvelle 4.7/x86_64         300KB", "Precreated template sets:",
                  "  Web server                           24KB"}));
    // The mount point of the download directory is the one short of space.
    const std::vector<std::string> table = disk_table(v);
    // The disk table is the summary's tail, so its last table.size() lines must be exactly those
    // disk_requirements produces.
    ASSERT_GE(lines.size(), table.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - table.size(), lines.end()), table);
    // At least one table row must start with the red markup, marking the mount that is short.
    bool red = false;
    for (const std::string &line : table)
        red = red || line.rfind("</9>", 0) == 0;
    EXPECT_TRUE(red);
}

TEST_F(SummaryTest, TheDownloadRoadAgainstTheFreeSpace) {
    const std::string warning[] = {
        "</9>Attention! There is not enough free disk space for Calivane download (see",
        "</9>details below). Please, go to the first screen and press \"Configure settings\"",
        "</9>in order to select other partitions, or free some disk space on the server.",
        "</9>Press \"Download\" if you want to begin download anyway.", " "};
    // Prefix of the free-space line; the figure after it is right-aligned.
    const std::string free_label = "   The available free space                       ";
    struct space_case_t {
        const char *download_dir;  // relative: its free space is unknown, so 0
        int64_t size;
        bool warned;
        std::string free_line;  // empty: the real free space, not red
    };
    // A relative download directory reports 0 free: 3KB exceeds it and warns; a size of 0 equals
    // it, so the figure turns red without the warning; the absolute directory under home reports
    // the real free space.
    const space_case_t cases[] = {
        {"downloads", 3 * KB, true, free_label + "</9>       0KB<!9>"},
        // Exactly as much as is free: red, but no warning.
        {"downloads", 0, false, free_label + "</9>       0KB<!9>"},
        {nullptr, 3 * KB, false, ""},
    };
    // The version's size is reassigned in each case, so one catalogue entry serves all three.
    version_t *v = add_version("Linux", "Calivane Orvelle 4.7", 0);
    for (const space_case_t &c : cases) {
        if (c.download_dir != nullptr)
            ctx_set_field(ctx_->download_dir, c.download_dir);
        else
            ctx_set_field(ctx_->download_dir, (home_ / "download").c_str());
        v->disk_usage.archive_size = c.size;
        choose_download({{v, COMPONENTS_DEFAULT}});
        std::vector<std::string> lines = summary();
        std::vector<std::string> expected;
        if (c.warned)
            expected.assign(std::begin(warning), std::end(warning));
        // Sizes are padded to ten columns, so "3KB" gets seven spaces before it.
        const std::string size = c.size == 0 ? "0KB" : "3KB";
        expected.insert(expected.end(),
                        {"The selected Calivane version(s) will be downloaded to the following",
                         "directory:",
                         "</B>   " + std::string(ctx_->download_dir) + "/Linux/x86_64<!B>", " ",
                         "Download summary:",
                         "   The total download size                        " +
                             std::string(10 - size.size(), ' ') + size,
                         c.free_line, " ", "Selected components:",
                         "   Calivane Orvelle 4.7/x86_64      (Default set) " +
                             std::string(10 - size.size(), ' ') + size,
                         " "});
        ASSERT_EQ(lines.size(), expected.size()) << c.size;
        if (c.free_line.empty()) {
            // Without the warning the free line follows two heading lines, the directory, a blank,
            // "Download summary:" and the total, so it sits at index 6; the five warning lines
            // move it to 11.
            const size_t at = c.warned ? 11 : 6;
            EXPECT_TRUE(std::regex_match(lines[at], std::regex(free_label + " *[0-9.]+[KMG]?B")))
                << lines[at];
            // The real free space cannot be predicted, so once the regex has accepted the line it
            // is copied into the expectation and the rest is compared exactly.
            expected[at] = lines[at];
        }
        EXPECT_EQ(lines, expected) << c.size;
    }
}

TEST_F(SummaryTest, SeveralVersionsGoToTheirDirectoriesWithTheirSets) {
    version_t *linux_v = add_version("Linux", "Calivane Orvelle 4.7 with a long name", 2 * KB);
    add_template(linux_v->templates, "Web server", 5 * KB, 0);
    version_t *windows = add_version("w2k3", "Calivane Orvelle 4.6 for Windows", 1 * KB);
    add_template(windows->templates, "Windows tools", 7 * KB, 0);
    choose_download({{linux_v, COMPONENTS_DEFAULT}, {windows, COMPONENTS_FULL}});
    const std::vector<std::string> lines = summary();
    // With two versions the heading turns plural and the directory line shows the pattern instead
    // of one platform path.
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[1], "directories:");
    // The pattern shows as written too.
    EXPECT_EQ(lines[2], "</B>   " + std::string(ctx_->download_dir) +
                            "/\\<platform>/\\<architecture><!B>");
    // The Default set counts only Linux's own 2KB, its unselected template left out, while the
    // Full set counts Windows's 1KB plus its 7KB template: 2 + 8 = 10KB.
    EXPECT_EQ(lines[5], "   The total download size                              10KB");
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{
                  "   Calivane Orvelle 4.7/x86_64      (Default set)        2KB",
                  "   Calivane Orvelle 4.6/x86_64         (Full set)        8KB", " "}));
}

// Creating the form registers the hotkeys; running it to a result must release them and leave no
// screen open.
TEST_F(SummaryTest, TheViewerShowsTheLinesTitleAndDownloadAsTheCurrentButton) {
    installed(2 * KB);
    ctx_->download_only = 0;
    tui_form_t *form = scr_summary_create(ctx_.get());
    ASSERT_NE(form, nullptr);
    EXPECT_NE(g_summary.hotkeys, nullptr);
    tui_form_refresh(form);
    for (const char *shown : {"┤ Summary ├", "Calivane is ready to be downloaded and installed.",
                              "  Web server", "[ Quit ]", "[ Back ]", "[ Download ]"})
        EXPECT_TRUE(screen_.contains(shown)) << shown << "\n" << screen_.text();
    // The 24 x 80 popup in the middle of the 25-row terminal.
    EXPECT_EQ(screen_.find("┤ Summary ├").y, 0);
    testkit::ScreenCell download = screen_.cell(screen_.find("[ Download ]").y,
                                                screen_.find("[ Download ]").x + 2);
    // Download starts as the current button, drawn reversed in the highlight pair, while Back is
    // not reversed.
    EXPECT_TRUE(download.attrs & A_REVERSE);
    EXPECT_EQ(download.pair, SCR_PAIR_HIGHLIGHT);
    EXPECT_FALSE(screen_.cell(screen_.find("[ Back ]").y, screen_.find("[ Back ]").x + 2).attrs &
                 A_REVERSE);
    // A click on a button chooses it.
    ASSERT_TRUE(click_on("[ Back ]"));
    EXPECT_EQ(run_viewer(form, scr_summary_handle_button), SCR_BACK);
    EXPECT_EQ(g_summary.hotkeys, nullptr);
    EXPECT_EQ(scr_screen_open_count(), 0);
}

TEST_F(SummaryTest, ButtonsAndHotkeysLeadWhereTheRoadWent) {
    // Each case gives the road, the template set, the keys queued and the wizard state expected
    // once scr_summary_leave has handled SCR_BACK.
    struct road_case_t {
        int download_only;
        template_set_t template_set;
        std::vector<int> keys;
        int state;  // after the leave function
    };
    // Back on the install road returns to components with the default set and to templates with a
    // custom one; on the download road it returns to versions whatever the set, reached here too
    // by moving left from Download and pressing Enter.
    const road_case_t cases[] = {
        {0, TEMPLATE_SET_DEFAULT, {'b'}, WIZ_COMPONENTS},
        {0, TEMPLATE_SET_CUSTOM, {'B'}, WIZ_TEMPLATES},
        {1, TEMPLATE_SET_CUSTOM, {KEY_LEFT, KEY_ENTER}, WIZ_VERSIONS},
        // Escape, "q" and "Q" ask whether to exit; No goes on.
        {1, TEMPLATE_SET_DEFAULT, {27, 'n', 'q', 'n', 'Q', 'n', 'b'}, WIZ_VERSIONS},
    };
    version_t *v = add_version("Linux", "Calivane Orvelle 4.7", 2 * KB);
    for (const road_case_t &c : cases) {
        ctx_->wizard_state = WIZ_SUMMARY;
        if (c.download_only)
            choose_download({{v, COMPONENTS_DEFAULT}});
        else
            choose_install(v, c.template_set);
        // Set after choosing the road, so every case runs with the set it names.
        ctx_->template_set = c.template_set;
        tui_form_t *form = scr_summary_create(ctx_.get());
        ASSERT_NE(form, nullptr);
        for (int k : c.keys)
            key(k);
        // The first key queued tells the failing case apart in the message.
        EXPECT_EQ(run_viewer(form, scr_summary_handle_button), SCR_BACK) << c.keys.front();
        scr_summary_leave(SCR_BACK, ctx_.get());
        EXPECT_EQ(ctx_->wizard_state, c.state) << c.keys.front();
        EXPECT_EQ(g_summary.hotkeys, nullptr);
    }
    // The exit question must have been drawn at some point during the cases.
    EXPECT_TRUE(screen_.wait_for_output("Exit now?"));
}

TEST_F(SummaryTest, AResizeRebuildsAndATerminalTooSmallBuildsNothing) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    installed(2 * KB);
    tui_form_t *form = scr_summary_create(ctx_.get());
    ASSERT_NE(form, nullptr);
    // A resize ends the run with SCR_REBUILD and releases the hotkeys; the form has to be created
    // again for the new size.
    EXPECT_EQ(run_viewer_resized(form, scr_summary_handle_button, 30, 100), SCR_REBUILD);
    EXPECT_EQ(g_summary.hotkeys, nullptr);
    // Built again from the context for the new size, in its middle.
    form = scr_summary_create(ctx_.get());
    ASSERT_NE(form, nullptr);
    tui_form_refresh(form);
    // The 24-row popup centres in 30 rows at (30 - 24) / 2 = 3, as it stood at 0 in 25 rows.
    EXPECT_EQ(screen_.find("┤ Summary ├").y, 3);
    EXPECT_TRUE(screen_.contains("  Database")) << screen_.text();
    // At 20 rows the 24-row popup no longer fits, so create returns nullptr instead of a form.
    EXPECT_EQ(run_viewer_resized(form, scr_summary_handle_button, 20, 100), SCR_REBUILD);
    EXPECT_EQ(scr_summary_create(ctx_.get()), nullptr);
    EXPECT_EQ(g_summary.hotkeys, nullptr);
    EXPECT_EQ(scr_screen_open_count(), 0);
}

// A mount directory is named by whoever mounted it (a bind or FUSE mount, a
// USB label): in the install road's disk table its name shows as written,
// no markup of its own, the sizes in their columns after it; so does the
// download directory beneath it.
TEST_F(SummaryTest, AMountNamedLikeMarkupShowsAsWritten) {
    installed(2 * KB);
    // Markup-like characters in the mount's own name, which must come out on the screen unchanged.
    const std::string mount = home_ / "<#HL(30)>x</R>y";
    ctx_set_field(ctx_->download_dir, (mount + "/download").c_str());
    // The lambda runs inside the private mount and returns a report: the status line, then the
    // name's row, the header's row and the count of drawn cells; no report at all means no
    // namespace could be made.
    auto seen = testkit::in_private_tmpfs(mount, "1m", [&] {
        // The host's own mount table, which this namespace's mount is in.
        g_check_host_paths.mount_table = check_host_paths_t{}.mount_table;
        tui_form_t *form = scr_summary_create(ctx_.get());
        if (form == nullptr)
            return std::string("no summary");
        tui_form_refresh(form);
        const testkit::ScreenPos at = screen_.find(mount + "  ");
        const testkit::ScreenPos header = screen_.find("Mount point");
        if (!at.found() || !header.found() ||
            !screen_.contains("Download directory:  " + mount + "/download"))
            return "not shown:\n" + screen_.text();
        int drawn = 0;
        // Counts cells from the name to the row's second-to-last column drawn with line-drawing or
        // reverse attributes; markup taken from the name would show up here as a nonzero count.
        for (int x = at.x; x < screen_.columns() - 1; ++x)
            drawn += (screen_.cell(at.y, x).attrs & (A_ALTCHARSET | A_REVERSE)) != 0;
        return "shown\n" + screen_.row(at.y) + "\n" + screen_.row(header.y) + "\n" +
               std::to_string(drawn);
    });
    if (!seen)
        GTEST_SKIP() << "no mount namespace can be made here";
    std::istringstream lines(*seen);
    std::string shown, row, header, drawn;
    std::getline(lines, shown);
    ASSERT_EQ(shown, "shown") << *seen;
    std::getline(lines, row);
    std::getline(lines, header);
    std::getline(lines, drawn);
    EXPECT_NE(row.find(mount + " "), std::string::npos) << row;
    EXPECT_EQ(drawn, "0") << row;
    // The figures end where the header's last title does: the name, longer
    // than its column, pushes them right by what it takes on the screen.
    const int past = static_cast<int>(mount.size()) - 30;
    EXPECT_EQ(row.find_last_not_of(" │"), header.find_last_not_of(" │") + past) << row;
}

// The rows of both roads' tables, drawn in the viewer: each row is found by
// its size (11KB for the first name, 12KB for the next, ...), and the sizes
// and set labels stand in the same terminal columns whatever the names.
TEST_F(SummaryTest, RowsLineUpOnTheTerminalWhateverTheNames) {
    // The column of the first cell from which the row's cells show text.
    auto x_of = [&](int y, const std::string &text) {
        // Tries each start column and matches one character per cell, so the texts searched are
        // plain ASCII; -1 means the text is on no column of that row.
        for (int x = 0; x + static_cast<int>(text.size()) <= screen_.columns(); ++x) {
            int k = 0;
            while (k < static_cast<int>(text.size()) &&
                   screen_.cell(y, x + k).ch == static_cast<wchar_t>(text[k]))
                ++k;
            if (k == static_cast<int>(text.size()))
                return x;
        }
        return -1;
    };
    const std::vector<std::string> names = testkit::sample_names();
    const int count = static_cast<int>(names.size());
    struct road_case {
        int download_only;
        std::vector<std::string> columns;  // texts that stand in every row
    };
    // Install rows have only the size column to align; download rows also have the set label.
    const road_case roads[] = {{0, {"KB"}}, {1, {"(Default set)", "KB"}}};
    for (const road_case &road : roads) {
        SCOPED_TRACE(road.download_only ? "download road" : "install road");
        vec_resize(ctx_->selected_versions, 0);
        if (road.download_only) {
            ctx_->download_only = 1;
            for (int i = 0; i < count; ++i) {
                // Each row gets its own size, 11KB, 12KB and so on, which is how the loop below
                // finds its row.
                version_t *v = add_version("Linux", names[i].c_str(), (11 + i) * KB);
                v->components_set = COMPONENTS_DEFAULT;
                vec_append(ctx_->selected_versions, v);
            }
        } else {
            version_t *v = add_version("Linux", "Calivane Orvelle 4.7", 300 * KB);
            for (int i = 0; i < count; ++i)
                add_template(v->templates, names[i].c_str(), (11 + i) * KB, 1);
            ctx_->download_only = 0;
            vec_append(ctx_->selected_versions, v);
        }
        tui_form_t *form = scr_summary_create(ctx_.get());
        ASSERT_NE(form, nullptr);
        tui_form_refresh(form);
        // One of the sample names must show its markup-like text literally.
        EXPECT_TRUE(screen_.contains("x</5>y <C>z")) << screen_.text();
        std::vector<int> first;
        for (int i = 0; i < count; ++i) {
            // The leading space keeps " 11KB" from matching inside a larger figure such as 111KB.
            const int y = screen_.find(" " + std::to_string(11 + i) + "KB").y;
            ASSERT_GE(y, 0) << names[i] << "\n" << screen_.text();
            for (size_t c = 0; c < road.columns.size(); ++c) {
                const int x = x_of(y, road.columns[c]);
                // The first row's columns become the reference that every later row must match.
                if (i == 0)
                    first.push_back(x);
                else
                    EXPECT_EQ(x, first[c]) << names[i] << "\n" << screen_.text();
            }
            // Markup in a name draws nothing of its own.
            EXPECT_EQ(screen_.cell(y, x_of(y, "KB")).pair, screen_.cell(y, 2).pair) << names[i];
        }
        // Closes the form and empties both the selection and the catalogue, since add_version
        // appends to ctx_->versions and the next road must start from none.
        scr_screen_close(form);
        vec_resize(ctx_->selected_versions, 0);
        vec_free(ctx_->versions, index_version_free);
        ctx_->versions = vec_new();
    }
}

}  // namespace
