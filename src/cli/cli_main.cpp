#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/cli.h"

const cli_command_t *const CLI_COMMANDS[] = {
    &CLI_INSTALL_COMMAND,
    &CLI_LIST_COMMAND,
    &CLI_DOWNLOAD_COMMAND,
    &CLI_SHOW_CONFIG_COMMAND,
    &CLI_HELP_COMMAND,
    nullptr,
};

namespace {

int g_stdout_error = 0;  // the first failure of a flush of standard output

// Everything written reaches its file before the status is known. A table,
// a setting or the usage cut short by a full disk or a closed pipe is a
// failure of a command that succeeded otherwise.
int output_result(FILE *output, int result) {
    cli_flush_stdout();
    if (output == nullptr || result != 0)
        return result;
    int err = g_stdout_error;
    if (output != stdout)
        err = fflush(output) != 0 ? errno : 0;
    if (!ferror(output) && err == 0)
        return result;
    fprintf(stderr, "Error writing %s - %s\n",
            output == stdout ? "standard output" : "standard error",
            strerror(err != 0 ? err : EIO));
    return -1;
}

}  // namespace

int cli_flush_stdout() {
    if (fflush(stdout) == 0)
        return 0;
    // A flush that failed drops what it held: the next one has nothing left
    // to fail on, and its reason would be lost.
    if (g_stdout_error == 0)
        g_stdout_error = errno;
    return -1;
}

int cli_main(int argc, char **argv, context_t *ctx) {
    cli_options_t opts{};
    int result = cli_parse_options(argc, argv, ctx, &opts);
    if (result != 0 || opts.command == CLI_CMD_NONE) {
        cli_options_free(&opts);
        // "--help" in place of the command: the usage is what was asked for.
        return result != 0 ? result : output_result(*CLI_HELP_COMMAND.output, 0);
    }
    ctx_enter_console_mode();
    FILE *output = nullptr;
    for (const cli_command_t *const *c = CLI_COMMANDS; *c != nullptr; ++c)
        if ((*c)->code == opts.command) {
            result = (*c)->run(ctx, &opts);
            output = (*c)->output != nullptr ? *(*c)->output : nullptr;
        }
    cli_options_free(&opts);
    return output_result(output, result);
}
