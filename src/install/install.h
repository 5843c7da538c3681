// Download and installation: the download driver (items of a run, their
// directories, the progress texts), the small repository fetches (index,
// single file, hardware list, update lists), the extraction of the product's
// self-extracting archive and the launch of its installer.
//
// Ownership: download_item_t records are made by dl_item_new and freed by
// dl_item_free (which frees url, name and the record); a run's item list
// lives inside dl_download_versions. downloaded_files in the context is
// replaced by every run and owns its texts. g_download_dialog is borrowed
// from the progress-dialog operations for the time of one run or fetch.
// Children (the archive, the installer) are waited for before the calls
// return; none outlives them except the installer's own children, and those
// of an archive that completed. The extraction directory belongs to the
// installer once the extraction completed; on every other road the
// extraction or the installer launch removes it.
//
// Front ends: with no form (the unattended mode) progress goes to the console
// line. With a form, the dialog calls go through install_dialog_ops_t, which
// the wizard installs; without it a form gets no dialog. The cancel question
// is the transports' (transfer_dialog_ops_t, transport/progress.h).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "core/vector.h"
#include "transport/progress.h"

struct version_t;
struct template_t;
struct index_entry_t;

struct download_item_t {
    char *url;                      // repository URL, "/" and the torrent file, owned
    char *name;                     // shown while the file downloads, owned
    char dest_dir[CTX_PATH_SIZE];   // receives the payload
    int64_t size;                   // the entry's archive size
};

struct download_progress_t {
    int64_t done_bytes;   // sizes of the items already handled in this run
    int64_t total_bytes;  // sizes of all items of this run
    int file_index;       // 1-based number of the item being fetched
    int file_count;       // items of this run
};

extern download_progress_t g_download_progress;
extern tui_form_t *g_download_dialog;

// The progress dialog as the download driver and the extraction use it,
// installed by the wizard. Message lines are plain text, names from the
// index among them: the front end shows each as written on one row. Titles
// and the file and overall texts are markup. The dialog copies them all.
struct install_dialog_ops_t {
    tui_form_t *(*create_full)(const ptr_vector_t *messages, const char *title);
    tui_form_t *(*create_simple)(const char *title);
    void (*set_messages)(tui_form_t *dialog, const ptr_vector_t *messages);
    void (*set_title)(tui_form_t *dialog, const char *text);
    void (*set_file_text)(tui_form_t *dialog, const char *text);
    void (*set_total_text)(tui_form_t *dialog, const char *text);
    void (*set_file_bar)(tui_form_t *dialog, const float bar[2]);   // {total, done}
    void (*set_total_bar)(tui_form_t *dialog, const float bar[2]);  // {total, done}
    void (*redraw)(tui_form_t *dialog);
    // Destroys the dialog and refreshes the form that it covered.
    void (*destroy)(tui_form_t *dialog, tui_form_t *form);
    // Shows a message over the form and waits for it to be closed.
    void (*error_dialog)(tui_form_t *form, const char *message);
};
void inst_set_dialog_ops(const install_dialog_ops_t *ops);
const install_dialog_ops_t *inst_dialog_ops();

// The download driver.
op_result_t dl_download_versions(tui_form_t *form, context_t *ctx);
// The update lists of the selected versions, after every run, a failed or
// cancelled one too. OP_CANCELLED once a termination signal has come (the
// fetch that it found cancelled, none after it), else OP_DONE: a missing
// update is only warned about.
op_result_t dl_fetch_all_updates(context_t *ctx);
download_item_t *dl_item_new(const index_entry_t *entry, const version_t *version,
                             const context_t *ctx, const char *subdir);
void dl_item_free(void *item);
// -1 when memory runs out (the items appended before stay).
int dl_add_template_items(ptr_vector_t *items, const template_t *tmpl, const version_t *version,
                          const context_t *ctx);
// The items of a run in download order; none when memory runs out.
ptr_vector_t *dl_build_items(const context_t *ctx);
// The selected versions that a run fetches, from the first on (each gets its
// README once the run is done).
int dl_fetched_version_count(const context_t *ctx);
// The repository URL followed by path (the index, a hardware list); a
// repository written with a trailing "/" gives no "//" before a path that
// starts with one.
std::string dl_repository_glue(std::string_view path, const context_t *ctx);
// The repository URL, "/" and path (the torrent files), glued as above.
std::string dl_repository_url(const char *path, const context_t *ctx);
// Finds the payload that a torrent reported done. path (CTX_PATH_SIZE)
// holds the path derived from the torrent file's name; when nothing is
// there, the torrent's own name in dest_dir is taken, with a warning, and
// path holds that. OP_ERROR when neither is on disk.
op_result_t dl_locate_payload(char *path, const char *torrent_path, const char *dest_dir);
// The archive runs once installed: its owner may execute it. A mode that
// can't be read is left as it is, and nothing is changed through a link.
void dl_make_executable(const char *path);
// The text after a URL's or path's last "/", or empty when that is no file
// name ("", "." or "..").
std::string dl_file_name(const char *url);

