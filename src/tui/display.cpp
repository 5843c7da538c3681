// Display types: names, hiding, and the filter of typed characters.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "tui/display.h"

namespace {

enum accepts_t { ACCEPT_ANY, ACCEPT_DIGITS, ACCEPT_NO_DIGITS, ACCEPT_NOTHING };
enum case_t { CASE_KEPT, CASE_UPPER, CASE_LOWER };

struct display_rule_t {
    const char *name;
    tui_display_t value;
    accepts_t accepts;
    case_t letter_case;
    bool hidden;
};

// In the order of the name table.
const display_rule_t DISPLAY_RULES[] = {
    {.name = "CHAR", .value = TUI_DISPLAY_CHAR, .accepts = ACCEPT_NO_DIGITS,
     .letter_case = CASE_KEPT, .hidden = false},
    {.name = "HCHAR", .value = TUI_DISPLAY_HCHAR, .accepts = ACCEPT_ANY,
     .letter_case = CASE_KEPT, .hidden = true},
    {.name = "INT", .value = TUI_DISPLAY_INT, .accepts = ACCEPT_DIGITS,
     .letter_case = CASE_KEPT, .hidden = false},
    {.name = "HINT", .value = TUI_DISPLAY_HINT, .accepts = ACCEPT_DIGITS,
     .letter_case = CASE_KEPT, .hidden = true},
    {.name = "UCHAR", .value = TUI_DISPLAY_UCHAR, .accepts = ACCEPT_NO_DIGITS,
     .letter_case = CASE_UPPER, .hidden = false},
    {.name = "LCHAR", .value = TUI_DISPLAY_LCHAR, .accepts = ACCEPT_NO_DIGITS,
     .letter_case = CASE_LOWER, .hidden = false},
    {.name = "UHCHAR", .value = TUI_DISPLAY_UHCHAR, .accepts = ACCEPT_NO_DIGITS,
     .letter_case = CASE_UPPER, .hidden = true},
    {.name = "LHCHAR", .value = TUI_DISPLAY_LHCHAR, .accepts = ACCEPT_NO_DIGITS,
     .letter_case = CASE_LOWER, .hidden = true},
    {.name = "MIXED", .value = TUI_DISPLAY_MIXED, .accepts = ACCEPT_ANY,
     .letter_case = CASE_KEPT, .hidden = false},
    {.name = "HMIXED", .value = TUI_DISPLAY_HMIXED, .accepts = ACCEPT_ANY,
     .letter_case = CASE_KEPT, .hidden = true},
    {.name = "UMIXED", .value = TUI_DISPLAY_UMIXED, .accepts = ACCEPT_ANY,
     .letter_case = CASE_UPPER, .hidden = false},
    {.name = "LMIXED", .value = TUI_DISPLAY_LMIXED, .accepts = ACCEPT_ANY,
     .letter_case = CASE_LOWER, .hidden = false},
    {.name = "UHMIXED", .value = TUI_DISPLAY_UHMIXED, .accepts = ACCEPT_ANY,
     .letter_case = CASE_UPPER, .hidden = true},
    {.name = "LHMIXED", .value = TUI_DISPLAY_LHMIXED, .accepts = ACCEPT_ANY,
     .letter_case = CASE_LOWER, .hidden = true},
    {.name = "VIEWONLY", .value = TUI_DISPLAY_VIEWONLY, .accepts = ACCEPT_NOTHING,
     .letter_case = CASE_KEPT, .hidden = false},
};

const display_rule_t *rule_of(int display) {
    for (const display_rule_t &rule : DISPLAY_RULES)
        if (rule.value == display)
            return &rule;
    return nullptr;
}

// The byte that stands for the character in the current locale, or -1: a
// character that one byte cannot hold (under UTF-8, anything above ASCII)
// must not be stored as a broken byte, and a zero byte would end the text.
int single_byte(int key) {
    if (key <= 0)
        return -1;
    if (key < 128)
        return key;
    int byte = wctob(static_cast<wint_t>(key));
    return byte == EOF ? -1 : static_cast<unsigned char>(byte);
}

}  // namespace

tui_display_t tui_display_from_name(const char *name) {
    if (name == nullptr)
        return TUI_DISPLAY_INVALID;
    for (const display_rule_t &rule : DISPLAY_RULES)
        if (std::strcmp(rule.name, name) == 0)
            return rule.value;
    return TUI_DISPLAY_INVALID;
}

int tui_display_is_hidden(int display) {
    const display_rule_t *rule = rule_of(display);
    return rule != nullptr && rule->hidden;
}

int tui_display_filter(int display, int key) {
    if (key > 256)
        return -1;
    int c = single_byte(key);
    if (c < 0)
        return -1;
    const display_rule_t *rule = rule_of(display);
    if (rule == nullptr)
        return c;
    bool digit = c >= '0' && c <= '9';
    if (rule->accepts == ACCEPT_NOTHING || (rule->accepts == ACCEPT_DIGITS && !digit) ||
        (rule->accepts == ACCEPT_NO_DIGITS && digit))
        return -1;
    if (rule->letter_case == CASE_UPPER)
        return std::toupper(c);
    if (rule->letter_case == CASE_LOWER)
        return std::tolower(c);
    return c;
}
