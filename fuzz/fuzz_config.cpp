// The configuration file read over the defaults.
//
// The directory settings are made on disk as they are read: the run does it
// inside a scratch directory, and an input whose directory value could
// leave it (any "/") is refused before the reader sees it.
#include <cstring>
#include <string>
#include <string_view>

#include "core/config.h"
#include "core/context.h"
#include "fuzz_support.h"

namespace {

bool stays_in_working_dir(std::string_view text) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        char key[CONFIG_LINE_SIZE];
        const char *value = config_parse_line(line.data(), key);
        if (value != nullptr && (strcmp(key, "DOWNLOAD_DIR") == 0 ||
                                 strcmp(key, "TEMPORARY_DIR") == 0) &&
            strchr(value, '/') != nullptr)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static fuzz_input_file input;
    static fuzz_scratch_dir scratch;
    static context_t ctx;
    fuzz_quiet_log();
    if (!stays_in_working_dir(std::string_view(reinterpret_cast<const char *>(data), size)))
        return -1;
    input.write(data, size);
    ctx = CONTEXT_DEFAULTS;
    ctx_set_field(ctx.conf_path, input.path());
    {
        const fuzz_working_dir in_scratch(scratch.path());
        config_load(&ctx);
    }
    scratch.empty();
    return 0;
}