void dl_progress_reset();
void dl_format_file_progress(char *buf, size_t size, double total, double done, double rate,
                             int with_eta);
void dl_format_total_progress(char *buf, size_t size, double total, double done, double rate,
                              int with_eta);
void dl_dialog_progress_cb(const char *title, double total, double done, double rate);
void dl_console_progress_cb(const char *title, double total, double done, double rate);

// The repository fetches.
op_result_t dl_fetch_file(tui_form_t *form, char *url, context_t *ctx);
op_result_t dl_fetch_index(tui_form_t *form, char *out, context_t *ctx);
// With a form, the fetch shows the progress dialog over it and can be
// cancelled there (OP_CANCELLED); without one it shows nothing.
op_result_t dl_fetch_hcl_file(version_t *version, context_t *ctx, tui_form_t *form = nullptr);
// A termination signal ends it with the fetch that it cancelled.
op_result_t dl_fetch_updates(version_t *version, context_t *ctx);
// The URLs of an update list's entries, trimmed; an entry without text gives
// an empty one. -1 for a document that does not parse or has another root.
int dl_parse_update_list(const char *path, std::vector<std::string> *urls);

// Extraction and the installer. The termination flag cancels the
// extraction as the dialog's question does (the archive's group ended).
op_result_t inst_extract_archive(tui_form_t *form, context_t *ctx);
// Does not return once the installer ran; OP_ERROR when it could not. With
// a form (the wizard) it may ask questions: its standard input is the
// terminal that the dialog's keys come from, as the wizard left it.
op_result_t inst_run_installer(tui_form_t *form, context_t *ctx,
                               const ptr_vector_t *installer_opts);
int inst_read_progress(tui_form_t *dialog, int fd);
// Ends what is left of an archive's process group: SIGTRAP to it, SIGKILL
// to what still runs after the grace; returns once none of it runs (or a
// few seconds after the SIGKILL), its leader reaped while it is our child.
// A group that has gone is sent nothing.
void inst_end_archive_group(pid_t group, std::chrono::milliseconds grace);
// Removes the extracted set of a road on which no installer takes it away,
// and forgets it (extract_dir empty); the last log message stays the
// reason that the road ended.
void inst_remove_extracted_set(context_t *ctx);
// How long the extraction waits for the archive's output before it looks at
// the archive's exit and the termination flag again (1,000 ms); tests
// lengthen it.
extern int g_extract_poll_ms;
// The archive to run for the first selected version: its payload listed
// first in downloaded_files, else the index's archive name in its version
// directory; empty without one.
std::string inst_archive_path(const context_t *ctx);

// The installer's argument vector, and the eleven texts of its log line
// (the proxy password masked there).
struct inst_command_t {
    std::vector<std::string> argv;
    std::string shown[11];
};
inst_command_t inst_installer_command(const context_t *ctx, const ptr_vector_t *installer_opts,
                                      int console);

// The child processes: standard input from in_fd, standard output and error
// to out_fd, no other descriptor, optionally in a session of their own (whose
// process group a cancel signals whole). 0 with *pid set; -1 with
// *fork_failed telling whether the child could not be made (else it could
// not execute argv[0]) and errno set to the reason.
constexpr int INST_INPUT_NULL = -1;        // in_fd: standard input from /dev/null
constexpr int INST_OUTPUT_INHERITED = -1;  // out_fd: standard output and error are ours
enum inst_session_t { INST_SAME_SESSION = 0, INST_NEW_SESSION = 1 };
int inst_spawn(const std::vector<std::string> &argv, int out_fd, inst_session_t session,
               pid_t *pid, int *fork_failed, int in_fd = INST_INPUT_NULL);
// Closes the descriptors from first to last one by one, as far as any can be
// open: what inst_spawn's child does where the kernel has no close_range.
// Async-signal-safe.
void inst_close_each(unsigned first, unsigned last);
