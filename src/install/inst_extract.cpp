// Extraction of the product's self-extracting archive into a new directory
// under the temporary directory, with its progress and the cancel.
#include <fcntl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/log.h"
#include "core/util.h"
#include "index/catalogue.h"
#include "index/version_dir.h"
#include "install/install.h"
#include "tui/dialogs/console_progress.h"

int g_extract_poll_ms = 1000;

namespace {

const char *const EXTRACT_CANCEL_QUESTION = "<C> Cancel extraction?  ";
const char *const CONSOLE_PREFIX = "Extracting sfx archive";
// How long a cancelled archive may take to go before it is killed.
constexpr auto CANCEL_GRACE = std::chrono::seconds(10);

// The progress display of the front end: the dialog, or the console line.
class extract_display {
public:
    explicit extract_display(tui_form_t *form) : form_(form), ops_(inst_dialog_ops()) {
        if (form_ == nullptr) {
            ui_console_line_begin(CONSOLE_PREFIX);
            return;
        }
        if (ops_ != nullptr && (dialog_ = ops_->create_simple("Extracting")) != nullptr) {
            ops_->set_file_text(dialog_, "Please wait ...");
            ops_->redraw(dialog_);
        }
    }
    ~extract_display() {
        if (form_ == nullptr)
            ui_console_line_end();
        else if (dialog_ != nullptr)
            ops_->destroy(dialog_, form_);
    }
    extract_display(const extract_display &) = delete;
    extract_display &operator=(const extract_display &) = delete;

    tui_form_t *dialog() const { return dialog_; }
    // The keyboard and the mouse connection, in the wizard only.
    int input_fds(int fds[2]) const { return transfer_input_fds(dialog_, fds); }
    bool cancel_confirmed() const {
        return transfer_dialog_ops()->poll_cancel(dialog_, EXTRACT_CANCEL_QUESTION) == 1;
    }

private:
    tui_form_t *form_;
    const install_dialog_ops_t *ops_;
    tui_form_t *dialog_ = nullptr;
};

struct fd_closer {
    int fd;
    ~fd_closer() {
        if (fd >= 0)
            close(fd);
    }
};

// Ends a cancelled archive, or what a failed one left running: SIGTRAP to
// its process group, SIGKILL to what is left of it after the grace period.
void stop_archive(pid_t pid) { inst_end_archive_group(pid, CANCEL_GRACE); }

// The extraction directory of an extraction that did not complete goes, once
// nothing of the archive's group can write into it any more.
struct unfinished_set {
    context_t *ctx;
    bool completed = false;
    ~unfinished_set() {
        if (!completed)
            inst_remove_extracted_set(ctx);
    }
};

// Watches the archive until it ends or the user cancels: OP_CANCELLED, or
// OP_DONE with its wait status in *wait_status (OP_ERROR when the wait
// failed). Once its output has ended the archive is looked at often, so its
// exit is seen at once, and a cancel still reaches one that goes on running.
op_result_t watch_archive(pid_t pid, int out_fd, const extract_display &display,
                          int *wait_status) {
    constexpr int AFTER_OUTPUT_POLL_MS = 50;
    int input[2];
    int input_count = display.input_fds(input);
    bool output_open = true;
    for (;;) {
        // A terminal or mouse connection that hung up ends every wait at once.
        input_count = transfer_drop_closed_inputs(input, input_count);
        fd_set ready;
        FD_ZERO(&ready);
        int top = -1;
        if (output_open) {
            FD_SET(out_fd, &ready);
            top = out_fd;
        }
        for (int i = 0; i < input_count; ++i) {
            FD_SET(input[i], &ready);
            top = input[i] > top ? input[i] : top;
        }
        const int poll_ms = output_open ? g_extract_poll_ms : AFTER_OUTPUT_POLL_MS;
        struct timeval wait = {.tv_sec = poll_ms / 1000, .tv_usec = poll_ms % 1000 * 1000};
        int n = select(top + 1, &ready, nullptr, nullptr, &wait);
        transfer_follow_stop();
        // A key goes before the output, which an archive may keep waiting
        // without pause. A termination signal cancels in the wizard too:
        // the archive's group must not outlive the program.
        bool key_waits = false;
        for (int i = 0; n > 0 && i < input_count; ++i)
            key_waits = key_waits || FD_ISSET(input[i], &ready);
        if (ctx_terminate_requested() || (key_waits && display.cancel_confirmed())) {
            log_message(LOG_INFO, "[general] extraction process was terminated by user");
            return OP_CANCELLED;
        }
        bool had_output = false;
        if (n > 0 && output_open && FD_ISSET(out_fd, &ready)) {
            had_output = true;
            if (inst_read_progress(display.dialog(), out_fd) == 3) {
                output_open = false;
                had_output = false;  // the output ends with the archive: look now
            }
        }
        // The output is read to its end first; an archive that has ended
        // while something of its group still holds the pipe ends the watch.
        if (!had_output) {
            pid_t r = waitpid(pid, wait_status, WNOHANG);
            if (r == pid)
                return OP_DONE;
            if (r < 0 && errno != EINTR)
                return OP_ERROR;
        }
    }
}

void log_extract_error(const std::string &shown, int err) {
    log_message(LOG_WARN, "[general] error extracting file %s (%s)", shown.c_str(), strerror(err));
}

// 0 when the archive is there and is the one downloaded, never a file that a
// link planted in the download directory points to; else -1, logged.
int check_archive(const std::string &archive, const std::string &shown, const context_t *ctx) {
    if (!archive.empty() && util_refuse_link_below(ctx->download_dir, archive) != 0)
        return -1;
    struct stat st {};
    if (archive.empty() || stat(archive.c_str(), &st) != 0) {
        log_extract_error(shown, archive.empty() ? ENOENT : errno);
        return -1;
    }
    return 0;
}

// A new directory under the temporary directory for the extracted set; -1,
// logged, when none can be made.
int make_extract_dir(context_t *ctx) {
    std::string templ = std::string(ctx->temp_dir) + "/extracted.sfx-XXXXXX";
    const bool too_long = templ.size() > CTX_PATH_SIZE - 2;
    if (too_long || mkdtemp(templ.data()) == nullptr) {
        log_message(LOG_WARN, "[general] can't create temporary directory (%s)",
                    strerror(too_long ? ENAMETOOLONG : errno));
        return -1;
    }
    // The user's temporary directory stays the setting; the extracted set
    // has a field of its own.
    ctx_set_field(ctx->extract_dir, templ.c_str());
    return 0;
}

// Starts the archive on dir in a session of its own, its output on a pipe
// whose read end output takes; -1, logged, when it could not start.
int start_archive(const std::string &archive, const std::string &shown, const char *dir,
                  pid_t *pid, fd_closer *output) {
    int out[2];
    int fork_failed = 0;
    if (pipe2(out, O_CLOEXEC) != 0) {
        log_extract_error(shown, errno);
        return -1;
    }
    output->fd = out[0];
    int spawned = inst_spawn({archive, "-p", "-d", dir, "--extract"}, out[1], INST_NEW_SESSION,
                             pid, &fork_failed);
    int err = errno;
    close(out[1]);
    if (spawned != 0) {
        log_extract_error(shown, err);
        return -1;
    }
    return 0;
}

// The extraction's result from the archive's wait status.
op_result_t archive_outcome(int status, const std::string &shown) {
    if (WIFSIGNALED(status)) {
        log_message(LOG_WARN, "[general] extraction process finished abnormally.");
        return OP_ERROR;
    }
    if (WEXITSTATUS(status) != 0) {
        log_message(LOG_WARN, "[general] error extracting file %s (exit code %d)", shown.c_str(),
                    WEXITSTATUS(status));
        return OP_ERROR;
    }
    return OP_DONE;
}

}  // namespace

