// Parsing the HCL lines and the device listing of lspci.
#include <cctype>
#include <string>
#include <string_view>

#include "checks/hardware.h"

namespace {

// A cursor over one line, reading fields the way the printf family's scanf
// does: numbers skip leading white space, literals match exactly.
struct scanner_t {
    std::string_view s;
    size_t pos = 0;

    bool at_end() const { return pos >= s.size(); }
    char peek() const { return at_end() ? '\0' : s[pos]; }
    void skip_space() {
        while (!at_end() && isspace(static_cast<unsigned char>(s[pos])))
            ++pos;
    }
    bool literal(std::string_view word) {
        if (s.substr(pos, word.size()) != word)
            return false;
        pos += word.size();
        return true;
    }
    // A hexadecimal number, "0x" allowed; wider ids keep their low 32 bits.
    bool hex(unsigned *out) {
        skip_space();
        if (peek() == '0' && pos + 2 < s.size() &&
            (s[pos + 1] == 'x' || s[pos + 1] == 'X') &&
            isxdigit(static_cast<unsigned char>(s[pos + 2])))
            pos += 2;
        if (!isxdigit(static_cast<unsigned char>(peek())))
            return false;
        unsigned v = 0;
        while (isxdigit(static_cast<unsigned char>(peek()))) {
            char c = s[pos++];
            unsigned digit = isdigit(static_cast<unsigned char>(c))
                                 ? static_cast<unsigned>(c - '0')
                                 : static_cast<unsigned>(tolower(c) - 'a' + 10);
            v = (v << 4) | digit;
        }
        *out = v;
        return true;
    }
    // One word up to the next white space.
    bool word(std::string *out) {
        skip_space();
        size_t start = pos;
        while (!at_end() && !isspace(static_cast<unsigned char>(s[pos])))
            ++pos;
        if (pos == start)
            return false;
        out->assign(s.substr(start, pos - start));
        return true;
    }
};

}  // namespace

// Fields are written only as far as they were read. The name is cleared only once a device was
// found, so with a count of 1 the device and name keep what the caller had. "8086 100e e1000"
// gives 3, and any text after the name is ignored.
int hw_hcl_parse_line(std::string_view line, uint16_t *vendor, uint16_t *device,
                      std::string *name) {
    scanner_t sc{.s = line};
    unsigned v = 0, d = 0;
    if (!sc.hex(&v))
        return 0;
    *vendor = static_cast<uint16_t>(v);
    if (!sc.hex(&d))
        return 1;
    *device = static_cast<uint16_t>(d);
    name->clear();
    return sc.word(name) ? 3 : 2;
}

int hw_pci_parse_line(std::string_view line, std::string *slot, unsigned *class_code,
                      uint16_t *vendor, uint16_t *device) {
    // The slot is everything before the first blank. A line that starts with a blank, or holds
    // none, is rejected.
    size_t blank = line.find(' ');
    if (blank == 0 || blank == std::string_view::npos)
        return 0;
    scanner_t sc{.s = line, .pos = blank};
    sc.skip_space();
    // Older lspci writes the word "Class" before the class code.
    if (sc.literal("Class"))
        sc.skip_space();
    unsigned cls = 0, v = 0, d = 0;
    // Each colon must follow its number directly, while each number may have blanks before it.
    // "00:1f.2 0104: 8086:2822" gives slot 00:1f.2, class 0x0104, vendor 0x8086 and device 0x2822.
    // Any text after the device id, such as a revision, is not examined.
    if (!sc.hex(&cls) || !sc.literal(":") || !sc.hex(&v) || !sc.literal(":") || !sc.hex(&d))
        return 0;
    slot->assign(line.substr(0, blank));
    *class_code = cls & 0xffff;
    *vendor = static_cast<uint16_t>(v);
    *device = static_cast<uint16_t>(d);
    return 1;
}

// A slot that starts with '-' or holds a blank is refused, so only a bus address of digits, ':'
// and '.' reaches lspci's command line.
int hw_pci_slot_valid(std::string_view slot) {
    if (slot.empty())
        return 0;
    for (char c : slot)
        if (!isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
            return 0;
    return 1;
}

int hw_pci_parse_listing(std::string_view listing, pci_device_list_t *list) {
    size_t pos = 0;
    while (pos < listing.size()) {
        size_t end = listing.find('\n', pos);
        if (end == std::string_view::npos)
            end = listing.size();
        std::string_view line = listing.substr(pos, end - pos);
        pos = end + 1;
        std::string slot;
        unsigned class_code = 0;
        uint16_t vendor = 0, device = 0;
        // Lines that do not parse, and devices of classes not compared, are skipped silently. Only
        // a failed append ends the walk, and the entries already added stay in the list.
        if (hw_pci_parse_line(line, &slot, &class_code, &vendor, &device) &&
            hw_pci_class_checked(class_code) &&
            hw_pci_list_add(list, vendor, device, slot.c_str(), nullptr, nullptr) != 0)
            return -1;
    }
    return 0;
}
