#include "cli/cli.h"

namespace {
int run_help(context_t *, cli_options_t *) {
    cli_usage();
    return 0;
}
}  // namespace

// The usage is written to standard error.
const cli_command_t CLI_HELP_COMMAND = {
    .code = CLI_CMD_HELP, .name = "help", .run = run_help, .output = &stderr};
