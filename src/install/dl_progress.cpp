// The progress of a download run: its counters, the file and overall lines,
// and the two progress callbacks.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/util.h"
#include "install/install.h"
#include "tui/dialogs/console_progress.h"

// Run counters shared by the two line formatters and the dialog callback; dl_progress_reset
// returns every field to its value-initialized state.
download_progress_t g_download_progress;
tui_form_t *g_download_dialog = nullptr;

namespace {

const install_dialog_ops_t *g_dialog_ops = nullptr;

// A zero total gives 0 rather than a division by zero; done 50 of total 200 gives 25.
double percent(double done, double total) { return total == 0 ? 0 : done * 100 / total; }

// The time to completion of total bytes with done of them there. Before the
// size is known, or while nothing flows with bytes still to come, no time
// can be known.
std::string eta_text(double total, double done, double rate, int width) {
    // For example, total 1000, done 400 and rate 200 leave 600 bytes, shown as 3 seconds; done at
    // or past total leaves 0, so the ETA is zero even with no rate.
    const double left = total > 0 && done < total ? total - done : 0;
    // The negated comparisons also send a NaN total or rate to "--".
    if (!(total > 0) || (left > 0 && !(rate > 0)))
        return "--";
    return util_format_duration(left > 0 ? left / rate : 0, width, "");
}

}  // namespace

void inst_set_dialog_ops(const install_dialog_ops_t *ops) { g_dialog_ops = ops; }

const install_dialog_ops_t *inst_dialog_ops() { return g_dialog_ops; }

// After the reset total_bytes is zero again, so the next total line takes its file's size as the
// run total.
void dl_progress_reset() { g_download_progress = download_progress_t{}; }

void dl_format_file_progress(char *buf, size_t size, double total, double done, double rate,
                             int with_eta) {
    const std::string done_text = util_format_size(done, 0, "");
    const std::string total_text = util_format_size(total, 0, "");
    if (!with_eta) {
        snprintf(buf, size, "%6.6s / %6.6s (%3.0f%%)", done_text.c_str(), total_text.c_str(),
                 percent(done, total));
        return;
    }
    snprintf(buf, size, "%6.6s / %6.6s (%3.0f%%)%9.9s/s ETA:%7.7s", done_text.c_str(),
             total_text.c_str(), percent(done, total), util_format_rate(rate, 0, "").c_str(),
             eta_text(total, done, rate, 4).c_str());
}

void dl_format_total_progress(char *buf, size_t size, double total, double done, double rate,
                              int with_eta) {
    // total_bytes is filled only while it is zero, so the first file's size stays as the total for
    // the rest of the run.
    download_progress_t &p = g_download_progress;
    // A single fetch has no run total: the file's own stands in.
    // A server's length near or past the 64-bit range must not wrap it.
    if (p.total_bytes == 0)
        p.total_bytes = !(total > 0) ? 0
                        : total >= 9.2e18 ? INT64_MAX
                                          : static_cast<int64_t>(std::trunc(total));
    // Bytes of earlier files plus the current file's progress.
    const double overall = static_cast<double>(p.done_bytes) + done;
    const double all = static_cast<double>(p.total_bytes);
    int n = snprintf(buf, size, "File:%2d/%-2d %6.6s / %6.6s (%3.0f%%)            ",
                     p.file_index, p.file_count, util_format_size(overall, 0, "").c_str(),
                     util_format_size(all, 0, "").c_str(), percent(overall, all));
    // The ETA is appended only when the first snprintf neither failed nor truncated; with n at or
    // past size, size - n would wrap.
    if (with_eta && n >= 0 && static_cast<size_t>(n) < size)
        snprintf(buf + n, size - static_cast<size_t>(n), "ETA:%7.7s",
                 eta_text(all, overall, rate, 3).c_str());
}

void dl_dialog_progress_cb(const char *title, double total, double done, double rate) {
    // Without a dialog or its ops nothing is drawn, and total_bytes is not filled from this call
    // either.
    if (g_download_dialog == nullptr || g_dialog_ops == nullptr)
        return;
    const float file_bar[2] = {static_cast<float>(total), static_cast<float>(done)};
    g_dialog_ops->set_file_bar(g_download_dialog, file_bar);
    if (title != nullptr)
        g_dialog_ops->set_title(g_download_dialog, title);
    // The ETA is shown when there is no title or the title contains "Downloading files"; any other
    // title gets lines without rate and ETA.
    const int with_eta = title == nullptr || strstr(title, "Downloading files") != nullptr;
    char line[256];
    dl_format_total_progress(line, sizeof line, total, done, rate, with_eta);
    g_dialog_ops->set_total_text(g_download_dialog, line);
    dl_format_file_progress(line, sizeof line, total, done, rate, with_eta);
    g_dialog_ops->set_file_text(g_download_dialog, line);
    // This reads total_bytes after dl_format_total_progress may have set it, so the order of these
    // calls matters.
    const float total_bar[2] = {static_cast<float>(g_download_progress.total_bytes),
                                static_cast<float>(g_download_progress.done_bytes + done)};
    g_dialog_ops->set_total_bar(g_download_dialog, total_bar);
    g_dialog_ops->redraw(g_download_dialog);
}

void dl_console_progress_cb(const char *title, double total, double done, double rate) {
    // The console callback matches the lowercase "downloading", unlike the dialog callback.
    const int with_eta = title == nullptr || strstr(title, "downloading") != nullptr;
    char line[256];
    dl_format_file_progress(line, sizeof line, total, done, rate, with_eta);
    ui_console_line_update(line);
}
