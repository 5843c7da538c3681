// Check 4: the host's storage and network controllers against the version's
// hardware list. It reports problems but never fails the installation.
#include <string>

#include "checks/check_text.h"
#include "checks/checks.h"
#include "checks/hardware.h"
#include "core/log.h"
#include "index/catalogue.h"

namespace {

std::string trim_end(std::string text) {
    // Only trailing spaces, tabs, CRs and LFs go: "eth0 \n" becomes "eth0", and an all-blank text
    // becomes empty because npos erases from 0.
    size_t end = text.find_last_not_of(" \t\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

}  // namespace

int check_hardware(version_t *version, context_t *, ptr_vector_t *messages, char *status,
                   size_t status_size) {
    // The status starts as failed; only the path where every device is supported overwrites it
    // with ok.
    check_status_text(status, status_size, 0);
    // Every outcome here, even a missing version or HCL, is a problem the user may accept, never a
    // failure.
    if (version == nullptr) {
        vec_append_text(messages, "Distribution not found");
        return CHECKS_PROBLEMS;
    }
    if (version->hcl.empty()) {
        vec_append_text(messages, "HCL not found");
        return CHECKS_PROBLEMS;
    }
    pci_device_list_t missing;
    if (hw_find_unsupported_devices(&missing, version->hcl) != 0) {
        vec_append_text(messages, "Error on get system hardware list");
        // The log's last message holds the reason the device list could not be read.
        vec_append_text(messages, check_outside_text(log_last_message()));
        vec_append_text(messages, " ");
        return CHECKS_PROBLEMS;
    }
    if (missing.count() == 0) {
        check_status_text(status, status_size, 1);
        return CHECKS_OK;
    }
    vec_append_text(messages, "The following devices are not supported");
    vec_append_text(messages, "by the selected Calivane distribution:");
    vec_append_text(messages, " ");
    for (const pci_device_t &dev : missing.items)
        vec_append_text(messages, check_outside_text(trim_end(dev.description)));
    return CHECKS_PROBLEMS;
}
