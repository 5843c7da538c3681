// A version's update list.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "install/install.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Made once per process and rewritten by each input, so the parser always reads this run's
    // bytes from the same path.
    static fuzz_input_file input;
    fuzz_quiet_log();
    input.write(data, size);
    std::vector<std::string> urls;
    dl_parse_update_list(input.path(), &urls);
    return 0;
}
