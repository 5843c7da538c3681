// The checks and components screens on a pseudo-terminal over host facts of
// the test's own: a fake lspci, a release file, and versions made for this
// host's platform and architecture.
#pragma once

#include <string>
#include <vector>

#include "checks/checks.h"
#include "core/util.h"
#include "fixtures/checks/checks_fixture.h"
#include "fixtures/checks/versions.h"
#include "index/catalogue.h"
#include "wizard_pty.h"

namespace wizard_test {

// Which outcome the host facts give.
enum host_case_t { HOST_PASSES, HOST_HAS_PROBLEMS, HOST_FAILS };

class ChecksScreenTest : public WizardPtyTest {
protected:
    void SetUp() override {
        WizardPtyTest::SetUp();
        ASSERT_EQ(util_get_arch(arch_), 0);
        testkit::write_file(home_ / "etc/debian_version", "12.5\n");
        g_check_host_paths.release_root = home_ / "etc/";
        ctx_->can_install = 1;
    }

    // A version of this host; its hardware list holds every storage and
    // network controller of the fake lspci but the Realtek one, which
    // supported adds.
    version_t *add_version(const char *name, bool supported) {
        version_t *v = testkit::make_version("Linux", arch_, "4.7.0", name);
        v->hcl = testkit::fixture("hcl.txt") + "9005 0285\n" + (supported ? "10ec 8139\n" : "");
        testkit::add_distribution(v, "Debian", "12", home_ / "etc/debian_version", "^12\\.");
        vec_append(ctx_->versions, v);
        return v;
    }

    void host(host_case_t c) {
        if (c == HOST_FAILS)
            vec_append(ctx_->versions, testkit::make_version("Linux", "sparc", "4.7.0"));
        else
            add_version("Calivane Orvelle 4.7", c == HOST_PASSES);
    }

    // A line as the screen stores it: name, dots, status, 70 characters.
    static std::string line(const std::string &name, const std::string &status) {
        return name + std::string(70 - name.size() - status.size(), '.') + status;
    }
    static std::string bold(const std::string &text) { return "</B>" + text + "<!B>"; }

    std::vector<std::string> lines_of_checks(
        const std::string &hardware, const std::string &version = bold("Calivane Orvelle 4.7"),
        const std::string &distribution = bold("Debian 12")) {
        return {line("Checking for system platform", bold("Linux")),
                line("Checking for system architecture", bold(arch_)),
                line("Checking for available Calivane", version),
                line("Checking for hardware support", hardware),
                line("Checking for OS distribution", distribution)};
    }

    testkit::FakeLspci lspci_{testkit::fixture("lspci-plain.txt"),
                              testkit::fixture("lspci-devices.txt")};
    testkit::TextMode wizard_mode_{false};
    char arch_[CTX_HOST_SIZE] = "";
};

}  // namespace wizard_test
