// The command-line parameter reader and the size and position names.
#include "tui/util_params.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tui/markup.h"
#include "tui/util.h"

// A marker stored for options given without an argument. It is recognised by its address, never by
// its content.
const char TUI_PARAM_GIVEN[] = "";

namespace {

// strtol base 0, held to the int range.
int number_from_text(const char *text) {
    // Base 0 reads a 0x prefix as hex and a leading 0 as octal. Text that is not a number gives 0,
    // and out-of-range values stick at INT_MIN or INT_MAX.
    long value = std::strtol(text, nullptr, 0);
    return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

// The option character is one of the string's own (":" is none).
bool holds(const char *options, int option) {
    // Only codes 1 to 255 can index the values table, and ':' marks an argument rather than naming
    // an option.
    return option != ':' && option > 0 && option < 256 &&
           std::strchr(options, option) != nullptr;
}

bool takes_argument(const char *options, int option) {
    const char *at = std::strchr(options, option);
    return at != nullptr && at[1] == ':';
}

// The stored field of the options that every widget takes.
const struct {
    char option;
    int (*read)(const tui_params_t *params);
} STORED[] = {
    {'H', [](const tui_params_t *p) { return p->height; }},
    {'W', [](const tui_params_t *p) { return p->width; }},
    {'X', [](const tui_params_t *p) { return p->x; }},
    {'Y', [](const tui_params_t *p) { return p->y; }},
    {'N', [](const tui_params_t *p) { return static_cast<int>(p->boxed); }},
    {'S', [](const tui_params_t *p) { return static_cast<int>(p->shadow); }},
};

}  // namespace

// An unknown option prints the usage and exits. A repeated option overwrites its earlier value.
// boxed starts at 1 until -N clears it.
void tui_read_params(int argc, char **argv, tui_params_t *params, const char *options) {
    if (params == nullptr)
        return;
    *params = tui_params_t{};
    params->boxed = 1;
    if (argv == nullptr || options == nullptr)
        return;
    optind = 0;  // a new scan, also after an earlier one
    int option;
    while ((option = getopt(argc, argv, options)) != -1) {
        if (option == '?' || !holds(options, option))
            tui_params_usage(argv, params->values, options);
        const char *value = takes_argument(options, option) && optarg != nullptr
                                ? optarg
                                : TUI_PARAM_GIVEN;
        // option is a valid index here, because any option that fails the check has already ended
        // the program in the usage call.
        params->values[option] = value;
        // A flag gives a none argument, so -H or -W alone reads as the FULL fallback and -X or -Y
        // alone as 0.
        const char *argument = value != TUI_PARAM_GIVEN ? value : nullptr;
        if (option == 'H')
            params->height = tui_size_from_name(argument, TUI_POS_FULL);
        else if (option == 'W')
            params->width = tui_size_from_name(argument, TUI_POS_FULL);
        else if (option == 'X')
            params->x = tui_position_from_name(argument);
        else if (option == 'Y')
            params->y = tui_position_from_name(argument);
        else if (option == 'N')
            params->boxed = 0;
        else if (option == 'S')
            params->shadow = 1;
    }
}

// Prints the program's base name, then each accepted option in character order with its current
// state, and always exits with status 1.
void tui_params_usage(char *const *argv, const char *const *values, const char *options) {
    char *name = tui_base_name(argv != nullptr && argv[0] != nullptr ? argv[0] : "");
    std::fprintf(stderr, "Usage: %s [options]\n\nOptions:\n", name != nullptr ? name : "");
    tui_free_chars(name);
    for (int option = 1; option < 256 && options != nullptr; ++option) {
        if (!holds(options, option))
            continue;
        const char *value = values != nullptr ? values[option] : nullptr;
        const char *shown = value == nullptr ? "not set" : "set";
        // An option that takes an argument shows its value once given; a flag shows only set or
        // not set.
        if (takes_argument(options, option) && value != nullptr)
            shown = value;
        std::fprintf(stderr, "  -%c", option);
        std::fprintf(stderr, " (%s)\n", shown);
    }
    std::exit(1);
}

// None or "FULL" gives the fallback; other text is read as a number, so "10" gives 10.
int tui_size_from_name(const char *text, int fallback) {
    if (text == nullptr || std::strcmp(text, "FULL") == 0)
        return fallback;
    return number_from_text(text);
}

// The names match exactly and are case-sensitive: "top" is not found and falls through to the
// number reader, which gives 0.
int tui_position_from_name(const char *text) {
    if (text == nullptr)
        return 0;
    const struct {
        const char *name;
        int position;
    } names[] = {{"TOP", TUI_POS_TOP},     {"BOTTOM", TUI_POS_BOTTOM}, {"LEFT", TUI_POS_LEFT},
                 {"RIGHT", TUI_POS_RIGHT}, {"CENTER", TUI_POS_CENTER}};
    for (const auto &entry : names)
        if (std::strcmp(text, entry.name) == 0)
            return entry.position;
    return number_from_text(text);
}

const char *tui_param_raw_or(const tui_params_t *params, int option, const char *fallback) {
    // An option code outside 1 to 255, or one never given, yields the fallback.
    if (params == nullptr || option < 1 || option > 255 || params->values[option] == nullptr)
        return fallback;
    return params->values[option];
}

const char *tui_param_raw(const tui_params_t *params, int option) {
    return tui_param_raw_or(params, option, nullptr);
}

int tui_param_int_or(const tui_params_t *params, int option, int fallback) {
    const char *value = tui_param_raw_or(params, option, nullptr);
    if (value == nullptr)
        return fallback;
    // The six stored options return their parsed field rather than their raw text, so -H FULL
    // gives TUI_POS_FULL instead of the 0 that strtol would read.
    for (const auto &entry : STORED)
        if (entry.option == option)
            return entry.read(params);
    // Any other flag given without an argument counts as 1; an argument is read as a number.
    return value == TUI_PARAM_GIVEN ? 1 : number_from_text(value);
}

int tui_param_int(const tui_params_t *params, int option) {
    return tui_param_int_or(params, option, 0);
}
