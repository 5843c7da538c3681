// http_download: the target file, the handle's options, and the commit of the
// body once the transfer succeeded.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "core/log.h"
#include "core/owners.h"
#include "core/util.h"
#include "transport/curl_owners.h"
#include "transport/http.h"

namespace {

// Where the body goes while it arrives: a hidden file beside the target, so
// that an error page or a cut transfer never replaces a good file.
struct http_write_target_t {
    const char *path;  // the target, borrowed
    std::string temp_path;
    FILE *file;  // none until the first data arrives
};

struct http_progress_ctx_t {
    progress_fn_t fn;
    CURL *easy;
};

// libcurl is initialised once per process and cleaned up at exit.
void http_global_init() {
    static const struct curl_global {
        curl_global() { curl_global_init(CURL_GLOBAL_ALL); }
        ~curl_global() { curl_global_cleanup(); }
    } once;
}

// Opens a new file beside path; -1 with errno set when none can be made.
int open_temp_beside(const std::string &path, std::string *temp_path) {
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // Room for the suffix within a name's 255 bytes.
    base = base.substr(0, 200);
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temp_path = dir + "." + base + "." + std::to_string(getpid()) + "-" +
                     std::to_string(++counter) + ".part";
        int fd = open(temp_path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The PID in the name of a temporary that open_temp_beside made
// (".NAME.PID-N.part"); 0 for any other name.
pid_t temp_owner(std::string_view name) {
    constexpr std::string_view SUFFIX = ".part";
    auto digits = [](std::string_view text, size_t most) {
        return !text.empty() && text.size() <= most &&
               text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (name.size() <= SUFFIX.size() || name[0] != '.' || !name.ends_with(SUFFIX))
        return 0;
    name.remove_suffix(SUFFIX.size());
    const size_t dash = name.rfind('-');
    if (dash == std::string_view::npos || !digits(name.substr(dash + 1), 10))
        return 0;
    const size_t dot = name.rfind('.', dash);
    if (dot == std::string_view::npos || dot == 0 ||
        !digits(name.substr(dot + 1, dash - dot - 1), 9))
        return 0;
    return static_cast<pid_t>(std::stol(std::string(name.substr(dot + 1, dash - dot - 1))));
}

// Removes the temporaries in dir whose processes are gone: one that was
// killed midway had no chance to. A live process keeps its own.
void remove_stale_temps(const std::string &dir) {
    dir_ptr d(opendir(dir.empty() ? "." : dir.c_str()));
    if (!d)
        return;
    while (const struct dirent *e = readdir(d.get())) {
        const pid_t owner = temp_owner(e->d_name);
        if (owner > 0 && kill(owner, 0) != 0 && errno == ESRCH)
            unlinkat(dirfd(d.get()), e->d_name, 0);
    }
}

size_t http_write_cb(char *data, size_t size, size_t count, void *userdata) {
    auto *target = static_cast<http_write_target_t *>(userdata);
    if (target->file == nullptr) {
        int fd = open_temp_beside(target->path, &target->temp_path);
        if (fd >= 0) {
            // A replaced file keeps its permissions, as if written in place;
            // a replaced link gives none of its target's.
            struct stat st {};
            if (lstat(target->path, &st) == 0 && S_ISREG(st.st_mode))
                fchmod(fd, st.st_mode & 07777);
            target->file = fdopen(fd, "wb");
            if (target->file == nullptr) {
                int err = errno;
                close(fd);
                unlink(target->temp_path.c_str());
                errno = err;
            }
        }
        if (target->file == nullptr) {
            target->temp_path.clear();
            log_message(LOG_WARN, "[transport] cannot open file %s for writing (%s)",
                        util_sanitize_text(target->path).c_str(), strerror(errno));
            return CURL_WRITEFUNC_ERROR;
        }
    }
    size_t written = fwrite(data, size, count, target->file);
    if (ferror(target->file)) {
        log_message(LOG_WARN, "[transport] cannot write to file %s (%s)",
                    util_sanitize_text(target->path).c_str(), strerror(errno));
        clearerr(target->file);
        return CURL_WRITEFUNC_ERROR;
    }
    return written * size;
}

int http_progress_cb(void *clientp, curl_off_t dltotal, curl_off_t dlnow, curl_off_t,
                     curl_off_t) {
    auto *p = static_cast<http_progress_ctx_t *>(clientp);
    if (p == nullptr || p->fn == nullptr)
        return 0;
    curl_off_t speed = 0;
    curl_easy_getinfo(p->easy, CURLINFO_SPEED_DOWNLOAD_T, &speed);
    p->fn(nullptr, static_cast<double>(dltotal), static_cast<double>(dlnow),
          static_cast<double>(speed));
    return 0;
}

// Ends the body's file: it becomes the target when keep is set, else it goes.
// false when the data could not be made safe on disk.
bool finish_target(http_write_target_t *target, bool keep) {
    if (target->file == nullptr)
        return true;
    bool ok = true;
    if (keep && (fflush(target->file) != 0 || fdatasync(fileno(target->file)) != 0))
        ok = false;
    int err = errno;
    if (fclose(target->file) != 0 && ok) {
        ok = false;
        err = errno;
    }
    target->file = nullptr;
    if (keep && ok && rename(target->temp_path.c_str(), target->path) != 0) {
        ok = false;
        err = errno;
    }
    if (keep && !ok)
        log_message(LOG_WARN, "[transport] cannot write to file %s (%s)",
                    util_sanitize_text(target->path).c_str(), strerror(err));
    if (!keep || !ok)
        unlink(target->temp_path.c_str());
    return ok;
}

// Makes the target's directory and clears it of stale temporaries; -1,
// logged, when the path is too long or the directory can't be made.
int prepare_target(const std::string &path) {
    if (path.size() > CTX_PATH_SIZE - 1) {
        log_message(LOG_WARN, "[transport] cannot open file %s for writing (%s)",
                    util_sanitize_text(path).c_str(), strerror(ENAMETOOLONG));
        return -1;
    }
    const size_t slash = path.rfind('/');
    const std::string dir = slash != std::string::npos ? path.substr(0, slash + 1) : "";
    if (!dir.empty() && util_mkdir_p(dir.c_str()) != 0) {
        int err = errno;
        log_message(LOG_WARN, "[transport] error creating path %s (%s)",
                    util_sanitize_text(dir).c_str(), strerror(err));
        return -1;
    }
    remove_stale_temps(dir);
    return 0;
}

// The proxy credential ("login:password") as libcurl takes it: libcurl
// URL-decodes both halves (also when they are set apart), so each goes
// encoded and reaches the proxy byte for byte as typed ("%41" would go out
// as "A"). Basic authentication joins them again at a ":", so a ":" in the
// login splits nothing that the proxy sees.
std::string proxy_userpwd(const std::string &credential) {
    auto encoded = [](const std::string &text) {
        curl_text_ptr e(curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size())));
        return e ? std::string(e.get()) : std::string();
    };
    const size_t colon = credential.find(':');
    if (colon == std::string::npos)
        return encoded(credential);
    return encoded(credential.substr(0, colon)) + ":" + encoded(credential.substr(colon + 1));
}

// The transfer's options: the URL and what it may lead to, where the body
// and the progress go, the proxy and the repository's login.
void set_transfer_options(CURL *e, const char *url, const context_t *ctx,
                          http_write_target_t *target, http_progress_ctx_t *progress) {
    if (ctx->log_stream != nullptr)
        curl_easy_setopt(e, CURLOPT_STDERR, ctx->log_stream);
    curl_easy_setopt(e, CURLOPT_URL, url);
    // Update URLs come from outside data: nothing but HTTP and HTTPS.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, http_write_cb);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, target);
    curl_easy_setopt(e, CURLOPT_DNS_CACHE_TIMEOUT, 3L);
    // A stalled transfer ends instead of waiting for ever.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 120L);
    if (progress->fn != nullptr) {
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, progress);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, http_progress_cb);
    }
    // The proxy setting is the only proxy: an empty one also turns off the
    // environment's proxy variables.
    curl_easy_setopt(e, CURLOPT_PROXY, ctx->proxy);
    curl_easy_setopt(e, CURLOPT_NOPROXY, "");
    curl_easy_setopt(e, CURLOPT_PROXYPORT, 1080L);
    if (ctx->proxy_credential[0] != '\0')
        curl_easy_setopt(e, CURLOPT_PROXYUSERPWD, proxy_userpwd(ctx->proxy_credential).c_str());
    http_apply_repository_login(e, url, ctx);
}

}  // namespace

