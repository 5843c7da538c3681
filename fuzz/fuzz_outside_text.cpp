// The filter of outside text: nothing that a terminal takes for a control
// may come through, and filtered text passes the filter unchanged.
#include <string>
#include <string_view>

#include "core/util.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::string shown = util_sanitize_text(text);
    if (shown.size() > text.size())
        fuzz_fail("the filter made the text longer");
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto c = static_cast<unsigned char>(shown[i]);
        if (c < 0x20 || c == 0x7f)
            fuzz_fail("a C0 control or DEL came through");
        // C1 written in UTF-8: U+0080 to U+009F.
        if (c == 0xc2 && i + 1 < shown.size() &&
            static_cast<unsigned char>(shown[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(shown[i + 1]) <= 0x9f)
            fuzz_fail("an encoded C1 control came through");
    }
    if (util_sanitize_text(shown) != shown)
        fuzz_fail("filtered text changes when filtered again");
    return 0;
}
