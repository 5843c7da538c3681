// The download command: versions for this host or for the listed platforms
// and architectures, without installing them.
#include <cstdio>

#include "cli/cli.h"
#include "index/catalogue.h"

namespace {
int run_download(context_t *ctx, cli_options_t *opts) { return cli_download_command(ctx, opts); }
}  // namespace

// Its progress is decoration: the download's outcome is its status.
const cli_command_t CLI_DOWNLOAD_COMMAND = {
    .code = CLI_CMD_DOWNLOAD, .name = "download", .run = run_download, .output = nullptr};

int cli_download_command(context_t *ctx, cli_options_t *opts) {
    ctx->download_only = 1;
    if (cli_load_index(ctx) != 0)
        return -1;
    cli_detect_host(ctx);
    ptr_vector_t *chosen = cli_download_choice(ctx, opts);
    if (chosen == nullptr)
        return -1;
    vec_free(ctx->selected_versions, nullptr);
    ctx->selected_versions = chosen;
    for (int i = 0; i < vec_count(chosen); ++i)
        if (cli_select_templates(vec_at<version_t>(chosen, i), opts->templates) != 0)
            return -1;
    if (vec_count(chosen) == 0) {
        fputs("No distributions available to download\n", stderr);
        return -1;
    }
    if (cli_download_summary(ctx, opts->ignore_diskspace_errors) != 0)
        return -1;
    return cli_download(ctx) == 0 ? 0 : -1;
}
