#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <regex>
#include <string>

#include "core/log.h"
#include "fixtures/log_capture.h"

namespace {

using testkit::LogCapture;

TEST(Log, LineHasTimestampTagAndMessage) {
    LogCapture cap;
    log_message(LOG_WARN, "[config] using %s settings", "default");
    log_message(LOG_INFO, "[general] %d", 7);
    log_message(LOG_FATAL, "x");
    log_message(9, "untagged");
    std::regex line(
        R"(\[\d{2} [A-Za-z]+ \d{4} \d{2}:\d{2}:\d{2}\] \[WARN\] \[config\] using default settings
\[[^\]]+\] \[INFO\] \[general\] 7
\[[^\]]+\] \[FATAL\] x
\[[^\]]+\]untagged
)");
    EXPECT_TRUE(std::regex_match(cap.text(), line)) << cap.text();
}

TEST(Log, TimestampUsesFullMonthName) {
    char buf[64];
    log_timestamp(buf, sizeof buf);
    EXPECT_TRUE(std::regex_match(
        buf, std::regex(R"(\[\d{2} (January|February|March|April|May|June|July|August|September|October|November|December) \d{4} \d{2}:\d{2}:\d{2}\])")))
        << buf;
}

TEST(Log, BeforeTheStreamMessagesGoToStandardErrorBare) {
    log_set_stream(nullptr);
    testing::internal::CaptureStderr();
    log_message(LOG_FATAL, "Error opening log file %s: \n\t%s", "/x", "No such file");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error opening log file /x: \n\tNo such file\n");
    EXPECT_STREQ(log_last_message(), "Error opening log file /x: \n\tNo such file");
}

TEST(Log, ArgumentsReachBothTheLineAndTheLastMessage) {
    // Formatting twice from one argument list would garble the second copy.
    LogCapture cap;
    std::string big(300, 'q');
    log_message(LOG_INFO, "[xml] %s|%d|%s", big.c_str(), 42, "tail");
    std::string expected = "[xml] " + big + "|42|tail";
    EXPECT_NE(cap.text().find(expected + "\n"), std::string::npos);
    EXPECT_EQ(std::string(log_last_message()), expected);
}

TEST(Log, LongMessageIsWrittenWholeAndKeptCut) {
    LogCapture cap;
    std::string big(10000, 'm');
    log_message(LOG_INFO, "%s", big.c_str());
    EXPECT_NE(cap.text().find(big + "\n"), std::string::npos);
    EXPECT_EQ(std::string(log_last_message()), big.substr(0, 1403));
}

TEST(Log, LastMessageLosesTrailingWhiteSpaceEveryTime) {
    LogCapture cap;
    log_message(LOG_FATAL, "[general] sigaction error: %s\n", "oops");
    EXPECT_STREQ(log_last_message(), "[general] sigaction error: oops");
    EXPECT_STREQ(log_last_message(), "[general] sigaction error: oops");
    EXPECT_NE(cap.text().find("oops\n\n"), std::string::npos);  // a blank line follows
    log_message(LOG_INFO, " \t\r\n");
    EXPECT_STREQ(log_last_message(), "");
}

}  // namespace
