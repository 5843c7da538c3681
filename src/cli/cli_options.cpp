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
#include <vector>

#include "cli/cli.h"
#include "core/config.h"
#include "core/util.h"

const char *const CLI_SHORT_OPTIONS = "X:S:t:r:P:L:W:D:M:hYZ:I";

namespace {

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
int set_field(cli_option_run_t &run) {
    ctx_set_field(run.ctx->*field, run.arg);
    return 0;
}

int usage_error(cli_option_run_t &) { return -1; }
int value_ignored(cli_option_run_t &) { return 0; }

// The options of every command, in the order of the long option table; the
// commands' own options follow them there.
constexpr cli_option_t CLI_OPTIONS[] = {
    {.name = "archs",
     .takes_value = true,
     .letter = 'X',
     .action = [](cli_option_run_t &r) { return cli_set_list(r, r.opts->archs, ";"); }},
    {.name = "platforms",
     .takes_value = true,
     .letter = 'S',
     .action = [](cli_option_run_t &r) { return cli_set_list(r, r.opts->platforms, ";"); }},
    {.name = "templates",
     .takes_value = true,
     .letter = 't',
     .action = [](cli_option_run_t &r) { return cli_set_list(r, r.opts->templates, ";"); }},
    {.name = "dist-ver",
     .takes_value = true,
     .letter = 'Z',
     .action =
         [](cli_option_run_t &r) {
             ctx_copy_field(r.opts->dist_ver, CLI_DIST_VER_SIZE, r.arg);
             return 0;
         }},
    {.name = "repo",
     .takes_value = true,
     .letter = 'r',
     .action = set_field<&context_t::repository>},
    {.name = "proxy", .takes_value = true, .letter = 'P', .action = set_field<&context_t::proxy>},
    {.name = "proxy-login",
     .takes_value = true,
     .letter = 'L',
     .action = set_field<&context_t::proxy_login>},
    {.name = "proxy-passw",
     .takes_value = true,
     .letter = 'W',
     .action =
         [](cli_option_run_t &r) {
             ctx_set_field(r.ctx->proxy_passwd, r.arg);
             // Keep the password out of the process list once it is copied.
             memset(r.arg, 0, strlen(r.arg));
             return 0;
         }},
    {.name = "download-dir",
     .takes_value = true,
     .letter = 'D',
     .action = [](cli_option_run_t &r) { return set_directory(r.ctx->download_dir, r.arg); }},
    {.name = "temp-dir",
     .takes_value = true,
     .letter = 'M',
     .action = [](cli_option_run_t &r) { return set_directory(r.ctx->temp_dir, r.arg); }},
    // The configuration file read at start-up is always the one at conf_path.
    {.name = "config", .takes_value = true, .letter = 'c', .action = value_ignored},
    {.name = "ignore-diskspace-errors",
     .takes_value = false,
     .letter = 'I',
     .action =
         [](cli_option_run_t &r) {
             r.opts->ignore_diskspace_errors = 1;
             return 0;
         }},
    // Letters of the short option string without an action of their own.
    {.name = nullptr, .takes_value = false, .letter = 'h', .action = usage_error},
    {.name = nullptr, .takes_value = false, .letter = 'Y', .action = usage_error},
};

// getopt's table: the options of every command, then each command's own in
// the order of CLI_COMMANDS, then the end row.
const std::vector<struct option> &long_options() {
    static const std::vector<struct option> table = [] {
        std::vector<struct option> rows;
        auto add = [&rows](const cli_option_t &o) {
            if (o.name != nullptr)
                rows.push_back(
                    {o.name, o.takes_value ? required_argument : no_argument, nullptr, o.letter});
        };
        for (const cli_option_t &o : CLI_OPTIONS)
            add(o);
        for (const cli_command_t *const *c = CLI_COMMANDS; *c != nullptr; ++c)
            for (const cli_option_t &o : (*c)->options)
                add(o);
        rows.push_back({nullptr, 0, nullptr, 0});
        return rows;
    }();
    return table;
}

const char *long_name(int letter) {
    for (const struct option *o = long_options().data(); o->name != nullptr; ++o)
        if (o->val == letter)
            return o->name;
    return "";
}

// The option that the parser gave a letter for, and the command whose own it
// is (none for an option of every command).
struct found_option_t {
    const cli_option_t *option;
    const cli_command_t *owner;
};

found_option_t find_option(int letter) {
    for (const cli_option_t &o : CLI_OPTIONS)
        if (o.letter == letter)
            return {&o, nullptr};
    for (const cli_command_t *const *c = CLI_COMMANDS; *c != nullptr; ++c)
        for (const cli_option_t &o : (*c)->options)
            if (o.letter == letter)
                return {&o, *c};
    return {nullptr, nullptr};
}

// What an option does for the command: nothing where the command ignores
// it, a rejection where it is another command's own, else its action.
int act(const found_option_t &found, const cli_command_t *command, cli_option_run_t &run) {
    const std::string_view ignores = command->ignores != nullptr ? command->ignores : "";
    if (ignores.find(static_cast<char>(found.option->letter)) != std::string_view::npos)
        return 0;
    if (found.owner != nullptr && found.owner != command) {
        fprintf(stderr, "Parameter --%s can be used only with '%s' command.\n",
                found.option->name, found.owner->name);
        return 1;
    }
    return found.option->action(run);
}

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
        for (const struct option *o = long_options().data(); o->name != nullptr; ++o)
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
    for (const struct option *o = long_options().data(); o->name != nullptr; ++o)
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

const cli_command_t *cli_command_entry(int code) {
    for (const cli_command_t *const *c = CLI_COMMANDS; *c != nullptr; ++c)
        if ((*c)->code == code)
            return *c;
    return nullptr;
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

int cli_set_list(cli_option_run_t &run, ptr_vector_t *&list, const char *delimiters) {
    ptr_vector_t *parsed = cli_split_list(run.arg, delimiters);
    if (parsed == nullptr)
        return cli_invalid_argument((std::string("--") + run.name).c_str());
    vec_free(list, vec_item_free);
    list = parsed;
    return 0;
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
    const cli_command_t *command = cli_command_entry(opts->command);
    const std::string optstring = std::string("-:") + CLI_SHORT_OPTIONS;
    int result = 0;
    opterr = 0;
    optind = 0;
    int code;
    while ((code = getopt_long(argc - 1, argv + 1, optstring.c_str(), long_options().data(),
                               nullptr)) != -1) {
        if (code == 1)
            continue;  // the command, or another argument that is no option
        const found_option_t found = find_option(code);
        int outcome = -1;
        if (found.option == nullptr)
            report_bad_option(argv[0], code, optind > 0 ? argv[optind] : nullptr);
        else {
            cli_option_run_t run{
                .ctx = ctx, .opts = opts, .arg = optarg, .name = found.option->name};
            outcome = act(found, command, run);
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
