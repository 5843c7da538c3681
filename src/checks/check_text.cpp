// Status and explanation texts of the checks.
#include "checks/check_text.h"

#include <algorithm>
#include <cstring>

#include "checks/checks.h"
#include "core/context.h"
#include "core/text_char.h"
#include "tui/markup_text.h"

void check_write_status(char *status, size_t status_size, std::string_view text, size_t limit) {
    if (status == nullptr || status_size == 0)
        return;
    size_t cut = util_text_cut(text, std::min(limit, status_size - 1)).size();
    // In the wizard the text is markup: a cut inside a value's escape or a
    // tag would show a character of the markup.
    if (!ctx_console_mode())
        cut = tui_markup_cut(text, cut);
    memcpy(status, text.data(), cut);
    status[cut] = '\0';
}

// The host and the index say these texts: in the wizard they show as
// written, on their one row.
std::string check_outside_text(std::string_view text) {
    return ctx_console_mode() ? std::string(text) : tui_markup_outside(text);
}

std::string check_value_text(std::string_view value) {
    if (ctx_console_mode())
        return std::string(value);
    return "</B>" + tui_markup_outside(value) + "<!B>";
}

std::string check_release_line_text(std::string_view line) {
    if (ctx_console_mode())
        return std::string(line);
    return "</9>" + tui_markup_outside(line) + "<!9>";
}

void check_status_text(char *status, size_t status_size, int passed) {
    const bool console = ctx_console_mode() != 0;
    const char *word = passed ? (console ? "ok" : "</B>ok<!B>")
                              : (console ? "failed" : "</2>failed<!2>");
    check_write_status(status, status_size, word);
}
