// The unattended mode: the command line, its options and usage, and the
// dispatch to one command per file.
//
// Ownership: cli_main owns the cli_options_t of its run; the lists in it own
// their texts and are released by cli_options_free. The context stays the
// caller's.
#pragma once

#include <cstdio>

#include "core/context.h"
#include "core/vector.h"
#include "index/catalogue.h"  // components_set_t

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
    // The stream that takes what the command was asked for: a write to it
    // that failed fails the command. none: it writes only progress.
    FILE *const *output;
};

// Searched in order; ends with a null entry.
extern const cli_command_t *const CLI_COMMANDS[];
extern const cli_command_t CLI_INSTALL_COMMAND;
extern const cli_command_t CLI_LIST_COMMAND;
extern const cli_command_t CLI_DOWNLOAD_COMMAND;
extern const cli_command_t CLI_HELP_COMMAND;
extern const cli_command_t CLI_SHOW_CONFIG_COMMAND;

extern const char *const CLI_SHORT_OPTIONS;

int cli_main(int argc, char **argv, context_t *ctx);
// Flushes standard output; the reason of the first failure is kept for the
// end of the run, which fails a command whose output that was.
int cli_flush_stdout();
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

struct version_t;

// The commands. Each gives 0, or -1 when it failed (the install command also
// 1, and it does not return once the installer ran).
int cli_install(context_t *ctx, cli_options_t *opts);
int cli_download_command(context_t *ctx, cli_options_t *opts);
int cli_list(context_t *ctx, cli_options_t *opts);

// The steps they share.
int cli_load_index(context_t *ctx);
int cli_run_checks(context_t *ctx);
void cli_print_check_line(const char *name, const char *status);
components_set_t cli_parse_components_set(const ptr_vector_t *templates);
int cli_select_templates(version_t *version, const ptr_vector_t *templates);
int cli_install_summary(context_t *ctx, int ignore_diskspace_errors);
int cli_download_summary(context_t *ctx, int ignore_diskspace_errors);
int cli_download(context_t *ctx);

// The host and the filters of list and download.
void cli_detect_host(context_t *ctx);
int cli_version_matches(const version_t *version, const cli_options_t *opts);
int cli_str_equal(const void *a, const void *b);
// The versions that download takes, in the order of versions (borrowed);
// none when memory runs out.
ptr_vector_t *cli_download_choice(const context_t *ctx, const cli_options_t *opts);

// One row of the list command's table; each text owned.
struct cli_list_row_t {
    char *version;
    char *platform;
    char *arch;
    char *size_text;
};
void cli_list_row_free(void *row);
