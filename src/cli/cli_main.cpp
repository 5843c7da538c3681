#include "cli/cli.h"

const cli_command_t *const CLI_COMMANDS[] = {
    &CLI_INSTALL_COMMAND,
    &CLI_LIST_COMMAND,
    &CLI_DOWNLOAD_COMMAND,
    &CLI_SHOW_CONFIG_COMMAND,
    &CLI_HELP_COMMAND,
    nullptr,
};

int cli_main(int argc, char **argv, context_t *ctx) {
    cli_options_t opts{};
    int result = cli_parse_options(argc, argv, ctx, &opts);
    if (result != 0 || opts.command == CLI_CMD_NONE) {
        cli_options_free(&opts);
        return result;
    }
    ctx_enter_console_mode();
    for (const cli_command_t *const *c = CLI_COMMANDS; *c != nullptr; ++c)
        if ((*c)->code == opts.command)
            result = (*c)->run(ctx, &opts);
    cli_options_free(&opts);
    return result;
}
