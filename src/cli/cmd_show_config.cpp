/*
 * Prints the repository, proxy host, proxy login and the two directories from the context to
 * standard output, masking any password in the two URLs, then flushes.
 */
#include <cstdio>

#include "cli/cli.h"
#include "core/util.h"

namespace {
// Takes no options and always succeeds.
int run_show_config(context_t *ctx, cli_options_t *) {
    cli_show_config(ctx);
    return 0;
}
}  // namespace

const cli_command_t CLI_SHOW_CONFIG_COMMAND = {.code = CLI_CMD_SHOW_CONFIG,
                                               .name = "show-config",
                                               .run = run_show_config,
                                               .output = &stdout};

// The proxy password is never shown, nor one written into a URL.
void cli_show_config(context_t *ctx) {
    printf("Repository: %s\n", util_mask_url_password(ctx->repository).c_str());
    printf("Proxy host: %s\n", util_mask_url_password(ctx->proxy).c_str());
    // The login is printed as is; proxy_passwd is not printed at all.
    printf("Proxy login: %s\n", ctx->proxy_login);
    printf("Download directory: %s\n", ctx->download_dir);
    printf("Temporary directory: %s\n", ctx->temp_dir);
    cli_flush_stdout();
}
