// The host's PCI devices, from lspci run with an argument vector.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "checks/checks.h"
#include "checks/hardware.h"
#include "core/log.h"
#include "core/process.h"

// Debian installs lspci in /usr/bin, older systems in /sbin or /usr/sbin.
const char *const LSPCI_CANDIDATES[] = {"/sbin/lspci", "/usr/sbin/lspci", "/usr/bin/lspci"};
const int LSPCI_CANDIDATE_COUNT = sizeof LSPCI_CANDIDATES / sizeof LSPCI_CANDIDATES[0];

namespace {

// The path that the "missing lspci" message names: the injected one, else
// the last place looked at.
std::string lspci_reported_path() {
    if (!g_check_host_paths.lspci.empty())
        return g_check_host_paths.lspci;
    return LSPCI_CANDIDATES[LSPCI_CANDIDATE_COUNT - 1];
}

}  // namespace

std::string hw_lspci_path() {
    struct stat st {};
    if (!g_check_host_paths.lspci.empty())
        return stat(g_check_host_paths.lspci.c_str(), &st) == 0 ? g_check_host_paths.lspci : "";
    for (const char *path : LSPCI_CANDIDATES)
        if (stat(path, &st) == 0)
            return path;
    return "";
}

int hw_pci_scan(pci_device_list_t *list) {
    const std::string lspci = hw_lspci_path();
    if (lspci.empty()) {
        log_message(LOG_WARN, "[general] error getting information about file %s (%s)",
                    lspci_reported_path().c_str(), strerror(errno));
        return -1;
    }
    const char *const argv[] = {lspci.c_str(), "-n", nullptr};
    std::string out;
    int status = -1;
    if (proc_capture(argv, &out, &status) != 0)
        return -1;
    if (hw_pci_parse_listing(out, list) != 0 || status != 0) {
        hw_pci_list_free(list);
        return -1;
    }
    return 0;
}

int hw_pci_describe(const char *slot, char *buf, size_t size) {
    if (size > 0)
        buf[0] = '\0';
    if (slot == nullptr || *slot == '\0')
        return 0;
    // The slot comes from lspci's own listing; still, only a bus address
    // goes on its command line.
    if (!hw_pci_slot_valid(slot))
        return -1;
    const std::string lspci = hw_lspci_path();
    if (lspci.empty())
        return -1;
    const char *const argv[] = {lspci.c_str(), "-s", slot, nullptr};
    std::string out;
    int status = -1;
    if (proc_capture(argv, &out, &status, 64 * 1024) != 0 || status != 0)
        return -1;
    std::string_view line(out);
    line = line.substr(0, line.find('\n'));
    if (line.empty() || size == 0)
        return -1;
    size_t len = std::min(line.size(), size - 1);
    memcpy(buf, line.data(), len);
    buf[len] = '\0';
    return 0;
}
