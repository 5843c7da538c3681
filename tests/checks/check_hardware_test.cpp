/*
 * Tests check_hardware and the host-identity checks. FakeLspci is given a class listing and device
 * description lines, and the version's hcl text gives the supported list. run_hardware runs the
 * check and copies out its result, status and message lines. check_status_text is pinned for both
 * text modes and for a buffer too small for its markup, and check_platform and check_arch are
 * shown writing into the context.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/checks.h"
#include "fixtures/checks/checks_fixture.h"
#include "fixtures/log_capture.h"
#include "index/catalogue.h"

using testkit::FakeLspci;
using testkit::fixture;
using testkit::TextMode;

namespace {

// One run's outcome, copied into owned strings before the local Messages goes out of scope.
struct run_t {
    int result;
    std::string status;
    std::vector<std::string> messages;
};

run_t run_hardware(version_t *version) {
    testkit::Messages messages;
    // Seeded with "unset", so a path that writes no status still shows something.
    char status[64] = "unset";
    int result = check_hardware(version, nullptr, messages.get(), status, sizeof status);
    return {result, status, messages.lines()};
}

TEST(CheckStatusText, VerdictWordsOfEachMode) {
    const struct {
        bool console;
        int passed;
        const char *text;
    } cases[] = {{true, 1, "ok"},
                 {true, 0, "failed"},
                 {false, 1, "</B>ok<!B>"},
                 {false, 0, "</2>failed<!2>"}};
    for (const auto &c : cases) {
        TextMode mode(c.console);
        char status[64];
        check_status_text(status, sizeof status, c.passed);
        EXPECT_STREQ(status, c.text);
    }
    TextMode wizard(false);
    char small[8];
    // Eight bytes keep seven characters: the four-byte "</2>" tag and "fai", with no closing tag.
    check_status_text(small, sizeof small, 0);
    EXPECT_STREQ(small, "</2>fai");
}

TEST(CheckHardware, WithoutVersionOrHclItReportsProblems) {
    TextMode console(true);
    // Unlike the distribution check, a missing version here gives CHECKS_PROBLEMS.
    run_t r = run_hardware(nullptr);
    EXPECT_EQ(r.result, CHECKS_PROBLEMS);
    EXPECT_EQ(r.status, "failed");
    EXPECT_EQ(r.messages, std::vector<std::string>{"Distribution not found"});
    // A default version_t has an empty hcl, which leads to the second message.
    version_t v;
    r = run_hardware(&v);
    EXPECT_EQ(r.result, CHECKS_PROBLEMS);
    EXPECT_EQ(r.messages, std::vector<std::string>{"HCL not found"});
}

TEST(CheckHardware, ACleanHostPasses) {
    FakeLspci lspci(fixture("lspci-plain.txt"), fixture("lspci-devices.txt"));
    version_t v;
    // This is the fixture list plus two more lines. With it, every device the fixtures report
    // passes in both modes.
    v.hcl = fixture("hcl.txt") + "10ec 8139\n9005 0285 aacraid\n";
    for (bool console : {true, false}) {
        TextMode mode(console);
        run_t r = run_hardware(&v);
        EXPECT_EQ(r.result, CHECKS_OK);
        EXPECT_EQ(r.status, console ? "ok" : "</B>ok<!B>");
        EXPECT_TRUE(r.messages.empty());
    }
}

TEST(CheckHardware, ListsEachUnsupportedDeviceTrimmed) {
    // The trailing space, tab and carriage return are cut from the description when it is listed.
    FakeLspci lspci(fixture("lspci-class.txt"),
                    "00:04.0 Ethernet controller: Realtek RTL-8139 \t\r\n"
                    "00:02.0 VGA compatible controller: Device 1234:1111\n");
    version_t v;
    v.hcl = fixture("hcl.txt");
    TextMode wizard(false);
    run_t r = run_hardware(&v);
    EXPECT_EQ(r.result, CHECKS_PROBLEMS);
    EXPECT_EQ(r.status, "</2>failed<!2>");
    // 00:06.0 has no description line: an empty message.
    EXPECT_EQ(r.messages, (std::vector<std::string>{
                              "The following devices are not supported",
                              "by the selected Calivane distribution:",
                              " ",
                              "00:04.0 Ethernet controller: Realtek RTL-8139",
                              "",
                          }));
}

TEST(CheckHardware, AMissingLspciIsAProblemWithItsReason) {
    testkit::HostPaths paths;
    testkit::LogCapture log;
    // With lspci at a missing path, the logged stat error, errno text included, lands between the
    // heading and the trailing " " line.
    g_check_host_paths.lspci = "/nonexistent/lspci";
    version_t v;
    v.hcl = "8086 100e\n";
    TextMode console(true);
    run_t r = run_hardware(&v);
    EXPECT_EQ(r.result, CHECKS_PROBLEMS);
    EXPECT_EQ(r.status, "failed");
    EXPECT_EQ(r.messages, (std::vector<std::string>{
                              "Error on get system hardware list",
                              "[general] error getting information about file "
                              "/nonexistent/lspci (No such file or directory)",
                              " ",
                          }));
}

TEST(CheckHostIdentity, PlatformAndArchitectureGoIntoTheContext) {
    auto ctx = std::make_unique<context_t>(CONTEXT_DEFAULTS);
    testkit::Messages messages;
    for (bool console : {true, false}) {
        TextMode mode(console);
        char status[64];
        EXPECT_EQ(check_platform(nullptr, ctx.get(), messages.get(), status, sizeof status),
                  CHECKS_OK);
        EXPECT_STREQ(ctx->host_platform, "Linux");
        EXPECT_STREQ(status, console ? "Linux" : "</B>Linux<!B>");
        EXPECT_EQ(check_arch(nullptr, ctx.get(), messages.get(), status, sizeof status), CHECKS_OK);
        EXPECT_NE(ctx->host_arch[0], '\0');
        std::string arch = ctx->host_arch;
        EXPECT_EQ(status, console ? arch : "</B>" + arch + "<!B>");
    }
    // Neither identity check adds message lines in either mode.
    EXPECT_EQ(vec_count(messages.get()), 0);
    // A small status buffer is cut, never overrun.
    TextMode wizard(false);
    // Six bytes hold "</B>L" and the terminator.
    char status[6];
    check_platform(nullptr, ctx.get(), messages.get(), status, sizeof status);
    EXPECT_STREQ(status, "</B>L");
}

}  // namespace
