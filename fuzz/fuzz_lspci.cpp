// The device listing of "lspci -n".
#include <string>
#include <string_view>

#include "checks/hardware.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    pci_device_list_t list;
    hw_pci_parse_listing(std::string_view(reinterpret_cast<const char *>(data), size), &list);
    // A slot holding a space or newline would span more than one field of its listing line;
    // finding one aborts the run and keeps the input.
    for (const pci_device_t &device : list.items)
        if (device.slot.find_first_of(" \n") != std::string::npos)
            fuzz_fail("a slot that is not one field of its line");
    return 0;
}
