// The download driver: every item of a run, torrent file over HTTP then
// payload over BitTorrent, then the update files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/log.h"
#include "core/util.h"
#include "index/catalogue.h"
#include "install/install.h"
#include "transport/http.h"
#include "transport/torrent.h"
#include "tui/dialogs/console_progress.h"

namespace {

struct items_free {
    void operator()(ptr_vector_t *items) const { vec_free(items, dl_item_free); }
};
using item_list_ptr = std::unique_ptr<ptr_vector_t, items_free>;

using text_list_ptr = vec_texts_ptr;

// The dialog's message lines around one text, plain: an item's name is
// shown as the index wrote it, whatever it holds.
text_list_ptr message_lines(const char *text) {
    text_list_ptr lines(vec_new());
    if (lines && (vec_append_text(lines.get(), " ") != 0 ||
                  vec_append_text(lines.get(), text) != 0 ||
                  vec_append_text(lines.get(), " ") != 0))
        lines.reset();
    return lines;
}

// A payload is a file that the download wrote: a link in its place is not.
bool is_present(const std::string &path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The library opens the payload's files by their paths: no link may stand
// on the way to any of them.
int refuse_payload_links(const context_t *ctx, const char *dest_dir, const char *torrent_path) {
    if (util_refuse_link_below(ctx->download_dir, dest_dir) != 0)
        return -1;
    for (const std::string &file : torrent_file_paths(torrent_path))
        if (util_refuse_link_below(ctx->download_dir, std::string(dest_dir) + "/" + file) != 0)
            return -1;
    return 0;
}

// One item: its torrent file, then its payload.
op_result_t fetch_item(const download_item_t *item, context_t *ctx, progress_fn_t progress,
                       char *path) {
    ctx_copy_field(path, CTX_PATH_SIZE, item->url);
    op_result_t result = http_download(path, ctx->meta_dir, ctx, progress, g_download_dialog);
    if (result != OP_DONE)
        return result;
    char torrent_path[CTX_PATH_SIZE];
    ctx_set_field(torrent_path, path);
    if (refuse_payload_links(ctx, item->dest_dir, torrent_path) != 0)
        return OP_ERROR;
    result = torrent_download(path, item->dest_dir, ctx, progress, g_download_dialog);
    if (result != OP_DONE)
        return result;
    return dl_locate_payload(path, torrent_path, item->dest_dir);
}

op_result_t run_items(const ptr_vector_t *items, tui_form_t *form, context_t *ctx) {
    const install_dialog_ops_t *ops = inst_dialog_ops();
    const progress_fn_t progress = form != nullptr ? dl_dialog_progress_cb : dl_console_progress_cb;
    op_result_t result = OP_DONE;
    g_download_progress.file_count = vec_count(items);
    for (int i = 0; i < vec_count(items); ++i) {
        const download_item_t *item = vec_at<download_item_t>(items, i);
        g_download_progress.file_index = i + 1;
        std::string prefix;
        if (form == nullptr) {
            prefix = "[" + std::to_string(i + 1) + "/" + std::to_string(vec_count(items)) + "] " +
                     item->name;
            ui_console_line_begin(prefix.c_str());
        } else if (g_download_dialog != nullptr) {
            text_list_ptr lines = message_lines(item->name);
            if (!lines)
                return OP_ERROR;
            ops->set_messages(g_download_dialog, lines.get());
        }
        char path[CTX_PATH_SIZE];
        result = fetch_item(item, ctx, progress, path);
        if (form == nullptr)
            ui_console_line_end();
        g_download_progress.done_bytes =
            index_add_sizes(g_download_progress.done_bytes, item->size);
        if (result != OP_DONE)
            return result;
        dl_make_executable(path);
        if (vec_append_text(ctx->downloaded_files, path) != 0)
            return OP_ERROR;
    }
    return result;
}

// The update fetches that follow the items, whose result becomes the run's
// when the items are done. They log lines and HTTP statuses of their own: a
// failed run keeps its reason for the caller. A termination signal ends the
// run where it came: after the items that it ended nothing is fetched.
op_result_t fetch_updates_after(op_result_t items, context_t *ctx) {
    if (items != OP_DONE && ctx_terminate_requested())
        return items;
    const std::string failure = log_last_message();
    const int failure_status = http_last_response_code();
    const op_result_t updates = dl_fetch_all_updates(ctx);
    if (items == OP_DONE)
        return updates;
    log_restore_last_message(failure.c_str());
    http_restore_last_response_code(failure_status);
    return items;
}

}  // namespace

op_result_t dl_locate_payload(char *path, const char *torrent_path, const char *dest_dir) {
    const std::string derived = path;
    const std::string derived_name = dl_file_name(path);
    if (util_safe_path_component(derived_name) && is_present(derived))
        return OP_DONE;
    const std::string own = torrent_file_name(torrent_path);
    const std::string own_path = std::string(dest_dir) + "/" + own;
    if (util_safe_path_component(own) && own != derived_name && is_present(own_path)) {
        // Both names come from outside: the index and the torrent file.
        log_message(LOG_WARN, "[general] torrent %s names its payload %s, not %s",
                    util_sanitize_text(torrent_path).c_str(), util_sanitize_text(own).c_str(),
                    util_sanitize_text(derived_name).c_str());
        ctx_copy_field(path, CTX_PATH_SIZE, own_path.c_str());
        return OP_DONE;
    }
    log_message(LOG_WARN, "[general] downloaded file %s is missing",
                util_sanitize_text(derived).c_str());
    return OP_ERROR;
}

void dl_make_executable(const char *path) {
    const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        fchmod(fd, (st.st_mode & 07777) | S_IXUSR);
    close(fd);
}

op_result_t dl_fetch_all_updates(context_t *ctx) {
    for (int i = 0; i < vec_count(ctx->selected_versions); ++i) {
        version_t *v = vec_at<version_t>(ctx->selected_versions, i);
        if (!v->updates.empty() && dl_fetch_updates(v, ctx) == OP_CANCELLED)
            return OP_CANCELLED;
    }
    // A signal that came after the last fetch ends the run all the same: no
    // later step may start on it.
    return transfer_cancel_requested(nullptr, false) ? OP_CANCELLED : OP_DONE;
}

op_result_t dl_download_versions(tui_form_t *form, context_t *ctx) {
    item_list_ptr items(dl_build_items(ctx));
    if (!items)
        return OP_ERROR;
    dl_progress_reset();
    for (int i = 0; i < vec_count(items.get()); ++i)
        g_download_progress.total_bytes = index_add_sizes(
            g_download_progress.total_bytes, vec_at<download_item_t>(items.get(), i)->size);

    const install_dialog_ops_t *ops = inst_dialog_ops();
    if (form != nullptr && ops != nullptr) {
        text_list_ptr lines = message_lines("Please wait ...");
        if (!lines)
            return OP_ERROR;
        g_download_dialog = ops->create_full(lines.get(), "Downloading files");
    }
    vec_free(ctx->downloaded_files, vec_item_free);
    ctx->downloaded_files = vec_new();
    op_result_t result =
        ctx->downloaded_files != nullptr ? run_items(items.get(), form, ctx) : OP_ERROR;

    result = fetch_updates_after(result, ctx);

    if (g_download_dialog != nullptr) {
        ops->destroy(g_download_dialog, form);
        g_download_dialog = nullptr;
    }
    if (result == OP_DONE && vec_count(ctx->downloaded_files) != vec_count(items.get()))
        result = OP_ERROR;
    return result;
}
