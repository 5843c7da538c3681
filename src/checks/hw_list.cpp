// Device lists, the HCL and the match of the host's devices against it.
#include <new>
#include <string>

#include "checks/hardware.h"

// Each code holds the base class in its high byte and the sub-class in its low byte, as lspci -n
// prints the four digits. Matching is exact, so a code missing here, such as 0x0106, is never
// compared.
const unsigned CHECKED_PCI_CLASSES[] = {
    0x0100,  // mass storage: SCSI
    0x0104,  // mass storage: RAID
    0x0180,  // mass storage: other
    0x0200,  // network: Ethernet
    0x0e00,  // intelligent I/O: I2O
};
const int CHECKED_PCI_CLASS_COUNT = sizeof CHECKED_PCI_CLASSES / sizeof CHECKED_PCI_CLASSES[0];

int hw_pci_class_checked(unsigned class_code) {
    for (unsigned c : CHECKED_PCI_CLASSES)
        if (c == class_code)
            return 1;
    return 0;
}

// Null texts are stored as empty strings, which the list treats as none. A failed allocation while
// building or appending the entry gives -1 and leaves the earlier entries in place.
int hw_pci_list_add(pci_device_list_t *list, uint16_t vendor, uint16_t device, const char *slot,
                    const char *description, const char *hcl_name) {
    try {
        list->items.push_back(pci_device_t{.vendor = vendor,
                                           .device = device,
                                           .slot = slot ? slot : "",
                                           .description = description ? description : "",
                                           .hcl_name = hcl_name ? hcl_name : ""});
    } catch (const std::bad_alloc &) {
        return -1;
    }
    return 0;
}

// Clearing alone keeps the vector's capacity; shrink_to_fit asks for that memory back as well.
void hw_pci_list_free(pci_device_list_t *list) {
    list->items.clear();
    list->items.shrink_to_fit();
}

// Appends to the list without emptying it first. A last line without '\n' is still read, and a
// line with fewer than two numbers, such as a blank one, is dropped. For example "10de 0x1234"
// adds vendor 0x10de and device 0x1234 with an empty name.
int hw_hcl_parse(pci_device_list_t *list, std::string_view hcl) {
    size_t pos = 0;
    while (pos < hcl.size()) {
        size_t end = hcl.find('\n', pos);
        if (end == std::string_view::npos)
            end = hcl.size();
        std::string_view line = hcl.substr(pos, end - pos);
        pos = end + 1;
        // A longer line would be read in pieces, each looking like a line.
        if (line.size() > HCL_LINE_MAX || (!line.empty() && line[0] == '#'))
            continue;
        uint16_t vendor = 0, device = 0;
        std::string name;
        if (hw_hcl_parse_line(line, &vendor, &device, &name) < 2)
            continue;
        if (hw_pci_list_add(list, vendor, device, nullptr, nullptr,
                            name.empty() ? nullptr : name.c_str()) != 0)
            return -1;
    }
    return 0;
}

// Empties result, then keeps each found device whose presence in the HCL equals wanted (1: listed,
// 0: not listed). It takes the name of the first HCL entry with the same vendor and device. A
// description lspci cannot give stays empty, since hw_pci_describe clears the buffer first.
int hw_pci_filter(const pci_device_list_t *found, const pci_device_list_t *hcl,
                  pci_device_list_t *result, int wanted) {
    if (result == nullptr)
        return -1;
    hw_pci_list_free(result);
    for (const pci_device_t &dev : found->items) {
        const pci_device_t *match = nullptr;
        for (const pci_device_t &entry : hcl->items)
            if (entry.vendor == dev.vendor && entry.device == dev.device) {
                match = &entry;
                break;
            }
        if ((match != nullptr ? 1 : 0) != wanted)
            continue;
        char description[PCI_DESCRIPTION_SIZE] = "";
        hw_pci_describe(dev.slot.empty() ? nullptr : dev.slot.c_str(), description,
                        sizeof description);
        if (hw_pci_list_add(result, dev.vendor, dev.device, dev.slot.c_str(), description,
                            match ? match->hcl_name.c_str() : nullptr) != 0)
            return -1;
    }
    return 0;
}

// Unsupported means absent from the HCL, hence wanted 0. Both working lists are released when they
// leave scope, on every return path.
int hw_find_unsupported_devices(pci_device_list_t *result, std::string_view hcl) {
    pci_device_list_t hcl_list;
    if (hw_hcl_parse(&hcl_list, hcl) != 0)
        return -1;
    pci_device_list_t found;
    if (hw_pci_scan(&found) != 0)
        return -1;
    return hw_pci_filter(&found, &hcl_list, result, 0);
}
