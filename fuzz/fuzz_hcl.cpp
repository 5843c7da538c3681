// The hardware compatibility list of a version.
#include <string_view>

#include "checks/hardware.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    pci_device_list_t list;
    hw_hcl_parse(&list, std::string_view(reinterpret_cast<const char *>(data), size));
    // Each parsed entry's HCL name is checked for any blank or line break; finding one aborts the
    // run, so libFuzzer keeps that input.
    for (const pci_device_t &entry : list.items)
        if (entry.hcl_name.find_first_of(" \t\n\v\f\r") != std::string::npos)
            fuzz_fail("an HCL name holds a blank");
    return 0;
}
