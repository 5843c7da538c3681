/*
 * Runs every check of SYSTEM_CHECKS against a staged host. The host has the machine's real
 * architecture and a release file written under a temporary etc directory, which the distribution
 * check reads through g_check_host_paths.release_root. lspci is answered from fixture files.
 * run_all records each check's result and status text, and messages() reads the context's
 * check_messages back. One test gives a version whose hardware list leaves one present device
 * unsupported. The other gives no version for the host, and every check after the version check
 * reports the lack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/checks.h"
#include "core/util.h"
#include "fixtures/checks/checks_fixture.h"
#include "fixtures/checks/versions.h"

using testkit::add_distribution;
using testkit::fixture;
using testkit::make_version;
using testkit::Messages;
using testkit::TestContext;
using testkit::TextMode;

namespace {

// The five checks run in table order the way both front ends run them: the
// version under test is the first selected one, once there is one.
class SystemChecks : public ::testing::Test {
protected:
    void SetUp() override {
        // The test version is made for this architecture, so the platform and arch checks pass on
        // whatever machine runs the tests.
        ASSERT_EQ(util_get_arch(arch), 0);
        ASSERT_EQ(util_mkdir_p((tmp / "etc").c_str()), 0);
        testkit::write_file(tmp / "etc/debian_version", "12.5\n");
        // The distribution check looks for release files under this directory rather than the
        // host's own.
        g_check_host_paths.release_root = tmp / "etc/";
    }
    std::vector<int> run_all() {
        std::vector<int> results;
        version_t *version = nullptr;
        for (const check_t &check : SYSTEM_CHECKS) {
            // Taken once: the first checks run before any selection and get nullptr; every check
            // after the version check gets the first selected version.
            if (version == nullptr && vec_count(ctx->selected_versions) > 0)
                version = ctx.selected(0);
            char status[64];
            results.push_back(
                check.fn(version, ctx.get(), ctx->check_messages, status, sizeof status));
            // statuses keeps each status in table order, index 2 being the version check's.
            statuses.emplace_back(status);
        }
        return results;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (int i = 0; i < vec_count(ctx->check_messages); ++i)
            out.emplace_back(vec_text(ctx->check_messages, i));
        return out;
    }

    testkit::FakeLspci lspci{fixture("lspci-plain.txt"), fixture("lspci-devices.txt")};
    testkit::TempDir tmp;
    TestContext ctx;
    char arch[CTX_HOST_SIZE] = "";
    std::vector<std::string> statuses;
};

TEST_F(SystemChecks, AHostWithAnUnsupportedControllerHasProblems) {
    version_t *v = ctx.add(make_version("Linux", arch, "4.7.0", "Calivane 4.7"));
    v->hcl = fixture("hcl.txt") + "9005 0285\n";
    // The regex ^12\. matches the 12.5 written in SetUp, so the distribution check's status reads
    // Debian 12.
    add_distribution(v, "Debian", "12", tmp / "etc/debian_version", "^12\\.");
    TextMode console(true);
    // Only the fourth check finds a problem: its status is failed, and its messages name the
    // present device missing from the version's hardware list.
    EXPECT_EQ(run_all(), (std::vector<int>{CHECKS_OK, CHECKS_OK, CHECKS_OK, CHECKS_PROBLEMS,
                                           CHECKS_OK}));
    EXPECT_EQ(statuses, (std::vector<std::string>{"Linux", arch, "Calivane 4.7", "failed",
                                                  "Debian 12"}));
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "The following devices are not supported",
                              "by the selected Calivane distribution:",
                              " ",
                              "00:04.0 Ethernet controller: Realtek Semiconductor Co., Ltd. "
                              "RTL-8100/8101L/8139 PCI Fast Ethernet Adapter (rev 10)",
                          }));
}

TEST_F(SystemChecks, NoVersionForThisHostFailsAndTheLastChecksSaySo) {
    ctx.add(make_version("w2k3", arch, "4.6.0"));
    ctx.add(make_version("Linux", "sparc", "4.7.0"));
    TextMode wizard(false);
    // With nothing selected the last two checks get nullptr, giving problems and failure, and
    // Distribution not found twice follows the version check's message.
    EXPECT_EQ(run_all(), (std::vector<int>{CHECKS_OK, CHECKS_OK, CHECKS_FAILED, CHECKS_PROBLEMS,
                                           CHECKS_FAILED}));
    // In the wizard the failed status carries </2> colour markup, unlike the console's plain
    // failed.
    EXPECT_EQ(statuses[2], "</2>failed<!2>");
    EXPECT_EQ(messages(), (std::vector<std::string>{"Not found Calivane for your system",
                                                    "Distribution not found",
                                                    "Distribution not found"}));
}

}  // namespace
