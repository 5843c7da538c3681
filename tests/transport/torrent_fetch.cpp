// A download in the unattended mode's conditions, as its own process, so a
// test can send it signals:
//   torrent_fetch TORRENT SAVE_DIR LOG_FILE
// Progress goes to the console line; the exit status is the op_result_t.
#include <cstdio>
#include <string>

#include "core/context.h"
#include "core/log.h"
#include "transport/torrent.h"
#include "tui/dialogs/console_progress.h"

namespace {

void show_progress(const char *title, double total, double done, double) {
    char text[128];
    snprintf(text, sizeof text, "%s %.0f/%.0f", title != nullptr ? title : "", done, total);
    ui_console_line_update(text);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s TORRENT SAVE_DIR LOG_FILE\n", argv[0]);
        return 64;
    }
    auto *ctx = new context_t;
    if (ctx_init(ctx) != 0)
        return 70;
    ctx->log_stream = fopen(argv[3], "ae");
    log_set_stream(ctx->log_stream);
    ctx_enter_console_mode();

    char path[CTX_PATH_SIZE];
    ctx_set_field(path, argv[1]);
    ui_console_line_begin("[1/1] payload");
    op_result_t result = torrent_download(path, argv[2], ctx, show_progress, nullptr);
    ui_console_line_end();
    printf("%s\n", result == OP_DONE ? path : log_last_message());
    ctx_free(ctx);
    return result;
}
