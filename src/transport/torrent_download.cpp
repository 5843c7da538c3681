// The BitTorrent download loop and the titles of the torrent's states.
#include <algorithm>
#include <chrono>
#include <string>

#include "core/log.h"
#include "core/util.h"
#include "transport/torrent.h"
#include "transport/torrent_rules.h"

namespace {

struct torrent_title_t {
    torrent_state_t state;
    const char *plain;
    const char *wizard;
};

constexpr torrent_title_t TORRENT_TITLES[] = {
    {.state = TORRENT_DOWNLOADING,
     .plain = "downloading",
     .wizard = "<C><#HL><#HL><#HL><#HL><#HL><#RT></9> Downloading files "
               "<!9><#LT><#HL><#HL><#HL><#HL><#HL>"},
    {.state = TORRENT_CHECKING,
     .plain = "checking",
     .wizard = "<C><#HL><#HL><#HL><#HL><#HL><#HL><#HL><#RT></9> Checking file "
               "<!9><#LT><#HL><#HL><#HL><#HL><#HL><#HL><#HL>"},
    {.state = TORRENT_COMPLETED,
     .plain = "completed",
     .wizard = "<C><#HL><#HL><#HL><#HL><#RT></9> Completed downloading "
               "<!9><#LT><#HL><#HL><#HL><#HL>"},
    {.state = TORRENT_CONNECTING,
     .plain = "connecting",
     .wizard = "<C><#HL><#HL><#HL><#HL><#HL><#HL><#HL><#HL><#RT></9> Connecting "
               "<!9><#LT><#HL><#HL><#HL><#HL><#HL><#HL><#HL><#HL>"},
    {.state = TORRENT_METADATA,
     .plain = "",
     .wizard = "<C><#RT></9> Downloading metadata <!9><#LT>"},
    {.state = TORRENT_ALLOCATING, .plain = "Allocating", .wizard = "Allocating"},
};

// Idle and started, and any state without a title of its own.
constexpr torrent_title_t TORRENT_STARTING_TITLE = {
    .state = TORRENT_STARTED,
    .plain = "starting download",
    .wizard = "<C><#HL><#HL><#HL><#HL><#HL><#RT></9> Starting download "
              "<!9><#LT><#HL><#HL><#HL><#HL><#HL>"};

const torrent_title_t &title_of(torrent_state_t state) {
    for (const auto &t : TORRENT_TITLES)
        if (t.state == state)
            return t;
    return TORRENT_STARTING_TITLE;
}

using steady = std::chrono::steady_clock;
constexpr auto PASS = std::chrono::seconds(1);

// Drains the pending alerts. false when one of them ends the download;
// *finished when the torrent has just completed.
bool drain_alerts(const std::string &payload, bool *finished) {
    torrent_event_t event;
    while (torrent_poll_alert(&event) == 1) {
        if (event == TORRENT_EVENT_FINISHED)
            *finished = true;
        if (event == TORRENT_EVENT_NONE || event == TORRENT_EVENT_FINISHED)
            continue;
        // Named by the payload in the save directory: the file system that
        // is full (not the one of the torrent file).
        if (event == TORRENT_EVENT_FILE_ERROR && torrent_disk_full())
            log_message(LOG_WARN, "[transport] cannot write to file %s (%s)",
                        util_sanitize_text(payload).c_str(), "No space left on device");
        return false;
    }
    return true;
}

// What the loop of one torrent reports to and listens on.
struct torrent_transfer_t {
    std::string payload;  // its path in the save directory
    progress_fn_t progress;
    tui_form_t *dialog;
    int console;
    int input[2];
    int input_count;
    steady::time_point next_report;

    void report() {
        torrent_report_progress(progress, console);
        next_report = steady::now() + PASS;
    }
};

// Waits up to the next report (an alert, a signal or input ends the wait
// early), then reports when it is time. true when the download is cancelled.
bool wait_pass(torrent_transfer_t &t) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(t.next_report - steady::now());
    bool has_input = torrent_wait(static_cast<int>(std::max<long>(0, left.count())), t.input,
                                  t.input_count) == 1;
    transfer_follow_stop();
    t.input_count = transfer_drop_closed_inputs(t.input, t.input_count);
    if (transfer_cancel_requested(t.dialog, has_input))
        return true;
    if (t.dialog != nullptr && has_input)
        return false;  // no report in a pass that had input
    if (steady::now() >= t.next_report) {
        torrent_start_writeback();
        t.report();
    }
    return false;
}

// The passes until the torrent has completed (OP_DONE), an alert ended it
// (OP_ERROR) or it was cancelled.
op_result_t run_passes(torrent_transfer_t &t) {
    while (!torrent_is_finished()) {
        bool finished = false;
        if (!drain_alerts(t.payload, &finished))
            return OP_ERROR;
        if (finished)
            t.report();  // the last report of the pass carries the completed title
        if (torrent_is_finished())
            break;
        if (wait_pass(t))
            return OP_CANCELLED;
    }
    return OP_DONE;
}

}  // namespace

void torrent_report_progress(progress_fn_t progress, int console) {
    if (progress == nullptr)
        return;
    float fraction = 0;
    torrent_state_t state = TORRENT_IDLE;
    torrent_stats_t stats{};
    torrent_get_status(&fraction, &state, &stats);
    const torrent_title_t &title = title_of(state);
    const char *text = console ? title.plain : title.wizard;
    if (state == TORRENT_CHECKING)
        progress(text, 1.0, fraction, stats.download_rate);
    else
        progress(text, static_cast<double>(stats.total_wanted),
                 static_cast<double>(stats.total_done), stats.download_rate);
}

op_result_t torrent_download(char *path, const char *save_dir, context_t *ctx,
                             progress_fn_t progress, tui_form_t *dialog) {
    // The torrent file is named after a file of the index.
    log_message(LOG_INFO, "[transport] download %s", util_sanitize_text(path).c_str());
    if (util_mkdir_p(save_dir) != 0)
        return OP_ERROR;
    if (torrent_start(path, save_dir, ctx) != 0) {
        log_message(LOG_WARN, "[transport] error starting download (%s)", torrent_last_error());
        return OP_ERROR;
    }
    torrent_transfer_t transfer{.payload = torrent_payload_path(save_dir, path),
                                .progress = progress,
                                .dialog = dialog,
                                .console = dialog == nullptr ? 1 : 0,
                                .input = {-1, -1},
                                .input_count = 0,
                                .next_report = {}};
    transfer.input_count = transfer_input_fds(dialog, transfer.input);
    transfer.report();
    op_result_t result = run_passes(transfer);

    // A cancel keeps its own line as the last message: what the alerts still
    // pending say no longer matters.
    bool finished = false;
    if (result == OP_DONE && !drain_alerts(transfer.payload, &finished))
        result = OP_ERROR;
    torrent_stop();
    if (result == OP_DONE)
        ctx_copy_field(path, CTX_PATH_SIZE, transfer.payload.c_str());
    return result;
}
