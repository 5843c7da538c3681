/*
 * Assembles the unattended-mode usage text in order: each command's usage line in CLI_COMMANDS
 * order, the options every command takes, each command's own options in the same order, then the
 * list syntax. The whole text is written to standard error with one call.
 */
#include <cstdio>
#include <string>

#include "cli/cli.h"

namespace {

// The options of every command; each command's own follow them.
const char *const OPTIONS_USAGE =
    "OPTIONS:\n"
    " --archs ARCH_LIST         List of architectures for downloading and listing\n"
    " --platforms PLATFORM_LIST List of platforms for downloading and listing\n"
    " --dist-ver  DIST_VER      Distribution version for downloading and listing\n"
    " --templates TMPL_LIST     List of templates\n"
    " --repo URL                Repository URL\n"
    " --proxy HOSTNAME[:PORT]   Proxy server\n"
    " --proxy-login LOGIN       Login to proxy\n"
    " --proxy-passw PASSW       Proxy password\n"
    " --download-dir DIR        Download directory\n"
    " --temp-dir DIR            Temporary directory\n"
    " --ignore-diskspace-errors Ignore disk space errors\n";

// This matches the parser, which splits these lists on semicolons and drops empty pieces, so
// "i386;;x86_64" names two architectures.
const char *const LISTS_USAGE =
    "ARCH_LIST:\n"
    " List of architectures delimited by semicolon. Allowed follow\n"
    " architectures: i386, x86_64 and ia64\n\n"
    "PLATFORM_LIST:\n"
    " List of platforms delimited by semicolon.\n\n"
    "TMPL_LIST:\n List of templates delimited by semicolon.\n"
    " It also can be one from predefined value: 'full', 'none' and 'default'\n"
    " If option --templates absent then 'default' value will used.\n\n";

}  // namespace

void cli_usage() {
    std::string text = "Usage for unattended mode:\n";
    // A command whose usage or options_usage is null adds no text to that section.
    for (const cli_command_t *const *c = CLI_COMMANDS; *c != nullptr; ++c)
        if ((*c)->usage != nullptr)
            text += (*c)->usage;
    // A blank line sets off each section after the first.
    text += std::string("\n") + OPTIONS_USAGE;
    for (const cli_command_t *const *c = CLI_COMMANDS; *c != nullptr; ++c)
        if ((*c)->options_usage != nullptr)
            text += (*c)->options_usage;
    text += std::string("\n") + LISTS_USAGE;
    // One write: the usage stands whole between other messages.
    fputs(text.c_str(), stderr);
}
