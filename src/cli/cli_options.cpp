// Reading the command and its options.
#include <getopt.h>
#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "core/config.h"
#include "core/util.h"

const char *const CLI_SHORT_OPTIONS = "X:S:t:r:P:L:W:D:M:hYZ:I";

namespace {

const struct option CLI_LONG_OPTIONS[] = {
    {"archs", required_argument, nullptr, 'X'},
    {"platforms", required_argument, nullptr, 'S'},
    {"templates", required_argument, nullptr, 't'},
    {"dist-ver", required_argument, nullptr, 'Z'},
    {"repo", required_argument, nullptr, 'r'},
    {"proxy", required_argument, nullptr, 'P'},
    {"proxy-login", required_argument, nullptr, 'L'},
    {"proxy-passw", required_argument, nullptr, 'W'},
    {"download-dir", required_argument, nullptr, 'D'},
    {"temp-dir", required_argument, nullptr, 'M'},
    {"config", required_argument, nullptr, 'c'},
    {"ignore-diskspace-errors", no_argument, nullptr, 'I'},
    {"cvinstall-opts", required_argument, nullptr, 'B'},
    {nullptr, 0, nullptr, 0},
};

// What an option does once read: 0 to go on, -1 for a usage error, 1 for a
// rejected value that ends the program.
struct option_run_t {
    context_t *ctx;
    cli_options_t *opts;
    char *arg;
};
using option_action_fn = int (*)(option_run_t &run);

struct option_action_t {
    int letter;
    option_action_fn action;
};

const char *long_name(int letter) {
    for (const struct option *o = CLI_LONG_OPTIONS; o->name != nullptr; ++o)
        if (o->val == letter)
            return o->name;
    return "";
}

int set_list(option_run_t &run, ptr_vector_t *&list, int letter, const char *delimiters) {
    ptr_vector_t *parsed = cli_split_list(run.arg, delimiters);
    if (parsed == nullptr)
        return cli_invalid_argument((std::string("--") + long_name(letter)).c_str());
    vec_free(list, vec_item_free);
    list = parsed;
    return 0;
}

int set_directory(char *field, const char *value) {
    if (util_mkdir_p(value) != 0) {
        fprintf(stderr, "failed to create path %s\n", value);
        return 1;
    }
    char resolved[PATH_MAX];
    if (realpath(value, resolved) == nullptr) {
        fprintf(stderr, "realpath(%s) failed: errno=%d\n", value, errno);
        return 1;
    }
    ctx_copy_field(field, CTX_PATH_SIZE, resolved);
    return 0;
}

// Copies the value into a setting of the context, cut to its size.
template <char (context_t::*field)[CTX_PATH_SIZE]>
int set_field(option_run_t &run) {
    ctx_set_field(run.ctx->*field, run.arg);
    return 0;
}

int not_for_install_list(option_run_t &run, ptr_vector_t *&list, int letter) {
    // The install command takes the host's own platform and architecture.
    return run.opts->command == CLI_CMD_INSTALL ? 0 : set_list(run, list, letter, ";");
}

constexpr option_action_t OPTION_ACTIONS[] = {
    {'X', [](option_run_t &r) { return not_for_install_list(r, r.opts->archs, 'X'); }},
    {'S', [](option_run_t &r) { return not_for_install_list(r, r.opts->platforms, 'S'); }},
    {'t', [](option_run_t &r) { return set_list(r, r.opts->templates, 't', ";"); }},
    {'Z', [](option_run_t &r) {
         ctx_copy_field(r.opts->dist_ver, CLI_DIST_VER_SIZE, r.arg);
         return 0;
     }},
    {'r', set_field<&context_t::repository>},
    {'P', set_field<&context_t::proxy>},
    {'L', set_field<&context_t::proxy_login>},
    {'W', [](option_run_t &r) {
         ctx_set_field(r.ctx->proxy_passwd, r.arg);
         // Keep the password out of the process list once it is copied.
         memset(r.arg, 0, strlen(r.arg));
         return 0;
     }},
    {'D', [](option_run_t &r) { return set_directory(r.ctx->download_dir, r.arg); }},
    {'M', [](option_run_t &r) { return set_directory(r.ctx->temp_dir, r.arg); }},
    {'c', [](option_run_t &) { return 0; }},
    {'I', [](option_run_t &r) {
         r.opts->ignore_diskspace_errors = 1;
         return 0;
     }},
    {'B', [](option_run_t &r) {
         if (r.opts->command != CLI_CMD_INSTALL) {
             fputs("Parameter --cvinstall-opts can be used only with 'install' command.\n", stderr);
             return 1;
         }
         return set_list(r, r.opts->installer_opts, 'B', " \t");
     }},
    // Letters of the short option string without an action of their own.
    {'h', [](option_run_t &) { return -1; }},
    {'Y', [](option_run_t &) { return -1; }},
};

// The option parser's diagnostics, written here so that a mistyped option
// never echoes its value ("--proxy-passwd=secret"). element is the argument
// that getopt has just passed over.
void report_bad_option(const char *program, int code, const char *element) {
    std::string_view elem = element != nullptr ? element : "";
    bool is_long = elem.substr(0, 2) == "--";
    if (code == ':') {
        if (is_long)
            fprintf(stderr, "%s: option '--%s' requires an argument\n", program, long_name(optopt));
        else
            fprintf(stderr, "%s: option requires an argument -- '%c'\n", program, optopt);
        return;
    }
    if (optopt != 0) {
        // A letter: an unknown one-letter option, or a long option without
        // argument that was given one.
        for (const struct option *o = CLI_LONG_OPTIONS; o->name != nullptr; ++o)
            if (o->val == optopt && o->has_arg == no_argument) {
                fprintf(stderr, "%s: option '--%s' doesn't allow an argument\n", program, o->name);
                return;
            }
        fprintf(stderr, "%s: invalid option -- '%c'\n", program, optopt);
        return;
    }
    std::string name(elem.substr(2, elem.find('=') - 2));
    std::string matches;
    int count = 0;
    for (const struct option *o = CLI_LONG_OPTIONS; o->name != nullptr; ++o)
        if (std::string_view(o->name).substr(0, name.size()) == name) {
            matches += std::string(" '--") + o->name + "'";
            ++count;
        }
    if (count > 1)
        fprintf(stderr, "%s: option '--%s' is ambiguous; possibilities:%s\n", program, name.c_str(),
                matches.c_str());
    else
        fprintf(stderr, "%s: unrecognized option '--%s'\n", program, name.c_str());
}

}  // namespace

