// The summary screen of both roads, its download and what follows it.
#include "wizard/screen_summary.h"

#include <memory>
#include <optional>
#include <string>

#include "checks/disk.h"
#include "core/log.h"
#include "core/util.h"
#include "index/catalogue.h"
#include "index/version_dir.h"
#include "install/install.h"
#include "tui/dialogs/ui.h"
#include "tui/form.h"
#include "tui/markup.h"
#include "wizard/look.h"
#include "wizard/modal.h"
#include "wizard/viewer_screen.h"

// The screen's only state, the hotkey vector that scr_viewer_open fills through its pointer;
// release, handed to scr_viewer_open with it, empties it again.
summary_screen_t g_summary;

namespace {

// Labels and hotkeys go in the same order and must stay paired: index 0 is Quit, 1 is Back, 2 is
// Download, and the count 3 given to scr_viewer_open covers both arrays.
const char *const LABELS[] = {"[ Quit ]", "[ Back ]", "[ Download ]"};
const char *const HOTKEYS[] = {"Qq", "Bb", "Dd"};

// Each line opens with </9>, the same markup that the free-space figure takes on the download road
// when the download would not fit.
const char *const SHORT_OF_SPACE_INSTALL[] = {
    "</9>Attention! There is not enough free disk space for Calivane download and/or",
    "</9>installation (see details below). Please, go to the first screen and press",
    "</9>\"Configure settings\" in order to select other partitions, or free some disk",
    "</9>space on the server. Press \"Download\" if you want to begin download anyway",
    "</9>(the operation may fail).",
};
// The trailing blank line separates this warning from the text after it, because this road adds no
// blank of its own, unlike the install road.
const char *const SHORT_OF_SPACE_DOWNLOAD[] = {
    "</9>Attention! There is not enough free disk space for Calivane download (see",
    "</9>details below). Please, go to the first screen and press \"Configure settings\"",
    "</9>in order to select other partitions, or free some disk space on the server.",
    "</9>Press \"Download\" if you want to begin download anyway.",
    " ",
};
// Entries 1 and 2 are alternatives: directory_word picks one of them, so exactly five of the six
// lines are shown.
const char *const DOWNLOADED[] = {
    "The selected Calivane version(s) have been successfully downloaded to the",
    "following directory:",
    "following directories:",
    " ",
    "In each directory you can find README file with additional information",
    "on the installation.",
};

// Resetting to a value-initialised state drops the hotkey vector along with the rest.
void release() { g_summary = {}; }

// Every size on this screen goes through here, so all the figures share one format.
std::string size_text(int64_t bytes) { return util_format_size(bytes, 0, ""); }

// Plain text: filtered, so that what is measured is what is shown.
std::string version_label(const version_t *v) {
    // The name is cut to 20 characters and the arch to 8, so a label is at most 20 + 1 + 8 = 29
    // characters and fits the 30-column pad of a download row.
    return scr_fit_text(util_sanitize_text(v->name), 20) + "/" +
           scr_fit_text(util_sanitize_text(v->arch), 8);
}

// The plain rows of a table as lines of the pager, shown as written.
int add_plain_rows(ptr_vector_t *lines, const ptr_vector_t *rows) {
    // Results are ORed, so one failed append makes the result nonzero while the remaining rows are
    // still added.
    int failed = 0;
    for (int i = 0; i < vec_count(rows); ++i)
        failed |= vec_append_text(lines, tui_markup_outside(vec_text(rows, i)));
    return failed;
}

// Where the selected versions go: the one version's directory, or the
// pattern of them when there are several; markup that shows it as written.
std::string versions_dir(const context_t *ctx) {
    // Only a count of exactly 1 passes a version; zero or several pass nullptr to
    // util_version_dir.
    const int n = vec_count(ctx->selected_versions);
    return tui_markup_outside(
        util_version_dir(ctx, n == 1 ? vec_at<version_t>(ctx->selected_versions, 0) : nullptr));
}

// Zero selected versions counts as several.
const char *directory_word(const context_t *ctx, const char *one, const char *several) {
    return vec_count(ctx->selected_versions) == 1 ? one : several;
}

// Where the download went, over the main form.
scr_shown_t show_downloaded(tui_form_t *, context_t *ctx,
                            const std::shared_ptr<ptr_vector_t> &lines) {
    // Has the shape scr_modal expects, so the form is unused and the dialog opens over
    // ctx->main_screen; the shared pointer keeps the lines alive for the dialog.
    return scr_shown(ui_info_dialog(ctx->main_screen, lines.get()));
}

}  // namespace

