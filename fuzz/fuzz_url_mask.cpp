// The password mask of URLs and proxy texts.
#include <string>
#include <string_view>

#include "core/util.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view url(reinterpret_cast<const char *>(data), size);
    const std::string masked = util_mask_url_password(url);
    if (masked.size() > url.size() + 3)
        fuzz_fail("the mask added more than its stars");
    // What the mask keeps: the text from the last "@" on stays as it was.
    const size_t at = url.rfind('@');
    if (at != std::string_view::npos && !std::string_view(masked).ends_with(url.substr(at)))
        fuzz_fail("the mask changed the host part");
    if (util_mask_url_password(masked) != masked)
        fuzz_fail("a masked text changes when masked again");
    return 0;
}
