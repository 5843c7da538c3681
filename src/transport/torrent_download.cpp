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
    const std::string payload = torrent_payload_path(save_dir, path);
    const int console = dialog == nullptr ? 1 : 0;
    int input[2];
    int input_count = transfer_input_fds(dialog, input);
    torrent_report_progress(progress, console);
    steady::time_point next_report = steady::now() + PASS;

    bool cancelled = false;
    while (!cancelled && !torrent_is_finished()) {
        bool finished = false;
        if (!drain_alerts(payload, &finished)) {
            torrent_stop();
            return OP_ERROR;
        }
        if (finished) {
            // The last report of the pass carries the completed title.
            torrent_report_progress(progress, console);
            next_report = steady::now() + PASS;
        }
        if (torrent_is_finished())
            break;
        // Up to the next report; an alert, a signal or input ends it early.
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(next_report - steady::now());
        bool has_input = torrent_wait(static_cast<int>(std::max<long>(0, left.count())), input,
                                      input_count) == 1;
        input_count = transfer_drop_closed_inputs(input, input_count);
        if (transfer_cancel_requested(dialog, has_input)) {
            cancelled = true;
            continue;
        }
        if (dialog != nullptr && has_input)
            continue;  // no report in a pass that had input
        if (steady::now() >= next_report) {
            torrent_start_writeback();
            torrent_report_progress(progress, console);
            next_report = steady::now() + PASS;
        }
    }

    // A cancel keeps its own line as the last message: what the alerts still
    // pending say no longer matters.
    bool finished = false;
    if (!cancelled && !drain_alerts(payload, &finished)) {
        torrent_stop();
        return OP_ERROR;
    }
    torrent_stop();
    if (cancelled)
        return OP_CANCELLED;
    ctx_copy_field(path, CTX_PATH_SIZE, payload.c_str());
    return OP_DONE;
}
