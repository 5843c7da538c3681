// The host's PCI storage and network controllers against a version's
// hardware compatibility list (HCL).
//
// Ownership: a pci_device_list_t owns its entries and their texts;
// hw_pci_list_free empties it. Texts are std::string, empty meaning none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct pci_device_t {
    uint16_t vendor = 0;
    uint16_t device = 0;
    std::string slot;         // bus address as lspci prints it (host devices)
    std::string description;  // lspci's first line for the slot (reported devices)
    std::string hcl_name;     // name on the matching HCL line
};

struct pci_device_list_t {
    std::vector<pci_device_t> items;
    int count() const { return static_cast<int>(items.size()); }
};

// Base class and sub-class codes whose devices are compared.
extern const unsigned CHECKED_PCI_CLASSES[];
extern const int CHECKED_PCI_CLASS_COUNT;

// Where lspci is looked for, in order, when no path is injected.
extern const char *const LSPCI_CANDIDATES[];
extern const int LSPCI_CANDIDATE_COUNT;

// HCL lines longer than this are skipped whole.
constexpr size_t HCL_LINE_MAX = 127;
constexpr size_t PCI_DESCRIPTION_SIZE = 256;

int hw_find_unsupported_devices(pci_device_list_t *result, std::string_view hcl);
int hw_hcl_parse(pci_device_list_t *list, std::string_view hcl);
int hw_pci_scan(pci_device_list_t *list);
int hw_pci_describe(const char *slot, char *buf, size_t size);
int hw_pci_filter(const pci_device_list_t *found, const pci_device_list_t *hcl,
                  pci_device_list_t *result, int wanted);
int hw_pci_class_checked(unsigned class_code);
int hw_pci_list_add(pci_device_list_t *list, uint16_t vendor, uint16_t device, const char *slot,
                    const char *description, const char *hcl_name);
void hw_pci_list_free(pci_device_list_t *list);

// Pure parts, apart from the I/O.

// One HCL line: vendor and device in hexadecimal ("0x" allowed), blanks
// between, then an optional one-word name. The number of fields read (0 to 3).
int hw_hcl_parse_line(std::string_view line, uint16_t *vendor, uint16_t *device,
                      std::string *name);
// One line of "lspci -n", in either form: "SLOT Class CCCC: VVVV:DDDD" or
// "SLOT CCCC: VVVV:DDDD". 1 when it is one of them.
int hw_pci_parse_line(std::string_view line, std::string *slot, unsigned *class_code,
                      uint16_t *vendor, uint16_t *device);
// The storage and network controllers of a whole "lspci -n" listing, added
// to the list; -1 when memory runs out.
int hw_pci_parse_listing(std::string_view listing, pci_device_list_t *list);
// 1 when the slot is hexadecimal digits, ':' and '.' only (and not empty).
int hw_pci_slot_valid(std::string_view slot);
// The lspci to run: the injected one, else the first candidate that exists.
// Empty, with errno set, when none can be examined.
std::string hw_lspci_path();
