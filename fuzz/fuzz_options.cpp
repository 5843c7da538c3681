// The command line: the input is the arguments after the program name, each
// ended by a zero byte.
//
// The directory options are made on disk as they are read: the run does it
// inside a scratch directory, and an argument that could leave it (any "/")
// is refused before the parser sees it.
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static fuzz_scratch_dir scratch;
    static context_t ctx;
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    if (text.find('/') != std::string_view::npos)
        return -1;
    fuzz_quiet_log();
    std::vector<std::string> args{"cvkitrunner"};
    for (size_t start = 0;;) {
        const size_t end = text.find('\0', start);
        args.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    ctx = CONTEXT_DEFAULTS;
    cli_options_t opts{};
    {
        const fuzz_working_dir in_scratch(scratch.path());
        cli_parse_options(static_cast<int>(args.size()), argv.data(), &ctx, &opts);
    }
    cli_options_free(&opts);
    scratch.empty();
    return 0;
}