std::string inst_archive_path(const context_t *ctx) {
    if (vec_count(ctx->selected_versions) == 0)
        return {};
    const version_t *v = vec_at<version_t>(ctx->selected_versions, 0);
    std::string dir = util_version_dir(ctx, v);
    if (dir.empty())
        return {};
    // The download keeps the name that the torrent gives the payload, which
    // may differ from the index's archive name: what runs is what came. The
    // version's own payload is the first of a run, in its version directory,
    // when it has a torrent file.
    if (!v->torrent_file.empty() && vec_count(ctx->downloaded_files) > 0) {
        const std::string first = vec_text(ctx->downloaded_files, 0);
        if (first.rfind('/') == dir.size() && first.compare(0, dir.size(), dir) == 0)
            return first;
    }
    std::string name = dl_file_name(v->archive_file.c_str());
    if (name.empty())
        return {};
    std::string path = dir + "/" + name;
    if (path.size() > CTX_PATH_SIZE - 1)
        path.resize(CTX_PATH_SIZE - 1);
    return path;
}

int inst_read_progress(tui_form_t *dialog, int fd) {
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf - 1);
    if (n == 0)
        return 3;
    if (n < 0) {
        if (errno == EINTR)
            return 1;
        log_message(LOG_WARN, "[general] general error (%s)", strerror(errno));
        return 3;
    }
    buf[n] = '\0';
    int p = 0;
    if (sscanf(buf, "Progress: %d%%\r", &p) != 1)
        return 1;
    const install_dialog_ops_t *ops = inst_dialog_ops();
    char text[64];
    if (dialog != nullptr && ops != nullptr) {
        const float bar[2] = {100, static_cast<float>(p)};
        ops->set_file_bar(dialog, bar);
        snprintf(text, sizeof text, "              %3.0d%%", p);
        ops->set_file_text(dialog, text);
        ops->redraw(dialog);
    } else {
        snprintf(text, sizeof text, "(%3.0d%%)", p > 100 ? 100 : p);
        ui_console_line_update(text);
    }
    return 1;
}

op_result_t inst_extract_archive(tui_form_t *form, context_t *ctx) {
    const std::string archive = inst_archive_path(ctx);
    // Its name comes from the index or the torrent file.
    const std::string shown = util_sanitize_text(archive);
    if (check_archive(archive, shown, ctx) != 0 || make_extract_dir(ctx) != 0)
        return OP_ERROR;
    unfinished_set set{.ctx = ctx};
    const char *dir = ctx->extract_dir;
    log_message(LOG_INFO, "[general] extracting %s into %s", shown.c_str(), dir);

    extract_display display(form);
    if (util_mkdir_p(dir) != 0 || util_clean_dir(dir) != 0)
        return OP_ERROR;
    dl_make_executable(archive.c_str());
    fd_closer output{-1};
    pid_t pid = -1;
    if (start_archive(archive, shown, dir, &pid, &output) != 0)
        return OP_ERROR;

    int status = 0;
    op_result_t watched = watch_archive(pid, output.fd, display, &status);
    const op_result_t result = watched == OP_CANCELLED ? OP_CANCELLED
                               : watched == OP_DONE    ? archive_outcome(status, shown)
                                                       : OP_ERROR;
    if (result != OP_DONE)
        stop_archive(pid);
    set.completed = result == OP_DONE;
    return result;
}