// The install road describes only the first selected version.
int scr_summary_text_install(ptr_vector_t *lines, const context_t *ctx) {
    if (vec_count(ctx->selected_versions) == 0)
        return -1;
    const version_t *v = vec_at<version_t>(ctx->selected_versions, 0);
    scr_lines_ptr table(vec_new());
    // Starts as 1 so that disk_requirements alone decides, unless the table or the call fails.
    int ok = 1;
    // Space that could not be measured is no sign that it suffices.
    if (!table || disk_requirements(v, table.get(), ctx, &ok) != 0)
        ok = 0;
    // The size of the first version only, matching the single version this road installs.
    const std::string total = size_text(index_version_download_size(v));
    int failed = 0;
    // The sentence about enough space is cut to 99 characters, because the size text inside it
    // varies in length.
    if (ok) {
        failed |= scr_add_lines(
            lines,
            {"Calivane is ready to be downloaded and installed.",
             util_text_cut(scr_format("The total download size is %s. Installer has detected "
                                      "there is enough",
                                      total.c_str()),
                           99),
             "free space to complete the installation.", " "});
    } else {
        // Without enough space, the warning replaces the ready text and the size follows on a line
        // of its own.
        for (const char *line : SHORT_OF_SPACE_INSTALL)
            failed |= vec_append_text(lines, line);
        failed |= scr_add_lines(
            lines, {" ", scr_format("The total download size is %s.", total.c_str())});
    }
    // The component rows count as failed when the vector cannot be made, when formatting fails, or
    // when any row fails to append.
    scr_lines_ptr components(vec_new());
    failed |= !components || index_format_download_components(components.get(), v) != 0 ||
              add_plain_rows(lines, components.get()) != 0;
    failed |= scr_add_lines(
        lines, {" ", "Download directory:  " + tui_markup_outside(ctx->download_dir),
                "Temporary directory: " + tui_markup_outside(ctx->temp_dir), " ",
                "Disk space requirements:"});
    // The table's lines are the wizard's markup already, its mount points
    // shown as written.
    for (int i = 0; i < vec_count(table.get()); ++i)
        failed |= vec_append_text(lines, vec_text(table.get(), i));
    // Any failure anywhere is reported as -1, even though the lines already added stay in the
    // vector.
    return failed != 0 ? -1 : 0;
}

