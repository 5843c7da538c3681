#include "core/context.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/config.h"
#include "core/log.h"
#include "core/util.h"

namespace {

vec_item_free_fn g_versions_free = nullptr;
ctx_screen_release_fn g_main_screen_release = nullptr;

// Ends the main form first, so that what is said after it reaches a terminal
// that is back to normal.
void release_main_screen(context_t *ctx) {
    if (ctx->main_screen == nullptr)
        return;
    if (g_main_screen_release != nullptr)
        g_main_screen_release(ctx->main_screen);
    ctx->main_screen = nullptr;
}

}  // namespace

void ctx_set_versions_free(vec_item_free_fn item_free) { g_versions_free = item_free; }

void ctx_set_main_screen_release(ctx_screen_release_fn release) {
    g_main_screen_release = release;
}

void ctx_set_screens(context_t *ctx, const wizard_screen_t (&table)[WIZ_SCREEN_COUNT]) {
    for (int i = 0; i < WIZ_SCREEN_COUNT; ++i)
        ctx->screens[i] = table[i];
}

void ctx_copy_field(char *field, size_t size, const char *text) {
    if (size == 0)
        return;
    size_t len = strnlen(text, size - 1);
    memmove(field, text, len);
    field[len] = '\0';
}

int ctx_init(context_t *ctx) {
    *ctx = CONTEXT_DEFAULTS;
    ptr_vector_t **lists[] = {&ctx->versions, &ctx->selected_versions, &ctx->check_messages,
                              &ctx->check_lines};
    for (ptr_vector_t **list : lists) {
        *list = vec_new();
        if (*list == nullptr) {
            for (ptr_vector_t **made : lists) {
                vec_free(*made, nullptr);
                *made = nullptr;
            }
            return -1;
        }
    }
    return 0;
}

const char *ctx_home_dir() {
    // An empty HOME names no directory: taken as it is, it would put our
    // files at the root of the file system.
    if (const char *home = getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const struct passwd *pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr)
        return pw->pw_dir;
    // No home at all: the paths go under the root directory.
    return "";
}

void ctx_make_paths(context_t *ctx) {
    const std::string home = ctx_home_dir();
    char *paths[] = {ctx->conf_path, ctx->log_path, ctx->download_dir,
                     ctx->logs_dir,  ctx->temp_dir, ctx->meta_dir};
    for (char *path : paths) {
        std::string full = home + path;
        if (full.size() > CTX_PATH_SIZE - 1) {
            // Cut paths would put the files somewhere else: start-up ends.
            log_message(LOG_FATAL, "[general] home directory %s is too long", home.c_str());
            ctx_destroy(ctx);
            exit(1);
        }
        ctx_copy_field(path, CTX_PATH_SIZE, full.c_str());
    }
    util_mkdir_p((home + "/calivane").c_str());
    for (const char *dir : {ctx->logs_dir, ctx->download_dir, ctx->temp_dir, ctx->meta_dir})
        util_mkdir_p(dir);
}

void ctx_open_log(context_t *ctx) {
    // Close-on-exec: the installer gets the log's path, not our descriptor.
    ctx->log_stream = fopen(ctx->log_path, "a+e");
    if (ctx->log_stream == nullptr) {
        const int err = errno;
        // Also reached when the log is reopened after the installer, with the
        // wizard's main form up.
        release_main_screen(ctx);
        log_message(LOG_FATAL, "Error opening log file %s: \n\t%s", ctx->log_path, strerror(err));
        ctx_destroy(ctx);
        exit(1);
    }
    log_set_stream(ctx->log_stream);
}

void ctx_close_log(context_t *ctx) {
    if (ctx->log_stream != nullptr) {
        if (log_stream() == ctx->log_stream)
            log_set_stream(nullptr);
        fclose(ctx->log_stream);
        ctx->log_stream = nullptr;
    }
}

void ctx_open_standard_descriptors() {
    // Taken in order, each closed one is the lowest free descriptor: open
    // gives it that very number.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
}

context_t *ctx_create() {
    auto *ctx = new (std::nothrow) context_t;
    if (ctx == nullptr)
        return nullptr;
    if (ctx_init(ctx) != 0) {
        delete ctx;
        return nullptr;
    }
    ctx_make_paths(ctx);
    ctx_open_log(ctx);
    config_load(ctx);
    if (getuid() != 0) {
        ctx->can_install = 0;
        ctx->download_only = 1;
    }
    return ctx;
}

void ctx_destroy(context_t *ctx) {
    if (ctx == nullptr)
        return;
    release_main_screen(ctx);
    ctx_free(ctx);
}

void ctx_free(context_t *ctx) {
    if (ctx == nullptr)
        return;
    vec_free(ctx->versions, g_versions_free);
    vec_free(ctx->selected_versions, nullptr);
    vec_free(ctx->downloaded_files, vec_item_free);
    vec_free(ctx->check_messages, vec_item_free);
    vec_free(ctx->check_lines, vec_item_free);
    free(ctx->version_filter);
    ctx_close_log(ctx);
    delete ctx;
}
