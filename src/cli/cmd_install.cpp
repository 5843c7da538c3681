// The install command: checks, summary, download, extraction and the
// product's installer, whose exit status ends the program.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/cli.h"
#include "core/log.h"
#include "index/catalogue.h"
#include "install/install.h"

namespace {
int run_install(context_t *ctx, cli_options_t *opts) { return cli_install(ctx, opts); }
}  // namespace

// Its progress is decoration: the installation's outcome is its status.
const cli_command_t CLI_INSTALL_COMMAND = {
    .code = CLI_CMD_INSTALL, .name = "install", .run = run_install, .output = nullptr};

int cli_install(context_t *ctx, cli_options_t *opts) {
    // Any user may run it: the installer decides what it needs.
    ctx->download_only = 0;
    if (opts->dist_ver[0] != '\0') {
        free(ctx->version_filter);
        ctx->version_filter = strdup(opts->dist_ver);
    }
    if (cli_load_index(ctx) != 0 || cli_run_checks(ctx) != 0 ||
        cli_select_templates(vec_at<version_t>(ctx->selected_versions, 0), opts->templates) !=
            0 ||
        cli_install_summary(ctx, opts->ignore_diskspace_errors) != 0 || cli_download(ctx) != 0)
        return -1;
    if (inst_extract_archive(nullptr, ctx) != OP_DONE) {
        fprintf(stderr, "%s\n", log_last_message());
        return 1;
    }
    fputs("Starting installation...\n", stdout);
    cli_flush_stdout();
    inst_run_installer(nullptr, ctx, opts->installer_opts);
    fprintf(stderr, "Installation failed: %s\n", log_last_message());
    return 1;
}
