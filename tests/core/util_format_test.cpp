#include <gtest/gtest.h>

#include <cmath>

#include "core/util.h"

namespace {

struct format_case {
    long double value;
    int width;
    const char *suffix;
    const char *expected;
};

TEST(UtilFormat, Sizes) {
    const format_case cases[] = {
        {0, 0, "", "0KB"},
        {512, 0, "", "0KB"},  // the tie goes to the even number
        {1536, 0, "", "2KB"},
        {1048576, 0, "", "1MB"},
        {1610612736, 0, "", "1.5GB"},
        {std::ldexp(1.0L, 40), 0, "", "1024.0GB"},
        {100, 5, nullptr, "  100  "},
        {2048, 0, nullptr, "2KB"},
        {3072, 6, "/s", "     3KB/s"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(util_format_size(c.value, c.width, c.suffix), c.expected) << (double)c.value;
}

TEST(UtilFormat, Rates) {
    const format_case cases[] = {
        {1572864, 0, "", "1.5MB"},
        {1536, 0, "", "2KB"},
        {3.25L * 1024 * 1024 * 1024, 0, "", "3.2GB"},
        {10, 0, nullptr, "10  "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(util_format_rate(c.value, c.width, c.suffix), c.expected) << (double)c.value;
}

TEST(UtilFormat, Durations) {
    const format_case cases[] = {
        {120, 0, nullptr, "120sec"}, {121, 0, nullptr, "2min"},   {150, 0, nullptr, "2min"},
        {3600, 0, nullptr, "1h"},    {7199, 0, nullptr, "2h"},    {45, 4, nullptr, "  45sec"},
        {86400 * 3, 3, "", " 72h"},  {59, 0, " left", "59sec left"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(util_format_duration(c.value, c.width, c.suffix), c.expected) << (double)c.value;
}

}  // namespace