int scr_summary_text_download(ptr_vector_t *lines, const context_t *ctx) {
    if (vec_count(ctx->selected_versions) == 0)
        return -1;
    // All selected versions are summed through index_add_sizes rather than a plain +.
    int64_t total = 0;
    for (int i = 0; i < vec_count(ctx->selected_versions); ++i)
        total = index_add_sizes(
            total, index_version_download_size(vec_at<version_t>(ctx->selected_versions, i)));
    int64_t free_space = 0;
    // When the free space cannot be measured it counts as 0, so the warning appears whenever there
    // is anything to download.
    if (disk_free_space(ctx->download_dir, &free_space) != 0)
        free_space = 0;
    int failed = 0;
    // The two tests differ at equality: with total equal to the free space, for example 5 GB and 5
    // GB, no warning lines appear, but the figure is still marked.
    if (free_space < total)
        for (const char *line : SHORT_OF_SPACE_DOWNLOAD)
            failed |= vec_append_text(lines, line);
    // The figure turns red as soon as the download would fill the disk.
    const char *free_format = total < free_space ? "   %-30.30s                 %10.10s"
                                                 : "   %-30.30s                 </9>%10.10s<!9>";
    failed |= scr_add_lines(
        lines,
        {"The selected Calivane version(s) will be downloaded to the following",
         directory_word(ctx, "directory:", "directories:"),
         scr_format("</B>   %s<!B>", versions_dir(ctx).c_str()), " ", "Download summary:",
         scr_format("   %-30.30s                 %10.10s", "The total download size",
                    size_text(total).c_str()),
         scr_format(free_format, "The available free space", size_text(free_space).c_str()),
         " ", "Selected components:"});
    // Each row is "   " plus the label padded to 30 plus " %15.15s %10.10s", so 3 + 30 + 1 + 15 +
    // 1 + 10 = 60 columns, fitted to 79.
    for (int i = 0; i < vec_count(ctx->selected_versions); ++i) {
        const version_t *v = vec_at<version_t>(ctx->selected_versions, i);
        const std::string row =
            scr_fit_text("   " + util_text_pad(version_label(v), 30) +
                             scr_format(" %15.15s %10.10s",
                                        index_components_set_label(v->components_set),
                                        size_text(index_version_download_size(v)).c_str()),
                         79);
        // The whole row is escaped after it is built, so markup characters in names show as
        // written.
        failed |= vec_append_text(lines, tui_markup_outside(row));
    }
    failed |= vec_append_text(lines, " ");
    return failed != 0 ? -1 : 0;
}

// download_only picks the road; when the text fails, no screen is made.
tui_form_t *scr_summary_create(context_t *ctx) {
    scr_lines_ptr lines(vec_new());
    if (!lines || (ctx->download_only ? scr_summary_text_download(lines.get(), ctx)
                                      : scr_summary_text_install(lines.get(), ctx)) != 0)
        return nullptr;
    return scr_viewer_open("Summary", {LABELS, HOTKEYS, 3}, lines.get(), &g_summary.hotkeys,
                           release);
}

void scr_summary_report(tui_form_t *form, context_t *ctx) {
    // The install road goes on to the installation: nothing to tell here.
    if (!ctx->download_only)
        return;
    // Each fetched version gets its README; a failure shows an error but the loop goes on with the
    // next version.
    for (int i = 0; i < dl_fetched_version_count(ctx); ++i)
        if (util_write_readme(vec_at<version_t>(ctx->selected_versions, i), ctx) != OP_DONE)
            scr_show_error(form, ctx);
    // vec_texts_free is the deleter, so the texts and the vector are freed when the last holder,
    // the modal or this function, lets go.
    std::shared_ptr<ptr_vector_t> lines(vec_new(), vec_texts_free());
    if (!lines ||
        scr_add_lines(lines.get(),
                      {DOWNLOADED[0], directory_word(ctx, DOWNLOADED[1], DOWNLOADED[2]),
                       scr_format("</B>%s<!B>", versions_dir(ctx).c_str()), DOWNLOADED[3],
                       DOWNLOADED[4], DOWNLOADED[5]}) != 0)
        return;
    scr_modal(form, show_downloaded, ctx, lines);
}

// A button that the viewer settles ends here; anything else falls through to the download.
screen_result_t scr_summary_handle_button(tui_widget_t *pager, int button, context_t *ctx) {
    if (const std::optional<screen_result_t> chosen =
            scr_viewer_button(pager, button, &g_summary.hotkeys))
        return *chosen;
    tui_form_t *form = pager->form;
    // Loops only after a successful proxy login, so the whole download runs again from the start.
    for (;;) {
        const op_result_t result = dl_download_versions(form, ctx);
        if (result == OP_DONE) {
            scr_summary_report(form, ctx);
            // Leaving the viewer before returning SCR_NEXT releases the hotkey state.
            scr_viewer_leave(pager, &g_summary.hotkeys);
            return SCR_NEXT;
        }
        if (result == OP_CANCELLED)
            return SCR_STAY;
        // After Apply the whole download runs again; the repository's
        // refusal gets no login here.
        if (scr_login_again(form, ctx, scr_login_t::proxy))
            continue;
        scr_show_error(form, ctx);
        return SCR_STAY;
    }
}
