// BitTorrent transport: one process-wide session of the library, one torrent
// at a time, its alerts turned into the program's events and log lines, and a
// fast-resume file beside each completed payload.
//
// Ownership: the session is made on first use and destroyed at exit; the
// active torrent lives from a successful torrent_start to torrent_stop. The
// wrapper is the only code that calls the library, and the library's
// exceptions end at its border. Callers own every buffer and form they pass.
// Main thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "core/context.h"
#include "transport/progress.h"

enum torrent_state_t {
    TORRENT_IDLE = 0,  // no active torrent
    TORRENT_DOWNLOADING = 1,
    TORRENT_CHECKING = 2,
    TORRENT_COMPLETED = 3,
    TORRENT_CONNECTING = 4,
    TORRENT_METADATA = 5,
    TORRENT_ALLOCATING = 6,
    TORRENT_STARTED = 7,  // added, no status seen yet
};

enum torrent_event_t {
    TORRENT_EVENT_NONE = 0,  // information, or a failure that still leaves a source
    TORRENT_EVENT_LISTEN_FAILED = 2,
    TORRENT_EVENT_FILE_ERROR = 3,
    TORRENT_EVENT_TRACKER_FAILED = 5,
    TORRENT_EVENT_FINISHED = 6,
    TORRENT_EVENT_PEERS_UNREACHABLE = 7,
    TORRENT_EVENT_WEBSEED_FAILED = 8,
};

enum torrent_source_t { TORRENT_SOURCE_WEBSEED, TORRENT_SOURCE_TRACKER };

struct torrent_stats_t {
    int64_t total_wanted;  // bytes of the payload wanted
    int64_t total_done;    // bytes of the payload on disk
    float download_rate;   // bytes per second, protocol included
};

// 0 started; 1 failed (reason in torrent_last_error) or a torrent is active.
int torrent_start(const char *torrent_path, const char *save_dir, const context_t *ctx);
// 0 when no alert was pending; 1 when one was handled and *event set.
int torrent_poll_alert(torrent_event_t *event);
// Waits up to timeout_ms for an alert or for input on fds; 1 when one of
// the fds is readable, else 0. A signal ends the wait early.
int torrent_wait(int timeout_ms, const int *fds, int fd_count);
int torrent_get_status(float *progress, torrent_state_t *state, torrent_stats_t *stats);
int torrent_get_progress(float *progress, torrent_state_t *state);
// 1 once the torrent has completed and its fast-resume file is settled.
int torrent_is_finished();
void torrent_stop();
// While downloading, starts writing what has come to disk without waiting:
// the end of the download then waits only for the last of it.
void torrent_start_writeback();
const char *torrent_last_error();
// 1 when the last file error was a full disk.
int torrent_disk_full();

// Fetches the payload that a torrent file describes into save_dir. path is
// a CTX_PATH_SIZE buffer with the torrent file's path; on OP_DONE it holds
// the payload's path. The loop stops on the termination flag; with a dialog
// it also asks the dialog whether to cancel.
op_result_t torrent_download(char *path, const char *save_dir, context_t *ctx,
                             progress_fn_t progress, tui_form_t *dialog);
// The name that a torrent file gives its payload (the library's sanitised
// form); empty when the file can't be read as a torrent.
std::string torrent_file_name(const char *torrent_path);
// The payload's files as the library writes them, relative to the save
// directory (pad files left out); empty when the file can't be read.
std::vector<std::string> torrent_file_paths(const char *torrent_path);

// Calls the progress function once with the torrent's state; console: plain
// titles, else titles with screen markup.
void torrent_report_progress(progress_fn_t progress, int console);

// The session's listen interfaces: ports 6881 and up on every IPv4 address
// ("0.0.0.0:6881"), taken at every start; tests point it elsewhere.
extern const char *g_torrent_listen_interfaces;
// Seconds between two tries of a web seed that could not be reached (15);
// tests shorten it.
extern int g_torrent_webseed_retry_seconds;
// Seconds a web seed's connection may go without an answer before it is
// dropped and counted as a failed try (the library's 20); tests shorten it.
extern int g_torrent_webseed_timeout_seconds;
// The clock of the tracker grace period (time); tests point it elsewhere.
extern time_t (*g_torrent_clock)(time_t *);
