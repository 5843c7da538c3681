// The unattended mode: the command line, its options and usage, and the
// dispatch to one command per file.
//
// Ownership: cli_main owns the cli_options_t of its run; the lists in it own
// their texts and are released by cli_options_free. The context stays the
// caller's.
#pragma once

#include "core/context.h"
#include "core/vector.h"

enum cli_command_code_t {
    CLI_CMD_NONE = 0,
    CLI_CMD_INSTALL = 1,
    CLI_CMD_LIST = 2,
    CLI_CMD_DOWNLOAD = 3,
    CLI_CMD_SHOW_CONFIG = 4,
    CLI_CMD_HELP = 5,
};

constexpr int CLI_DIST_VER_SIZE = 64;

struct cli_options_t {
    int command;
    int ignore_diskspace_errors;
    char dist_ver[CLI_DIST_VER_SIZE];
    ptr_vector_t *archs;           // owned texts, or none when not given
    ptr_vector_t *platforms;
    ptr_vector_t *templates;
    ptr_vector_t *installer_opts;
};

// One command: each command's file defines its entry.
struct cli_command_t {
    int code;
    const char *name;
    int (*run)(context_t *ctx, cli_options_t *opts);
};

// Searched in order; ends with a null entry.
extern const cli_command_t *const CLI_COMMANDS[];
extern const cli_command_t CLI_HELP_COMMAND;
extern const cli_command_t CLI_SHOW_CONFIG_COMMAND;

extern const char *const CLI_SHORT_OPTIONS;

int cli_main(int argc, char **argv, context_t *ctx);
// 0, -1 for a usage error, or 1 for a rejected option value (the message is
// written; the program must end with status 1).
int cli_parse_options(int argc, char **argv, context_t *ctx, cli_options_t *opts);
int cli_lookup_command(const cli_command_t *const *table, const char *name);
ptr_vector_t *cli_split_list(const char *value, const char *delimiters);
void cli_usage();
// Writes the message; gives 1, the status that ends the program.
int cli_invalid_argument(const char *option);
void cli_options_free(cli_options_t *opts);

void cli_show_config(context_t *ctx);