int cli_lookup_command(const cli_command_t *const *table, const char *name) {
    for (; *table != nullptr && (*table)->name != nullptr; ++table)
        if (strcasecmp((*table)->name, name) == 0)
            return (*table)->code;
    return CLI_CMD_NONE;
}

ptr_vector_t *cli_split_list(const char *value, const char *delimiters) {
    ptr_vector_t *list = nullptr;
    std::string_view rest(value);
    while (!rest.empty()) {
        size_t cut = rest.find_first_of(delimiters);
        std::string_view piece = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (piece.empty())
            continue;
        if (list == nullptr)
            list = vec_new();
        if (list == nullptr || vec_append_text(list, piece) != 0) {
            vec_free(list, vec_item_free);
            return nullptr;
        }
    }
    return list;
}

int cli_invalid_argument(const char *option) {
    fprintf(stderr, "Invalid argument for option %s\n", option);
    return 1;
}

void cli_options_free(cli_options_t *opts) {
    for (ptr_vector_t *list : {opts->archs, opts->platforms, opts->templates, opts->installer_opts})
        vec_free(list, vec_item_free);
    *opts = cli_options_t{};
}

int cli_parse_options(int argc, char **argv, context_t *ctx, cli_options_t *opts) {
    if (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0) {
        cli_usage();
        return 0;
    }
    *opts = cli_options_t{};
    opts->command = cli_lookup_command(CLI_COMMANDS, argv[1]);
    if (opts->command == CLI_CMD_NONE) {
        fprintf(stderr, "Unknown command %s\n", argv[1]);
        cli_usage();
        return -1;
    }

    // From the second argument on, which getopt takes as the program name.
    // The leading "-" returns other arguments in order, so POSIXLY_CORRECT
    // cannot stop the scan at the first one; ":" silences getopt's own
    // messages.
    const std::string optstring = std::string("-:") + CLI_SHORT_OPTIONS;
    int result = 0;
    opterr = 0;
    optind = 0;
    int code;
    while ((code = getopt_long(argc - 1, argv + 1, optstring.c_str(), CLI_LONG_OPTIONS,
                               nullptr)) != -1) {
        if (code == 1)
            continue;  // the command, or another argument that is no option
        const option_action_t *found = nullptr;
        for (const option_action_t &a : OPTION_ACTIONS)
            if (a.letter == code)
                found = &a;
        int outcome = -1;
        if (found == nullptr)
            report_bad_option(argv[0], code, optind > 0 ? argv[optind] : nullptr);
        else {
            option_run_t run{.ctx = ctx, .opts = opts, .arg = optarg};
            outcome = found->action(run);
        }
        if (outcome == 1)
            return 1;
        if (outcome == -1) {
            cli_usage();
            result = -1;
        }
    }
    config_build_proxy_credential(ctx);
    return result;
}
