#include "cli/cli.h"

namespace {
int run_help(context_t *, cli_options_t *) {
    cli_usage();
    return 0;
}
}  // namespace

// The usage goes to standard error; the usage text itself does not show
// this command.
const cli_command_t CLI_HELP_COMMAND = {
    .code = CLI_CMD_HELP,
    .name = "help",
    .options = {},
    .ignores = nullptr,
    .usage = nullptr,
    .options_usage = nullptr,
    .run = run_help,
    .output = &stderr,
};