std::string http_target_path(const char *url, const char *dest_dir) {
    const char *slash = strrchr(url, '/');
    const char *base = slash != nullptr ? slash + 1 : url;
    if (dest_dir == nullptr)
        return base;
    return std::string(dest_dir) + "/" + base;
}

op_result_t http_download(char *url, const char *dest_dir, context_t *ctx, progress_fn_t progress,
                          tui_form_t *dialog) {
    if (url == nullptr || url[0] == '\0')
        return OP_ERROR;
    const std::string path = http_target_path(url, dest_dir);
    if (prepare_target(path) != 0)
        return OP_ERROR;

    http_global_init();
    if (const transfer_dialog_ops_t *ops = transfer_dialog_ops();
        dialog != nullptr && ops != nullptr && ops->hide_cursor != nullptr)
        ops->hide_cursor();
    curl_easy_ptr easy(curl_easy_init());
    if (!easy)
        return OP_ERROR;
    http_write_target_t target{path.c_str(), "", nullptr};
    http_progress_ctx_t progress_ctx{progress, easy.get()};
    set_transfer_options(easy.get(), url, ctx, &target, &progress_ctx);

    // The URL may come from outside data: it is logged masked and filtered.
    log_message(LOG_INFO, "[transport] download %s",
                util_sanitize_text(util_mask_url_password(url)).c_str());
    op_result_t result = http_perform(easy.get(), ctx, url, dialog);

    // A 416 brings no new content: whatever is there stays.
    bool keep = result == OP_DONE && http_last_response_code() != 416;
    if (!finish_target(&target, keep))
        result = OP_ERROR;
    if (result == OP_DONE)
        ctx_copy_field(url, CTX_PATH_SIZE, path.c_str());
    return result;
}
