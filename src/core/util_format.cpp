// Size, rate and duration texts.
#include <cstdio>
#include <string>

#include "core/util.h"

namespace {

// Decimals per unit, kept apart for sizes and rates.
struct unit_t {
    const char *text;
    int size_decimals;
    int rate_decimals;
};

constexpr unit_t SIZE_UNITS[] = {
    {.text = "B", .size_decimals = 0, .rate_decimals = 0},
    {.text = "KB", .size_decimals = 0, .rate_decimals = 0},
    {.text = "MB", .size_decimals = 0, .rate_decimals = 1},
    {.text = "GB", .size_decimals = 1, .rate_decimals = 1},
};
constexpr int UNIT_B = 0, UNIT_KB = 1, UNIT_GB = 3;

constexpr const char *DURATION_UNITS[] = {"sec", "min", "h"};
constexpr int DURATION_LAST = 2;

std::string print(int width, int decimals, long double value, const char *unit,
                  const char *suffix) {
    char buf[32];
    // Results longer than the 32-byte buffer are cut by snprintf.
    snprintf(buf, sizeof buf, "%*.*Lf%s%s", width, decimals, value, unit, suffix);
    return buf;
}

std::string format_bytes(long double value, int width, const char *suffix, bool rate) {
    int unit = UNIT_B;
    // Divides by 1024 up to GB: 3000000 bytes is 2.86 MB, printed "3MB" as a size and "2.9MB" as a
    // rate.
    while (unit < UNIT_GB && value >= 1024) {
        value /= 1024;
        ++unit;
    }
    const char *unit_text = SIZE_UNITS[unit].text;
    // Without a suffix, bytes get two blanks in place of a unit so they line up with "KB" rows.
    if (suffix == nullptr) {
        if (unit == UNIT_B)
            unit_text = "  ";
        suffix = "";
    } else if (unit == UNIT_B) {
        // No size is shown in bytes when a suffix is asked for.
        value /= 1024;
        unit = UNIT_KB;
        unit_text = SIZE_UNITS[unit].text;
    }
    const unit_t &u = SIZE_UNITS[unit];
    return print(width, rate ? u.rate_decimals : u.size_decimals, value, unit_text, suffix);
}

}  // namespace

std::string util_format_size(long double value, int width, const char *suffix) {
    return format_bytes(value, width, suffix, false);
}

std::string util_format_rate(long double value, int width, const char *suffix) {
    return format_bytes(value, width, suffix, true);
}

std::string util_format_duration(long double seconds, int width, const char *suffix) {
    int unit = 0;
    // Up to 120 seconds stay seconds; beyond, 300 gives 5 min and 7200 gives 120 min, then 2 h.
    if (seconds > 120) {
        while (unit < DURATION_LAST && seconds >= 60) {
            seconds /= 60;
            ++unit;
        }
    }
    return print(width, 0, seconds, DURATION_UNITS[unit], suffix ? suffix : "");
}
