// Display types: names, hiding, and the filter of typed characters.
#include <climits>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "tui/display.h"
#include "tui/input.h"

namespace {

// ACCEPT_DIGITS takes only '0' to '9', ACCEPT_NO_DIGITS takes everything but them, and
// ACCEPT_NOTHING refuses every character.
enum accepts_t { ACCEPT_ANY, ACCEPT_DIGITS, ACCEPT_NO_DIGITS, ACCEPT_NOTHING };
enum case_t { CASE_KEPT, CASE_UPPER, CASE_LOWER };

// One row per named display type: its name for tui_display_from_name, what it accepts, its case
// conversion, and whether its text is hidden.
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

// A linear search. TUI_DISPLAY_INVALID and any number outside the table give none, which the
// filter treats as accepting every storable character unchanged and tui_display_is_hidden treats
// as shown.
const display_rule_t *rule_of(int display) {
    for (const display_rule_t &rule : DISPLAY_RULES)
        if (rule.value == display)
            return &rule;
    return nullptr;
}

// The character a typed key stands for, or -1: key codes are no
// characters, and neither is a zero.
int typed_char(int key) {
    if (tui_key_is_wide_char(key))
        return tui_key_wide_char(key);
    // 'a' (97) passes as itself, while zero, negative values and codes above 255 that are not wide
    // characters give -1.
    return key > 0 && key < 256 ? key : -1;
}

// Whether the text can hold the character: printable in the current locale
// (no control, C1 control or broken input) and encoded by it.
bool storable(wint_t c) {
    // MB_LEN_MAX bytes hold any one encoded character, and a fresh shift state means no earlier
    // conversion affects this one.
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::iswprint(c) && std::wcrtomb(bytes, static_cast<wchar_t>(c), &state) !=
                                   static_cast<size_t>(-1);
}

// The case conversion, when the locale can store its result.
wint_t converted(wint_t c, wint_t to) { return storable(to) ? to : c; }

}  // namespace

// The match is exact and case-sensitive: "char" or a null name gives TUI_DISPLAY_INVALID.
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

// With UCHAR, key 'a' becomes typed 97, which is storable and no digit, so it is turned upper and
// 'A' (65) is returned; '5' under UCHAR, or 'x' under INT, gives -1.
int tui_display_filter(int display, int key) {
    int typed = typed_char(key);
    if (typed < 0 || !storable(static_cast<wint_t>(typed)))
        return -1;
    auto c = static_cast<wint_t>(typed);
    const display_rule_t *rule = rule_of(display);
    if (rule == nullptr)
        return typed;
    // Only ASCII digits count here, so digits of other scripts pass ACCEPT_NO_DIGITS and are
    // refused by ACCEPT_DIGITS.
    bool digit = c >= '0' && c <= '9';
    if (rule->accepts == ACCEPT_NOTHING || (rule->accepts == ACCEPT_DIGITS && !digit) ||
        (rule->accepts == ACCEPT_NO_DIGITS && digit))
        return -1;
    // When the converted character cannot be stored in the locale, the typed one is kept
    // unconverted.
    if (rule->letter_case == CASE_UPPER)
        c = converted(c, std::towupper(c));
    else if (rule->letter_case == CASE_LOWER)
        c = converted(c, std::towlower(c));
    return static_cast<int>(c);
}
